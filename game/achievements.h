// Achievements: the eight ids the game's rules unlock, the record of which of them one game has
// met already, and the notice that slides in from the left edge to announce one. The game adds
// a notice to its scene's second list the first time an id is met in a game; the scene owns
// the notice and deletes it once it has slid out again.
#pragma once

#include "engine/scene_object.h"

#include <cstdint>
#include <string>
#include <string_view>

// The ids, each with its picture "achievement_<id>.png" in the graphics folder.
inline constexpr std::string_view kAchievementIds[] = {
    "therminator", "tankbuster", "jackal", "miser",
    "unscathed", "survivalism", "herosoter", "legendsoter",
};
inline constexpr int kAchievementCount = int(sizeof kAchievementIds / sizeof kAchievementIds[0]);

// The place of id in kAchievementIds, -1 for any other text.
int AchievementIndex(std::string_view id);

// Which achievements the current game has met. Cleared at each new game.
class AchievementLog {
public:
    // True only the first time a known id is met since the last Clear.
    bool Unlock(std::string_view id);
    bool IsUnlocked(std::string_view id) const;
    void Clear() { unlocked_ = 0; }

private:
    uint32_t unlocked_ = 0;  // bit i: kAchievementIds[i]
};

// The notice: a panel with the achievement's picture that slides in from just off the left
// edge, stays about three seconds and slides out again. Notices made while others are shown
// stack downwards in one column shared by all of them; the movement is per frame.
class AchievementsPopup : public SceneObject2D {
public:
    explicit AchievementsPopup(std::string_view achievementId);
    ~AchievementsPopup() override;

    // True once the notice is back off the left edge; its place in the column is then free.
    bool Update(float dt) override;
    void Draw(Renderer& r) override;

    // A new game starts the column again at its top.
    static void ResetStack() { stackNext = stackTop; }

    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kSlideFraction = 0.15f;  // of the distance left, each frame
    static constexpr float kStackStep = 0.6f;       // of a panel's height: neighbours overlap

    std::string id;
    float elapsed = 0;

    // The column, shared by every notice: its top (a fifth of the landscape height, fixed by
    // the first notice) and where the next notice goes; -1 until the first notice.
    static inline float stackTop = -1.0f;
    static inline float stackNext = -1.0f;
};
