#pragma once
// The sprites of the running scene, packed into one texture.
//
// Sprite names resolve to PNG files through SpriteFiles: the folders are listed once, and a
// name is looked up in that listing, so it never becomes a path. Hand-made art in the
// folder's custom/ shadows the generated file of the same name; sprites.json in either folder
// gives the borders of frames drawn nine-sliced (custom entries win).
//
// The painter adds every name a scene shows when the scene loads, and later names as they
// first appear; each is decoded (stb_image) and packed once per scene. A name with no file,
// or a file that does not decode, is drawn as a chequer and logged once per name.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rc {

class Log;

// Nine-slice borders in the sprite's pixels; all zero for a sprite drawn stretched whole.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// Where the sprite files of a folder are.
class SpriteFiles {
public:
    explicit SpriteFiles(const std::filesystem::path& folder);

    // The file drawn for a name; nothing when the folders have none.
    std::optional<std::filesystem::path> file(const std::string& name) const;
    SpriteBorder border(const std::string& name) const;
    // What was wrong with a sprites.json (unreadable, malformed entries); empty when fine.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void list(const std::filesystem::path& folder);
    void readBorders(const std::filesystem::path& file);
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::string, SpriteBorder> borders_;
    std::vector<std::string> problems_;
};

// A sprite's place in the atlas.
struct SpriteFrame {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float width = 0, height = 0; // the source image, pixels
    SpriteBorder border;
    bool placeholder = false; // the chequer drawn for a missing sprite
};

class SpriteAtlas {
public:
    SpriteAtlas(const std::filesystem::path& folder, Log& log);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Forgets the last scene's sprites (the texture is reused).
    void beginScene();
    // Decodes and packs every name not in the atlas yet and uploads the texture. Needs the GL
    // context; call outside a UI frame.
    void add(const std::vector<std::string>& names);
    // The frame of an added name (its chequer when it has no image); null when not added.
    const SpriteFrame* find(const std::string& name) const;
    // The GL texture name, for the UI's draw lists.
    unsigned texture() const { return texture_; }
    std::size_t size() const { return frames_.size(); }

private:
    struct Image {
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
    };
    Image load(const std::string& name);
    // Places an image in the pixels (growing them); returns its frame.
    SpriteFrame pack(const Image& image);
    void upload();

    SpriteFiles files_;
    Log& log_;
    std::set<std::string> reported_; // missing names already logged, for the whole run
    std::map<std::string, SpriteFrame> frames_;
    std::vector<unsigned char> pixels_;
    int height_ = 0; // rows in use of pixels_
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    unsigned texture_ = 0;
    int textureHeight_ = 0;
};

} // namespace rc
