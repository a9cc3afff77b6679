// Achievements in play: each of the eight feats announced by its notice the first time it is
// met in a game, the notice's slide in and out, notices shown one after another on every
// screen of a game, the column of notices, and a new game starting both afresh.
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "engine/renderer.h"
#include "game/achievements.h"
#include "platform/gles.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class AchievementTest : public GameFixture {
protected:
    // The notice on the screen, then the ids waiting for their turn.
    std::vector<std::string> Announced() const {
        std::vector<std::string> ids;
        const AchievementNotices& notices = game->achievementNotices;
        if (notices.Shown()) ids.push_back(notices.Shown()->id);
        for (int i = 0; i < notices.WaitingCount(); ++i) ids.emplace_back(notices.Waiting(i));
        return ids;
    }
    int NoticeCount(std::string_view id) const {
        int n = 0;
        for (const std::string& a : Announced()) n += a == id ? 1 : 0;
        return n;
    }
    // The notice on the screen when it is id's.
    AchievementsPopup* Notice(std::string_view id) const {
        const AchievementsPopup* shown = game->achievementNotices.Shown();
        return shown && shown->id == id ? const_cast<AchievementsPopup*>(shown) : nullptr;
    }
    bool Shown(const AchievementsPopup* notice) const {
        return game->achievementNotices.Shown() == notice;
    }
    // Frames until done() holds, whatever the phase (play time stands still at the game's end
    // and in a pause); -1 after maxFrames.
    int FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int n = 1; n <= maxFrames; ++n) {
            Frame();
            if (done()) return n;
        }
        return -1;
    }
    // Notices placed straight into the scene's second list, as any scene object: the column
    // they share is the notice's own behaviour.
    bool InScene(const AchievementsPopup* notice) const {
        return game->scene->overlays.Contains(notice);
    }
    const Texture* Picture(std::string_view name) {
        return game->renderer.GetTexture(name, false, true);
    }
    float PanelWidth() { return float(Picture("achievement_panel.png")->width); }
    float PanelHeight() { return float(Picture("achievement_panel.png")->height); }
    // A fifth of the landscape height: where the first notice of the column goes.
    float ColumnTop() const { return 0.2f * float(game->screenWidth); }

    void KillByPlayer(const char* className) {
        Enemy* unit = Place(className, {0, 0, 1500});
        ASSERT_NE(unit, nullptr) << className;
        unit->TakeDamage(1e7f);
    }
    // The crossing of 500 in one addition, from wherever the resources stand.
    void CrossMiserLine() {
        game->base->SpendResources(game->base->resources - 495.0f);
        game->base->AddResources(10.0f);
    }
};

struct ConditionCase {
    const char* id;
    int mode;
    // Brings the game to just short of the feat...
    std::function<void()> prepare;
    // ...and meets it; called a second time, it meets the condition again where the rules
    // allow that, or goes on past it.
    std::function<void()> meet;
};

// The per-game rule: whatever the game's rules report, a feat is announced once per game.
class AchievementConditions : public AchievementTest {
protected:
    void RunCase(const ConditionCase& c) {
        SCOPED_TRACE(c.id);
        StartQuiet(c.mode);
        Frame();
        recording->achievements.clear();
        c.prepare();
        EXPECT_EQ(recording->AchievementCount(c.id), 0);
        EXPECT_EQ(NoticeCount(c.id), 0);

        c.meet();
        EXPECT_EQ(recording->AchievementCount(c.id), 1);
        ASSERT_EQ(NoticeCount(c.id), 1);
        EXPECT_TRUE(game->unlockedAchievements.IsUnlocked(c.id));

        const size_t before = Announced().size();
        c.meet();
        EXPECT_EQ(NoticeCount(c.id), 1) << "a feat is announced once per game";
        EXPECT_EQ(Announced().size(), before);
    }
};

