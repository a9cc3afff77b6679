// The bunker: the turn engine's shorter way and exact arrival, queued swivels and their settle
// wobble, the shield's arithmetic by difficulty and its repair, the bunker's end, resources,
// mining as the bunker sees it, and the gun's hold on a target in view.
#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/weapons.h"
#include "engine/camera.h"
#include "game/game.h"
#include "game_fixture.h"
#include "waves/wave_manager.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One nominal frame at 60 per second. At the about-face's 300 degrees per second it is a step of 5
// degrees, fine enough to catch the frame in which a turn starts or ends.
constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------------------------------------
// TurnEngine alone

struct TurnCase {
    const char* what;
    float angle;
    float target;
    float speed;
    float dt;
    // May lie outside 0 to 360: the engine passes through 0 without wrapping back, so 15 degrees
    // down from 0 is -15, not 345.
    float angleAfter;
    // The target as the engine rewrites it, shifted by a whole turn where needed so that plain
    // arithmetic towards it goes the shorter way. From 0, a target of 270 becomes -90.
    float targetAfter;
};

TEST(TurnEngine, TurnsTheShorterWayAndArrivesExactly) {
    // In the seventh row -90 wraps to 270 and 450 to 90. They are exactly half a turn apart and
    // the target is the smaller, so the turn goes down: 100 degrees per second for 0.1 seconds
    // takes 270 to 260. In the third row it is the angle that shifts: 350 becomes -10, and 10
    // degrees up from there is 0, with the target left at 10.
    const TurnCase cases[] = {
        {"upwards", 0, 90, 150, 0.1f, 15, 90},
        {"downwards through 0 is shorter", 0, 270, 150, 0.1f, -15, -90},
        {"upwards through 360 is shorter", 350, 10, 100, 0.1f, 0, 10},
        {"downwards from just above 0", 10, 350, 100, 0.1f, 0, -10},
        {"half a turn to a larger target goes up", 90, 270, 100, 0.1f, 100, 270},
        {"half a turn to a smaller target goes down", 270, 90, 100, 0.1f, 260, 90},
        {"both angles wrapped first", -90, 450, 100, 0.1f, 260, 90},
        {"arrives, never past", 0, 90, 150, 1.0f, 90, 90},
        {"arrives downwards, never past", 90, 0, 150, 1.0f, 0, 0},
        {"360 is 0", 0, 360, 100, 0.1f, 0, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        TurnEngine turner;
        turner.SetSpeed(c.speed);
        turner.SetAngle(c.angle);
        turner.SetTarget(c.target);
        turner.Update(c.dt);
        EXPECT_NEAR(turner.GetAngle(), c.angleAfter, 1e-4f);
        // Reads the stored target rather than the one passed in, since the choice of direction
        // shows in how it was shifted.
        EXPECT_NEAR(turner.target, c.targetAfter, 1e-4f);
        // Arrival is exact equality, which is what makes the turner idle.
        if (c.angleAfter == c.targetAfter) {
            // The branch is chosen by the table's numbers, so a turner that stops merely close to
            // its target passes the tolerance above but fails here.
            EXPECT_TRUE(turner.IsIdle());
            EXPECT_EQ(turner.GetRemaining(), 0);
        } else {
            EXPECT_FALSE(turner.IsIdle());
        }
    }
}

// Wrapping by repeated steps of 360 would loop forever on such input, because a float this large
// does not change when 360 is taken from it.
TEST(TurnEngine, HugeAndInfiniteAnglesDoNotHang) {
    TurnEngine huge;
    huge.SetSpeed(100);
    huge.SetAngle(1e30f);  // adding -360 to this changes nothing
    huge.SetTarget(0);
    // No time passes, so a finite angle within one turn can come from the wrapping alone and not
    // from movement.
    huge.Update(0);
    EXPECT_TRUE(std::isfinite(huge.GetAngle()));
    EXPECT_LE(std::fabs(huge.GetAngle()), 360.0f);

    TurnEngine infinite;
    infinite.SetSpeed(100);
    infinite.SetAngle(INFINITY);
    infinite.SetTarget(90);
    infinite.Update(0.1f);  // must return
    SUCCEED();
}

// ---------------------------------------------------------------------------------------------
// Swipe gestures into the queue

struct Gesture {
    // Apply treats a value that is neither minus nor plus as an about-face.
    int command;  // Base::TurnCommand
    bool pressed;
};

struct QueueCase {
    const char* what;
    std::vector<Gesture> gestures;
    // The commands still pending after the last gesture. The bunker is not updated in between, so
    // no turn starts and takes one out.
    std::vector<int32_t> queue;
};

void Apply(Base& base, const Gesture& g) {
    if (g.command == Base::kTurnMinus) base.SwivelMinus(g.pressed);
    else if (g.command == Base::kTurnPlus) base.SwivelPlus(g.pressed);
    else base.SwivelAround(g.pressed);
}

using BunkerGestures = GameFixture;

TEST_F(BunkerGestures, EachPressQueuesOnceAndATurnTheOtherWayDropsThePending) {
    const int minus = Base::kTurnMinus, plus = Base::kTurnPlus, around = Base::kTurnAround;
    // The seventh row shows that held state is kept per command. The about-face queues itself, the
    // minus press clears it and queues itself, and the second about-face press clears that too.
    // With no release since its first press it then adds nothing, so the queue ends empty.
    const QueueCase cases[] = {
        {"two swipes the same way", {{plus, true}, {plus, false}, {plus, true}}, {plus, plus}},
        {"a held swipe adds nothing more", {{plus, true}, {plus, true}, {plus, true}}, {plus}},
        {"the other way clears", {{plus, true}, {plus, false}, {plus, true}, {minus, true}},
         {minus}},
        {"the other way while the first is held", {{minus, true}, {plus, true}}, {plus}},
        {"an about-face clears any queue", {{minus, true}, {minus, false}, {minus, true},
                                            {around, true}}, {around}},
        {"an about-face clears another about-face", {{around, true}, {around, false},
                                                     {around, true}}, {around}},
        {"a held about-face pressed again only clears",
         {{around, true}, {minus, true}, {around, true}}, {}},
        {"a release only lets go", {{plus, true}, {plus, false}, {minus, false}}, {plus}},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bunker for each row, as both the queue and the held swipes would otherwise carry
        // over into the next one.
        Base base(game);
        for (const Gesture& g : c.gestures) Apply(base, g);
        EXPECT_EQ(base.turnQueue, c.queue);
    }
}

// ---------------------------------------------------------------------------------------------
// The bunker in play

class BunkerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet();
        // Fetched after StartQuiet, because the bunker has to be the one of the game just started.
        // The shield test fetches it again for the same reason.
        base = game->base;
        ASSERT_NE(base, nullptr);
        Step(kFrame);  // the intro frame; the camera's view is that of the bunker from now on
    }

    // The two settle wobbles: rotations at 6 per second lasting 0.65 seconds.
    std::vector<const CameraEffect*> Wobbles() const {
        std::vector<const CameraEffect*> found;
        for (const CameraEffect* e : game->renderer.camera.effects) {
            // Exact comparison works because these are stored settings, not computed values. The
            // frequency also keeps the intro wobble out, which runs at 4.
            if (e->type == kCameraEffectRotation && e->frequency == 6.0f && e->duration == 0.65f) {
                found.push_back(e);
            }
        }
        return found;
    }

    // Steps frames until the turret has settled; notes the wobbles the moment they appear.
    void StepUntilSettled(int maxFrames = 240) {
        // Does nothing if wobbles were already noted, and stops after the first frame that shows
        // any, so both must appear in the same frame. Running out of frames is not reported here;
        // ExpectWobble then fails on the count.
        for (int frame = 0; frame < maxFrames && settled_.empty(); ++frame) {
            Step(kFrame);
            // Copies the values instead of keeping the pointers, since the camera drops an effect
            // from its list once it has run out.
            for (const CameraEffect* e : Wobbles()) settled_.push_back({e->vector, e->amplitude});
        }
    }

    // The two wobbles' amplitudes, about z and about y.
    void ExpectWobble(float aboutZ, float aboutY) const {
        // A failed assertion leaves this helper, not the calling test, so the caller's later
        // checks still run.
        ASSERT_EQ(settled_.size(), 2u);
        for (const Wobble& w : settled_) {
            if (w.axis.z == 1.0f) EXPECT_FLOAT_EQ(w.amplitude, aboutZ);
            else if (w.axis.y == 1.0f) EXPECT_FLOAT_EQ(w.amplitude, aboutY);
            else ADD_FAILURE() << "a wobble about neither z nor y";
        }
    }

    struct Wobble {
        Vector3 axis;
        float amplitude;
    };
    std::vector<Wobble> settled_;

    Base* base = nullptr;
};

