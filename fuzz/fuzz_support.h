// What the fuzz targets share: a private application folder holding the shipped data, the
// input written to the file the game would read, and one headless game for the readers whose
// data reaches play. A target hands every input to the game's own reader, exactly as the game
// does with its files, and lets the sanitizers and its own checks judge the outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Game;

namespace fuzz {

// The application folder (ending in '/'): Config/ is a copy of the shipped configuration,
// Graphics/ and Audio/ are folders of links to the shipped files, so that a target may add a
// file of its own beside them. Made on first use under the system temp dir (TMPDIR), set as
// QUORVANE_APP_DIR, and removed at a normal exit.
const std::string& AppFolder();

// Replaces the file at the application folder's relative path with the bytes, whole.
void WriteInput(const std::string& relativePath, const uint8_t* data, size_t size);
// Removes it, so that the next target run reads what the game would without it.
void RemoveInput(const std::string& relativePath);

// The game as the unit tests build it: the recording OpenGL stand-in, SDL's dummy audio, the
// stand-in's fixed clock, every resource loaded, in the menus. Made once per process.
Game& HeadlessGame();

// A fresh battlefield in that mode without any wave list or catalogue read (the game's own
// new-game set-up, less the files), and a fixed random sequence, so that an input found once
// runs the same way again.
void FreshBattlefield(Game& game, int mode);

// Takes every enemy off the battlefield and deletes it, as if each had been destroyed and
// cleared away; the registry forgets them.
void ClearEnemies(Game& game);

// Stops the process with a message when a property every input must keep does not hold;
// libFuzzer records the input that broke it.
void Check(bool holds, const char* what);

}  // namespace fuzz
