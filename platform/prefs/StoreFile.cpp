#include "platform/prefs/StoreFile.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>

namespace rc::storefile {
namespace {

constexpr std::size_t kHeaderBytes = 100; // the database header, at the start of page 1
constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kLogVersion = 3007000;
// The page size the game's stores are made with: a guess for a file whose header is gone.
constexpr std::uint32_t kStorePageSize = 4096;
// Deeper than any b-tree of a store can be; a deeper one is a loop of damaged pages.
constexpr int kMaxTreeDepth = 20;

enum PageType : std::uint8_t {
    IndexInterior = 2,
    TableInterior = 5,
    IndexLeaf = 10,
    TableLeaf = 13,
};

std::uint32_t be16(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at]) << 8 |
                                      static_cast<unsigned char>(s[at + 1]));
}

std::uint32_t be32(std::string_view s, std::size_t at) {
    return be16(s, at) << 16 | be16(s, at + 2);
}

std::uint32_t le32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

bool validPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

} // namespace

std::uint32_t pageSize(std::string_view file) {
    if (file.size() < kHeaderBytes ||
        file.substr(0, 16) != std::string_view("SQLite format 3\0", 16)) {
        return 0;
    }
    std::uint32_t size = be16(file, 16);
    size = size == 1 ? 65536 : size;
    return validPageSize(size) ? size : 0;
}

namespace {

// ---- the write-ahead log ----

struct Frame {
    std::uint32_t page = 0;
    std::size_t data = 0; // offset of the page's bytes in the log
};

struct Log {
    std::uint32_t pageSize = 0; // 0: not a log (bad magic, version or header checksum)
    std::vector<std::vector<Frame>> commits;
    std::uint32_t pagesAfter = 0; // the database's size in pages after the last commit
};

// SQLite's running checksum over 32-bit words, in the byte order the log's magic names.
void checksum(bool bigEndian, std::string_view bytes, std::uint32_t& s0, std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        s0 += (bigEndian ? be32(bytes, i) : le32(bytes, i)) + s1;
        s1 += (bigEndian ? be32(bytes, i + 4) : le32(bytes, i + 4)) + s0;
    }
}

// The committed transactions of a log: frames whose salts and running checksum hold, up to the
// last one that ends a transaction. What follows is what SQLite would ignore too.
Log readLog(std::string_view wal) {
    Log log;
    if (wal.size() < kLogHeaderBytes) {
        return log;
    }
    const std::uint32_t magic = be32(wal, 0);
    const std::uint32_t pageSize = be32(wal, 8);
    if ((magic & ~1u) != 0x377f0682 || be32(wal, 4) != kLogVersion || !validPageSize(pageSize)) {
        return log;
    }
    const bool bigEndian = (magic & 1) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    checksum(bigEndian, wal.substr(0, 24), s0, s1);
    if (s0 != be32(wal, 24) || s1 != be32(wal, 28)) {
        return log;
    }
    log.pageSize = pageSize;
    std::vector<Frame> pending;
    for (std::size_t at = kLogHeaderBytes; at + kFrameHeaderBytes + pageSize <= wal.size();
         at += kFrameHeaderBytes + pageSize) {
        const std::string_view head = wal.substr(at, kFrameHeaderBytes);
        if (be32(head, 8) != be32(wal, 16) || be32(head, 12) != be32(wal, 20)) {
            break;
        }
        checksum(bigEndian, head.substr(0, 8), s0, s1);
        checksum(bigEndian, wal.substr(at + kFrameHeaderBytes, pageSize), s0, s1);
        if (s0 != be32(head, 16) || s1 != be32(head, 20) || be32(head, 0) == 0) {
            break;
        }
        pending.push_back({be32(head, 0), at + kFrameHeaderBytes});
        if (const std::uint32_t pages = be32(head, 4); pages != 0) {
            log.commits.push_back(std::move(pending));
            pending.clear();
            log.pagesAfter = pages;
        }
    }
    return log;
}

// ---- b-tree pages ----

struct Pages {
    std::string_view bytes;
    std::uint32_t size = kStorePageSize;
    std::size_t usable = kStorePageSize; // the page size less the bytes reserved at each page's end

