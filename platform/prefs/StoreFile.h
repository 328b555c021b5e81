#pragma once
// The preference store's bytes read the way SQLite lays them out on disk, without SQLite: the
// file's pages with the committed transactions of its write-ahead log (-wal) on top. The store
// reads its files through this before SQLite opens anything for writing: to tell whether a -wal
// continues the file beside it, to judge the store in memory, and to salvage the rows that still
// read from a damaged one. Every function takes arbitrary bytes: a bad page is skipped, never
// trusted, and never read past.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rc::storefile {

// The store's own row (table "store"): which store this is, and how many transactions it has
// committed. Every transaction of the game bumps the generation, so each one carries the row.
struct Stamp {
    std::int64_t id = 0;
    std::int64_t generation = 0;
};

// The page size a database header names; 0 when the bytes do not start with a valid header.
std::uint32_t pageSize(std::string_view file);

// The database with a log's committed transactions applied: what a reader of the file and its
// -wal sees. Its header is marked as a rollback-journal database, so that SQLite can open the
// bytes in memory on their own.
struct Image {
    std::string bytes;
    std::uint32_t pageSize = 0; // 0: the file has no valid SQLite header
    std::uint32_t pageCount() const;
    // Page n (1-based) of pageSize bytes; empty when outside the image.
    std::string_view page(std::uint32_t n) const;
};
Image applyLog(std::string_view file, std::string_view wal);

// Empty when the -wal's transactions continue the store file (or there are none to apply);
// otherwise why they do not, as a phrase ("belongs to another store").
std::string logMismatch(std::string_view file, std::string_view wal);

// The stamp of a store image; nothing when it has no readable "store" row (a store written
// before stores had one, or a damaged page).
std::optional<Stamp> readStamp(const Image& image);

struct Salvage {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    std::size_t badPages = 0;      // pages of the preference table that did not read
    std::size_t skippedValues = 0; // rows whose value is not a 32-bit integer, or too long to keep
};
// Every preference row that still reads, each key once.
Salvage salvage(const Image& image);

} // namespace rc::storefile
