#pragma once
// The game as a fresh install runs it headless: its content, saves in memory, a quiet log.

#include "app/Engine.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace e2e {

inline std::unique_ptr<rc::Engine> freshGame() {
    rc::RunOptions options;
    options.headless = true;
    std::string error;
    auto engine = rc::Engine::create(options, error);
    EXPECT_TRUE(engine) << error;
    if (engine) {
        engine->world().log().setEcho(false);
    }
    return engine;
}

} // namespace e2e
