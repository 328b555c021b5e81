/*
 * Picks the briefing for the stored current level and types it into the panel's text. onStart must
 * read the level and find the text before starting TypeText, which uses both.
 */
#include "game/menus/MissonStatements.h"

#include "game/menus/Typewriter.h"
#include "game/state/PrefKeys.h"

#include <cstdint>

void MissonStatements::onStart() {
    currentLevel = game::readPref(world(), keys::CurrentLevel, 1);
    textcomp = gameObject().getComponentInChildren<rc::Text>();
    startRoutine(TypeText());
}

rc::Routine MissonStatements::TypeText() {
    // A level without a briefing types nothing (in 64 bits: a stored INT_MIN must not wrap).
    const std::int64_t index = std::int64_t{currentLevel} - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(missionStatements.size())) {
        return rc::Routine();
    }
    // The callback captures its own copy of the reference, so it does not need to reach back into
    // this component for each tick.
    rc::Ref<rc::AudioSource> tick = tik;
    const std::string& statement = missionStatements[static_cast<std::size_t>(index)];
    return menus::typeText(textcomp, statement, letterPause, [tick] {
        if (tick) {
            tick->play();
        }
    });
}
