#pragma once
// The game's sounds for the window: clip names resolved to the files of one folder
// (assets/sounds/NAME.ogg, or NAME.wav), with how each clip is heard from that folder's
// sounds.json. Only names of files found in the folder resolve, so a clip name never becomes
// a path. The bank reads every file when it is made and decodes each short clip then, so that
// no frame of play waits for a decoder; a clip longer than kStreamSeconds (the music) is never
// decoded whole: each voice decodes it as it plays.
//
// A clip without a readable file plays a short click instead, and the log says so once per
// name: a missing sound is heard, never silently skipped.

#include "render/SoundFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rc {

class Log;
class RateConverter;

// How a clip is heard (sounds.json). A placed clip is heard where its source is: panned to
// the listener's side of it, at full volume within `near` metres, quieter farther away and
// silent beyond `far`. Any other clip is heard alike wherever its source stands.
struct ClipSettings {
    bool placed = false;
    float near = 10;
    float far = 120;
};

struct Clip {
    std::string name;
    ClipSettings settings;
    int channels = 1;
    std::vector<float> samples;              // a decoded clip, at the bank's rate, interleaved
    std::shared_ptr<const std::string> file; // a streamed clip's file, decoded as it plays
};

// Reads a clip from its start at one sample rate: its decoded samples, or, for a streamed
// clip, a decoder of its own, converted to the rate as it goes.
class ClipReader {
public:
    ClipReader(std::shared_ptr<const Clip> clip, int sampleRate);
    ~ClipReader();
    const Clip& clip() const { return *clip_; }
    // Up to `frames` frames, interleaved in the clip's channels; fewer only when a clip that
    // does not loop has ended (then 0 from there on).
    std::size_t read(float* out, std::size_t frames, bool loop);

private:
    std::shared_ptr<const Clip> clip_;
    std::size_t cursor_ = 0;                // in frames of clip_->samples
    std::unique_ptr<RateConverter> stream_; // streamed clips only
};

class SoundBank {
public:
    static constexpr double kStreamSeconds = 10;

    // Reads the folder's sound files and sounds.json; every problem goes to the log (a folder
    // that does not exist included), none stops the game.
    SoundBank(const std::filesystem::path& folder, int sampleRate, Log& log);

    // The clip for a name; the click when the name has no readable file.
    std::shared_ptr<const Clip> clip(const std::string& name);
    // True when the name has a readable file.
    bool has(const std::string& name) const { return clips_.count(name) > 0; }
    // Seconds of every clip with a readable file.
    const std::map<std::string, double>& lengths() const { return lengths_; }

private:
    void readSettings(const std::filesystem::path& manifest);
    std::shared_ptr<const Clip> makeClip(const std::string& name,
                                         std::shared_ptr<const std::string> bytes,
                                         std::unique_ptr<SoundDecoder> decoder) const;

    int sampleRate_;
    Log& log_;
    std::map<std::string, ClipSettings> settings_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    std::map<std::string, double> lengths_;
    std::set<std::string> reported_; // names whose missing file the log has told
    std::shared_ptr<const Clip> click_;
};

} // namespace rc
