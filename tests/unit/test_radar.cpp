// The radar, read back from the recording GL stand-in: where blips stand as the turret turns,
// the rim's range at both levels with normal and quick spawning, what stealth hides, the blips'
// sizes and colours after "radar_color", and their fades.
#include "game_fixture.h"
#include "hud_recording.h"

#include "battlefield/bunker.h"
#include "game/radar.h"

#include <cmath>

namespace {

using hudtest::AlphaOf;
using hudtest::Box;
using hudtest::BoxOf;
using hudtest::ColourOf;

constexpr float kCentreX = 68.0f;
constexpr float kCentreY = 250.0f;

// A contact of the radius, colour and radar stealth a case needs, long on the field.
class Contact : public GameObject {
public:
    Contact(Game* game, float radius_, uint32_t colour, int32_t stealth)
        : GameObject(game), stealth_(stealth) {
        radius = radius_;
        color = colour;
        age = 10.0f;
    }
    bool IsEnemy() const override { return enemy; }
    uint32_t GetColor() const override { return color; }
    int32_t GetRadarStealth() const override { return stealth_; }

    bool enemy = true;

private:
    int32_t stealth_;
};

class RadarTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        StartQuiet(Game::kModeOnslaught);
        Frame();
    }

    // The scene owns it from here on.
    Contact* Add(float x, float z, float radius = 30.0f, uint32_t colour = 0x12AB34,
                 int32_t stealth = 0) {
        Contact* c = new Contact(game, radius, colour, stealth);
        game->scene->AddObject(c, x, 0, z);
        return c;
    }
    // At a world distance straight along a bearing from the bunker (degrees from +z to +x).
    Contact* AddAt(float bearing, float distance) {
        const float b = bearing * 0.017453292f;
        const Vector3& o = game->base->position;
        return Add(o.x + distance * sinf(b), o.z + distance * cosf(b));
    }

    std::vector<glrec::DrawCall> DrawRadar(float alpha = 1.0f) {
        hudtest::BeginRecording(game->renderer, kPortraitHeight);
        game->radar.Draw(game->renderer, alpha);
        return hudtest::EndRecording();
    }
    std::vector<const glrec::DrawCall*> Blips(const std::vector<glrec::DrawCall>& draws) {
        return hudtest::WithPicture(game->renderer, draws, "radar_blip.png");
    }
    // The one blip's offset from the radar's centre; fails the test when there is not one.
    void OnlyBlipAt(const std::vector<glrec::DrawCall>& draws, float& dx, float& dy) {
        const auto blips = Blips(draws);
        ASSERT_EQ(blips.size(), 1u);
        const Box box = BoxOf(*blips[0]);
        dx = box.CentreX() - kCentreX;
        dy = box.CentreY() - kCentreY;
    }
    void TurnTurret(float heading) { game->base->turner.SetAngle(heading); }
};

TEST_F(RadarTest, TheNewGameSetsUpThePlainRadarOnTheBunker) {
    game->radar.UpgradeRange();
    game->radar.colourBlips = true;
    StartQuiet(Game::kModeOnslaught);
    const Radar& radar = game->radar;
    EXPECT_EQ(radar.owner, game->base);
    EXPECT_EQ(radar.x, kCentreX);
    EXPECT_EQ(radar.y, kCentreY);
    EXPECT_EQ(radar.size, 128.0f);
    EXPECT_EQ(radar.level, 0);
    EXPECT_FALSE(radar.colourBlips);
    EXPECT_EQ(radar.rangeFactor, 0.8f);
    EXPECT_FLOAT_EQ(radar.GetBlipRadius(), 40.0f);
    game->radar.UpgradeRange();
    EXPECT_EQ(radar.level, 1);
    EXPECT_EQ(radar.rangeFactor, 1.0f);
    EXPECT_FLOAT_EQ(radar.GetBlipRadius(), 50.0f);
}

