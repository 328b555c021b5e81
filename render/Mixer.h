#pragma once
// The mixer: voices summed into interleaved stereo. A voice plays its clip at its volume; a
// placed clip (ClipSettings) is also panned towards the side of the listener it is on and
// made quieter with distance. Gains glide across a block, so a moving source or a volume
// change never clicks. A limiter on the sum turns a pile of loud voices down instead of
// letting them clip.
//
// No device and no thread of its own: SdlAudioOutput calls it from SDL's audio thread with
// the device locked, the tests offline.

#include "platform/core/Math.h"
#include "render/SoundBank.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rc {

using VoiceId = std::uint64_t;

// Where the game is heard from: a position and the direction to its right.
struct Listener {
    Vec3 position;
    Vec3 right = Vec3::right();
};

// A look-ahead peak limiter: no sample leaves it above kCeiling. The sound comes out
// kLookahead frames late, so the gain can glide down before a peak arrives instead of
// flattening it; afterwards the gain climbs back to 1 over the release time.
class Limiter {
public:
    static constexpr float kCeiling = 0.98f;
    static constexpr std::size_t kLookahead = 64; // 1.5 ms at 44.1 kHz
    explicit Limiter(int sampleRate, float releaseSeconds = 0.25f);
    void process(float* stereo, std::size_t frames);

private:
    static constexpr std::size_t kWindow = kLookahead + 1;
    std::array<float, 2 * kLookahead> delayed_{}; // the last kLookahead frames in
    std::array<float, kWindow> needed_{};         // gain each of the last frames in needs
    std::array<float, kWindow> lowest_{};         // lowest needed gain around each of them
    double lowestSum_ = kWindow;
    std::size_t delayAt_ = 0, windowAt_ = 0;
    float gain_ = 1;
    float recovery_; // share of the way back to 1 per frame
};

class Mixer {
public:
    explicit Mixer(int sampleRate);
    ~Mixer();

    void play(VoiceId id, std::unique_ptr<ClipReader> reader, float volume, bool loop);
    void stop(VoiceId id);
    void setVolume(VoiceId id, float volume);
    // Where a voice's source is. A placed clip is heard unplaced until its voice is placed.
    void place(VoiceId id, Vec3 position);
    // Nothing: every voice is heard unplaced.
    void setListener(std::optional<Listener> listener) { listener_ = listener; }

    // The next frames of the mix. Voices whose clip has ended are dropped.
    void render(float* stereo, std::size_t frames);
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        std::unique_ptr<ClipReader> reader;
        float volume;
        bool loop;
        std::optional<Vec3> position;
        float left = 0, right = 0; // the gains the last block ended on
        bool started = false;
    };
    static constexpr std::size_t kChunk = 1024;
    static constexpr std::size_t kMaxChannels = 8;

    Voice* find(VoiceId id);
    std::pair<float, float> gains(const Voice& voice) const;
    void mixChunk(float* stereo, std::size_t frames);

    std::vector<Voice> voices_;
    std::optional<Listener> listener_;
    std::vector<float> scratch_; // one chunk of a voice's clip, made once
    Limiter limiter_;
};

} // namespace rc
