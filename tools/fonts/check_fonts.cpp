// check_fonts DATA_DIR OUT_DIR: reads the five fonts back from DATA_DIR/Graphics, checks the
// glyph tables against their pages (square power-of-two page, one line height, white
// transparent texels, no glyph's mipmapped footprint reaching another glyph's ink at the sizes
// the game draws), prints the width of the longest texts that must fit a place on screen, and
// writes OUT_DIR/check-<font>.png (text laid out from the records as the game lays it out, at
// the window's default scale of 2) and OUT_DIR/page-<font>.png (the page on a dark ground with
// each record's box traced). Exit status 1 when a check fails.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fnt_file.h"
#include "png_file.h"
#include "text_preview.h"

namespace {

// One font family and how the game uses it. CheckFont appends name to the Graphics path to find
// the .fnt and .png pair and multiplies smallestSize by 320 to get pixels, so 0.055 means 17.6.
// The name is a borrowed pointer, so the string behind it must outlive the FontUse; main points it
// at a local string for the _pixi pages.
struct FontUse {
    const char* name;
    float smallestSize;  // the smallest line height the game draws it at, fraction of 320
    std::vector<TextLine> sample;
};

// Together these three lines hold characters 32 to 126 once each, in code order: 33, 32 and 30 of
// them. Record 127 is left out because it has no printable character.
const std::string kAll1 = " !\"#$%&'()*+,-./0123456789:;<=>?@";
const std::string kAll2 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`";
const std::string kAll3 = "abcdefghijklmnopqrstuvwxyz{|}~";

std::vector<FontUse> Uses() {
    // Takes the lines by value so that each family's own texts can be extended with the full
    // character set and handed back.
    auto common = [](std::vector<TextLine> lines) {
        lines.push_back({kAll1, 0.02f, 0.80f, 0.065f});
        lines.push_back({kAll2, 0.02f, 0.87f, 0.065f});
        lines.push_back({kAll3, 0.02f, 0.94f, 0.065f});
        return lines;
    };
    return {
        {"Eurostile", 0.062f,
         common({{"Wave 12", 10 / 480.f, 18 / 320.f, 0.08f, 0xFFFFFF, 0, 2},
                 {"Information:", 0.03f, 0.08f + 0.115f, 0.115f},
                 {"Upgrades:  HEAVY TANK", 0.03f, 0.36f, 0.095f},
                 {"SCORE: 12,345", 0.5f, 0.52f, 0.12f, 0xFFFFFF, 2, 2},
                 {"COST: 1200  You have 2 of 5 units.", 0.03f, 0.62f, 0.063f, 0xBBBBBB},
                 {"Bunker Integrity: 25%", 0.03f, 0.70f, 0.065f, 0xDD3333}})},
        {"OCR A Extended", 0.055f,
         common({{"Quorvane Lite - Version 1.0", 0.5f, 0.11f, 0.065f, 0xFFFFFF, 2, 2},
                 {"A heavy tank: slow, thick armour,\nand a cannon that hurts.", 0.03f, 0.30f,
                  0.055f},
                 {"Tap an enemy to select it; double tap\nto launch a rocket.", 0.03f, 0.48f,
                  0.065f},
                 {"SCORE: 12,345", 0.5f, 0.65f, 0.12f, 0xFFFFFF, 2, 2}})},
        {"Sydnie", 0.068f,
         common({{"1,250", 0.95f, 0.05f, 0.068f, 0xFFFFFF, 1, 2},
                 {"12", 0.95f, 0.05f + 0.0816f, 0.068f, 0xFFFFFF, 1, 2},
                 {"48210", 0.015f, 0.06f, 0.1f, 0xFFFFFF, 0, 2},
                 {"GAME OVER", 0.5f, 0.30f, 0.18f, 0xFFFFFF, 2, 2},
                 {"SHIELD DOWN!", 0.5f, 0.50f, 0.15f, 0xDD3333, 2, 2},
                 {"Heavy armour inbound", 10 / 480.f, 0.67f, 0.11f, 0xFFFFFF, 0, 2}})},
    };
}

// Highest mipmap level at which no glyph's bilinear footprint takes in inked pixels that lie
// outside that glyph's own record; -1 when even the full-size page bleeds.
int BleedFreeLevels(const FntFile& fnt, const RgbaImage& page, std::string& worst) {
    const int size = page.width;
    // Ends as the level at which the page has shrunk to a single texel, 9 for a 512 page.
    int levels = 0;
    while ((1 << levels) < size) ++levels;
    for (int k = 0; k <= levels; ++k) {
        const int texel = 1 << k;
        const int texels = size / texel;
        for (int i = 0; i < kGlyphCount; ++i) {
            const GlyphRecord& g = fnt.glyphs[i];
            // A record without width covers no texels; CheckFont reports it separately.
            if (g.u1 <= g.u0) continue;
            // The glyph's own pixels, rounded outwards because a record may end at a fraction of a
            // pixel and that last partly covered column still belongs to it.
            const int x0 = static_cast<int>(std::floor(g.u0 * size));
            const int x1 = static_cast<int>(std::ceil(g.u1 * size));
            const int y0 = static_cast<int>(std::floor(g.v0 * size));
            const int y1 = static_cast<int>(std::ceil(g.v1 * size));
            // Bilinear sampling blends the two texels whose centres surround the sample point, and
            // centres lie at half texels, hence the 0.5. On a 512 page at level 3 a record from
            // pixel 8 to 28 spans 1.0 to 3.5 in texels, so lo is 0 and hi is 3 + 1 = 4. That
            // footprint is page pixels 0 to 39, and a neighbour starting at 40 stays out of it.
            auto texelRange = [&](float a, float b, int& lo, int& hi) {
                lo = std::max(0, static_cast<int>(std::floor(a * texels - 0.5f)));
                hi = std::min(texels - 1, static_cast<int>(std::floor(b * texels - 0.5f)) + 1);
            };
            int tx0, tx1, ty0, ty1;
            texelRange(g.u0, g.u1, tx0, tx1);
            texelRange(g.v0, g.v1, ty0, ty1);
            // Each texel of this level averages a square of page pixels, so the range is widened
            // back to whole squares and scanned at full size.
            for (int y = ty0 * texel; y < (ty1 + 1) * texel; ++y) {
                for (int x = tx0 * texel; x < (tx1 + 1) * texel; ++x) {
                    const bool own = x >= x0 && x < x1 && y >= y0 && y < y1;
                    if (!own && page.At(x, y)[3] != 0) {
                        worst = "'" + std::string(1, static_cast<char>(kFirstChar + i)) +
                                "' at level " + std::to_string(k);
                        // Coarser levels are not tried: the first bleed settles the answer, and a
                        // bleed at level 0 gives -1.
                        return k - 1;
                    }
                }
            }
        }
    }
    return levels;
}

// Returns false at once when either file cannot be read. Later problems only clear ok through
// fail, so one run reports them all and still writes the pictures that help explain them.
bool CheckFont(const std::string& graphics, const std::string& out, const FontUse& use) {
    const std::string base = graphics + use.name;
    FntFile fnt;
    RgbaImage page;
    std::string error;
    if (!ReadFnt(base + ".fnt", fnt, error) || !ReadPng(base + ".png", page, error)) {
        std::printf("%s: %s\n", use.name, error.c_str());
        return false;
    }
    bool ok = true;
    auto fail = [&](const std::string& why) {
        std::printf("%s: FAIL %s\n", use.name, why.c_str());
        ok = false;
    };
    const int size = page.width;
    if (page.height != size || (size & (size - 1)) != 0) fail("page is not a square power of two");
    // The first record's height is the reference for the others. The tolerance of 1e-6 is about
    // 0.0005 pixel on a 512 page, enough for float rounding.
    const float tall = fnt.glyphs[0].v1 - fnt.glyphs[0].v0;
    int narrowest = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        const GlyphRecord& g = fnt.glyphs[i];
        const char c = static_cast<char>(kFirstChar + i);
        if (g.u0 < 0 || g.v0 < 0 || g.u1 > 1 || g.v1 > 1) {
            fail(std::string("record off page: ") + c);
        }
        if (std::fabs((g.v1 - g.v0) - tall) > 1e-6f) fail(std::string("line height differs: ") + c);
        // Written as a negation so that a NaN coordinate is reported too.
        if (!(g.u1 > g.u0)) fail(std::string("empty record: ") + c);
        // The space and the last record are passed over, as neither has ink to be narrow. Index 0
        // can therefore stand for none found yet.
        if (i > 0 && i < kGlyphCount - 1 &&
            (narrowest == 0 || g.u1 - g.u0 < fnt.glyphs[narrowest].u1 - fnt.glyphs[narrowest].u0)) {
            narrowest = i;
        }
    }
    int notWhite = 0;
    int inked = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const uint8_t* p = page.At(x, y);
            // Colour is tested whatever the alpha, because filtering also mixes in the colour of
            // transparent texels and a dark one would leave a fringe.
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++notWhite;
            if (p[3] != 0) ++inked;
        }
    }
    if (notWhite > 0) fail(std::to_string(notWhite) + " texels not white");
    if (inked == 0) fail("blank page");

    std::string worst = "none";
    const int clean = BleedFreeLevels(fnt, page, worst);
    const float linePixels = tall * size;
    // Trilinear filtering reads the level below the computed one as well.
    const float smallest = use.smallestSize * 320;
    // Each halving of the drawn size moves one mipmap level down. A 64 pixel line drawn at 17.6 is
    // reduced 3.64 times, log2 gives 1.86 and rounding up gives level 2. The floor of 1 keeps a
    // page drawn at or above its own size at level 0.
    const int needed =
        static_cast<int>(std::ceil(std::log2(std::max(1.0f, linePixels / smallest))));
    if (clean < needed) fail("bleeds at the smallest size drawn");
    std::printf("%-20s page %d, line %.0f px, narrowest '%c' %.1f px, bleed-free to level %d "
                "(first bleed %s), drawn from %.1f px needs level %d\n",
                use.name, size, linePixels, kFirstChar + narrowest,
                (fnt.glyphs[narrowest].u1 - fnt.glyphs[narrowest].u0) * size, clean,
                worst.c_str(), smallest, needed);

    // The page itself over a dark ground, each record's box traced in blue, for looking at.
    Canvas sheet(size, size, 0x060A12);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float a = page.At(x, y)[3] / 255.0f;
            float* d = &sheet.rgb[(static_cast<size_t>(y) * size + x) * 3];
            // The ink is known to be white, so alpha alone decides the blend and is added to all
            // three channels.
            for (int k = 0; k < 3; ++k) d[k] = d[k] * (1 - a) + a;
        }
    }
    for (const GlyphRecord& g : fnt.glyphs) {
        const int x0 = static_cast<int>(std::floor(g.u0 * size));
        const int x1 = static_cast<int>(std::ceil(g.u1 * size));
        const int y0 = static_cast<int>(std::floor(g.v0 * size));
        const int y1 = static_cast<int>(std::ceil(g.v1 * size));
        auto mark = [&](int x, int y) {
            // A record already reported as off the page is still traced, so pixels outside must be
            // dropped here.
            if (x < 0 || y < 0 || x >= size || y >= size) return;
            float* d = &sheet.rgb[(static_cast<size_t>(y) * size + x) * 3];
            // Only empty pixels turn blue, which keeps the ink visible where it touches its box.
            if (page.At(x, y)[3] == 0) d[2] = 0.6f;
        };
        for (int x = x0; x < x1; ++x) {
            mark(x, y0);
            mark(x, y1 - 1);
        }
        for (int y = y0; y < y1; ++y) {
            mark(x0, y);
            mark(x1 - 1, y);
        }
    }
    if (!WritePng(out + "/page-" + use.name + ".png", sheet.ToImage(1), error)) fail(error);

    // These widths are printed for the reader to judge; none of them affects ok.
    for (const auto& [text, lineSize] : std::vector<std::pair<std::string, float>>{
             {"You have 2 of 5 units.", 0.063f}, {"Bunker Integrity: 100%", 0.063f},
             {"WEAPON LEVEL", 0.064f}, {"Information:", 0.115f}, {"Thermal Droid", 0.115f},
             {"Heavy armour inbound", 0.11f}, {"Resources Available: 12000", 0.0625f}}) {
        std::printf("    %5.1f px  \"%s\" at %.3f\n", MeasureLine(fnt, text, lineSize * 320),
                    text.c_str(), lineSize);
    }

    const MipChain mips(page);
    Canvas canvas(480, 320, 0x060A12);
    const std::string family(use.name);
    for (const FontUse& u : Uses()) {
        // A prefix match at position 0 lets Sydnie_pixi use the Sydnie texts, so both pages of a
        // family can be compared on the same sample.
        if (family.rfind(u.name, 0) != 0) continue;
        for (const TextLine& line : u.sample) DrawText(canvas, fnt, mips, line);
    }
    if (!WritePng(out + "/check-" + use.name + ".png", canvas.ToImage(2), error)) {
        fail(error);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string graphics = std::string(argv[1]) + "/Graphics/";
    bool ok = true;
    for (const FontUse& use : Uses()) {
        // CheckFont stands left of && so that it runs even after an earlier font has failed.
        ok = CheckFont(graphics, argv[2], use) && ok;
        FontUse small = use;
        // Must stay alive until the second CheckFont returns, since small.name points into it.
        const std::string pixi = std::string(use.name) + "_pixi";
        // Compared as a string because name is a char pointer. Eurostile has a single page, while
        // the other two families also have a _pixi one, which must pass at the same smallest size.
        if (use.name != std::string("Eurostile")) {
            small.name = pixi.c_str();
            ok = CheckFont(graphics, argv[2], small) && ok;
        }
    }
    return ok ? 0 : 1;
}
