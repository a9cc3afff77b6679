// Bitmap fonts: loading the glyph table and page, measuring, wrapping and the quads DrawText
// lays out, and the timed TextEffect, over the recording GL stand-in.
#include "engine/font.h"
#include "engine/text_effect.h"

#include "engine/renderer.h"
#include "platform/gles.h"
#include "platform/png_writer.h"
#include "tests/unit/gl_recorder.h"
#include "tests/unit/temp_app_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A glyph whose cell is aspect times as wide as it is high.
void SetGlyph(Font& font, char c, float aspect) {
    // The record holds left, top, right and bottom, and a glyph's width is the line height times
    // (right - left) / (bottom - top). With an aspect of 0.5 that is 0.125 / 0.25, so 8 pixels at
    // a line height of 16. The page's size in pixels plays no part.
    font.glyphs[c - Font::kFirstChar] = {0, 0, aspect * 0.25f, 0.25f};
}

// On the landscape screen of 480 x 320 pixels a size of 0.05 is a line height of 16: letters
// are 8 pixels wide, a space 4, a "W" 16.
void UseTestGlyphs(Font& font) {
    for (char c = 'a'; c <= 'z'; ++c) SetGlyph(font, c, 0.5f);
    SetGlyph(font, ' ', 0.25f);
    SetGlyph(font, 'W', 1.0f);
}

// Fixture for the tests that need no files. Each test gets a new Renderer, Font and Texture, but
// the GL recorder is global, so SetUp clears it, and a test that draws again must either reset it
// or count the earlier draws.
class FontTest : public testing::Test {
protected:
    void SetUp() override {
        glrec::Reset();
        // The screen is given in portrait order with landscape turned on, so the text is laid out
        // in 480 x 320 and a size is a fraction of 320.
        renderer.SetScreen(320, 480, true);
        renderer.SetViewport(320, 480);
        UseTestGlyphs(font);
        // The name is set by hand and nothing is uploaded; it is there to be recognised as the
        // bound texture of a recorded draw.
        page.glName = 5;
        font.texture = &page;
    }

    // The descriptor points at the fixture's font, and the fields not set here keep their
    // defaults. The expected line height of 16 relies on the default size being 0.05.
    TextDesc Desc(const std::string& text) {
        TextDesc d;
        d.font = &font;
        d.text = text;
        d.x = 0.1f;  // 48 pixels
        d.y = 0.5f;  // 160 pixels
        d.verticalAlign = 0;
        return d;
    }
    // The one draw the text made.
    const glrec::DrawCall& OnlyDraw() {
        const auto& draws = glrec::Get().draws;
        // EXPECT is used because gtest's ASSERT macros need a function returning void. After a
        // wrong count the test goes on, with the first draw or an empty one, so callers assert the
        // number of quads or vertices before they index into it.
        EXPECT_EQ(draws.size(), 1u);
        static const glrec::DrawCall none;
        return draws.empty() ? none : draws[0];
    }
    static size_t QuadCount(const glrec::DrawCall& d) { return d.vertices.size() / 6; }
    // The left edge and top of quad q: its second corner is its left top.
    static float Left(const glrec::DrawCall& d, size_t q) { return d.vertices[6 * q + 1].x; }
    // Vertex 2 of a quad is its right bottom corner, so its x is the right edge. These helpers
    // depend on the vertex order that AGlyphIsOneQuadInTheFixedCornerAndTriangleOrder checks.
    static float Right(const glrec::DrawCall& d, size_t q) { return d.vertices[6 * q + 2].x; }
    static float Top(const glrec::DrawCall& d, size_t q) { return d.vertices[6 * q + 1].y; }
    // Gives the index of the latest recorded call that begins with the prefix. The -1 for no match
    // is below every real index, so an expectation that this call came later than another fails
    // when it was never made.
    static int LastCall(const std::string& prefix) {
        const auto& calls = glrec::Get().calls;
        for (int i = int(calls.size()) - 1; i >= 0; --i) {
            if (calls[size_t(i)].compare(0, prefix.size(), prefix) == 0) return i;
        }
        return -1;
    }

    Renderer renderer;
    Font font;
    Texture page;
};

