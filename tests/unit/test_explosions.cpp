// Blasts, spheres and glows on a small battlefield: a blast's front reaches each object once,
// whom a blast may act on, the EMP's stun and the immunity of aircraft, the nuke's mark, and
// the rings and glow sprites drawn over the recording GL stand-in.
#include "battlefield/explosions.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/projectiles.h"
#include "battlefield/weapons.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "game/game.h"
#include "platform/gles.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/gl_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests build a blast, sphere or glow on the stack and step it by hand until its update
// reports the end, so nothing else on the field moves meanwhile; the bomber test is the exception
// and runs the whole game. Recording probes tell when and in what order a blast touched them, and
// idle enemies show what it does to real units. The drawing tests send one effect through the
// recorder and rebuild its shape from the recorded vertices. Loops that reuse the field take off
// what they placed before the next pass, or a later blast would reach it too.
constexpr float kFrame = 1.0f / 60.0f;

// A registered battlefield object that notes what blasts do to it.
class Probe : public GameObject {
public:
    // The probe registers itself here and sets the flag to match, before PlaceProbe hands it to
    // the scene.
    Probe(Game* game_, bool enemy, bool damageable = true) : GameObject(game_) {
        isEnemy = enemy;
        isDamageable = damageable;
        radius = 5;
        game->RegisterObject(this);
        registered = true;
    }
    bool IsDamageable() const override { return isDamageable; }
    bool IsEnemy() const override { return isEnemy; }
    void OnBlast() override { ++blasts; }
    void TakeDamage(float amount) override {
        hits.push_back(amount);
        // True only if there have been as many OnBlast calls as hits, this one included, so the
        // hit must be pushed first. With OnBlast before the first hit it compares 1 with 1; with
        // the damage first it would compare 0 with 1.
        blastedFirst = blasts == int(hits.size());
        // Copied at the moment of the hit because the mark on the object is short-lived and may be
        // gone when the test looks.
        nukedWhenHit = nukedThisFrame;
        hitAtFrame = frame;
    }

    bool isEnemy;
    bool isDamageable;
    int blasts = 0;
    std::vector<float> hits;
    bool blastedFirst = false;
    bool nukedWhenHit = false;
    int frame = 0;  // set by the test as it steps
    // RunOut counts frames from 1, so -1 cannot be mistaken for a real hit.
    int hitAtFrame = -1;
};

class ExplosionTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet();  // only what a test places is on the field
        game->difficulty = 2;  // damage as dealt, unscaled
        Step(kFrame);          // the camera rides the turret from here on
    }

    // The scene is given the probe and the tests never delete it; those that need the field clear
    // again call Remove. The pointer must not be used after that.
    Probe* PlaceProbe(const Vector3& at, bool enemy, bool damageable = true) {
        Probe* probe = new Probe(game, enemy, damageable);
        game->scene->AddObject(probe, at.x, at.y, at.z);
        return probe;
    }


    // Updates a blast that is not in the scene until it is done, telling the probes the frame;
    // the number of frames it lived.
    static int RunOut(GameObject& blast, const std::vector<Probe*>& probes = {}) {
        // The limit is about 167 seconds of play, so a blast that never ends gives -1 instead of
        // hanging the test. On a blast already part way through, the count covers only the frames
        // still to run.
        for (int frame = 1; frame <= 10000; ++frame) {
            // Set before the update, so a hit made during that update is noted under its own frame
            // number.
            for (Probe* p : probes) p->frame = frame;
            if (blast.Update(kFrame)) return frame;
        }
        return -1;
    }

    // The list holds ids and keeps them after the blast has ended, so this can be asked after
    // RunOut. It tells that the front got there, not that the object was hurt; the object itself
    // must still exist, as its id is read here.
    static bool Reached(const Explosion& blast, const GameObject* object) {
        return std::find(blast.affected.begin(), blast.affected.end(), object->id) !=
               blast.affected.end();
    }

    // The sum shows damage whether the shield or the structure behind it took it.
    float BunkerHealth() const { return game->base->shield + game->base->integrity; }
};

