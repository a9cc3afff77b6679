/*
 * Turns a WAV file held in memory into 16-bit samples. One pass over the chunks notes the format
 * and where the first data chunk lies; the format is judged and samples are converted only after
 * it, so the two chunks may come in either order.
 */
#include "platform/web/wav.h"

namespace web {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxRate = 384000;

// Built byte by byte, so the little-endian fields may lie at any address.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

}  // namespace

bool DecodeWav(const uint8_t* bytes, size_t size, WavSound& out, std::string& reason) {
    // Cleared first, so a failure leaves an empty sound rather than the previous one.
    out = WavSound();
    if (!bytes || size < 12 || !Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE")) {
        reason = "not a RIFF WAVE file";
        return false;
    }
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes + at;
        const size_t length = U32(chunk + 4);
        const size_t available = size - at - 8;
        // A chunk that claims more than the file holds is cut to the bytes present.
        const size_t body = length < available ? length : available;
        if (Tag(chunk, "fmt ")) {
            if (body < 16) {
                reason = "the format chunk is too short";
                return false;
            }
            uint16_t format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible form names its sample format by a GUID whose first two bytes are
            // the plain format's code.
            if (format == kFormatExtensible && body >= 26) format = U16(chunk + 8 + 24);
            if (format != kFormatPcm) {
                reason = "not PCM samples";
                return false;
            }
        } else if (Tag(chunk, "data") && !data) {
            data = chunk + 8;
            dataSize = body;
        }
        // Leaving here keeps the step below inside the file and stops a huge length from wrapping
        // it. A length of 5 advances by 8 + 5 + 1 = 14.
        if (length >= available) break;
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
    if (channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxRate ||
        (bits != 8 && bits != 16)) {
        reason = channels == 0 ? "no format chunk" : "an unsupported sample format";
        return false;
    }
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    // Division drops a partial last frame: 10 bytes of 16-bit stereo, 4 bytes a frame, give 2
    // frames.
    const size_t frames = data ? dataSize / frameBytes : 0;
    if (frames == 0) {
        reason = "no samples";
        return false;
    }
    out.channels = channels;
    out.rate = int(rate);
    out.frames = frames;
    out.samples.resize(frames * size_t(channels));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        out.samples[i] = bits == 16 ? int16_t(U16(data + 2 * i))
                                    : int16_t((int(data[i]) - 128) * 256);
    }
    return true;
}

}  // namespace web
