// What a replay did, as a player would tell it: the journal looks at the game once per frame,
// notes what changed (screens, games started, waves, prompts, purchases, turns, weapons, the
// shield, the end) and writes a short summary at the end: the state a player reads off the
// screen, the saved files as they stand, and every picture that failed to load. It only reads
// the game; figures are truncated as the HUD and the upgrade screen truncate them, so that a
// change of behaviour shows in the summary and a difference below what a player sees does not.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Game;

class Journal {
public:
    // After frame `frame` has been drawn and its input handled.
    void Observe(const Game& game, int frame);
    // The summary, as text; name heads it (the script's file name).
    std::string Summary(const Game& game, const std::string& name) const;

    // A line for every targetable unit: its place on the screen and its distance, or, out of
    // view, its offset from the bunker (x east, z north), so that a script knows where to turn.
    static std::string Watch(const Game& game, int frame);

private:
    struct Upgrade {
        std::string name;
        int purchases = 0;
        int cost = 0;
    };

    void Note(int frame, const std::string& text);
    void ObserveGame(const Game& game, int frame);
    void ObserveUpgrades(const Game& game, int frame, bool silently);
    void ObserveKills(const Game& game);

    int frames_ = 0;
    std::vector<std::string> events_;
    std::string screen_;
    std::string options_;
    uint32_t baseId_ = 0;
    int waveIndex_ = -1;
    int waveSeen_ = -1;  // the number of the wave last noted
    bool tutorialOpen_ = false;
    bool viewerOpen_ = false;
    bool shopOpen_ = false;
    bool shieldUp_ = true;
    float heading_ = 0;
    int rockets_ = 0;
    int emps_ = 0;
    int nukes_ = 0;
    int rocketsFired_ = 0;
    int empsFired_ = 0;
    int nukesFired_ = 0;
    uint32_t achievements_ = 0;
    std::map<std::string, Upgrade> upgrades_;
    // Enemies seen dying, by id, and the tally by class name: destroyed by fire, and those that
    // ended on the bunker itself (a droid's explosion).
    std::set<uint32_t> dead_;
    std::map<std::string, int> destroyed_;
    std::map<std::string, int> selfDestroyed_;
    int waveDestroyed_ = 0;
    std::set<std::string> failedTextures_;
};
