// The game's own screens set up for picture checks: the HUD's counters with wide and narrow
// numbers, the accessory panel over them, radar blips at known places, one enemy of each class
// far out before the turret, every tutorial prompt of the shipped waves, every enemy in the
// viewer, every upgrade card of both catalogues with and without its buy button, the about
// screen, and lines of digits and punctuation in each font at the sizes the screens use.
//
// The scenes follow one another on a fixed schedule of frames: `e2e_pictures --schedule`
// prints "FRAME NAME" for each picture to save, from which the test writes the test mode's
// script. While it runs, the probe writes what it knows of each scene (where it put things,
// how its texts wrap) to the file QUORVANE_PICTURES_REPORT, one line per fact; the checker
// (e2e_picture_check) reads that file and the saved frames.
#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "engine/font.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "game/game.h"
#include "platform/gles.h"
#include "shell/application.h"
#include "shell/main_loop.h"
#include "waves/wave.h"
#include "waves/wave_events.h"
#include "waves/wave_manager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFirstSceneFrame = 330;  // the menus come at frame 302
// How far out the threats stand: the rings at 1,200 and 1,800 on the large screen, the last
// ring of the small one at 1,500. Fog takes every colour to black at the spawn distance, 2,000
// (from 400): it leaves half a colour at 1,200, a quarter at 1,600, an eighth at 1,800. The
// waves that spawn close (at 1,500, fog from 500) leave half at 1,000 and a quarter at 1,250.
struct ThreatPlace {
    int distance;
    bool quick;
};
const ThreatPlace kThreatPlaces[] = {{1200, false}, {1500, false}, {1800, false},
                                     {1000, true},  {1250, true}};
// Frames from a fresh game to its picture, the same for every picture compared with the empty
// field (threat-none): the camera settles in these first frames.
constexpr int kFieldSettle = 12;

struct Scene {
    std::string name;
    int settle = 40;                          // frames from the set-up to the picture
    std::function<void()> setup;              // at the scene's first frame, before its update
    std::function<void()> eachFrame;          // after every update of the scene
    std::function<void(Renderer&)> drawOver;  // after the game's own drawing
    std::function<void()> report;             // at the picture's frame, after the drawing
};

// The texts of every tutorial prompt in the shipped wave lists, each once.
std::vector<std::string> ShippedTips() {
    std::vector<std::string> tips;
    for (int mode = 0; mode < 2; ++mode) {
        WaveManager list;
        char name[32];
        std::snprintf(name, sizeof name, "levelslite_%d", mode);
        list.Load(name);
        for (const std::string& waveName : list.waveNames) {
            Wave wave(mode);
            wave.Load(waveName);
            for (const auto& event : wave.events) {
                const auto* tip = dynamic_cast<const TutorialEvent*>(event.get());
                if (!tip) continue;
                bool seen = false;
                for (const std::string& t : tips) seen = seen || t == tip->text;
                if (!seen) tips.push_back(tip->text);
            }
        }
    }
    return tips;
}

class PictureProbe : public Game {
public:
    explicit PictureProbe(bool scheduleOnly) : scheduleOnly_(scheduleOnly) {
        if (scheduleOnly_) return;
        const char* path = std::getenv("QUORVANE_PICTURES_REPORT");
        report_ = std::fopen(path ? path : "/dev/null", "w");
    }
    ~PictureProbe() override {
        if (report_) std::fclose(report_);
    }

    // The scenes and their frames; the tips come from the data, so the game's folders must be
    // known (they are, once the platform has been asked for them).
    void BuildScenes(int tipCount) {
        scenes_.clear();
        AddHudScenes();
        AddRadarScenes();
        AddThreatScenes();
        for (int i = 0; i < tipCount; ++i) AddTipScene(i);
        for (const char* c : kEnemyClassNames) AddViewerScene(c);
        for (int mode = 0; mode < 2; ++mode) AddCardScenes(mode);
        AddGlyphScenes();
        AddEndScenes();
        AddFlashScene();
        AddAboutScene();
        int frame = kFirstSceneFrame;
        for (Scene& s : scenes_) {
            start_.push_back(frame);
            frame += s.settle + 2;
        }
        lastFrame_ = frame;
    }
    void PrintSchedule() const {
        for (size_t i = 0; i < scenes_.size(); ++i) {
            std::printf("%d %s\n", start_[i] + scenes_[i].settle, scenes_[i].name.c_str());
        }
        std::printf("%d quit\n", lastFrame_);
    }

