#pragma once
// A world with the Services system and the trace events of the given kinds.

#include "platform/core/World.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace rc::test {

struct ServicesFixture : ::testing::Test {
    World world;
    Services& services = world.addSystem<Services>(world);
    AdSimulation& sim = services.adSimulation();
    std::vector<TraceEvent> events;
    std::set<std::string> kinds = {"ad", "share", "toast", "url", "quit"};

    ServicesFixture() {
        world.log().setEcho(false);
        world.trace().addListener([this](const TraceEvent& e) {
            if (kinds.count(e.kind))
                events.push_back(e);
        });
    }
    void run(double seconds, double frame = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += frame)
            world.advance(frame);
    }
    // "unit call result" of every ad event, in order.
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.kind == "ad")
                out.push_back(e.text("unit") + " " + e.text("call") + " " + e.text("result"));
        }
        return out;
    }
};

} // namespace rc::test