TEST_F(BunkerTest, IntroWobbleOnceForTheCurrentBunkerOnly) {
    int intro = 0;
    for (const CameraEffect* e : game->renderer.camera.effects) {
        if (e->type == kCameraEffectRotation && e->frequency == 4.0f && e->amplitude == 0.05f) {
            ++intro;
        }
    }
    EXPECT_EQ(intro, 1);
    EXPECT_FALSE(base->introPending);

    // Counted before the second bunker is built, so an effect added by its constructor would show
    // up as well as one added by its update.
    const size_t before = game->renderer.camera.effects.size();
    Base other(game);
    other.Update(kFrame);
    // Still pending because this bunker is not the game's current one; its update must leave the
    // shared camera alone.
    EXPECT_TRUE(other.introPending);
    EXPECT_EQ(game->renderer.camera.effects.size(), before);
}

TEST_F(BunkerTest, TwoSwipesTheSameWayTurnTwiceAndSettleOnce) {
    SoundCounter swivel(recording, "swivel");
    base->SwivelPlus(true);
    base->SwivelPlus(false);
    base->SwivelPlus(true);
    base->SwivelPlus(false);

    int swivels = 0;
    float previous = base->GetHeading();
    float angleBeforeSecond = -1;
    for (int frame = 0; frame < 120 && base->GetHeading() < 180.0f; ++frame) {
        Step(kFrame);
        const float angle = base->GetHeading();
        const int played = swivel.Take();
        // Take returns the sounds since the last call, so this catches the frame in which the
        // second turn starts. The heading kept is the one from the frame before, which must
        // already be exactly 90.
        if (played && swivels == 1) angleBeforeSecond = previous;
        swivels += played;
        EXPECT_GE(angle, previous) << "frame " << frame;
        // The first turn's arrival brings none: a chain of turns settles once, at its end.
        EXPECT_TRUE(Wobbles().empty()) << "frame " << frame;
        previous = angle;
    }
    StepUntilSettled();
    Step(0.5f);
    // The extra Take picks up sounds from the settling frames, where a stray third turn would be
    // heard.
    EXPECT_EQ(swivels + swivel.Take(), 2);
    // The second turn starts only once the first has arrived, exactly.
    EXPECT_EQ(angleBeforeSecond, 90.0f);
    EXPECT_EQ(base->GetHeading(), 180.0f);
    EXPECT_EQ(base->heading, 180.0f);
    // Neither started turn was a minus: d is -1.
    ExpectWobble(-0.015f, -0.07f);
    EXPECT_FLOAT_EQ(base->GetFacing().z, -1.0f);
}

