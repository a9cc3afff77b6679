// The shipped data: every file the game asks for is in the data folders, and each one loads
// with the game's own loaders into something usable.
#include "audio/audio.h"
#include "engine/font.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "files/settings.h"
#include "game/sound_names.h"
#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every picture the game draws by name (the font pages come with the fonts below).
const char* const kPictures[] = {
    "AboutScreen.png", "CheckBox_OFF.png", "CheckBox_ON.png", "LoadingOverlay.png",
    "PlayButton.png", "Splash_lite.png", "SubMenu_Continue.png", "SubMenu_MainMenu.png",
    "SubMenu_Options.png", "SubMenu_Restart.png", "SubMenu_TryAgain.png",
    "accessories_panel_button.png", "achievement_herosoter.png", "achievement_jackal.png",
    "achievement_legendsoter.png", "achievement_miser.png", "achievement_panel.png",
    "achievement_panel_glow.png", "achievement_survivalism.png", "achievement_tankbuster.png",
    "achievement_therminator.png", "achievement_unscathed.png", "ap_background.png",
    "ap_background_glow.png", "back_button.png", "bunker.png", "bunker_disabled.png",
    "close_icon.png", "emps.png", "emps_disabled.png", "explosion_full.png",
    "explosion_half.png", "facebook_button.png", "hudicon_emps.png", "hudicon_nukes.png",
    "hudicon_resources.png", "hudicon_rockets.png", "label_bunker.png", "label_shield.png",
    "lock_triangle.png", "logo_lite_400.png", "logo_lite_480.png", "menu_campaign.png",
    "menu_continue.png", "menu_info.png", "menu_moregames.png", "menu_newgame.png",
    "menu_onslaught.png", "menu_options.png", "mining.png", "mining_disabled.png", "nukes.png",
    "nukes_disabled.png", "panel_emp.png", "panel_nuke.png", "panel_pause.png",
    "panel_resources.png", "pause_icon.png", "progressbar_highlight.png", "radar_blip.png",
    "radar_border.png", "radar_border_small.png", "radar_color.png", "radar_color_disabled.png",
    "radar_distance.png", "radar_distance_disabled.png", "radar_e.png", "radar_n.png",
    "radar_s.png", "radar_shine.png", "radar_shine_small.png", "radar_underlay.png",
    "radar_underlay_small.png", "radar_w.png", "radiation_symbol.png", "recycling.png",
    "recycling_disabled.png", "rockets.png", "rockets_disabled.png", "shield.png",
    "shield_disabled.png", "smooth_line_segment.png", "twitter_button.png", "upgrade_buy.png",
    "upgrade_panel.png", "upgrade_panel_highlight.png", "weapon_upgrade.png",
    "weapon_upgrade_disabled.png",
};

// Base names, spaces included: each stands for two files in Graphics, a .fnt and a .png page, and
// LoadFont takes the name bare.
const char* const kFonts[] = {"Eurostile", "OCR A Extended", "Sydnie", "OCR A Extended_pixi",
                              "Sydnie_pixi"};

// Without the .mp3, which the file check adds itself; LoadMusic is given the bare name.
const char* const kMusic[] = {"vuve_qvmix", "vuve_qvmix_pixi"};

// What one mesh must satisfy; the name serves both as the Config file's base name and as the
// argument of Mesh::Load.
struct MeshCase {
    const char* name;
    // Both bounds are inclusive, so a tank of radius exactly 20 or 35 passes.
    float minRadius, maxRadius;
    // Names must match the mesh's instance names exactly; an empty list skips that check.
    std::vector<std::string> posedInstances;  // the instances the class turns
};

// A new row needs a main colour that no other row has, because the mesh test counts distinct
// colours against the number of rows.
const MeshCase kMeshes[] = {
    {"tank", 20, 35, {"turret", "cannon"}},
    {"heavytank", 20, 35, {"turret", "cannon", "gun"}},
    {"stealthtank", 20, 35, {"turret", "cannon"}},
    {"thermaldroid", 6, 8, {}},
    {"kestrel", 20, 35, {}},
    {"thermaldart", 6, 8, {}},
    {"cormorant", 80, 120, {}},
};

// The application folder of these tests holds the shipped data, as a player's does.
class DataFilesTest : public testing::Test {
protected:
    // Links the three data folders into the temporary application folder before each test, so
    // nothing is copied. The data path has to be absolute: a relative link target is resolved from
    // the link's own folder, not from the working directory.
    void SetUp() override {
        // With an empty root the link paths would become plain "Config", "Audio" and "Graphics" in
        // the working directory, so this stops before any link is made.
        ASSERT_FALSE(temp.Root().empty());
        for (const char* folder : {"Config", "Audio", "Graphics"}) {
            fs::create_directory_symlink(fs::path(QUORVANE_TEST_DATA_DIR) / folder,
                                         fs::path(temp.Root()) / folder);
        }
    }

    // Checks the source data directly, not through the links. A missing path or a directory of
    // that name gives false.
    static bool Exists(const char* folder, const std::string& file) {
        return fs::is_regular_file(fs::path(QUORVANE_TEST_DATA_DIR) / folder / file);
    }

    TempAppFolder temp{"data"};
};

