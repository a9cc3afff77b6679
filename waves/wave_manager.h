// The wave script of one game: the mode's list of waves, played one after another. Minimal form
// for now: it loads nothing and runs nothing, so a game neither spawns nor ends by itself.
#pragma once

#include "engine/xml_object.h"

#include <cstdint>
#include <string>
#include <vector>

class Game;

// Reads the wave list and runs the current wave each play frame; owned by the game.
class WaveManager : public XMLBasedObject {
public:
    // Minimal form: does nothing yet.
    void Update(Game&, float /*dt*/) {}
    int GetWaveNumber() const { return currentIndex + 1; }
    int RemainingWaves() const { return int(waveNames.size()) - currentIndex; }
    // Minimal form: moves the index only; the complete one also ends quick spawning.
    void SetCurrentWave(int number) { currentIndex = number - 1; }

    std::vector<std::string> waveNames;
    int32_t currentIndex = 0;
};
