#include "render/Mixer.h"

#include <algorithm>
#include <cmath>

namespace rc {

Limiter::Limiter(int sampleRate, float releaseSeconds)
    : recovery_(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {
    needed_.fill(1);
    lowest_.fill(1);
}

void Limiter::process(float* stereo, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        float left = stereo[2 * f], right = stereo[2 * f + 1];
        float peak = std::max(std::abs(left), std::abs(right));
        if (!std::isfinite(peak)) { // a broken file must not blow up the speakers
            left = right = peak = 0;
        }
        // The frame that leaves now came in kLookahead frames ago. Every gain in the window
        // averaged below is the lowest needed by some kLookahead + 1 frames that include it,
        // so their mean never lets it over the ceiling, and it glides rather than jumps.
        needed_[windowAt_] = peak > kCeiling ? kCeiling / peak : 1.0f;
        const float lowest = *std::min_element(needed_.begin(), needed_.end());
        lowestSum_ += static_cast<double>(lowest) - lowest_[windowAt_];
        lowest_[windowAt_] = lowest;
        windowAt_ = (windowAt_ + 1) % kWindow;
        const auto mean = static_cast<float>(lowestSum_ / kWindow);
        gain_ = std::min(mean, gain_ + (1.0f - gain_) * recovery_);

        stereo[2 * f] = delayed_[2 * delayAt_] * gain_;
        stereo[2 * f + 1] = delayed_[2 * delayAt_ + 1] * gain_;
        delayed_[2 * delayAt_] = left;
        delayed_[2 * delayAt_ + 1] = right;
        delayAt_ = (delayAt_ + 1) % kLookahead;
    }
}

Mixer::Mixer(int sampleRate) : scratch_(kChunk * kMaxChannels), limiter_(sampleRate) {}

Mixer::~Mixer() = default;

Mixer::Voice* Mixer::find(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

void Mixer::play(VoiceId id, std::unique_ptr<ClipReader> reader, float volume, bool loop) {
    if (reader->clip().channels > static_cast<int>(kMaxChannels)) {
        return; // the sound file reader never opens such a file
    }
    voices_.push_back({id, std::move(reader), volume, loop, std::nullopt});
}

void Mixer::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) {
        v->volume = volume;
    }
}

void Mixer::place(VoiceId id, Vec3 position) {
    if (Voice* v = find(id)) {
        v->position = position;
    }
}

std::pair<float, float> Mixer::gains(const Voice& voice) const {
    const ClipSettings& s = voice.reader->clip().settings;
    if (!s.placed || !voice.position || !listener_) {
        return {voice.volume, voice.volume};
    }
    const Vec3 towards = *voice.position - listener_->position;
    const float distance = towards.magnitude();
    // Full within `near`, then falling as near / distance; the last quarter before `far`
    // fades to nothing, so a source does not stop short at the edge.
    const float falloff = s.near / std::max(distance, s.near);
    const float edge = std::clamp((s.far - distance) / (0.25f * s.far), 0.0f, 1.0f);
    const float level = voice.volume * falloff * edge;
    // -1 fully left .. 1 fully right; the far ear keeps a little, as a real head would.
    const float side = distance > 1e-4f ? dot(towards, listener_->right) / distance : 0.0f;
    constexpr float kFarEarLoss = 0.8f;
    return {level * (1 - kFarEarLoss * std::max(side, 0.0f)),
            level * (1 - kFarEarLoss * std::max(-side, 0.0f))};
}

void Mixer::render(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    for (std::size_t done = 0; done < frames; done += kChunk) {
        mixChunk(stereo + 2 * done, std::min(kChunk, frames - done));
    }
    limiter_.process(stereo, frames);
}

void Mixer::mixChunk(float* stereo, std::size_t frames) {
    for (std::size_t v = 0; v < voices_.size();) {
        Voice& voice = voices_[v];
        const auto [left, right] = gains(voice);
        const float fromLeft = voice.started ? voice.left : left;
        const float fromRight = voice.started ? voice.right : right;
        const std::size_t got = voice.reader->read(scratch_.data(), frames, voice.loop);
        const auto ch = static_cast<std::size_t>(voice.reader->clip().channels);
        const bool audible = left > 0 || right > 0 || fromLeft > 0 || fromRight > 0;
        for (std::size_t i = 0; audible && i < got; ++i) {
            const float t = static_cast<float>(i + 1) / static_cast<float>(frames);
            const float* in = &scratch_[i * ch];
            stereo[2 * i] += in[0] * (fromLeft + (left - fromLeft) * t);
            stereo[2 * i + 1] += in[ch > 1 ? 1 : 0] * (fromRight + (right - fromRight) * t);
        }
        voice.left = left;
        voice.right = right;
        voice.started = true;
        if (got < frames) { // the clip has ended
            if (v + 1 < voices_.size()) {
                voices_[v] = std::move(voices_.back());
            }
            voices_.pop_back();
        } else {
            ++v;
        }
    }
}

} // namespace rc