    void SetScreenSize(int width, int height) override {
        Game::SetScreenSize(width, height);
        if (scheduleOnly_) return;
        ++frame_;
        if (scenes_.empty() && frame_ == kFirstSceneFrame - 1) {
            tips_ = ShippedTips();
            BuildScenes(int(tips_.size()));
        }
        for (size_t i = 0; i < scenes_.size(); ++i) {
            if (start_[i] != frame_) continue;
            current_ = int(i);
            if (scenes_[i].setup) scenes_[i].setup();
        }
    }

    void UpdateGame(float dt) override {
        Game::UpdateGame(dt);
        Scene* s = Current();
        if (s && s->eachFrame) s->eachFrame();
    }

    void DrawGame() override {
        Game::DrawGame();
        Scene* s = Current();
        if (!s) return;
        if (s->drawOver) s->drawOver(renderer);
        if (frame_ == start_[size_t(current_)] + s->settle) {
            if (s->report) s->report();
            std::fprintf(report_, "shot %s\n", s->name.c_str());
            std::fflush(report_);
        }
    }

private:
    Scene* Current() { return current_ >= 0 ? &scenes_[size_t(current_)] : nullptr; }
    float W() const { return float(renderer.GetScreenWidth()); }
    float H() const { return float(renderer.GetScreenHeight()); }
    void Fact(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::vfprintf(report_, format, args);
        va_end(args);
        std::fputc('\n', report_);
    }

    // A fresh game with no wave script, the turret facing ahead, the HUD shown at once.
    void Quiet(int gameMode) {
        StartGame(gameMode, false);
        if (waveManager) waveManager->waveNames.clear();
        hudAlpha = hudAlphaTarget = 1.0f;
        difficulty = 2;
        pinned_.clear();
    }
    // An enemy held where it was put, at full strength on the radar.
    Enemy* Pin(const char* className, const Vector3& at) {
        Enemy* enemy = CreateEnemy(className, base);
        if (!enemy) return nullptr;
        enemy->age = 5.0f;
        enemy->health = 1.0e9f;
        scene->AddObject(enemy, at.x, at.y, at.z);
        pinned_.push_back({enemy->id, at});
        return enemy;
    }
    void HoldPinned() {
        for (const Pinned& p : pinned_) {
            if (GameObject* o = FindObject(p.id)) o->position = p.at;
        }
    }

    void SetCounters(int resources, int rockets, int emps, int nukes) {
        base->resources = float(resources);
        base->GetWeapon(Base::kRocketLauncher)->SetAmmo(rockets);
        base->GetWeapon(Base::kEmpGenerator)->SetAmmo(emps);
        base->GetWeapon(Base::kNukeLauncher)->SetAmmo(nukes);
    }
    void ReportCounters() {
        const Texture* icon = renderer.GetTexture("hudicon_resources.png", false, true);
        Fact("counters digitsRight=%.2f iconCentre=%.2f iconSize=%d rowTop=%.4f rowStep=%.4f "
             "rows=4 lineHeight=%.2f",
             0.95f * W(), 0.97f * W(), icon ? icon->width : 0, 0.05f * H(), 0.0816f * H(),
             0.068f * H());
    }

    void AddHudScenes() {
        struct Numbers {
            const char* name;
            int resources, rockets, emps, nukes;
            bool panel;
        } const sets[] = {
            {"counters-wide", 88888, 88, 88, 88, false},
            {"counters-typical", 1234, 10, 3, 1, false},
            {"counters-narrow", 1, 1, 1, 1, false},
            {"panel-wide", 88888, 88, 88, 88, true},
            {"panel-narrow", 1, 1, 1, 1, true},
        };
        for (const Numbers& n : sets) {
            Scene s;
            s.name = n.name;
            s.settle = n.panel ? 50 : 10;
            s.setup = [this, n] {
                Quiet(kModeOnslaught);
                SetCounters(n.resources, n.rockets, n.emps, n.nukes);
                if (n.panel) OpenPanel();
            };
            s.eachFrame = [this] { panelAutoHide = 2.0f; };
            s.report = [this, n] {
                ReportCounters();
                const Texture* art = renderer.GetTexture("ap_background.png", false, true);
                if (n.panel) {
                    Fact("panel x=%.2f top=-28 width=%d height=%d", panelX, art ? art->width : 0,
                         art ? art->height : 0);
                }
            };
            scenes_.push_back(s);
        }
    }

