/*
 * Keeps the list of voices, decides by the unscaled clock which still sound, and passes starts,
 * stops and volumes to the output. Voices sit in a vector in start order, and voiceAt_ maps an id
 * to its position. Stopping marks an entry, and onFrameEnd removes it, so positions hold during
 * the frame. The two containers must always be changed together.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace rc {

AudioSystem::AudioSystem(World& world)
    : world_(world), output_(std::make_unique<NullAudioOutput>()) {}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    updateGains();
}

void AudioSystem::setGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[index(group)] = std::clamp(volume, 0.0f, 1.0f);
    updateGains();
}

void AudioSystem::updateGains() {
    // v.volume stays free of the listener and group factors, so gains can be recomputed without
    // rounding piling up. Source 0.5, listener 0.5 and group 1 give 0.25.
    for (const Voice& v : voices_) {
        if (audible(v)) {
            output_->setVoiceVolume(v.id, gain(v));
        }
    }
}

AudioOutput& AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    // A null argument becomes a null output, so output_ can be used elsewhere without a check.
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    return *output_;
}

double AudioSystem::clipLength(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? defaultLength_ : it->second;
}

VoiceId AudioSystem::startVoice(const std::string& clip, float volume, bool loop,
                                const AudioSource* source, float volumeScale) {
    VoiceId id = nextId_++;
    float v = std::clamp(volume, 0.0f, 1.0f);
    // The size before the push is the index the new voice will get.
    voiceAt_.emplace(id, voices_.size());
    // Started at time 10 with a 3 s clip, a voice ends at 13; a looping one gets infinity and
    // never runs out.
    voices_.push_back({id, v, loop ? kForever : now() + clipLength(clip),
                       Ref<const AudioSource>(source), volumeScale,
                       source ? source->group : AudioGroup::Effects});
    output_->startVoice(id, clip, gain(voices_.back()), loop, source);
    return id;
}

void AudioSystem::stopVoice(VoiceId id) {
    auto it = voiceAt_.find(id);
    if (it != voiceAt_.end()) {
        // Erasing the entry here would shift the later voices and break their stored positions. An
        // unknown or already stopped id never gets this far, so the output hears of a stop once.
        voices_[it->second].id = 0;
        voiceAt_.erase(it);
        output_->stopVoice(id);
    }
}

bool AudioSystem::isPlaying(VoiceId id) const {
    auto it = voiceAt_.find(id);
    // A voice past its end may still be in the map until the frame ends, so the time is checked
    // too.
    return it != voiceAt_.end() && audible(voices_[it->second]);
}

std::size_t AudioSystem::playingCount() const {
    return static_cast<std::size_t>(std::count_if(
        voices_.begin(), voices_.end(), [this](const Voice& v) { return audible(v); }));
}

void AudioSystem::onFrameEnd() {
    // One pass: a busy scene has hundreds of voices, and looking each up again is quadratic.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& voice = voices_[i];
        if (voice.id == 0) {
            continue; // stopped during the frame
        }
        if (audible(voice)) {
            // A voice whose source is unset keeps its last volume.
            if (const AudioSource* s = voice.source.get()) {
                const float v = std::clamp(s->volume * voice.volumeScale, 0.0f, 1.0f);
                if (v != voice.volume) {
                    voice.volume = v;
                    output_->setVoiceVolume(voice.id, gain(voice));
                }
            }
            // Survivors slide down over the gaps, keeping their order. If the first of three
            // voices was stopped, those at 1 and 2 move to 0 and 1, and the map must follow.
            if (kept != i) {
                voiceAt_[voice.id] = kept;
                voices_[kept] = voice;
            }
            ++kept;
        } else {
            voiceAt_.erase(voice.id);
            output_->stopVoice(voice.id);
        }
    }
    voices_.resize(kept);
    // Comes last, so the output sees this frame's stops and volume changes before it finishes the
    // frame.
    output_->endFrame();
}

} // namespace rc
