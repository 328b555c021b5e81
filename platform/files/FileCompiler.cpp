/*
 * Compiles the text of a scene or template into a CompiledFile, and reads the build list, stopping
 * at the first error with a message that names its place. parseStrict checks the UTF-8 and lets
 * the JSON parser drive DomBuilder, which builds the tree under stricter rules. Compiler then
 * makes two passes: readObject records the objects, ids, component types and instances, and
 * finishObject reads field values and overrides, which may refer to an id further down. The second
 * pass works from pointers into the tree, so the tree must outlive it.
 */
#include "platform/files/FileCompiler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace rc::files {
namespace {

// Keeps the file's key order, so the first error reported is the first one in the file.
using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------- texts for messages

// A text from a file, quoted for a message: escaped and cut short, so that a hostile file
// cannot flood the log or put control characters in it.
std::string quote(std::string_view s) {
    std::string out = "\"";
    std::size_t shown = 0;
    for (char ch : s) {
        // Counts bytes of the input, not of the escaped output: a text of 60 bytes is shown whole,
        // and the 61st byte is replaced by the dots.
        if (++shown > 60) {
            out += "...";
            break;
        }
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters in the test below.
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// ASCII only, and no digit in front: "_a1" passes, "1a" and the empty text do not. It decides how
// member writes a key.
bool isIdentifier(std::string_view s) {
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!alpha && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// Extends a JSON path by a key. "root" and "name" give root.name, and an empty path gives just the
// key. A key such as a/b is written root["a/b"], so that slashes, dots or blanks in it cannot be
// mistaken for path syntax.
std::string member(const std::string& where, std::string_view key) {
    if (isIdentifier(key)) {
        return where.empty() ? std::string(key) : where + "." + std::string(key);
    }
    return where + "[" + quote(key) + "]";
}

std::string element(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// The empty path stands for the document itself.
std::string at(const std::string& where) {
    return where.empty() ? "top level" : where;
}

// Only a text is shown by its content; the rest are named by type, which keeps whole objects and
// arrays out of messages.
std::string found(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "the text " + quote(j.get_ref<const std::string&>());
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a value";
    }
}

// A number in its shortest text: 10, 2.5, 0.001.
std::string number(double v) {
    char buf[32];
    // Nine significant digits without trailing zeros; the longest result, such as
    // -1.23456789e-308, has 16 characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string oneOf(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += (i ? ", " : "") + quote(names[i]);
    }
    return out;
}

// ---------------------------------------------------------------- strict parsing

std::pair<std::size_t, std::size_t> lineColumn(std::string_view text, std::size_t pos) {
    std::size_t line = 1, column = 1;
    // A position past the end is taken as the end, the place just after the last character.
    pos = std::min(pos, text.size());
    for (std::size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Position of the first byte that is not well-formed UTF-8, or npos.
std::size_t firstInvalidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;
        std::uint32_t cp;
        // n is the number of continuation bytes and cp starts with the lead byte's payload bits.
        // 0xC0 and 0xC1 could only begin overlong two-byte forms, so leaving them out here spares
        // that length the overlong check below.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07u;
        } else {
            return i;
        }
        // i + n is where the last continuation byte should be; a sequence cut off by the end of
        // the text is reported at its lead byte.
        if (i + n >= s.size()) {
            return i;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return i;
            // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 +
            // 0x29, which is 0xE9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong means a value that fits a shorter form: 0xE0 0x80 0x80 decodes to 0, below
        // 0x800. Surrogates are not characters in UTF-8, and 0xF4 0x90 0x80 0x80 would be
        // 0x110000, just past the last code point.
        bool overlong = (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return i;
        }
        i += n + 1;
    }
    return std::string_view::npos;
}

// Builds the document from parser events, refusing what nlohmann's own DOM builder accepts:
// nesting past kMaxNesting, duplicate keys and non-finite numbers. The parser itself keeps
// its state on the heap, so a deep input cannot exhaust the stack before the limit trips.
class DomBuilder {
public:
    explicit DomBuilder(Json& root) : root_(root) {}

    // The parser goes on as long as an event returns true. The first false ends the parse, so the
    // error set with it stays the one reported.
    bool null() { return add(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return add(Json(v)) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return add(Json(v)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        if (!std::isfinite(v)) {
            return fail(path(), "a number too large to represent");
        }
        return add(Json(v)) != nullptr;
    }
    // The parser allows the text it passes to be moved from, which saves a copy.
    bool string(Json::string_t& v) { return add(Json(std::move(v))) != nullptr; }
    bool binary(Json::binary_t&) { return fail(path(), "binary data is not JSON"); }
    bool start_object(std::size_t) { return open(Json::object()); }
    // Arrives before its value. The key waits in key_ until add appends the value, and the check
    // here is what lets add append without searching.
    bool key(Json::string_t& k) {
        Frame& f = stack_.back();
        auto& obj = f.node->get_ref<Json::object_t&>();
        bool duplicate = false;
        // Once the set exists, one insert both tests the key and records it.
        if (f.keys) {
            duplicate = !f.keys->insert(k).second;
        } else {
            for (const auto& kv : obj) {
                duplicate = duplicate || kv.first == k;
            }
            // Past a handful of keys a linear check would make a large object quadratic.
            if (!duplicate && obj.size() >= 8) {
                // Built when a ninth key arrives: the first eight are compared one by one, then
                // those eight and the new one go into the set.
                f.keys = std::make_unique<std::unordered_set<std::string>>();
                for (const auto& kv : obj)
                    f.keys->insert(kv.first);
                f.keys->insert(k);
            }
        }
        if (duplicate) {
            return fail(member(path(), k), "duplicate key " + quote(k));
        }
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        // Drops just the frame; the finished node already sits in its parent.
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        // The library's text names a line and column of its own before the description. That part
        // is cut off, because parseStrict puts its own line and column in front.
        std::string msg = ex.what();
        if (auto k = msg.find("column "); k != std::string::npos) {
            if (auto c = msg.find(": ", k); c != std::string::npos)
                msg = msg.substr(c + 2);
        } else if (auto b = msg.find("] ");
                   !msg.empty() && msg[0] == '[' && b != std::string::npos) {
            // Messages without a column still begin with a bracketed exception name, which is
            // dropped here.
            msg = msg.substr(b + 2);
        }
        syntaxError = true;
        // The parser counts the bytes it has read, so the offending byte is one before that count.
        // Zero is kept as it is, since subtracting from it would wrap around.
        errorPosition = position == 0 ? 0 : position - 1;
        message = msg;
        return false;
    }

    // Tells parseStrict which place to use: errorPosition when true, errorPath when false.
    bool syntaxError = false;
    std::size_t errorPosition = 0;
    std::string errorPath;
    std::string message;

private:
    struct Frame {
        // Points into the tree. The pointer holds while the frame is open, because a parent's list
        // gets no further element until the child is closed.
        Json* node;
        std::string where;
        // Null while the object has few keys, and in array frames.
        std::unique_ptr<std::unordered_set<std::string>> keys;
    };

    std::string path() const { return stack_.empty() ? std::string() : stack_.back().where; }
    // The path of the value about to be added: in an array its index is the current size, in an
    // object it is under the waiting key.
    std::string childPath() const {
        if (stack_.empty())
            return {};
        const Frame& f = stack_.back();
        return f.node->is_array() ? element(f.where, f.node->size()) : member(f.where, key_);
    }

    // Returns false so that an event can hand it straight back to the parser.
    bool fail(std::string where, std::string what) {
        errorPath = std::move(where);
        message = std::move(what);
        return false;
    }

    // Puts the value into the innermost open container, or makes it the root when none is open,
    // and returns where it now lives. It checks nothing: depth and duplicates are dealt with by
    // open and key.
    Json* add(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back().node;
        if (top.is_array()) {
            auto& arr = top.get_ref<Json::array_t&>();
            arr.push_back(std::move(v));
            return &arr.back();
        }
        // Appended directly: the key is known to be new, and ordered_map's own insert searches.
        auto& obj = top.get_ref<Json::object_t&>();
        obj.emplace_back(std::move(key_), std::move(v));
        return &obj.back().second;
    }

    bool open(Json&& v) {
        // Must be taken before add, which lengthens the array and moves the key away.
        std::string where = childPath();
        // The stack holds one frame per open container, so kMaxNesting of them may be open and the
        // next one is refused before it enters the tree.
        if (stack_.size() >= static_cast<std::size_t>(kMaxNesting)) {
            return fail(std::move(where),
                        "nested deeper than " + std::to_string(kMaxNesting) + " levels");
        }
        Json* node = add(std::move(v));
        stack_.push_back(Frame{node, std::move(where), nullptr});
        return true;
    }

    Json& root_;
    // Open containers, outermost first; empty before the root is opened and after it is closed.
    std::vector<Frame> stack_;
    std::string key_;
};

// On failure error has one of two forms: label:line:column for bad UTF-8 or bad syntax, and label
// with a JSON path for content that DomBuilder refuses. The encoding is checked first, over the
// whole text, so later steps can take valid UTF-8 for granted.
bool parseStrict(std::string_view text, const std::string& label, Json& out, std::string& error) {
    if (std::size_t bad = firstInvalidUtf8(text); bad != std::string_view::npos) {
        auto [line, column] = lineColumn(text, bad);
        error =
            label + ":" + std::to_string(line) + ":" + std::to_string(column) + ": invalid UTF-8";
        return false;
    }
    DomBuilder builder(out);
    // The two flags: nothing may follow the JSON value, and comments are errors.
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder,
                              nlohmann::json::input_format_t::json, true, false);
    if (ok) {
        return true;
    }
    if (builder.syntaxError) {
        auto [line, column] = lineColumn(text, builder.errorPosition);
        error = label + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": not valid JSON: " + builder.message;
    } else {
        error = label + ": " + at(builder.errorPath) + ": " + builder.message;
    }
    // Removes the partly built tree, so the caller sees null after a failure.
    out = Json();
    return false;
}

// ---------------------------------------------------------------- numbers

bool toInt64(const Json& j, std::int64_t& out) {
    // The library counts unsigned numbers as integers too, so they are excluded here and get their
    // own bounds check.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        out = j.get<std::int64_t>();
        return true;
    }
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        // 9223372036854775807 still fits; one more is refused instead of turning negative in the
        // cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole numbers written with a decimal point are integers too.
        if (std::floor(d) != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return false;
        // The bounds above are plus and minus 2 to the 63rd, with the upper one excluded, so the
        // cast cannot overflow. 3.0 becomes 3, while 2.5 fails the floor comparison.
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

bool toFloat(const Json& j, float& out) {
    if (!j.is_number())
        return false;
    double d = j.get<double>();
    // Written as a negated comparison so that NaN fails as well. 1e39 is a valid double but is
    // refused, since it would not fit a float.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
        return false;
    out = static_cast<float>(d);
    return true;
}

// ---------------------------------------------------------------- the compiler

class Compiler {
public:
    // Keeps a reference to the context, which has to live as long as the compiler.
    Compiler(const std::string& label, CompileContext& context) : context_(context) {
        file_ = std::make_shared<CompiledFile>();
        file_->label = label;
    }

    // Null means failure, with the reason in error. The partly filled file_ is not handed out
    // then.
    std::shared_ptr<const CompiledFile> run(const Json& doc, FileKind kind) {
        if (!doc.is_object()) {
            fail("",
                 std::string("expected an object with ") +
                     (kind == FileKind::Scene ? "\"objects\"" : "\"root\""),
                 doc);
            return nullptr;
        }
        const char* top = kind == FileKind::Scene ? "objects" : "root";
        // The one permitted key depends on the kind, so a scene read as a template is refused for
        // its "objects" key rather than for a missing "root".
        if (!onlyKeys(doc, "", {top}))
            return nullptr;
        auto it = doc.find(top);
        if (it == doc.end()) {
            fail("", std::string("missing \"") + top + "\"");
            return nullptr;
        }
        if (kind == FileKind::Scene) {
            if (!it->is_array()) {
                fail("objects", "expected an array of object entries", *it);
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                // Parent -1 makes the entry a root. A scene may have several or none; a template
                // gets exactly one through the branch below, and code that uses roots.front() of a
                // template depends on that.
                if (!readObject((*it)[i], -1, element("objects", i)))
                    return nullptr;
            }
        } else if (!readObject(*it, -1, "root")) {
            return nullptr;
        }
        // Starts once the whole tree has been read, so that a field may refer to an id that
        // appears later in the file.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (!finishObject(i))
                return nullptr;
        }
        return file_;
    }

    std::string error;

private:
    // What the second pass needs of each object: by then every id in the file is known.
    struct Pending {
        // Points into the parsed document, which compileFile keeps alive during run.
        const Json* entry;
        std::string where;
    };

    // Returns false so that a reader can fail in a single return statement. Callers stop at once,
    // which leaves the first error in place.
    bool fail(const std::string& where, const std::string& what) {
        error = file_->label + ": " + at(where) + ": " + what;
        return false;
    }
    bool fail(const std::string& where, const std::string& what, const Json& got) {
        return fail(where, what + ", found " + found(got));
    }

    // A value no editor would give the field is kept, and said.
    void checkRange(const FieldDescriptor& d, double v, const std::string& where) {
        // Only a warning: the value is compiled as written. A field without a range is not
        // checked.
        if (d.range && !d.range->contains(v)) {
            context_.warn(file_->label + ": " + at(where) + ": " + number(v) +
                          " is outside the range " + number(d.range->min) + " to " +
                          number(d.range->max) + " that the editor allows");
        }
    }

    bool onlyKeys(const Json& obj, const std::string& where,
                  std::initializer_list<const char*> allowed) {
        // Turns a misspelt key into an error that lists the permitted ones, where it would
        // otherwise be ignored: "postion" in a transform fails at root.transform.postion.
        for (const auto& [key, value] : obj.items()) {
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || key == a;
            if (!ok) {
                std::vector<std::string> names(allowed.begin(), allowed.end());
                return fail(member(where, key),
                            "unknown key " + quote(key) + ", expected one of " + oneOf(names));
            }
        }
        return true;
    }

    // Null means the key is absent. A key written with the value null gives a pointer to that
    // null, so the callers can tell the two apart.
    static const Json* find(const Json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    bool readText(const Json& j, const std::string& where, std::string& out) {
        if (!j.is_string())
            return fail(where, "expected a text", j);
        out = j.get_ref<const std::string&>();
        return true;
    }

    bool readVec3(const Json& j, const std::string& where, Vec3& out,
                  const char* what = "a 3-vector [x, y, z]") {
        if (!j.is_array() || j.size() != 3)
            return fail(where, std::string("expected ") + what, j);
        // Collected apart from out, which is written once all three numbers are good.
        float v[3];
        for (std::size_t i = 0; i < 3; ++i) {
            if (!toFloat(j[i], v[i])) {
                return fail(element(where, i), "expected a number within the float range", j[i]);
            }
        }
        out = Vec3{v[0], v[1], v[2]};
        return true;
    }

    bool readLayer(const Json& j, const std::string& where, int& out) {
        if (j.is_string()) {
            // The context answers an unknown name with a negative index.
            out = context_.layerIndex(j.get_ref<const std::string&>());
            if (out < 0)
                return fail(where, "unknown layer name " + quote(j.get_ref<const std::string&>()));
            return true;
        }
        std::int64_t n;
        // Whole numbers with a decimal point pass, so 2.0 is layer 2; -1 and 32 are refused. The
        // upper limit matches the 32 bits of a layer mask.
        if (toInt64(j, n) && n >= 0 && n < 32) {
            out = static_cast<int>(n);
            return true;
        }
        return fail(where, "expected a layer name or a layer number from 0 to 31", j);
    }

    // name, tag, layer, active and transform, as far as given.
    bool readProps(const Json& obj, const std::string& where, ObjectProps& p) {
        // Shared by objects, instance entries and overrides. An absent key leaves its optional
        // empty, which staging takes as "leave this alone"; a null is not the same as absence and
        // fails the type check.
        if (const Json* j = find(obj, "name")) {
            p.name.emplace();
            if (!readText(*j, member(where, "name"), *p.name))
                return false;
        }
        if (const Json* j = find(obj, "tag")) {
            p.tag.emplace();
            if (!readText(*j, member(where, "tag"), *p.tag))
                return false;
        }
        if (const Json* j = find(obj, "layer")) {
            p.layer.emplace();
            if (!readLayer(*j, member(where, "layer"), *p.layer))
                return false;
        }
        if (const Json* j = find(obj, "active")) {
            if (!j->is_boolean())
                return fail(member(where, "active"), "expected a boolean", *j);
            p.active = j->get<bool>();
        }
        if (const Json* t = find(obj, "transform")) {
            std::string tw = member(where, "transform");
            if (!t->is_object())
                return fail(tw, "expected an object with position, rotation and scale", *t);
            if (!onlyKeys(*t, tw, {"position", "rotation", "scale"}))
                return false;
            if (const Json* j = find(*t, "position")) {
                p.position.emplace();
                if (!readVec3(*j, member(tw, "position"), *p.position))
                    return false;
            }
            if (const Json* j = find(*t, "rotation")) {
                Vec3 e;
                if (!readVec3(*j, member(tw, "rotation"), e, "Euler angles [x, y, z] in degrees"))
                    return false;
                // Converted from degrees once at compile time, so each staging sets a finished
                // quaternion.
                p.rotation = Quat::euler(e);
            }
            if (const Json* j = find(*t, "scale")) {
                p.scale.emplace();
                if (!readVec3(*j, member(tw, "scale"), *p.scale))
                    return false;
            }
        }
        return true;
    }

    // ---- pass one: the tree, ids, component types, instances

    bool readObject(const Json& entry, int parent, const std::string& where) {
        // Calls itself for children. The depth is bounded, because DomBuilder has already limited
        // how deep the document nests.
        if (!entry.is_object())
            return fail(where, "expected an object entry", entry);
        // The two forms exclude each other: an instance takes its components and children from its
        // template and changes them through overrides, while a plain object has no overrides.
        const Json* templ = find(entry, "template");
        if (templ) {
            if (!onlyKeys(
                    entry, where,
                    {"id", "template", "name", "tag", "layer", "active", "transform", "overrides"}))
                return false;
        } else if (!onlyKeys(entry, where,
                             {"id", "name", "tag", "layer", "active", "transform", "components",
                              "children"})) {
            return false;
        }

        CompiledObject o;
        o.parent = parent;
        o.where = where;
        if (const Json* id = find(entry, "id")) {
            std::string iw = member(where, "id");
            if (!readText(*id, iw, o.id))
                return false;
            // resolvePath splits at "/", so an id containing one could not be found.
            if (o.id.empty() || o.id.find('/') != std::string::npos) {
                return fail(iw, "an id is a non-empty text without \"/\"");
            }
            // Stores the index this entry is going to get. It stays right because nothing is added
            // to objects between here and the push below; the children are read after that.
            auto [it, fresh] = file_->ids.emplace(o.id, static_cast<int>(file_->objects.size()));
            if (!fresh) {
                return fail(iw, "duplicate id " + quote(o.id) + " (first used at " +
                                    file_->objects[static_cast<std::size_t>(it->second)].where +
                                    ")");
            }
        }
        if (!readProps(entry, where, o.props))
            return false;

        if (templ) {
            std::string tw = member(where, "template");
            if (!readText(*templ, tw, o.templateName))
                return false;
            std::string why;
            // The nesting depth, object count and ids of the template are read from the result, so
            // it has to be fully compiled by the time it is returned.
            o.instanceOf = context_.instanceTemplate(o.templateName, why);
            if (!o.instanceOf)
                return fail(tw, why);
            // Slots number the instances alone: if objects 2 and 5 are the file's instances, they
            // get slots 0 and 1.
            o.instanceSlot = file_->instanceCount++;
            // A template that places none has nesting 0, so placing it makes this file 1. The
            // deepest instance counts, not the sum: placing templates of nesting 0 and 2 gives 3.
            file_->nesting = std::max(file_->nesting, o.instanceOf->nesting + 1);
            if (file_->nesting > kMaxTemplateNesting) {
                return fail(tw, "templates nest " + std::to_string(file_->nesting) +
                                    " deep here, more than " +
                                    std::to_string(kMaxTemplateNesting));
            }
            // The entry itself adds nothing, because it stands for the template's root, which that
            // count includes. A plain root with two instances of a ten-object template comes to
            // 21.
            file_->stagedObjects += o.instanceOf->stagedObjects;
        } else {
            ++file_->stagedObjects;
            // The id serves as the name when none is given. After this every plain object has a
            // name, which staging and the messages about targets dereference without a check.
            if (!o.props.name)
                o.props.name = o.id.empty() ? std::string("GameObject") : o.id;
            if (const Json* comps = find(entry, "components")) {
                std::string cw = member(where, "components");
                if (!comps->is_array())
                    return fail(cw, "expected an array of components", *comps);
                for (std::size_t i = 0; i < comps->size(); ++i) {
                    CompiledComponent c;
                    // Reads the type and the enabled flag. Field values wait for the second pass,
                    // since they may contain references.
                    if (!readComponentHead((*comps)[i], element(cw, i), c))
                        return false;
                    o.components.push_back(std::move(c));
                }
            }
            // The count before this object's own components are added: after an object with two
            // components, the next one starts at 2. Components inside instances are not counted,
            // because they are stored in the scope of the instance.
            o.firstComponent = file_->componentCount;
            file_->componentCount += static_cast<int>(o.components.size());
        }

        // Checked at each entry, so reading stops at the first one that goes over the limit.
        if (file_->stagedObjects > kMaxStagedObjects) {
            return fail(where, "the file stages more than " + std::to_string(kMaxStagedObjects) +
                                   " objects by here, its templates' included");
        }
        const int index = static_cast<int>(file_->objects.size());
        if (parent < 0)
            file_->roots.push_back(index);
        // Pushed before the children are read, which gives the order of parents before children
        // that staging needs. From here on the object is known by its index, since o is moved from
        // and the vector may reallocate while the children are added.
        file_->objects.push_back(std::move(o));
        // Pushed together with the object, so one index serves both lists.
        pending_.push_back(Pending{&entry, where});

        // An instance entry cannot get here with children, as its list of permitted keys leaves
        // them out.
        if (const Json* children = find(entry, "children")) {
            std::string cw = member(where, "children");
            if (!children->is_array())
                return fail(cw, "expected an array of object entries", *children);
            for (std::size_t i = 0; i < children->size(); ++i) {
                if (!readObject((*children)[i], index, element(cw, i)))
                    return false;
            }
        }
        return true;
    }

    // The types of all components have to be known before the second pass, where references,
    // button targets and overrides are checked against the components of other objects.
    bool readComponentHead(const Json& c, const std::string& where, CompiledComponent& out) {
        if (!c.is_object())
            return fail(where, "expected a component {\"type\": ..., \"fields\": {...}}", c);
        if (!onlyKeys(c, where, {"type", "fields", "enabled"}))
            return false;
        const Json* type = find(c, "type");
        if (!type)
            return fail(where, "missing \"type\"");
        std::string name;
        if (!readText(*type, member(where, "type"), name))
            return false;
        out.type = context_.registry().find(name);
        if (!out.type)
            return fail(member(where, "type"), "unknown component type " + quote(name));
        if (const Json* e = find(c, "enabled")) {
            if (!e->is_boolean())
                return fail(member(where, "enabled"), "expected a boolean", *e);
            out.enabled = e->get<bool>();
        }
        // Just the shape is checked now, so that finishObject can go through the members without
        // testing it again.
        if (const Json* f = find(c, "fields"); f && !f->is_object()) {
            return fail(member(where, "fields"), "expected an object of fields", *f);
        }
        return true;
    }

    // ---- pass two: field values and overrides

    bool finishObject(std::size_t index) {
        const Json& entry = *pending_[index].entry;
        const std::string& where = pending_[index].where;
        // A reference is fine in this pass, because objects no longer grows.
        CompiledObject& o = file_->objects[index];
        if (o.instanceOf) {
            const Json* ov = find(entry, "overrides");
            return !ov || readOverrides(*ov, member(where, "overrides"), o);
        }
        const Json* comps = find(entry, "components");
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            // The first pass made one component per array element, so the same index fits both.
            // Where there are components, the array is there too.
            const Json& c = (*comps)[i];
            if (const Json* fields = find(c, "fields")) {
                std::string fw = member(element(member(where, "components"), i), "fields");
                if (!readFields(*o.components[i].type, *fields, fw, o.components[i].fields))
                    return false;
            }
        }
        return true;
    }

    // Serves both a component's own fields and the changes in an override. The assignments keep
    // the file's order, which is the order staging sets them in; a field that is not mentioned
    // gets no assignment.
    bool readFields(const ComponentType& type, const Json& fields, const std::string& where,
                    std::vector<FieldAssignment>& out) {
        for (const auto& [name, value] : fields.items()) {
            std::string fw = member(where, name);
            const FieldDescriptor* d = type.field(name);
            if (!d)
                return fail(fw, "unknown field " + quote(name) + " of " + type.name);
            FieldAssignment a;
            a.field = d;
            // Kept because a setter can still refuse the value during staging, when the JSON is
            // gone.
            a.where = fw;
            if (!readValue(*d, value, fw, a.value))
                return false;
            out.push_back(std::move(a));
        }
        return true;
    }

    bool readOverrides(const Json& overrides, const std::string& where, CompiledObject& instance) {
        if (!overrides.is_object()) {
            return fail(where, "expected an object mapping paths inside the instance to changes",
                        overrides);
        }
        // Gathered here and handed to the instance once every entry has been read.
        std::vector<Override> out;
        for (const auto& [path, change] : overrides.items()) {
            std::string ow = member(where, path);
            Override ov;
            const CompiledObject* target = nullptr;
            std::string why;
            // The path starts inside the template, while values read by readFields below resolve
            // their references in this file. Staging makes the same distinction.
            if (!resolvePath(*instance.instanceOf, path, ov.target, target, why))
                return fail(ow, why);
            if (!change.is_object())
                return fail(ow, "expected an object of changes", change);
            if (!onlyKeys(change, ow,
                          {"name", "tag", "layer", "active", "transform", "components"}))
                return false;
            if (!readProps(change, ow, ov.props))
                return false;
            if (const Json* comps = find(change, "components")) {
                std::string cw = member(ow, "components");
                if (!comps->is_object())
                    return fail(cw, "expected an object mapping component types to fields", *comps);
                for (const auto& [typeName, fields] : comps->items()) {
                    std::string tw = member(cw, typeName);
                    const ComponentType* type = context_.registry().find(typeName);
                    if (!type)
                        return fail(tw, "unknown component type " + quote(typeName));
                    ComponentOverride co;
                    // An override names a component by its type and applies to the first one of
                    // that type on the target.
                    co.component = componentIndex(*target, type);
                    if (co.component < 0) {
                        // resolvePath ends at a plain object, so the name is set.
                        return fail(tw, "the object " + quote(*target->props.name) + " has no " +
                                            type->name + " component");
                    }
                    if (!fields.is_object())
                        return fail(tw, "expected an object of fields", fields);
                    if (!readFields(*type, fields, tw, co.fields))
                        return false;
                    ov.components.push_back(std::move(co));
                }
            }
            out.push_back(std::move(ov));
        }
        instance.overrides = std::move(out);
        return true;
    }

    // Compares the registered types by identity, so the type must be exactly the one named. The
    // result counts within the object; staging adds firstComponent to it.
    static int componentIndex(const CompiledObject& o, const ComponentType* type) {
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            if (o.components[i].type == type)
                return static_cast<int>(i);
        }
        return -1;
    }

    // "id" or "instanceId/id/...": each further step is inside the template instance the
    // previous one named. An instance stands for its template's root.
    bool resolvePath(const CompiledFile& start, std::string_view path, ObjectPath& out,
                     const CompiledObject*& target, std::string& why) const {
        // Writes one index per step and follows instances down to a plain object. If "door" is
        // object 3 and an instance, and "lock" is object 1 of its template, "door/lock" gives {3,
        // 1}. "door" alone gives {3, 0}, where 0 is the template's root.
        const CompiledFile* file = &start;
        const CompiledObject* o = nullptr;
        out.clear();
        std::size_t from = 0;
        while (true) {
            std::size_t slash = path.find('/', from);
            // An empty path or a doubled slash gives an empty step. Ids are not empty, so the
            // lookup below reports it as unknown.
            std::string_view step = path.substr(
                from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
            // Null on the first step, which is looked up in the starting file. Later steps need
            // the previous object to be an instance, to have a file to look in.
            if (o) {
                if (!o->instanceOf) {
                    why = "the object " + quote(o->id) +
                          " is not a template instance, so nothing is inside it";
                    return false;
                }
                file = o->instanceOf.get();
            }
            auto it = file->ids.find(std::string(step));
            if (it == file->ids.end()) {
                why = "no object with id " + quote(step) + " in " +
                      (file == file_.get() ? "this file" : file->label);
                return false;
            }
            out.push_back(it->second);
            o = &file->objects[static_cast<std::size_t>(it->second)];
            if (slash == std::string_view::npos)
                break;
            from = slash + 1;
        }
        // A loop, because the root of a template may itself be an instance of another. It ends
        // because nesting is finite, and leaves target with components and a name of its own.
        while (o->instanceOf) {
            file = o->instanceOf.get();
            out.push_back(file->roots.front());
            o = &file->objects[static_cast<std::size_t>(file->roots.front())];
        }
        target = o;
        return true;
    }

    bool readRefPath(const Json& j, const std::string& where, ObjectPath& out,
                     const CompiledObject*& target) {
        if (!j.is_string())
            return fail(where, "expected the id of an object in this file", j);
        std::string why;
        // Begins at this file, whose ids are complete only after the first pass.
        if (!resolvePath(*file_, j.get_ref<const std::string&>(), out, target, why))
            return fail(where, why);
        return true;
    }

    bool readValue(const FieldDescriptor& d, const Json& j, const std::string& where,
                   CompiledValue& out) {
        // Values start out as constants. readRef and readButton change the kind, as do arrays and
        // records that contain such a value.
        out.kind = CompiledValue::Kind::Constant;
        FieldValue& c = out.constant;
        auto expected = [&](const std::string& what) { return fail(where, "expected " + what, j); };
        switch (d.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean())
                return expected("a boolean");
            c.value = j.get<bool>();
            return true;
        case FieldKind::Int: {
            std::int64_t n;
            if (!toInt64(j, n)) {
                // Separates 2.5 or a number too large, which are numbers but not usable ones, from
                // a value of the wrong type.
                return j.is_number()
                           ? fail(where,
                                  "expected an integer, found a number that is not a whole number "
                                  "in the integer range")
                           : expected("an integer");
            }
            c.value = n;
            checkRange(d, static_cast<double>(n), where);
            return true;
        }
        case FieldKind::Float:
            if (!j.is_number())
                return expected("a number");
            c.value = j.get<double>();
            checkRange(d, j.get<double>(), where);
            return true;
        case FieldKind::Text:
            if (!j.is_string())
                return expected("a text");
            c.value = j.get_ref<const std::string&>();
            return true;
        case FieldKind::AudioClip:
        case FieldKind::Sprite:
            if (j.is_null()) {
                // Null is stored as an empty text. A name is kept as written and is not looked up
                // here.
                c.value = std::string();
                return true;
            }
            if (!j.is_string())
                return expected(d.kind == FieldKind::Sprite ? "a sprite name"
                                                            : "an audio clip name");
            c.value = j.get_ref<const std::string&>();
            return true;
        case FieldKind::Vec3:
        case FieldKind::Euler: {
            Vec3 v;
            if (!readVec3(j, where, v,
                          d.kind == FieldKind::Euler ? "Euler angles [x, y, z] in degrees"
                                                     : "a 3-vector [x, y, z]"))
                return false;
            // Angles stay in degrees here, unlike a transform's rotation, which readProps converts
            // to a quaternion.
            c.value = v;
            return true;
        }
        case FieldKind::Enum:
            return readEnum(d, j, where, c);
        case FieldKind::Object:
        case FieldKind::Component:
            return readRef(d, j, where, out);
        case FieldKind::Template: {
            if (j.is_null()) {
                c.value = std::monostate{};
                return true;
            }
            // The order matters: the lookup with brackets on a constant object requires the key to
            // exist, so find is asked first.
            if (!j.is_object() || j.size() != 1 || !find(j, "template") ||
                !j["template"].is_string()) {
                return expected("a template reference {\"template\": \"name\"} or null");
            }
            const std::string& name = j["template"].get_ref<const std::string&>();
            TemplateRef t = context_.templateRef(name);
            if (!t)
                return fail(member(where, "template"), "unknown template " + quote(name));
            c.value = std::move(t);
            return true;
        }
        case FieldKind::LayerMask:
            return readMask(j, where, c);
        case FieldKind::Button:
            return readButton(j, where, out);
        case FieldKind::Array: {
            if (!j.is_array())
                return expected("an array");
            if (!d.element)
                return fail(where, "this field has no element description");
            std::vector<CompiledValue> items(j.size());
            bool constant = true;
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!readValue(*d.element, j[i], element(where, i), items[i]))
                    return false;
                // Nested arrays and records fold too, so one reference at any depth is enough to
                // make this false.
                constant = constant && items[i].kind == CompiledValue::Kind::Constant;
            }
            // With constants throughout, the array becomes a single value that staging passes to
            // the setter directly. In [null, {"ref": "a"}] the second item is a reference, so the
            // items stay separate and are put together again at each staging.
            if (constant) {
                FieldArray arr(items.size());
                for (std::size_t i = 0; i < items.size(); ++i)
                    arr[i] = std::move(items[i].constant);
                c.value = std::move(arr);
            } else {
                out.kind = CompiledValue::Kind::Array;
                out.items = std::move(items);
            }
            return true;
        }
        case FieldKind::Record: {
            if (!j.is_object())
                return expected("an object of fields");
            std::vector<NamedValue> fields;
            bool constant = true;
            for (const auto& [name, value] : j.items()) {
                const FieldDescriptor* fd = nullptr;
                for (const auto& f : d.recordFields) {
                    if (f.name == name)
                        fd = &f;
                }
                // The message lists the fields the record does have. Fields the file leaves out
                // are not an error and are simply not in the result.
                if (!fd) {
                    std::vector<std::string> names;
                    for (const auto& f : d.recordFields)
                        names.push_back(f.name);
                    return fail(member(where, name), "unknown field " + quote(name) +
                                                         ", expected one of " + oneOf(names));
                }
                CompiledValue v;
                if (!readValue(*fd, value, member(where, name), v))
                    return false;
                constant = constant && v.kind == CompiledValue::Kind::Constant;
                fields.push_back(NamedValue{name, std::move(v)});
            }
            // Folded like an array: a record without references is built once here and needs no
            // work in staging.
            if (constant) {
                auto rec = std::make_shared<FieldRecord>();
                for (auto& f : fields)
                    rec->fields.emplace_back(f.name, std::move(f.value.constant));
                c.value = std::move(rec);
            } else {
                out.kind = CompiledValue::Kind::Record;
                out.fields = std::move(fields);
            }
            return true;
        }
        }
        // Reached when the descriptor's kind matches none of the cases.
        return fail(where, "a field of unknown kind");
    }

    bool readEnum(const FieldDescriptor& d, const Json& j, const std::string& where,
                  FieldValue& c) {
        if (j.is_string()) {
            const std::string& name = j.get_ref<const std::string&>();
            for (std::size_t i = 0; i < d.enumNames.size(); ++i) {
                if (d.enumNames[i] == name) {
                    // A name is stored as its position in the list, so both spellings of an enum
                    // value compile to the same integer.
                    c.value = static_cast<std::int64_t>(i);
                    return true;
                }
            }
            return fail(where, "expected one of " + oneOf(d.enumNames) + ", found " + quote(name));
        }
        std::int64_t n;
        if (toInt64(j, n)) {
            // With three names, 0 to 2 are accepted. A descriptor without names has no bounds to
            // check against, so an integer is taken as it is; the test for empty also keeps size()
            // - 1 in the message from wrapping.
            if (!d.enumNames.empty() &&
                (n < 0 || n >= static_cast<std::int64_t>(d.enumNames.size()))) {
                return fail(where, "expected an enum number from 0 to " +
                                       std::to_string(d.enumNames.size() - 1) + ", found " +
                                       std::to_string(n));
            }
            c.value = n;
            return true;
        }
        return fail(where, "expected an enum name or number", j);
    }

    bool readRef(const FieldDescriptor& d, const Json& j, const std::string& where,
                 CompiledValue& out) {
        const bool component = d.kind == FieldKind::Component;
        if (j.is_null()) {
            // The kind stays Constant, so a null reference does not stop an array around it from
            // folding.
            out.constant.value = std::monostate{};
            return true;
        }
        const Json* ref = j.is_object() ? find(j, "ref") : nullptr;
        if (!ref) {
            return fail(where,
                        component ? "expected a component reference {\"ref\": \"id\"} or null"
                                  : "expected an object reference {\"ref\": \"id\"} or null",
                        j);
        }
        // "component" is permitted for component fields alone; an object field that has it is
        // refused.
        if (component ? !onlyKeys(j, where, {"ref", "component"}) : !onlyKeys(j, where, {"ref"}))
            return false;
        const CompiledObject* target = nullptr;
        out.kind = CompiledValue::Kind::Ref;
        if (!readRefPath(*ref, member(where, "ref"), out.ref, target))
            return false;
        // Optional, and used for checking only: the type has to be on the target, but the compiled
        // value keeps just the path to the object.
        if (const Json* typeName = component ? find(j, "component") : nullptr) {
            std::string tw = member(where, "component");
            std::string name;
            if (!readText(*typeName, tw, name))
                return false;
            const ComponentType* type = context_.registry().find(name);
            if (!type)
                return fail(tw, "unknown component type " + quote(name));
            if (componentIndex(*target, type) < 0) {
                return fail(tw, "the object " + quote(*target->props.name) + " has no " + name +
                                    " component");
            }
        }
        return true;
    }

    bool readMask(const Json& j, const std::string& where, FieldValue& c) {
        std::int64_t n;
        if (toInt64(j, n)) {
            // A bare number is the bits themselves: 3 means layers 0 and 1. Inside an array a
            // number is a layer, so [3] gives the mask 8.
            if (n < 0 || n > 0xFFFFFFFFll)
                return fail(where, "expected a layer mask from 0 to 4294967295");
            c.value = LayerMask{static_cast<std::uint32_t>(n)};
            return true;
        }
        if (j.is_string()) {
            int layer;
            if (!readLayer(j, where, layer))
                return false;
            // The shifted one is unsigned so that layer 31 reaches the top bit without signed
            // overflow.
            c.value = LayerMask{1u << layer};
            return true;
        }
        if (j.is_array()) {
            // An empty array leaves the mask at zero, and a layer listed twice sets the same bit
            // again.
            std::uint32_t bits = 0;
            for (std::size_t i = 0; i < j.size(); ++i) {
                int layer;
                if (!readLayer(j[i], element(where, i), layer))
                    return false;
                bits |= 1u << layer;
            }
            c.value = LayerMask{bits};
            return true;
        }
        return fail(where,
                    "expected a layer mask: a number of bits, a layer name or an array of layers",
                    j);
    }

    bool readButton(const Json& j, const std::string& where, CompiledValue& out) {
        if (j.is_null()) {
            // A binding with nothing set, kept as a constant since there is no target to resolve.
            out.constant.value = ButtonBinding{};
            return true;
        }
        if (!j.is_object()) {
            return fail(where,
                        "expected a button binding {\"target\", \"component\", \"handler\", "
                        "\"arg\"} or null",
                        j);
        }
        if (!onlyKeys(j, where, {"target", "component", "handler", "arg"}))
            return false;
        ButtonBinding b;
        const Json* comp = find(j, "component");
        const Json* handler = find(j, "handler");
        if (!comp)
            return fail(where, "missing \"component\"");
        if (!handler)
            return fail(where, "missing \"handler\"");
        if (!readText(*comp, member(where, "component"), b.component))
            return false;
        if (!readText(*handler, member(where, "handler"), b.handler))
            return false;
        const ComponentType* type = context_.registry().find(b.component);
        if (!type)
            return fail(member(where, "component"), "unknown component type " + quote(b.component));
        // Looked up now so that a wrong handler name is an error when the file is compiled; the
        // binding itself keeps the names.
        if (!type->handler(b.handler)) {
            return fail(member(where, "handler"),
                        type->name + " has no handler " + quote(b.handler));
        }
        // Set even when no target is given. The path then stays empty, and staging resolves that
        // to a null target.
        out.kind = CompiledValue::Kind::Button;
        if (const Json* target = find(j, "target"); target && !target->is_null()) {
            const CompiledObject* o = nullptr;
            if (!readRefPath(*target, member(where, "target"), out.ref, o))
                return false;
            // The handler belongs to this component type, so the target must carry one.
            if (componentIndex(*o, type) < 0) {
                return fail(member(where, "target"), "the object " + quote(*o->props.name) +
                                                         " has no " + type->name + " component");
            }
        }
        if (const Json* arg = find(j, "arg")) {
            std::string aw = member(where, "arg");
            std::int64_t n;
            float f;
            // The way the number is written decides the argument's type: 2 is passed as an int and
            // 2.0 as a float. An absent or null argument leaves the binding's default.
            if (arg->is_number_integer()) {
                // toInt64 comes first, because n has no value when it fails.
                if (!toInt64(*arg, n) || n < std::numeric_limits<int>::min() ||
                    n > std::numeric_limits<int>::max()) {
                    return fail(aw, "expected an integer argument in the int range");
                }
                b.argument = static_cast<int>(n);
            } else if (arg->is_number_float()) {
                if (!toFloat(*arg, f))
                    return fail(aw, "expected a number argument within the float range");
                b.argument = f;
            } else if (arg->is_string()) {
                b.argument = arg->get_ref<const std::string&>();
            } else if (!arg->is_null()) {
                return fail(aw, "expected an argument: an integer, a number or a text", *arg);
            }
        }
        // The part that is the same for each staging; build copies it and adds the target.
        out.constant.value = std::move(b);
        return true;
    }

    CompileContext& context_;
    // Handed out as a pointer to const, so nothing changes it through that pointer after run.
    std::shared_ptr<CompiledFile> file_;
    // Entry i belongs to file_->objects[i].
    std::vector<Pending> pending_;
};

} // namespace

