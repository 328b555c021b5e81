/*
 * Decodes sound files held in memory, handing libsndfile a set of callbacks in place of a disk
 * file. open() builds a decoder around the shared bytes and checks what libsndfile found; read()
 * and rewind() then move through it. Each decoder has its own read position, so several can share
 * the same bytes.
 */
#include "render/SoundFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sndfile.h>

namespace rc {

// libsndfile reads through these callbacks from the bytes the clip holds, so a streamed clip
// never touches the disk while it plays.
struct SoundDecoder::Memory {
    // Shared ownership keeps the bytes alive as long as a decoder reads them.
    std::shared_ptr<const std::string> bytes;
    sf_count_t position = 0;

    static Memory& of(void* user) { return *static_cast<Memory*>(user); }
    static sf_count_t length(void* user) { return static_cast<sf_count_t>(of(user).bytes->size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        Memory& m = of(user);
        // Any other whence counts from the start. The result is clamped to the file, so read()
        // never starts outside the bytes.
        const sf_count_t base = whence == SEEK_CUR   ? m.position
                                : whence == SEEK_END ? length(user)
                                                     : 0;
        m.position = std::clamp<sf_count_t>(base + offset, 0, length(user));
        return m.position;
    }
    static sf_count_t read(void* out, sf_count_t count, void* user) {
        Memory& m = of(user);
        // Gives what is left when more is asked: with 100 bytes to go and 4096 wanted it copies
        // 100, and at the end 0.
        const sf_count_t n = std::clamp<sf_count_t>(length(user) - m.position, 0, count);
        std::memcpy(out, m.bytes->data() + m.position, static_cast<std::size_t>(n));
        m.position += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return of(user).position; }
};

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::shared_ptr<const std::string> bytes,
                                                 std::string& error) {
    // One table serves every decoder, as it holds only functions; the Memory pointer passed beside
    // it tells them apart.
    static SF_VIRTUAL_IO io{&Memory::length, &Memory::seek, &Memory::read, &Memory::write,
                            &Memory::tell};
    std::unique_ptr<SoundDecoder> d(new SoundDecoder());
    // On the heap, because libsndfile keeps this address until the file is closed.
    d->memory_ = std::make_unique<Memory>();
    d->memory_->bytes = std::move(bytes);
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, d->memory_.get());
    if (!file) {
        // No handle exists after a failed open, so the reason is asked for with null.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    // Stored before the checks below, so that a rejected file is still closed by the destructor.
    d->file_ = file;
    d->format_ = {info.channels, info.samplerate, info.frames};
    if (info.frames <= 0 || info.channels < 1 || info.channels > 8 || info.samplerate <= 0) {
        error = "it holds no sound (" + std::to_string(info.frames) + " frames of " +
                std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                " Hz)";
        return nullptr;
    }
    return d;
}

SoundDecoder::~SoundDecoder() {
    // Null when the open failed. The members outlive this body, so memory_ is still there while
    // libsndfile closes.
    if (file_) {
        sf_close(static_cast<SNDFILE*>(file_));
    }
}

// Counts are in frames, so out needs room for frames times channels floats.
std::size_t SoundDecoder::read(float* out, std::size_t frames) {
    const sf_count_t n =
        sf_readf_float(static_cast<SNDFILE*>(file_), out, static_cast<sf_count_t>(frames));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void SoundDecoder::rewind() {
    sf_seek(static_cast<SNDFILE*>(file_), 0, SEEK_SET);
}

} // namespace rc
