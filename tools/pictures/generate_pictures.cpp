// generate_pictures DATA_DIR SOURCE_DIR: draws every picture of the game (all but the font
// pages) into DATA_DIR/Graphics. Deterministic: no clock, no randomness beyond fixed seeds.
#include "pictures.h"

#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

// Exits with 2 when no directory is given, 1 when at least one picture failed and 0 otherwise. A
// failure does not stop the loop, so one run reports every bad picture.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_pictures DATA_DIR SOURCE_DIR\n");
        return 2;
    }
    const std::string graphics = std::string(argv[1]) + "/Graphics";
    // The result is not checked, since on a repeated run the directory already exists. Only this
    // last level is created, so DATA_DIR itself must be there.
    mkdir(graphics.c_str(), 0755);

    std::vector<pictures::Picture> all;
    pictures::AddEffectPictures(all);
    pictures::AddHudPictures(all);
    pictures::AddRadarPictures(all);
    pictures::AddAchievementPictures(all);
    pictures::AddUpgradePictures(all);
    pictures::AddMenuPictures(all);
    pictures::AddScreenPictures(all);

    std::set<std::string> seen;
    int failures = 0;
    for (const auto& p : all) {
        // Names double as file names, so a second entry would overwrite the first. The earlier one
        // is kept, which makes the order of the calls above matter.
        if (!seen.insert(p.name).second) {
            std::fprintf(stderr, "generate_pictures: %s listed twice\n", p.name.c_str());
            ++failures;
            continue;
        }
        pictures::Canvas canvas(p.width, p.height);
        p.draw(canvas);
        if (!canvas.WritePng(graphics + "/" + p.name, p.whiteSprite)) {
            std::fprintf(stderr, "generate_pictures: cannot write %s\n", p.name.c_str());
            ++failures;
        }
    }
    std::printf("generate_pictures: %zu pictures in %s\n", seen.size(), graphics.c_str());
    return failures ? 1 : 0;
}
