// The keys as the phone's gestures: which keys the stand-in takes and what each becomes, one
// gesture per press however long it is held; then the gestures played into the real game:
// the view turns the way the key says, a rocket leaves for the enemy under the pointer, the
// upgrade cards turn, and no gesture presses anything on any menu screen.
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "battlefield/projectiles.h"
#include "battlefield/weapons.h"
#include "platform/key_gestures.h"
#include "shell/application.h"

#include <SDL/SDL_keysym.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using standin::KeyGestures;
using standin::Touch;
using V = KeyGestures::Verdict;

// The touches a gesture made, frame by frame, as "frame kind x y" lines.
std::vector<std::string> Drain(KeyGestures& g, int fromFrame, int frames) {
    std::vector<std::string> out;
    for (int f = fromFrame; f < fromFrame + frames; ++f) {
        Touch t;
        while (g.Next(f, t)) {
            const char* kind = t.kind == Touch::Kind::Press ? "press" : t.kind == Touch::Kind::Drag ? "drag" : "release";
            out.push_back(std::to_string(f) + " " + kind + " " + std::to_string(t.x) + " " + std::to_string(t.y));
        }
    }
    return out;
}

TEST(KeyGestures, EachKeyMakesItsGestureOrEventAndOtherKeysGoToTheGame) {
    struct Case {
        int symbol, modifiers;
        V verdict;
        std::vector<std::string> touches;
    };
    const std::vector<Case> cases = {
        // A swipe starts in the sky on the side it leaves and travels 120 pixels.
        {SDLK_RIGHT, 0, V::Gesture, {"10 press 384 108", "11 drag 324 108", "12 drag 264 108", "13 release 264 108"}},
        {SDLK_d, 0, V::Gesture, {"10 press 384 108", "11 drag 324 108", "12 drag 264 108", "13 release 264 108"}},
        {SDLK_LEFT, 0, V::Gesture, {"10 press 96 108", "11 drag 156 108", "12 drag 216 108", "13 release 216 108"}},
        {SDLK_a, KMOD_LSHIFT, V::Gesture, {"10 press 96 108", "11 drag 156 108", "12 drag 216 108", "13 release 216 108"}},
        {SDLK_DOWN, 0, V::Gesture, {"10 press 96 108", "11 drag 96 168", "12 drag 96 228", "13 release 96 228"}},
        {SDLK_s, 0, V::Gesture, {"10 press 96 108", "11 drag 96 168", "12 drag 96 228", "13 release 96 228"}},
        // Two taps where the pointer rests; the second press is held over a frame.
        {SDLK_SPACE, 0, V::Gesture, {"10 press 300 200", "10 release 300 200", "10 press 300 200", "12 release 300 200"}},
        {SDLK_p, 0, V::Deactivate, {}},
        {SDLK_PAUSE, 0, V::Deactivate, {}},
        {SDLK_q, KMOD_LCTRL, V::Quit, {}},
        {SDLK_q, KMOD_RCTRL, V::Quit, {}},
        {SDLK_q, 0, V::Game, {}},
        {SDLK_ESCAPE, 0, V::Game, {}},  // the back gesture is the game's own key
        {SDLK_UP, 0, V::Game, {}},
        {SDLK_w, 0, V::Game, {}},
        {SDLK_RETURN, 0, V::Game, {}},
        {SDLK_LEFT, KMOD_LCTRL, V::Game, {}},  // another program's shortcut
        {SDLK_d, KMOD_LALT, V::Game, {}},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, V::Game, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.symbol << " with " << c.modifiers);
        KeyGestures g;
        g.PointerAt(300, 200);
        EXPECT_EQ(g.Key(true, c.symbol, c.modifiers, 10, false), c.verdict);
        EXPECT_EQ(Drain(g, 10, 10), c.touches);
        EXPECT_FALSE(g.Busy());
        // The release is the stand-in's when the press was.
        EXPECT_EQ(g.Key(false, c.symbol, c.modifiers, 20, false), c.verdict == V::Game ? V::Game : V::Swallow);
    }
}

