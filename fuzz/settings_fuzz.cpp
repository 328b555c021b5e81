// Settings files from arbitrary bytes: the game's asset file, optionally followed by "\n---\n"
// and a user file overriding it. Loading logs problems and never fails; every key the game
// reads still answers, numbers with their default when the text is not one.

#include "fuzz/ScratchFiles.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view assetText = input;
    std::string_view userText;
    bool withUser = false;
    if (auto split = input.find("\n---\n"); split != std::string_view::npos) {
        assetText = input.substr(0, split);
        userText = input.substr(split + 5);
        withUser = true;
    }
    const std::filesystem::path assetFile = fuzz::scratch() / "settings.json";
    const std::filesystem::path userFile = fuzz::scratch() / "user.json";
    fuzz::put(assetFile, assetText);
    std::error_code ec;
    std::filesystem::remove(userFile, ec);
    if (withUser) {
        fuzz::put(userFile, userText);
    }

    rc::Trace trace;
    rc::Log log(trace);
    log.setEcho(false);
    rc::Settings settings(assetFile, userFile, log);
    for (const char* key : {"store.game", "links.1", "share.text", "ads.appId", "ads.rewardKey"}) {
        (void)settings.get(key);
    }
    const int amount = settings.getInt("ads.rewardAmount", 25);
    if (!settings.has("ads.rewardAmount") && amount != 25) {
        std::abort();
    }
    (void)settings.getInt("ads.rewardAmount", 25); // the second bad read logs nothing new
    return 0;
}
