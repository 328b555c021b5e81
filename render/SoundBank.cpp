/*
 * Loads a folder of sound files into named clips and reads them back as interleaved floats at one
 * sample rate. The SoundBank constructor lists the files, reads the settings, then opens each
 * file, and makeClip() either decodes it whole or keeps its bytes for streaming. ClipReader picks
 * its path by whether the clip holds a file: it copies from the decoded samples, or pulls from a
 * decoder of its own through RateConverter. Clips are shared and const, so several readers can
 * play one clip, each with its own position.
 */
#include "render/SoundBank.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rc {

namespace fs = std::filesystem;

// A decoder's frames at another sample rate, by linear interpolation between neighbouring
// frames; at the file's own rate they pass straight through. Looping rewinds the decoder, and
// the interpolation runs on across the seam.
class RateConverter {
public:
    // The initialisers read decoder_ and channels_, so those members must stay declared before
    // step_ and buffer_. step_ is how many file frames one output frame advances: a 44100 Hz file
    // played at 48000 Hz gives 0.91875.
    RateConverter(std::unique_ptr<SoundDecoder> decoder, int outputRate)
        : decoder_(std::move(decoder)), channels_(decoder_->format().channels),
          step_(static_cast<double>(decoder_->format().sampleRate) / outputRate),
          buffer_(kBlock * static_cast<std::size_t>(channels_)) {}

    std::size_t read(float* out, std::size_t frames, bool loop) {
        // The exact comparison is enough: equal rates divide to exactly 1. The buffer and
        // position_ stay unused on this path.
        if (step_ == 1.0) {
            return readFile(out, frames, loop);
        }
        const auto ch = static_cast<std::size_t>(channels_);
        std::size_t written = 0;
        while (written < frames) {
            // Interpolating needs the frames on both sides of the position.
            while (position_ + 1 >= static_cast<double>(buffered_)) {
                // A refill may bring only a few frames, so the loop checks again. When nothing
                // more comes, the count so far is returned, and a later call without looping
                // returns 0.
                if (!refill(loop)) {
                    return written;
                }
            }
            // Position 10.25 takes three quarters of frame 10 and one quarter of frame 11.
            const auto i = static_cast<std::size_t>(position_);
            const auto t = static_cast<float>(position_ - static_cast<double>(i));
            for (std::size_t c = 0; c < ch; ++c) {
                const float a = buffer_[i * ch + c], b = buffer_[(i + 1) * ch + c];
                out[written * ch + c] = a + (b - a) * t;
            }
            ++written;
            position_ += step_;
        }
        return written;
    }

private:
    static constexpr std::size_t kBlock = 2048;

    // Keeps the frames from the position on, fills the rest of the buffer from the file.
    bool refill(bool loop) {
        const auto ch = static_cast<std::size_t>(channels_);
        // A step above 1 can carry the position past the buffer's end, hence the min: with 2048
        // frames buffered and position 2048.7, all 2048 are dropped and 0.7 remains.
        const auto done = std::min(static_cast<std::size_t>(position_), buffered_);
        const std::size_t kept = buffered_ - done;
        // read() calls this only when the position has reached the last buffered frame, so at most
        // one frame is kept. It becomes frame 0, the left neighbour of the first new frame, which
        // keeps block edges and loop seams smooth.
        std::memmove(buffer_.data(), buffer_.data() + done * ch, kept * ch * sizeof(float));
        position_ -= static_cast<double>(done);
        const std::size_t got = readFile(buffer_.data() + kept * ch, kBlock - kept, loop);
        buffered_ = kept + got;
        return got > 0;
    }

    std::size_t readFile(float* out, std::size_t frames, bool loop) {
        const auto ch = static_cast<std::size_t>(channels_);
        std::size_t n = 0;
        bool rewound = false;
        while (n < frames) {
            const std::size_t got = decoder_->read(out + n * ch, frames - n);
            if (got > 0) {
                n += got;
                // Frames arrived, so the next end of file may rewind again; a short clip can loop
                // several times within one call.
                rewound = false;
            } else if (loop && !rewound) {
                decoder_->rewind();
                rewound = true; // a file that yields nothing after a rewind ends the loop
            } else {
                break;
            }
        }
        return n;
    }

