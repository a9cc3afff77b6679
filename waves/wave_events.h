// The steps of a wave's script. Each event first waits (for a clear battlefield when asked, then
// for its pre-gap) and then runs its action every frame until the action reports completion.
// Events are owned by their wave and run once; the spawning event is in spawn_group.h.
#pragma once

#include <cstdint>
#include <string>

class Game;

// The protocol common to every event: the waits, then Execute until it reports completion.
class WaveEvent {
public:
    WaveEvent(float preGap_, bool noEnemies_) : preGap(preGap_), noEnemies(noEnemies_) {}
    virtual ~WaveEvent() = default;

    // The action of the event kind; true when the event is complete.
    virtual bool Execute(Game& game, float dt) = 0;

    // True when the event is complete. While noEnemies holds the event back the pre-gap is
    // frozen; the action runs at the earliest on the frame after the pre-gap ran out, and once
    // it has started no enemy holds it back any more.
    bool Update(Game& game, float dt);

    bool started = false;
    float preGap = 0;  // seconds still to wait before the action first runs
    bool noEnemies = false;

private:
    WaveEvent(const WaveEvent&) = delete;
    WaveEvent& operator=(const WaveEvent&) = delete;
};

// Waits for its own seconds; 0 or less completes on its first run.
class PauseEvent : public WaveEvent {
public:
    PauseEvent(float seconds, bool noEnemies_) : WaveEvent(0, noEnemies_), remaining(seconds) {}
    bool Execute(Game& game, float dt) override;

    float remaining;
};

// Shows the wave's title 2 s into the event, which lasts its own seconds: an event shorter than
// the delay ends without showing it.
class ShowTitleEvent : public WaveEvent {
public:
    static constexpr float kTitleDelay = 2.0f;

    ShowTitleEvent(float seconds, const std::string& title_, bool noEnemies_)
        : WaveEvent(0, noEnemies_), remaining(seconds), title(title_) {}
    bool Execute(Game& game, float dt) override;

    float titleDelay = kTitleDelay;
    float remaining;
    std::string title;
    bool shown = false;
};

// Asks the game for a tutorial prompt (shown only while that tip is new); complete at once.
class TutorialEvent : public WaveEvent {
public:
    TutorialEvent(const std::string& tutorialId_, const std::string& text_, bool noEnemies_)
        : WaveEvent(0, noEnemies_), tutorialId(tutorialId_), text(text_) {}
    bool Execute(Game& game, float dt) override;

    std::string tutorialId;
    std::string text;
};

// Presents a new enemy type in the enemy viewer; complete at once.
class EnemyIntroductionEvent : public WaveEvent {
public:
    EnemyIntroductionEvent(const std::string& enemyClass_, float preGap_, bool noEnemies_)
        : WaveEvent(preGap_, noEnemies_), enemyClass(enemyClass_) {}
    bool Execute(Game& game, float dt) override;

    std::string enemyClass;
};

// Hands a named event to the game ("quick_spawn", "normal_spawn", "game_complete"; the game
// ignores others); complete at once.
class GameEvent : public WaveEvent {
public:
    GameEvent(const std::string& eventName_, bool noEnemies_)
        : WaveEvent(0, noEnemies_), eventName(eventName_) {}
    bool Execute(Game& game, float dt) override;

    std::string eventName;
};
