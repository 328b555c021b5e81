// What the window's speakers get, rendered offline: the game's own sound files played through
// audio sources, the audio system and the window's output, heard from the main camera.

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"
#include "render/Mixer.h"
#include "render/SdlAudioOutput.h"
#include "render/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rc {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = SdlAudioOutput::kSampleRate;

fs::path shippedSounds() {
    const char* src = std::getenv("RC_SOURCE_DIR");
    return fs::path(src && *src ? src : ".") / "assets" / "sounds";
}

// Interleaved stereo, with the measures the tests compare.
struct Heard {
    std::vector<float> samples;
    double energy(int channel) const {
        double sum = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return sum;
    }
    double rms() const { return std::sqrt((energy(0) + energy(1)) / (samples.size() + 1e-9)); }
    float peak() const {
        float p = 0;
        for (float s : samples) {
            p = std::max(p, std::abs(s));
        }
        return p;
    }
};

// The window's output without a device, on the shipped sounds, heard from a main camera at
// the origin that looks along +Z (so +X is its right).
struct OfflineSound : ::testing::Test {
    World world;
    AudioSystem& audio = world.addSystem<AudioSystem>(world);
    SdlAudioOutput* output = nullptr;
    GameObject* camera = nullptr;

    OfflineSound() {
        world.log().setEcho(false);
        auto out = std::make_unique<SdlAudioOutput>(world, shippedSounds(),
                                                    SdlAudioOutput::Playback::Offline);
        output = out.get();
        for (const auto& [clip, seconds] : out->clipLengths()) {
            audio.setClipLength(clip, seconds);
        }
        audio.setOutput(std::move(out));
        camera = &world.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<Camera>();
    }

    AudioSource& source(const std::string& clip, Vec3 at, float volume = 1, bool loop = false) {
        GameObject& o = world.stageObject("Speaker");
        o.transform().setPosition(at);
        auto& s = o.addComponent<AudioSource>();
        s.clip = {clip};
        s.volume = volume;
        s.loop = loop;
        s.playOnAwake = false;
        world.commit(o);
        return s;
    }

    // A frame goes by (the output reads where sources and listener are), then the speakers
    // get `seconds` of sound from now on (past the limiter's delay, which still holds what
    // was heard before).
    Heard listen(double seconds) {
        world.advance(0);
        const std::size_t delay = 2 * Limiter::kLookahead;
        Heard h;
        h.samples.resize(delay + 2 * static_cast<std::size_t>(seconds * kRate));
        output->mix(h.samples.data(), static_cast<int>(h.samples.size() / 2));
        h.samples.erase(h.samples.begin(), h.samples.begin() + static_cast<std::ptrdiff_t>(delay));
        return h;
    }
};

TEST_F(OfflineSound, APlacedSourceIsHeardOnItsSideOfTheListener) {
    struct Case {
        const char* what;
        Vec3 at;
        float cameraYaw;
        Vec3 movedTo; // where the source goes after it started; zero: it stays
        int louder;   // 0 left, 1 right, -1 both alike
    };
    const Case cases[] = {
        {"left of the camera", {-6, 0, 0}, 0, {}, 0},
        {"right of the camera", {6, 0, 0}, 0, {}, 1},
        {"ahead", {0, 0, 6}, 0, {}, -1},
        {"left in the world, right of a camera turned round", {-6, 0, 0}, 180, {}, 1},
        {"moved from the left to the right while it plays", {-6, 0, 0}, 0, {6, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().setEulerAngles({0, c.cameraYaw, 0});
        AudioSource& engine = source("car_engine", c.at, 1, true);
        engine.play();
        if (c.movedTo != Vec3{}) {
            listen(0.1);
            engine.transform().setPosition(c.movedTo);
        }
        const Heard h = listen(0.5);
        engine.stop();
        const double left = h.energy(0), right = h.energy(1);
        ASSERT_GT(left + right, 0);
        if (c.louder == 0) {
            EXPECT_GT(left, 3 * right);
        } else if (c.louder == 1) {
            EXPECT_GT(right, 3 * left);
        } else {
            EXPECT_NEAR(left / right, 1.0, 1e-3);
        }
    }
}

TEST_F(OfflineSound, APlacedSourceGrowsQuieterWithDistanceAndFallsSilentBeyondItsReach) {
    // car_engine: full within 6 m, silent beyond 70 m (sounds.json).
    const float distances[] = {3, 12, 30, 60, 75};
    std::vector<double> levels;
    for (float d : distances) {
        AudioSource& engine = source("car_engine", {0, 0, d}, 1, true);
        engine.play();
        levels.push_back(listen(0.5).rms());
        engine.stop();
    }
    for (std::size_t i = 1; i + 1 < levels.size(); ++i) {
        EXPECT_LT(levels[i], 0.8 * levels[i - 1]) << distances[i] << " m";
    }
    EXPECT_EQ(levels.back(), 0.0) << "beyond its reach";
    // An unplaced clip (the music) is heard alike wherever its source stands.
    AudioSource& near = source("menu_music", {0, 0, 1}, 0.5f, true);
    near.play();
    const double nearLevel = listen(0.5).rms();
    near.stop();
    AudioSource& far = source("menu_music", {0, 0, 500}, 0.5f, true);
    far.play();
    EXPECT_GT(nearLevel, 0.01);
    EXPECT_DOUBLE_EQ(listen(0.5).rms(), nearLevel);
}

TEST_F(OfflineSound, FiftyExplosionsAtOnceAreLimitedNotClipped) {
    SoundBank bank(shippedSounds(), kRate, world.log());
    const std::vector<float>& one = bank.clip("big_explosion")->samples;
    ASSERT_FALSE(one.empty());

    AudioSource& blast = source("big_explosion", {0, 0, 0});
    blast.play();
    const Heard alone = listen(2.0);
    // One explosion is loud, but under the ceiling: the limiter leaves it as it is.
    for (std::size_t f = 0; f < alone.samples.size() / 2; ++f) {
        ASSERT_NEAR(alone.samples[2 * f], one[f], 1e-5f) << "frame " << f;
    }
    listen(2.0); // the limiter has nothing left to recover from

    for (int i = 0; i < 50; ++i) {
        blast.playOneShot({"big_explosion"});
    }
    const Heard pile = listen(3.0);
    EXPECT_GT(pile.peak(), 0.9f);
    EXPECT_LE(pile.peak(), Limiter::kCeiling + 1e-6f);
    // Clipping flattens the waves' tops onto the ceiling, frame after frame; limiting keeps
    // their shape.
    int flatTops = 0;
    for (std::size_t i = 4; i < pile.samples.size(); ++i) {
        const float s = pile.samples[i];
        flatTops += std::abs(s) > 0.97f && std::abs(s - pile.samples[i - 2]) < 1e-6f &&
                    std::abs(s - pile.samples[i - 4]) < 1e-6f;
    }
    EXPECT_EQ(flatTops, 0);
}

TEST_F(OfflineSound, TheListenerVolumeTheMenusSetScalesEverythingHeard) {
    AudioSource& music = source("menu_music", {}, 0.5f, true);
    music.play();
    const double full = listen(1.0).rms();
    ASSERT_GT(full, 0.01);
    audio.setListenerVolume(0.5f);
    music.play(); // from the start again, at half the volume
    EXPECT_NEAR(listen(1.0).rms() / full, 0.5, 1e-3);
    audio.setListenerVolume(0); // the menus' sound off reaches the playing voice
    listen(0.05);               // while its gain glides down
    EXPECT_EQ(listen(1.0).peak(), 0.0f);
    EXPECT_TRUE(music.isPlaying()); // muted, not stopped
}

TEST_F(OfflineSound, AClipWithoutAFileLogsOnceAndPlaysAClick) {
    AudioSource& s = source("no_such_clip", {});
    s.play();
    const Heard first = listen(0.1);
    s.play();
    listen(0.1);
    EXPECT_GT(first.peak(), 0.1f);
    const auto& lines = world.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& l) {
                                return l.level == LogLevel::Error &&
                                       l.text.find("'no_such_clip'") != std::string::npos;
                            }),
              1);
}

