#pragma once
// Sound files decoded from their bytes in memory: OGG Vorbis, WAV and the other formats
// libsndfile reads. This and SoundFile.cpp are the only files that use libsndfile.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rc {

struct SoundFormat {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

// Decodes one sound file from the start; each voice that streams its clip has its own.
class SoundDecoder {
public:
    // Null, with the reason in error, when the bytes are not a sound file it can read (or
    // hold no frames, or more than 8 channels).
    static std::unique_ptr<SoundDecoder> open(std::shared_ptr<const std::string> bytes,
                                              std::string& error);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    const SoundFormat& format() const { return format_; }
    // Decodes up to `frames` frames, channels interleaved, into out; returns how many. Fewer
    // only at the end of the file; 0 once there.
    std::size_t read(float* out, std::size_t frames);
    // Back to the first frame.
    void rewind();

private:
    struct Memory;
    SoundDecoder() = default;
    std::unique_ptr<Memory> memory_;
    void* file_ = nullptr; // SNDFILE*
    SoundFormat format_;
};

} // namespace rc