    void AddRadarScenes() {
        struct Blip {
            const char* className;
            float dx, dz;
        } const blips[] = {
            {"Tank", 0, 800},          {"HeavyTank", 800, 0},     {"ThermalDroid", -600, -600},
            {"Kestrel", 400, -1000},   {"Cormorant", -1000, 500}, {"ThermalDart", 900, 900},
        };
        for (int colour = 0; colour < 2; ++colour) {
            Scene s;
            s.name = colour ? "radar-colour" : "radar-grey";
            s.settle = kFieldSettle;
            s.setup = [this, blips, colour] {
                Quiet(kModeOnslaught);
                radar.colourBlips = colour != 0;
                for (const Blip& b : blips) {
                    Enemy* e = Pin(b.className, {b.dx, 0, b.dz});
                    if (e && e->IsAirborne()) e->position.y = e->GetCruiseHeight();
                    if (e) pinned_.back().at = e->position;
                }
            };
            s.eachFrame = [this] { HoldPinned(); };
            s.report = [this, blips] {
                // Heading 0: the radar's top is +z. R = 40 pixels at the rim, D = 1,600 units.
                const float R = 128.0f * 0.78125f * 0.8f * 0.5f, D = spawnDistance - 400.0f;
                for (const Blip& b : blips) {
                    Fact("blip x=%.2f y=%.2f", 68.0f + b.dx / D * R, 250.0f - b.dz / D * R);
                }
            };
            scenes_.push_back(s);
        }
    }

    void AddThreatScenes() {
        for (int quick = 0; quick < 2; ++quick) {
            Scene bg;
            bg.name = quick ? "threat-none-quick" : "threat-none";
            bg.settle = kFieldSettle;
            bg.setup = [this, quick] {
                Quiet(kModeOnslaught);
                SetQuickSpawn(quick != 0);
                radar.colourBlips = false;
            };
            scenes_.push_back(bg);
        }
        for (const char* c : kEnemyClassNames) {
            for (const ThreatPlace& place : kThreatPlaces) {
                Scene s;
                const int d = place.distance;
                const bool quick = place.quick;
                s.name = std::string("threat-") + c + "-" + std::to_string(d) + (quick ? "-quick" : "");
                s.settle = kFieldSettle;
                const std::string className = c;
                s.setup = [this, className, d, quick] {
                    Quiet(kModeOnslaught);
                    SetQuickSpawn(quick);
                    // The easiest difficulty shows the Nightjar uncloaked, in its own colours.
                    difficulty = 0;
                    Enemy* e = Pin(className.c_str(), {0, 0, float(d)});
                    if (!e) return;
                    e->position.y = e->GetCruiseHeight();
                    pinned_.back().at = e->position;
                    threat_ = e->id;
                };
                s.eachFrame = [this] { HoldPinned(); };
                s.report = [this, className, d, quick] {
                    const GameObject* e = FindObject(threat_);
                    if (!e) return;
                    const Vector4 p = renderer.Project(e->position);
                    Fact("threat class=%s distance=%d x=%.2f y=%.2f colour=%06x fog=%.3f "
                         "background=%s",
                         className.c_str(), d, p.x, p.y, unsigned(e->GetColor()),
                         renderer.GetFogFactor(*e), quick ? "threat-none-quick" : "threat-none");
                };
                scenes_.push_back(s);
            }
        }
    }