// A rocket's blast (0 to 80 in 0.5 s) far from the bunker: probes whose spheres (radius 5) lie
// at various distances from its centre.
TEST_F(ExplosionTest, TheGrowingFrontActsOnEachObjectOnceAsItReachesIt) {
    const Vector3 centre(0, 0, 1000);
    // The probe at 25 has its near edge at 20, and 20 / (8/3) = 7.5, so the front touches it in
    // frame 8. The one at 84 has its centre outside the final 80 but its edge at 79, reached in
    // frame 30; the one at 90 starts at 85 and stays out of reach.
    const struct {
        float distance;
        int frame;  // the front (80 / 0.5 s = 8/3 units a frame) reaches distance - 5; -1 never
    } rows[] = {{5, 1}, {25, 8}, {45, 15}, {84, 30}, {90, -1}, {200, -1}};
    std::vector<Probe*> probes;
    for (const auto& row : rows) probes.push_back(PlaceProbe(centre + Vector3(row.distance, 0, 0), true));

    Explosion blast(game, game->base->id);
    blast.Setup(centre, 0, 80, 0.5f, 50);
    EXPECT_EQ(blast.lifetimeTotal, 0.5f);
    const int frames = RunOut(blast, probes);
    // Half a second is 30 frames; rounding in the summed frame times may cost one more.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    // The front grows 8/3 units a frame, so 3 allows for a last size one frame short of or past
    // the full one.
    EXPECT_NEAR(blast.size, 80, 3);

    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE("probe " + std::to_string(int(rows[i].distance)) + " away");
        if (rows[i].frame < 0) {
            EXPECT_TRUE(probes[i]->hits.empty());
            EXPECT_FALSE(Reached(blast, probes[i]));
            continue;
        }
        ASSERT_EQ(probes[i]->hits.size(), 1u);
        EXPECT_FLOAT_EQ(probes[i]->hits[0], 50);
        EXPECT_EQ(probes[i]->blasts, 1);
        EXPECT_TRUE(probes[i]->blastedFirst);
        // One frame of slack, since the front can meet an edge exactly at a frame's end: for the
        // probe at 45 the edge is at 40, which is 15 frames of 8/3, and rounding decides which
        // side it falls.
        EXPECT_NEAR(probes[i]->hitAtFrame, rows[i].frame, 1);
    }
}

TEST_F(ExplosionTest, AnObjectMovingIntoTheBlastIsActedOnWhenItEntersAndOnlyOnce) {
    const Vector3 centre(0, 0, 1000);
    Probe* mover = PlaceProbe(centre + Vector3(300, 0, 0), true);
    // Owner id 0 stands for no owner, so no object is spared on that account.
    Explosion blast(game, 0);
    blast.Setup(centre, 0, 80, 0.5f, 50);
    // Ten frames bring the front to about 27 units, far short of the probe at 300.
    for (int frame = 1; frame <= 10; ++frame) ASSERT_FALSE(blast.Update(kFrame));
    EXPECT_TRUE(mover->hits.empty());

    mover->position = centre + Vector3(10, 0, 0);  // well inside the front now
    ASSERT_FALSE(blast.Update(kFrame));
    EXPECT_EQ(mover->hits.size(), 1u);
    // Out of the blast and back to its centre: the blast goes by the ids it remembers, not by
    // whether an object has just entered, so the return adds no second hit.
    mover->position = centre + Vector3(300, 0, 0);
    ASSERT_FALSE(blast.Update(kFrame));
    mover->position = centre;
    RunOut(blast);
    EXPECT_EQ(mover->hits.size(), 1u);
}

