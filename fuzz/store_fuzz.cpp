// Preference stores from arbitrary bytes: a store file and its -wal. The first four bytes give the
// store file's share of the rest (little-endian, taken modulo its length); the remainder is the
// -wal. The bytes are read as the store reads them before SQLite may touch them (the log's fit,
// the image, the stamp, a salvage), then opened as the game opens its saves, in a scratch
// directory: nothing crashes, a salvage keeps each key once, and the open always leaves a store
// that takes a write, or says why it cannot.

#include "fuzz/ScratchFiles.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/StoreFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace {

void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view file = input;
    std::string_view wal;
    if (input.size() >= 4) {
        const std::uint32_t share =
            data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24;
        const std::string_view rest = input.substr(4);
        file = rest.substr(0, share % (rest.size() + 1));
        wal = rest.substr(file.size());
    }

    (void)rc::storefile::logMismatch(file, wal);
    const rc::storefile::Image image = rc::storefile::applyLog(file, wal);
    (void)rc::storefile::readStamp(image);
    const rc::storefile::Salvage salvage = rc::storefile::salvage(image);
    std::set<std::string_view> keys;
    for (const auto& [key, value] : salvage.entries) {
        require(keys.insert(key).second);
    }

    // The game's open, on the bytes as files.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::scratch(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    const std::filesystem::path store = fuzz::scratch() / rc::SqlitePreferenceStore::kFileName;
    fuzz::put(store, file);
    if (!wal.empty()) {
        fuzz::put(store.string() + "-wal", wal);
    }
    rc::Trace trace;
    rc::Log log(trace);
    log.setEcho(false);
    rc::Preferences prefs(rc::SqlitePreferenceStore::inDirectory(fuzz::scratch()), trace, log);
    prefs.setInt("Score", 1);
    require(prefs.unsavedCount() == 0 || !log.lines().empty());
    return 0;
}
