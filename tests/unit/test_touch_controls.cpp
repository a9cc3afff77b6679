// The touch controls of play: target picking, the double tap that launches a rocket, the swipes
// that swivel the turret, and when touches are not the battlefield's to take.
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "battlefield/weapons.h"

#include <vector>

namespace {

class TouchControls : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet(Game::kModeOnslaught);
        Frame();
    }

    // An enemy ahead of the turret that holds still (stunned), so that only the view moves.
    Enemy* StillEnemy(const char* name, const Vector3& at) {
        Enemy* enemy = Place(name, at);
        enemy->stunTimer = 1000.0f;
        return enemy;
    }
    Vector4 OnScreen(const GameObject* o) const { return ScreenPoint(o->position); }

    void Tap(float x, float y) {
        Touch(kInputPress, x, y);
        Touch(kInputRelease, x, y);
    }
    bool RocketTriggerHeld() const { return game->base->GetWeapon(Base::kRocketLauncher)->firing; }
};

TEST_F(TouchControls, PickingNeedsTheTapCloseToTheProjection) {
    Enemy* tank = StillEnemy("Tank", Vector3(0, 0, 600));
    struct Case {
        float dx, dy;
        bool current;  // the tank is already the target
        bool picked;
    } const cases[] = {
        {0, 0, false, true},
        {38.7f, 0, false, true},    // q = 1498
        {0, -38.8f, false, false},  // q = 1505
        {27.0f, 27.0f, false, true},   // q = 1458
        {28.0f, 28.0f, false, false},  // q = 1568
        {44.9f, 0, true, true},     // q = 2016: the current target is held from further away
        {0, 49.9f, true, true},
        {0, 50.1f, true, false},    // q = 2510
        {44.9f, 0, false, false},
    };
    for (const Case& c : cases) {
        game->base->targetId = c.current ? tank->id : 0;
        const Vector4 p = OnScreen(tank);
        GameObject* picked = game->PickTarget(p.x + c.dx, p.y + c.dy);
        EXPECT_EQ(picked, c.picked ? tank : nullptr) << c.dx << "," << c.dy << " current " << c.current;
    }
}

TEST_F(TouchControls, TheNearestProjectionWinsAndTheFirstInSceneOrderOnATie) {
    Enemy* left = StillEnemy("Tank", Vector3(-30, 0, 700));
    Enemy* right = StillEnemy("Tank", Vector3(30, 0, 700));
    const Vector4 l = OnScreen(left), r = OnScreen(right);
    ASSERT_LT(l.x, r.x);
    const float middle = (l.x + r.x) * 0.5f;
    EXPECT_EQ(game->PickTarget(middle + 2, l.y), right);
    EXPECT_EQ(game->PickTarget(middle - 2, l.y), left);

    Enemy* twin = StillEnemy("Tank", right->position);
    EXPECT_EQ(game->PickTarget(r.x, r.y), right) << "the first of two equals";
    game->scene->objects.Remove(right);
    game->scene->objects.Append(right);
    EXPECT_EQ(game->PickTarget(r.x, r.y), twin);
}

TEST_F(TouchControls, OnlyTargetsInViewAndWithinTheSpawnDistanceArePicked) {
    struct Case {
        Vector3 at;
        bool quick;
        bool picked;
    } const cases[] = {
        {{0, 0, 1900}, false, true},
        {{0, 0, 2100}, false, false},  // drawn, but beyond the spawn distance
        {{0, 0, 1400}, true, true},
        {{0, 0, 1700}, true, false},
    };
    for (const Case& c : cases) {
        game->SetQuickSpawn(c.quick);
        Frame();
        Enemy* tank = StillEnemy("Tank", c.at);
        const Vector4 p = OnScreen(tank);
        EXPECT_EQ(game->PickTarget(p.x, p.y), c.picked ? tank : nullptr) << c.at.z;
        game->scene->objects.Remove(tank);
        delete tank;
    }

    // Behind the turret: it may project somewhere on the screen, but it is not in view.
    Enemy* behind = StillEnemy("Tank", Vector3(0, 0, -600));
    const Vector4 p = OnScreen(behind);
    EXPECT_EQ(game->PickTarget(p.x, p.y), nullptr);
    // The bunker itself is never a target, nor is a shot in flight.
    EXPECT_EQ(game->PickTarget(240, 160), nullptr);
}

