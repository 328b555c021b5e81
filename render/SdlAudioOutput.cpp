#include "render/SdlAudioOutput.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace rc {

namespace {

constexpr float kTau = 6.28318530718f;

bool says(const std::string& lower, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return lower.find(w) != std::string::npos; });
}

// A tiny deterministic noise source, so the same clip always sounds the same.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

void addTone(SampleBuffer& b, int rate, float start, float length, float freq, float amp,
             bool square = false) {
    auto from = static_cast<std::size_t>(start * static_cast<float>(rate));
    auto n = static_cast<std::size_t>(length * static_cast<float>(rate));
    if (b.size() < from + n) {
        b.resize(from + n, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * 3.0f / length);
        float s = std::sin(kTau * freq * t);
        if (square) {
            s = s > 0 ? 0.6f : -0.6f;
        }
        b[from + i] += s * amp * env;
    }
}

} // namespace

SampleBuffer synthesizeClip(const std::string& clip, int rate) {
    std::string s = clip;
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto fr = static_cast<float>(rate);
    SampleBuffer b;
    Noise noise;
    if (says(s, {"music", "theme", "bgm", "soundtrack"})) {
        // Eight bars of bass and a pentatonic lead, 2 s a bar at 120 bpm: 16 s, loops cleanly.
        const int bass[8] = {-24, -24, -19, -17, -24, -24, -17, -19};
        const int lead[16] = {0, 3, 5, 7, 10, 7, 5, 3, 0, 5, 7, 12, 10, 7, 5, 3};
        b.assign(static_cast<std::size_t>(16 * rate), 0);
        for (int bar = 0; bar < 8; ++bar) {
            for (int beat = 0; beat < 4; ++beat) {
                addTone(b, rate, static_cast<float>(bar * 2) + static_cast<float>(beat) * 0.5f,
                        0.45f, note(bass[bar]), 0.25f);
            }
            for (int k = 0; k < 4; ++k) {
                int idx = (bar * 4 + k) % 16;
                addTone(b, rate, static_cast<float>(bar * 2) + static_cast<float>(k) * 0.5f + 0.25f,
                        0.22f, note(lead[idx]), 0.12f, true);
            }
        }
        b.resize(static_cast<std::size_t>(16 * rate));
    } else if (says(s, {"engine", "hum", "motor", "drive", "fly", "ufo", "bike", "car"})) {
        // One second of a low saw with a slow wobble; every partial fits whole cycles.
        b.resize(static_cast<std::size_t>(rate));
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / fr;
            float saw = 2.0f * std::fmod(t * 70.0f, 1.0f) - 1.0f;
            float wobble = 0.75f + 0.25f * std::sin(kTau * 4.0f * t);
            b[i] = 0.22f * saw * wobble + 0.1f * std::sin(kTau * 140.0f * t);
        }
    } else if (says(s, {"explo", "blast", "boom", "destroy", "die", "death"})) {
        b.resize(static_cast<std::size_t>(1.2f * fr));
        float low = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / fr;
            low += (noise.next() - low) * 0.08f;
            b[i] = 0.7f * (low * 2.2f + 0.4f * std::sin(kTau * 48.0f * t)) * std::exp(-t * 3.5f);
        }
    } else if (says(s, {"shot", "shoot", "fire", "gun", "bullet", "laser", "missile", "cannon"})) {
        b.resize(static_cast<std::size_t>(0.18f * fr));
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / fr;
            float sweep = std::sin(kTau * (900.0f - 2400.0f * t) * t);
            b[i] = (0.5f * noise.next() + 0.4f * sweep) * std::exp(-t * 22.0f);
        }
    } else if (says(s, {"tick", "click", "button", "tap", "select", "type"})) {
        b.resize(static_cast<std::size_t>(0.04f * fr));
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / fr;
            b[i] = 0.4f * std::sin(kTau * 1500.0f * t) * std::exp(-t * 90.0f);
        }
    } else if (says(s, {"fail", "lose", "over", "hurt", "hit"})) {
        for (int k = 0; k < 3; ++k) {
            addTone(b, rate, static_cast<float>(k) * 0.18f, 0.3f, note(-5 - k * 3), 0.3f, true);
        }
    } else if (says(s, {"jingle", "win", "complete", "coin", "success", "level", "reward", "unlock",
                        "bonus", "pick"})) {
        const int steps[4] = {3, 7, 10, 15};
        for (int k = 0; k < 4; ++k) {
            addTone(b, rate, static_cast<float>(k) * 0.11f, k == 3 ? 0.5f : 0.2f, note(steps[k]),
                    0.3f, true);
        }
    } else if (says(s, {"power", "spell", "magic", "snow", "flame", "transform", "change"})) {
        b.resize(static_cast<std::size_t>(0.7f * fr));
        float phase = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / fr;
            phase += kTau * (300.0f + 900.0f * t) / fr;
            b[i] = 0.3f * std::sin(phase) * std::sin(kTau * 9.0f * t) * (1.0f - t / 0.7f);
        }
    } else {
        std::uint32_t h = 2166136261u;
        for (char c : s) {
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        addTone(b, rate, 0, 0.25f, note(static_cast<int>(h % 24) - 6), 0.3f);
    }
    return b;
}

namespace {

void callback(void* self, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioOutput*>(self)->mix(out, bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace

SdlAudioOutput::SdlAudioOutput(Log& log) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.info(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.info(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
}

std::shared_ptr<const SampleBuffer> SdlAudioOutput::clipSamples(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        it = clips_
                 .emplace(clip,
                          std::make_shared<const SampleBuffer>(synthesizeClip(clip, kSampleRate)))
                 .first;
    }
    return it->second;
}

std::size_t SdlAudioOutput::voiceCount() const {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
    std::size_t n = voices_.size();
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
    return n;
}

void SdlAudioOutput::startVoice(VoiceId id, const std::string& clip, float volume, bool loop) {
    if (device_ == 0) {
        return;
    }
    auto samples = clipSamples(clip);
    SDL_LockAudioDevice(device_);
    voices_.push_back({id, std::move(samples), 0, volume, loop});
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::stopVoice(VoiceId id) {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::setVoiceVolume(VoiceId id, float volume) {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    for (Voice& v : voices_) {
        if (v.id == id) {
            v.volume = volume;
        }
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        const SampleBuffer& s = *v.samples;
        if (s.empty()) {
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            if (v.position >= s.size()) {
                if (!v.loop) {
                    break;
                }
                v.position = 0;
            }
            float x = s[v.position++] * v.volume;
            out[2 * f] += x;
            out[2 * f + 1] += x;
        }
    }
    for (int i = 0; i < 2 * frames; ++i) {
        out[i] = std::tanh(out[i]); // soft limit when many voices pile up
    }
    // Finished one-shots stay until the audio system stops them; they just play nothing.
}

} // namespace rc
