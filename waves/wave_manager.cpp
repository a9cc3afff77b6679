/*
 * Walks a list of wave names, keeping at most one wave alive. An update without a wave loads the
 * one at currentIndex and runs it in the same call. A finished wave either gives way to the next
 * index or, in onslaught mode, is extended and kept.
 */
#include "waves/wave_manager.h"

#include "game/game.h"

#include <cstring>
#include <tinyxml.h>

bool WaveManager::Parse(const std::string& xmlText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, xmlText);
    if (!root) return false;
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Value(), "wave") != 0) continue;
        const char* text = child->GetText();
        waveNames.emplace_back(text ? text : "");
    }
    return true;
}

void WaveManager::Update(Game& game, float dt) {
    if (!currentWave) {
        const size_t count = waveNames.size();
        // Past the end this is reached on each update while the index stays there; an empty list
        // never counts as a victory.
        if (count > 0 && size_t(currentIndex) >= count) game.Victory();
        if (size_t(currentIndex) < count) {
            currentWave = std::make_unique<Wave>(game.mode);
            currentWave->Load(waveNames[size_t(currentIndex)]);
            game.WaveStarted();
        }
        if (!currentWave) return;
    }
    if (!currentWave->Update(game, dt)) return;
    if (game.mode != Game::kModeOnslaught) {
        // Index and wave are settled before the game is told, so WaveCompleted already finds the
        // next index and no current wave.
        ++currentIndex;
        currentWave.reset();
        game.WaveCompleted();
    } else {
        currentWave->ExtendOnslaught();
    }
}

void WaveManager::SetCurrentWave(Game& game, int number) {
    // An edited progress file may hold any number; below the first wave the list would never
    // start (and the index must not wrap).
    currentIndex = number > 1 ? number - 1 : 0;
    // The next Update then loads the chosen wave afresh, even if it was the one running.
    currentWave.reset();
    game.SetQuickSpawn(false);
}