TEST(KeyGestures, AKeyHeldMakesOneGestureAndGesturesQueueUpInTurn) {
    KeyGestures g;
    // Held for a second, the system's repeats coming every frame: one swipe.
    EXPECT_EQ(g.Key(true, SDLK_RIGHT, 0, 1, false), V::Gesture);
    for (int f = 2; f < 60; ++f) EXPECT_EQ(g.Key(true, SDLK_RIGHT, 0, f, false), V::Swallow);
    EXPECT_EQ(g.Key(false, SDLK_RIGHT, 0, 60, false), V::Swallow);
    EXPECT_EQ(Drain(g, 1, 70).size(), 4u);
    // Quit and pause once each, however long held; Ctrl let go first still leaves Q's
    // release the stand-in's.
    EXPECT_EQ(g.Key(true, SDLK_q, KMOD_LCTRL, 70, false), V::Quit);
    EXPECT_EQ(g.Key(true, SDLK_q, KMOD_LCTRL, 71, false), V::Swallow);
    EXPECT_EQ(g.Key(false, SDLK_q, 0, 72, false), V::Swallow);
    EXPECT_EQ(g.Key(true, SDLK_p, 0, 73, false), V::Deactivate);
    EXPECT_EQ(g.Key(true, SDLK_p, 0, 74, false), V::Swallow);
    // Escape held: the game hears the press once.
    EXPECT_EQ(g.Key(true, SDLK_ESCAPE, 0, 75, false), V::Game);
    EXPECT_EQ(g.Key(true, SDLK_ESCAPE, 0, 76, false), V::Swallow);
    EXPECT_EQ(g.Key(false, SDLK_ESCAPE, 0, 77, false), V::Game);

    // Two keys in the same frame: the second gesture follows the first, never inside it.
    EXPECT_EQ(g.Key(true, SDLK_LEFT, 0, 100, false), V::Gesture);
    EXPECT_EQ(g.Key(true, SDLK_DOWN, 0, 100, false), V::Gesture);
    const std::vector<std::string> both = Drain(g, 100, 20);
    ASSERT_EQ(both.size(), 8u);
    EXPECT_EQ(both[3], "103 release 216 108");
    EXPECT_EQ(both[4], "104 press 96 108");
    // Focus lost while a key is held: its release may never come, and the next press counts.
    EXPECT_EQ(g.Key(true, SDLK_d, 0, 130, false), V::Gesture);
    g.ForgetHeldKeys();
    EXPECT_EQ(g.Key(true, SDLK_d, 0, 140, false), V::Gesture);
}

TEST(KeyGestures, NoGestureWhileTheFingerIsDownOrWithoutAPointer) {
    KeyGestures g;
    // The phone has one touch: with the player's finger down, a key makes nothing.
    for (const int key : {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_SPACE}) {
        g.PointerAt(100, 100);
        EXPECT_EQ(g.Key(true, key, 0, 5, true), V::Swallow) << key;
        EXPECT_EQ(g.Key(false, key, 0, 6, true), V::Swallow) << key;
    }
    EXPECT_FALSE(g.Busy());
    // The pointer off the picture (on the bars, outside the window): Space taps nothing.
    g.PointerGone();
    EXPECT_EQ(g.Key(true, SDLK_SPACE, 0, 7, false), V::Swallow);
    EXPECT_FALSE(g.Busy());
    // The smaller phone's picture places the swipes by its own width.
    g.SetLandscape(400, 320);
    EXPECT_EQ(g.Key(true, SDLK_RIGHT, 0, 8, false), V::Gesture);
    EXPECT_EQ(Drain(g, 8, 1), std::vector<std::string>{"8 press 320 108"});
    // A queue that is full drops the new gesture whole, never half of one.
    KeyGestures full;
    for (int i = 0; i < 40; ++i) {
        full.Key(true, SDLK_RIGHT, 0, 1, false);
        full.Key(false, SDLK_RIGHT, 0, 1, false);
    }
    EXPECT_EQ(Drain(full, 1, 400).size() % 4, 0u);
}

// The gestures played into the game, frame by frame, as the stand-in hands them over.
class KeysInTheGame : public GameFixture {
protected:
    void Play(KeyGestures& g, int frames = 8) {
        for (int i = 0; i < frames; ++i) {
            standin::Touch t;
            while (g.Next(frame_, t)) {
                const int32_t type = t.kind == Touch::Kind::Press  ? kInputPress
                                     : t.kind == Touch::Kind::Drag ? kInputDrag
                                                                   : kInputRelease;
                GameFixture::Touch(type, float(t.x), float(t.y));
            }
            Frame();
            ++frame_;
        }
    }
    void Press(KeyGestures& g, int key) {
        g.Key(true, key, 0, frame_, false);
        g.Key(false, key, 0, frame_, false);
        Play(g);
    }
    Enemy* StillEnemy(const char* name, const Vector3& at) {
        Enemy* enemy = Place(name, at);
        enemy->stunTimer = 1000.0f;
        return enemy;
    }
    // Frames until the turret stands still again.
    void SettleTurn() {
        StepUntil([this] { return game->base->turnQueue.empty() && game->base->turner.IsIdle(); }, 10);
        Step(0.2f);
    }

    int frame_ = 1;
};

