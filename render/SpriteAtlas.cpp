/*
 * Packs named PNG sprites into one growing GL texture and tells where each one lies. SpriteFiles
 * maps names to image files and borders, with the custom folder ahead of the main one.
 * SpriteAtlas::add() loads names it does not have yet, packs them into a copy of the pixels in
 * memory, uploads that, and only then settles the 0..1 coordinates, because the upload can change
 * the texture's height. beginScene() empties the atlas, after which names must be added again
 * before find() returns them. Construction needs no GL calls, but add() and the destructor can
 * make them.
 */
#include "render/SpriteAtlas.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rc {

namespace {

constexpr int kWidth = 2048;  // the atlas's width; it grows in height
// Level 2 is a quarter of the full size, so 4 pixels shrink to 1 there, still one texel of border.
// More mip levels would need more padding.
constexpr int kPad = 4;       // pixels between sprites, filled from their edges
constexpr int kMipLevels = 2; // levels below the full size (kPad covers them)
// 2040: the widest image that fits a shelf with its padding on both sides.
constexpr int kMaxSide = kWidth - 2 * kPad;

// Magenta and black squares: nobody mistakes it for art.
constexpr int kChequer = 16;

} // namespace

// ---- files ----

SpriteFiles::SpriteFiles(const std::filesystem::path& folder) {
    // The order matters: both list() and readBorders() keep the first entry for a name, so custom
    // files come first. Images and borders are looked up separately, so a custom border also
    // applies to an image from the main folder.
    list(folder / "custom");
    list(folder);
    readBorders(folder / "custom" / "sprites.json");
    readBorders(folder / "sprites.json");
}

void SpriteFiles::list(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that does not exist sets ec and the loop runs zero times, without a message.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png") {
            files_.emplace(entry.path().stem().string(), entry.path()); // the first folder wins
        }
    }
}

void SpriteFiles::readBorders(const std::filesystem::path& file) {
    std::error_code ec;
    // The file is optional; only one that exists but is malformed counts as a problem.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return;
    }
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems_.push_back(file.string() + ": not a JSON object");
        return;
    }
    auto slices = doc.find("slices");
    if (slices == doc.end()) {
        return;
    }
    if (!slices->is_object()) {
        problems_.push_back(file.string() + ": \"slices\" is not an object");
        return;
    }
    for (const auto& [name, value] : slices->items()) {
        // Once ok is false the loop stops, so value[i] is only read from an array of four.
        bool ok = value.is_array() && value.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) {
            ok = value[i].is_number() && value[i].get<double>() >= 0;
        }
        if (!ok) {
            problems_.push_back(file.string() + ": slices." + name +
                                " should be [left, top, right, bottom] in pixels");
            // One bad entry is skipped; the others in the file still count.
            continue;
        }
        borders_.emplace(name, SpriteBorder{value[0].get<float>(), value[1].get<float>(),
                                            value[2].get<float>(), value[3].get<float>()});
    }
}

std::optional<std::filesystem::path> SpriteFiles::file(const std::string& name) const {
    auto it = files_.find(name);
    if (it == files_.end()) {
        return std::nullopt;
    }
    return it->second;
}

SpriteBorder SpriteFiles::border(const std::string& name) const {
    auto it = borders_.find(name);
    // A sprite without an entry gets the default border.
    return it == borders_.end() ? SpriteBorder{} : it->second;
}

// ---- the atlas ----

SpriteAtlas::SpriteAtlas(const std::filesystem::path& folder, Log& log)
    : files_(folder), log_(log) {
    // SpriteFiles has no log of its own and only collects its problems, so they are told here.
    for (const std::string& p : files_.problems()) {
        log_.error("sprites: " + p);
    }
}

SpriteAtlas::~SpriteAtlas() {
    // The texture exists only after a first upload. Deleting it needs its GL context to be
    // current.
    if (texture_) {
        glDeleteTextures(1, &texture_);
    }
}