// Who may be acted on: never the owner; an enemy's blast never an enemy; an owner that has gone
// leaves the blast to the player. Whatever the front reaches is remembered, acted on or not.
TEST_F(ExplosionTest, BlastsSpareTheirOwnerAndEnemyBlastsSpareEnemies) {
    enum class Owner { kNone, kPlayer, kEnemy, kGoneEnemy };
    enum class Victim { kEnemy, kFriend, kOwner, kUndamageable };
    const struct {
        const char* name;
        Owner owner;
        Victim victim;
        bool acted;
    } cases[] = {
        {"player's blast on an enemy", Owner::kPlayer, Victim::kEnemy, true},
        {"player's blast on a friend", Owner::kPlayer, Victim::kFriend, true},
        {"player's blast on its owner", Owner::kPlayer, Victim::kOwner, false},
        {"enemy's blast on an enemy", Owner::kEnemy, Victim::kEnemy, false},
        {"enemy's blast on a friend", Owner::kEnemy, Victim::kFriend, true},
        {"enemy's blast on its owner", Owner::kEnemy, Victim::kOwner, false},
        {"gone enemy's blast on an enemy", Owner::kGoneEnemy, Victim::kEnemy, true},
        {"ownerless blast on an enemy", Owner::kNone, Victim::kEnemy, true},
        {"player's blast on what takes no damage", Owner::kPlayer, Victim::kUndamageable, false},
        {"enemy's blast on what takes no damage", Owner::kEnemy, Victim::kUndamageable, false},
    };
    const Vector3 centre(0, 0, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* owner = nullptr;
        if (c.owner != Owner::kNone) {
            const bool ownerIsEnemy = c.owner != Owner::kPlayer;
            // An owner that is also the victim stands 10 units from the centre. Any other owner
            // stands 900 away, well outside the final size of 50, so only the victim is tested.
            const Vector3 at = c.victim == Victim::kOwner ? centre + Vector3(10, 0, 0)
                                                          : centre + Vector3(0, 0, 900);
            owner = PlaceProbe(at, ownerIsEnemy);
        }
        // The id is read while the owner still exists; in the gone-enemy row it is all the blast
        // gets.
        const uint32_t ownerId = owner ? owner->id : 0;
        Probe* victim = owner;
        if (c.victim != Victim::kOwner) {
            // A victim that takes no damage is made a friend, so when an enemy's blast leaves it
            // alone the reason can only be the damage rule and not the sparing of enemies.
            victim = PlaceProbe(centre + Vector3(10, 0, 0), c.victim == Victim::kEnemy,
                                c.victim != Victim::kUndamageable);
        }
        if (c.owner == Owner::kGoneEnemy) {
            Remove(owner);
            owner = nullptr;
        }
        Explosion blast(game, ownerId);
        blast.Setup(centre, 0, 50, 0.5f, 30);
        RunOut(blast);
        EXPECT_EQ(victim->hits.size(), c.acted ? 1u : 0u);
        EXPECT_EQ(victim->blasts, c.acted ? 1 : 0);
        EXPECT_TRUE(Reached(blast, victim));
        // The blast's own id is in the list exactly once, so it counts itself among the objects
        // already dealt with.
        EXPECT_EQ(std::count(blast.affected.begin(), blast.affected.end(), blast.id), 1);
        Remove(victim);
        // In the owner rows both pointers name one probe, which must be removed only once; a gone
        // owner was set to null above.
        if (owner && owner != victim) Remove(owner);
    }
}

// A bomb of an idle bomber falls through a tank (its shots never hurt enemies) onto the
// ground; its blast spares the tank while the bomber lives and hurts it once the bomber is gone.
TEST_F(ExplosionTest, ABombersBlastHurtsEnemiesOnlyOnceTheBomberHasGone) {
    for (const bool bomberGone : {false, true}) {
        SCOPED_TRACE(bomberGone ? "bomber gone" : "bomber alive");
        Enemy* bomber = Idle("Cormorant", Vector3(0, 400, 1500));
        Enemy* tank = Idle("Tank", Vector3(0, 0, 800));
        const float health = tank->health;
        CormorantBomb* bomb = new CormorantBomb(game, bomber, 0);
        bomb->Launch(Vector3(0, 30, 800), Vector3(0, -1, 0));
        game->scene->AddObject(bomb);
        // The bomber is removed only after the bomb is built and launched, because the bomb's
        // constructor takes the bomber itself.
        if (bomberGone) {
            bomber->StopSounds();
            Remove(bomber);
            // Null tells the clean-up at the end of the pass that there is no bomber left to
            // silence and remove.
            bomber = nullptr;
        }
        // Long enough for the bomb to fall 30 units and for its blast to reach the tank.
        Step(1.5f);
        // The bomb may no longer exist, so the test uses its pointer only for this lookup and
        // reads nothing through it.
        EXPECT_FALSE(game->scene->objects.Contains(bomb));
        EXPECT_FLOAT_EQ(tank->health, bomberGone ? health - 35 : health);
        Remove(tank);
        if (bomber) {
            bomber->StopSounds();
            Remove(bomber);
        }
    }
}

