#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace rc {

AudioSystem::AudioSystem(World& world)
    : world_(world), output_(std::make_unique<NullAudioOutput>()) {}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& v : voices_) {
        if (isPlaying(v.id)) {
            output_->setVoiceVolume(v.id, v.volume * listenerVolume_);
        }
    }
}

AudioOutput& AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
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
    voices_.push_back({id, v, loop ? kForever : now() + clipLength(clip),
                       Ref<const AudioSource>(source), volumeScale});
    output_->startVoice(id, clip, v * listenerVolume_, loop, source);
    return id;
}

void AudioSystem::stopVoice(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it != voices_.end()) {
        voices_.erase(it);
        output_->stopVoice(id);
    }
}

bool AudioSystem::isPlaying(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) {
            return now() < v.endsAt - kTimeTolerance;
        }
    }
    return false;
}

std::size_t AudioSystem::playingCount() const {
    return static_cast<std::size_t>(std::count_if(
        voices_.begin(), voices_.end(), [this](const Voice& v) { return isPlaying(v.id); }));
}

void AudioSystem::onFrameEnd() {
    // One pass: a busy scene has hundreds of voices, and looking each up again is quadratic.
    const double t = now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& voice = voices_[i];
        if (t < voice.endsAt - kTimeTolerance) {
            if (const AudioSource* s = voice.source.get()) {
                const float v = std::clamp(s->volume * voice.volumeScale, 0.0f, 1.0f);
                if (v != voice.volume) {
                    voice.volume = v;
                    output_->setVoiceVolume(voice.id, v * listenerVolume_);
                }
            }
            voices_[kept++] = voice;
        } else {
            output_->stopVoice(voices_[i].id);
        }
    }
    voices_.resize(kept);
    output_->endFrame();
}

} // namespace rc