// Frames returned by find() are invalid after this. The texture and its height are kept for reuse
// by upload(), and so is reported_, so a missing sprite is not logged again each scene.
void SpriteAtlas::beginScene() {
    frames_.clear();
    pixels_.clear();
    height_ = shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// An empty rgba tells add() to use the chequer; a missing, unreadable or oversized file all end
// that way.
SpriteAtlas::Image SpriteAtlas::load(const std::string& name) {
    Image image;
    if (auto file = files_.file(name)) {
        int channels = 0;
        if (unsigned char* data =
                stbi_load(file->c_str(), &image.width, &image.height, &channels, 4)) {
            // The 4 passed to stbi_load makes the data RGBA whatever the file holds, hence 4 bytes
            // per pixel.
            if (image.width <= kMaxSide && image.height <= kMaxSide) {
                image.rgba.assign(data, data + static_cast<std::size_t>(image.width) *
                                                   static_cast<std::size_t>(image.height) * 4);
            } else if (reported_.insert(name).second) {
                log_.error("sprite \"" + name + "\": " + file->string() + " is larger than " +
                           std::to_string(kMaxSide) + " pixels; drawn as a chequer");
            }
            stbi_image_free(data);
        } else if (reported_.insert(name).second) {
            log_.error("sprite \"" + name + "\": cannot read " + file->string() + " (" +
                       stbi_failure_reason() + "); drawn as a chequer");
        }
    } else if (reported_.insert(name).second) {
        log_.error("sprite \"" + name +
                   "\" has no image in the sprite folders; drawn as a chequer");
    }
    return image;
}

// Places the image on the current shelf, left to right, and opens a new shelf below when it does
// not fit. A 100 by 50 image takes 108 by 58, so 18 fit side by side (1944 pixels) and the 19th
// starts a shelf 58 rows down. The image must have pixels and be at most kMaxSide wide. The frame
// comes back in pixels, as the texture's final height is not known yet.
SpriteFrame SpriteAtlas::pack(const Image& image) {
    const int w = image.width + 2 * kPad, h = image.height + 2 * kPad;
    if (shelfX_ + w > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    const int x0 = shelfX_ + kPad, y0 = shelfY_ + kPad;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    height_ = std::max(height_, shelfY_ + shelfHeight_);
    // The width is fixed, so growing only appends rows and the pixels already packed stay where
    // they are.
    pixels_.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height_) * 4);
    // The image and, around it, its edge pixels repeated: a filtered or smaller level never
    // reaches into a neighbour.
    for (int y = -kPad; y < image.height + kPad; ++y) {
        // Rows -4 to -1 read row 0, and rows past the bottom read the last one; columns work the
        // same way.
        const int sy = std::clamp(y, 0, image.height - 1);
        for (int x = -kPad; x < image.width + kPad; ++x) {
            const int sx = std::clamp(x, 0, image.width - 1);
            const auto from =
                (static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) +
                 static_cast<std::size_t>(sx)) *
                4;
            const auto to =
                (static_cast<std::size_t>(y0 + y) * kWidth + static_cast<std::size_t>(x0 + x)) * 4;
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    SpriteFrame f;
    f.u0 = static_cast<float>(x0);
    f.v0 = static_cast<float>(y0);
    f.u1 = static_cast<float>(x0 + image.width);
    f.v1 = static_cast<float>(y0 + image.height);
    f.width = static_cast<float>(image.width);
    f.height = static_cast<float>(image.height);
    return f;
}

void SpriteAtlas::add(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, Image>> fresh;
    for (const std::string& name : names) {
        // Skips empty names, names already in the atlas and repeats within this call, so each
        // image is loaded and packed once.
        if (!name.empty() && !frames_.count(name) &&
            std::none_of(fresh.begin(), fresh.end(),
                         [&](const auto& f) { return f.first == name; })) {
            fresh.emplace_back(name, load(name));
        }
    }
    // Nothing new means no upload, so asking again for known sprites costs only the lookups.
    if (fresh.empty()) {
        return;
    }
    // Tall images first: the shelves waste less.
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) {
        // A shelf is as tall as its tallest image, so similar heights belong together.
        return a.second.height > b.second.height;
    });
    std::vector<std::pair<std::string, SpriteFrame>> packed;
    std::optional<SpriteFrame> chequer;
    for (auto& [name, image] : fresh) {
        if (!image.rgba.empty()) {
            SpriteFrame f = pack(image);
            f.border = files_.border(name);
            packed.emplace_back(name, f);
            continue;
        }
        if (!chequer) {
            if (auto it = std::find_if(frames_.begin(), frames_.end(),
                                       [](const auto& e) { return e.second.placeholder; });
                it != frames_.end()) {
                chequer = it->second;
            } else {
                Image c{kChequer, kChequer, {}};
                for (int y = 0; y < kChequer; ++y) {
                    for (int x = 0; x < kChequer; ++x) {
                        // Squares of 4 pixels, so the 16-pixel tile holds 4 by 4 of them.
                        const bool on = ((x / 4) + (y / 4)) % 2 == 0;
                        c.rgba.insert(c.rgba.end(),
                                      {static_cast<unsigned char>(on ? 255 : 20), 0,
                                       static_cast<unsigned char>(on ? 220 : 20), 255});
                    }
                }
                chequer = pack(c);
                chequer->placeholder = true;
            }
        }
        packed.emplace_back(name, *chequer);
    }
    // Texture coordinates in 0..1 of the grown texture, for every frame (old ones included).
    const int oldHeight = textureHeight_;
    upload();
    for (auto& [name, f] : frames_) {
        // Keeps old frames on the same rows. When the texture grows from 256 to 512, row 128 goes
        // from v 0.5 to 0.25. The width never changes, so u needs no scaling.
        const float scale = static_cast<float>(oldHeight) / static_cast<float>(textureHeight_);
        f.v0 *= scale;
        f.v1 *= scale;
    }
    for (auto& [name, f] : packed) {
        f.u0 /= kWidth;
        f.u1 /= kWidth;
        f.v0 /= static_cast<float>(textureHeight_);
        f.v1 /= static_cast<float>(textureHeight_);
        frames_[name] = f;
    }
}

