// The browser mixer's WAV reader: what the game's sounds are, and what a bad file may be.
#include "platform/web/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0xFFFE is written as FE FF.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}
// Takes exactly four characters and no terminator, so the tag must be at least four long; "fmt "
// needs its space.
void Tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The defaults describe 16-bit mono PCM (format 1) at 44100 Hz. A case changes only the field it
// is about, so a refusal can be traced to that field.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    std::vector<uint8_t> samples;
    bool extraChunk = false;        // an odd-sized chunk before the data, padded
    uint32_t claimedData = 0;       // the data chunk's length field, 0: the real length
    bool extensible = false;
};

// Writes the chunks in file order and fills in the RIFF length last, once the total is known.
// Without the extra chunk or the extensible format, the samples start at byte 44.
std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    Put32(b, 0);
    Tag(b, "WAVE");
    if (s.extraChunk) {
        Tag(b, "LIST");
        // The length says 3 though four bytes follow, as the padding byte is not counted. A reader
        // that forgets to skip it looks for the next tag one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    Tag(b, "fmt ");
    // The extensible form adds 24 bytes to the plain 16: a 2-byte extension size and the 22 bytes
    // it announces.
    Put32(b, s.extensible ? 40 : 16);
    Put16(b, s.extensible ? 0xFFFE : s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes a second, then bytes a frame: 44100 * 1 * 16 / 8 = 88200 and 2 for the defaults.
    Put32(b, s.rate * s.channels * s.bits / 8);
    Put16(b, uint16_t(s.channels * s.bits / 8));
    Put16(b, s.bits);
    if (s.extensible) {
        Put16(b, 22);
        Put16(b, s.bits);
        Put32(b, 0);
        // The real format code sits in the first two bytes of the 16-byte subformat. The other 14
        // are zero here, so a reader that compared the whole identifier would refuse this file.
        Put16(b, s.format);
        b.insert(b.end(), 14, 0);
    }
    Tag(b, "data");
    Put32(b, s.claimedData ? s.claimedData : uint32_t(s.samples.size()));
    b.insert(b.end(), s.samples.begin(), s.samples.end());
    // The RIFF length leaves out its own tag and length field, 8 bytes; it replaces the 0 written
    // at offset 4.
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

}  // namespace

TEST(WebWav, ReadsWhatTheGameShipsAndItsVariants) {
    struct Case {
        const char* what;
        WavSpec spec;
        int channels;
        size_t frames;
        std::vector<int16_t> samples;
    };
    WavSpec mono16;
    // The pairs read as 1, 32767 and -32768, so both ends of the range and the sign are covered.
    mono16.samples = {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80};
    WavSpec stereo16 = mono16;
    stereo16.channels = 2;
    stereo16.samples = {0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40, 0x00};
    WavSpec eight;
    eight.bits = 8;
    // 8-bit WAV samples are unsigned with silence at 0x80, so each becomes (value - 128) * 256: 0,
    // 32512 and -32768.
    eight.samples = {0x80, 0xFF, 0x00};
    WavSpec padded = mono16;
    padded.extraChunk = true;
    WavSpec extensible = stereo16;
    extensible.extensible = true;
    WavSpec oddTail = stereo16;
    // Nine bytes at four to a stereo frame make two frames, and the ninth byte must be dropped.
    oddTail.samples.push_back(0x55);  // half a frame at the end
    const Case cases[] = {
        {"16-bit mono, as the game's sounds", mono16, 1, 3, {1, 32767, -32768}},
        {"16-bit stereo", stereo16, 2, 2, {16, 32, 48, 64}},
        {"8-bit", eight, 1, 3, {0, 127 * 256, -128 * 256}},
        {"an odd chunk before the data", padded, 1, 3, {1, 32767, -32768}},
        {"the extensible format", extensible, 2, 2, {16, 32, 48, 64}},
        {"half a frame at the end", oddTail, 2, 2, {16, 32, 48, 64}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = MakeWav(c.spec);
        web::WavSound sound;
        std::string reason;
        ASSERT_TRUE(web::DecodeWav(bytes.data(), bytes.size(), sound, reason)) << c.what << ": " << reason;
        EXPECT_EQ(sound.channels, c.channels) << c.what;
        EXPECT_EQ(sound.rate, 44100) << c.what;
        EXPECT_EQ(sound.frames, c.frames) << c.what;
        EXPECT_EQ(sound.samples, c.samples) << c.what;
    }
}

TEST(WebWav, RefusesWhatIsNotAPcmSoundAndReadsNoFurtherThanTheFile) {
    WavSpec good;
    good.samples = {1, 0, 2, 0, 3, 0, 4, 0};
    const std::vector<uint8_t> whole = MakeWav(good);

    WavSpec compressed = good;
    compressed.format = 2;  // ADPCM
    WavSpec tooManyChannels = good;
    tooManyChannels.channels = 200;
    WavSpec noRate = good;
    noRate.rate = 0;
    WavSpec twelveBits = good;
    twelveBits.bits = 12;
    WavSpec empty = good;
    empty.samples.clear();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cuts fall inside the WAVE tag (10), right after it (12) and inside the format chunk
    // (30), which runs to byte 36. The empty vector may hand over a null pointer, so a length of 0
    // has to be refused before anything is read.
    std::vector<Case> cases = {
        {"nothing", {}},
        {"a header cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 10)},
        {"no format chunk", std::vector<uint8_t>(whole.begin(), whole.begin() + 12)},
        {"the format chunk cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 30)},
        {"compressed samples", MakeWav(compressed)},
        {"200 channels", MakeWav(tooManyChannels)},
        {"a rate of 0", MakeWav(noRate)},
        {"12-bit samples", MakeWav(twelveBits)},
        {"no samples", MakeWav(empty)},
        {"not RIFF", std::vector<uint8_t>(12, 'x')},
    };
    for (const Case& c : cases) {
        web::WavSound sound;
        std::string reason;
        // A refusal must also say why and leave no samples behind.
        EXPECT_FALSE(web::DecodeWav(c.bytes.data(), c.bytes.size(), sound, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_TRUE(sound.samples.empty()) << c.what;
    }

    // A data chunk claiming far more than the file holds: the samples there, nothing beyond.
    WavSpec lying = good;
    // About two thousand million bytes claimed against 8 present: the reader must go by the file's
    // size, which leaves 4 mono frames.
    lying.claimedData = 0x7FFFFFF0;
    const std::vector<uint8_t> bytes = MakeWav(lying);
    web::WavSound sound;
    std::string reason;
    ASSERT_TRUE(web::DecodeWav(bytes.data(), bytes.size(), sound, reason)) << reason;
    EXPECT_EQ(sound.frames, 4u);
    // Cut anywhere inside the samples, whole frames only.
    for (size_t cut = whole.size() - 8; cut < whole.size(); ++cut) {
        web::WavSound part;
        const bool ok = web::DecodeWav(whole.data(), cut, part, reason);
        // The whole file is 52 bytes, so the cuts run from 44 to 51. At 44 and 45 there is no
        // complete frame and the file is refused; 46 gives one frame, and 51 gives 7 / 2 = 3.
        EXPECT_EQ(ok, cut >= whole.size() - 6) << cut;
        if (ok) EXPECT_EQ(part.frames, (cut - (whole.size() - 8)) / 2) << cut;
    }
}
