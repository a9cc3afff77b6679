// The benchmark's stand-in for OpenGL ES: the program defines the entry points the game calls,
// so each call either goes on to the real driver (the default, and the way the game draws
// through real OpenGL) or is written compactly into a recording (the way the game's own cost is
// measured without the driver's). A recording holds, frame by frame, every call with its
// arguments and a copy of the vertex and index data each draw reads, so that Replay can send
// the exact same stream to the real driver from a minimal loop: the floor the game's own
// drawing is measured against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace glstream {

struct FrameStats {
    uint32_t calls = 0;     // GL calls of the game in the frame
    uint32_t draws = 0;     // glDrawElements and glDrawArrays among them
    uint32_t vertices = 0;  // vertices those draws read (one per index)
};

// An array that only grows at its end, without filling what it adds: the recorder writes
// every word once, and a vector's resize would clear it first.
template <typename T>
class Stream {
public:
    Stream() = default;
    ~Stream() { std::free(items_); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Room for n more items at the end, left as they are.
    T* Extend(size_t n) {
        if (size_ + n > capacity_) {
            size_t capacity = capacity_ ? capacity_ * 2 : 4096;
            while (capacity < size_ + n) capacity *= 2;
            T* grown = static_cast<T*>(std::realloc(items_, capacity * sizeof(T)));
            if (!grown) std::abort();
            items_ = grown;
            capacity_ = capacity;
        }
        T* at = items_ + size_;
        size_ += n;
        return at;
    }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    T* data() { return items_; }
    const T* data() const { return items_; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    bool operator==(const Stream& other) const {
        return size_ == other.size_ && (size_ == 0 || std::memcmp(items_, other.items_, size_ * sizeof(T)) == 0);
    }
    bool operator!=(const Stream& other) const { return !(*this == other); }

private:
    T* items_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Grown while recording and kept: a frame recorded into a recording that has held one as
// large touches no heap.
struct Recording {
    Stream<uint32_t> words;  // calls: a header word (op, argument count) and the arguments
    Stream<uint8_t> data;    // vertex, texture-coordinate and index data the draws read
    struct Frame {
        size_t wordsEnd = 0;
        size_t dataEnd = 0;
        FrameStats stats;
    };
    std::vector<Frame> frames;
    // Calls that only a live driver can answer (texture names and uploads) made while
    // recording: none is expected in a warm frame, and a replay cannot reproduce them.
    uint32_t resourceCalls = 0;

    void Clear();
    bool SameStream(const Recording& other) const;
};

// Starts writing every call into recording (cleared first, its capacity kept) until Stop.
void Record(Recording* recording);
// Ends the current frame of the recording that is being written.
void EndFrame();
void Stop();
bool IsRecording();

// True once the real driver's entry points were found (a GL context may still be missing).
bool HaveDriver();
// Sends frame i of the recording to the real driver, as the game sent it.
void Replay(const Recording& recording, size_t frame);
// The real driver's glFinish: a frame's drawing is done when it returns.
void Finish();

}  // namespace glstream
