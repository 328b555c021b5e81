#include "game/menus/MissonStatements.h"

#include "game/menus/Typewriter.h"
#include "game/state/PrefKeys.h"

void MissonStatements::onStart() {
    currentLevel = game::readPref(world(), keys::CurrentLevel, 1);
    textcomp = gameObject().getComponentInChildren<rc::Text>();
    startRoutine(TypeText());
}

rc::Routine MissonStatements::TypeText() {
    const int index = currentLevel - 1;
    // A level without a briefing types nothing.
    if (index < 0 || index >= static_cast<int>(missionStatements.size())) {
        return rc::Routine();
    }
    rc::Ref<rc::AudioSource> tick = tik;
    return menus::typeText(textcomp, missionStatements[index], letterPause, [tick] {
        if (tick) {
            tick->play();
        }
    });
}