std::string quoteText(std::string_view text) {
    return quote(text);
}

std::shared_ptr<const CompiledFile> compileFile(std::string_view text, const std::string& label,
                                                FileKind kind, CompileContext& context,
                                                std::string& error) {
    // Owned here because the compiler's second pass points into it, so it has to stay alive until
    // run returns.
    Json doc;
    if (!parseStrict(text, label, doc, error)) {
        return nullptr;
    }
    Compiler compiler(label, context);
    auto file = compiler.run(doc, kind);
    if (!file) {
        // Set on failure only; after a success the caller's error text is left as it was.
        error = std::move(compiler.error);
    }
    return file;
}

// Entries are appended to out as they are read, so after a failure it may hold part of the list,
// and callers should use it only when this returns true. Scene names are compared with what out
// already contains, so it should start empty.
bool parseBuildList(std::string_view text, const std::string& label, BuildList& out,
                    std::string& error) {
    Json doc;
    if (!parseStrict(text, label, doc, error)) {
        return false;
    }
    auto fail = [&](const std::string& where, const std::string& what) {
        error = label + ": " + at(where) + ": " + what;
        return false;
    };
    if (!doc.is_object())
        return fail("", "expected an object with \"scenes\", found " + found(doc));
    for (const auto& [key, value] : doc.items()) {
        if (key != "scenes" && key != "layers" && key != "separateLayers") {
            return fail(member("", key), "unknown key " + quote(key) +
                                             ", expected \"scenes\", \"layers\" or \"separateLayers\"");
        }
    }
    auto scenes = doc.find("scenes");
    // The one required key; "layers" and "separateLayers" may be left out. An empty array is
    // accepted.
    if (scenes == doc.end() || !scenes->is_array()) {
        return fail("scenes", "expected an array of {\"name\": ..., \"file\": ...}");
    }
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        std::string where = element("scenes", i);
        // A size of two with both keys present rules out other keys without a separate check.
        if (!s.is_object() || s.size() != 2 || !s.contains("name") || !s.contains("file") ||
            !s["name"].is_string() || !s["file"].is_string()) {
            return fail(where,
                        "expected {\"name\": \"scene name\", \"file\": \"file name in scenes/\"}");
        }
        const std::string& name = s["name"].get_ref<const std::string&>();
        for (const auto& [other, f] : out.scenes) {
            if (other == name)
                return fail(member(where, "name"), "the scene " + quote(name) + " is listed twice");
        }
        out.scenes.emplace_back(name, s["file"].get_ref<const std::string&>());
    }
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_object())
            return fail("layers", "expected an object mapping layer names to numbers");
        // Names cannot repeat here, because DomBuilder has already refused duplicate keys.
        for (const auto& [name, number] : layers->items()) {
            std::int64_t n;
            if (!toInt64(number, n) || n < 0 || n > 31) {
                return fail(member("layers", name),
                            "expected a layer number from 0 to 31, found " + found(number));
            }
            if (name.empty())
                return fail("layers", "a layer name is not empty");
            out.layers.emplace_back(name, static_cast<int>(n));
        }
    }
    if (auto pairs = doc.find("separateLayers"); pairs != doc.end()) {
        if (!pairs->is_array())
            return fail("separateLayers", "expected an array of [\"layer\", \"layer\"] pairs");
        for (std::size_t i = 0; i < pairs->size(); ++i) {
            const Json& pair = (*pairs)[i];
            // Checks the shape alone: the two names are passed on as written, without looking them
            // up among the layers.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                return fail(element("separateLayers", i), "expected a pair of layer names, found " + found(pair));
            }
            out.separateLayers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
    }
    return true;
}

} // namespace rc::files
