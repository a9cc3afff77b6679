// generate_contact_sheet DATA_DIR SOURCE_DIR: every PNG of DATA_DIR/Graphics (pictures and
// font pages) on one dark sheet, each with its name and size under it, for review. Large
// pictures are scaled down, tiny ones doubled; a faint frame shows each picture's extent.
// Written to build-tools/contact-sheet.png under the current directory when that folder
// exists, otherwise beside this program. It is a review aid, not game data.
#include <cairo.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMaxSide = 300;  // larger pictures are scaled down to fit this square
constexpr int kMargin = 14;
constexpr int kLabelHeight = 30;

struct Entry {
    std::string name;
    cairo_surface_t* image;
    int width, height;  // of the picture file
    double scale;       // as shown on the sheet
    int x = 0, y = 0;   // top-left of the cell
};

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string OutputPath() {
    if (IsDirectory("build-tools")) return "build-tools/contact-sheet.png";
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        std::string dir(self);
        const size_t slash = dir.rfind('/');
        if (slash != std::string::npos) return dir.substr(0, slash) + "/contact-sheet.png";
    }
    return "contact-sheet.png";
}

std::string SizeText(const Entry& e) {
    char size[64];
    std::snprintf(size, sizeof size, "%d x %d%s", e.width, e.height,
                  e.scale != 1.0 ? (e.scale > 1 ? " (shown x2)" : " (scaled down)") : "");
    return size;
}

// Wide enough for the picture and for the two lines under it.
int CellWidth(cairo_t* measure, const Entry& e) {
    cairo_text_extents_t name, size;
    cairo_text_extents(measure, e.name.c_str(), &name);
    cairo_text_extents(measure, SizeText(e).c_str(), &size);
    const double text = std::max(name.x_advance, size.x_advance);
    return std::max(static_cast<int>(e.width * e.scale), static_cast<int>(text) + 6);
}

void SetLabelFont(cairo_t* cr) {
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_contact_sheet DATA_DIR SOURCE_DIR\n");
        return 2;
    }
    const std::string graphics = std::string(argv[1]) + "/Graphics";
    std::vector<std::string> names;
    if (DIR* dir = opendir(graphics.c_str())) {
        while (dirent* d = readdir(dir)) {
            const std::string n = d->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) names.push_back(n);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());

    std::vector<Entry> entries;
    for (const auto& n : names) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((graphics + "/" + n).c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "generate_contact_sheet: cannot read %s\n", n.c_str());
            cairo_surface_destroy(s);
            continue;
        }
        Entry e{n, s, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), 1.0};
        const int side = std::max(e.width, e.height);
        if (side > kMaxSide) e.scale = static_cast<double>(kMaxSide) / side;
        if (side <= 32) e.scale = 2.0;
        entries.push_back(e);
    }

    // Flow the cells into rows; each row is as tall as its tallest picture.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    SetLabelFont(measure);
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (auto& e : entries) {
        const int w = CellWidth(measure, e), h = static_cast<int>(e.height * e.scale) + kLabelHeight;
        if (x + w + kMargin > kSheetWidth && x > kMargin) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        e.x = x;
        e.y = y;
        x += w + kMargin;
        rowHeight = std::max(rowHeight, h);
    }
    const int sheetHeight = y + rowHeight + kMargin;
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, sheetHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.04, 0.05, 0.07);
    cairo_paint(cr);
    SetLabelFont(cr);
    for (const auto& e : entries) {
        const double w = e.width * e.scale, h = e.height * e.scale;
        cairo_rectangle(cr, e.x + 0.5, e.y + 0.5, w - 1, h - 1);
        cairo_set_source_rgba(cr, 0.3, 0.35, 0.45, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, e.x, e.y);
        cairo_scale(cr, e.scale, e.scale);
        cairo_set_source_surface(cr, e.image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 e.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.85, 0.9, 0.95);
        cairo_move_to(cr, e.x, e.y + h + 12);
        cairo_show_text(cr, e.name.c_str());
        cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
        cairo_move_to(cr, e.x, e.y + h + 25);
        cairo_show_text(cr, SizeText(e).c_str());
        cairo_surface_destroy(e.image);
    }
    cairo_destroy(cr);
    const std::string out = OutputPath();
    const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "generate_contact_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("generate_contact_sheet: %zu pictures in %s\n", entries.size(), out.c_str());
    return 0;
}
