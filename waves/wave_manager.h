// The wave script of one game: the mode's list of waves, played one after another. The game
// owns the manager (a new one for every game); the manager owns the current wave, which is
// loaded when play reaches it and destroyed when it ends. After the last campaign wave it asks
// the game for victory; in onslaught the one wave is extended without end.
//
// The wave list, as this reader takes it (Config/levelslite_<mode>.xml; the root's name is
// free): every child element named `wave` names a wave file by its text, in document order,
// without folder or ".xml":
//   <waves> <wave>wave_01</wave> <comment>...</comment> <wave>wave_02</wave> </waves>
// A name holding '/' reads nothing (the wave then never runs), as does an empty one.
#pragma once

#include "engine/xml_object.h"
#include "waves/wave.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Game;

class WaveManager : public XMLBasedObject {
public:
    // Appends the list's wave names to those already held; false without a root element.
    bool Parse(const std::string& xmlText) override;

    // Once per play frame: loads the wave at the current index when there is none, runs it,
    // and when it has finished moves on (campaign: the next wave follows on the next update,
    // after WaveCompleted) or extends it (onslaught). Past the end of a non-empty list it
    // calls Victory on every update; the game acts on the first.
    void Update(Game& game, float dt);

    int GetWaveNumber() const { return currentIndex + 1; }
    int RemainingWaves() const { return int(waveNames.size()) - currentIndex; }
    // Resumes a saved game at that wave (1 is the first; lower numbers count as 1): the
    // current wave is dropped and the one named is loaded on the next update. Quick spawning
    // ends.
    void SetCurrentWave(Game& game, int number);

    std::vector<std::string> waveNames;
    int32_t currentIndex = 0;
    std::unique_ptr<Wave> currentWave;
};
