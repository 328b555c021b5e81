#pragma once
// Sound for the window: the game's voices played from the sound files of one folder
// (SoundBank), mixed (Mixer) on SDL's audio device. Voices of placed clips follow their
// sources, heard from the main camera. Without a sound device the output is silent and
// decodes nothing; the game plays on.

#include "platform/audio/AudioSystem.h"
#include "platform/core/Handle.h"
#include "render/Mixer.h"
#include "render/SoundBank.h"

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace rc {

class World;

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kSampleRate = 44100;
    // Device: play on the default sound device. Offline: no device; whoever holds the output
    // pulls the mix with mix() (the tests do).
    enum class Playback { Device, Offline };

    // Reads the sound folder (SoundBank) and opens the device; says in the log (once) when
    // there is none.
    SdlAudioOutput(World& world, const std::filesystem::path& soundDir,
                   Playback playback = Playback::Device);
    ~SdlAudioOutput() override;

    // True unless the device was asked for and could not be opened.
    bool playing() const { return playing_; }
    std::size_t voiceCount() const;
    // Seconds of every clip that has a sound file, for the audio system's clip lengths.
    const std::map<std::string, double>& clipLengths() const { return bank_.lengths(); }

    void startVoice(VoiceId id, const std::string& clip, float volume, bool loop,
                    const AudioSource* source) override;
    void stopVoice(VoiceId id) override;
    void setVoiceVolume(VoiceId id, float volume) override;
    // Moves the listener to the main camera and every placed voice to its source.
    void endFrame() override;

    // The device's side (or an offline caller's): the next frames, interleaved stereo.
    void mix(float* out, int frames);
    // Silence while the window is minimised; the voices go on where they were when it comes back.
    void setPaused(bool paused);

private:
    class DeviceLock;

    World& world_;
    SoundBank bank_;
    Mixer mixer_;
    unsigned device_ = 0;
    bool playing_ = false;
    std::unordered_map<VoiceId, Ref<const AudioSource>> placed_; // voices that follow a source
    std::vector<std::pair<VoiceId, Vec3>> places_;               // this frame's, made once
};

} // namespace rc
