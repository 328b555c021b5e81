#pragma once
// A story panel of the gameplay scene. When the kill count equals story_start_on_enemies the
// controls vanish, 2 s later the panel is shown and the story typed; once the player has
// continued (the mission controller's story_continue), the controls of the current form come
// back and new_enemies_on is shown. Nothing pauses meanwhile.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class Story : public rc::Behaviour {
public:
    rc::ObjectRef story_canvas;
    rc::ObjectRef mobile_control;
    rc::Ref<rc::Text> story_statement_text;
    rc::Ref<rc::AudioSource> tik;
    std::vector<std::string> missionStatements; // entry 0 is typed
    int story_start_on_enemies = 0;
    rc::ObjectRef new_enemies_on; // without it the story never starts

    // Run time.
    bool conditiion_checker = false; // the release is still pending
    bool check = false;              // the story has started

    static constexpr float letterPause = 0.1f;
    static constexpr int statementIndex = 0;
    static constexpr double kPanelDelay = 2;

    void onStart() override;
    void onFrame() override;

    rc::Routine story_things();
    rc::Routine TypeText();

private:
    void setJoysticksDrawn(bool drawn);
};