    // How a text wraps as the overlay draws it: its lines' count.
    int WrappedLines(Font* font, float size, float maxWidth, const std::string& text) {
        TextDesc d;
        d.font = font;
        d.size = size;
        d.maxWidth = maxWidth;
        d.text = text;
        WrapText(d, H());
        int lines = 1;
        for (char ch : d.text) lines += ch == '\n';
        return lines;
    }

    void AddTipScene(int index) {
        Scene s;
        s.name = "tip-" + std::to_string(index + 1);
        s.settle = 40;
        s.setup = [this, index] {
            Quiet(kModeCampaign);
            tutorialDialog.SetText(tips_[size_t(index)]);
            tutorialDialog.Show();
        };
        s.report = [this, index] {
            const bool small = ScreenClass == kScreenClassSmall;
            const float size = 0.065f, h = size * H();
            const int lines = WrappedLines(&textFont, size, small ? 380.0f : 450.0f,
                                           tips_[size_t(index)]);
            const float top = (0.08f + 0.115f) * H();
            Fact("text top=%.2f bottom=%.2f lines=%d lineHeight=%.2f left=%.2f", top,
                 top + float(lines) * h, lines, h, 0.03f * W());
        };
        scenes_.push_back(s);
    }

    void AddViewerScene(const char* className) {
        Scene s;
        s.name = std::string("viewer-") + className;
        s.settle = 40;
        const std::string c = className;
        s.setup = [this, c] {
            Quiet(kModeCampaign);
            IntroduceEnemy(c);
        };
        s.report = [this] {
            const Enemy* e = objectViewer.GetObject();
            if (!e) return;
            const bool small = ScreenClass == kScreenClassSmall;
            const float size = 0.055f, h = size * H();
            const int lines = WrappedLines(&textFont, size, small ? 380.0f : 450.0f,
                                           e->GetDescription());
            // The description stands on its first line: that line's bottom at 0.75 (0.72).
            const float top = (small ? 0.72f : 0.75f) * H() - h;
            Fact("text top=%.2f bottom=%.2f lines=%d lineHeight=%.2f left=%.2f", top,
                 top + float(lines) * h, lines, h, 0.03f * W());
        };
        scenes_.push_back(s);
    }

    void AddCardScenes(int gameMode) {
        UpgradeManager catalogue;
        char name[32];
        std::snprintf(name, sizeof name, "upgrades_%d", gameMode);
        catalogue.Load(name);
        const int cards = int(catalogue.entries.size());
        for (int k = 0; k < cards; ++k) {
            for (int affordable = 0; affordable < 2; ++affordable) {
                Scene s;
                s.name = "card-" + std::to_string(gameMode) + "-" + std::to_string(k + 1) +
                         (affordable ? "-buy" : "-poor");
                s.settle = 40;
                s.setup = [this, gameMode, k, affordable] {
                    Quiet(gameMode);
                    // Every card with units left: a bunker short of full health, stocks low.
                    base->SetIntegrityFraction(0.5f);
                    SetCounters(affordable ? 99999 : 0, 2, 1, 0);
                    upgradeScreen.selected = k;
                    upgradeScreen.dragOffset = 0;
                    ShowUpgradeScreen();
                };
                s.report = [this, k] {
                    const UpgradeEntry* u = upgradeManager->entries[size_t(k)];
                    const UpgradeScreen& us = upgradeScreen;
                    const float x = (W() - us.cardWidth) * 0.5f;
                    const float y = H() - us.cardHeight - us.cardGap;
                    const float size = 0.062f, h = size * H();
                    const int lines =
                        WrappedLines(&titleFont, size, us.cardWidth - 2 * us.cardGap, u->description);
                    // Its first line centred on the line's y.
                    const float top = y + 5 * us.cardGap + us.iconSize - h * 0.5f;
                    Fact("card x=%.2f y=%.2f width=%.2f top=%.2f bottom=%.2f lines=%d "
                         "buyLeft=%.2f buyTop=%.2f id=%s",
                         x, y, us.cardWidth, top, top + float(lines) * h, lines,
                         x + (us.cardWidth - UpgradeScreen::kBuyWidth) * 0.5f,
                         y + us.buyButtonY - UpgradeScreen::kBuyHeight * 0.5f, u->id.c_str());
                };
                scenes_.push_back(s);
            }
        }
    }

