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
// The title face is narrowed to 85 % and given a deeper line box than the others: at full
// width its status lines ("Bunker Integrity: 100%") ran past the edge of an upgrade card.
const std::vector<FontJob>& Jobs() {
    static const char* kTitleFace =
        "/usr/share/fonts/opentype/ferrite-core/FerriteCoreDX-Medium.otf";
    static const char* kTextFace = "/usr/share/fonts/truetype/ocr-a/OCRA.ttf";
    static const char* kHudFace = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
    // {face, page size, padding, largest line height tried, leading, hinted, width scale}
    static const std::vector<FontJob> jobs = {
        {"Eurostile", "fonts-ferrite-core", "titles, wave numbers, upgrade cards",
         {kTitleFace, 512, 8, 64, 0.10, false, 0.85}},
        {"OCR A Extended", "fonts-ocr-a", "descriptions and tutorial text",
         {kTextFace, 512, 8, 64, 0.06, false, 1.0}},
        {"Sydnie", "fonts-bebas-neue", "HUD counters, score, wave names, centre messages",
         {kHudFace, 512, 8, 64, 0.04, false, 1.0}},
        {"OCR A Extended_pixi", "fonts-ocr-a", "the same, small screen",
         {kTextFace, 256, 4, 40, 0.06, true, 1.0}},
        {"Sydnie_pixi", "fonts-bebas-neue", "the same, small screen",
         {kHudFace, 256, 4, 40, 0.04, true, 1.0}},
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