TEST_F(AchievementConditions, EachFeatBringsItsNoticeTheFirstTimeInAGame) {
    const ConditionCase cases[] = {
        {"therminator", Game::kModeOnslaught,
         [this] { for (int i = 1; i < 40; ++i) KillByPlayer("ThermalDroid"); },
         [this] { KillByPlayer("ThermalDroid"); }},
        {"tankbuster", Game::kModeOnslaught,
         [this] {
             const char* const kinds[] = {"Tank", "Nightjar", "HeavyTank"};
             for (int i = 1; i < 20; ++i) KillByPlayer(kinds[i % 3]);
         },
         [this] { KillByPlayer("HeavyTank"); }},
        {"jackal", Game::kModeCampaign,
         [this] {
             // Brought down otherwise than by the player: no feat.
             Place("Cormorant", {0, 300, 1500})->Destroy(false);
         },
         [this] { KillByPlayer("Cormorant"); }},
        {"miser", Game::kModeCampaign, [this] { game->base->resources = 0; },
         [this] { CrossMiserLine(); }},
        {"unscathed", Game::kModeOnslaught,
         [this] { game->AddScore(999.0f, false); },
         [this] { game->AddScore(1.0f, false); }},
        {"survivalism", Game::kModeOnslaught,
         [this] {
             game->playTime = game->lastPlayTime = 599.9f;
             Frame();
         },
         [this] { Step(0.2f); }},
        {"herosoter", Game::kModeCampaign,
         [this] { game->base->SetIntegrityFraction(0.4f); },
         [this] { game->OnGameEvent("game_complete"); }},
        {"legendsoter", Game::kModeCampaign,
         [this] { game->base->SetIntegrityFraction(0.5f); },
         [this] { game->OnGameEvent("game_complete"); }},
    };
    for (const ConditionCase& c : cases) RunCase(c);
}

TEST_F(AchievementConditions, AFeatMetAgainIsStillReportedButNotAnnouncedAgain) {
    StartQuiet(Game::kModeCampaign);
    game->base->resources = 0;
    CrossMiserLine();
    CrossMiserLine();
    EXPECT_EQ(recording->AchievementCount("miser"), 2);
    EXPECT_EQ(NoticeCount("miser"), 1);

    // The campaign's end announces both of its feats, in order, behind the miser's notice.
    game->base->SetIntegrityFraction(1.0f);
    game->OnGameEvent("game_complete");
    EXPECT_EQ(Announced(), (std::vector<std::string>{"miser", "herosoter", "legendsoter"}));

    // Only the game's own ids are feats.
    const size_t before = Announced().size();
    for (const char* other : {"Miser", "", "achievement_panel", "../miser"}) {
        game->UnlockAchievement(other);
    }
    EXPECT_EQ(Announced().size(), before);
}

TEST_F(AchievementTest, ANoticeSlidesInStaysThreeSecondsAndSlidesOut) {
    StartQuiet();
    const float pw = PanelWidth();
    ASSERT_GT(pw, 1.0f);
    game->UnlockAchievement("miser");
    AchievementsPopup* notice = Notice("miser");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->x, -pw) << "starts just off the left edge";
    EXPECT_FLOAT_EQ(notice->y, ColumnTop());
    EXPECT_EQ(notice->elapsed, 0.0f);

    // In: each frame 15 % of what is left to the edge, whatever the frame's length.
    Frame();
    EXPECT_FLOAT_EQ(notice->x, -pw * 0.85f);
    Frame();
    EXPECT_FLOAT_EQ(notice->x, -pw * 0.85f * 0.85f);
    while (notice->elapsed < 2.9f) {
        Frame();
        EXPECT_LE(notice->x, 0.0f);
    }
    EXPECT_GT(notice->x, -0.01f) << "fully in well before it leaves";

    // Out: it leaves on the frame that brings it within a pixel of -pw, and not before.
    float lastX = notice->x, lastElapsed = notice->elapsed;
    int frames = 0;
    while (Shown(notice) && frames < 600) {
        lastX = notice->x;
        lastElapsed = notice->elapsed;
        Frame();
        ++frames;
    }
    EXPECT_FALSE(Shown(notice)) << "the scene deleted it";
    EXPECT_GT(lastElapsed, 3.0f);
    EXPECT_LT(lastElapsed, 3.7f);
    EXPECT_GE(lastX + pw, 1.0f);
    EXPECT_LT((lastX + pw) * 0.85f, 1.0f);
    EXPECT_FLOAT_EQ(AchievementsPopup::stackNext, ColumnTop()) << "its slot is free again";
}

TEST_F(AchievementTest, FeatsMetTogetherAreShownOneAfterAnotherNeverOverlapping) {
    StartQuiet(Game::kModeCampaign);
    game->base->SetIntegrityFraction(0.8f);
    game->OnGameEvent("game_complete");  // "herosoter" and "legendsoter" in one frame
    ASSERT_NE(Notice("herosoter"), nullptr);
    EXPECT_EQ(Announced(), (std::vector<std::string>{"herosoter", "legendsoter"}));

    // Frame by frame: never two notices on the screen; the second comes in at the top of the
    // column the frame after the first has gone, from just off the left edge.
    // (A notice is told from the one before by its id: the next may take the same memory.)
    std::vector<std::string> seen{"herosoter"};
    for (int i = 0; i < 900; ++i) {
        Frame();
        const AchievementsPopup* now = game->achievementNotices.Shown();
        if (now && now->id != seen.back()) {
            seen.push_back(now->id);
            EXPECT_FLOAT_EQ(now->y, ColumnTop()) << now->id;
            EXPECT_EQ(now->x, -PanelWidth()) << "it starts from off the edge";
        }
        if (!now && game->achievementNotices.WaitingCount() == 0) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"herosoter", "legendsoter"}));
    EXPECT_EQ(game->achievementNotices.Shown(), nullptr) << "both have gone again";
}