TEST_F(FontTest, MeasureLineStartsAtTwoAndStopsAtTheLineBreak) {
    // Each width is the starting 2 plus the advances: "a b" is 2 + 8 + 4 + 8 = 22. A tab and the
    // two bytes of the UTF-8 letter add nothing, and with a spacing of 10 "ab" is 2 + 8.5 + 8.5 =
    // 19.
    const struct {
        const char* text;
        float spacing;
        float width;
    } cases[] = {
        {"", 0, 2},           {"ab", 0, 18},        {"ab\ncd W", 0, 18}, {"a\tb", 0, 18},
        {"a b", 0, 22},       {"W", 0, 18},         {"a\xC3\xA9", 0, 10},
        {"ab", 10, 19},  // spacing is multiplied by the size: 0.5 pixels per character
    };
    for (const auto& c : cases) {
        TextDesc d = Desc(c.text);
        d.spacing = c.spacing;
        EXPECT_FLOAT_EQ(MeasureLine(d, 320), c.width) << '"' << c.text << '"';
    }
}

TEST_F(FontTest, WrapTextTurnsOnlySpacesIntoBreaks) {
    // The limit is compared with the bare advances, without the 2 that MeasureLine starts from:
    // "abc def ghi" is 80 wide and stays whole at a limit of 80, though MeasureLine would give 82.
    // A space that ends a line does not count against it, and a limit of 0 turns wrapping off.
    const struct {
        const char* text;
        float maxWidth;
        const char* wrapped;
    } cases[] = {
        // "abc def" is 52 wide, with the next space 56, all three words 80.
        {"abc def ghi", 60, "abc def\nghi"},
        {"abc def ghi", 54, "abc def\nghi"},
        {"abc def ghi", 80, "abc def ghi"},
        {"abc def ghi", 30, "abc\ndef\nghi"},
        // A leading word wider than the limit stops all wrapping...
        {"abcdefgh ij kl", 30, "abcdefgh ij kl"},
        // ...and one further on stops it there, keeping the breaks made before it.
        {"ab cdefghijkl mn", 40, "ab\ncdefghijkl mn"},
        {"abc\ndef ghi", 40, "abc\ndef\nghi"},
        {"abc def ghi", 0, "abc def ghi"},
    };
    for (const auto& c : cases) {
        TextDesc d = Desc(c.text);
        d.maxWidth = c.maxWidth;
        WrapText(d, 320);
        EXPECT_EQ(d.text, c.wrapped) << '"' << c.text << "\" in " << c.maxWidth;
    }
}