TEST_F(KeysInTheGame, TheArrowsTurnTheViewTheirWayAndDownTurnsItAbout) {
    struct Case {
        int key;
        Vector3 enemyAt;  // where an enemy stands that the turn brings before the turret
    } const cases[] = {
        {SDLK_RIGHT, {600, 0, 0}},
        {SDLK_d, {600, 0, 0}},
        {SDLK_LEFT, {-600, 0, 0}},
        {SDLK_a, {-600, 0, 0}},
        {SDLK_DOWN, {0, 0, -600}},
        {SDLK_s, {0, 0, -600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        StartQuiet(Game::kModeOnslaught);
        Frame();
        Enemy* enemy = StillEnemy("Tank", c.enemyAt);
        const uint32_t id = enemy->id;
        KeyGestures g;
        EXPECT_FALSE(game->renderer.camera.IsSphereVisible(enemy->position, enemy->GetRadius()));
        Press(g, c.key);
        SettleTurn();
        enemy = static_cast<Enemy*>(game->FindObject(id));
        ASSERT_NE(enemy, nullptr);
        ASSERT_TRUE(game->renderer.camera.IsSphereVisible(enemy->position, enemy->GetRadius()));
        EXPECT_NEAR(ScreenPoint(enemy->position).x, 240, 20);
        // The swipe's press was in the sky: it picked no target.
        EXPECT_EQ(game->base->targetId, 0u);
    }
}

TEST_F(KeysInTheGame, SpaceLaunchesARocketAtTheEnemyUnderThePointer) {
    StartQuiet(Game::kModeOnslaught);
    Frame();
    StillEnemy("Tank", Vector3(-40, 0, 300));
    Enemy* tank = StillEnemy("Tank", Vector3(60, 0, 250));
    Frame();
    const Vector4 at = ScreenPoint(tank->position);
    const int rocketsBefore = game->base->GetWeapon(Base::kRocketLauncher)->GetAmmo();
    KeyGestures g;
    g.PointerAt(int(std::lround(at.x)), int(std::lround(at.y)));
    EXPECT_EQ(g.Key(true, SDLK_SPACE, 0, frame_, false), V::Gesture);
    Play(g);
    EXPECT_EQ(game->base->targetId, tank->id);
    EXPECT_EQ(game->base->GetWeapon(Base::kRocketLauncher)->GetAmmo(), rocketsBefore - 1);
    int rockets = 0;
    for (SceneObject* o : game->scene->objects) {
        if (const auto* rocket = dynamic_cast<const Rocket*>(o)) {
            ++rockets;
            EXPECT_EQ(rocket->targetId, tank->id);
        }
    }
    EXPECT_EQ(rockets, 1);
    EXPECT_FALSE(game->base->GetWeapon(Base::kRocketLauncher)->firing);  // the finger is lifted
}

TEST_F(KeysInTheGame, TheArrowsTurnTheUpgradeCards) {
    StartQuiet(Game::kModeCampaign);
    Frame();
    game->ShowUpgradeScreen();
    Step(0.6f);
    ASSERT_TRUE(game->upgradeScreen.IsVisible());
    KeyGestures g;
    const int32_t first = game->upgradeScreen.selected;
    Press(g, SDLK_RIGHT);
    EXPECT_NE(game->upgradeScreen.selected, first);
    Press(g, SDLK_LEFT);
    EXPECT_EQ(game->upgradeScreen.selected, first);
    EXPECT_TRUE(game->upgradeScreen.IsVisible());
}

TEST_F(KeysInTheGame, NoGesturePressesAButtonOnAnyScreen) {
    const int keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN};
    const int32_t menus[] = {kScreenMainMenu, kScreenModeChoice, kScreenContinueOrNew, kScreenOptions, kScreenAbout};
    for (const int key : keys) {
        for (const int32_t screen : menus) {
            SCOPED_TRACE(testing::Message() << "key " << key << " on screen " << screen);
            game->screen = screen;
            const std::string settingsBefore = Settings().IsSoundOn() ? "sound" : "quiet";
            KeyGestures g;
            Press(g, key);
            EXPECT_EQ(game->screen, screen);
            EXPECT_EQ(game->GetPhase(), Phase::Menus);
            EXPECT_EQ(Settings().IsSoundOn() ? "sound" : "quiet", settingsBefore);
        }
        // The pause menu and the game-over screen.
        SCOPED_TRACE(testing::Message() << "key " << key);
        game->screen = kScreenMainMenu;
        StartQuiet(Game::kModeOnslaught);
        Frame();
        game->SetPaused(true);
        Step(0.5f);
        ASSERT_EQ(game->GetPhase(), Phase::Paused);
        KeyGestures g;
        Press(g, key);
        EXPECT_EQ(game->GetPhase(), Phase::Paused);
        EXPECT_EQ(game->screen, kScreenMainMenu);
        game->SetPaused(false);
        game->GameOver();
        Step(1.0f);
        ASSERT_EQ(game->GetPhase(), Phase::GameOver);
        Press(g, key);
        EXPECT_EQ(game->GetPhase(), Phase::GameOver);
        game->EnterMenus();
        Step(0.5f);
    }
}

}  // namespace
