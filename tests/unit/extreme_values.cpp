/*
 * Builds the table of extreme data files in memory. Each text reader has a template with marked
 * fields, and AddTextTable makes one copy per field and extreme value with the other fields at
 * their usual values; GlyphTable builds fonts as raw bytes instead. Files puts the whole table
 * together anew on every call, FilesFor picks one reader's share of it, and FileName turns an
 * entry into a name for the disk.
 */
#include "extreme_values.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>

namespace extreme {
namespace {

// Fields of a template are written {name}; each file fills one with the value and the others
// with their usual values.
std::string Fill(std::string text, const std::map<std::string, std::string>& usual,
                 const std::string& field, const std::string& value) {
    // Only names in the map are replaced, so a mark the map does not know stays in the text for a
    // later Fill. An empty field matches none of the names used here, which gives every mark its
    // usual text.
    for (const auto& [name, normal] : usual) {
        const std::string mark = "{" + name + "}";
        const std::string& with = name == field ? value : normal;
        // A mark may occur several times, as {pause} does in the wave. The search goes on behind
        // the inserted text, so the loop ends even if a replacement contains the mark itself.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), with);
            at += with.size();
        }
    }
    return text;
}

// Adds one file per pair of field and text value: the wave's six fields and 22 values give 132
// files. The map sorts the fields by name, and that is their order in the table.
void AddTextTable(std::vector<File>& out, const std::string& reader, const std::string& text,
                  const std::map<std::string, std::string>& usual) {
    for (const auto& field : usual) {
        for (const std::string& value : TextValues()) {
            out.push_back({reader, field.first, value, Fill(text, usual, field.first, value)});
        }
    }
}

// A wave of every event kind with one spawn group of each onslaught class and the level
// groups, so that the same file runs the campaign's script and the onslaught generator.
const char kWave[] = R"(<?xml version="1.0" ?>
<wave name="Extreme">
  <advance id="{group_id}" class="A" spawn_pattern="circular" spawn_interval="{spawn_interval}">
    <enemy>Tank</enemy><enemy>ThermalDroid</enemy><enemy>Kestrel</enemy>
  </advance>
  <advance id="101" class="B" spawn_pattern="random" spawn_interval="{spawn_interval}">
    <enemy>HeavyTank</enemy><enemy>ThermalDart</enemy>
  </advance>
  <advance id="102" class="C" spawn_pattern="north" spawn_interval="{spawn_interval}">
    <enemy>StealthTank</enemy><enemy>Cormorant</enemy><enemy>Nightjar</enemy>
  </advance>
  <events>
    <pause>{pause}</pause>
    <show_title>{show_title}</show_title>
    <id pre_gap="{pre_gap}" hold="true">{event_id}</id>
    <class pre_gap="{pre_gap}">A</class>
    <pause>{pause}</pause>
    <id>{event_id}</id>
  </events>
</wave>
)";

// Every upgrade the game knows, each with the same numbers.
const char kCatalogue[] = R"(<?xml version="1.0" ?>
<upgrades>{entries}</upgrades>
)";
// Filled in two passes: Files first puts in the id, once per upgrade, and leaves the four number
// marks standing for the table.
const char kEntry[] = R"(
  <upgrade id="{id}"><name>{id}</name><description>VAR1 of it</description><var1>{var1}</var1>
    <cost>{cost}</cost><cost_increase>{cost_increase}</cost_increase><limit>{limit}</limit></upgrade>)";
const char* const kUpgradeIds[] = {"bunker", "shield", "rockets", "emps", "nukes",
                                   "weapon_upgrade", "radar_distance", "radar_color",
                                   "recycling", "mining"};

// A mesh with a transform at each level, two parts and a line list of each kind.
const char kMesh[] = R"(<mesh name="extreme" x="{mesh_x}" y="0" z="0" scale_x="{mesh_scale}" scale_y="1" scale_z="1" roll="{mesh_angle}" pitch="0" yaw="0">
  <part name="hull">
    <vertex_list>
      <vertex x="{vertex}" y="0" z="-10"/><vertex x="10" y="{vertex}" z="10"/>
      <vertex x="-10" y="5" z="{vertex}"/><vertex x="0" y="8" z="0"/>
    </vertex_list>
    <line_list thickness="{thickness}" color="00ff00" alpha="{alpha}">
      <index>0</index><index>{index}</index><index>1</index><index>2</index>
      <index>2</index><index>3</index>
    </line_list>
  </part>
  <part_instance name="turret" x="{instance_x}" y="1" z="0" scale_x="1" scale_y="{instance_scale}" scale_z="1" roll="0" pitch="{instance_angle}" yaw="0"><part>hull</part></part_instance>
  <part_instance name="cannon" scale_x="1" scale_y="1" scale_z="1"><part>hull</part></part_instance>
</mesh>
)";

// The saved progress of a campaign in its third wave.
const char kProgress[] = R"(<?xml version="1.0" ?>
<Quorvane key="{key}" difficulty="{difficulty}" wave="{wave}" bunker="{bunker}" resources="{resources}" rockets="{rockets}" emps="{emps}" nukes="{nukes}" upgrades="shield radar_color " />
)";

const char kSettings[] = "{sound} {music} {switch3} {switch4} {best}";

const char kTutorialStats[] = R"(<?xml version="1.0" ?>
<Mirrowen tut_intro="{intro}" tut_upgrades="{upgrades}" tut_radar="{radar}" />
)";

