/*
 * Writes small PNG files into a temporary application folder, loads them through
 * Renderer::GetTexture and checks the texture against what the GL recorder kept of the calls. The
 * pixels made in memory are the reference: after writing, decoding, padding to powers of two and
 * upload, the recorded texels must still equal them. The recorder's state outlives a single test,
 * so the fixture resets it before making each renderer, and call counts start from there. Damaged
 * files are loaded first in a child process under a time limit, then in the test's own process.
 * The last tests skip the renderer and hand bytes straight to the PNG framing check.
 */
#include "engine/png_check.h"
#include "engine/renderer.h"
#include "engine/texture.h"

#include "platform/gles.h"
#include "platform/png_writer.h"
#include "tests/unit/gl_recorder.h"
#include "tests/unit/temp_app_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Distinct colours and every kind of alpha (0, 255 and values between), so that a blit that
// blends instead of copying, or a row or channel out of place, shows.
std::vector<uint8_t> Pattern(int width, int height) {
    // The cast comes first so that the whole product is computed as size_t rather than int.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 7 + 1);
            p[1] = uint8_t(y * 13 + 2);
            p[2] = uint8_t((x + y) * 3);
            // Alpha is 0 at (0,0), where the colour bytes are 1, 2 and 0, so a blending copy would
            // lose them. At (0,15) it is 15 * 17 = 255, and most other texels fall between.
            p[3] = uint8_t((x * 31 + y * 17) % 256);
        }
    }
    return rgba;
}

// A file that cannot be opened gives an empty vector, the same as a file of no bytes.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held; an empty vector leaves a file of no bytes, which is one of the
// undecodable cases below.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The checksum PNG puts at the end of each chunk: the register starts with all bits set, takes
// each byte lowest bit first through the reflected polynomial, and is inverted at the end.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = ~0u;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The header chunk is 4 bytes of length, 4 of type, 13 of data and 4 of checksum, 25 in all, so
// the next chunk starts at offset 33.
constexpr size_t kSignatureAndHeader = 8 + 25;  // the signature and the IHDR chunk
// Length, type and checksum take 12 bytes, and the body built below takes 10.
constexpr size_t kTextChunkSize = 12 + 10;

// The file with an ancillary tEXt chunk right after its header, as image editors write them.
std::vector<uint8_t> WithTextChunk(std::vector<uint8_t> png) {
    // Keyword, zero separator and text are 7 + 1 + 2 = 10 bytes. The array also holds the
    // literal's own terminator, so the copy stops at body + 10 instead of using sizeof.
    const char body[] = "Comment\0hi";
    std::vector<uint8_t> chunk = {0, 0, 0, 10, 't', 'E', 'X', 't'};
    chunk.insert(chunk.end(), body, body + 10);
    // The checksum covers the type and the data but not the length, hence the skip of the first 4
    // bytes.
    const uint32_t crc = Crc32(chunk.data() + 4, chunk.size() - 4);
    // PNG stores its numbers with the highest byte first, so the shifts run 24, 16, 8, 0.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
    png.insert(png.begin() + long(kSignatureAndHeader), chunk.begin(), chunk.end());
    return png;
}

