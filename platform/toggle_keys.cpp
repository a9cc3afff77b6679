/*
 * Sorts key events by symbol; only Enter needs memory, one flag carried from press to release.
 */
#include "platform/toggle_keys.h"

#include <SDL/SDL_keysym.h>

namespace standin {

ToggleKeys::Verdict ToggleKeys::Take(bool down, int symbol, int modifiers) {
    if (symbol == SDLK_F11) return down ? Verdict::Toggle : Verdict::Swallow;
    if (symbol != SDLK_RETURN && symbol != SDLK_KP_ENTER) return Verdict::Game;
    if (down) {
        if (!(modifiers & KMOD_ALT)) return Verdict::Game;
        enterTaken_ = true;
        return Verdict::Toggle;
    }
    // The press went to the game, so its release follows, even with Alt now held.
    if (!enterTaken_) return Verdict::Game;
    enterTaken_ = false;
    return Verdict::Swallow;
}

}  // namespace standin
