// Writes the extreme-value files of one reader (tests/unit/extreme_values.h) into a folder, as
// seeds for its fuzz target:   extreme_seeds TARGET FOLDER
#include "extreme_values.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: extreme_seeds TARGET FOLDER\n");
        return 2;
    }
    const std::string target = argv[1], folder = argv[2];
    // The plain text reader takes every XML file of the table.
    std::vector<extreme::File> files;
    for (const extreme::File& f : extreme::Files()) {
        const bool xml = f.reader != "font" && f.reader != "settings";
        if (f.reader == target || (target == "text_file" && xml)) files.push_back(f);
    }
    for (const extreme::File& f : files) {
        const std::string path = folder + "/" + f.reader + "_" + extreme::FileName(f);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << f.content;
        if (!out) {
            std::fprintf(stderr, "extreme_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