TEST_F(FontTest, AGlyphIsOneQuadInTheFixedCornerAndTriangleOrder) {
    // Unlike the shared glyphs this one starts away from 0, so the left and top texture
    // coordinates are checked too.
    font.glyphs['a' - Font::kFirstChar] = {0.1f, 0.2f, 0.2f, 0.4f};  // 8 wide at 16 high
    TextDesc d = Desc("a");
    d.colour = 0x3366CC;
    d.alpha = 0.7f;
    DrawText(renderer, d);

    const glrec::DrawCall& draw = OnlyDraw();
    EXPECT_EQ(draw.mode, unsigned(GL_TRIANGLES));
    // Left bottom, left top, right bottom, right top, with y growing downwards. The text's origin
    // of (48, 160) is moved by (-0.5, +0.5), and the glyph's smaller v belongs to the top edge.
    const float corners[4][4] = {
        {47.5f, 176.5f, 0.1f, 0.4f},
        {47.5f, 160.5f, 0.1f, 0.2f},
        {55.5f, 176.5f, 0.2f, 0.4f},
        {55.5f, 160.5f, 0.2f, 0.2f},
    };
    // The two triangles are 0 1 2 and 3 2 1, which share the edge between corners 1 and 2.
    const int order[6] = {0, 1, 2, 3, 2, 1};
    ASSERT_EQ(draw.vertices.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const glrec::RecordedVertex& v = draw.vertices[size_t(i)];
        const float* want = corners[order[i]];
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_FLOAT_EQ(v.x, want[0]);
        EXPECT_FLOAT_EQ(v.y, want[1]);
        EXPECT_FLOAT_EQ(v.u, want[2]);
        EXPECT_FLOAT_EQ(v.v, want[3]);
        // Drawn in 2D: where it lands on the landscape screen is where it was laid out.
        EXPECT_NEAR(v.landscapeX, want[0], 1e-3);
        EXPECT_NEAR(v.landscapeY, want[1], 1e-3);
    }
    // Red is the high byte of the colour and blue the low one; alpha comes from its own field.
    EXPECT_FLOAT_EQ(draw.colour[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(draw.colour[1], 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(draw.colour[2], 0xCC / 255.0f);
    EXPECT_FLOAT_EQ(draw.colour[3], 0.7f);
    EXPECT_TRUE(draw.texturing);
    EXPECT_EQ(draw.texture, 5u);
    EXPECT_EQ(draw.blendSrc, unsigned(GL_SRC_ALPHA));
    EXPECT_EQ(draw.blendDst, unsigned(GL_ONE_MINUS_SRC_ALPHA));

    // Afterwards: no texture, additive blending, 3D.
    EXPECT_GT(LastCall("glDisable(" + std::to_string(GL_TEXTURE_2D) + ")"),
              LastCall("glEnable(" + std::to_string(GL_TEXTURE_2D) + ")"));
    EXPECT_EQ(glrec::Get().calls[size_t(LastCall("glBlendFunc"))],
              "glBlendFunc(" + std::to_string(GL_SRC_ALPHA) + "," + std::to_string(GL_ONE) + ")");
    EXPECT_FALSE(renderer.in2D);
}

TEST_F(FontTest, EachLineIsAlignedByItsOwnWidth) {
    // Line one "ab" measures 18, line two "Wab" 34; x0 is 240.
    const struct {
        // 0 starts a line at x0, 1 ends it there and 2 centres it. For "Wab", 34 wide, that gives
        // 240 - 34 - 0.5 = 205.5 on the right and 240 - 17 - 0.5 = 222.5 in the centre.
        int align;
        float lineOneLeft, lineTwoLeft;
    } cases[] = {
        {0, 239.5f, 239.5f},
        {1, 221.5f, 205.5f},  // both lines end at x0 - 2 (the measure's start) - 0.5
        {2, 230.5f, 222.5f},
    };
    for (const auto& c : cases) {
        glrec::Reset();
        renderer.SetViewport(320, 480);
        TextDesc d = Desc("ab\nWab");
        d.x = 0.5f;
        d.horizontalAlign = c.align;
        DrawText(renderer, d);
        const glrec::DrawCall& draw = OnlyDraw();
        SCOPED_TRACE("align " + std::to_string(c.align));
        ASSERT_EQ(QuadCount(draw), 5u);
        EXPECT_FLOAT_EQ(Left(draw, 0), c.lineOneLeft);
        // The line break makes no quad, so quads 0 and 1 are "ab" and quad 2 is the "W" that opens
        // the second line.
        EXPECT_FLOAT_EQ(Left(draw, 2), c.lineTwoLeft);
        EXPECT_FLOAT_EQ(Top(draw, 2), Top(draw, 0) + 16);
        if (c.align == 1) {
            EXPECT_FLOAT_EQ(Right(draw, 1), Right(draw, 4));
        }
    }
}

TEST_F(FontTest, VerticalAlignmentShiftsTheFirstLine) {
    // From y = 160, align 2 moves the line up by half its height, 3 up by all of it and 4 down by
    // all of it. The unlisted value 7 acts like 0. The text is a single line, so these numbers say
    // nothing about the shift of a longer block.
    const struct {
        int align;
        float top;
    } cases[] = {{0, 160.5f}, {2, 152.5f}, {3, 144.5f}, {4, 176.5f}, {7, 160.5f}};
    for (const auto& c : cases) {
        glrec::Reset();
        TextDesc d = Desc("a");
        d.verticalAlign = c.align;
        DrawText(renderer, d);
        const glrec::DrawCall& draw = OnlyDraw();
        ASSERT_EQ(QuadCount(draw), 1u);
        EXPECT_FLOAT_EQ(Top(draw, 0), c.top) << "align " << c.align;
        EXPECT_FLOAT_EQ(draw.vertices[0].y, c.top + 16) << "align " << c.align;
    }
}

TEST_F(FontTest, SpacesAdvanceWithoutAQuadAndOtherControlCharactersVanish) {
    // Each left edge is 48 plus the advances before it, less 0.5. In the fourth case both spaces
    // count and the UTF-8 bytes do not: 48 + 8 + 4 + 4 - 0.5 = 63.5.
    const struct {
        const char* text;
        float spacing;
        std::vector<float> lefts;
    } cases[] = {
        {"a\tb", 0, {47.5f, 55.5f}},
        {"a b", 0, {47.5f, 59.5f}},
        {"ab", 10, {47.5f, 56.0f}},
        {"a \xC3\xA9 b", 0, {47.5f, 63.5f}},
        {"  ", 0, {}},
    };
    for (const auto& c : cases) {
        glrec::Reset();
        TextDesc d = Desc(c.text);
        d.spacing = c.spacing;
        DrawText(renderer, d);
        std::vector<float> lefts;
        // The loop accepts any number of draws, because the text of two spaces lays out no quad at
        // all and OnlyDraw would fail on it.
        for (const glrec::DrawCall& draw : glrec::Get().draws) {
            for (size_t q = 0; q < QuadCount(draw); ++q) lefts.push_back(Left(draw, q));
        }
        // Vectors are compared with plain ==, so these positions must match exactly, without the
        // tolerance of EXPECT_FLOAT_EQ.
        EXPECT_EQ(lefts, c.lefts) << '"' << c.text << '"';
    }
    EXPECT_FALSE(renderer.in2D);
}

TEST_F(FontTest, DrawTextWrapsTheDescriptorsTextInPlace) {
    TextDesc d = Desc("abc def ghi");
    d.maxWidth = 60;
    DrawText(renderer, d);
    // DrawText writes the breaks into the caller's own descriptor, so the text has changed once it
    // returns.
    EXPECT_EQ(d.text, "abc def\nghi");
    const glrec::DrawCall& draw = OnlyDraw();
    // Neither the space nor the break has a quad, which leaves three words of three letters; quad
    // 6 is the "g" of the second line.
    ASSERT_EQ(QuadCount(draw), 9u);
    EXPECT_FLOAT_EQ(Left(draw, 6), 47.5f);
    EXPECT_FLOAT_EQ(Top(draw, 6), Top(draw, 0) + 16);
}

TEST_F(FontTest, TextBeyondSixteenBitIndicesIsDrawnWhole) {
    const size_t count = 20000;
    TextDesc d = Desc(std::string(count, 'a'));
    // Small enough for the whole line to fit on the screen: glyphs off it are not drawn.
    d.size = 0.0001f;
    const float advance = 0.5f * d.size * 320;
    DrawText(renderer, d);
    size_t quads = 0;
    float lastLeft = 0;
    for (const glrec::DrawCall& draw : glrec::Get().draws) {
        quads += QuadCount(draw);
        lastLeft = Left(draw, QuadCount(draw) - 1);
    }
    EXPECT_EQ(quads, count);
    EXPECT_GT(glrec::Get().draws.size(), 1u);
    EXPECT_NEAR(lastLeft, 47.5f + advance * float(count - 1), 0.05f);
}

// What cannot show is not drawn: text the blending makes invisible, and glyphs off the screen.
TEST_F(FontTest, InvisibleTextAndGlyphsOffTheScreenAreNotDrawn) {
    renderer.BeginFrame3D(0);  // the frame's blending, which the renderer then knows
    TextDesc d = Desc("abc");
    d.alpha = 0;
    DrawText(renderer, d);
    EXPECT_TRUE(glrec::Get().draws.empty()) << "no opacity";
    glrec::Reset();
    d = Desc("abc\nabc");
    d.x = -17.0f / 480;  // the first line's "ab" lies wholly left of the screen, its c across the edge
    DrawText(renderer, d);
    ASSERT_EQ(glrec::Get().draws.size(), 1u);
    EXPECT_EQ(QuadCount(OnlyDraw()), 2u) << "the c of each line";
    EXPECT_FLOAT_EQ(Left(OnlyDraw(), 0), -1.5f);
    EXPECT_FLOAT_EQ(Left(OnlyDraw(), 1), -1.5f);
}

TEST_F(FontTest, NothingToDrawLeavesNoDrawCall) {
    TextDesc d = Desc("");
    DrawText(renderer, d);
    EXPECT_TRUE(glrec::Get().draws.empty());
    EXPECT_FALSE(renderer.in2D);

    // The recorder is cleared because the next check is stricter: with a null font DrawText must
    // make no GL call of any kind, not just no draw.
    glrec::Reset();
    d = Desc("abc");
    d.font = nullptr;
    DrawText(renderer, d);
    EXPECT_TRUE(glrec::Get().calls.empty());
}

TEST_F(FontTest, AZeroedGlyphTableDrawsZeroWidthQuadsAtFinitePlaces) {
    Font empty;
    TextDesc d = Desc("ab c");
    d.font = &empty;
    // Every glyph is 0 wide here, so no word passes the limit and the text keeps its spaces.
    d.maxWidth = 10;
    EXPECT_FLOAT_EQ(MeasureLine(d, 320), 2);
    DrawText(renderer, d);
    EXPECT_EQ(d.text, "ab c");
    const glrec::DrawCall& draw = OnlyDraw();
    ASSERT_EQ(QuadCount(draw), 3u);
    for (const glrec::RecordedVertex& v : draw.vertices) {
        // With top and bottom both 0, a plain width-to-height ratio would be 0 / 0, which is not a
        // number and would spoil every later position on the line.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_FLOAT_EQ(v.x, 47.5f);
    }
}

// A font made by the test in a temporary application folder's Graphics/.
class FontFileTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_FALSE(temp.Root().empty());
        graphics = temp.App() + "Graphics/";
        fs::create_directories(graphics);
    }
    // Twelve header bytes and 96 records, of which only "A" and "B" are set.
    static std::string Table() {
        // The header is filled with a non-zero byte, so a loader that took it for glyph data would
        // show wrong values.
        std::string bytes(12, '\x7F');
        for (int c = Font::kFirstChar; c < Font::kFirstChar + Font::kGlyphCount; ++c) {
            float g[4] = {0, 0, 0, 0};
            if (c == 'A') {
                const float a[4] = {0, 0, 0.5f, 1};
                std::memcpy(g, a, sizeof g);
            } else if (c == 'B') {
                const float b[4] = {0.5f, 0, 0.75f, 1};
                std::memcpy(g, b, sizeof g);
            }
            // A record is four raw floats, 16 bytes, in the order left, top, right, bottom. With
            // 96 of them the table is 12 + 96 x 16 = 1548 bytes long.
            bytes.append(reinterpret_cast<const char*>(g), sizeof g);
        }
        return bytes;
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before a test loads them. Binary mode keeps them from being translated as line ends.
        std::ofstream(graphics + name, std::ios::binary) << bytes;
    }
    void WritePage(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgb(size_t(w * h * 3), 0xFF);
        ASSERT_TRUE(standin::WritePng(graphics + name, rgb.data(), w, h));
    }

    TempAppFolder temp{"font"};
    std::string graphics;
};

TEST_F(FontFileTest, LoadsTheGlyphTableAndUploadsThePageWithMipmaps) {
    Write("Two.fnt", Table());
    // Neither side is a power of two. The upload is padded to 16 x 8, while the Texture goes on
    // reporting the page's own 12 x 6.
    WritePage("Two.png", 12, 6);
    Font two;
    ASSERT_TRUE(LoadFont(two, "Two", renderer));

    EXPECT_EQ(two.name, "Two");
    const Glyph& a = two.glyphs['A' - Font::kFirstChar];
    EXPECT_EQ(a.u1, 0.5f);
    EXPECT_EQ(a.v1, 1.0f);
    EXPECT_EQ(two.glyphs['B' - Font::kFirstChar].u0, 0.5f);
    EXPECT_EQ(two.glyphs['C' - Font::kFirstChar].u1, 0.0f);
    ASSERT_NE(two.texture, nullptr);
    EXPECT_EQ(two.texture->width, 12);
    EXPECT_EQ(two.texture->height, 6);
    const glrec::Texture* uploaded = glrec::FindTexture(unsigned(two.texture->glName));
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->width, 16);
    EXPECT_EQ(uploaded->height, 8);
    EXPECT_EQ(uploaded->generateMipmap, 1.0f);
    EXPECT_EQ(uploaded->minFilter, float(GL_LINEAR_MIPMAP_LINEAR));

    // "AB" at size 0.05: 8 and 4 pixels wide, drawn from the page.
    glrec::Reset();
    TextDesc d = Desc("AB");
    d.font = &two;
    DrawText(renderer, d);
    const glrec::DrawCall& draw = OnlyDraw();
    ASSERT_EQ(QuadCount(draw), 2u);
    EXPECT_FLOAT_EQ(Right(draw, 0), 55.5f);
    // "B" spans 0.25 of the page's width and all of its height, so at a line height of 16 it is 4
    // pixels wide.
    EXPECT_FLOAT_EQ(Right(draw, 1) - Left(draw, 1), 4);
    EXPECT_EQ(draw.texture, unsigned(two.texture->glName));

    // After the cache is dropped, the same table is linked to a fresh upload of the page.
    const int oldName = two.texture->glName;
    // The old name is copied before this call, and the font's texture is not read again until
    // ReloadFontTexture has linked a new one.
    renderer.ClearTextures();
    ReloadFontTexture(two, renderer);
    ASSERT_NE(two.texture, nullptr);
    EXPECT_NE(two.texture->glName, oldName);
    EXPECT_EQ(two.texture->width, 12);
    EXPECT_TRUE(two.texture->mipmaps);
}

