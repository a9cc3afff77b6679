// The soak's census: once a game minute, what the process holds (its resident memory) and what
// the game holds (the object registry, the scene's two lists, the texture cache), with the
// verdict at the end. It reads the game's insides freely: it is the test's instrument, and
// nothing it learns reaches the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class Game;
class SceneObject;

class Census {
public:
    // The memory must not grow by more than this share once the first minutes are behind.
    static constexpr double kMaxGrowth = 0.05;
    static constexpr int kSettlingMinutes = 5;
    // Besides the living enemies (which the registry accounts for), nothing the game spawns in
    // play stays in the scene this long: a shell, a blast, a wreck or a notice that does is
    // held for nothing.
    static constexpr int kOldMinutes = 5;

    struct Sample {
        int minute = 0;
        int score = 0;
        double residentMiB = 0;
        size_t registry = 0;
        size_t sceneObjects = 0;
        size_t sceneOverlays = 0;
        size_t textures = 0;
    };

    // A new game has started (its first frame in play): what its scene holds now is the
    // game's own furniture, which stays.
    void NewGame(Game& game);
    // Every frame of play: notes when each object in the scene came.
    void Watch(Game& game, int minute);
    // Once a game minute; prints the minute's line.
    void Take(Game& game, int minute, std::FILE* out);
    // The checks at the end; prints the findings, and returns false when one fails.
    bool Verdict(Game& game, std::FILE* out) const;

    static void PrintHeader(std::FILE* out);
    static double ResidentMiB();

private:
    struct Arrival {
        int minute = 0;          // when it was first counted
        bool furniture = false;  // there from the game's first frame
        uint64_t lastSeen = 0;   // the frame it was last counted in
    };

    std::vector<Sample> samples_;
    std::vector<std::string> texturesSettled_;  // the cache's names once the game has settled
    std::map<const SceneObject*, Arrival> arrivals_;
    uint64_t frame_ = 0;
};