    std::unique_ptr<SoundDecoder> decoder_;
    int channels_;
    double step_;
    std::vector<float> buffer_;
    std::size_t buffered_ = 0;
    double position_ = 0; // in frames of buffer_
};

// The clip must not be null. A stream that fails to open leaves stream_ null, and read() then
// returns 0 from the start.
ClipReader::ClipReader(std::shared_ptr<const Clip> clip, int sampleRate) : clip_(std::move(clip)) {
    if (clip_->file) {
        std::string error;
        if (auto decoder = SoundDecoder::open(clip_->file, error)) {
            stream_ = std::make_unique<RateConverter>(std::move(decoder), sampleRate);
        }
    }
}

// Defined here, where RateConverter is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ClipReader::~ClipReader() = default;

std::size_t ClipReader::read(float* out, std::size_t frames, bool loop) {
    if (clip_->file) {
        return stream_ ? stream_->read(out, frames, loop) : 0;
    }
    const auto ch = static_cast<std::size_t>(clip_->channels);
    const std::size_t total = clip_->samples.size() / ch;
    std::size_t n = 0;
    // Without the check on total, a looping clip with no samples would spin here for ever.
    while (n < frames && total > 0) {
        if (cursor_ >= total) {
            if (!loop) {
                break;
            }
            cursor_ = 0;
        }
        // Copies up to the clip's end at most. With 1000 frames, the cursor at 900 and 512 wanted,
        // a looping clip gives 100, wraps, then gives 412.
        const std::size_t take = std::min(frames - n, total - cursor_);
        std::copy_n(clip_->samples.data() + cursor_ * ch, take * ch, out + n * ch);
        n += take;
        cursor_ += take;
    }
    return n;
}

namespace {

// What a clip without a file plays: 15 ms of a falling 2 kHz blip.
std::shared_ptr<const Clip> makeClick(int rate) {
    auto click = std::make_shared<Clip>();
    click->name = "missing-clip click";
    // 720 samples at 48000 Hz. The clip keeps the defaults of one channel and no placing.
    const auto n = static_cast<std::size_t>(0.015 * rate);
    click->samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The decay reaches e^-5, under 1% of the starting level, by the end, so the blip does not
        // stop abruptly.
        click->samples[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 2000 * t) *
                                               std::exp(-t / 0.003));
    }
    return click;
}

// Null means the file could not be opened; an empty file gives an empty string instead.
std::shared_ptr<const std::string> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::make_shared<const std::string>(std::move(bytes).str());
}

} // namespace

SoundBank::SoundBank(const fs::path& folder, int sampleRate, Log& log)
    : sampleRate_(sampleRate), log_(log), click_(makeClick(sampleRate)) {
    // An empty path is accepted without a message here; clip() still reports each name when it is
    // first asked for.
    if (folder.empty()) {
        return;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        log_.error("audio: there is no sounds folder " + folder.string() +
                   "; every clip plays a click");
        return;
    }
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const fs::path ext = e.path().extension();
        // The extension is compared exactly, so NAME.OGG is passed over.
        if (e.is_regular_file(ec) && (ext == ".ogg" || ext == ".wav")) {
            paths.push_back(e.path());
        }
    }
    std::sort(paths.begin(), paths.end()); // NAME.ogg before NAME.wav
    if (!paths.empty()) {
        // Must come before the loop below, since makeClip() copies the settings into each clip. A
        // folder without sounds does not complain about a missing sounds.json.
        readSettings(folder / "sounds.json");
    }
    for (const fs::path& path : paths) {
        const std::string name = path.stem().string();
        // Only a clip that was opened counts here, so NAME.wav is still tried after a NAME.ogg
        // that could not be.
        if (clips_.count(name)) {
            log_.error("audio: " + path.string() + " is ignored: clip '" + name +
                       "' plays the file of the same name before it");
            continue;
        }
        // Stands when the bytes cannot be read; open() replaces it with its own reason.
        std::string problem = "it cannot be read";
        if (auto bytes = readBytes(path)) {
            if (auto decoder = SoundDecoder::open(bytes, problem)) {
                // Taken before the decoder is moved away.
                lengths_[name] = decoder->format().seconds();
                clips_[name] = makeClip(name, std::move(bytes), std::move(decoder));
                continue;
            }
        }
        log_.error("audio: " + path.string() + " is not a sound file we can play (" + problem +
                   "); clip '" + name + "' plays a click");
        // Keeps clip() from reporting the same name again.
        reported_.insert(name);
    }
}

