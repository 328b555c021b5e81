/*
 * Checks what AudioSource and AudioSystem send to an output and to the trace: volumes, clip ends,
 * stops and restarts. AudioFixture installs a recording output in place of a real one and collects
 * the "sound" events, so a test can compare what was announced with what was actually voiced.
 * Voice ids count up from 1 in the order of plays, and many checks look voices up by those
 * numbers, so adding or reordering a play in a test shifts them.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <map>

using namespace rc;

namespace {

// Voices stay in the map after they stop, so a test can still inspect them. Lookups use at(),
// which throws if the system stops or adjusts a voice that was never started.
struct RecordingOutput : AudioOutput {
    struct Voice {
        std::string clip;
        float volume;
        bool loop;
        bool stopped = false;
        // Counted as well as flagged, so a voice reported as ended twice can be told from one
        // reported once.
        int stops = 0;
    };
    std::map<VoiceId, Voice> voices;
    void startVoice(VoiceId id, const std::string& clip, float volume, bool loop,
                    const AudioSource*) override {
        voices[id] = {clip, volume, loop};
    }
    void stopVoice(VoiceId id) override {
        voices.at(id).stopped = true;
        ++voices.at(id).stops;
    }
    void setVoiceVolume(VoiceId id, float volume) override { voices.at(id).volume = volume; }
    // The map is ordered by id and ids rise, so its final entry is the newest voice. At least one
    // voice must have been started.
    const Voice& last() const { return voices.rbegin()->second; }
};

struct AudioFixture : ::testing::Test {
    World world;
    AudioSystem& audio = world.addSystem<AudioSystem>(world);
    // The system takes ownership of the output and hands back a reference to it. The downcast
    // holds because the object was made as a RecordingOutput in the same expression. world and
    // audio must be declared above this member, as members are initialised in that order.
    RecordingOutput& out =
        static_cast<RecordingOutput&>(audio.setOutput(std::make_unique<RecordingOutput>()));
    std::vector<TraceEvent> sounds;

    AudioFixture() {
        world.log().setEcho(false);
        world.trace().addListener([this](const TraceEvent& e) {
            if (e.kind == "sound")
                sounds.push_back(e);
        });
    }
    // A committed source that did not play on creation.
    AudioSource& source(const std::string& objectName, const std::string& clip, float volume = 1,
                        bool loop = false) {
        GameObject& o = world.stageObject(objectName);
        auto& s = o.addComponent<AudioSource>();
        s.clip = {clip};
        s.volume = volume;
        s.loop = loop;
        // Cleared before the commit; otherwise the source would sound as it goes live and use up a
        // voice id.
        s.playOnAwake = false;
        world.commit(o);
        return s;
    }
};

TEST_F(AudioFixture, OutputHearsSourceVolumeTimesListenerVolume) {
    struct Case {
        float sourceVolume, listener, oneShotScale, expected;
    };
    // The expected value is the product of the three after the listener is clamped to 0..1: a
    // listener of 3 counts as 1, giving 1 x 1 x 0.5 = 0.5.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 0.5f, 1.0f, 0.25f},
        {0.8f, 0.0f, 1.0f, 0.0f},  {1.0f, 3.0f, 0.5f, 0.5f}, // listener clamps to 1
        {1.0f, -1.0f, 1.0f, 0.0f},                           // and to 0
        {0.5f, 1.0f, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sourceVolume << " x " << c.listener << " x " << c.oneShotScale);
        audio.setListenerVolume(c.listener);
        AudioSource& s = source("s", "shot", c.sourceVolume);
        s.playOneShot({"shot"}, c.oneShotScale);
        EXPECT_FLOAT_EQ(out.last().volume, c.expected);
    }
}

TEST_F(AudioFixture, ListenerVolumeChangeReachesPlayingVoices) {
    AudioSource& music = source("Music", "theme", 0.5f, true);
    music.play();
    // Silence is only a volume of 0: the voice keeps running, so raising the listener again brings
    // the theme back at 0.5 without a new play.
    audio.setListenerVolume(0);
    EXPECT_FLOAT_EQ(out.last().volume, 0.0f);
    audio.setListenerVolume(1);
    EXPECT_FLOAT_EQ(out.last().volume, 0.5f);
    EXPECT_TRUE(music.isPlaying()); // muting is not stopping
}

// The player's music and effects volumes scale their own sources' voices, playing or not yet
// started, under the game's own volume changes.
TEST_F(AudioFixture, MusicAndEffectsVolumesScaleTheirOwnVoices) {
    AudioSource& music = source("Music", "theme", 0.5f, true);
    music.group = AudioGroup::Music;
    // Left in its default group, which the checks below show to be Effects: the music setting
    // leaves it at 1.
    AudioSource& shot = source("Gun", "shot", 1, true);
    music.play();
    shot.play();
    audio.setGroupVolume(AudioGroup::Music, 0.4f);
    EXPECT_FLOAT_EQ(out.voices.at(1).volume, 0.2f);
    EXPECT_FLOAT_EQ(out.voices.at(2).volume, 1.0f);
    audio.setGroupVolume(AudioGroup::Effects, 0.25f);
    // The factors stack: 0.5 x 0.4 x 0.5 = 0.1 for the music, 1 x 0.25 x 0.5 = 0.125 for the shot.
    // Group and listener setters reach running voices at once.
    audio.setListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(out.voices.at(1).volume, 0.1f);
    EXPECT_FLOAT_EQ(out.voices.at(2).volume, 0.125f);
    music.volume = 1; // the game's own change, heard by the frame's end
    // volume is a plain field, so a write to it is passed on when a frame runs, not at the
    // assignment. The music then becomes 1 x 0.4 x 0.5 = 0.2.
    world.advance(0.02);
    EXPECT_FLOAT_EQ(out.voices.at(1).volume, 0.2f);
    music.playOneShot({"jingle"});
    EXPECT_FLOAT_EQ(out.last().volume, 0.2f) << "a one-shot of the music is music";
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0.4f);
}

TEST_F(AudioFixture, SourceVolumeChangeReachesItsPlayingVoicesByTheEndOfTheFrame) {
    AudioSource& music = source("Music", "theme", 0.2f, true);
    music.play();
    music.playOneShot({"horn"}, 0.5f);
    audio.setListenerVolume(0.5f);
    music.volume = 0.4f; // the game turns the music up while it plays
    world.advance(0.02);
    EXPECT_FLOAT_EQ(out.voices.at(1).volume, 0.2f); // 0.4 x the listener's 0.5
    // A one-shot's own scale is kept apart from the source's volume, so the change still applies
    // to it: 0.4 x 0.5 x 0.5 = 0.1.
    EXPECT_FLOAT_EQ(out.voices.at(2).volume, 0.1f); // the one-shot keeps its half
    audio.setListenerVolume(1);
    EXPECT_FLOAT_EQ(out.voices.at(1).volume, 0.4f);
}

TEST_F(AudioFixture, PlaysTraceClipAndObjectOnlyWhenSomethingPlays) {
    AudioSource& s = source("Robot", "transform");
    s.play();
    s.playOneShot({"explosion"});
    s.playOneShot({}); // no clip
    s.setEnabled(false);
    s.play();
    s.playOneShot({"explosion"});
    // Of the five calls, the one with an empty clip and the two on the disabled source leave
    // neither a trace event nor a voice.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].text("clip"), "transform");
    EXPECT_EQ(sounds[1].text("clip"), "explosion");
    EXPECT_EQ(sounds[1].text("object"), "Robot");
    EXPECT_EQ(out.voices.size(), 2u);
}

TEST_F(AudioFixture, ClipsEndAfterTheirLengthOnUnscaledTimeLoopsUntilStopped) {
    // The clip named "short" is given no length and ends at 1 second, the default. "long" ends
    // after 0.9 + 0.1 + 1.5 = 2.5.
    audio.setClipLength("long", 2.5);
    AudioSource& shot = source("a", "short");
    AudioSource& longer = source("b", "long");
    AudioSource& music = source("c", "theme", 1, true);
    shot.play();
    longer.play();
    music.play();
    world.setTimeScale(0); // paused: sounds still run out
    world.advance(0.9);
    EXPECT_TRUE(shot.isPlaying());
    world.advance(0.1);
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_TRUE(out.voices.at(1).stopped); // the output was told the voice ended
    EXPECT_TRUE(longer.isPlaying());
    world.advance(1.5);
    EXPECT_FALSE(longer.isPlaying());
    world.advance(100);
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(audio.playingCount(), 0u);
}

TEST_F(AudioFixture, VoicesStoppedAmongManyEndOnceAndTheOthersPlayOn) {
    audio.setClipLength("shot", 0.5);
    std::vector<AudioSource*> engines;
    for (int i = 0; i < 8; ++i) {
        engines.push_back(&source("m" + std::to_string(i), "engine", 0.5f, true));
        engines.back()->play();
        engines.back()->playOneShot({"shot"});
    }
    // The first, a middle and the last source are stopped, so removal is tried at both ends and
    // inside the list of playing voices.
    for (int i : {0, 3, 7}) {
        engines[static_cast<std::size_t>(i)]->stop();
    }
    world.advance(0.1);
    audio.setListenerVolume(0.5f);
    // With the 0.1 above, 0.6 seconds have passed, beyond the shots' 0.5.
    world.advance(0.5); // the shots run out
    for (int i = 0; i < 8; ++i) {
        const bool stopped = i == 0 || i == 3 || i == 7;
        // Each source started its engine and then its shot, so source i holds voices 2i + 1 and 2i
        // + 2: source 3 has 7 and 8.
        const VoiceId engine = static_cast<VoiceId>(2 * i + 1), shot = engine + 1;
        EXPECT_EQ(engines[static_cast<std::size_t>(i)]->isPlaying(), !stopped) << i;
        EXPECT_EQ(out.voices.at(engine).stops, stopped ? 1 : 0) << i;
        EXPECT_EQ(out.voices.at(shot).stops, 1) << i << ": stopped or run out, told once";
        // The listener change came after the stops, so a stopped engine keeps the 0.5 it last had
        // while a running one drops to 0.25.
        EXPECT_FLOAT_EQ(out.voices.at(engine).volume, stopped ? 0.5f : 0.25f) << i;
    }
    EXPECT_EQ(audio.playingCount(), 5u);
}

TEST_F(AudioFixture, PlayRestartsTheClipAndLeavesOneShotsStopStopsAll) {
    AudioSource& s = source("s", "engine", 1, true);
    s.play();
    s.playOneShot({"horn"});
    s.play();
    // Voice 1 is the first engine, 2 the horn and 3 the restarted engine. play() replaces only the
    // source's main voice, while stop() also ends its one-shots.
    EXPECT_TRUE(out.voices.at(1).stopped);  // the first play
    EXPECT_FALSE(out.voices.at(2).stopped); // the one-shot plays on
    s.stop();
    EXPECT_TRUE(out.voices.at(2).stopped);
    EXPECT_TRUE(out.voices.at(3).stopped);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject& o = world.stageObject("Menu");
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.clip = {"menuMusic"};
    s.loop = true;
    // playOnAwake keeps its default here, but the object is inactive when committed, so nothing
    // sounds until it is activated. Each later activation plays the clip again.
    world.commit(o);
    EXPECT_TRUE(sounds.empty());
    o.setActive(true);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(AudioFixture, WithoutAnAudioSystemSourcesOnlyTrace) {
    World bare;
    std::size_t n = 0;
    bare.trace().addListener([&](const TraceEvent& e) { n += e.kind == "sound"; });
    auto& s = bare.createObject("x").addComponent<AudioSource>();
    // The clip is set after the component is already live, so the single event counted comes from
    // the explicit play(). With no system there is no voice, and isPlaying() stays false.
    s.clip = {"c"};
    s.play();
    EXPECT_EQ(n, 1u);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioRegistry, SourceFieldsAreConfigurable) {
    World world;
    registerAudioComponents(world.registry());
    const ComponentType* t = world.registry().find("AudioSource");
    ASSERT_NE(t, nullptr);
    GameObject& o = world.stageObject("o");
    auto& s = static_cast<AudioSource&>(t->create(o));
    EXPECT_EQ(t->field("clip")->set(&s, FieldValue{std::string("boom")}), "");
    EXPECT_EQ(t->field("volume")->set(&s, FieldValue{0.25}), "");
    EXPECT_EQ(t->field("loop")->set(&s, FieldValue{true}), "");
    EXPECT_EQ(t->field("playOnAwake")->set(&s, FieldValue{false}), "");
    EXPECT_EQ(t->field("group")->enumNames, (std::vector<std::string>{"Effects", "Music"}));
    // An enum field is set by its position in enumNames, so 1 selects Music. Reordering the names
    // or the enum would change what stored numbers mean.
    EXPECT_EQ(t->field("group")->set(&s, FieldValue{std::int64_t{1}}), "");
    EXPECT_TRUE(s.group == AudioGroup::Music);
    EXPECT_EQ(s.clip.name, "boom");
    EXPECT_FLOAT_EQ(s.volume, 0.25f);
    EXPECT_TRUE(s.loop);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_NE(t->handler("Play"), nullptr);
    world.discard(o);
}

} // namespace