    std::uint32_t count() const { return static_cast<std::uint32_t>(bytes.size() / size); }
    std::string_view page(std::uint32_t n) const {
        return n == 0 || n > count() ? std::string_view()
                                     : bytes.substr((n - 1) * std::size_t{size}, size);
    }
};

Pages pagesOf(const Image& image) {
    Pages pages;
    pages.bytes = image.bytes;
    pages.size = image.pageSize != 0 ? image.pageSize : kStorePageSize;
    const std::size_t reserved =
        image.pageSize != 0 ? static_cast<unsigned char>(image.bytes[20]) : 0;
    pages.usable = pages.size - reserved >= 480 ? pages.size - reserved : pages.size;
    return pages;
}

// Where a page's b-tree header starts: after the database header on page 1.
std::size_t nodeHeaderAt(std::uint32_t page) {
    return page == 1 ? kHeaderBytes : 0;
}

bool varint(std::string_view s, std::size_t& at, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= s.size()) {
            return false;
        }
        const auto b = static_cast<unsigned char>(s[at++]);
        if (i == 8) {
            out = out << 8 | b;
            return true;
        }
        out = out << 7 | (b & 0x7f);
        if ((b & 0x80) == 0) {
            return true;
        }
    }
    return true;
}

struct Cell {
    std::uint32_t child = 0;  // interior pages: the subtree left of this cell
    std::string_view payload; // the record; empty on table interior pages
    bool overflows = false;   // the record goes on in overflow pages (not read here)
};

struct Node {
    std::uint8_t type = 0;
    std::vector<Cell> cells;
    std::uint32_t rightmost = 0; // interior pages: the subtree right of every cell
    bool leaf() const { return type == IndexLeaf || type == TableLeaf; }
};

// The cells of one b-tree page, each checked to lie inside the page; nothing when the page is
// not a b-tree page or points outside itself.
std::optional<Node> readNode(std::string_view page, std::size_t headerAt, std::size_t usable) {
    if (page.size() < usable || headerAt + 12 > usable) {
        return std::nullopt;
    }
    const std::string_view area = page.substr(0, usable);
    Node node;
    node.type = static_cast<std::uint8_t>(area[headerAt]);
    if (node.type != IndexInterior && node.type != TableInterior && !node.leaf()) {
        return std::nullopt;
    }
    const std::size_t pointers = headerAt + (node.leaf() ? 8 : 12);
    const std::size_t count = be16(area, headerAt + 3);
    if (pointers + 2 * count > usable) {
        return std::nullopt;
    }
    if (!node.leaf()) {
        node.rightmost = be32(area, headerAt + 8);
    }
    const bool index = node.type == IndexInterior || node.type == IndexLeaf;
    const std::size_t maxLocal = index ? (usable - 12) * 64 / 255 - 23 : usable - 35;
    const std::size_t minLocal = (usable - 12) * 32 / 255 - 23;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = be16(area, pointers + 2 * i);
        if (at < pointers + 2 * count || at >= usable) {
            return std::nullopt;
        }
        Cell cell;
        if (!node.leaf()) {
            if (at + 4 > usable) {
                return std::nullopt;
            }
            cell.child = be32(area, at);
            at += 4;
        }
        std::uint64_t size = 0;
        std::uint64_t rowid = 0;
        if (node.type == TableInterior) {
            if (!varint(area, at, rowid)) {
                return std::nullopt;
            }
            node.cells.push_back(cell);
            continue;
        }
        if (!varint(area, at, size) || (node.type == TableLeaf && !varint(area, at, rowid))) {
            return std::nullopt;
        }
        std::uint64_t local = size;
        if (size > maxLocal) {
            const std::uint64_t rest = minLocal + (size - minLocal) % (usable - 4);
            local = rest <= maxLocal ? rest : minLocal;
            cell.overflows = true;
        }
        if (at + local > usable) {
            return std::nullopt;
        }
        cell.payload = area.substr(at, static_cast<std::size_t>(local));
        node.cells.push_back(cell);
    }
    return node;
}

struct Column {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    std::string_view text; // Text and Blob
};

