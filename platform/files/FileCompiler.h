#pragma once
// Reads scene, template and build-list files: a depth-limited, strict JSON parse (no
// duplicate keys, valid UTF-8, finite numbers), then a check of every value against the
// registry that turns the file into its compiled form. Nothing here touches the world's
// objects; errors name the file, the JSON path (or line and column) and what was expected.

#include "platform/files/CompiledFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rc::files {

// Containers nested deeper than this are rejected before anything recurses over them.
inline constexpr int kMaxNesting = 256;

// What a file refers to beyond itself.
class CompileContext {
public:
    virtual ~CompileContext() = default;
    virtual const Registry& registry() const = 0;
    virtual int layerIndex(std::string_view name) const = 0;
    // A template placed as an instance: compiled (once); null with a reason when the name is
    // unknown, the template is bad or placing it would nest it inside itself.
    virtual std::shared_ptr<const CompiledFile> instanceTemplate(std::string_view name,
                                                                 std::string& error) = 0;
    // A template named in a field; null when the name is unknown.
    virtual TemplateRef templateRef(std::string_view name) = 0;
    // A file that compiles but holds something to look at (a number outside its field's
    // editor range): one line naming the file, the JSON path and what is wrong.
    virtual void warn(const std::string& message) = 0;
};

enum class FileKind { Scene, Template };

std::shared_ptr<const CompiledFile> compileFile(std::string_view text, const std::string& label,
                                                FileKind kind, CompileContext& context,
                                                std::string& error);

struct BuildList {
    std::vector<std::pair<std::string, std::string>> scenes; // name, file name inside scenes/
    std::vector<std::pair<std::string, int>> layers;         // name, layer number
    // Pairs of layers whose colliders never touch, by name (the names above or built-in ones).
    std::vector<std::pair<std::string, std::string>> separateLayers;
};

// A text from a file, quoted, escaped and cut short for a message.
std::string quoteText(std::string_view text);

bool parseBuildList(std::string_view text, const std::string& label, BuildList& out,
                    std::string& error);

} // namespace rc::files