TEST_F(ExplosionTest, AnEnemyBlastAtTheBunkerHurtsIt) {
    Enemy* tank = Idle("Tank", Vector3(0, 0, 800));
    const float before = BunkerHealth();
    Explosion blast(game, tank->id);
    // The owner stands 740 units from the centre, outside the final 120, so only its id and its
    // side matter to the result.
    blast.Setup(Vector3(0, 0, 60), 0, 120, 0.5f, 35);
    RunOut(blast);
    EXPECT_LT(BunkerHealth(), before);
}

// The EMP from the bunker out to the spawn distance: ground units stunned for 12 to 18 seconds
// as the front passes them; aircraft, a dying unit, the bunker and what takes no damage are not.
TEST_F(ExplosionTest, TheEmpStunsGroundUnitsOnlyAndHurtsNothing) {
    std::vector<Enemy*> ground;
    for (int i = 0; i < 8; ++i) {
        // The units stand in a row from x = -700 to x = 700, 200 apart, with heavy tanks at the
        // even places and tanks at the odd ones.
        ground.push_back(Idle(i % 2 ? "Tank" : "HeavyTank", Vector3(200.0f * float(i) - 700, 0, 900)));
    }
    Enemy* droid = Idle("ThermalDroid", Vector3(0, 0, -600));
    Enemy* kestrel = Idle("Kestrel", Vector3(300, 150, 300));
    Enemy* dart = Idle("ThermalDart", Vector3(-300, 100, 300));
    Enemy* bomber = Idle("Cormorant", Vector3(0, 400, -900));
    Enemy* dying = Idle("Tank", Vector3(500, 0, 500));
    // Having a lifetime makes the unit count as dying, and 100 seconds is far longer than the 2
    // seconds of the EMP.
    dying->SetLifetime(100.0f);
    Probe* inert = PlaceProbe(Vector3(0, 0, 400), false, false);
    const float bunkerBefore = BunkerHealth();

    EMP emp(game, game->base->id);
    const float R = game->spawnDistance;
    emp.Setup(Vector3(game->base->position.x, 0, game->base->position.y), 0, R, 2.0f, 0);
    std::vector<float> healths;
    for (Enemy* e : ground) healths.push_back(e->health);
    RunOut(emp);

    std::map<int, int> distinct;
    for (size_t i = 0; i < ground.size(); ++i) {
        SCOPED_TRACE("ground unit " + std::to_string(i));
        // Nothing else was updated meanwhile, so the stun is exactly as drawn.
        EXPECT_GE(ground[i]->stunTimer, Enemy::kStunBase);
        EXPECT_LT(ground[i]->stunTimer, Enemy::kStunBase + Enemy::kStunSpread);
        EXPECT_FLOAT_EQ(ground[i]->health, healths[i]);
        // The stun in whole milliseconds is the key, so 12.345 s becomes 12345 and lengths that
        // differ by less than that share an entry.
        ++distinct[int(ground[i]->stunTimer * 1000)];
    }
    EXPECT_GT(distinct.size(), 1u);  // each unit draws its own length
    EXPECT_GE(droid->stunTimer, 12);
    // A timer below zero means not stunned.
    for (const Enemy* immune : {kestrel, dart, bomber, dying}) EXPECT_LT(immune->stunTimer, 0);
    EXPECT_LT(game->base->stunTimer, 0);
    EXPECT_LT(inert->stunTimer, 0);
    // Shows that the front did get to the probe, so its timer stayed negative because of the rule
    // and not because of range.
    EXPECT_TRUE(Reached(emp, inert));
    EXPECT_FLOAT_EQ(BunkerHealth(), bunkerBefore);
    bomber->StopSounds();
}