    // Each font at the sizes its screens use, one line of characters each, every character in
    // a cell of its own (a space apart).
    void AddGlyphScenes() {
        struct Use {
            const char* font;
            float size;
            const char* set;
        };
        // A punctuation line starts with a zero: its ink gives the baseline and the height of
        // a figure, against which the marks are placed.
        static const Use uses[] = {
            {"title", 0.062f, "0123456789"}, {"title", 0.062f, "0.,:;!?%'-+/()\""},
            {"title", 0.095f, "0123456789"}, {"text", 0.055f, "0123456789"},
            {"text", 0.055f, "0.,:;!?%'-+/()\""}, {"text", 0.065f, "0.,:;!?%'-+/()\""},
            {"hud", 0.068f, "0123456789"}, {"hud", 0.1f, "0123456789,"},
        };
        Scene s;
        s.name = "glyphs";
        s.settle = 4;
        s.setup = [this] { Quiet(kModeOnslaught); };
        s.drawOver = [this](Renderer& r) {
            r.Set2DMode(true, false);
            r.SetAlphaBlend(true);
            r.BindTexture(nullptr);
            r.DrawQuad2D(0, 0, W(), H(), 0x000000, 1.0f, 0, 0, 0, 1, 1);
            float y = 6;
            for (const Use& u : uses) {
                Font* font = std::strcmp(u.font, "title") == 0 ? &titleFont
                             : std::strcmp(u.font, "text") == 0 ? &textFont
                                                               : &hudFont;
                const float h = u.size * H();
                float x = 6;
                for (const char* c = u.set; *c; ++c) {
                    TextDesc d;
                    d.font = font;
                    d.colour = 0xFFFFFF;
                    d.verticalAlign = 0;
                    d.size = u.size;
                    d.x = x / W();
                    d.y = y / H();
                    d.text.assign(1, *c);
                    DrawText(r, d);
                    // The glyph's own cell: from x to x + its advance; the line from y to y + h.
                    const float w = MeasureLine(d, H()) - 2.0f;
                    if (glyphsReported_ < 1) {
                        glyphCells_.push_back({u.font, u.size, *c, x, y, x + w, y + h});
                    }
                    x += w + 0.5f * h;
                }
                y += h + 4;
            }
            glyphsReported_ = glyphCells_.empty() ? 0 : 1;
        };
        s.report = [this] {
            for (const GlyphCell& g : glyphCells_) {
                Fact("glyph font=%s size=%.3f char=%d left=%.2f top=%.2f right=%.2f bottom=%.2f",
                     g.font, g.size, int(g.ch), g.left, g.top, g.right, g.bottom);
            }
        };
        scenes_.push_back(s);
    }

    // The campaign won with the bunker in good shape (both of its feats announced over the
    // victory screen), the campaign lost, and play with the panel open: pictures to look at.
    void AddEndScenes() {
        Scene won;
        won.name = "victory";
        won.settle = 100;
        won.setup = [this] {
            Quiet(kModeCampaign);
            base->SetIntegrityFraction(0.8f);
            OnGameEvent("game_complete");
            Victory();
        };
        scenes_.push_back(won);

        Scene lost;
        lost.name = "defeat";
        lost.settle = 280;
        lost.setup = [this] {
            Quiet(kModeCampaign);
            // Fallen in the fourth of fourteen waves; no wave of the list runs meanwhile.
            waveManager->waveNames.assign(14, "no_such_wave");
            waveManager->currentIndex = 3;
            base->integrity = 0;
            StartDeathSequence();
        };
        scenes_.push_back(lost);

        Scene panel;
        panel.name = "panel-play";
        panel.settle = 50;
        panel.setup = [this] {
            Quiet(kModeOnslaught);
            SetCounters(1280, 4, 2, 1);
            score = 23450;
            difficulty = 0;
            Pin("Tank", {-90, 0, 420});
            Pin("HeavyTank", {120, 0, 700});
            Enemy* k = Pin("Kestrel", {40, 0, 520});
            if (k) pinned_.back().at.y = k->position.y = k->GetCruiseHeight();
            Pin("ThermalDroid", {-20, 0, 260});
            OpenPanel();
        };
        panel.eachFrame = [this] {
            HoldPinned();
            panelAutoHide = 2.0f;
        };
        scenes_.push_back(panel);
    }