TEST_F(AchievementTest, NoticesFinishTheirSlideOnTheGameOverScreenAndWhilePaused) {
    StartQuiet(Game::kModeCampaign);
    game->base->SetIntegrityFraction(0.9f);
    game->OnGameEvent("game_complete");
    game->Victory();
    Step(0.5f);
    const AchievementsPopup* first = Notice("herosoter");
    ASSERT_NE(first, nullptr);
    Step(1.0f);
    ASSERT_TRUE(game->gameOver) << "the victory's second has passed";
    ASSERT_EQ(game->GetPhase(), Phase::GameOver);
    // On the game-over screen the notice is drawn over the dimmed battlefield, goes on and
    // leaves, and the next one follows.
    const unsigned panel = unsigned(Picture("achievement_panel.png")->glName);
    glrec::Reset();
    game->Draw();
    int panels = 0;
    for (const glrec::DrawCall& d : glrec::Get().draws) panels += d.texturing && d.texture == panel;
    glrec::SetRecording(false);
    EXPECT_EQ(panels, 1);
    const float xAtEnd = first->x, elapsedAtEnd = first->elapsed;
    Step(0.5f);
    ASSERT_TRUE(Notice("herosoter"));
    EXPECT_GT(first->elapsed, elapsedAtEnd + 0.4f) << "its clock runs on";
    EXPECT_NE(first->x, xAtEnd);
    EXPECT_GT(FramesUntil([&] { return !Notice("herosoter"); }, 300), 0)
        << "it slid out on the game-over screen";
    ASSERT_NE(Notice("legendsoter"), nullptr) << "and the next came in";
    EXPECT_GT(FramesUntil([&] { return !game->achievementNotices.Shown(); }, 300), 0);

    // The pause menu stands over play: a notice shown there slides out as well.
    StartQuiet();
    game->UnlockAchievement("miser");
    Frame();
    game->SetPaused(true);
    ASSERT_TRUE(game->paused);
    EXPECT_GT(FramesUntil([&] { return !game->achievementNotices.Shown(); }, 300), 0);
    EXPECT_TRUE(game->paused);
}

TEST_F(AchievementTest, NoticesStackAndTheColumnClosesUpWhenOneLeaves) {
    // Notices living side by side in a scene, as scene objects: the column is the notice's.
    StartQuiet();
    const float slot = 0.6f * PanelHeight();
    auto* first = new AchievementsPopup("jackal");
    game->scene->AddOverlay2D(first);
    Step(1.0f);
    auto* second = new AchievementsPopup("miser");
    game->scene->AddOverlay2D(second);
    EXPECT_FLOAT_EQ(first->y, ColumnTop());
    EXPECT_FLOAT_EQ(second->y, ColumnTop() + slot) << "they overlap by 0.4 of a panel";
    EXPECT_FLOAT_EQ(AchievementsPopup::stackNext, ColumnTop() + 2 * slot);

    for (int i = 0; i < 600 && InScene(first); ++i) Frame();
    ASSERT_FALSE(InScene(first));
    ASSERT_TRUE(InScene(second));
    EXPECT_FLOAT_EQ(AchievementsPopup::stackNext, ColumnTop() + slot);

    // The freed slot is the bottom one, whichever notice left: the third sits on the second.
    auto* third = new AchievementsPopup("unscathed");
    game->scene->AddOverlay2D(third);
    EXPECT_FLOAT_EQ(third->y, second->y);
}

TEST_F(AchievementTest, ANewGameForgetsItsFeatsAndStartsTheColumnAgain) {
    StartQuiet();
    game->UnlockAchievement("miser");
    game->UnlockAchievement("jackal");
    Step(0.5f);
    ASSERT_EQ(Announced(), (std::vector<std::string>{"miser", "jackal"}));
    const float top = AchievementsPopup::stackTop;
    EXPECT_FLOAT_EQ(top, ColumnTop());

    StartQuiet();
    EXPECT_TRUE(Announced().empty()) << "the old game's notices went with it";
    EXPECT_FLOAT_EQ(AchievementsPopup::stackNext, top);
    EXPECT_EQ(AchievementsPopup::stackTop, top) << "the top is fixed once for the process";
    EXPECT_FALSE(game->unlockedAchievements.IsUnlocked("miser"));

    game->UnlockAchievement("jackal");
    ASSERT_NE(Notice("jackal"), nullptr);
    EXPECT_FLOAT_EQ(Notice("jackal")->y, top);

    // The menus' battlefield is a new game's set-up too.
    game->EnterMenus();
    EXPECT_FLOAT_EQ(AchievementsPopup::stackNext, top);
    EXPECT_FALSE(game->unlockedAchievements.IsUnlocked("jackal"));
}

