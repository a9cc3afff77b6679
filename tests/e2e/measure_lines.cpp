// Measures a screenshot of the lines program (lines_main.cpp) whose picture lies at
// (LEFT, TOP), PW x PH window pixels: for each figure one "name value" line.
//   width1, width2    the lines across: their light in window pixels (the sum of a column's
//                     brightness over full brightness), averaged over columns
//   half1, half2      ...and how many window pixels are at least half as bright as the line
//   stairs            the sloping line: how far the middle of its light in each window column
//                     strays from a straight line, root mean square, in window pixels
//   ramp              the checker texture: window pixels between dark and light along a row
//                     across its middle edge (0 or 1 for hard edges, many when smoothed)
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<double> grey;  // 0..255
    double At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return grey[size_t(y) * size_t(w) + size_t(x)];
    }
};

bool Load(const char* path, Shot& shot) {
    SDL_Surface* image = IMG_Load(path);
    if (!image) return false;
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    SDL_BlitSurface(image, nullptr, rgb, nullptr);
    shot.w = rgb->w;
    shot.h = rgb->h;
    shot.grey.resize(size_t(shot.w) * size_t(shot.h));
    SDL_LockSurface(rgb);
    for (int y = 0; y < shot.h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < shot.w; ++x) {
            const uint32_t p = row[x];
            shot.grey[size_t(y) * size_t(shot.w) + size_t(x)] =
                0.299 * (p & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * ((p >> 16) & 0xFF);
        }
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(image);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s SHOT.png LEFT TOP PW PH\n", argv[0]);
        return 2;
    }
    Shot shot;
    if (!Load(argv[1], shot)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
    const double sx = std::atof(argv[4]) / 480.0, sy = std::atof(argv[5]) / 320.0;
    auto wx = [&](double lx) { return int(std::floor(left + lx * sx)); };
    auto wy = [&](double ly) { return int(std::floor(top + ly * sy)); };

    // The lines across.
    const double rows[2] = {40.5, 80};
    for (int i = 0; i < 2; ++i) {
        double light = 0, half = 0;
        int columns = 0;
        for (double lx = 60; lx <= 420; lx += 7.3, ++columns) {
            const int x = wx(lx);
            double peak = 0, sum = 0;
            for (int y = wy(rows[i] - 4); y <= wy(rows[i] + 4); ++y) {
                sum += shot.At(x, y);
                peak = std::fmax(peak, shot.At(x, y));
            }
            int n = 0;
            for (int y = wy(rows[i] - 4); y <= wy(rows[i] + 4); ++y) n += shot.At(x, y) >= peak / 2;
            light += sum / 255;
            half += n;
        }
        std::printf("width%d %.3f\nhalf%d %.3f\n", i + 1, light / columns, i + 1, half / columns);
    }

    // The sloping line: the middle of its light per window column, against a fitted line.
    std::vector<double> xs, ys;
    for (int x = wx(60); x <= wx(420); ++x) {
        const double lx = (x + 0.5 - left) / sx;
        const double ly = 120.5 + (lx - 40) * 0.1;
        double sum = 0, moment = 0;
        for (int y = wy(ly - 4); y <= wy(ly + 4); ++y) {
            sum += shot.At(x, y);
            moment += shot.At(x, y) * (y + 0.5);
        }
        if (sum <= 0) continue;
        xs.push_back(x);
        ys.push_back(moment / sum);
    }
    const double n = double(xs.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < xs.size(); ++i) mx += xs[i] / n, my += ys[i] / n;
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < xs.size(); ++i) sxy += (xs[i] - mx) * (ys[i] - my), sxx += (xs[i] - mx) * (xs[i] - mx);
    const double slope = sxx > 0 ? sxy / sxx : 0;
    double squares = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        const double r = ys[i] - (my + slope * (xs[i] - mx));
        squares += r * r;
    }
    std::printf("stairs %.3f\n", n > 0 ? std::sqrt(squares / n) : -1);

    // The checker's middle edge, along the middle of its top row of texels.
    int ramp = 0;
    for (int x = wx(300) + 2; x <= wx(380) - 2; ++x) {
        const double g = shot.At(x, wy(220));
        ramp += g > 25 && g < 230;
    }
    std::printf("ramp %d\n", ramp);
    return 0;
}