TEST_F(BunkerTest, ASwipeTheOtherWayLetsTheRunningTurnFinishThenTurnsBack) {
    base->SwivelPlus(true);
    base->SwivelPlus(false);
    // Takes the first turn out of the queue. Without this frame the minus swipe below would drop
    // it along with the pending one, and the turret would not go up to 90 at all.
    Step(kFrame);  // the first turn is under way
    base->SwivelPlus(true);
    base->SwivelPlus(false);  // a second one pending...
    base->SwivelMinus(true);  // ...dropped by this one
    base->SwivelMinus(false);

    float highest = 0;
    for (int frame = 0; frame < 150 && settled_.empty(); ++frame) {
        // One frame at a time, so that the peak is sampled after each frame. An exact 90 shows
        // that the first turn was completed and that the dropped one did not begin.
        StepUntilSettled(1);
        if (base->GetHeading() > highest) highest = base->GetHeading();
    }
    EXPECT_EQ(highest, 90.0f);
    EXPECT_EQ(base->GetHeading(), 0.0f);
    EXPECT_TRUE(base->turnQueue.empty());
    ExpectWobble(0.015f, 0.07f);  // a minus turn was among them: d is +1
}

TEST_F(BunkerTest, AboutFaceTurnsUpwardsAtDoubleSpeedWithBothSounds) {
    SoundCounter swivel(recording, "swivel");
    SoundCounter fast(recording, "fast_swivel");
    base->SwivelAround(true);
    const float started = game->playTime;
    Step(kFrame);
    EXPECT_EQ(swivel.Take(), 1);
    EXPECT_EQ(fast.Take(), 1);
    // Upwards, at 300 degrees per second.
    EXPECT_NEAR(base->GetHeading(), 300.0f * (game->playTime - started), 1e-3f);

    int frames = 1;
    // Half a turn at 300 degrees per second takes 0.6 seconds, about 36 frames. The limit keeps a
    // turner that does not arrive from hanging the test.
    while (!base->turner.IsIdle() && frames < 120) {
        Step(kFrame);
        ++frames;
        EXPECT_EQ(swivel.Take() + fast.Take(), 0);
    }
    EXPECT_EQ(base->GetHeading(), 180.0f);
    EXPECT_NEAR(game->playTime - started, 0.6f, 0.02f);
    StepUntilSettled();
    // One and a half times the amplitudes of an ordinary turn, 0.015 and 0.07, and negative
    // because no minus turn was involved.
    ExpectWobble(-0.0225f, -0.105f);
}

