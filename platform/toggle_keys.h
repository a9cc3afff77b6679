// The stand-in's own keys, as on a phone emulator: F11 and Alt+Enter switch between the window
// and the full screen. The game never sees them, press or release, so its own key handling
// (Escape as the back gesture, every other key ignored) stays exactly the phone's.
#pragma once

namespace standin {

class ToggleKeys {
public:
    enum class Verdict { Game, Swallow, Toggle };

    // For one key press or release (SDL key symbol and modifier bits): whether it goes to the
    // game, is the stand-in's and goes nowhere, or is the press that asks for the switch.
    Verdict Take(bool down, int symbol, int modifiers);

private:
    // An Enter pressed with Alt: its release is the stand-in's too, even when Alt was let go
    // first.
    bool enterTaken_ = false;
};

}  // namespace standin