    // Sustained fire on the bunker: six heavy hits a second for four seconds on a shield kept
    // full, so that every hit asks for the shield's full flash. Every frame's mean brightness, read back from what
    // was drawn, goes into the report; the checker counts the full-screen flashes in it.
    static constexpr int kHitEveryFrames = 10;
    static constexpr float kHitDamage = 15.0f;
    void AddFlashScene() {
        Scene s;
        s.name = "flash-fire";
        s.settle = 240;
        s.setup = [this] {
            Quiet(kModeOnslaught);
            flashFrames_ = 0;
            brightness_.clear();
        };
        s.eachFrame = [this] {
            if (flashFrames_++ % kHitEveryFrames != 0 || !base) return;
            base->shield = base->maxShield;
            base->TakeDamage(kHitDamage);
        };
        s.drawOver = [this](Renderer&) { brightness_.push_back(MeanBrightness()); };
        s.report = [this] {
            Fact("fire hitsPerSecond=%d damage=%.0f", 60 / kHitEveryFrames, kHitDamage);
            for (size_t i = 0; i < brightness_.size(); ++i) {
                Fact("brightness frame=%zu mean=%.4f", i, brightness_[i]);
            }
        };
        scenes_.push_back(s);
    }
    // The mean brightness (luma, 0..1) of the frame drawn so far, every fourth pixel.
    float MeanBrightness() {
        const int w = screenWidth, h = screenHeight;
        pixels_.resize(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        double sum = 0;
        size_t n = 0;
        for (size_t i = 0; i + 3 < pixels_.size(); i += 16) {
            sum += 0.299 * pixels_[i] + 0.587 * pixels_[i + 1] + 0.114 * pixels_[i + 2];
            ++n;
        }
        return n ? float(sum / double(n) / 255.0) : 0;
    }

    void AddAboutScene() {
        Scene s;
        s.name = "about";
        s.settle = 30;
        s.setup = [this] {
            EnterMenus();
            screen = kScreenAbout;
        };
        s.report = [this] {
            const Texture* back = renderer.GetTexture("back_button.png", false, true);
            TextDesc d;
            d.font = &titleFont;
            d.size = 0.065f;
            d.text = "Quorvane Lite - Version 1.0";
            const float width = MeasureLine(d, H());
            Fact("about buttonLeft=%.2f buttonTop=%.2f buttonWidth=%d buttonHeight=%d "
                 "titleLeft=%.2f titleRight=%.2f titleMiddle=%.2f titleHeight=%.2f",
                 0.02f * W(), 0.01f * H(), back ? back->width : 0, back ? back->height : 0,
                 0.5f * W() - width * 0.5f, 0.5f * W() + width * 0.5f, 0.11f * H(), d.size * H());
        };
        scenes_.push_back(s);
    }

    struct Pinned {
        uint32_t id;
        Vector3 at;
    };
    struct GlyphCell {
        const char* font;
        float size;
        char ch;
        float left, top, right, bottom;
    };

    bool scheduleOnly_;
    FILE* report_ = nullptr;
    std::vector<Scene> scenes_;
    std::vector<int> start_;
    int lastFrame_ = 0;
    int frame_ = 0;
    int current_ = -1;
    std::vector<std::string> tips_;
    std::vector<Pinned> pinned_;
    uint32_t threat_ = 0;
    std::vector<GlyphCell> glyphCells_;
    int glyphsReported_ = 0;
    int flashFrames_ = 0;
    std::vector<float> brightness_;
    std::vector<uint8_t> pixels_;
};

bool g_scheduleOnly = false;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--schedule") == 0) {
        // The tips come from the shipped waves: the folders are the platform's, as in play.
        g_scheduleOnly = true;
        PictureProbe probe(true);
        probe.BuildScenes(int(ShippedTips().size()));
        probe.PrintSchedule();
        return 0;
    }
    return RunApplication([]() -> GameFoundation* { return new PictureProbe(false); });
}