// The nuke marks each object it reaches before it damages it, so that a kill it makes pays no
// recycled resources in onslaught; an ordinary blast of the same strength does pay them.
TEST_F(ExplosionTest, TheNukeMarksWhatItStrikesBeforeDamagingIt) {
    // The resource checks below rest on this mode, so the test stops at once if the fixture starts
    // another.
    ASSERT_EQ(game->mode, Game::kModeOnslaught);
    for (const bool nuke : {true, false}) {
        SCOPED_TRACE(nuke ? "nuke" : "ordinary blast");
        std::vector<Enemy*> victims = {
            Idle("Tank", Vector3(0, 0, 700)),
            Idle("HeavyTank", Vector3(400, 0, -500)),
            Idle("ThermalDroid", Vector3(-900, 0, 0)),
            Idle("Kestrel", Vector3(200, 150, 900)),
        };
        // This bomber has more than 750 health and so outlives the blast, which leaves one real
        // unit on which the mark can be read afterwards and then seen to clear.
        Enemy* bomber = Idle("Cormorant", Vector3(0, 400, -1200));
        const float bomberHealth = bomber->health;
        Probe* probe = PlaceProbe(Vector3(0, 0, 300), true);
        const float bunkerBefore = BunkerHealth();
        const float resources = game->base->resources;
        const float score = game->score;

        // Both kinds are run through the base type with the same Setup call and strength, so any
        // difference in the results comes from the nuke's own behaviour.
        std::unique_ptr<Explosion> blast;
        if (nuke) {
            blast = std::make_unique<NukeExplosion>(game, game->base->id);
        } else {
            blast = std::make_unique<Explosion>(game, game->base->id);
        }
        // The bunker lies inside this front but owns the blast, so its health must not change.
        blast->Setup(Vector3(0, 0, 30), 0, game->spawnDistance, 2.0f, NukeLauncher::kDamage);
        RunOut(*blast);

        for (const Enemy* v : victims) EXPECT_TRUE(v->IsDeadOrDying()) << v->GetName();
        EXPECT_FLOAT_EQ(bomber->health, bomberHealth - 750);
        EXPECT_EQ(bomber->nukedThisFrame, nuke);
        ASSERT_EQ(probe->hits.size(), 1u);
        EXPECT_FLOAT_EQ(probe->hits[0], 750);
        EXPECT_EQ(probe->nukedWhenHit, nuke);
        EXPECT_TRUE(probe->blastedFirst);
        EXPECT_FLOAT_EQ(BunkerHealth(), bunkerBefore);
        // The kills score in both passes; only the resources tell the nuke from the ordinary
        // blast.
        EXPECT_GT(game->score, score);
        if (nuke) {
            EXPECT_FLOAT_EQ(game->base->resources, resources);
        } else {
            EXPECT_GT(game->base->resources, resources);
        }

        // The mark lasts until the object's own next update.
        ASSERT_FALSE(bomber->Update(kFrame));
        EXPECT_FALSE(bomber->nukedThisFrame);

        bomber->StopSounds();
        // Nothing has updated the victims since they were struck, so even the killed ones are
        // still on the field and would be in the way of the second pass.
        for (Enemy* v : victims) Remove(v);
        Remove(bomber);
        Remove(probe);
    }
}

TEST_F(ExplosionTest, ASphereGrowsAndFadesOverItsDurationAndThenEnds) {
    ExplosionSphere sphere(game);
    sphere.Setup(Vector3(0, 0, 500), 10, 50, 0.4f, 0xFFAA33, 2, 1);
    EXPECT_FLOAT_EQ(sphere.size, 10);
    EXPECT_FLOAT_EQ(sphere.lifetimeTotal, 0.4f);
    // Size runs evenly from start to end: half of 0.4 s gives 10 + 40 / 2 = 30. The next two steps
    // bring the age to 0.39, just short of the end, and to 0.41, just past it.
    ASSERT_FALSE(sphere.Update(0.2f));
    EXPECT_NEAR(sphere.size, 30, 1e-4f);
    ASSERT_FALSE(sphere.Update(0.19f));
    EXPECT_TRUE(sphere.Update(0.02f));
}

// Rings and glows over the recorder.
class ExplosionDrawTest : public ExplosionTest {
protected:
    std::vector<glrec::DrawCall> DrawOnly(SceneObject& object) {
        glrec::Reset();
        // This opaque blending differs from the additive one the tests expect, so an effect that
        // left the blend function alone would be noticed.
        glBlendFunc(GL_ONE, GL_ZERO);  // whatever was set before, the effect sets its own
        object.Draw(game->renderer);
        std::vector<glrec::DrawCall> draws = glrec::Get().draws;
        // Recording stops here so that later drawing adds nothing; the copy taken above is what
        // the caller keeps.
        glrec::SetRecording(false);
        return draws;
    }

    struct Ring {
        int latitude;     // degrees, positive above the centre
        float radius;     // of the sphere the ring lies on
        int segments = 0;
    };