// A record: its header of serial types, then the values, filling the payload exactly.
bool readRecord(std::string_view payload, std::vector<Column>& out) {
    out.clear();
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    if (!varint(payload, at, headerSize) || headerSize > payload.size() || headerSize < at) {
        return false;
    }
    const std::string_view header = payload.substr(0, static_cast<std::size_t>(headerSize));
    std::size_t body = header.size();
    static constexpr std::size_t kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
    while (at < header.size()) {
        std::uint64_t type = 0;
        if (!varint(header, at, type) || out.size() == 64) {
            return false;
        }
        Column c;
        std::uint64_t length = 0;
        if (type == 0) {
            c.kind = Column::Kind::Null;
        } else if (type <= 6) {
            c.kind = Column::Kind::Integer;
            length = kIntegerBytes[type];
        } else if (type == 7) {
            c.kind = Column::Kind::Real;
            length = 8;
        } else if (type == 8 || type == 9) {
            c.kind = Column::Kind::Integer;
            c.integer = type == 9;
        } else if (type >= 12) {
            c.kind = type % 2 == 0 ? Column::Kind::Blob : Column::Kind::Text;
            length = (type - 12) / 2;
        } else {
            return false; // 10 and 11 are reserved
        }
        if (length > payload.size() - body) {
            return false;
        }
        if (c.kind == Column::Kind::Integer && length > 0) {
            std::uint64_t v =
                static_cast<unsigned char>(payload[body]) & 0x80 ? ~std::uint64_t{0} : 0;
            for (std::size_t i = 0; i < length; ++i) {
                v = v << 8 | static_cast<unsigned char>(payload[body + i]);
            }
            c.integer = static_cast<std::int64_t>(v);
        } else if (c.kind == Column::Kind::Text || c.kind == Column::Kind::Blob) {
            c.text = payload.substr(body, static_cast<std::size_t>(length));
        }
        body += static_cast<std::size_t>(length);
        out.push_back(c);
    }
    return body == payload.size();
}

bool isText(const Column& c, std::string_view text) {
    return c.kind == Column::Kind::Text && c.text == text;
}

// Calls row for every record of a rowid table's tree; false when a page of it does not read.
bool walkTable(const Pages& pages, std::uint32_t root,
               const std::function<void(const std::vector<Column>&)>& row) {
    std::unordered_set<std::uint32_t> visited;
    std::vector<Column> columns;
    std::function<bool(std::uint32_t, int)> walk = [&](std::uint32_t n, int depth) {
        if (depth > kMaxTreeDepth || !visited.insert(n).second) {
            return false;
        }
        const auto node = readNode(pages.page(n), nodeHeaderAt(n), pages.usable);
        if (!node || (node->type != TableLeaf && node->type != TableInterior)) {
            return false;
        }
        bool whole = true;
        for (const Cell& cell : node->cells) {
            if (!node->leaf()) {
                whole = walk(cell.child, depth + 1) && whole;
            } else if (!cell.overflows && readRecord(cell.payload, columns)) {
                row(columns);
            } else {
                whole = false;
            }
        }
        return node->leaf() ? whole : walk(node->rightmost, depth + 1) && whole;
    };
    return walk(root, 0);
}

// The root page of a table, from the schema on page 1; 0 when it is not there.
std::uint32_t tableRoot(const Pages& pages, std::string_view name) {
    std::uint32_t root = 0;
    walkTable(pages, 1, [&](const std::vector<Column>& row) {
        // type, name, tbl_name, rootpage, sql
        if (row.size() == 5 && isText(row[0], "table") && isText(row[1], name) &&
            row[3].kind == Column::Kind::Integer && row[3].integer >= 2 &&
            row[3].integer <= pages.count()) {
            root = static_cast<std::uint32_t>(row[3].integer);
        }
    });
    return root;
}

// The one row of the "store" table, read from the page that holds it.
std::optional<Stamp> stampOnPage(std::string_view page, std::size_t usable) {
    const auto node = readNode(page, 0, usable);
    std::vector<Column> columns;
    if (!node || node->type != TableLeaf || node->cells.size() != 1 || node->cells[0].overflows ||
        !readRecord(node->cells[0].payload, columns) || columns.size() != 2 ||
        columns[0].kind != Column::Kind::Integer || columns[1].kind != Column::Kind::Integer) {
        return std::nullopt;
    }
    return Stamp{columns[0].integer, columns[1].integer};
}

// ---- salvage ----

using Rows = std::map<std::string, std::int32_t, std::less<>>;

