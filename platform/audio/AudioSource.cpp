/*
 * Connects a component to the voices of the world's AudioSystem. It keeps the id of one main voice
 * and a list of one-shot ids; play replaces the former, playOneShot adds to the latter, and stop
 * ends both. Enabling may start the clip, and disabling or destroying stops everything.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>

namespace rc {

AudioSystem* AudioSource::audio() const {
    return world().system<AudioSystem>();
}

bool AudioSource::canPlay(const AudioClipName& c) const {
    return !c.empty() && isActiveAndEnabled();
}

void AudioSource::trace(const AudioClipName& c) {
    world().trace().emit("sound", {{"clip", c.name}, {"object", gameObject().name()}});
}

void AudioSource::play() {
    if (!canPlay(clip)) {
        return;
    }
    // Traced before the system lookup, so the event appears even in a world without audio.
    trace(clip);
    if (AudioSystem* a = audio()) {
        // On the first play main_ is 0, an id the system never hands out, so this stop does
        // nothing.
        a->stopVoice(main_);
        main_ = a->startVoice(clip.name, volume, loop, this);
    }
}

void AudioSource::playOneShot(const AudioClipName& oneShot, float volumeScale) {
    if (!canPlay(oneShot)) {
        return;
    }
    trace(oneShot);
    if (AudioSystem* a = audio()) {
        // Forget the one-shots that ended, so a source fired every frame stays small.
        std::erase_if(oneShots_, [a](VoiceId id) { return !a->isPlaying(id); });
        // The scale goes in twice: once multiplied into the starting volume, and once by itself so
        // the system can recompute when the source's volume changes. Volume 0.5 at scale 0.5
        // starts at 0.25; raising the volume to 1 later gives 0.5.
        oneShots_.push_back(
            a->startVoice(oneShot.name, volume * volumeScale, false, this, volumeScale));
    }
}

void AudioSource::stop() {
    if (AudioSystem* a = audio()) {
        a->stopVoice(main_);
        for (VoiceId id : oneShots_) {
            a->stopVoice(id);
        }
    }
    // Stale ids are dropped even without a system. That also makes a second stop harmless, as when
    // onDestroy follows onDisable.
    main_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* a = audio();
    if (!a) {
        return false;
    }
    return a->isPlaying(main_) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                              [a](VoiceId id) { return a->isPlaying(id); });
}

void AudioSource::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

void registerAudioComponents(Registry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("group", &AudioSource::group)
        .handler("Play", &AudioSource::play)
        .handler("Stop", &AudioSource::stop);
}

} // namespace rc
