// A stand-in for the game under a kill: opens the store the way the game does and keeps
// saving coins. It continues from the last "Seq" the store holds, writes "Key<i>" = 7i,
// "Coins" = i and "Seq" = i, and reports i on stdout (4 bytes) once all three returned.
//
//   rc_prefs_kill_writer DIR
//
// Exit 3: the store logged an error on opening. Exit 4: a write did not reach the store.

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rc_prefs_kill_writer DIR\n";
        return 2;
    }
    rc::Trace trace;
    rc::Log log(trace);
    log.setEcho(false);
    rc::Preferences prefs(rc::SqlitePreferenceStore::inDirectory(argv[1]), trace, log);
    for (const auto& line : log.lines()) {
        if (line.level == rc::LogLevel::Error) {
            std::cerr << "kill writer: " << line.text << "\n";
            return 3;
        }
    }
    for (std::int32_t i = prefs.getInt("Seq", 0) + 1; i < INT32_MAX; ++i) {
        prefs.setInt("Key" + std::to_string(i), 7 * i);
        prefs.setInt("Coins", i);
        prefs.setInt("Seq", i);
        if (prefs.unsavedCount() != 0) {
            std::cerr << "kill writer: write " << i << " was not saved\n";
            return 4;
        }
        if (write(STDOUT_FILENO, &i, sizeof i) != sizeof i) {
            return 0; // the harness went away
        }
    }
    return 0;
}
