// Settings files from arbitrary bytes: the game's asset file, optionally followed by "\n---\n"
// and a user file overriding it. Loading logs problems and never fails; every key the game
// reads still answers, numbers with their default when the text is not one.

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One directory per process, so parallel fuzzing jobs do not share files; removed at exit.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rc-settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        dir = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

const std::filesystem::path& scratch() {
    static const Scratch s;
    return s.dir;
}

void put(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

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
    const std::filesystem::path assetFile = scratch() / "settings.json";
    const std::filesystem::path userFile = scratch() / "user.json";
    put(assetFile, assetText);
    std::error_code ec;
    std::filesystem::remove(userFile, ec);
    if (withUser) {
        put(userFile, userText);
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
