/*
 * Runs two one-time steps from onFrame, each behind its own flag. The first, guarded by check,
 * hides the controls and starts story_things(), which waits, shows the panel and starts
 * TypeText(). The second, guarded by conditiion_checker, brings the controls back once the shared
 * Active_Enemies flag is set. Kill count, flags and current form come from shared state, so the
 * steps do not wait for each other.
 */
#include "game/menus/Story.h"

#include "game/menus/MenuObjects.h"
#include "game/menus/Typewriter.h"
#include "game/state/SharedState.h"
#include "game/state/vGameController.h"
#include "platform/ui/Image.h"

void Story::onStart() {
    conditiion_checker = true;
    check = false;
}

void Story::setJoysticksDrawn(bool drawn) {
    for (const char* tag : {"JoyStick1", "JoyStick2"}) {
        for (rc::GameObject* stick : world().findAllWithTag(tag)) {
            if (auto* image = stick->getComponent<rc::Image>()) {
                image->setEnabled(drawn);
            }
        }
    }
}

void Story::onFrame() {
    vGameController* gc = vGameControllerShared::instance.get();

    // Exact equality: two kills counted in one frame can step over the trigger.
    if (EnemyShared::kill == story_start_on_enemies && !check && new_enemies_on) {
        startRoutine(story_things());
        if (gc) {
            menus::setActive(gc->BikeCanvas, false);
            menus::setActive(gc->JetCanvas, false);
        }
        menus::setActive(mobile_control, false);
        setJoysticksDrawn(false);
        // The kill count can stay at the trigger for many frames; this keeps the routine from
        // starting again in each of them.
        check = true;
    }

    // Any story's continue releases every story still pending.
    if (vGameControllerShared::Active_Enemies && conditiion_checker) {
        // Brings back the controls of the current form alone. Another number restores none, yet
        // the release still counts as done.
        switch (TransformationShared::player_number) {
        case 0:
            menus::setActive(mobile_control, true);
            setJoysticksDrawn(true);
            break;
        case 1:
            if (gc) {
                menus::setActive(gc->JetCanvas, true);
            }
            break;
        case 2:
            if (gc) {
                menus::setActive(gc->BikeCanvas, true);
            }
            break;
        default:
            break;
        }
        menus::setActive(new_enemies_on, true);
        conditiion_checker = false;
    }
}

rc::Routine Story::story_things() {
    co_await rc::waitSeconds(kPanelDelay);
    menus::setActive(story_canvas, true);
    // Typing goes on to the end; after the continue it is silent on the hidden panel.
    startRoutine(TypeText());
}

rc::Routine Story::TypeText() {
    // With no statement to type, an empty routine is returned and the panel keeps the text it has.
    if (statementIndex >= static_cast<int>(missionStatements.size())) {
        return rc::Routine();
    }
    // The callback captures its own copy of the handle, so it does not reach through this while
    // the typing runs.
    rc::Ref<rc::AudioSource> tick = tik;
    return menus::typeText(story_statement_text, missionStatements[statementIndex], letterPause,
                           [tick] {
                               if (tick && !vGameControllerShared::ContinueAfterStory) {
                                   tick->play();
                               }
                           });
}
