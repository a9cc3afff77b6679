// The campaign's progress between waves, kept in "ProgressState.xml" in the application folder:
// one root element whose attributes hold the difficulty, the wave to play next, the bunker's
// integrity and resources, the special weapons' ammunition and the lasting upgrades bought, in
// purchase order. Every call builds the path anew and reads or replaces the file whole, so a
// crash while saving keeps the previous save. Onslaught never calls these. Main thread only.
#pragma once

class Game;

// Replaces the file with the cleared record (key 0): no campaign to continue. True when the
// file was replaced; a failure leaves the old file as it was.
bool ClearProgress();

// Replaces the file with the game's campaign (key 1), written after a wave when waves remain.
// Nothing is written for a game without a bunker or wave list. True when the file was replaced.
bool SaveProgress(const Game& game);

// Whether the file reads, has a root element, and its "key" is an integer other than 0.
bool HasProgress();

// Restores a freshly started campaign from the file, attribute by attribute; an absent
// attribute keeps the new game's value, and one that is not a number (or not a finite one)
// counts as 0. The wave is brought into 1 to the last wave of the loaded list and the
// difficulty into 0 to 2, so an edited file cannot leave play with no wave to run; ammunition
// comes back between 0 and a million. The saved upgrades are replayed once each through the
// catalogue, so their prices and limits come back too. A missing, unreadable or cleared file
// changes nothing.
void LoadProgress(Game& game);
