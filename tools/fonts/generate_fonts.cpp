// generate_fonts DATA_DIR SOURCE_DIR: writes the game's five font pages and glyph tables into
// DATA_DIR/Graphics, and the licences of the faces they were rendered from into
// DATA_DIR/Graphics/fonts-LICENSES. The faces come from Debian's font packages.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "font_page.h"

namespace {

struct FontJob {
    const char* name;       // the game's font name: file base of the .fnt and the .png
    const char* package;    // Debian package of the face, whose licence ships with the data
    const char* role;       // what the game draws with it, for the licence notes
    FontPageSettings settings;
};

// Both screens are 320 pixels high, so each font is drawn at the same pixel sizes on both:
// the title face from about 20 pixels (upgrade cards) to 38, the text face at 18 to 21, the
// HUD face from 22 (counters) to 58 ("GAME OVER"). The large pages sit one or two mipmap
// levels above those sizes and are left unhinted, since they are always scaled; the small
// screen's pages take a quarter of the texture memory, hinted for the everyday sizes they are
// drawn at about one to one, and magnify somewhat for the largest HUD texts.
//
// The title face: its line box is the band of its capitals and descenders (its brackets, far
// taller, are squeezed into it), so that its letters and figures draw half as large again in
// the same line; and it is narrowed to 59 % of its width, which keeps every line as long as
// before ("Bunker Integrity: 100%" must fit an upgrade card). Its figures have a waist so high
// that 3, 5 and 9 kept a counter of one pixel at the sizes of the upgrade cards ("95" read as
// "55"): the figures are drawn again on the face's own grid (figures 840 x 675, bars of 126
// units) with the waist in the middle, a 9 without a foot and stems wide enough to survive
// the narrowing, and the full stop, colon, comma and semicolon with dots as wide and a tail
// long and broad enough to show. The text face sets its full stop, comma, colon and semicolon on the
// baseline (the face's own sit a fifth of a figure higher, the comma at mid-height), and is
// narrowed to 80 %, so that every enemy description fits five lines of the small screen.
GlyphPolygon P(std::initializer_list<std::pair<double, double>> points) { return points; }

std::vector<GlyphEdit> TitleEdits() {
    // Figures 840 x 675: bars 126 high (foot 0-126, waist 275-401, top 549-675), stems 200
    // wide (0-200, 640-840): narrowed, the face's 126-unit stems were thinner than its bars.
    const GlyphPolygon dot = P({{0, 0}, {200, 0}, {200, 135}, {0, 135}});
    const GlyphPolygon upperDot = P({{0, 366}, {200, 366}, {200, 500}, {0, 500}});
    const GlyphPolygon comma =
        P({{0, 0}, {0, 135}, {200, 135}, {200, 0}, {110, -180}, {-40, -180}, {40, 0}});
    return {
        {'0', 0, 0, {P({{0, 0}, {840, 0}, {840, 675}, {0, 675}}),
                     P({{200, 232}, {200, 549}, {552, 549}}), P({{288, 126}, {640, 443}, {640, 126}})}},
        {'1', 0, 0, {P({{0, 0}, {840, 0}, {840, 126}, {520, 126}, {520, 675}, {0, 675}, {0, 549},
                         {320, 549}, {320, 126}, {0, 126}})}},
        {'2', 0, 0, {P({{0, 0}, {840, 0}, {840, 126}, {200, 126}, {200, 275}, {840, 275},
                         {840, 675}, {0, 675}, {0, 549}, {640, 549}, {640, 401}, {0, 401}})}},
        {'3', 0, 0, {P({{0, 0}, {840, 0}, {840, 675}, {0, 675}, {0, 549}, {640, 549},
                         {640, 401}, {0, 401}, {0, 275}, {640, 275}, {640, 126}, {0, 126}})}},
        {'4', 0, 0, {P({{640, 0}, {840, 0}, {840, 675}, {640, 675}, {640, 401}, {200, 401},
                         {200, 675}, {0, 675}, {0, 275}, {640, 275}})}},
        {'5', 0, 0, {P({{0, 0}, {840, 0}, {840, 401}, {200, 401}, {200, 549}, {840, 549},
                         {840, 675}, {0, 675}, {0, 275}, {640, 275}, {640, 126}, {0, 126}})}},
        {'6', 0, 0, {P({{0, 0}, {840, 0}, {840, 401}, {200, 401}, {200, 549}, {840, 549},
                         {840, 675}, {0, 675}}),
                     P({{200, 126}, {200, 275}, {640, 275}, {640, 126}})}},
        {'7', 0, 0, {P({{0, 549}, {640, 549}, {640, 0}, {840, 0}, {840, 675}, {0, 675}})}},
        {'8', 0, 0, {P({{0, 0}, {840, 0}, {840, 675}, {0, 675}}),
                     P({{200, 126}, {200, 275}, {640, 275}, {640, 126}}),
                     P({{200, 401}, {200, 549}, {640, 549}, {640, 401}})}},
        // Without a foot, as on a seven-segment display: apart from 3 by two strokes.
        {'9', 0, 0, {P({{640, 0}, {840, 0}, {840, 675}, {0, 675}, {0, 275}, {640, 275}}),
                     P({{200, 401}, {200, 549}, {640, 549}, {640, 401}})}},
        // Marks as wide as the figures' stems, the comma's tail down to the descenders' depth.
        {'.', 0, 0, {dot}},
        {':', 0, 0, {dot, upperDot}},
        {',', 0, 0, {comma}},
        {';', 0, 0, {comma, upperDot}},
    };
}

std::vector<GlyphEdit> TextEdits() {
    std::vector<GlyphEdit> edits;
    for (char c : {'.', ',', ':', ';'}) edits.push_back({c, 0, -120, {}});
    return edits;
}

FontPageSettings Page(const char* face, int size, int padding, int maxLine, double leading,
                      bool hinted, double widthScale, double lineTop = 0, double lineBottom = 0,
                      std::vector<GlyphEdit> edits = {}) {
    FontPageSettings s;
    s.facePath = face;
    s.pageSize = size;
    s.padding = padding;
    s.maxLineHeight = maxLine;
    s.leading = leading;
    s.hinted = hinted;
    s.widthScale = widthScale;
    s.lineTop = lineTop;
    s.lineBottom = lineBottom;
    s.edits = std::move(edits);
    return s;
}

const std::vector<FontJob>& Jobs() {
    static const char* kTitleFace =
        "/usr/share/fonts/opentype/ferrite-core/FerriteCoreDX-Medium.otf";
    static const char* kTextFace = "/usr/share/fonts/truetype/ocr-a/OCRA.ttf";
    static const char* kHudFace = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
    static const std::vector<FontJob> jobs = {
        {"Eurostile", "fonts-ferrite-core", "titles, wave numbers, upgrade cards",
         Page(kTitleFace, 512, 8, 64, 0.06, false, 0.59, 700, -180, TitleEdits())},
        {"OCR A Extended", "fonts-ocr-a", "descriptions and tutorial text",
         Page(kTextFace, 512, 8, 64, 0.06, false, 0.80, 0, 0, TextEdits())},
        {"Sydnie", "fonts-bebas-neue", "HUD counters, score, wave names, centre messages",
         Page(kHudFace, 512, 8, 64, 0.04, false, 1.0)},
        {"OCR A Extended_pixi", "fonts-ocr-a", "the same, small screen",
         Page(kTextFace, 256, 4, 40, 0.06, true, 0.80, 0, 0, TextEdits())},
        {"Sydnie_pixi", "fonts-bebas-neue", "the same, small screen",
         Page(kHudFace, 256, 4, 40, 0.04, true, 1.0)},
    };
    return jobs;
}

bool MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << text.str();
    return static_cast<bool>(out);
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR SOURCE_DIR\n", argv[0]);
        return 2;
    }
    const std::string graphics = std::string(argv[1]) + "/Graphics/";
    const std::string licences = graphics + "fonts-LICENSES/";
    if (!MakeFolder(graphics) || !MakeFolder(licences)) {
        std::fprintf(stderr, "cannot create %s\n", licences.c_str());
        return 1;
    }

    std::ostringstream notes;
    notes << "The game's bitmap fonts are rendered with FreeType from the faces below, which\n"
             "come from Debian's font packages. The pages are derived from those faces and are\n"
             "distributed under the faces' own licences: each package's copyright file is\n"
             "beside this one.\n\n";
    std::vector<std::string> packages;
    for (const FontJob& job : Jobs()) {
        FontPage page;
        std::string error;
        if (!BuildFontPage(job.settings, page, error) ||
            !WritePng(graphics + job.name + ".png", page.image, error) ||
            !WriteFnt(graphics + job.name + ".fnt", page.fnt, error)) {
            std::fprintf(stderr, "%s: %s\n", job.name, error.c_str());
            return 1;
        }
        std::printf("%-20s %-28s page %d, line %d px, padding %d", job.name,
                    page.faceName.c_str(), page.fnt.pageSize, page.fnt.lineHeight,
                    page.fnt.padding);
        if (!page.missing.empty()) std::printf(", blank for \"%s\"", page.missing.c_str());
        if (!page.widened.empty()) std::printf(", widened \"%s\"", page.widened.c_str());
        if (page.clippedPixels > 0) std::printf(", %d pixels clipped", page.clippedPixels);
        std::printf("\n");

        notes << job.name << ".fnt and " << job.name << ".png (" << job.role << ")\n"
              << "  face: " << page.faceName << " (" << FileName(job.settings.facePath)
              << ", package " << job.package << ")\n"
              << "  licence: " << job.package << ".copyright\n"
              << "  rendered " << (job.settings.hinted ? "hinted" : "unhinted") << " at a "
              << page.fnt.lineHeight << "-pixel line on a " << page.fnt.pageSize
              << "-pixel page";
        if (job.settings.widthScale != 1.0) {
            notes << ", narrowed to " << std::lround(job.settings.widthScale * 100)
                  << " % of its width";
        }
        notes << "\n\n";
        bool seen = false;
        for (const std::string& p : packages) seen = seen || p == job.package;
        if (!seen) packages.push_back(job.package);
    }
    for (const std::string& package : packages) {
        const std::string from = "/usr/share/doc/" + package + "/copyright";
        if (!CopyFile(from, licences + package + ".copyright")) {
            std::fprintf(stderr, "cannot copy %s\n", from.c_str());
            return 1;
        }
    }
    std::ofstream readme(licences + "README.txt", std::ios::trunc);
    readme << notes.str();
    if (!readme) {
        std::fprintf(stderr, "cannot write %sREADME.txt\n", licences.c_str());
        return 1;
    }
    return 0;
}