TEST_F(BunkerTest, WorldMatrixFollowsTheTurretOrTheBackdrop) {
    base->turner.SetAngle(90);
    base->turner.SetTarget(90);
    Vector3 forward = kAxisZ;
    TransformPoint(forward, *base->GetWorldMatrix());
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // heading 90 faces +x
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    base->SetBackdropMode(true);
    // The backdrop starts from the turret's heading, so switching over does not make the view
    // jump.
    EXPECT_EQ(base->backdropAngle, 90.0f);
    base->AdvanceBackdrop(2.0f);
    base->SetBackdropMode(true);  // the menus switch it on every frame: no restart
    // Two seconds add 10 degrees. A restart would have put this back to the turret's 90.
    EXPECT_EQ(base->backdropAngle, 100.0f);
    forward = kAxisZ;
    TransformPoint(forward, *base->GetWorldMatrix());
    // The sine of 100 degrees is about 0.985, while the turret's own 90 would give 1, so this
    // tells which angle the matrix was built from.
    EXPECT_NEAR(forward.x, std::sin(100.0f * kDegreesToRadians), 1e-5f);
}

struct ShieldCase {
    const char* what;
    int32_t difficulty;
    float shieldBefore;
    float hit;
    float shieldAfter;
    float integrityAfter;
    // Whether this hit breaks the shield, which takes damage left over after a shield that was
    // above 0. Merely ending at 0 is not a break.
    bool breaks;
};