TEST_F(FontFileTest, ATableThatCannotBeReadWholeLeavesTheGlyphsZeroed) {
    const std::string table = Table();
    // One byte is missing from the last record, which is enough to refuse the whole table.
    Write("Short.fnt", table.substr(0, table.size() - 1));
    Write("Long.fnt", table + "trailing bytes are ignored");
    // A folder bearing the table's name exists as a path but cannot be read as a file.
    fs::create_directories(graphics + "Folder.fnt");
    const struct {
        std::string name;
        bool loads;
    } cases[] = {
        {"Missing", false},
        {"Short", false},
        {"Folder", false},
        {std::string(300, 'n'), false},
        {"Long", true},  // its page is missing: the texture is there, of size 0
    };
    for (const auto& c : cases) {
        Font f;
        // The glyphs are filled first so that the clearing can be seen: the "a" has a right edge
        // of 0.125 before the load and must have 0 after a failed one.
        UseTestGlyphs(f);
        EXPECT_EQ(LoadFont(f, c.name, renderer), c.loads) << c.name.substr(0, 20);
        // The name is stored even when the load fails.
        EXPECT_EQ(f.name, c.name);
        const Glyph& a = f.glyphs['A' - Font::kFirstChar];
        const Glyph& lower = f.glyphs['a' - Font::kFirstChar];
        if (c.loads) {
            EXPECT_EQ(a.u1, 0.5f);
            ASSERT_NE(f.texture, nullptr);
            EXPECT_EQ(f.texture->width, 0);
        } else {
            EXPECT_EQ(lower.u1, 0.0f) << c.name.substr(0, 20);
            EXPECT_EQ(f.texture, nullptr);
        }
    }
}

