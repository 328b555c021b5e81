#pragma once
// The audio model: voices started by audio sources, the listener volume that scales them all,
// and a table of clip lengths. What is heard is up to an AudioOutput: headless it is the null
// output (sounds are only trace events); the window front end plugs in a real mixer.
//
// Clip lengths run on unscaled time, like a real mixer's samples: a sound keeps playing while
// the game is paused (time scale 0 or 0.00001).

#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/World.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rc {

using VoiceId = std::uint64_t;
class AudioSource;

// The player sets the music's and the effects' volumes apart (the settings screen): a source
// says which it plays.
enum class AudioGroup { Effects, Music };

template <> struct EnumNames<AudioGroup> {
    static constexpr std::array<const char*, 2> names{"Effects", "Music"};
};

// Where voices are heard. Every call comes from the main thread, between or inside frames.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // volume is the source's volume times the listener volume and its group's, 0..1. source is the audio
    // source that plays the voice (null for one started without a source); an output that
    // places its voices reads where it is, in endFrame().
    virtual void startVoice(VoiceId id, const std::string& clip, float volume, bool loop,
                            const AudioSource* source) = 0;
    // Also called for voices that ended on their own, so an output may free them.
    virtual void stopVoice(VoiceId id) = 0;
    // The listener volume (or its group's) changed while the voice played.
    virtual void setVoiceVolume(VoiceId id, float volume) = 0;
    // Once a frame, after the frame's updates and before its destructions: the moment to read
    // where the sources and the listener are.
    virtual void endFrame() {}
};

class NullAudioOutput final : public AudioOutput {
public:
    void startVoice(VoiceId, const std::string&, float, bool, const AudioSource*) override {}
    void stopVoice(VoiceId) override {}
    void setVoiceVolume(VoiceId, float) override {}
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);

    // 0..1 (clamped); scales every voice, the playing ones at once.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // 0..1 (clamped); scales the group's voices under the listener volume, the playing ones at
    // once. The game's own volume changes (a mute button) leave it as the player set it.
    float groupVolume(AudioGroup group) const { return groupVolumes_[index(group)]; }
    void setGroupVolume(AudioGroup group, float volume);

    // Takes the output; null restores the null output. Returns the output in use.
    AudioOutput& setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    // Lengths in seconds by clip name; clips not in the table last defaultClipLength().
    void setClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }
    void setDefaultClipLength(double seconds) { defaultLength_ = seconds; }
    double clipLength(const std::string& clip) const;

    // A looping voice plays until stopped; any other ends after its clip's length. A voice
    // started for a source follows that source's volume (times volumeScale): a change made
    // while it plays is heard from the end of that frame.
    VoiceId startVoice(const std::string& clip, float volume, bool loop,
                       const AudioSource* source = nullptr, float volumeScale = 1);
    void stopVoice(VoiceId id);
    bool isPlaying(VoiceId id) const;
    std::size_t playingCount() const;

    // Frees the voices that have ended, passes source volume changes on, then lets the output
    // end its frame.
    void onFrameEnd() override;

private:
    struct Voice {
        VoiceId id; // 0 once stopped: the frame's end removes it
        float volume; // the source's, before the listener volume
        double endsAt;
        Ref<const AudioSource> source; // whose volume it follows, if any
        float volumeScale;
        AudioGroup group;
    };
    static std::size_t index(AudioGroup g) { return static_cast<std::size_t>(g); }
    // What the output plays the voice at.
    float gain(const Voice& v) const {
        return v.volume * listenerVolume_ * groupVolumes_[index(v.group)];
    }
    void updateGains();
    double now() const { return world_.clock().unscaledTime; }
    bool audible(const Voice& v) const { return v.id != 0 && now() < v.endsAt - kTimeTolerance; }
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    float listenerVolume_ = 1;
    std::array<float, 2> groupVolumes_{1, 1};
    double defaultLength_ = 1;
    std::unordered_map<std::string, double> lengths_;
    std::vector<Voice> voices_; // in the order they started
    std::unordered_map<VoiceId, std::size_t> voiceAt_; // where each voice is in voices_
    VoiceId nextId_ = 1;
};

} // namespace rc