// Runs work in a child process and reports whether it ended within the time; a decoder that
// loops for ever then fails the test instead of hanging the run.
bool FinishesWithin(std::chrono::seconds limit, const std::function<void()>& work) {
    // The child works on a copy of the parent's memory: it can use everything the work captured by
    // reference, but whatever it loads or records is not seen by the parent.
    const pid_t child = fork();
    if (child == 0) {
        work();
        // Leaves at once, without exit handlers or destructors; returning instead would let the
        // child carry on with the rest of the test run as a second copy.
        _exit(0);
    }
    if (child < 0) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG the call returns 0 while the child is still running, so the loop polls every 5
    // ms until it ends or the limit passes.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // This wait blocks, but not for long after SIGKILL, and it collects the child so that
            // no zombie stays behind.
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal, such as a crash in the decoder, did not exit normally and so
    // counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives each test its own folder, a freshly reset recorder and a renderer with no textures cached.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Root().empty());
        std::filesystem::create_directories(Graphics());
        // The reset comes before the renderer is made, so that nothing recorded by an earlier test
        // enters this one's counts.
        glrec::Reset();
        renderer = std::make_unique<Renderer>();
    }
    void TearDown() override { renderer.reset(); }

    std::string Graphics() const { return folder.App() + "Graphics/"; }

    // A picture of the given size in Graphics/name; its pixels are returned.
    std::vector<uint8_t> WritePicture(const std::string& name, int width, int height) {
        // The check after this is an EXPECT because a fatal assertion can only be used in a
        // function returning void.
        std::vector<uint8_t> rgba = Pattern(width, height);
        EXPECT_TRUE(standin::WritePngRgba(Graphics() + name, rgba.data(), width, height));
        return rgba;
    }

    // The PNG writer works on a path, so the bytes take a detour through a scratch file, removed
    // again before the test writes its own files.
    std::vector<uint8_t> PictureBytes(int width, int height) {
        WritePicture("scratch.png", width, height);
        std::vector<uint8_t> bytes = ReadAll(Graphics() + "scratch.png");
        std::filesystem::remove(Graphics() + "scratch.png");
        return bytes;
    }

    // Declared before the renderer, and so destroyed after it.
    TempAppFolder folder{"texture"};
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TextureTest, PaddingKeepsThePictureAndItsAlphaExactly) {
    // Each side grows to the next power of two on its own: 100x30 becomes 128x32, and 5x16 becomes
    // 8x16. A side that already is one, like the 1, 2 and 16 here, stays as it is.
    const struct {
        int width, height, paddedWidth, paddedHeight;
    } cases[] = {{100, 30, 128, 32}, {1, 1, 1, 1}, {2, 3, 2, 4}, {5, 16, 8, 16}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(name);
        const std::vector<uint8_t> picture = WritePicture(name, c.width, c.height);
        Texture* t = renderer->GetTexture(name, false, true);
        ASSERT_NE(t, nullptr);
        // The texture reports the picture's own size; the padded size shows in the upload.
        EXPECT_EQ(t->width, c.width);
        EXPECT_EQ(t->height, c.height);
        ASSERT_GT(t->glName, 0);
        const glrec::Texture* uploaded = glrec::FindTexture(unsigned(t->glName));
        ASSERT_NE(uploaded, nullptr);
        ASSERT_EQ(uploaded->width, c.paddedWidth);
        ASSERT_EQ(uploaded->height, c.paddedHeight);
        int wrong = 0;
        for (int y = 0; y < c.paddedHeight; ++y) {
            for (int x = 0; x < c.paddedWidth; ++x) {
                // The two buffers have different row lengths: the upload steps by the padded
                // width, the picture by its own. For 100x30 the texel (0,1) is number 128 in the
                // one and number 100 in the other.
                const uint8_t* got = &uploaded->pixels[(size_t(y) * c.paddedWidth + x) * 4];
                const bool inside = x < c.width && y < c.height;
                const uint8_t* want = inside ? &picture[(size_t(y) * c.width + x) * 4] : nullptr;
                // Differences are counted rather than asserted one by one, since a single fault
                // could otherwise print thousands of failures for the 128x32 case.
                for (int k = 0; k < 4; ++k) wrong += got[k] != (want ? want[k] : 0);
            }
        }
        EXPECT_EQ(wrong, 0) << "bytes differing from the picture and its transparent padding";
    }
}