// Bearings and headings in degrees from +z toward +x; what the player sees on the disc: up is
// where the turret looks, right is its right.
struct TurnCase {
    float heading;
    float bearing;
    float expectedX, expectedY;  // the blip's offset for a contact half the rim away
    const char* what;
};

TEST_F(RadarTest, BlipsTurnWithTheTurretSoThatUpIsWhereItLooks) {
    const float half = 20.0f;  // 800 of the 1,600 at the level-0 rim of 40 pixels
    const float diagonal = half * 0.70710678f;
    const TurnCase cases[] = {
        {0, 0, 0, -half, "ahead at heading 0"},
        {0, 90, half, 0, "+x is to the right at heading 0"},
        {0, 180, 0, half, "behind"},
        {90, 90, 0, -half, "ahead at heading 90"},
        {90, 0, -half, 0, "+z is to the left at heading 90"},
        {180, 90, -half, 0, "+x is to the left at heading 180"},
        {-90, 0, half, 0, "+z is to the right at heading -90"},
        {270, 0, half, 0, "heading 270 is heading -90"},
        {30, 30, 0, -half, "ahead at heading 30"},
        {45, 0, -diagonal, -diagonal, "+z ahead-left at heading 45"},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        Contact* contact = AddAt(c.bearing, 800.0f);
        TurnTurret(c.heading);
        float dx = 0, dy = 0;
        OnlyBlipAt(DrawRadar(), dx, dy);
        EXPECT_NEAR(dx, c.expectedX, 0.01f);
        EXPECT_NEAR(dy, c.expectedY, 0.01f);
        game->scene->objects.Remove(contact);
        delete contact;
    }
}

TEST_F(RadarTest, TheUnderlayAndTheCompassTurnWithTheTurret) {
    struct Case {
        float heading;
        // Where each letter stands from the centre, in units of q (50 pixels at level 0).
        float n[2], e[2], s[2], w[2];
    } const cases[] = {
        {0, {0, -1}, {1, 0}, {0, 1}, {-1, 0}},
        {90, {-1, 0}, {0, -1}, {1, 0}, {0, 1}},
        {180, {0, 1}, {-1, 0}, {0, -1}, {1, 0}},
    };
    const char* const letters[] = {"radar_n.png", "radar_e.png", "radar_s.png", "radar_w.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading);
        TurnTurret(c.heading);
        const std::vector<glrec::DrawCall> draws = DrawRadar(0.6f);
        const float* places[] = {c.n, c.e, c.s, c.w};
        for (int i = 0; i < 4; ++i) {
            const auto letter = hudtest::WithPicture(game->renderer, draws, letters[i]);
            ASSERT_EQ(letter.size(), 1u) << letters[i];
            const Box box = BoxOf(*letter[0]);
            EXPECT_NEAR(box.CentreX() - kCentreX, 50.0f * places[i][0], 0.01f) << letters[i];
            EXPECT_NEAR(box.CentreY() - kCentreY, 50.0f * places[i][1], 0.01f) << letters[i];
            EXPECT_NEAR(box.Width(), 14.0f, 0.01f);
            EXPECT_NEAR(AlphaOf(*letter[0]), 0.6f, 1e-5f);
        }
        // The underlay's top edge points north, as the N does.
        const auto underlay = hudtest::WithPicture(game->renderer, draws, "radar_underlay_small.png");
        ASSERT_EQ(underlay.size(), 1u);
        float topX = 0, topY = 0;
        ASSERT_TRUE(hudtest::PictureAt(*underlay[0], 0.5f, 0, topX, topY));
        topX -= kCentreX;
        topY -= kCentreY;
        EXPECT_NEAR(topX, 64.0f * c.n[0], 0.01f);
        EXPECT_NEAR(topY, 64.0f * c.n[1], 0.01f);
        EXPECT_NEAR(AlphaOf(*underlay[0]), 0.6f * 0.2f, 1e-5f);
    }
}

