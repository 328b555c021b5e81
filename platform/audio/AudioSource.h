#pragma once
// An audio source: a clip with a volume and a loop flag, played, played once over it, stopped.
//
// Every play and one-shot emits a "sound" trace event {clip, object}. The voices go to the
// world's AudioSystem; without one the source only traces and never reports playing.
// A disabled source, or one on an inactive object, plays nothing (and traces nothing), and
// disabling it stops what it plays. A change of volume reaches what the source plays by the
// end of the frame.

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

#include <vector>

namespace rc {


class AudioSource : public Behaviour {
public:
    AudioClipName clip;
    float volume = 1;
    bool loop = false;
    // Plays clip when the source is enabled (first creation included).
    bool playOnAwake = true;
    // Whose volume the player's setting scales it by: the music's or the effects'.
    AudioGroup group = AudioGroup::Effects;

    // (Re)starts clip; the previous play() of this source stops, one-shots go on.
    void play();
    // Plays a clip over whatever plays, at volume x volumeScale, never looping.
    void playOneShot(const AudioClipName& oneShot, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void stop();
    // True while the clip or a one-shot of this source plays.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioSystem* audio() const;
    bool canPlay(const AudioClipName& c) const;
    void trace(const AudioClipName& c);

    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;
};

// Registers AudioSource with its fields and the "Play" and "Stop" handlers.
void registerAudioComponents(Registry& registry);

} // namespace rc
