/*
 * Connects the game's voice calls on the main thread to a mixer that SDL's audio thread drains.
 * startVoice, stopVoice and setVoiceVolume change the mixer as they are called, while endFrame
 * moves the listener and the placed voices once per frame. Device id 0 stands for both offline use
 * and a failed open, and playing_ tells the two apart.
 */
#include "render/SdlAudioOutput.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"

#include <SDL.h>

namespace rc {

// The mixer belongs to SDL's audio thread while the device runs: the main thread changes it
// only with the device locked. Offline there is no other thread and nothing to lock.
class SdlAudioOutput::DeviceLock {
public:
    explicit DeviceLock(unsigned device) : device_(device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    unsigned device_;
};

namespace {

// A frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
void callback(void* self, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioOutput*>(self)->mix(out, bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace

SdlAudioOutput::SdlAudioOutput(World& world, const std::filesystem::path& soundDir,
                               Playback playback)
    : world_(world), bank_(soundDir, kSampleRate, world.log()), mixer_(kSampleRate) {
    if (playback == Playback::Offline) {
        playing_ = true;
        return;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        world.log().info(std::string("audio: no sound device (") + SDL_GetError() +
                         "); playing silent");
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
    // With no changes allowed, the callback gets exactly the stereo float format and rate asked
    // for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to the device
    if (device_ == 0) {
        world.log().info(std::string("audio: no sound device (") + SDL_GetError() +
                         "); playing silent");
        return;
    }
    playing_ = true;
    // SDL opens a device paused, so the callback first runs here, when the members are ready.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        // Closing stops the callback before mixer_ is destroyed.
        SDL_CloseAudioDevice(device_);
    }
}

std::size_t SdlAudioOutput::voiceCount() const {
    DeviceLock lock(device_);
    return mixer_.voiceCount();
}

void SdlAudioOutput::startVoice(VoiceId id, const std::string& clip, float volume, bool loop,
                                const AudioSource* source) {
    if (!playing_) {
        return;
    }
    // A stream opens its decoder here, before the lock, not on the audio thread.
    auto reader = std::make_unique<ClipReader>(bank_.clip(clip), kSampleRate);
    // Read before the reader is moved into the mixer.
    const bool follows = source && reader->clip().settings.placed;
    if (follows) {
        placed_[id] = Ref<const AudioSource>(source);
    }
    // One lock covers play and place, so the audio thread cannot render the voice before it has
    // its position.
    DeviceLock lock(device_);
    mixer_.play(id, std::move(reader), volume, loop);
    if (follows) {
        mixer_.place(id, source->transform().position());
    }
}

void SdlAudioOutput::stopVoice(VoiceId id) {
    // placed_ is not used by the mixing callback, so it needs no lock.
    placed_.erase(id);
    DeviceLock lock(device_);
    mixer_.stop(id);
}

void SdlAudioOutput::setVoiceVolume(VoiceId id, float volume) {
    DeviceLock lock(device_);
    mixer_.setVolume(id, volume);
}

void SdlAudioOutput::endFrame() {
    if (!playing_) {
        return;
    }
    std::optional<Listener> listener;
    if (const Camera* camera = Camera::main(world_)) {
        listener = Listener{camera->transform().position(), camera->transform().right()};
    }
    // Positions are collected before locking to keep the audio thread's wait short; clear keeps
    // the vector's memory for the next frame.
    places_.clear();
    for (const auto& [id, source] : placed_) {
        if (const AudioSource* s = source.get()) { // a destroyed source's voice stays put
            places_.emplace_back(id, s->transform().position());
        }
    }
    // The listener and the voices move under one lock, so a mix hears them all from the same
    // frame.
    DeviceLock lock(device_);
    mixer_.setListener(listener);
    for (const auto& [id, position] : places_) {
        mixer_.place(id, position);
    }
}

// Takes no lock: SDL already holds the device's lock while it runs the callback.
void SdlAudioOutput::mix(float* out, int frames) {
    mixer_.render(out, static_cast<std::size_t>(frames));
}

void SdlAudioOutput::setPaused(bool paused) {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

} // namespace rc