TEST_F(BunkerTest, ShieldTakesHitsFirstScaledTheOtherWayByDifficulty) {
    // Difficulty scales the hit before the shield takes it. At setting 1 a hit of 100 becomes 80:
    // 75 go to the shield and 5 to the integrity, 1000 to 995. At setting 0 it becomes 50, which
    // the shield absorbs with 25 left.
    const ShieldCase cases[] = {
        {"a break at the default setting", 2, 75, 100, 0, 975, true},
        {"halved on the easy setting", 0, 75, 100, 25, 1000, false},
        {"a fifth off on the middle setting", 1, 75, 100, 0, 995, true},
        {"a hit leaving exactly 0 breaks nothing", 2, 75, 75, 0, 1000, false},
        {"a shield at 0 lets everything through", 2, 0, 30, 0, 970, false},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the game for each row, since a hit leaves its mark on the integrity, the repair
        // timer and shieldWasDown.
        StartQuiet();
        base = game->base;
        game->difficulty = c.difficulty;
        base->shield = c.shieldBefore;
        base->TakeDamage(c.hit);
        EXPECT_FLOAT_EQ(base->shield, c.shieldAfter);
        EXPECT_FLOAT_EQ(base->integrity, c.integrityAfter);
        EXPECT_EQ(base->shieldDownTimer, c.breaks ? base->shieldDownDelay : 0.0f);
        EXPECT_EQ(game->shieldWasDown, c.breaks);
        EXPECT_FALSE(base->dead);
    }
}

TEST_F(BunkerTest, ABrokenShieldReturnsAtHalfAfterTenSeconds) {
    base->TakeDamage(100);
    ASSERT_FALSE(base->IsShieldUp());
    // Kept in a local because the game resets its own copy to -1 on repair, and the channel must
    // still be checked for silence afterwards.
    const int warning = game->warningChannel;
    ASSERT_GE(warning, 0);
    EXPECT_EQ(warning, LastChannel(recording, "warning"));
    EXPECT_TRUE(Mix_Playing(warning));
    EXPECT_STREQ(game->centreMessage.text, "SHIELD DOWN");

    const float broken = game->playTime;
    // The limit of 12 seconds lets a timer that does not run out fail the check below instead of
    // looping forever.
    while (base->shieldDownTimer > 0 && game->playTime - broken < 12) {
        EXPECT_EQ(base->shield, 0.0f);  // no regeneration while it is down
        Step(kFrame);
    }
    EXPECT_NEAR(game->playTime - broken, 10.0f, 0.02f);
    // Half of the full 75. The comparison can be exact because the shield is set to this value and
    // regeneration starts a frame later.
    EXPECT_EQ(base->shield, 37.5f);
    EXPECT_STREQ(game->centreMessage.text, "SHIELD REPAIRED");
    EXPECT_EQ(game->centreMessage.colour, 0xBBBBFFu);
    EXPECT_EQ(game->warningChannel, -1);
    EXPECT_FALSE(Mix_Playing(warning));

    const float repaired = game->playTime;
    Step(kFrame);  // from here it regenerates at its rate
    EXPECT_FLOAT_EQ(base->shield, 37.5f + (game->playTime - repaired) * Base::kShieldRegenBase);
    // Less than one frame's regeneration below full, so the next step would overshoot and has to
    // be cut off at the maximum.
    base->shield = base->maxShield - 0.001f;
    Step(kFrame);
    EXPECT_EQ(base->shield, base->maxShield);
}

TEST_F(BunkerTest, TheFatalHitEndsTheGameOnceAndLaterHitsAreIgnored) {
    base->integrity = 10;
    base->TakeDamage(200);  // 75 on the shield, 125 through it
    EXPECT_TRUE(base->dead);
    // 10 - 125 = -115, not clamped to 0.
    EXPECT_FLOAT_EQ(base->integrity, -115.0f);  // the negative result is kept
    EXPECT_EQ(game->endCountdown, 4.0f);
    EXPECT_TRUE(game->shieldWasDown);  // the same hit broke the shield

    Step(1.0f);
    // Read again after a second of play, because the countdown is running. A second fatal hit must
    // not set it back to 4.
    const float countdown = game->endCountdown;
    base->TakeDamage(500);
    EXPECT_FLOAT_EQ(base->integrity, -115.0f);
    EXPECT_EQ(base->shield, 0.0f);
    EXPECT_EQ(game->endCountdown, countdown);

    // A destroyed bunker stays in the scene and neither turns nor regenerates.
    base->SwivelPlus(true);
    Step(0.5f);
    EXPECT_EQ(game->base, base);
    EXPECT_EQ(base->GetHeading(), 0.0f);
    EXPECT_EQ(base->shield, 0.0f);
}

