#include "census.h"

#include "battlefield/enemies.h"
#include "battlefield/objects.h"
#include "engine/texture.h"
#include "files/paths.h"
#include "game/game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <typeinfo>

namespace {

// What each kind of object is called in the findings: its class, as the compiler names it.
std::string KindName(const SceneObject& o) {
    const char* name = typeid(o).name();
    while (*name >= '0' && *name <= '9') ++name;  // the length prefix of a plain class name
    return name;
}

template <typename F>
void ForEachInScene(const Game& game, F f) {
    if (!game.scene) return;
    for (SceneObject* o : game.scene->objects) f(o);
    for (SceneObject* o : game.scene->overlays) f(o);
}

}  // namespace

double Census::ResidentMiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    if (read != 2) return 0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Census::PrintHeader(std::FILE* out) {
    std::fprintf(out, "minute    score  resident  registry  scene objects + overlays  textures\n");
}

void Census::NewGame(Game& game) {
    arrivals_.clear();
    ++frame_;
    ForEachInScene(game, [&](const SceneObject* o) {
        Arrival& a = arrivals_[o];
        a.furniture = true;
        a.lastSeen = frame_;
    });
}

void Census::Watch(Game& game, int minute) {
    ++frame_;
    ForEachInScene(game, [&](const SceneObject* o) {
        const auto found = arrivals_.find(o);
        if (found != arrivals_.end()) {
            found->second.lastSeen = frame_;
            return;
        }
        Arrival a;
        a.minute = minute;
        a.lastSeen = frame_;
        arrivals_.emplace(o, a);
    });
    // An object that has left the scene is forgotten, so that a new one at its address starts
    // its own age.
    for (auto it = arrivals_.begin(); it != arrivals_.end();) {
        it = it->second.lastSeen == frame_ ? std::next(it) : arrivals_.erase(it);
    }
}

void Census::Take(Game& game, int minute, std::FILE* out) {
    Sample s;
    s.minute = minute;
    s.score = int(game.score);
    s.residentMiB = ResidentMiB();
    s.registry = game.registry.size();
    s.sceneObjects = game.scene ? game.scene->objects.Size() : 0;
    s.sceneOverlays = game.scene ? game.scene->overlays.Size() : 0;
    s.textures = game.renderer.textures.size();
    samples_.push_back(s);
    if (minute == kSettlingMinutes) {
        texturesSettled_.clear();
        for (const auto& entry : game.renderer.textures) texturesSettled_.push_back(entry.first);
    }
    std::fprintf(out, "%6d  %7d  %6.1f MiB  %8zu  %6zu = %4zu + %4zu          %8zu\n", s.minute,
                 s.score, s.residentMiB, s.registry, s.sceneObjects + s.sceneOverlays,
                 s.sceneObjects, s.sceneOverlays, s.textures);
    std::fflush(out);
}

bool Census::Verdict(Game& game, std::FILE* out) const {
    bool ok = true;
    const auto settled = std::find_if(samples_.begin(), samples_.end(), [](const Sample& s) {
        return s.minute == kSettlingMinutes;
    });
    if (settled == samples_.end() || std::next(settled) == samples_.end()) {
        std::fprintf(out, "FAIL: too short a soak to judge: no sample past minute %d\n",
                     kSettlingMinutes);
        return false;
    }

    // The resident memory after the first minutes.
    double peak = settled->residentMiB;
    int peakMinute = settled->minute;
    for (auto it = std::next(settled); it != samples_.end(); ++it) {
        if (it->residentMiB > peak) {
            peak = it->residentMiB;
            peakMinute = it->minute;
        }
    }
    const double growth = settled->residentMiB > 0 ? peak / settled->residentMiB - 1.0 : 1.0;
    const bool memoryOk = growth <= kMaxGrowth;
    std::fprintf(out, "%sresident memory: %.1f MiB at minute %d, at most %.1f MiB after it "
                 "(minute %d, %+.1f %%; the limit is +%.0f %%)\n",
                 memoryOk ? "" : "FAIL: ", settled->residentMiB, settled->minute, peak,
                 peakMinute, growth * 100.0, kMaxGrowth * 100.0);
    ok &= memoryOk;

    // The registry holds the bunker and the enemies alive in the scene, and the enemy in the
    // viewer: an entry for anything else is an object that was lost without its unregistering.
    std::map<const SceneObject*, bool> inScene;
    ForEachInScene(game, [&](const SceneObject* o) { inScene[o] = true; });
    size_t stale = 0;
    for (const auto& entry : game.registry) {
        const SceneObject* o = entry.second;
        if (!inScene.count(o) && o != static_cast<const SceneObject*>(game.objectViewer.GetObject())) ++stale;
    }
    std::fprintf(out, "%sregistry: %zu objects at the end, %zu of them not in the scene\n",
                 stale ? "FAIL: " : "", game.registry.size(), stale);
    ok &= stale == 0;

    // The scene: apart from the game's own furniture, nothing that came more than a few
    // minutes before the end may still be there.
    const int last = samples_.back().minute;
    std::map<std::string, int> old;
    size_t furniture = 0, alive = 0, held = 0;
    ForEachInScene(game, [&](const SceneObject* o) {
        const auto found = arrivals_.find(o);
        if (found == arrivals_.end()) return;
        const GameObject* g = dynamic_cast<const GameObject*>(o);
        if (found->second.furniture) ++furniture;
        else if (g && g->registered && !g->IsDeadOrDying() && game.FindObject(g->id) == g) ++alive;
        else if (found->second.minute <= last - kOldMinutes) ++old[KindName(*o)];
    });
    for (const auto& kind : old) held += size_t(kind.second);
    std::fprintf(out, "%sscene: %zu objects and %zu overlays at the end: %zu there since the "
                 "game began, %zu living enemies, %zu others of which %zu came more than %d "
                 "minutes before the end",
                 held ? "FAIL: " : "", game.scene ? game.scene->objects.Size() : 0,
                 game.scene ? game.scene->overlays.Size() : 0, furniture, alive,
                 (game.scene ? game.scene->objects.Size() + game.scene->overlays.Size() : 0) -
                     furniture - alive,
                 held, kOldMinutes);
    const char* separator = ":";
    for (const auto& kind : old) {
        std::fprintf(out, "%s %d %s", separator, kind.second, kind.first.c_str());
        separator = ",";
    }
    std::fprintf(out, "\n");
    ok &= held == 0;

    // The texture cache: one texture per picture, loaded when it is first drawn; a picture
    // first drawn late (the game-over screen's, say) is explained when it is one the game
    // ships, anything else is not.
    std::string newcomers;
    bool texturesOk = true;
    for (const auto& entry : game.renderer.textures) {
        if (std::find(texturesSettled_.begin(), texturesSettled_.end(), entry.first) !=
            texturesSettled_.end()) {
            continue;
        }
        std::string path;
        const bool shipped = JoinPath(GetGraphicsFolder(), entry.first, path) &&
                             access(path.c_str(), R_OK) == 0;
        texturesOk &= shipped;
        newcomers += " " + entry.first + (shipped ? "" : " (not a picture of the game's)");
    }
    std::fprintf(out, "%stexture cache: %zu textures at minute %d, %zu at the end%s%s\n",
                 texturesOk ? "" : "FAIL: ", settled->textures, settled->minute,
                 game.renderer.textures.size(), newcomers.empty() ? "" : "; first drawn later:",
                 newcomers.c_str());
    ok &= texturesOk;
    return ok;
}