void SoundBank::readSettings(const fs::path& manifest) {
    const std::string where = "audio: " + manifest.string();
    auto bytes = readBytes(manifest);
    if (!bytes) {
        log_.error(where + " is missing; every clip is heard unplaced");
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") ||
        !doc["clips"].is_object()) {
        log_.error(where + ": expected a JSON object with an object \"clips\"; every clip is "
                           "heard unplaced");
        return;
    }
    for (const auto& [name, entry] : doc["clips"].items()) {
        const std::string at = where + ": clips." + name;
        if (!entry.is_object()) {
            log_.error(at + ": expected an object");
            continue;
        }
        // Starts from the defaults, so an entry need only name what differs. An entry with any bad
        // field is dropped whole, and its clip keeps the defaults.
        ClipSettings s;
        if (auto it = entry.find("placed"); it != entry.end()) {
            if (!it->is_boolean()) {
                log_.error(at + ".placed: expected true or false");
                continue;
            }
            s.placed = it->get<bool>();
        }
        bool ok = true;
        for (auto [field, value] : {std::pair{"near", &s.near}, std::pair{"far", &s.far}}) {
            if (auto it = entry.find(field); it != entry.end()) {
                if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 1e6) {
                    log_.error(at + "." + field + ": expected metres above 0");
                    ok = false;
                } else {
                    *value = it->get<float>();
                }
            }
        }
        // Compares after the defaults are filled in: an entry with only "near": 150 fails, because
        // far is still 120.
        if (ok && s.far <= s.near) {
            log_.error(at + ": 'far' must lie beyond 'near'");
            ok = false;
        }
        if (ok) {
            settings_[name] = s;
        }
    }
}

std::shared_ptr<const Clip> SoundBank::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        return it->second;
    }
    // insert() reports true only the first time, so a sound asked for repeatedly logs one line.
    if (reported_.insert(name).second) {
        log_.error("audio: clip '" + name + "' has no sound file (" + name + ".ogg or " + name +
                   ".wav); it plays a click");
    }
    return click_;
}

std::shared_ptr<const Clip> SoundBank::makeClip(const std::string& name,
                                                std::shared_ptr<const std::string> bytes,
                                                std::unique_ptr<SoundDecoder> decoder) const {
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    if (auto s = settings_.find(name); s != settings_.end()) {
        clip->settings = s->second;
    }
    // Copied out, because the decoder is moved into the converter below.
    const SoundFormat format = decoder->format();
    clip->channels = format.channels;
    // The clip keeps the file's bytes and no samples; this decoder is dropped and each ClipReader
    // opens its own. At exactly 10 seconds a clip is still decoded whole, which for stereo at
    // 48000 Hz takes 3.84 MB.
    if (format.seconds() > kStreamSeconds) {
        clip->file = std::move(bytes);
        return clip;
    }
    // Decoded whole at the bank's rate, through the same converter a stream plays through.
    RateConverter converter(std::move(decoder), sampleRate_);
    const auto ch = static_cast<std::size_t>(clip->channels);
    std::vector<float> block(4096 * ch);
    // The last block is usually short, so only the n frames just read are appended; 0 frames ends
    // the loop.
    while (std::size_t n = converter.read(block.data(), 4096, false)) {
        clip->samples.insert(clip->samples.end(), block.begin(),
                             block.begin() + static_cast<std::ptrdiff_t>(n * ch));
    }
    return clip;
}

} // namespace rc
