/*
 * Hides the story canvas when called; an unset canvas is skipped.
 */
#include "game/world/story_can_enem_contr.h"

#include "game/world/SceneHelpers.h"

void story_can_enem_contr::story_continue() {
    game::show(story_canvas, false);
}
