// The pages the main menu opens in the platform's browser, and where each one's address comes
// from. The game's own screens and their presses are Game's operations (frontend/menus.cpp).
#pragma once

#include <string>

enum class LinkedPage : int {
    kMoreGames = 0,
    kFirstSocial = 1,
    kSecondSocial = 2,
};

// The address the page opens: its setting, or the game's own documentation (ReadmeAddress) for
// a page without an address of its own. Empty when there is nothing to open.
std::string LinkedPageAddress(LinkedPage page);

// A file address ("file://...") of the README that ships with the data the game runs on: the
// application folder's "Config" leads (through the links the platform keeps there) to the data
// folder, and the README lies in that folder, in the one above it, or in "doc/quorvane/" beside
// it (an installed package's documents). Empty when none holds one. Every character of the path outside letters, digits, "-._~" and "/" is percent-encoded,
// so the address reaches the browser as one plain file address whatever the folder is called.
std::string ReadmeAddress();