TEST_F(TextureTest, APictureWithoutAlphaIsOpaque) {
    const uint8_t rgb[3 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90,
                                    1,  2,  3,  4,  5,  6,  7,  8,  9};
    ASSERT_TRUE(standin::WritePng(Graphics() + "rgb.png", rgb, 3, 2));
    Texture* t = renderer->GetTexture("rgb.png", false, false);
    const glrec::Texture* uploaded = glrec::FindTexture(unsigned(t->glName));
    ASSERT_NE(uploaded, nullptr);
    // The width of 3 is padded to 4, so column 3 is padding, while the height of 2 needs none.
    ASSERT_EQ(uploaded->width, 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = &uploaded->pixels[(size_t(y) * 4 + x) * 4];
            // Opaque applies to the picture alone: its three columns get alpha 255, and the
            // padding column stays at 0.
            EXPECT_EQ(p[3], x < 3 ? 255 : 0) << x << "," << y;
            if (x < 3) {
                EXPECT_EQ(p[0], rgb[(y * 3 + x) * 3]);
            }
        }
    }
}

// What of a picture can show is found as it loads: where its alpha is above 0, and where any
// colour is (blending one and one shows colour whatever the alpha); the padding has neither.
TEST_F(TextureTest, TheInkOfAPictureIsFoundAsItLoads) {
    std::vector<uint8_t> rgba(100 * 30 * 4, 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            uint8_t* p = &rgba[size_t((y * 100 + x) * 4)];
            // Colour covers x 0 to 79 and y 1 to 29. Right and bottom are exclusive, so its ink is
            // expected as 0, 1, 80, 30; the bottom is 30 and not the padded 32.
            if (x < 80 && y >= 1) p[1] = 9;  // colour without alpha
            // Alpha covers x 20 to 59 and y 3 to 11, giving 20, 3, 60, 12. The value 1 + x runs
            // from 21 to 60 and so is never 0 inside the rectangle.
            if (x >= 20 && x < 60 && y >= 3 && y < 12) p[3] = uint8_t(1 + x);
        }
    }
    ASSERT_TRUE(standin::WritePngRgba(Graphics() + "ink.png", rgba.data(), 100, 30));
    const Texture* t = renderer->GetTexture("ink.png", false, true);
    ASSERT_TRUE(t->inkFound);
    EXPECT_EQ(t->paddedWidth, 128);
    EXPECT_EQ(t->paddedHeight, 32);
    EXPECT_EQ(t->alphaInk.left, 20);
    EXPECT_EQ(t->alphaInk.top, 3);
    EXPECT_EQ(t->alphaInk.right, 60);
    EXPECT_EQ(t->alphaInk.bottom, 12);
    EXPECT_EQ(t->colourInk.left, 0);
    EXPECT_EQ(t->colourInk.top, 1);
    EXPECT_EQ(t->colourInk.right, 80);
    EXPECT_EQ(t->colourInk.bottom, 30);

    // Without a picture there is no ink to go by: such a texture draws flat colour.
    EXPECT_FALSE(renderer->GetTexture("missing.png", false, true)->inkFound);
    // Armed right before the load, so that the load's own bind is the call that fails: the file is
    // sound, yet no ink may be reported for it.
    glrec::FailNextCall("glBindTexture");
    ASSERT_TRUE(standin::WritePngRgba(Graphics() + "unbound.png", rgba.data(), 100, 30));
    EXPECT_FALSE(renderer->GetTexture("unbound.png", false, true)->inkFound);
}