// What one notice put on the screen: its three quads in the order drawn.
struct DrawnQuad {
    const glrec::DrawCall* draw;
    float left, top, right, bottom;  // landscape pixels
};

DrawnQuad Bounds(const glrec::DrawCall& d) {
    DrawnQuad q{&d, 1e9f, 1e9f, -1e9f, -1e9f};
    for (const glrec::RecordedVertex& v : d.vertices) {
        q.left = std::fmin(q.left, v.landscapeX);
        q.right = std::fmax(q.right, v.landscapeX);
        q.top = std::fmin(q.top, v.landscapeY);
        q.bottom = std::fmax(q.bottom, v.landscapeY);
    }
    return q;
}

TEST_F(AchievementTest, TheNoticeDrawsItsPanelGlowAndPicture) {
    StartQuiet();
    game->UnlockAchievement("tankbuster");
    Step(1.0f);
    const AchievementsPopup* notice = Notice("tankbuster");
    ASSERT_NE(notice, nullptr);
    const float x = notice->x, y = notice->y, pw = PanelWidth(), ph = PanelHeight();
    const unsigned panel = unsigned(Picture("achievement_panel.png")->glName);
    const unsigned glow = unsigned(Picture("achievement_panel_glow.png")->glName);
    const unsigned icon = unsigned(Picture("achievement_tankbuster.png")->glName);

    glrec::Reset();
    game->Draw();
    std::vector<DrawnQuad> quads;
    for (const glrec::DrawCall& d : glrec::Get().draws) {
        if (d.texturing && (d.texture == panel || d.texture == glow || d.texture == icon)) {
            quads.push_back(Bounds(d));
        }
    }
    glrec::SetRecording(false);
    ASSERT_EQ(quads.size(), 3u);

    struct Expected {
        unsigned texture, blendSrc, blendDst;
        float alpha, left, top, right, bottom;
    } const expected[] = {
        {panel, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.95f, x, y, x + pw, y + ph},
        {glow, GL_ONE, GL_ONE, 1.0f, x, y, x + pw, y + ph},
        // A square half the panel's height at its left end, centred from top to bottom.
        {icon, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1.0f, x, y + ph / 4, x + ph / 2, y + ph * 3 / 4},
    };
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        const glrec::DrawCall& d = *quads[i].draw;
        const Expected& e = expected[i];
        EXPECT_EQ(d.texture, e.texture);
        EXPECT_EQ(d.mode, unsigned(GL_TRIANGLES));
        EXPECT_TRUE(d.blend);
        EXPECT_EQ(d.blendSrc, e.blendSrc);
        EXPECT_EQ(d.blendDst, e.blendDst);
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(d.colour[c], 1.0f) << "white";
        EXPECT_FLOAT_EQ(d.colour[3], e.alpha);
        EXPECT_NEAR(quads[i].left, e.left, 0.01f);
        EXPECT_NEAR(quads[i].top, e.top, 0.01f);
        EXPECT_NEAR(quads[i].right, e.right, 0.01f);
        EXPECT_NEAR(quads[i].bottom, e.bottom, 0.01f);
    }
}

TEST_F(AchievementTest, ANoticeForAnUnknownIdNeverTurnsItIntoAFileName) {
    StartQuiet();
    game->Draw();  // whatever else a first frame fetches is in the cache now
    game->scene->AddOverlay2D(new AchievementsPopup("../../Config/upgrades_0"));
    const size_t cached = game->renderer.textures.size();
    glrec::Reset();
    game->Draw();
    int textured = 0;
    const unsigned panel = unsigned(Picture("achievement_panel.png")->glName);
    const unsigned glow = unsigned(Picture("achievement_panel_glow.png")->glName);
    for (const glrec::DrawCall& d : glrec::Get().draws) {
        if (d.texturing && (d.texture == panel || d.texture == glow)) ++textured;
    }
    glrec::SetRecording(false);
    EXPECT_EQ(textured, 2) << "the panel and its glow, without a picture";
    EXPECT_EQ(game->renderer.textures.size(), cached);
}

}  // namespace