// The glyph table of a font: every glyph's cell in a 16 x 6 grid, with one of the four
// coordinates of every cell replaced by the value.
std::string GlyphTable(int field, float value) {
    // Twelve zero bytes come first, then 96 cells of four floats: 12 + 96 * 16 = 1548 bytes.
    std::string bytes(12, '\0');
    for (int i = 0; i < 96; ++i) {
        // Glyph 17 is in column 1 of row 1, so its cell runs from (0.0625, 0.125) to (0.125,
        // 0.25). Rows are an eighth high, so the six of them end at v = 0.75.
        const float u = float(i % 16) / 16, v = float(i / 16) / 8;
        float cell[4] = {u, v, u + 1.0f / 16, v + 1.0f / 8};
        if (field >= 0) cell[field] = value;
        for (float f : cell) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            // Lowest byte first whatever the machine's own order: 1.0f, 0x3F800000, becomes 00 00
            // 80 3F.
            for (int b = 0; b < 4; ++b) bytes += char((bits >> (8 * b)) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

const std::vector<std::string>& TextValues() {
    // 3.5e38 is too large for a float yet fits a double, 1e400 is too large for both, and 1e-45
    // rounds to the smallest float above zero.
    static const std::vector<std::string> values = {
        "0", "-1", "2147483647", "-2147483648", "2147483648", "4294967296",
        "9223372036854775807", "-9223372036854775808", "99999999999999999999",
        "1e38", "-1e38", "3.5e38", "1e308", "1e400", "-1e400", "1e-45", "nan", "-nan", "inf",
        "-inf", "infinity", "0x7fffffff"};
    return values;
}

std::vector<File> Files() {
    std::vector<File> out;
    // The events name the first group by its id. When group_id or event_id takes an extreme value
    // the other keeps its 1, so the two texts no longer agree.
    AddTextTable(out, "wave", kWave,
                 {{"group_id", "1"}, {"spawn_interval", "0.5"}, {"pause", "0.5"},
                  {"show_title", "1"}, {"pre_gap", "0.1"}, {"event_id", "1"}});

    std::string entries;
    for (const char* id : kUpgradeIds) {
        entries += Fill(kEntry, {{"id", id}}, "", "");
    }
    // The entries go in as one block with their number marks intact, and the table then fills
    // those in all ten at once: a cost of -1 is the cost of every upgrade in that file.
    AddTextTable(out, "upgrades", Fill(kCatalogue, {{"entries", entries}}, "", ""),
                 {{"var1", "10"}, {"cost", "20"}, {"cost_increase", "0.5"}, {"limit", "3"}});

    AddTextTable(out, "mesh", kMesh,
                 {{"mesh_x", "0"}, {"mesh_scale", "1"}, {"mesh_angle", "0"}, {"vertex", "3"},
                  {"thickness", "1"}, {"alpha", "1"}, {"index", "1"}, {"instance_x", "0"},
                  {"instance_scale", "1"}, {"instance_angle", "0"}});

    AddTextTable(out, "progress", kProgress,
                 {{"key", "1"}, {"difficulty", "1"}, {"wave", "3"}, {"bunker", "0.5"},
                  {"resources", "120"}, {"rockets", "4"}, {"emps", "2"}, {"nukes", "1"}});
    AddTextTable(out, "settings", kSettings,
                 {{"sound", "1"}, {"music", "0"}, {"switch3", "1"}, {"switch4", "1"},
                  {"best", "1500"}});
    AddTextTable(out, "tutorial_stats", kTutorialStats,
                 {{"intro", "0"}, {"upgrades", "1"}, {"radar", "0"}});

    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float value;
    } floats[] = {{"0", 0.0f},
                  {"-0", -0.0f},
                  {"-1", -1.0f},
                  {"2147483648", 2147483648.0f},
                  {"-2147483648", -2147483648.0f},
                  {"1e38", 1e38f},
                  {"-1e38", -1e38f},
                  {"max", std::numeric_limits<float>::max()},
                  {"denormal", std::numeric_limits<float>::denorm_min()},
                  {"nan", std::numeric_limits<float>::quiet_NaN()},
                  {"inf", inf},
                  {"-inf", -inf}};
    // In the order of the cell array in GlyphTable: the index picks the coordinate, the name
    // labels it.
    const char* const fields[] = {"u0", "v0", "u1", "v1"};
    for (int field = 0; field < 4; ++field) {
        for (const auto& f : floats) {
            out.push_back({"font", fields[field], f.name, GlyphTable(field, f.value)});
        }
    }
    return out;
}

std::vector<File> FilesFor(const std::string& reader) {
    std::vector<File> out;
    // The temporary list lives as long as the loop, so its files can be moved out rather than
    // copied. An unknown reader gets an empty list.
    for (File& file : Files()) {
        if (file.reader == reader) out.push_back(std::move(file));
    }
    return out;
}

std::string FileName(const File& file) {
    std::string name = "extreme_" + file.field + "_" + file.value;
    // The point in 3.5e38 becomes an underscore, as in extreme_cost_3_5e38.xml, while a minus sign
    // stays. The cast is needed because isalnum is undefined for a negative char.
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
    }
    return name + (file.reader == "font" ? ".fnt" : file.reader == "settings" ? ".txt" : ".xml");
}

}  // namespace extreme
