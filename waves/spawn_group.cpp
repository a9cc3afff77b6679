#include "waves/spawn_group.h"

#include "battlefield/enemies.h"
#include "engine/math.h"
#include "engine/xml_object.h"
#include "game/game.h"

#include <cstring>
#include <tinyxml.h>
#include <utility>

namespace {

// floor(fraction x count), kept below count: a float product can round up to count itself.
size_t RandomIndex(size_t count) {
    const float f = RandomFraction();
    const size_t index = size_t(f * float(count));
    return index < count ? index : count - 1;
}

int32_t RandomSide() { return int32_t(RandomIndex(kSideCount)); }

}  // namespace

bool WaveAdvance::Parse(const std::string& xmlText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, xmlText);
    if (!root) return false;
    id = ToGroupId(AttributeInteger(*root, "id", -1));
    if (const char* value = root->Attribute("class")) groupClass = value;
    if (const char* value = root->Attribute("spawn_pattern")) spawnPattern = value;
    spawnInterval = HeldSeconds(AttributeReal(*root, "spawn_interval", 0));
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Value(), "enemy") != 0) continue;
        const char* text = child->GetText();
        if (text && *text) enemies.emplace_back(text);
    }
    return true;
}

WaveAdvanceEvent::WaveAdvanceEvent(const WaveAdvance* group_, bool hold_, float preGap_,
                                   bool noEnemies_)
    : WaveEvent(preGap_, noEnemies_), group(group_), hold(hold_), circularSide(RandomSide()) {
    // Whatever the first run and the arrivals keep is sized now, while the wave is read.
    if (!group) return;
    pending.reserve(group->enemies.size());
    if (hold) watched.reserve(group->enemies.size());
}

int32_t WaveAdvanceEvent::NextSide() {
    const std::string& pattern = group->spawnPattern;
    if (pattern == "random") return RandomSide();
    if (pattern == "circular") {
        const int32_t side = circularSide;
        circularSide = (circularSide + 1) % kSideCount;
        return side;
    }
    if (pattern == "east") return 1;
    if (pattern == "south") return 2;
    if (pattern == "west") return 3;
    return 0;
}

bool WaveAdvanceEvent::Execute(Game& game, float dt) {
    if (!prepared) {
        if (!group) return true;
        // A group without enemies would otherwise never send its last one, and a group that
        // does not hold completes only then: the script would stop here for good.
        if (group->enemies.empty()) return true;
        pending.assign(group->enemies.begin(), group->enemies.end());
        // Every entry changes place; the last entry is sent first.
        const size_t n = pending.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            const size_t j = (i + 1) + RandomIndex(n - 1 - i);
            std::swap(pending[i], pending[j]);
        }
        prepared = true;
    }

    spawnTimer += dt;
    // "Not below" rather than "at least": a NaN interval sends everything at once instead of
    // nothing ever.
    while (!(spawnTimer < group->spawnInterval) && !pending.empty()) {
        const std::string_view name = pending.back();
        pending.pop_back();
        const int32_t side = NextSide();
        Enemy* enemy = game.SpawnEnemy(name, side);
        if (hold && enemy) watched.push_back(enemy->id);
        spawnTimer = 0;
        if (pending.empty() && !hold) return true;
    }
    if (!hold) return false;

    for (size_t i = 0; i < watched.size();) {
        const GameObject* enemy = game.FindObject(watched[i]);
        if (enemy && !enemy->IsDeadOrDying()) {
            ++i;
            continue;
        }
        watched[i] = watched.back();
        watched.pop_back();
        ++destroyedCount;
    }
    // Every enemy created went into watched, so it is empty exactly when destroyedCount has
    // reached the number created.
    return pending.empty() && watched.empty();
}
