/*
 * Walks an MP3 from its first frame to its last and accepts it only if each frame header fits one
 * narrow format. CheckMp3File reads the whole file into memory and passes the bytes to CheckMp3,
 * which skips the tags at both ends and hops from frame to frame by computed length. The first
 * mismatch ends the walk with a reason.
 */
#include "audio/mp3_check.h"

#include "files/paths.h"

#include <cstdio>
#include <vector>

namespace {

// Kilobits per second of MPEG-1 Layer III by the header's index; 0 and 15 are not allowed.
const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr long kMaxFileSize = 64L * 1024 * 1024;

}  // namespace

bool CheckMp3(const unsigned char* data, size_t size, std::string& reason) {
    size_t pos = 0;
    if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        const unsigned char* s = data + 6;
        if ((s[0] | s[1] | s[2] | s[3]) & 0x80) {
            reason = "bad ID3 tag size";
            return false;
        }
        // The tag size holds seven bits per byte: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257. The
        // size leaves out the 10-byte header and the optional 10-byte footer. A size running past
        // the file puts pos beyond end, so the loop is skipped and "no frames" is reported.
        size_t tag = (size_t(s[0]) << 21) | (size_t(s[1]) << 14) | (size_t(s[2]) << 7) | s[3];
        pos = 10 + tag + ((data[5] & 0x10) ? 10 : 0);
    }
    // A trailing ID3v1 tag is 128 bytes that start with "TAG".
    size_t end = size;
    if (end >= pos + 128 && data[end - 128] == 'T' && data[end - 127] == 'A' && data[end - 126] == 'G') {
        end -= 128;
    }
    int frames = 0;
    while (pos < end) {
        if (end - pos < 4) {
            reason = "a frame cut short";
            return false;
        }
        const unsigned char* h = data + pos;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
            reason = "not an MPEG frame at byte " + std::to_string(pos);
            return false;
        }
        const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
        const int bitrate = kBitrates[h[2] >> 4], rate = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
        const int channelMode = h[3] >> 6;
        if (version != 3 || layer != 1) {
            reason = "not MPEG-1 Layer III";
            return false;
        }
        if (bitrate == 0 || rate != 0) {
            reason = "not 44.1 kHz at a fixed bitrate";
            return false;
        }
        if (channelMode == 3) {
            reason = "mono (the mixer plays stereo only)";
            return false;
        }
        // Integer division drops the fraction: 128 kbit/s gives 417 bytes, or 418 with padding.
        // The smallest bitrate still gives 104, so pos always advances.
        const size_t length = size_t(144 * bitrate * 1000 / 44100 + padding);
        if (length > end - pos) {
            reason = "a frame cut short";
            return false;
        }
        pos += length;
        ++frames;
    }
    if (frames == 0) {
        reason = "no frames";
        return false;
    }
    return true;
}

bool CheckMp3File(const std::string& path, std::string& reason) {
    FILE* f = OpenRegularFile(path);
    if (!f) {
        reason = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    // An empty file fails here too, as "cannot read".
    if (size > 0 && size <= kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    } else {
        ok = false;
    }
    std::fclose(f);
    if (!ok) {
        reason = "cannot read " + path;
        return false;
    }
    if (!CheckMp3(bytes.data(), bytes.size(), reason)) {
        reason = path + ": " + reason;
        return false;
    }
    return true;
}