struct RimCase {
    int level;
    bool quick;
    float distance;
    bool shown;
};

TEST_F(RadarTest, TheRimLiesShortOfOrBeyondTheSpawnDistanceByLevel) {
    // Rims: 1,600 and 2,400 with normal spawning, 1,100 and 1,900 with quick spawning.
    const RimCase cases[] = {
        {0, false, 1700, false}, {1, false, 1700, true},  {0, false, 1590, true},
        {0, false, 1610, false}, {1, false, 2390, true},  {1, false, 2410, false},
        {0, true, 1090, true},   {0, true, 1110, false},  {1, true, 1890, true},
        {1, true, 1910, false},
    };
    for (const RimCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.quick ? ", quick" : "")
                                        << ", distance " << c.distance);
        StartQuiet(Game::kModeOnslaught);
        game->SetQuickSpawn(c.quick);
        if (c.level == 1) game->radar.UpgradeRange();
        Contact* contact = AddAt(60.0f, c.distance);
        contact->age = 10.0f;
        TurnTurret(60.0f);
        const std::vector<glrec::DrawCall> draws = DrawRadar();
        const auto blips = Blips(draws);
        ASSERT_EQ(blips.size(), c.shown ? 1u : 0u);
        const float rim = (c.level == 0 ? -400.0f : 400.0f) + (c.quick ? 1500.0f : 2000.0f);
        const float radius = c.level == 0 ? 40.0f : 50.0f;
        if (c.shown) {
            const Box box = BoxOf(*blips[0]);
            EXPECT_NEAR(box.CentreX(), kCentreX, 0.01f);
            EXPECT_NEAR(kCentreY - box.CentreY(), c.distance / rim * radius, 0.01f);
        }
        // Each level has its own pictures: the shorter range's rings on level 0.
        const char* suffix = c.level == 0 ? "_small.png" : ".png";
        for (const char* picture : {"radar_underlay", "radar_border", "radar_shine"}) {
            const std::string name = std::string(picture) + suffix;
            const auto drawn = hudtest::WithPicture(game->renderer, draws, name);
            ASSERT_EQ(drawn.size(), 1u) << name;
            EXPECT_NEAR(hudtest::PictureWidth(*drawn[0]), 128.0f, 0.01f);
        }
        const auto north = hudtest::WithPicture(game->renderer, draws, "radar_n.png");
        ASSERT_EQ(north.size(), 1u);
        // The letters stand just outside the blips: 50 pixels out at level 0, 60 at level 1.
        const float q = c.level == 0 ? 50.0f : 60.0f;
        const float a = 60.0f * 0.017453292f;
        EXPECT_NEAR(BoxOf(*north[0]).CentreX() - kCentreX, -q * sinf(a), 0.01f);
        EXPECT_NEAR(BoxOf(*north[0]).CentreY() - kCentreY, -q * cosf(a), 0.01f);
    }
}

TEST_F(RadarTest, StealthHidesContactsAboveTheRadarsLevel) {
    Add(0, 800, 30, 0x12AB34, 1);
    Add(0, 700, 30, 0x12AB34, 2);
    Contact* friendly = Add(0, 600);
    friendly->enemy = false;
    EXPECT_EQ(Blips(DrawRadar()).size(), 0u) << "the bunker, a friend or a stealthy contact";
    game->radar.UpgradeRange();
    EXPECT_EQ(Blips(DrawRadar()).size(), 1u) << "stealth 1 shows at level 1, stealth 2 never";

    // The Nightjar: cloaked it never shows, even at level 1; stunned, it shows at level 0.
    StartQuiet(Game::kModeOnslaught);
    game->radar.UpgradeRange();
    Enemy* nightjar = Place("Nightjar", Vector3(0, 0, 900));
    ASSERT_NE(nightjar, nullptr);
    nightjar->age = 10.0f;
    EXPECT_EQ(Blips(DrawRadar()).size(), 0u) << "a cloaked Nightjar";
    StartQuiet(Game::kModeOnslaught);
    nightjar = Place("Nightjar", Vector3(0, 0, 900));
    nightjar->age = 10.0f;
    nightjar->stunTimer = 5.0f;
    EXPECT_EQ(Blips(DrawRadar()).size(), 1u) << "a stunned Nightjar";
}

