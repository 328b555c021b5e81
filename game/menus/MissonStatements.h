#pragma once
// The mission briefing: typed letter by letter, with a tick per letter, when its panel is
// first shown. Entry i - 1 of missionStatements is the briefing of level i.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class MissonStatements : public rc::Behaviour {
public:
    std::vector<std::string> missionStatements;
    float letterPause = 0.1f;
    rc::Ref<rc::AudioSource> tik;

    // Run time.
    int currentLevel = 0;
    rc::Ref<rc::Text> textcomp; // the first text on the panel or below it

    void onStart() override;
    rc::Routine TypeText();
};
