// The content's sounds: every clip name a shipped scene or template gives to a clip field
// (an audio source's clip, the showroom's soundClick, the portal's soundEffect, ...) has a
// sound file the window can play, and sounds.json says how each file is heard.

#include "FreshGame.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "render/SoundBank.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

fs::path assetsRoot() {
    const char* src = std::getenv("RC_SOURCE_DIR");
    return fs::path(src && *src ? src : ".") / "assets";
}

// The clip names in one configured value, found by the field's kind.
void clipsIn(const rc::FieldDescriptor& d, const json& value, std::set<std::string>& out) {
    if (d.kind == rc::FieldKind::AudioClip && value.is_string()) {
        out.insert(value.get<std::string>());
    } else if (d.kind == rc::FieldKind::Array && d.element && value.is_array()) {
        for (const json& v : value) {
            clipsIn(*d.element, v, out);
        }
    } else if (d.kind == rc::FieldKind::Record && value.is_object()) {
        for (const auto& f : d.recordFields) {
            if (auto it = value.find(f.name); it != value.end()) {
                clipsIn(f, *it, out);
            }
        }
    }
}

void clipsOfComponent(const rc::Registry& registry, const std::string& type, const json& fields,
                      std::set<std::string>& out) {
    const rc::ComponentType* t = registry.find(type);
    if (!t || !fields.is_object()) {
        return; // the assets test reports unknown types and bad fields
    }
    for (const auto& f : t->fields) {
        if (auto it = fields.find(f.name); it != fields.end()) {
            clipsIn(f, *it, out);
        }
    }
}

// Every component of a file: objects' component lists and instances' overrides.
void clipsOfFile(const rc::Registry& registry, const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (auto c = node.find("components"); c != node.end() && c->is_array()) {
            for (const json& comp : *c) {
                clipsOfComponent(registry, comp.value("type", ""),
                                 comp.value("fields", json::object()), out);
            }
        }
        if (auto o = node.find("overrides"); o != node.end() && o->is_object()) {
            for (const auto& [path, change] : o->items()) {
                if (auto c = change.find("components"); c != change.end() && c->is_object()) {
                    for (const auto& [type, fields] : c->items()) {
                        clipsOfComponent(registry, type, fields, out);
                    }
                }
            }
        }
    }
    if (node.is_structured()) {
        for (const json& child : node) {
            clipsOfFile(registry, child, out);
        }
    }
}

TEST(SoundAssets, EveryClipTheContentNamesHasASoundFile) {
    auto engine = e2e::freshGame();
    ASSERT_TRUE(engine);
    const rc::Registry& registry = engine->world().registry();
    std::set<std::string> named;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& e : fs::directory_iterator(assetsRoot() / folder)) {
            if (e.path().extension() == ".json") {
                std::ifstream in(e.path());
                clipsOfFile(registry, json::parse(in), named);
            }
        }
    }
    // Clips that code plays by a configured name are found as well as audio sources' clips.
    for (const char* clip : {"click", "portal", "menu_music", "big_explosion"}) {
        EXPECT_TRUE(named.count(clip)) << clip;
    }

    rc::World& world = engine->world();
    world.log().clear();
    rc::SoundBank bank(assetsRoot() / "sounds", 44100, world.log());
    for (const rc::LogLine& line : world.log().lines()) {
        ADD_FAILURE() << line.text; // a file that does not read, or a bad sounds.json
    }
    for (const std::string& clip : named) {
        EXPECT_TRUE(bank.has(clip)) << "no sound file for clip '" << clip << "'";
    }

    // sounds.json speaks of exactly the files there are.
    std::ifstream manifest(assetsRoot() / "sounds" / "sounds.json");
    const json clips = json::parse(manifest).at("clips");
    const auto lengths = bank.lengths();
    for (const auto& [clip, settings] : clips.items()) {
        EXPECT_TRUE(lengths.count(clip)) << "sounds.json names '" << clip << "', a missing file";
    }
    std::string unnamed;
    for (const auto& [clip, seconds] : lengths) {
        EXPECT_TRUE(clips.contains(clip)) << clip << " is not in sounds.json";
        if (!named.count(clip)) {
            unnamed += " " + clip;
        }
    }
    if (!unnamed.empty()) {
        std::cout << "sound files the content does not name yet:" << unnamed << "\n";
    }
}

} // namespace
