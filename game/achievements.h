// Achievements: the eight ids the game's rules unlock, the record of which of them one game has
// met already, the notice that slides in from the left edge to announce one, and the queue
// through which the game shows its notices one after another.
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

// The game's announcements: the first time an id is met in a game its notice is shown, one
// notice at a time, so that feats met together (the campaign's last wave unlocks two in one
// frame) never cover one another: the next slides in once the one before has slid out. The
// queue, not the battlefield, owns the notices, and the game moves them on every screen of a
// game (play, a panel over play, the pause menu and the game-over screen), so a notice shown
// when the game ends finishes its slide instead of standing there.
class AchievementNotices {
public:
    AchievementNotices() = default;
    AchievementNotices(const AchievementNotices&) = delete;
    AchievementNotices& operator=(const AchievementNotices&) = delete;
    ~AchievementNotices() { Clear(); }

    // Shows the notice of a known id now, or after those before it; other ids show nothing.
    void Announce(std::string_view id);
    // Moves the notice shown; once it has left, the next waiting one comes in.
    void Update(float dt);
    void Draw(Renderer& r);
    // Ends the notice shown and forgets those waiting (a new game).
    void Clear();

    const AchievementsPopup* Shown() const { return shown_; }
    int WaitingCount() const { return waitingCount_; }
    // The id waiting at place i (0 comes next).
    std::string_view Waiting(int i) const;

private:
    AchievementsPopup* shown_ = nullptr;
    // Indices into kAchievementIds; each id is announced at most once a game.
    int8_t waiting_[kAchievementCount] = {};
    int waitingCount_ = 0;
};