void SpriteAtlas::upload() {
    // Heights double from 256, so 300 packed rows give 512. The spare rows let later sprites in
    // without new storage.
    int rows = 256;
    while (rows < height_) {
        rows *= 2;
    }
    // The 3D pass may have left another unit active: bind on unit 0 and put everything back.
    GLint activeUnit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glActiveTexture(GL_TEXTURE0);
    // Bindings belong to a unit, so this is asked only after unit 0 is made active.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!texture_) {
        glGenTextures(1, &texture_);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The rows in memory are tightly packed; a row length or alignment left by other code would
    // skew the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // At an unchanged height the storage is reused and only the packed rows are written. Otherwise
    // it is made anew: taller when the sprites have outgrown it, or shorter when a new scene needs
    // less.
    if (rows == textureHeight_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels_.data());
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Stops the mip chain at the last level the padding covers.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
        // The vector starts zeroed, so rows below the packed ones are transparent.
        std::vector<unsigned char> full(static_cast<std::size_t>(kWidth) *
                                        static_cast<std::size_t>(rows) * 4);
        std::copy(pixels_.begin(), pixels_.end(), full.begin());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     full.data());
        textureHeight_ = rows;
    }
    // The smaller levels are made from the full-size one, so they must be rebuilt after either
    // kind of upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(activeUnit));
}

// Null for a name not added since the last beginScene(). A later add() can change a frame's v
// coordinates when the texture grows, so a copy of the frame should not be kept across it.
const SpriteFrame* SpriteAtlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

} // namespace rc
