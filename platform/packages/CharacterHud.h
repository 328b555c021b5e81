#pragma once
// The character package's own HUD: a fade text that shows a message for a few seconds (game
// time). When a UI text is configured the message is written into it and cleared after.

#include "platform/core/Component.h"

#include <string>

namespace rc {

class Text;

class CharacterHud : public Behaviour {
public:
    float fadeTextSeconds = 3;
    Ref<Text> fadeTextLabel; // optional

    void showFadeText(const std::string& text);
    // The message on screen, "" when none.
    const std::string& fadeText() const { return text_; }

    void onFrame() override;

private:
    void write(const std::string& text);

    std::string text_;
    double hideAt_ = 0;
};

} // namespace rc