TEST_F(RadarTest, BlipsArePlainGreyDotsUntilRadarColourSizesAndColoursThem) {
    struct Case {
        float radius;
        uint32_t colour;
        float colouredSize;
    } const cases[] = {
        {8, 0xFF0000, 5},   {20, 0x00FF00, 5},  {24, 0x0000FF, 6},  {43, 0x4DFF6A, 10},
        {59.9f, 0xFFA030, 14}, {60, 0x3FD8FF, 15}, {100, 0xFF5AC8, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        for (const bool coloured : {false, true}) {
            StartQuiet(Game::kModeOnslaught);
            game->radar.colourBlips = coloured;
            Add(300, 500, c.radius, c.colour);
            const auto draws = DrawRadar();  // the blips point into it
            const auto blips = Blips(draws);
            ASSERT_EQ(blips.size(), 1u);
            const Box box = BoxOf(*blips[0]);
            EXPECT_NEAR(box.Width(), coloured ? c.colouredSize : 5.0f, 0.01f);
            EXPECT_NEAR(box.Height(), coloured ? c.colouredSize : 5.0f, 0.01f);
            EXPECT_EQ(ColourOf(*blips[0]), coloured ? c.colour : 0xAAAAAAu);
        }
    }
}

TEST_F(RadarTest, BlipsFadeInAsTheyAppearOutAsTheyDieAndOutAtTheRim) {
    struct Case {
        float age;
        float lifeLeft;    // of a 1-second death countdown; negative: none runs
        float rimShare;    // the blip's distance from the centre over the rim radius
        float alpha;       // the radar's own
        float expected;
        const char* what;
    } const cases[] = {
        {10, -1, 0.5f, 1.0f, 1.0f, "long on the field"},
        {0, -1, 0.5f, 1.0f, 0.0f, "just appeared"},
        {1, -1, 0.5f, 1.0f, 0.5f, "one second in"},
        {2, -1, 0.5f, 1.0f, 1.0f, "two seconds in"},
        {10, 0.25f, 0.5f, 1.0f, 0.25f, "a quarter of its death delay left"},
        {10, -1, 0.9f, 1.0f, 1.0f, "at nine tenths of the rim"},
        {10, -1, 0.95f, 1.0f, 0.5f, "at 95 % of the rim"},
        {10, -1, 0.99f, 1.0f, 0.1f, "at 99 % of the rim"},
        {1, 0.5f, 0.95f, 0.8f, 0.8f * 0.5f * 0.5f * 0.5f, "all at once, with the HUD's opacity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartQuiet(Game::kModeOnslaught);
        Contact* contact = AddAt(0, c.rimShare * 1600.0f);
        contact->age = c.age;
        if (c.lifeLeft >= 0) {
            contact->SetLifetime(1.0f);
            contact->lifetimeLeft = c.lifeLeft;
        }
        const auto draws = DrawRadar(c.alpha);  // the blips point into it
        const auto blips = Blips(draws);
        if (c.expected == 0) {
            EXPECT_TRUE(blips.empty()) << "a blip with no opacity is not drawn at all";
            continue;
        }
        ASSERT_EQ(blips.size(), 1u);
        EXPECT_NEAR(AlphaOf(*blips[0]), c.expected, 1e-4f);
    }
}

TEST_F(RadarTest, WithoutAnOwnerNothingIsDrawn) {
    Add(0, 500);
    game->radar.owner = nullptr;
    EXPECT_TRUE(DrawRadar().empty());
}

}  // namespace
