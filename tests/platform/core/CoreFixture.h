/*
 * Turns behaviour callbacks into a list of text lines that a test can compare as a whole.
 * addRecorder attaches a Recorder to an object, and each hook then appends its line to a Journal
 * the test owns. The Recorder holds only a bare pointer to that Journal, so the Journal has to be
 * declared before the World, whose teardown still reports into it.
 */
#pragma once
// A world with a recording behaviour: what ran, in which order, at which game time.

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rc::test {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    bool has(const std::string& s) const {
        for (const auto& l : lines) {
            if (l == s) return true;
        }
        return false;
    }
    std::size_t count(const std::string& s) const {
        std::size_t n = 0;
        // The comparison gives 0 or 1, so the sum counts exact matches.
        for (const auto& l : lines) n += l == s;
        return n;
    }
};

// Records every hook as "<label>.<hook>".
class Recorder : public Behaviour {
public:
    Recorder() = default;
    Recorder(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    Journal* journal = nullptr;
    std::string label = "r";

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("step"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }

private:
    void note(const char* hook) {
        // A default-constructed Recorder has no journal and stays silent.
        if (journal) journal->add(label + "." + hook);
    }
};

inline Recorder& addRecorder(GameObject& o, Journal& j, std::string label) {
    return o.addComponent<Recorder>(&j, std::move(label));
}

} // namespace rc::test
