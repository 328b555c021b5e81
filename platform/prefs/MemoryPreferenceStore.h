#pragma once
// A preference store that lives in memory, for unit tests. It can be told to fail writes (a
// full or read-only disk) and can be started from the entries of an earlier "run".

#include "platform/prefs/PreferenceStore.h"

#include <map>

namespace rc {

class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(std::map<std::string, std::int32_t> entries)
        : entries_(std::move(entries)) {}

    PreferenceLoad load() override;
    bool isOpen() const override { return !failing_; }
    PreferenceWrite write(const PreferenceEntries& entries) override;

    // While set, load() reports an error and write() fails, like a read-only directory.
    void setFailing(bool failing) { failing_ = failing; }
    const std::map<std::string, std::int32_t>& entries() const { return entries_; }
    // Transactions taken, and the entries of the last one in their order.
    int writeCount() const { return writes_; }
    const PreferenceEntries& lastWrite() const { return lastWrite_; }

private:
    std::map<std::string, std::int32_t> entries_;
    bool failing_ = false;
    int writes_ = 0;
    PreferenceEntries lastWrite_;
};

} // namespace rc