struct MiserCase {
    float before;
    float added;
    int unlocks;
};

TEST_F(BunkerTest, CrossingFiveHundredUpwardsUnlocksMiser) {
    // The unlock needs a start below 500 and a result of at least 500, so neither gains from 500
    // upwards nor spending down from 600 counts.
    const MiserCase cases[] = {
        {499.9f, 0.3f, 1},
        {499.0f, 1.0f, 1},  // reaching exactly 500 counts
        {500.0f, 100.0f, 0},
        {0, 499.0f, 0},
        {600.0f, -200.0f, 0},
    };
    for (const MiserCase& c : cases) {
        SCOPED_TRACE(c.before);
        // Clears the record so that the count below belongs to this row alone.
        recording->achievements.clear();
        base->resources = c.before;
        base->AddResources(c.added);
        EXPECT_EQ(recording->AchievementCount("miser"), c.unlocks);
    }
}

TEST_F(BunkerTest, MiningAndRecyclingBothCanUnlockMiser) {
    recording->achievements.clear();
    base->resources = 499.9f;
    Step(1.0f);  // mining on an empty field
    EXPECT_GT(base->resources, 500.0f);
    EXPECT_EQ(recording->AchievementCount("miser"), 1);
    // The resources stay above 500 here, so mining on brings no second unlock.
    Step(1.0f);
    EXPECT_EQ(recording->AchievementCount("miser"), 1);

    // Set back below the mark directly, so that recycling crosses it anew. 200 at the rate of 0.05
    // pays 10, which lands on 500, and the crossing is reported a second time.
    base->resources = 490;
    base->Recycle(200);  // 10 of it is recycled
    EXPECT_FLOAT_EQ(base->resources, 500.0f);
    EXPECT_EQ(recording->AchievementCount("miser"), 2);
}

TEST_F(BunkerTest, RecyclingPaysItsShareAndTheBonusCompounds) {
    base->resources = 0;
    base->Recycle(100);
    EXPECT_FLOAT_EQ(base->resources, 5.0f);
    base->AddRecyclingBonus(0.5f);
    base->AddRecyclingBonus(0.5f);
    // Each bonus multiplies the current rate: 0.05 becomes 0.075 and then 0.1125, where adding the
    // bonuses up would give 0.1.
    EXPECT_FLOAT_EQ(base->recyclingRate, 0.05f * 1.5f * 1.5f);
    // A repair at full integrity must not lift it above the maximum.
    base->Repair(0.5f);
    EXPECT_EQ(base->integrity, base->maxIntegrity);
}

// Resources mined over about a second of play, against what the rate pays for that time.
class MiningTest : public BunkerTest {
protected:
    void ExpectMined(bool mining) {
        const float before = base->resources;
        const float start = game->playTime;
        Step(1.0f);
        // Uses the play time that really passed, as a step of one second need not advance the
        // clock by exactly that much.
        const float expected = mining ? (game->playTime - start) * base->miningRate : 0;
        EXPECT_NEAR(base->resources - before, expected, 1e-3f);
    }
};

TEST_F(MiningTest, PaysOnAnEmptyFieldAndStallsWithFewOldEnemies) {
    ExpectMined(true);

    const Vector3 far[] = {{0, 0, 2400}, {2400, 0, 0}, {0, 0, -2400}, {-2400, 0, 0}};
    std::vector<Enemy*> enemies;
    for (const Vector3& p : far) enemies.push_back(Place("Tank", p));
    for (Enemy* e : enemies) ASSERT_NE(e, nullptr);
    // Already past the minute when measuring starts, so the stall covers the whole second. It
    // takes both conditions: an old enemy and no more than four on the field.
    enemies[2]->age = 61;  // one unit on the field for over a minute
    ExpectMined(false);
    // The fifth enemy lifts the stall although the old tank is still there. It stands about 2404
    // units out, roughly as far as the others.
    ASSERT_NE(Place("Tank", Vector3(1700, 0, 1700)), nullptr);  // five on the field
    ExpectMined(true);
}

