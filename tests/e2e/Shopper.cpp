// A player in the showroom, for the purchase kill harness: the real game with its saves in DIR,
// paged on to the second robot and buying it with the Buy button, round after round. Before each
// round a set-up group of the harness's own locks the robot again and sets the coins to its
// price plus the round number, and "ShopRound" to the round. After each stage's writes have
// returned it reports {round, stage} on stdout (two 32-bit integers): stage 1 the set-up,
// stage 2 the purchase.
//
//   rc_shopper DIR
//
// Exit 3: the game or the showroom did not start. Exit 4: a purchase did not happen as a
// player's click makes it, or was not saved.

#include "tests/e2e/Shopping.h"

#include "app/Engine.h"
#include "game/menus/inappurchase.h"

#include <cstdint>
#include <iostream>
#include <unistd.h>

namespace {

bool report(std::int32_t round, std::int32_t stage) {
    const std::int32_t record[2] = {round, stage};
    return write(STDOUT_FILENO, record, sizeof record) == sizeof record;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rc_shopper DIR\n";
        return 2;
    }
    rc::RunOptions options;
    options.headless = true;
    options.dataDir = argv[1];
    std::string error;
    auto engine = rc::Engine::create(options, error);
    if (!engine) {
        std::cerr << "shopper: " << error << "\n";
        return 3;
    }
    rc::World& world = engine->world();
    world.log().setEcho(false);
    rc::GameObject* next = nullptr;
    rc::GameObject* buy = nullptr;
    if (world.loadSceneNow("InappScene")) {
        world.advance(1.0 / 60);
        next = world.findPath("Canvas/Next_Btn");
        buy = world.findPath("Canvas/Buy_Btn");
    }
    rc::GameObject* shopObject = world.find("Shop");
    auto* shop = shopObject ? shopObject->getComponent<inappurchase>() : nullptr;
    if (!next || !buy || !shop || shop->_Player.size() < 2 || !shop->_Player[1].playerObject ||
        shop->_Player[1].playerObject->name() != shopping::kRobot ||
        shop->_Player[1].price != shopping::kPrice) {
        std::cerr << "shopper: the showroom is not as the harness expects\n";
        return 3;
    }
    engine->input().click("Canvas/Next_Btn", *next);

    rc::Preferences& prefs = engine->prefs();
    for (std::int32_t round = prefs.getInt(shopping::kRound, 0) + 1;; ++round) {
        {
            rc::Preferences::Group setUp(&prefs);
            prefs.setInt(shopping::kRobot, 0);
            prefs.setInt("Score", shopping::kPrice + round);
            prefs.setInt(shopping::kRound, round);
        }
        if (prefs.unsavedCount() != 0 || !report(round, 1)) {
            return 4;
        }
        world.advance(1.0 / 60); // the showroom shows the Buy button again
        engine->input().click("Canvas/Buy_Btn", *buy);
        if (prefs.savedInt(shopping::kRobot) != 1 || prefs.savedInt("Score") != round) {
            std::cerr << "shopper: round " << round << " bought nothing\n";
            return 4;
        }
        if (!report(round, 2)) {
            return 0; // the harness went away
        }
    }
}