// A mono 16-bit WAV file of a sine.
void writeSineWav(const fs::path& file, int rate, double seconds, double hz) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265358979 * hz * i / rate))));
    }
}

struct SoundFolder : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() /
        ("rc-sounds-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    World world;
    SoundFolder() {
        world.log().setEcho(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SoundFolder() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST_F(SoundFolder, AStreamedFileAtItsOwnRateKeepsItsPitchAndLoops) {
    // 10.5 s: long enough to stream; 48 kHz: played at the mixer's 44.1 kHz.
    writeSineWav(dir / "hum.wav", 48000, 10.5, 1000);
    write("sounds.json", R"({"clips": {"hum": {"placed": false}}})");
    SoundBank bank(dir, kRate, world.log());
    auto clip = bank.clip("hum");
    ASSERT_TRUE(clip->file) << "streamed, not decoded whole";
    EXPECT_NEAR(bank.lengths().at("hum"), 10.5, 1e-3);

    ClipReader reader(clip, kRate);
    std::vector<float> out(static_cast<std::size_t>(12 * kRate));
    ASSERT_EQ(reader.read(out.data(), out.size(), true), out.size()) << "a loop never ends";
    auto crossingsPerSecond = [&](std::size_t from) {
        int crossings = 0;
        for (std::size_t i = from + 1; i < from + kRate; ++i) {
            crossings += (out[i - 1] < 0) != (out[i] < 0);
        }
        return crossings / 2.0;
    };
    EXPECT_NEAR(crossingsPerSecond(0), 1000, 5);
    EXPECT_NEAR(crossingsPerSecond(static_cast<std::size_t>(10.8 * kRate)), 1000, 5)
        << "after the loop's seam";
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(SoundFolder, BadFilesAndSettingsAreLoggedAndTheirClipsStillSound) {
    struct Case {
        const char* file;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"junk.ogg", "not a sound", "junk.ogg is not a sound file we can play"},
        {"sounds.json", "{\"clips\": 3}", "expected a JSON object with an object \"clips\""},
        {"sounds.json", R"({"clips": {"hum": {"near": -1}}})", "clips.hum.near: expected metres"},
        {"sounds.json", R"({"clips": {"hum": {"near": 50, "far": 20}}})",
         "'far' must lie beyond 'near'"},
        {"sounds.json", R"({"clips": {"hum": {"placed": "yes"}}})", "clips.hum.placed"},
    };
    writeSineWav(dir / "hum.wav", kRate, 0.2, 440);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(": ") + c.text);
        fs::remove(dir / "sounds.json");
        write(c.file, c.text);
        world.log().clear();
        SoundBank bank(dir, kRate, world.log());
        const auto& lines = world.log().lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.level == LogLevel::Error && l.text.find(c.logged) != std::string::npos;
        })) << (lines.empty() ? "nothing logged" : lines.front().text);
        EXPECT_FALSE(bank.clip("junk")->samples.empty()); // the click
        EXPECT_FALSE(bank.clip("hum")->settings.placed);  // the defaults
        EXPECT_FALSE(bank.clip("hum")->samples.empty());
        fs::remove(dir / "junk.ogg");
    }
}

} // namespace
} // namespace rc