TEST_F(FontTest, TextEffectCutsItsTextAndKeepsTheTerminator) {
    TextEffect effect;
    const std::string longText(600, 'x');
    effect.SetText(longText.c_str(), &font);
    // The buffer keeps 511 characters and the terminator, so 600 are cut to 511, while the text of
    // exactly 511 below fits whole.
    EXPECT_EQ(std::strlen(effect.text), 511u);
    EXPECT_EQ(effect.font, &font);
    const std::string exact(511, 'y');
    effect.SetText(exact.c_str(), &font);
    EXPECT_EQ(std::string(effect.text), exact);
    // A null text counts as an empty one and replaces the text set before it.
    effect.SetText(nullptr, &font);
    EXPECT_STREQ(effect.text, "");
}

TEST_F(FontTest, TextEffectDrawsCentredOnItsPixelPosition) {
    TextEffect effect;
    effect.SetText("ab", &font);
    effect.Start(240, 160, 0.1f, 0.05f, 0, 0xFF0000, 0.6f);
    effect.Draw(renderer);

    // "ab" measures 18: centred on x 240 it starts at 231; the line is centred on y 160.
    const glrec::DrawCall& draw = OnlyDraw();
    ASSERT_EQ(QuadCount(draw), 2u);
    EXPECT_FLOAT_EQ(Left(draw, 0), 230.5f);
    EXPECT_FLOAT_EQ(Top(draw, 0), 152.5f);
    EXPECT_FLOAT_EQ(draw.colour[0], 1);
    EXPECT_FLOAT_EQ(draw.colour[1], 0);
    EXPECT_FLOAT_EQ(draw.colour[3], 0.6f);

    // With these fades an age of 0.5 gives an alpha of 0.5, and the 0.6 passed to Start no longer
    // shows.
    effect.SetFades(1, 0, 1);
    effect.age = 0.5f;
    // Alignment 0 starts the text at x instead of centring it: 240 - 0.5 = 239.5, where it was
    // 230.5 before.
    effect.alignment = 0;
    effect.Draw(renderer);
    ASSERT_EQ(glrec::Get().draws.size(), 2u);
    EXPECT_FLOAT_EQ(glrec::Get().draws[1].colour[3], 0.5f);
    EXPECT_FLOAT_EQ(Left(glrec::Get().draws[1], 0), 239.5f);

    TextEffect fontless;
    fontless.Start(240, 160, 0.1f, 0.05f, 0, 0xFF0000, 1);
    fontless.Draw(renderer);
    effect.finished = true;
    effect.Draw(renderer);
    // The recorder was not reset, so the count of 2 from the earlier draws shows that neither the
    // effect without a font nor the finished one drew anything.
    EXPECT_EQ(glrec::Get().draws.size(), 2u);
}

}  // namespace
