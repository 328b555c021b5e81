#pragma once
// The headless runner: fixed frames, a seed for every random choice, an optional script of
// player actions and expectations, and an optional trace file (docs/trace.md).
//
// Without a script the run ends at --seconds (default 10) or when the game quits; with one it
// ends after the last line, at --seconds if given and reached first, or when the game quits.
// Exit codes: 0 when every expectation held, 1 when one failed, 2 for a bad command line,
// script, scene name or file.

#include "app/Options.h"

#include <ostream>

namespace rc {

// Plays the run the options describe. The report of what happened goes to out; script
// errors and failed expectations go to err.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

} // namespace rc