TEST_F(TouchControls, APressOnNothingKeepsTheTargetAndANewTargetFlashes) {
    Enemy* first = StillEnemy("Tank", Vector3(-150, 0, 700));
    Enemy* second = StillEnemy("Tank", Vector3(150, 0, 700));
    Vector4 p = OnScreen(first);
    Touch(kInputPress, p.x, p.y);
    EXPECT_EQ(game->base->targetId, first->id);
    EXPECT_FLOAT_EQ(game->targetFlash, 0.15f);
    EXPECT_FLOAT_EQ(game->tapTimer, 0.5f);
    Touch(kInputRelease, p.x, p.y);

    game->targetFlash = 0;
    Touch(kInputPress, 20, 20);
    Touch(kInputRelease, 20, 20);
    EXPECT_EQ(game->base->targetId, first->id) << "nothing under the finger";
    Touch(kInputPress, p.x, p.y);
    Touch(kInputRelease, p.x, p.y);
    EXPECT_EQ(game->targetFlash, 0.0f) << "the same target again: no flash";
    EXPECT_EQ(game->lastTapX, p.x);
    EXPECT_EQ(game->lastTapY, p.y);

    p = OnScreen(second);
    Touch(kInputPress, p.x, p.y);
    EXPECT_EQ(game->base->targetId, second->id);
    EXPECT_FLOAT_EQ(game->targetFlash, 0.15f);
}

TEST_F(TouchControls, TheDoubleTapWindowIsTighterForSmallTargets) {
    struct Case {
        const char* target;  // null: the first tap lands on empty ground
        float seconds;       // between the two presses
        float dx;            // the second press's distance from the first
        bool rocket;
    } const cases[] = {
        {"Tank", 0.3f, 40, true},
        {"ThermalDroid", 0.3f, 40, false},  // too late for a small target
        {"ThermalDroid", 0.2f, 20, true},
        {"ThermalDroid", 0.2f, 30, false},  // too far for a small target
        {"Tank", 0.45f, 50, true},
        {"Tank", 0.55f, 10, false},
        {"Tank", 0.3f, 60, false},
        {nullptr, 0.3f, 40, true},
        {nullptr, 0.3f, -54, true},
        {nullptr, 0.0f, 56, false},
    };
    for (const Case& c : cases) {
        StartQuiet(Game::kModeOnslaught);
        Frame();
        float x = 100, y = 100;
        if (c.target) {
            Enemy* enemy = StillEnemy(c.target, Vector3(0, 0, 600));
            const Vector4 p = OnScreen(enemy);
            x = p.x;
            y = p.y;
        }
        Tap(x, y);
        if (c.target) {
            ASSERT_NE(game->base->targetId, 0u) << c.target;
        }
        ASSERT_FALSE(RocketTriggerHeld());
        Step(c.seconds);
        Touch(kInputPress, x + c.dx, y);
        EXPECT_EQ(RocketTriggerHeld(), c.rocket)
            << (c.target ? c.target : "nothing") << " after " << c.seconds << " s, " << c.dx << " px";
        Touch(kInputRelease, x + c.dx, y);
        EXPECT_FALSE(RocketTriggerHeld()) << "the release lets go of the trigger";
    }
}

