/*
 * Turns a feat met in play into a notice sliding across the screen. UnlockAchievement sets the
 * id's bit in the log, and only a bit newly set passes the id on to the queue. The queue owns at
 * most one popup, moves it each frame, and deletes it when its Update returns true, then makes the
 * next. Popups share a static column position, which the constructor moves down and the last
 * Update moves back up.
 */
#include "game/achievements.h"

#include "engine/renderer.h"
#include "game/game.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::string_view kPanelPicture = "achievement_panel.png";
constexpr std::string_view kGlowPicture = "achievement_panel_glow.png";
constexpr uint32_t kWhite = 0xFFFFFF;

// Read from the cache every time rather than kept: a graphics reload replaces the textures.
const Texture* Picture(Renderer& r, std::string_view name) {
    return r.GetTexture(name, false, true);
}

// The panel's size in pixels; nothing before the game exists (the notice then leaves at once).
void PanelSize(float& pw, float& ph) {
    pw = ph = 0;
    if (!g_game) return;
    const Texture* panel = Picture(g_game->renderer, kPanelPicture);
    pw = float(panel->width);
    ph = float(panel->height);
}

}  // namespace

int AchievementIndex(std::string_view id) {
    for (int i = 0; i < kAchievementCount; ++i) {
        if (kAchievementIds[i] == id) return i;
    }
    return -1;
}

bool AchievementLog::Unlock(std::string_view id) {
    const int index = AchievementIndex(id);
    if (index < 0) return false;
    // The index must stay below 32 to fit the mask; "jackal", at index 2, gives bit 4.
    const uint32_t bit = 1u << index;
    if (unlocked_ & bit) return false;
    unlocked_ |= bit;
    return true;
}

bool AchievementLog::IsUnlocked(std::string_view id) const {
    const int index = AchievementIndex(id);
    return index >= 0 && (unlocked_ & (1u << index)) != 0;
}

AchievementsPopup::AchievementsPopup(std::string_view achievementId) : id(achievementId) {
    if (stackTop < 0 && g_game) {
        stackTop = 0.2f * float(g_game->screenWidth);
        stackNext = stackTop;
    }
    float pw, ph;
    PanelSize(pw, ph);
    y = stackNext;
    // A panel 100 pixels high puts the next notice 60 pixels lower.
    stackNext += kStackStep * ph;
    x = -pw;
}

AchievementsPopup::~AchievementsPopup() = default;

bool AchievementsPopup::Update(float dt) {
    elapsed += dt;
    float pw, ph;
    PanelSize(pw, ph);
    if (elapsed <= kShowSeconds) {
        // The step shrinks with the distance left: from -200, x goes to -170, then -144.5.
        if (x < 0) x += std::fabs(x) * kSlideFraction;
        return false;
    }
    // Here the distance is measured to -pw and also shrinks by 15% a call, so it never quite
    // reaches zero; hence the one-pixel tolerance below.
    x += (pw - std::fabs(x)) * -kSlideFraction;
    if (std::fabs(pw + x) < 1.0f) {
        // Whichever notice leaves, the next one takes the slot above: the column closes up.
        stackNext -= kStackStep * ph;
        return true;
    }
    return false;
}

void AchievementsPopup::Draw(Renderer& r) {
    const Texture* panel = Picture(r, kPanelPicture);
    const float pw = float(panel->width), ph = float(panel->height);
    r.Set2DMode(true, false);

    r.SetBlendMode(kBlendTransparent);
    r.BindTexture(panel);
    r.DrawQuad2D(x, y, x + pw, y + ph, kWhite, 0.95f, 0, 0, 0, 1, 1);

    r.SetBlendMode(kBlendAddIgnoringAlpha);
    r.BindTexture(Picture(r, kGlowPicture));
    r.DrawQuad2D(x, y, x + pw, y + ph, kWhite, 1.0f, 0, 0, 0, 1, 1);

    // Only the game's own ids name a picture: any other text never becomes a file name.
    if (AchievementIndex(id) >= 0) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "achievement_%s.png", id.c_str());
        // The picture is a square half the panel's height, centred vertically: for ph 80, side is
        // 40 and top is y + 20.
        const float side = ph / 2, top = y + ph / 4;
        r.SetBlendMode(kBlendTransparent);
        r.BindTexture(Picture(r, picture));
        r.DrawQuad2D(x, top, x + side, top + side, kWhite, 1.0f, 0, 0, 0, 1, 1);
    }

    r.BindTexture(nullptr);
    r.Set2DMode(false, false);
}

void AchievementNotices::Announce(std::string_view id) {
    const int index = AchievementIndex(id);
    if (index < 0) return;
    if (!shown_ && waitingCount_ == 0) {
        shown_ = new AchievementsPopup(id);
        return;
    }
    if (waitingCount_ < kAchievementCount) waiting_[waitingCount_++] = int8_t(index);
}

void AchievementNotices::Update(float dt) {
    if (shown_ && shown_->Update(dt)) {
        delete shown_;
        shown_ = nullptr;
    }
    if (shown_ || waitingCount_ == 0) return;
    // Read before the shift below overwrites place 0.
    const int next = waiting_[0];
    --waitingCount_;
    for (int i = 0; i < waitingCount_; ++i) waiting_[i] = waiting_[i + 1];
    shown_ = new AchievementsPopup(kAchievementIds[next]);
}

void AchievementNotices::Draw(Renderer& r) {
    if (shown_) shown_->Draw(r);
}

// A notice deleted before it has slid out does not give back its place in the column, so
// ResetPlayState calls ResetStack right after this.
void AchievementNotices::Clear() {
    delete shown_;
    shown_ = nullptr;
    waitingCount_ = 0;
}

std::string_view AchievementNotices::Waiting(int i) const {
    return i >= 0 && i < waitingCount_ ? kAchievementIds[waiting_[i]] : std::string_view();
}

// The scene is tested first, so a call made without one does not use up the id.
void Game::UnlockAchievement(std::string_view achievementId) {
    // Nothing outlives the game: the notice is all the player sees of the feat, once per game.
    if (!scene || !unlockedAchievements.Unlock(achievementId)) return;
    achievementNotices.Announce(achievementId);
}