    // The rings a sphere drew, by latitude, from the segments' first points.
    static std::vector<Ring> Rings(const std::vector<glrec::DrawCall>& draws, const Vector3& c) {
        std::vector<Ring> rings;
        for (const glrec::DrawCall& d : draws) {
            // Line vertices come in pairs, so a step of 2 visits one point for each segment, and
            // the i + 1 test leaves out a last vertex without a partner.
            for (size_t i = 0; i + 1 < d.vertices.size(); i += 2) {
                const Vector3 p = Vector3(d.vertices[i].x, d.vertices[i].y, d.vertices[i].z) - c;
                const float flat = sqrtf(p.x * p.x + p.z * p.z);
                // The angle above the centre's level, rounded to whole degrees so that points of
                // one ring fall together despite float error. An offset of (95.1, 30.9, 0) lies
                // 100 from the centre at latitude 18.
                const int latitude = int(lroundf(atan2f(p.y, flat) / kDegreesToRadians));
                auto found = std::find_if(rings.begin(), rings.end(),
                                          [&](const Ring& r) { return r.latitude == latitude; });
                if (found == rings.end()) {
                    rings.push_back(Ring{latitude, p.Length()});
                    // Adding to the vector may move its elements, so the iterator is taken afresh
                    // before the count goes up.
                    found = rings.end() - 1;
                }
                ++found->segments;
            }
        }
        // Sorted from lowest to highest, so the comparison does not depend on the order of
        // drawing.
        std::sort(rings.begin(), rings.end(),
                  [](const Ring& a, const Ring& b) { return a.latitude < b.latitude; });
        return rings;
    }
};

