// The game: the one application object. It fills the frame's phase operations with the game
// itself and owns everything that lives in one game.
#pragma once

#include "shell/game_foundation.h"

#include <cstdint>

class Game : public GameFoundation {
public:
    Game();
    ~Game() override;

    void LoadStep() override;
    void ReloadGraphics() override;

    // Loads the music, the sound effects and the textures; a reload only rebuilds graphics.
    void LoadResources(bool firstTime);

    virtual int PlaySound(std::string_view name, bool loop, float volume, float pan);

    float spawnDistance = 2000.0f;
    uint32_t fogColour = 0;
    float endCountdown = -1.0f;
    float endCountdownLength = 0;
};

// The one game, set by its constructor.
extern Game* g_game;