// The preference rows on one page of the table's index tree, in key order and inside the
// bounds its parent gives; nothing when any row breaks that (the page cannot be trusted).
struct PageRows {
    std::vector<std::pair<std::string_view, std::int32_t>> rows;
    std::vector<std::optional<std::string_view>> keys; // every cell's key, in order; none: unread
    std::size_t skipped = 0;
};

std::optional<PageRows> readRows(const Node& node, std::optional<std::string_view> lower,
                                 std::optional<std::string_view> upper) {
    PageRows out;
    std::vector<Column> columns;
    std::optional<std::string_view> previous = lower;
    for (const Cell& cell : node.cells) {
        if (cell.overflows) {
            ++out.skipped; // a key of a thousand bytes or more: no key of the game's
            out.keys.emplace_back();
            continue;
        }
        if (!readRecord(cell.payload, columns) || columns.size() != 2 ||
            columns[0].kind != Column::Kind::Text) {
            return std::nullopt;
        }
        const std::string_view key = columns[0].text;
        if ((previous && !(*previous < key)) || (upper && !(key < *upper))) {
            return std::nullopt;
        }
        previous = key;
        out.keys.emplace_back(key);
        const Column& value = columns[1];
        if (value.kind == Column::Kind::Integer && value.integer >= INT32_MIN &&
            value.integer <= INT32_MAX) {
            out.rows.emplace_back(key, static_cast<std::int32_t>(value.integer));
        } else {
            ++out.skipped;
        }
    }
    return out;
}

struct Salvager {
    const Pages& pages;
    Salvage& out;
    Rows rows;
    std::unordered_set<std::uint32_t> visited;

    void take(const PageRows& page) {
        out.skippedValues += page.skipped;
        for (const auto& [key, value] : page.rows) {
            rows.emplace(std::string(key), value);
        }
    }

    void walk(std::uint32_t n, std::optional<std::string_view> lower,
              std::optional<std::string_view> upper, int depth) {
        if (depth > kMaxTreeDepth || !visited.insert(n).second) {
            ++out.badPages;
            return;
        }
        const auto node = readNode(pages.page(n), nodeHeaderAt(n), pages.usable);
        const auto page = node && (node->type == IndexLeaf || node->type == IndexInterior)
                              ? readRows(*node, lower, upper)
                              : std::nullopt;
        if (!page) {
            ++out.badPages;
            return;
        }
        take(*page);
        if (node->leaf()) {
            return;
        }
        std::optional<std::string_view> left = lower;
        for (std::size_t i = 0; i < node->cells.size(); ++i) {
            const std::optional<std::string_view>& right = page->keys[i];
            walk(node->cells[i].child, left, right ? right : upper, depth + 1);
            left = right ? right : left;
        }
        walk(node->rightmost, left, upper, depth + 1);
    }

    // Pages on the free list hold rows that were moved or superseded: never salvaged.
    std::unordered_set<std::uint32_t> freePages() const {
        std::unordered_set<std::uint32_t> free;
        if (pages.bytes.size() < kHeaderBytes) {
            return free;
        }
        std::uint32_t trunk = be32(pages.bytes, 32);
        while (trunk != 0 && free.insert(trunk).second) {
            const std::string_view page = pages.page(trunk);
            if (page.empty()) {
                break;
            }
            const std::uint32_t leaves = be32(page, 4);
            if (leaves > pages.usable / 4 - 2) {
                break;
            }
            for (std::uint32_t i = 0; i < leaves; ++i) {
                free.insert(be32(page, 8 + 4 * std::size_t{i}));
            }
            trunk = be32(page, 0);
        }
        return free;
    }

    // Leaves of the table that its damaged upper pages no longer lead to.
    void scanLeaves() {
        const auto free = freePages();
        for (std::uint32_t n = 2; n <= pages.count(); ++n) {
            if (visited.count(n) || free.count(n)) {
                continue;
            }
            const auto node = readNode(pages.page(n), 0, pages.usable);
            if (!node || node->type != IndexLeaf) {
                continue;
            }
            if (const auto page = readRows(*node, std::nullopt, std::nullopt)) {
                take(*page); // keys already found on a sound path keep their value
            }
        }
    }
};

} // namespace

std::uint32_t Image::pageCount() const {
    return pageSize != 0 ? static_cast<std::uint32_t>(bytes.size() / pageSize) : 0;
}