// Each picture is uploaded in the smallest format that holds its texels as they are (the
// padding included): alpha alone for a white picture, luminance for a grey one, no alpha for
// an opaque one; the texels the texture stands for stay exactly the picture's.
TEST_F(TextureTest, APictureIsUploadedInTheSmallestFormatThatKeepsIt) {
    struct Case {
        const char* name;
        int width;
        unsigned format;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*paint)(uint8_t* p, int x, int y);
    };
    // All pictures are 8 high, and 16 is the padded width throughout, so the one 12 wide is the
    // only case with padding.
    const Case cases[] = {
        {"white.png", 16, GL_ALPHA, [](uint8_t* p, int x, int y) { p[0] = p[1] = p[2] = 255, p[3] = uint8_t(x * 16 + y); }},
        // Padding is transparent black: a white picture that is padded is no longer all white.
        {"white_padded.png", 12, GL_LUMINANCE_ALPHA, [](uint8_t* p, int x, int) { p[0] = p[1] = p[2] = 255, p[3] = uint8_t(x * 20); }},
        {"grey.png", 16, GL_LUMINANCE_ALPHA, [](uint8_t* p, int x, int y) { p[0] = p[1] = p[2] = uint8_t(x * 9), p[3] = uint8_t(y * 30); }},
        {"grey_opaque.png", 16, GL_LUMINANCE, [](uint8_t* p, int x, int) { p[0] = p[1] = p[2] = uint8_t(x * 9), p[3] = 255; }},
        {"opaque.png", 16, GL_RGB, [](uint8_t* p, int x, int y) { p[0] = uint8_t(x * 9), p[1] = uint8_t(y), p[2] = 7, p[3] = 255; }},
        {"colour.png", 16, GL_RGBA, [](uint8_t* p, int x, int y) { p[0] = uint8_t(x * 9), p[1] = uint8_t(y), p[2] = 7, p[3] = uint8_t(x + y); }},
        {"one_grey_texel_off.png", 16, GL_RGBA, [](uint8_t* p, int x, int y) {
             p[0] = p[1] = p[2] = 90, p[3] = 200;
             // The odd texel is the very last one and differs by 1 in blue alone, so a search that
             // stops early or allows a tolerance would choose a grey format and fail here.
             if (x == 15 && y == 7) p[2] = 91;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba(size_t(c.width) * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < c.width; ++x) c.paint(&rgba[size_t((y * c.width + x) * 4)], x, y);
        }
        ASSERT_TRUE(standin::WritePngRgba(Graphics() + c.name, rgba.data(), c.width, 8));
        const Texture* t = renderer->GetTexture(c.name, true, true);
        EXPECT_EQ(t->uploadFormat, c.format);
        const glrec::Texture* uploaded = glrec::FindTexture(unsigned(t->glName));
        ASSERT_NE(uploaded, nullptr);
        // The format the texture claims and the format really passed to GL are checked separately,
        // as they could drift apart.
        EXPECT_EQ(uploaded->format, c.format);
        ASSERT_EQ(uploaded->width, 16);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Four bytes are compared whatever the format, so the recorder's texels must be
                // expanded to RGBA: an alpha-only texel, for instance, has to come back as white
                // with its alpha.
                const uint8_t* p = &uploaded->pixels[size_t((y * 16 + x) * 4)];
                const uint8_t none[4] = {0, 0, 0, 0};
                const uint8_t* want = x < c.width ? &rgba[size_t((y * c.width + x) * 4)] : none;
                ASSERT_EQ(std::memcmp(p, want, 4), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(TextureTest, TheFirstRequestsFlagsChooseTheFilteringForGood) {
    // Mipmaps outrank the smooth flag: with them both filters are linear either way, and smooth
    // decides between linear and nearest only without them.
    const struct {
        bool mipmaps, smooth;
        float minFilter, magFilter, generateMipmap;
    } cases[] = {
        {true, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 1},
        {true, false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 1},
        {false, true, GL_LINEAR, GL_LINEAR, 0},
        {false, false, GL_NEAREST, GL_NEAREST, 0},
    };
    // Each case needs a file name of its own, because a repeated name would return the texture
    // cached for the case before.
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "flags" + std::to_string(index++) + ".png";
        SCOPED_TRACE(name);
        WritePicture(name, 4, 4);
        Texture* t = renderer->GetTexture(name, c.mipmaps, c.smooth);
        // Taken after the first load, so that the second request, with both flags inverted, can be
        // shown to create no further texture.
        const int made = glrec::Count("glGenTextures");
        EXPECT_EQ(renderer->GetTexture(name, !c.mipmaps, !c.smooth), t);
        EXPECT_EQ(glrec::Count("glGenTextures"), made);
        EXPECT_EQ(t->mipmaps, c.mipmaps);
        EXPECT_EQ(t->smooth, c.smooth);
        const glrec::Texture* uploaded = glrec::FindTexture(unsigned(t->glName));
        ASSERT_NE(uploaded, nullptr);
        EXPECT_EQ(uploaded->minFilter, c.minFilter);
        EXPECT_EQ(uploaded->magFilter, c.magFilter);
        EXPECT_EQ(uploaded->generateMipmap, c.generateMipmap);
        EXPECT_EQ(uploaded->wrapS, float(GL_CLAMP_TO_EDGE));
        EXPECT_EQ(uploaded->wrapT, float(GL_CLAMP_TO_EDGE));
    }
}

TEST_F(TextureTest, AFreshLoadIsLeftBound) {
    WritePicture("bound.png", 8, 8);
    Texture* t = renderer->GetTexture("bound.png", false, true);
    // No bind is requested between the load and this draw, so the quad can get its texture only
    // from what the load left bound.
    renderer->DrawQuad2D(0, 0, 8, 8, 0xFFFFFF, 1, 0, 0, 0, 1, 1);
    EXPECT_TRUE(glrec::Get().draws.back().texturing);
    EXPECT_EQ(glrec::Get().draws.back().texture, unsigned(t->glName));
}

TEST_F(TextureTest, AMissingFileIsCachedEmptyAndNeverRetried) {
    Texture* t = renderer->GetTexture("late.png", false, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 0);
    EXPECT_EQ(t->height, 0);
    EXPECT_EQ(t->glName, 0);
    // The file appears only after the first request has failed; the same empty texture must still
    // come back, with no GL name generated.
    WritePicture("late.png", 4, 4);
    EXPECT_EQ(renderer->GetTexture("late.png", true, true), t);
    EXPECT_EQ(t->width, 0);
    EXPECT_EQ(glrec::Count("glGenTextures"), 0);
    // Binding it draws flat colour: texture object 0.
    renderer->BindTexture(t);
    renderer->DrawQuad2D(0, 0, 8, 8, 0xFFFFFF, 1, 0, 0, 0, 1, 1);
    EXPECT_EQ(glrec::Get().draws.back().texture, 0u);
}

TEST_F(TextureTest, BindingByNameNeverLoads) {
    WritePicture("present.png", 4, 4);
    // This file was never written, so the name is cached but its texture is empty, with GL name 0.
    Texture* known = renderer->GetTexture("known.png", false, false);
    // This one is the opposite: the file exists, but nothing has requested it. Binding must
    // neither add it to the cache nor load it, and the next quad is drawn untextured.
    renderer->BindTextureByName("present.png");
    EXPECT_EQ(renderer->textures.count("present.png"), 0u);
    EXPECT_EQ(glrec::Count("glGenTextures"), 0);
    renderer->DrawQuad2D(0, 0, 8, 8, 0xFFFFFF, 1, 0, 0, 0, 1, 1);
    EXPECT_FALSE(glrec::Get().draws.back().texturing);

    WritePicture("second.png", 4, 4);
    Texture* second = renderer->GetTexture("second.png", false, false);
    // Binding the empty texture first shows that it does not keep the following bind of a real one
    // from turning texturing on.
    renderer->BindTextureByName("known.png");
    renderer->BindTextureByName("second.png");
    renderer->DrawQuad2D(0, 0, 8, 8, 0xFFFFFF, 1, 0, 0, 0, 1, 1);
    EXPECT_TRUE(glrec::Get().draws.back().texturing);
    EXPECT_EQ(glrec::Get().draws.back().texture, unsigned(second->glName));
    EXPECT_EQ(known->glName, 0);
}

TEST_F(TextureTest, ClearingDeletesEveryNameAndLetsTheNextRequestLoadAgain) {
    WritePicture("a.png", 4, 4);
    WritePicture("b.png", 4, 4);
    // The GL names are copied out because the cache that holds the textures is emptied before they
    // are looked up.
    const unsigned a = unsigned(renderer->GetTexture("a.png", false, false)->glName);
    const unsigned b = unsigned(renderer->GetTexture("b.png", false, false)->glName);
    renderer->ClearTextures();
    EXPECT_TRUE(renderer->textures.empty());
    // The recorder still finds a deleted texture and marks it, so the deletion itself can be
    // checked.
    EXPECT_TRUE(glrec::FindTexture(a)->deleted);
    EXPECT_TRUE(glrec::FindTexture(b)->deleted);
    Texture* again = renderer->GetTexture("a.png", false, false);
    EXPECT_EQ(again->width, 4);
    // A new name shows that the picture was really loaded again and not handed back from the
    // cache.
    EXPECT_NE(unsigned(again->glName), a);
}

TEST_F(TextureTest, AGlErrorAfterNamingLeavesTheNameWithoutAPicture) {
    WritePicture("fails.png", 100, 30);
    // The failing call comes after the name is generated and the picture decoded, which is why the
    // name and the width of 100 are expected while the upload and the filter settings never
    // happen.
    glrec::FailNextCall("glBindTexture");
    Texture* t = renderer->GetTexture("fails.png", false, true);
    EXPECT_GT(t->glName, 0);
    EXPECT_EQ(t->width, 100);
    EXPECT_EQ(glrec::Count("glTexImage2D"), 0);
    EXPECT_EQ(glrec::Count("glTexParameter"), 0);
}

TEST_F(TextureTest, UndecodableFilesAreCachedEmptyAndRefusedQuickly) {
    const std::vector<uint8_t> whole = WithTextChunk(PictureBytes(100, 30));
    // 33 + 22 = 55, the offset of the first chunk after the inserted text.
    const size_t afterText = kSignatureAndHeader + kTextChunkSize;
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The cuts fall inside the signature (1, 7), right after it (8), inside the header (20) and
    // right after it (33), then after the text chunk's type (41), inside its body (45) and at its
    // end (55). Two more fall 8 and 40 bytes further on. The last two drop the whole 12-byte end
    // chunk, or just the final byte of its checksum.
    const size_t cuts[] = {1,  7, 8, 20, kSignatureAndHeader, kSignatureAndHeader + 8,
                           kSignatureAndHeader + 12, afterText, afterText + 8, afterText + 40,
                           whole.size() - 12, whole.size() - 1};
    for (size_t cut : cuts)
        cases.push_back({"cut" + std::to_string(cut) + ".png", {whole.begin(), whole.begin() + long(cut)}});
    cases.push_back({"text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}});
    cases.push_back({"empty.png", {}});
    // Well framed, but wider than any texture: refused before anything is decoded.
    std::vector<uint8_t> wide = PictureBytes(2, 2);
    // The width lies at bytes 16 to 19, after 8 of signature, 4 of length and 4 of type, highest
    // byte first: 0x1388 is 5000.
    wide[16] = 0;
    wide[17] = 0;
    wide[18] = 0x13;
    wide[19] = 0x88;  // 5000
    cases.push_back({"wide.png", wide});
    for (const Case& c : cases) WriteAll(Graphics() + c.name, c.bytes);
    // A directory with a picture's name. It joins the list after the loop above, which would
    // otherwise try to write a file there.
    std::filesystem::create_directories(Graphics() + "folder.png");
    cases.push_back({"folder.png", {}});
    WriteAll(Graphics() + "whole.png", whole);

    auto loadAll = [&] {
        // A renderer of its own, made inside the child, leaves the fixture's cache untouched, so
        // the loop below really loads each file for the first time.
        Renderer scratch;
        for (const Case& c : cases) scratch.GetTexture(c.name, false, false);
        scratch.GetTexture("whole.png", false, false);
    };
    // Fatal on purpose: the loop below loads the same files in this process, where a decoder that
    // never returns would hang the run.
    ASSERT_TRUE(FinishesWithin(std::chrono::seconds(10), loadAll))
        << "a cut picture kept the decoder busy";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* t = renderer->GetTexture(c.name, false, false);
        EXPECT_EQ(t->width, 0);
        EXPECT_EQ(t->height, 0);
        EXPECT_EQ(t->glName, 0);
    }
    // The uncut file, ancillary chunk and all, is a sound picture.
    EXPECT_EQ(renderer->GetTexture("whole.png", false, false)->width, 100);
}

TEST(PngFraming, EveryCutIsRefusedAndTheWholeFileAccepted) {
    TempAppFolder folder{"png-framing"};
    const std::string path = folder.App() + "p.png";
    const std::vector<uint8_t> rgba = Pattern(7, 3);
    ASSERT_TRUE(standin::WritePngRgba(path, rgba.data(), 7, 3));
    const std::vector<uint8_t> whole = WithTextChunk(ReadAll(path));

    const PngFraming sound = CheckPngFraming(whole.data(), whole.size());
    EXPECT_TRUE(sound.sound);
    EXPECT_EQ(sound.width, 7u);
    EXPECT_EQ(sound.height, 3u);
    // Each length from 0 to one byte short is tried, including those that end exactly between two
    // chunks, where everything present is well formed and just the end chunk is absent.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const PngFraming f = CheckPngFraming(whole.data(), cut);
        EXPECT_FALSE(f.sound) << "cut at " << cut;
        // A refused file reports no size, even when the cut comes after a complete header.
        EXPECT_EQ(f.width, 0u);
    }
    // The size is not 0 here, so the null pointer itself has to be caught before any byte is read.
    EXPECT_FALSE(CheckPngFraming(nullptr, 100).sound);

    // Bytes after the end chunk are never read by a decoder.
    std::vector<uint8_t> trailing = whole;
    trailing.insert(trailing.end(), {1, 2, 3});
    EXPECT_TRUE(CheckPngFraming(trailing.data(), trailing.size()).sound);
}

TEST(PngFraming, MalformedChunksAreRefused) {
    TempAppFolder folder{"png-framing"};
    const std::string path = folder.App() + "p.png";
    const std::vector<uint8_t> rgba = Pattern(2, 2);
    ASSERT_TRUE(standin::WritePngRgba(path, rgba.data(), 2, 2));
    const std::vector<uint8_t> whole = ReadAll(path);
    // The untouched file must pass first, so that each refusal below is due to the one byte
    // changed.
    ASSERT_TRUE(CheckPngFraming(whole.data(), whole.size()).sound);

    // No text chunk is added here, so the chunk after the header starts at 33: its length fills 33
    // to 36 and its type 37 to 40. Offset 35 set to 0x7F makes the length at least 32512, far more
    // than a 2x2 picture holds, and 38 is the second letter of the type. The end chunk is 12
    // bytes, so size - 8 is the first letter of its type.
    const struct {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"signature", 1, 'Q'},
        {"signature's line ending", 4, '\n'},
        {"header's length", 11, 14},
        {"header's type", 12, 'J'},
        {"a type that is not a letter", 38, '1'},
        {"a length with the top bit set", 33, 0x80},
        {"a length beyond the file", 35, 0x7F},
        {"no end chunk", whole.size() - 8, 'X'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the changes from adding up.
        std::vector<uint8_t> bytes = whole;
        ASSERT_LT(c.offset, bytes.size());
        bytes[c.offset] = c.value;
        EXPECT_FALSE(CheckPngFraming(bytes.data(), bytes.size()).sound);
    }
}

}  // namespace
