#pragma once
// Types a text into a UI text one character at a time, after whatever it already shows,
// with a tick and a fixed pause per 16-bit text unit. An empty text types nothing. A text of
// n units takes n x pause seconds: a character outside the 16-bit range shows whole but
// ticks and waits as two.

#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace menus {

// The byte length of the UTF-8 character that starts at text[i], so a character is never cut.
std::size_t characterLength(const std::string& text, std::size_t i);

// A routine for the owner behaviour to start; the target may go away while it runs.
rc::Routine typeText(rc::Ref<rc::Text> target, std::string text, float pause,
                     std::function<void()> tick);

} // namespace menus