std::string_view Image::page(std::uint32_t n) const {
    return pageSize != 0 ? pagesOf(*this).page(n) : std::string_view();
}

Image applyLog(std::string_view file, std::string_view wal) {
    Image image;
    image.pageSize = pageSize(file);
    image.bytes.assign(file);
    const Log log = readLog(wal);
    std::size_t frames = 0;
    for (const auto& commit : log.commits) {
        frames += commit.size();
    }
    // Every page of the result comes from the file or a frame; a size beyond both is not a
    // log of this file.
    const std::uint64_t size = std::uint64_t{log.pagesAfter} * log.pageSize;
    if (image.pageSize != 0 && log.pageSize == image.pageSize && !log.commits.empty() &&
        size <= file.size() + std::uint64_t{frames} * log.pageSize) {
        image.bytes.resize(static_cast<std::size_t>(size), '\0');
        for (const auto& commit : log.commits) {
            for (const Frame& f : commit) {
                if (f.page <= log.pagesAfter) {
                    image.bytes.replace((f.page - 1) * std::size_t{log.pageSize}, log.pageSize,
                                        wal.substr(f.data, log.pageSize));
                }
            }
        }
    }
    if (image.bytes.size() >= kHeaderBytes) {
        image.bytes[18] = 1; // read and write versions: a rollback-journal database
        image.bytes[19] = 1;
    }
    return image;
}

std::optional<Stamp> readStamp(const Image& image) {
    if (image.pageSize == 0) {
        return std::nullopt;
    }
    const Pages pages = pagesOf(image);
    const std::uint32_t root = tableRoot(pages, "store");
    return root != 0 ? stampOnPage(pages.page(root), pages.usable) : std::nullopt;
}

std::string logMismatch(std::string_view file, std::string_view wal) {
    if (wal.empty()) {
        return {};
    }
    const Log log = readLog(wal);
    if (log.pageSize == 0) {
        return "is not a write-ahead log";
    }
    if (const std::uint32_t filePages = pageSize(file); log.pageSize != filePages) {
        return "was written for pages of " + std::to_string(log.pageSize) + " bytes, not " +
               std::to_string(filePages);
    }
    if (log.commits.empty()) {
        return {}; // nothing that SQLite would apply
    }
    const Image before = applyLog(file, {});
    const Image after = applyLog(file, wal);
    const std::optional<Stamp> was = readStamp(before);
    const Pages pages = pagesOf(after);
    const std::uint32_t root = tableRoot(pages, "store");
    if (root == 0) {
        // A store saved before stores had a stamp: nothing to compare.
        return was ? "would take away the store's stamp" : "";
    }
    std::optional<Stamp> first;
    Stamp last;
    for (const auto& commit : log.commits) {
        std::optional<Stamp> stamp;
        for (const Frame& f : commit) {
            if (f.page == root) {
                stamp = stampOnPage(wal.substr(f.data, log.pageSize), pages.usable);
            }
        }
        if (!stamp) {
            if (first || was) {
                return "holds a transaction that is not the game's";
            }
            continue; // written before the store got its stamp
        }
        if (first && (stamp->id != first->id || stamp->generation != last.generation + 1)) {
            return "holds transactions out of sequence";
        }
        first = first ? first : stamp;
        last = *stamp;
    }
    if (was && first) {
        if (was->id != first->id) {
            return "belongs to another store";
        }
        if (was->generation < first->generation - 1 || was->generation > last.generation) {
            return "continues the store from transaction " + std::to_string(first->generation - 1) +
                   ", but the file holds transaction " + std::to_string(was->generation) +
                   " (a file restored from a backup?)";
        }
    }
    return {};
}

Salvage salvage(const Image& image) {
    Salvage out;
    const Pages pages = pagesOf(image);
    Salvager s{pages, out, {}, {}};
    const std::uint32_t root = image.pageSize != 0 ? tableRoot(pages, "preferences") : 0;
    if (root != 0) {
        s.walk(root, std::nullopt, std::nullopt, 0);
    }
    if (root == 0 || out.badPages > 0) {
        s.scanLeaves();
    }
    out.entries.assign(s.rows.begin(), s.rows.end());
    return out;
}

} // namespace rc::storefile
