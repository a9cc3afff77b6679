#include "waves/wave_events.h"

#include "game/game.h"

// Countdowns end when they are no longer above 0, so that a NaN read from a hand-edited file
// ends them instead of holding the script for ever.

bool WaveEvent::Update(Game& game, float dt) {
    if (noEnemies && !started && game.CountEnemies() > 0) return false;
    if (preGap > 0) {
        preGap -= dt;
        return false;
    }
    started = true;
    return Execute(game, dt);
}

bool PauseEvent::Execute(Game&, float dt) {
    remaining -= dt;
    return !(remaining > 0);
}

bool ShowTitleEvent::Execute(Game& game, float dt) {
    if (!shown) {
        titleDelay -= dt;
        if (titleDelay <= 0) {
            game.ShowWaveTitle(title);
            shown = true;
        }
    }
    remaining -= dt;
    return !(remaining > 0);
}

bool TutorialEvent::Execute(Game& game, float) {
    game.ShowTutorial(tutorialId, text);
    return true;
}

bool EnemyIntroductionEvent::Execute(Game& game, float) {
    game.IntroduceEnemy(enemyClass);
    return true;
}

bool GameEvent::Execute(Game& game, float) {
    game.OnGameEvent(eventName);
    return true;
}