TEST_F(ExplosionDrawTest, SphereRingsFollowTheDivisionsTheRingLimitAndTheGround) {
    // Latitudes listed as drawn above the centre; `both` adds the same below it.
    const struct {
        const char* name;
        // The step between rings is 90 degrees over this, cut to whole degrees but at least 1: 5
        // gives 18, 7 gives 12 (from 12.86), and 200 gives 1. The pole at 90 gets no ring, and 0
        // leaves just the ring at the centre's level.
        float divisions;
        // Counts ring steps from the middle upwards, not rings: 2 gives latitudes 0, 18 and -18. A
        // fraction is dropped, so 2.9 acts as 2, and 0 sets no limit.
        float maxRings;
        // Rings below the centre stop at the ground, y = 0. With the centre at 5 and radius 10,
        // the ring at -18 lies at about 1.9 and is drawn, while the one at -36 would lie at about
        // -0.9 and is not.
        float centreY;
        float radius;
        std::vector<int> above;
        std::vector<int> below;
    } cases[] = {
        {"5 divisions in the air", 5, 0, 500, 100, {0, 18, 36, 54, 72}, {18, 36, 54, 72}},
        {"10 divisions in the air", 10, 0, 500, 100, {0, 9, 18, 27, 36, 45, 54, 63, 72, 81},
         {9, 18, 27, 36, 45, 54, 63, 72, 81}},
        {"7 divisions: steps of 12", 7, 0, 500, 100, {0, 12, 24, 36, 48, 60, 72, 84},
         {12, 24, 36, 48, 60, 72, 84}},
        {"on the ground", 5, 0, 0, 100, {0, 18, 36, 54, 72}, {}},
        {"lower rings down to just under the ground", 5, 0, 5, 10, {0, 18, 36, 54, 72}, {18}},
        {"one ring", 5, 1, 500, 100, {0}, {}},
        {"two ring steps", 5, 2, 500, 100, {0, 18}, {18}},
        {"a fraction of a ring limit", 5, 2.9f, 500, 100, {0, 18}, {18}},
        {"no divisions", 0, 0, 500, 100, {0}, {}},
        {"more divisions than degrees", 200, 0, 500, 100, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExplosionSphere sphere(game);
        const Vector3 centre(30, c.centreY, 600);
        // Equal start and end sizes give the sphere its full radius at once, so it can be drawn
        // without an update.
        sphere.Setup(centre, c.radius, c.radius, 1, 0xFFFFFF, 1, 1);
        sphere.SetDivisions(c.divisions);
        sphere.SetMaxRings(c.maxRings);
        const std::vector<Ring> rings = Rings(DrawOnly(sphere), centre);

        std::vector<int> expected;
        // The lists below hold positive degrees and leave out 0, which only the upper list names,
        // so the middle ring is expected once.
        for (const int l : c.below) expected.push_back(-l);
        for (const int l : c.above) expected.push_back(l);
        // The row with 200 divisions has empty lists and is filled in here: 89 rings above, 89
        // below and the middle one make 179.
        if (c.divisions > 90) {
            for (int l = -89; l <= 89; ++l) expected.push_back(l);  // a ring every degree
        }
        std::sort(expected.begin(), expected.end());
        std::vector<int> drawn;
        for (const Ring& r : rings) {
            drawn.push_back(r.latitude);
            // Twelve segments close a ring, 30 degrees each.
            EXPECT_EQ(r.segments, 12) << "ring at " << r.latitude;
            EXPECT_NEAR(r.radius, c.radius, 1e-3f * c.radius) << "ring at " << r.latitude;
        }
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(ExplosionDrawTest, ShrinkTightensEachRingStepFromTheFirstOn) {
    ExplosionSphere sphere(game);
    const Vector3 centre(0, 300, 600);
    sphere.Setup(centre, 100, 100, 1, 0xFFFFFF, 1, 1);
    sphere.SetShrink(0.1f);
    const std::vector<Ring> rings = Rings(DrawOnly(sphere), centre);
    // No divisions are set here, so this also fixes the default: rings every 18 degrees from -72
    // to 72.
    ASSERT_EQ(rings.size(), 9u);
    for (const Ring& r : rings) {
        const int step = std::abs(r.latitude) / 18;
        // The middle ring is already one step in, at 90 rather than 100; the next ones on either
        // side are at 81 and 72.9, and those at 72 degrees at about 59.
        EXPECT_NEAR(r.radius, 100 * powf(0.9f, float(step + 1)), 1e-2f) << "ring at " << r.latitude;
    }
}

TEST_F(ExplosionDrawTest, SphereLinesAreAdditiveInItsColourAndWidthFadingWithAge) {
    ExplosionSphere sphere(game);
    sphere.Setup(Vector3(0, 0, 600), 0, 200, 2.0f, 0xF65215, 2.0f, 0.8f);
    ASSERT_FALSE(sphere.Update(0.5f));
    const auto draws = DrawOnly(sphere);
    // The loop below would check nothing if the sphere had drawn nothing.
    ASSERT_FALSE(draws.empty());
    for (const glrec::DrawCall& d : draws) {
        EXPECT_EQ(d.mode, unsigned(GL_LINES));
        EXPECT_EQ(d.blendSrc, unsigned(GL_SRC_ALPHA));
        EXPECT_EQ(d.blendDst, unsigned(GL_ONE));
        EXPECT_FLOAT_EQ(d.lineWidth, 2.0f);
        EXPECT_NEAR(d.colour[0], 0xF6 / 255.0f, 1e-3f);
        EXPECT_NEAR(d.colour[1], 0x52 / 255.0f, 1e-3f);
        EXPECT_NEAR(d.colour[2], 0x15 / 255.0f, 1e-3f);
        // A quarter of the life is over, so the opacity is 0.75 * 0.8 = 0.6.
        EXPECT_NEAR(d.colour[3], (1 - 0.5f / 2.0f) * 0.8f, 1e-4f);
    }
}

TEST_F(ExplosionDrawTest, AGlowFollowsItsPointOnTheScreenAndShrinksWithDistance) {
    Renderer& r = game->renderer;
    const struct {
        const char* name;
        bool full;
        const char* texture;
        // World units by which the glow sits below the point it was given; the half glow at height
        // 30 ends up at 28.
        float lowered;
    } kinds[] = {
        {"full glow", true, "explosion_full.png", 0},
        {"half glow", false, "explosion_half.png", 2},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const Vector3 at(20, 30, 400);
        ExplosionGlow glow;
        glow.Setup(at, k.full, 1.0f, 2.0f, 1.0f, 0xFFEEBB);
        EXPECT_FLOAT_EQ(glow.worldPosition.y, at.y - k.lowered);
        EXPECT_EQ(glow.texture, r.GetTexture(k.texture, false, true));
        EXPECT_FLOAT_EQ(glow.width, 150);
        EXPECT_FLOAT_EQ(glow.height, 150);
        // The life is the fade in and the fade out end to end, 0.2 + 0.5 s, with no steady part
        // between them.
        EXPECT_NEAR(glow.lifetime, 0.7f, 1e-6f);
        EXPECT_NEAR(glow.fadeIn, 0.2f, 1e-6f);
        EXPECT_NEAR(glow.fadeOut, 0.5f, 1e-6f);
        // Projected from the glow's own position, which for the half glow is already lowered, and
        // not from the point passed to Setup.
        const Vector4 screen = r.Project(glow.worldPosition);
        EXPECT_NEAR(glow.x, screen.x, 1e-3f);
        EXPECT_NEAR(glow.y, screen.y, 1e-3f);

        // Half way through its life it is half way from the start size to the end size,
        // times the share of the spawn distance still ahead of it.
        ASSERT_FALSE(glow.Update(0.35f));
        // The scale is worked out from the age before the step is added, so this call uses 0.35 of
        // 0.7 s and gives 1 + (2 - 1) / 2 = 1.5; its own 0.05 s does not count yet.
        ASSERT_FALSE(glow.Update(0.05f));
        const float depth = r.camera.NearPlaneDistance(glow.worldPosition);
        const float distanceShare = 1 - depth / (game->spawnDistance - r.camera.near);
        // These bounds make sure distance really takes something off, so the scale check would
        // fail if the share were left out.
        EXPECT_GT(distanceShare, 0.5f);
        EXPECT_LT(distanceShare, 1.0f);
        EXPECT_NEAR(glow.scale, 1.5f * distanceShare, 1e-4f);
        EXPECT_FALSE(glow.hidden);

        const auto draws = DrawOnly(glow);
        ASSERT_EQ(draws.size(), 1u);
        const glrec::DrawCall& d = draws[0];
        EXPECT_EQ(d.blendSrc, unsigned(GL_SRC_ALPHA));
        EXPECT_EQ(d.blendDst, unsigned(GL_ONE));
        EXPECT_TRUE(d.texturing);
        EXPECT_EQ(int32_t(d.texture), glow.texture->glName);
        // The limits start inside out, so the first vertex replaces all four.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const glrec::RecordedVertex& v : d.vertices) {
            left = std::min(left, v.landscapeX);
            right = std::max(right, v.landscapeX);
            top = std::min(top, v.landscapeY);
            bottom = std::max(bottom, v.landscapeY);
        }
        EXPECT_NEAR((left + right) / 2, glow.x, 0.5f);
        EXPECT_NEAR((top + bottom) / 2, glow.y, 0.5f);
        // The texture's 150 units times the scale is the width drawn, so the shrinking shows in
        // the geometry too.
        EXPECT_NEAR(right - left, 150 * glow.scale, 0.5f);
    }
}

TEST_F(ExplosionDrawTest, AGlowBehindTheCameraIsNotDrawnButStillRunsOutItsTime) {
    ExplosionGlow glow;
    glow.Setup(Vector3(0, 30, -400), true, 0, 1, 1.0f, 0xFFFFFF);
    int frames = 0;
    bool ended = false;
    // The count is capped so that a glow which never ends fails the test rather than hanging it;
    // about 42 frames are expected.
    while (!ended && frames < 1000) {
        ended = glow.Update(kFrame);
        ++frames;
        EXPECT_TRUE(glow.hidden);
        // Drawing is asked for only while the glow is still running, not after the update that
        // ended it.
        if (!ended) {
            EXPECT_TRUE(DrawOnly(glow).empty());
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_NEAR(float(frames) * kFrame, 0.7f, 2 * kFrame);
}

TEST_F(ExplosionDrawTest, AGlowBeyondTheSpawnDistanceHasShrunkAway) {
    ExplosionGlow glow;
    glow.Setup(Vector3(0, 30, 3000), true, 1, 2, 1.0f, 0xFFFFFF);
    ASSERT_FALSE(glow.Update(kFrame));
    // The glow is in front of the camera and so not hidden; its size alone makes it vanish.
    EXPECT_FALSE(glow.hidden);
    // At this depth the share of distance left would be below zero, and it is held at exactly 0,
    // so the sprite does not grow again inverted.
    EXPECT_EQ(glow.scale, 0);
}

}  // namespace
