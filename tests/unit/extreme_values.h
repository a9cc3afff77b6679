// The extreme-value data files: for every reader of outside data (waves and their spawn groups,
// upgrade catalogues, meshes, fonts and the three saved files), files in which one numeric
// field at a time holds a value at the edge of what its text or bytes can say: 0, negative,
// the limits of 32 and 64-bit integers, 1e38, beyond the float range, NaN and the infinities.
// The unit tests play each one (test_extreme_values.cpp); the fuzz run takes them as seeds.
#pragma once

#include <string>
#include <vector>

namespace extreme {

struct File {
    std::string reader;  // the fuzz target that reads it: wave, upgrades, mesh, font, progress,
                         // settings, tutorial_stats
    std::string field;   // which field holds the value
    std::string value;   // the value as written (for a font, the float's description)
    std::string content; // the whole file
};

// The values written into text fields, in the order the table uses them.
const std::vector<std::string>& TextValues();

// Every file of the table, reader by reader.
std::vector<File> Files();
std::vector<File> FilesFor(const std::string& reader);

// A file name for the file, unique within its reader ("field=value" made safe for a path).
std::string FileName(const File& file);

}  // namespace extreme
