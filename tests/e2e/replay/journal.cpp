/*
 * Keeps a running text record of a game by polling it: nothing in the game reports here. Observe
 * is given the game and a frame number, compares what it finds with what it remembered from the
 * last call, and writes an event line where the two differ, so a change undone between two calls
 * leaves no trace. While a bunker stands, ObserveGame does the same for waves, overlays,
 * ammunition, upgrades and kills, and starts its memories afresh when the bunker's id changes.
 * Summary joins the totals and events gathered so far with the live state of the game passed to
 * it, so it belongs after the last Observe. Watch stands apart and neither reads nor changes the
 * record.
 */
#include "journal.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "engine/texture.h"
#include "files/paths.h"
#include "game/achievements.h"
#include "game/game.h"
#include "waves/wave_manager.h"

#include <cstdio>
#include <sstream>

namespace {

// For integer conversions only; a format that uses fewer than three leaves the remaining arguments
// unread. The result is cut at 159 characters.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Percentages as the upgrade screen writes them: truncated.
int Percent(float fraction) { return int(fraction * 100.0f); }

// A weapon the bunker does not have counts as empty, so one fitted later shows up as a rise in
// ammunition, which ObserveGame does not take for a launch.
int AmmoOf(const Base& base, int index) {
    const Weapon* weapon = base.GetWeapon(index);
    return weapon ? weapon->GetAmmo() : 0;
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// An unlisted screen keeps its number in the text, so moving between two such screens still
// changes the name and is still noted.
std::string MenuName(int screen) {
    switch (screen) {
        case kScreenMainMenu: return "main menu";
        case kScreenModeChoice: return "mode choice";
        case kScreenContinueOrNew: return "continue or new game";
        case kScreenOptions: return "options";
        case kScreenAbout: return "about";
        default: return "menu screen " + std::to_string(screen);
    }
}

// The screen as the player sees it, overlays aside.
std::string ScreenName(const Game& game) {
    // The first match wins, so the order matters: a finished game is named before its end
    // countdown, and that before a pause. Observe compares the finished text, so anything put into
    // it, such as the score, causes a new event line when it changes.
    if (!game.inGame) return game.menusActive ? MenuName(game.screen) : "splash";
    const bool campaign = game.mode == Game::kModeCampaign;
    if (game.gameOver) {
        if (campaign) return game.victory ? "game over: \"Victory!\"" : "game over: the bunker is lost";
        return "game over: \"GAME OVER\", score " + GameFoundation::FormatThousands(int(game.score));
    }
    if (game.endCountdown > 0) return game.victory ? "the last wave is won" : "the bunker is destroyed";
    if (game.paused) return game.screen == kScreenOptions ? "options (paused)" : "pause menu";
    return "play";
}

// Both settings go into one string, so a single comparison in Observe catches a change of either.
std::string OptionsText(const Game& game) {
    return std::string("sound ") + (game.audio.settings.IsSoundOn() ? "on" : "off") + ", music " +
           (game.audio.settings.IsMusicOn() ? "on" : "off");
}

// The start of a prompt, enough to tell it from the others.
std::string Opening(const std::string& text) {
    const size_t kShown = 60;
    if (text.size() <= kShown) return "\"" + text + "\"";
    // The search starts at index 60 and runs backwards, so a space right after 60 characters still
    // counts and no word is split. With spaces at 55 and 62 the cut falls at 55; with none up to
    // 60 the text is cut hard at 60.
    size_t cut = text.rfind(' ', kShown);
    if (cut == std::string::npos) cut = kShown;
    return "\"" + text.substr(0, cut) + " ...\"";
}

// Every line ends in a newline here, even if the last one in the text had none, so whatever
// Summary prints next starts on its own line.
std::string Indented(const std::string& text) {
    std::istringstream lines(text);
    std::string line, out;
    while (std::getline(lines, line)) out += "    " + line + "\n";
    return out;
}

std::string SavedFile(const char* name) {
    std::string path;
    if (!JoinPath(GetAppFolder(), name, path)) return "    (no application folder)\n";
    const std::string text = ReadTextFile(path);
    return text.empty() ? "    (no file)\n" : Indented(text);
}

}  // namespace

void Journal::Note(int frame, const std::string& text) {
    // The frame is right-aligned in seven columns, so event texts line up: frame 42 gives five
    // spaces, 42, then two spaces.
    events_.push_back(Format("%7d  ", frame) + text);
}

void Journal::Observe(const Game& game, int frame) {
    frames_ = frame;
    for (const auto& entry : game.renderer.textures) {
        if (entry.second->glName <= 0) failedTextures_.insert(entry.first);
    }

    const std::string options = OptionsText(game);
    if (options != options_) {
        options_ = options;
        Note(frame, "options: " + options);
    }
    // Compared before ObserveGame runs, so when a game starts, the line for the screen comes ahead
    // of the one for the new campaign or onslaught.
    const std::string screen = ScreenName(game);
    if (screen != screen_) {
        screen_ = screen;
        Note(frame, screen);
    }
    if (game.inGame && game.base) ObserveGame(game, frame);
}

void Journal::ObserveGame(const Game& game, int frame) {
    const Base& base = *game.base;
    const bool campaign = game.mode == Game::kModeCampaign;
    const WaveManager* waves = game.waveManager;

    // Every game, also one started again from the pause menu or the game-over screen, stands
    // on a new bunker.
    if (base.id != baseId_) {
        // This block must come before the comparisons below: it replaces the old bunker's values,
        // which would otherwise be read as launches, turns or shield changes. The destroyed and
        // launched totals are left alone, so Summary counts across all the games observed.
        baseId_ = base.id;
        const int wave = waves ? waves->GetWaveNumber() : 1;
        Note(frame, campaign ? (wave > 1 ? "the saved campaign goes on at wave " + std::to_string(wave)
                                         : std::string("a new campaign begins"))
                             : std::string("onslaught begins"));
        waveIndex_ = waves ? waves->currentIndex : -1;
        // No wave has this number, so the title is noted even if the new game starts at the same
        // wave as the last one.
        waveSeen_ = -1;
        // Set to closed rather than read from the game, so an overlay already open on this call is
        // still noted as opening below. The shield, heading and ammunition take their present
        // values instead and write nothing.
        tutorialOpen_ = viewerOpen_ = shopOpen_ = false;
        shieldUp_ = base.IsShieldUp();
        heading_ = base.heading;
        rockets_ = AmmoOf(base, Base::kRocketLauncher);
        emps_ = AmmoOf(base, Base::kEmpGenerator);
        nukes_ = AmmoOf(base, Base::kNukeLauncher);
        achievements_ = 0;
        waveDestroyed_ = 0;
        upgrades_.clear();
        // A continued campaign buys its saved upgrades again while it loads: not the player's.
        ObserveUpgrades(game, frame, true);
    }

    if (waves) {
        if (waves->currentIndex != waveIndex_) {
            // Only a step of exactly one counts as a win; any other change just moves the memory
            // along. The index counts from 0, so going from 0 to 1 reports wave 1 as won.
            if (campaign && waves->currentIndex == waveIndex_ + 1) {
                Note(frame, "wave " + std::to_string(waveIndex_ + 1) + " won: " +
                                Plural(waveDestroyed_, "enemy", "enemies") + " destroyed, integrity " +
                                std::to_string(Percent(base.GetIntegrityFraction())) + " %, " +
                                std::to_string(int(base.resources)) + " resources");
            }
            waveIndex_ = waves->currentIndex;
            waveDestroyed_ = 0;
        }
        // Told by its number, not its address: a new wave may be allocated where the last was.
        const Wave* wave = waves->currentWave.get();
        const int number = waves->GetWaveNumber();
        // Until the wave is loaded waveSeen_ stays as it was, so the next call tries again and the
        // title is not missed.
        if (wave && wave->loaded && number != waveSeen_) {
            waveSeen_ = number;
            Note(frame, "wave " + std::to_string(number) + " \"" + wave->title + "\"");
        }
    }

    if (game.tutorialDialog.IsVisible() != tutorialOpen_) {
        tutorialOpen_ = !tutorialOpen_;
        Note(frame, tutorialOpen_ ? "tip: " + Opening(game.tutorialDialog.text) : "tip closed");
    }
    if (game.objectViewer.IsVisible() != viewerOpen_) {
        viewerOpen_ = !viewerOpen_;
        const Enemy* shown = game.objectViewer.GetObject();
        Note(frame, viewerOpen_ ? "enemy viewer: " + (shown ? shown->GetName() : std::string("nothing"))
                                : "enemy viewer closed");
    }
    if (game.upgradeScreen.IsVisible() != shopOpen_) {
        shopOpen_ = !shopOpen_;
        Note(frame, shopOpen_ ? "upgrade screen, " + std::to_string(int(base.resources)) + " resources"
                              : "upgrade screen closed");
    }
    ObserveUpgrades(game, frame, false);

    // Any change counts, so a turn spread over several calls writes a line for each of them.
    if (base.heading != heading_) {
        heading_ = base.heading;
        Note(frame, "the turret turns to " + std::to_string(int(heading_)) + " degrees");
    }
    const int rockets = AmmoOf(base, Base::kRocketLauncher);
    const int emps = AmmoOf(base, Base::kEmpGenerator);
    const int nukes = AmmoOf(base, Base::kNukeLauncher);
    // Only a fall counts as launches: from 5 to 3 adds 2, while from 3 to 8 is a refill and adds
    // nothing. Rockets are only totalled; EMPs and nukes also get an event line.
    if (rockets < rockets_) rocketsFired_ += rockets_ - rockets;
    if (emps < emps_) {
        empsFired_ += emps_ - emps;
        Note(frame, "EMP");
    }
    if (nukes < nukes_) {
        nukesFired_ += nukes_ - nukes;
        Note(frame, "nuke");
    }
    // Taken over whether the count fell or rose; without this a refill would hide the launches
    // that follow it.
    rockets_ = rockets;
    emps_ = emps;
    nukes_ = nukes;

    if (base.IsShieldUp() != shieldUp_) {
        shieldUp_ = !shieldUp_;
        Note(frame, shieldUp_ ? "the shield is back" : "the shield is down");
    }
    for (int i = 0; i < kAchievementCount; ++i) {
        // One bit for each place in kAchievementIds, so the shift holds only while there are at
        // most 32 achievements.
        const uint32_t bit = 1u << i;
        if ((achievements_ & bit) || !game.unlockedAchievements.IsUnlocked(kAchievementIds[i])) continue;
        achievements_ |= bit;
        Note(frame, "achievement: " + std::string(kAchievementIds[i]));
    }
    // Runs after the wave check above, so kills first seen on this call go to the wave that is
    // current now.
    ObserveKills(game);
}

// Finds purchases by comparing the catalogue with the copy kept from the last call. A silent call
// only replaces that copy, which makes the present state the starting point.
void Journal::ObserveUpgrades(const Game& game, int frame, bool silently) {
    if (!game.upgradeManager) return;
    std::map<std::string, Upgrade> now;
    for (const UpgradeEntry* entry : game.upgradeManager->entries) {
        now[entry->id] = Upgrade{entry->name, entry->purchases, int(entry->cost)};
    }
    if (!silently) {
        // Walks the remembered entries, not the new ones, so an upgrade that has just entered the
        // catalogue writes nothing.
        for (const auto& [id, before] : upgrades_) {
            const auto found = now.find(id);
            // An upgrade bought up to its limit leaves the catalogue.
            const int purchases = found == now.end() ? before.purchases + 1 : found->second.purchases;
            // One line for each purchase since the last call, at the remembered cost, as the entry
            // may by now show another price or be gone. From 1 purchase to 3 gives two lines.
            for (int n = before.purchases; n < purchases; ++n) {
                Note(frame, "bought " + before.name + " for " + std::to_string(before.cost));
            }
        }
    }
    upgrades_ = std::move(now);
}

// A dying enemy can stay in the scene over many calls, so dead_ keeps the ids already counted. The
// insertion has to remain the last test: placed earlier, it would record living enemies and their
// later deaths would be skipped.
void Journal::ObserveKills(const Game& game) {
    if (!game.scene) return;
    for (SceneObject* object : game.scene->objects) {
        const GameObject& o = *static_cast<const GameObject*>(object);
        if (!o.IsEnemy() || !o.IsDeadOrDying() || !dead_.insert(o.id).second) continue;
        // Health left: it blew itself up on the bunker.
        if (o.health > 0) {
            ++selfDestroyed_[o.GetName()];
        } else {
            ++destroyed_[o.GetName()];
            // Enemies that blew themselves up are left out, so the line for a won wave does not
            // include them.
            ++waveDestroyed_;
        }
    }
}

std::string Journal::Summary(const Game& game, const std::string& name) const {
    std::ostringstream out;
    out << "Replay of " << name << "\n";
    // At 60 frames a second, 3600 make a minute: 5000 frames give 5000 / 3600 = 1 and 83 % 60 =
    // 23, printed as 1:23.
    out << "Frames: " << frames_ << Format(" (%d:%02d of game time)\n", frames_ / 3600, frames_ / 60 % 60);
    out << "Screen: " << screen_ << "\n";
    out << "Options: " << options_ << "; best onslaught score "
        << GameFoundation::FormatThousands(game.audio.settings.GetBestScore()) << "\n";

    std::string failed;
    for (const std::string& texture : failedTextures_) failed += (failed.empty() ? "" : ", ") + texture;
    out << "Pictures that failed to load: " << (failed.empty() ? "none" : failed) << "\n";

    if (game.inGame && game.base) {
        const Base& base = *game.base;
        const bool campaign = game.mode == Game::kModeCampaign;
        out << "Mode: " << (campaign ? "campaign" : "onslaught") << ", difficulty " << game.difficulty << "\n";
        if (game.waveManager) {
            const WaveManager& waves = *game.waveManager;
            out << "Wave: " << waves.GetWaveNumber();
            if (campaign) out << " of " << waves.waveNames.size();
            if (waves.currentWave) out << " \"" << waves.currentWave->title << "\"";
            out << "\n";
        }
        if (!campaign) out << "Score: " << GameFoundation::FormatThousands(int(game.score)) << "\n";
        out << "Bunker: integrity " << Percent(base.GetIntegrityFraction()) << " %, shield "
            << Percent(base.GetShieldFraction()) << " %\n";
        out << "Resources: " << int(base.resources) << "\n";
        out << "Ammunition: " << Plural(AmmoOf(base, Base::kRocketLauncher), "rocket", "rockets") << ", "
            << Plural(AmmoOf(base, Base::kEmpGenerator), "EMP", "EMPs") << ", "
            << Plural(AmmoOf(base, Base::kNukeLauncher), "nuke", "nukes") << "\n";
        // The cast gives null for a missing gun or one of another class, and the level is then
        // printed as 0.
        const Weapon1* gun = dynamic_cast<const Weapon1*>(base.GetWeapon(Base::kPrimaryGun));
        out << "Gun level " << (gun ? gun->level : 0) << "; radar level " << game.radar.level << ", "
            << (game.radar.colourBlips ? "coloured" : "grey") << " blips\n";
        std::string lasting;
        for (const std::string& id : game.purchasedUpgrades) lasting += (lasting.empty() ? "" : " ") + id;
        out << "Lasting upgrades: " << (lasting.empty() ? "none" : lasting) << "\n";
        int enemies = 0;
        if (game.scene) {
            for (SceneObject* object : game.scene->objects) {
                // The cast is unchecked and relies on every object in the scene being a
                // GameObject.
                const GameObject& o = *static_cast<const GameObject*>(object);
                if (o.IsEnemy() && !o.IsDeadOrDying()) ++enemies;
            }
        }
        out << "On the field: " << Plural(enemies, "enemy", "enemies") << "\n";
    }

    int total = 0;
    std::string classes;
    for (const auto& [className, n] : destroyed_) {
        total += n;
        classes += (classes.empty() ? "" : ", ") + std::to_string(n) + " " + className;
    }
    out << "Destroyed: " << total << (classes.empty() ? "" : " (" + classes + ")") << "\n";
    std::string bunkerHits;
    for (const auto& [className, n] : selfDestroyed_) {
        bunkerHits += (bunkerHits.empty() ? "" : ", ") + std::to_string(n) + " " + className;
    }
    out << "Blew up on the bunker: " << (bunkerHits.empty() ? "none" : bunkerHits) << "\n";
    out << "Launched: " << Plural(rocketsFired_, "rocket", "rockets") << ", "
        << Plural(empsFired_, "EMP", "EMPs") << ", " << Plural(nukesFired_, "nuke", "nukes") << "\n";

    out << "\nEvents (by frame, 60 to a second):\n";
    for (const std::string& line : events_) out << line << "\n";

    out << "\nSaved files:\n";
    // Read from disk when the summary is made, so they show what had been saved by then, which may
    // lag behind the live values above.
    for (const char* file : {"VRData.txt", "TutorialStats.xml", "ProgressState.xml"}) {
        out << "  " << file << "\n" << SavedFile(file);
    }
    return out.str();
}

// Gives one line for each living target, in scene order, and an empty string when no game is
// running.
std::string Journal::Watch(const Game& game, int frame) {
    std::string lines;
    if (!game.inGame || !game.scene || !game.base) return lines;
    const Camera& camera = game.renderer.camera;
    for (SceneObject* object : game.scene->objects) {
        const GameObject& o = *static_cast<const GameObject*>(object);
        if (&o == game.base || !o.IsTargetable() || o.IsDeadOrDying()) continue;
        char line[160];
        // Tests the whole sphere, so an enemy partly in the picture counts as visible although its
        // centre, printed below, may lie outside the screen.
        if (!camera.IsSphereVisible(o.position, o.GetRadius())) {
            // Out of view: where to turn to see it, as x and z from the bunker.
            const Vector3 d = o.position - game.base->position;
            std::snprintf(line, sizeof line, "%d %s out of view at x %d z %d\n", frame,
                          o.GetName().c_str(), int(d.x), int(d.z));
            lines += line;
            continue;
        }
        const Vector4 p = game.renderer.Project(o.position);
        // The distance here is taken from the camera, unlike the x and z above, which are offsets
        // from the bunker.
        std::snprintf(line, sizeof line, "%d %s at %d %d, %d away%s\n", frame, o.GetName().c_str(),
                      int(p.x), int(p.y), int(camera.NearPlaneDistance(o.position)),
                      o.id == game.base->targetId ? ", the target" : "");
        lines += line;
    }
    return lines;
}