// These are non-fatal checks, so a single run names all the missing files instead of stopping at
// the first.
TEST_F(DataFilesTest, EveryFileTheGameAsksForIsThere) {
    for (const char* p : kPictures) EXPECT_TRUE(Exists("Graphics", p)) << p;
    for (const char* f : kFonts) {
        EXPECT_TRUE(Exists("Graphics", std::string(f) + ".fnt")) << f;
        EXPECT_TRUE(Exists("Graphics", std::string(f) + ".png")) << f;
    }
    for (const char* s : kSoundNames) EXPECT_TRUE(Exists("Audio", std::string(s) + ".wav")) << s;
    for (const char* m : kMusic) EXPECT_TRUE(Exists("Audio", std::string(m) + ".mp3")) << m;
    for (const MeshCase& m : kMeshes) EXPECT_TRUE(Exists("Config", std::string(m.name) + ".xml")) << m.name;
}

TEST_F(DataFilesTest, EveryPictureLoadsAsATexture) {
    Renderer renderer;
    for (const char* name : kPictures) {
        Texture* t = renderer.GetTexture(name, false, true);
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(t, nullptr);
        // OpenGL never hands out texture name 0, so a value above it shows that a texture was
        // generated.
        EXPECT_GT(t->glName, 0) << name;
        EXPECT_GT(t->width, 0) << name;
        EXPECT_GT(t->height, 0) << name;
    }
    // Drawn as fixed-size quads with texture coordinates 0..1: their padding would show.
    for (const char* name : {"explosion_full.png", "explosion_half.png", "radiation_symbol.png",
                             "smooth_line_segment.png", "progressbar_highlight.png", "close_icon.png",
                             "upgrade_panel.png", "upgrade_panel_highlight.png", "LoadingOverlay.png"}) {
        // Not checked for null here: these names are also in kPictures, so the loop above has
        // already asserted them. A name added only to this list would lose that protection.
        Texture* t = renderer.GetTexture(name, false, true);
        // Only a power of two equals its own rounding up: 64 stays 64, while 100 would become 128
        // and fail.
        EXPECT_EQ(t->width, NextPowerOfTwo(t->width)) << name;
        EXPECT_EQ(t->height, NextPowerOfTwo(t->height)) << name;
    }
}

TEST_F(DataFilesTest, EveryFontHasAGlyphForEveryPrintableCharacter) {
    Renderer renderer;
    for (const char* name : kFonts) {
        Font font;
        // Stops at the first font that fails, since its texture and glyphs are read straight
        // after.
        ASSERT_TRUE(LoadFont(font, name, renderer)) << name;
        EXPECT_GT(font.texture->width, 0) << name;
        EXPECT_EQ(font.texture->width, font.texture->height) << name << ": pages are square";
        // Printable ASCII runs from 32, the space, to 126; 127 is the delete control character.
        for (int c = 32; c < 127; ++c) {
            // The table starts at kFirstChar, not at character 0, hence the subtraction.
            const Glyph& g = font.glyphs[c - Font::kFirstChar];
            // A strictly positive width and height are required even of the space, so a glyph left
            // at zero size fails.
            EXPECT_GT(g.u1 - g.u0, 0) << name << " '" << char(c) << "'";
            EXPECT_GT(g.v1 - g.v0, 0) << name << " '" << char(c) << "'";
        }
    }
}

TEST_F(DataFilesTest, EveryMeshHasInstancesItsSizeAndTheInstancesItsClassTurns) {
    std::set<uint32_t> colours;
    for (const MeshCase& c : kMeshes) {
        // A fresh mesh for each case, so the instances checked come from this file alone.
        Mesh mesh;
        mesh.Load(c.name);
        EXPECT_FALSE(mesh.instances.empty()) << c.name;
        EXPECT_GE(mesh.GetRadius(), c.minRadius) << c.name;
        EXPECT_LE(mesh.GetRadius(), c.maxRadius) << c.name;
        // The set drops duplicates, which is what the count after the loop relies on.
        colours.insert(mesh.GetMainColour());
        for (const std::string& posed : c.posedInstances) {
            bool found = false;
            // Any one match is enough; the order and number of the other instances do not matter.
            for (const auto& instance : mesh.instances) found = found || instance->name == posed;
            EXPECT_TRUE(found) << c.name << " has no instance named " << posed;
        }
    }
    // With seven meshes, two sharing a colour would leave six entries.
    EXPECT_EQ(colours.size(), std::size(kMeshes)) << "each class has a colour of its own";
}

TEST_F(DataFilesTest, EverySoundAndTheMusicOpenInTheMixer) {
    Settings::RestoreStartValues();
    // The numbering is static and outlives any one Audio, so it is restarted here to give the
    // first sound channel 0, and again at the end so that later tests do not inherit it.
    Audio::RestartChannelNumbering();
    Audio audio;
    audio.Open();
    for (const char* name : kSoundNames) audio.LoadSound(name);
    // Two equal names would share one entry and leave fewer channels than names.
    EXPECT_EQ(audio.channels.size(), std::size(kSoundNames));
    for (size_t i = 0; i < std::size(kSoundNames); ++i) {
        // Channels follow loading order: the first name gets 0, the second 1, and so on.
        EXPECT_EQ(audio.channels[kSoundNames[i]], int(i)) << kSoundNames[i];
    }
    for (const char* name : kMusic) {
        audio.LoadMusic(name);
        EXPECT_EQ(audio.musicName, name);
    }
    audio.Close();
    Audio::RestartChannelNumbering();
}

}  // namespace