TEST_F(TouchControls, DragTestsAreIndependentAndOncePerPress) {
    struct Case {
        float dx, dy;
        bool minus, plus, around;
    } const cases[] = {
        {120, 0, true, false, false},    // a drag to the right turns the heading down
        {-120, 0, false, true, false},
        {0, 120, false, false, true},
        {0, -120, false, false, true},
        {100, 100, false, false, false}, // exactly 100 is not yet a swipe
        {101, -101, true, false, true},  // one diagonal drag orders both turns
        {-150, 150, false, true, true},
    };
    for (const Case& c : cases) {
        StartQuiet(Game::kModeOnslaught);
        Frame();
        const float x = 240, y = 160;
        Touch(kInputPress, x, y);
        Touch(kInputDrag, x + c.dx, y + c.dy);
        Base* b = game->base;
        EXPECT_EQ(b->turnHeld[Base::kTurnMinus], c.minus) << c.dx << "," << c.dy;
        EXPECT_EQ(b->turnHeld[Base::kTurnPlus], c.plus) << c.dx << "," << c.dy;
        EXPECT_EQ(b->turnHeld[Base::kTurnAround], c.around) << c.dx << "," << c.dy;
        EXPECT_EQ(game->gestureDone, c.minus || c.plus || c.around);
        // What the bunker queued: the about-face, when ordered, replaces what came before it.
        std::vector<int32_t> queued;
        if (c.minus) queued.push_back(Base::kTurnMinus);
        if (c.plus) queued.push_back(Base::kTurnPlus);
        if (c.around) queued.assign(1, Base::kTurnAround);
        EXPECT_EQ(b->turnQueue, queued) << c.dx << "," << c.dy;

        // Once a swipe is taken, further drags of the same press order nothing more.
        if (game->gestureDone) {
            Touch(kInputDrag, x - 2 * c.dx, y - 2 * c.dy);
            EXPECT_EQ(b->turnQueue, queued);
        }
        Touch(kInputRelease, x, y);
        EXPECT_FALSE(game->gestureDone);
        for (bool held : b->turnHeld) EXPECT_FALSE(held);
    }
}

TEST_F(TouchControls, AReleaseLetsGoOfEveryTrigger) {
    Base* b = game->base;
    b->SetRocketTrigger(true);
    b->SetEmpTrigger(true);
    b->SetNukeTrigger(true);
    Touch(kInputRelease, 10, 10);
    for (int w : {Base::kRocketLauncher, Base::kEmpGenerator, Base::kNukeLauncher}) {
        EXPECT_FALSE(b->GetWeapon(w)->firing) << w;
    }
}

TEST_F(TouchControls, TouchesAreIgnoredWhileTheGameEndsOrAnOverlayHoldsIt) {
    const float before = game->lastTapX;
    struct Case {
        const char* what;
        void (*set)(Game&);
        void (*undo)(Game&);
    } const cases[] = {
        {"end countdown", [](Game& g) { g.endCountdown = 2.0f; }, [](Game& g) { g.endCountdown = -1.0f; }},
        {"paused", [](Game& g) { g.paused = true; }, [](Game& g) { g.paused = false; }},
        {"game over", [](Game& g) { g.gameOver = true; }, [](Game& g) { g.gameOver = false; }},
        {"tutorial open", [](Game& g) { g.tutorialDialog.visible = true; },
         [](Game& g) { g.tutorialDialog.visible = false; }},
        {"shop open", [](Game& g) { g.upgradeScreen.visible = true; },
         [](Game& g) { g.upgradeScreen.visible = false; }},
    };
    for (const Case& c : cases) {
        c.set(*game);
        InputEvent press;
        press.x = 100;
        press.y = 300;
        press.type = kInputPress;
        game->HandleGameInput(press);
        EXPECT_EQ(game->lastTapX, before) << c.what;
        c.undo(*game);
    }
    Touch(kInputPress, 300, 100);
    EXPECT_EQ(game->lastTapX, 300.0f);
    EXPECT_EQ(game->lastTapY, 100.0f);
}

}  // namespace
