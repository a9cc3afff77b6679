// One run of the automatic player: its options, the referee that watches the game for the
// report and the verdict, and the game as it ships with the player looking at every frame it
// draws. The real program (autoplayer_main.cpp) and the headless lab (lab_main.cpp) share them.
#pragma once

#include "census.h"
#include "player.h"
#include "profile.h"
#include "view.h"

#include "game/game.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

struct Options {
    AutoPlayer::Mode mode = AutoPlayer::Mode::Campaign;
    bool continueSaved = false;
    bool soak = false;
    int waves = 0;  // the last wave to play; 0: all of them
    float minutes = 10;
    float waveLimitMinutes = 12;
    int seed = 0;
    bool untilFall = false;
    // From this much play (seconds) on, frames keep to the wall clock at 60 a second, so that
    // SDL's disk audio driver records the sound as a player hears it; -1: never.
    float pacedFrom = -1;
    // The minute of play whose busiest frame (the last with the most enemies in view) is
    // reported, for a screenshot of it; -1: none.
    int busiestMinute = -1;
    Profile profile;
};

// Reads the command line (autoplayer_main.cpp tells what it takes); false when it makes no
// sense.
bool ParseOptions(int argc, char** argv, Options& options);
// The seed of the player's own dice for the run.
uint32_t PlayerSeed(const Options& options);
void PrintUsage(const char* program);

// "m:ss" of play time.
std::string Clock(float seconds);

// Watches the game for the report and the verdict while the player plays. It reads the game
// freely: nothing it learns reaches the player.
class Referee {
public:
    explicit Referee(const Options& options) : options_(options) {}

    // After every drawn frame; false once the run is decided (status() says how).
    bool Frame(Game& game);
    int Status() const { return status_; }
    void PrintSummary(const AutoPlayer& player) const;

private:
    void CountKills(Game& game);
    void EndWave(Game& game, int wave);
    bool Decide(int status, const char* message);
    // Onslaught: a new game begun, a game over, the minute's line.
    bool Onslaught(Game& game);
    // Onslaught's minute: what was on the field, and what the player made of it.
    void CountField(Game& game);
    void PrintMinute(Game& game, int minute);

    Options options_;
    int status_ = -1;
    int64_t frames_ = 0;
    int wave_ = 0;
    float waveStart_ = 0;
    int startIntegrity_ = -1;  // percent, at the wave's first frame of play
    int waveKills_ = 0;
    int kills_ = 0;
    float lastPlayTime_ = 0;
    int64_t lastProgressFrame_ = 0;
    std::set<uint32_t> dead_;
    // Onslaught: the games before this one, and this one's bunker.
    Census census_;
    float earlierGames_ = 0;
    int games_ = 0;
    uint32_t bunkerId_ = 0;
    bool overCounted_ = false;
    int64_t overSinceFrame_ = 0;
    int minute_ = -1;
    // The minute under way: frames, the enemies on the field summed over them and at most,
    // and the kills and score when it began.
    int64_t minuteFrames_ = 0;
    int64_t fieldSum_ = 0;
    int fieldMost_ = 0;
    int minuteKills_ = 0;
    int minuteScore_ = 0;
    bool endlessNoted_ = false;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

// The game as it ships; after each frame is drawn the player looks at it and acts, and the
// referee takes note. Once the run is decided the player's hands quit the program.
class PlayedGame : public Game {
public:
    PlayedGame(AutoPlayer& player, Referee& referee, const Options& options)
        : player_(player), referee_(referee), pacedFrom_(options.pacedFrom),
          busiestMinute_(options.busiestMinute) {}
    void DrawGame() override;
    // The main loop sets the screen size at the start of every pass: counts the passes.
    void SetScreenSize(int width, int height) override {
        ++passes_;
        Game::SetScreenSize(width, height);
    }
    bool Finished() const { return finished_; }
    const int64_t* Passes() const { return &passes_; }

private:
    // Waits for the wall clock once pacing has begun.
    void Pace();
    // Notes the frame of the chosen minute with the most enemies in view.
    void WatchBusiest();

    AutoPlayer& player_;
    Referee& referee_;
    PlayerView view_;
    bool finished_ = false;
    float pacedFrom_;
    int busiestMinute_;
    int64_t busiestPass_ = -1;
    size_t busiestUnits_ = 0;
    bool busiestReported_ = false;
    bool pacing_ = false;
    int64_t passes_ = 0;
    int64_t pacedFrames_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point paceStart_;
};
