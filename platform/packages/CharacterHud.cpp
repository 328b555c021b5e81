/*
 * Holds one message and its game-time deadline; a new message replaces the old one and restarts
 * the wait, and the first frame at or past the deadline blanks it.
 */
#include "platform/packages/CharacterHud.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace rc {

void CharacterHud::showFadeText(const std::string& text) {
    write(text);
    hideAt_ = world().time() + fadeTextSeconds;
}

void CharacterHud::onFrame() {
    if (!text_.empty() && world().time() + kTimeTolerance >= hideAt_) {
        write("");
    }
}

void CharacterHud::write(const std::string& text) {
    text_ = text;
    if (Text* label = fadeTextLabel.get()) {
        label->text = text;
    }
}

} // namespace rc