TEST_F(MiningTest, AnOldBomberDoesNotStallIt) {
    Enemy* bomber = Place("Cormorant", Vector3(0, 400, 2400));
    ASSERT_NE(bomber, nullptr);
    // Far older than the tank that stalls mining in the test above, and alone on the field, so its
    // kind must be what exempts it.
    bomber->age = 300;
    ExpectMined(true);
}

// The fixture leaves the game in its menus, with the backdrop's bunker turning behind them.
using BunkerMenus = GameFixture;

TEST_F(BunkerMenus, NoMiningBehindTheMenus) {
    Base* base = game->base;
    ASSERT_NE(base, nullptr);
    Step(1.0f);
    // A bunker exists here and the field is stepped for a second, but resources come in only
    // during play.
    EXPECT_EQ(base->resources, 0.0f);
}

TEST_F(BunkerTest, GunHoldsATargetInViewAndDropsItOutOfView) {
    // Straight ahead: at heading 0 the turret faces +z, so the gun can fire in the first frame
    // without a turn.
    Enemy* tank = Place("Tank", Vector3(0, 0, 1200));
    ASSERT_NE(tank, nullptr);
    Weapon* gun = base->GetWeapon(Base::kPrimaryGun);
    base->SetTarget(tank);
    base->SetTarget(tank);  // the same target again changes nothing
    EXPECT_EQ(base->GetTargetId(), tank->id);
    Step(kFrame);
    EXPECT_TRUE(gun->firing);

    tank->position = Vector3(0, 0, -1200);  // behind the turret
    Step(kFrame);
    // An id of 0 stands for no target. The bunker lets go by itself, without a call to SetTarget.
    EXPECT_EQ(base->targetId, 0u);
    EXPECT_FALSE(gun->firing);
}

TEST_F(BunkerTest, GunStopsWhenItsTargetIsGone) {
    Enemy* tank = Place("Tank", Vector3(0, 0, 1200));
    ASSERT_NE(tank, nullptr);
    // Saved beforehand, because the pointer must not be used once the game has removed the tank.
    const uint32_t id = tank->id;
    Weapon* gun = base->GetWeapon(Base::kPrimaryGun);
    base->SetTarget(tank);
    Step(kFrame);
    ASSERT_TRUE(gun->firing);
    tank->Destroy(false);
    Step(0.5f);
    // Makes sure the tank has really left the game, so that the next check is about a missing
    // target and not one still being destroyed.
    ASSERT_EQ(game->FindObject(id), nullptr);
    EXPECT_FALSE(gun->firing);
    base->SetTarget(nullptr);
    EXPECT_EQ(base->targetId, 0u);
}

TEST_F(BunkerTest, StartsWithItsWeaponsAndAmmunition) {
    // Valid slots run from 0 to 3; an index on either side gives null instead of reading outside
    // the array.
    EXPECT_EQ(base->GetWeapon(-1), nullptr);
    EXPECT_EQ(base->GetWeapon(4), nullptr);
    EXPECT_NE(dynamic_cast<Weapon1*>(base->GetWeapon(Base::kPrimaryGun)), nullptr);
    const struct {
        int index;
        int32_t ammo;
    } rows[] = {{Base::kRocketLauncher, 10}, {Base::kEmpGenerator, 3}, {Base::kNukeLauncher, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        ASSERT_NE(base->GetWeapon(row.index), nullptr);
        EXPECT_FALSE(base->GetWeapon(row.index)->unlimitedAmmo);
        EXPECT_EQ(base->GetWeapon(row.index)->GetAmmo(), row.ammo);
        EXPECT_EQ(base->GetWeapon(row.index)->owner, base);
    }
    EXPECT_EQ(base->GetRadius(), 40.0f);
    EXPECT_EQ(base->size, 40.0f);
    // The bunker is registered with the game like other objects and can be looked up by its id.
    EXPECT_EQ(game->FindObject(base->id), base);
}

}  // namespace
