#pragma once
// Sound for the window: a small mixer on SDL's audio device playing a short synthesized sound
// per clip name, chosen by what the name says (shots, explosions, ticks, jingles, an engine
// hum, a music loop; any other name gets a short tone of its own pitch). Without a sound
// device the output is silent; the game plays on.

#include "platform/audio/AudioSystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rc {

class Log;

using SampleBuffer = std::vector<float>; // mono, kSampleRate

// The synthesized samples for a clip; loops are whole cycles so they repeat without a click.
SampleBuffer synthesizeClip(const std::string& clip, int sampleRate);

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    // Opens the default device; says in the log (once) when there is none.
    explicit SdlAudioOutput(Log& log);
    ~SdlAudioOutput() override;

    bool hasDevice() const { return device_ != 0; }
    std::size_t voiceCount() const;

    void startVoice(VoiceId id, const std::string& clip, float volume, bool loop) override;
    void stopVoice(VoiceId id) override;
    void setVoiceVolume(VoiceId id, float volume) override;

    // The device's side: mixes into interleaved stereo.
    void mix(float* out, int frames);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SampleBuffer> samples;
        std::size_t position = 0;
        float volume = 1;
        bool loop = false;
    };
    std::shared_ptr<const SampleBuffer> clipSamples(const std::string& clip);

    unsigned device_ = 0;
    std::map<std::string, std::shared_ptr<const SampleBuffer>> clips_;
    std::vector<Voice> voices_;
};

} // namespace rc
