// The upgrade shop between waves: swipes and their threshold, the carousel's wrap, the buy
// button's area on both screens, the purchase cooldown, the price check in whole resources, the
// bunker card at full integrity, the status lines and their warnings, an emptied catalogue, and
// the cards as drawn through the real renderer onto the recording GL stand-in.
#include "game_fixture.h"
#include "hud_recording.h"

#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "frontend/upgrade_screen.h"
#include "shell/application.h"
#include "shell/input_event.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using hudtest::AlphaOf;
using hudtest::Box;
using hudtest::BoxOf;
using hudtest::ColourOf;

// Drives the shop with touches in a running campaign game, then checks the state left behind
// (stock, resources, selected card, sounds) and the draw calls recorded. SetUp gives the bunker
// 1000 resources, so a purchase shows as the drop from that sum. A test opens the shop, picks a
// card with Select or a swipe, and taps at BuyX and BuyY. The shop, the catalogue and the bunker
// belong to the same game, so a purchase also changes the list that the selected index points
// into.
class UpgradeScreenTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartQuiet(Game::kModeCampaign);
        ASSERT_NE(game->upgradeManager, nullptr);
        // The wrap test needs the first three and the last two cards to be different ones, and the
        // swipe test starts from index 3.
        ASSERT_GE(entries().size(), 5u) << "the shipped campaign catalogue";
        base = game->base;
        base->resources = 1000;
    }
    UpgradeScreen& shop() { return game->upgradeScreen; }
    std::vector<UpgradeEntry*>& entries() { return game->upgradeManager->entries; }
    int32_t IndexOf(const std::string& id) {
        for (size_t i = 0; i < entries().size(); ++i) {
            if (entries()[i]->id == id) return int32_t(i);
        }
        // ADD_FAILURE marks the test as failed without leaving it, so the caller goes on with the
        // first card. Select then indexes the list, which must not be empty.
        ADD_FAILURE() << "no upgrade " << id;
        return 0;
    }
    UpgradeEntry& Select(const std::string& id) {
        // Sets the index directly, with no swipe, sound or drag offset. The reference returned is
        // to the live catalogue entry, so a test can change its cost, id or purchases in place.
        shop().selected = IndexOf(id);
        return *entries()[size_t(shop().selected)];
    }
    Weapon& Stock(int weapon) { return *base->GetWeapon(weapon); }

    // Opened as the end of a wave opens it, and left to fade in fully.
    void Open() {
        game->ShowUpgradeScreen();
        Step(0.6f);
        // A fatal assertion in a helper leaves only the helper: the calling test is marked as
        // failed but carries on.
        ASSERT_TRUE(shop().IsVisible());
        ASSERT_EQ(shop().alpha, shop().targetAlpha);
    }
    void Tap(float x, float y) {
        Touch(kInputPress, x, y);
        Touch(kInputRelease, x, y);
    }
    // A finger put down on the cards at fromX and lifted at toX.
    void Swipe(float fromX, float toX, float y = 150) {
        // The default y of 150 lies between the cards' top at 77 and the buy button's upper edge
        // at 232, so a swipe cannot also be a tap on the button. The single drag event covers the
        // whole distance at once.
        Touch(kInputPress, fromX, y);
        Touch(kInputDrag, toX, y);
        Touch(kInputRelease, toX, y);
    }
    // The middle of the middle card's buy button.
    float BuyX() const { return game->upgradeScreen.centreX + game->upgradeScreen.cardWidth / 2; }
    // The card's top at 77 plus the offset of 195 gives 272, half-way between the button's edges
    // at 232 and 312.
    float BuyY() const { return game->upgradeScreen.cardY + game->upgradeScreen.buyButtonY; }

    // Only what the shop draws now is recorded.
    std::vector<glrec::DrawCall> DrawShop() {
        hudtest::BeginRecording(game->renderer, game->renderer.GetScreenWidth());
        shop().Draw(game->renderer);
        return hudtest::EndRecording();
    }
    std::vector<glrec::DrawCall> DrawMiddleCard() {
        // Goes past Draw, so neighbouring cards, the title and the purchase flash stay out of the
        // recording. Layout runs before centreX and cardY are read, so that they fit the current
        // screen. The selected index must be valid, hence not for an empty catalogue.
        hudtest::BeginRecording(game->renderer, game->renderer.GetScreenWidth());
        UpgradeEntry& upgrade = *entries()[size_t(shop().selected)];
        shop().Layout(float(game->renderer.GetScreenWidth()), float(game->renderer.GetScreenHeight()));
        shop().DrawCard(game->renderer, upgrade, shop().centreX, shop().cardY, 1.0f);
        return hudtest::EndRecording();
    }
    // The pointers lead into the list passed in, so a caller that looks at the draws themselves
    // must keep that list in a local. When the list is a temporary, as in
    // Pictures(DrawMiddleCard(), ...), only the count may be used afterwards.
    std::vector<const glrec::DrawCall*> Pictures(const std::vector<glrec::DrawCall>& draws,
                                                 const std::string& picture) {
        return hudtest::WithPicture(game->renderer, draws, picture);
    }
    // The texts: every draw from the font's page.
    std::vector<const glrec::DrawCall*> Texts(const std::vector<glrec::DrawCall>& draws,
                                              uint32_t colour) {
        // The same lifetime rule holds here. Colour is what tells the texts apart: the tests count
        // a card's lines by it.
        std::vector<const glrec::DrawCall*> found;
        for (const glrec::DrawCall* d : hudtest::WithTexture(draws, hudtest::NameOf(game->titleFont.texture))) {
            if (ColourOf(*d) == colour) found.push_back(d);
        }
        return found;
    }

    Base* base = nullptr;
};

TEST_F(UpgradeScreenTest, ASwipeMovesOneCardOnlyBeyondASixthOfACard) {
    Open();
    const int32_t n = int32_t(entries().size());
    // With cards 310 wide and a gap of 12, the threshold is about 51.67 pixels and the pitch from
    // card to card is 322.
    const float sixth = shop().cardWidth / 6.0f;
    const float pitch = shop().cardWidth + shop().cardGap;
    struct Case {
        const char* what;
        float fromX, toX;
        int32_t step;  // +1: the next card comes to the middle
    } const cases[] = {
        {"exactly a sixth to the left", sixth, 0, 0},
        {"a little more to the left", sixth + 0.5f, 0, 1},
        {"exactly a sixth to the right", 0, sixth, 0},
        {"a little more to the right", 0, sixth + 0.5f, -1},
        {"a long swipe still moves one card", 400, 20, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from the same card with no offset and no sounds, since the case before
        // may have moved all three.
        shop().selected = 3;
        shop().dragOffset = 0;
        recording->sounds.clear();
        Swipe(c.fromX, c.toX);
        EXPECT_EQ(shop().selected, (3 + c.step + n) % n) << c.what;
        // A swipe that is taken gives one pitch back from the offset. From 400 to 20 the finger
        // covers 380, which leaves 380 - 322 = 58; just past the threshold it is 52.17 - 322 =
        // -269.83. A swipe that is too short keeps its whole offset and eases back.
        EXPECT_FLOAT_EQ(shop().dragOffset, (c.fromX - c.toX) - float(c.step) * pitch)
            << c.what << ": the cards go on from where the finger left them";
        EXPECT_EQ(recording->SoundCount("upgrade_swipe"), c.step != 0 ? 1 : 0) << c.what;
        EXPECT_FALSE(shop().dragging) << c.what;
    }
    // The list is cleared before each swipe, so the one sound here comes from the last case.
    ASSERT_EQ(recording->sounds.size(), 1u);
    EXPECT_FALSE(recording->sounds.back().loop);
    EXPECT_EQ(recording->sounds.back().volume, 1.0f);

    // Released, the carousel eases back a quarter of the way each frame; held, it stays.
    const float left = shop().dragOffset;
    Frame();
    // From the last case's 58 the offset goes to 43.5.
    EXPECT_FLOAT_EQ(shop().dragOffset, left * 0.75f);
    Touch(kInputPress, 200, 150);
    Touch(kInputDrag, 150, 150);
    Frame();
    // The offset is the press's x less the finger's, 200 - 150 = 50. What was left of the easing,
    // 43.5, is dropped and not added.
    EXPECT_EQ(shop().dragOffset, 50.0f) << "no easing under the finger";
}

TEST_F(UpgradeScreenTest, TheCarouselWrapsAroundBothEnds) {
    Open();
    const int32_t last = int32_t(entries().size()) - 1;
    shop().selected = 0;
    // The finger moves 150 to the right, well past the sixth of a card, so the index steps down
    // from 0 and must come round to the end.
    Swipe(100, 250);
    EXPECT_EQ(shop().selected, last) << "right of the first card is the last";
    shop().dragOffset = 0;
    Swipe(250, 100);
    EXPECT_EQ(shop().selected, 0) << "and left of the last, the first";

    // Drawn, the neighbours of the first card are the last two on the left; an icon that lies
    // wholly off the screen is not drawn at all.
    shop().dragOffset = 0;
    const std::vector<glrec::DrawCall> draws = DrawShop();
    const float pitch = shop().cardWidth + shop().cardGap;
    const int32_t shown[] = {0, 1, 2, last, last - 1};
    const float offsets[] = {0, 1, 2, -1, -2};
    for (int i = 0; i < 5; ++i) {
        const UpgradeEntry& upgrade = *entries()[size_t(shown[i])];
        const auto icons = Pictures(draws, upgrade.id + ".png");
        // With centreX at 85 the icons of offsets 0 and 1 start at 97 and 419, on the 480-pixel
        // screen. Those of 2, -1 and -2 would start at 741, -225 and -547; with a width of 60 they
        // lie wholly outside and must leave no draw.
        const float left = shop().centreX + offsets[i] * pitch + shop().cardGap;
        if (left + shop().iconSize < 0 || left > float(game->renderer.GetScreenWidth())) {
            EXPECT_TRUE(icons.empty()) << upgrade.id << " off the screen";
            continue;
        }
        ASSERT_EQ(icons.size(), 1u) << upgrade.id;
        EXPECT_NEAR(BoxOf(*icons[0]).left, left, 0.01f) << upgrade.id;
    }
}

TEST_F(UpgradeScreenTest, MotionMovesTheCarouselEvenAfterAPressAboveTheCards) {
    Open();
    Touch(kInputPress, 300, 200);
    Touch(kInputRelease, 300, 200);
    ASSERT_EQ(shop().dragOffset, 0.0f);
    // One pixel above the cards' top is enough for the press not to begin a drag.
    Touch(kInputPress, 200, shop().cardY - 1);
    EXPECT_FALSE(shop().dragging) << "a press above the cards starts nothing";
    Touch(kInputDrag, 120, 40);
    EXPECT_TRUE(shop().dragging);
    // Motion alone sets dragging, and the offset counts from whatever dragStartX holds. The test
    // reads that value back instead of assuming which press set it, and then only asks that the
    // carousel has moved.
    EXPECT_EQ(shop().dragOffset, shop().dragStartX - 120.0f);
    EXPECT_NE(shop().dragOffset, 0.0f);
}

TEST_F(UpgradeScreenTest, OnlyATapStrictlyInsideTheBuyButtonBuys) {
    // The button: 200 x 80 pixels, centred on the middle card, its centre 195 below the card's
    // top; 140 to 340 across on the large screen, 100 to 300 on the small one, 232 to 312 down.
    struct Case {
        int32_t screenClass;
        float x, y;
        float liftX;  // where the finger comes up
        bool buys;
    } const cases[] = {
        {kScreenClassNormal, 240, 272, 240, true},     {kScreenClassNormal, 140, 272, 140, false},
        {kScreenClassNormal, 140.5f, 272, 140.5f, true}, {kScreenClassNormal, 339.5f, 272, 339.5f, true},
        {kScreenClassNormal, 340, 272, 340, false},    {kScreenClassNormal, 240, 232, 240, false},
        {kScreenClassNormal, 240, 232.5f, 240, true},  {kScreenClassNormal, 240, 311.5f, 240, true},
        {kScreenClassNormal, 240, 312, 240, false},    {kScreenClassNormal, 240, 272, 244.5f, true},
        {kScreenClassNormal, 240, 272, 245, false},    {kScreenClassNormal, 240, 272, 235.5f, true},
        {kScreenClassSmall, 100, 272, 100, false},     {kScreenClassSmall, 100.5f, 272, 100.5f, true},
        {kScreenClassSmall, 299.5f, 272, 299.5f, true}, {kScreenClassSmall, 300, 272, 300, false},
        {kScreenClassSmall, 340, 272, 340, false},
    };
    for (const Case& c : cases) {
        UseScreen(c.screenClass);
        // The shop is opened again only if it is not showing; what a case depends on is set by
        // hand below.
        if (!shop().IsVisible()) Open();
        // A purchase raises the price, so it is put back to 20 for each case; otherwise the
        // balance of 980 would hold only for the first one that buys.
        Select("rockets").cost = 20;
        Weapon& rockets = Stock(Base::kRocketLauncher);
        rockets.SetAmmo(0);
        base->resources = 1000;
        // No frame runs between the cases, so the cooldown of the last purchase would still be
        // blocking this tap.
        shop().cooldown = 0;
        shop().dragOffset = 0;
        recording->sounds.clear();

        Touch(kInputPress, c.x, c.y);
        // A small slip of the finger still counts as a tap: lifted at 244.5 or 235.5, 4.5 from the
        // press, it buys, but at 245 the distance is 5 and it does not.
        if (c.liftX != c.x) Touch(kInputDrag, c.liftX, c.y);
        Touch(kInputRelease, c.liftX, c.y);
        const std::string where = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                  ") lifted at " + std::to_string(c.liftX) + " on screen class " +
                                  std::to_string(c.screenClass);
        // One purchase adds five rockets: 0 becomes 5, and 1000 - 20 leaves 980.
        EXPECT_EQ(rockets.GetAmmo(), c.buys ? 5 : 0) << where;
        EXPECT_FLOAT_EQ(base->resources, c.buys ? 980.0f : 1000.0f) << where;
        EXPECT_EQ(recording->SoundCount("purchased_beep"), c.buys ? 1 : 0) << where;
    }
}

TEST_F(UpgradeScreenTest, ASecondTapWithinTheCooldownBuysNothing) {
    Open();
    const UpgradeEntry& upgrade = Select("rockets");
    Weapon& rockets = Stock(Base::kRocketLauncher);
    rockets.SetAmmo(0);
    // Copied before the tap, because upgrade refers to the live entry and its cost changes with
    // the purchase.
    const float firstPrice = upgrade.cost;

    Tap(BuyX(), BuyY());
    ASSERT_EQ(rockets.GetAmmo(), 5);
    EXPECT_FLOAT_EQ(base->resources, 1000.0f - firstPrice);
    EXPECT_GT(upgrade.cost, firstPrice) << "the catalogue raised the price";
    EXPECT_EQ(shop().cooldown, shop().cooldownLength);
    const RecordingGame::Sound& beep = recording->sounds.back();
    EXPECT_EQ(beep.name, "purchased_beep");
    EXPECT_FALSE(beep.loop);
    EXPECT_EQ(beep.volume, 1.0f);

    // The purchase flash: white over the whole screen, fading with the cooldown.
    shop().cooldown = shop().cooldownLength * 0.5f;
    // Half of the 0.3 s cooldown is left at this point, for which the flash is expected at an
    // alpha of 0.15.
    const std::vector<glrec::DrawCall> draws = DrawShop();
    ASSERT_FALSE(draws.empty());
    // The last flat draw: only the close button comes after it.
    const glrec::DrawCall* last = nullptr;
    for (const glrec::DrawCall& d : draws) {
        if (!d.texturing) last = &d;
    }
    ASSERT_NE(last, nullptr);
    const glrec::DrawCall& flash = *last;
    EXPECT_EQ(ColourOf(flash), 0xFFFFFFu);
    EXPECT_FLOAT_EQ(AlphaOf(flash), 0.15f);
    const Box box = BoxOf(flash);
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.bottom, 320.0f);
    EXPECT_EQ(box.right, 480.0f);
    // Put back to the full length, so that the frames counted below cover a whole cooldown.
    shop().cooldown = shop().cooldownLength;

    // A tap on every frame of the cooldown, the last one a frame before 0.3 s.
    int frames = 0;
    // A frame runs before the first tap and before each check. At 16 ms a frame, 18 frames use up
    // 0.288 s and leave 0.012, so the eighteenth tap is still refused; the nineteenth frame ends
    // the cooldown and the loop. That makes 18 taps with no purchase, and the tap after the loop
    // is the first to count.
    for (Frame(); shop().cooldown > 0; Frame()) {
        Tap(BuyX(), BuyY());
        ++frames;
    }
    EXPECT_EQ(frames, 18) << "frames of 16 ms";
    EXPECT_EQ(rockets.GetAmmo(), 5) << "nothing bought within the cooldown";
    EXPECT_EQ(recording->SoundCount("purchased_beep"), 1);
    Tap(BuyX(), BuyY());
    EXPECT_EQ(rockets.GetAmmo(), 10) << "once the cooldown has run out";
    EXPECT_EQ(recording->SoundCount("purchased_beep"), 2);

    bool flashed = false;
    for (const glrec::DrawCall& d : DrawShop()) flashed |= !d.texturing && ColourOf(d) == 0xFFFFFFu;
    EXPECT_TRUE(flashed);
    // Longer than the 0.3 s cooldown that the second purchase started.
    Step(0.35f);
    flashed = false;
    for (const glrec::DrawCall& d : DrawShop()) flashed |= !d.texturing && ColourOf(d) == 0xFFFFFFu;
    EXPECT_FALSE(flashed) << "no flash once the cooldown is over";
}

TEST_F(UpgradeScreenTest, ThePriceIsCheckedInWholeResources) {
    Open();
    struct Case {
        float resources, cost;
        bool buys;
        float left;
    } const cases[] = {
        {320.0f, 320.9f, true, 0.0f},  // the card says COST: 320; the balance never goes below 0
        {321.5f, 320.9f, true, 0.6f},
        {319.9f, 320.9f, false, 319.9f},
        {320.0f, 320.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        UpgradeEntry& upgrade = Select("rockets");
        // Both amounts lose their fraction before they are compared: 320.0 against 320.9 is 320
        // against 320 and buys, while 319.9 counts as 319 and does not. The price taken off is the
        // full one: 321.5 - 320.9 leaves 0.6, and 320.0 - 320.9 would be -0.9 but stops at 0.
        upgrade.cost = c.cost;
        base->resources = c.resources;
        shop().cooldown = 0;
        const std::string what = std::to_string(c.resources) + " for " + std::to_string(c.cost);

        // Drawn before the tap, so that the button and the purchase are judged on the same
        // balance. The draws are a temporary, and only the number of buttons is used.
        const auto buttons = Pictures(DrawMiddleCard(), "upgrade_buy.png");
        EXPECT_EQ(buttons.size(), c.buys ? 1u : 0u) << what << ": the card shows what a tap does";
        Tap(BuyX(), BuyY());
        // The difference of two such floats is not exactly 0.6, hence the tolerance.
        EXPECT_NEAR(base->resources, c.left, 1e-4f) << what;
        EXPECT_EQ(shop().cooldown > 0, c.buys) << what;
    }
}

TEST_F(UpgradeScreenTest, TheBunkerCardSellsNoRepairAtFullIntegrity) {
    Open();
    Select("bunker");
    ASSERT_EQ(base->GetIntegrityFraction(), 1.0f);
    std::vector<glrec::DrawCall> draws = DrawMiddleCard();
    EXPECT_TRUE(Pictures(draws, "upgrade_buy.png").empty());
    // The icon must be the ordinary one, not the disabled picture that a card shows when resources
    // are short.
    EXPECT_EQ(Pictures(draws, "bunker.png").size(), 1u) << "nothing to buy is not unaffordable";
    Tap(BuyX(), BuyY());
    EXPECT_EQ(base->resources, 1000.0f);
    EXPECT_EQ(recording->SoundCount("purchased_beep"), 0);

    base->SetIntegrityFraction(0.5f);
    draws = DrawMiddleCard();
    EXPECT_EQ(Pictures(draws, "upgrade_buy.png").size(), 1u);
    const float price = entries()[size_t(shop().selected)]->cost;
    // The earlier refused tap started no cooldown, so this one counts with no wait in between. One
    // repair adds a quarter of the full integrity: 0.5 becomes 0.75.
    Tap(BuyX(), BuyY());
    EXPECT_FLOAT_EQ(base->GetIntegrityFraction(), 0.75f);
    EXPECT_FLOAT_EQ(base->resources, 1000.0f - price);
}

TEST_F(UpgradeScreenTest, StatusLinesWarnWhenStocksRunLow) {
    struct Case {
        const char* id;
        std::function<void(Base&)> setUp;
        const char* text;
        bool warning;
    } const cases[] = {
        {"bunker", [](Base& b) { b.integrity = b.maxIntegrity; }, "Bunker Integrity: 100%", false},
        {"bunker", [](Base& b) { b.integrity = 0.265f * b.maxIntegrity; }, "Bunker Integrity: 26%", false},
        {"bunker", [](Base& b) { b.integrity = 0.259f * b.maxIntegrity; }, "Bunker Integrity: 25%", true},
        {"rockets", [](Base& b) { b.GetWeapon(Base::kRocketLauncher)->SetAmmo(6); }, "You have 6 rockets.", false},
        {"rockets", [](Base& b) { b.GetWeapon(Base::kRocketLauncher)->SetAmmo(5); }, "You have 5 rockets.", true},
        {"rockets", [](Base& b) { b.GetWeapon(Base::kRocketLauncher)->SetAmmo(1); }, "You have 1 rocket.", true},
        {"emps", [](Base& b) { b.GetWeapon(Base::kEmpGenerator)->SetAmmo(2); }, "You have 2 EMPs.", false},
        {"emps", [](Base& b) { b.GetWeapon(Base::kEmpGenerator)->SetAmmo(1); }, "You have 1 EMP.", true},
        {"nukes", [](Base& b) { b.GetWeapon(Base::kNukeLauncher)->SetAmmo(1); }, "You have 1 nuke.", false},
        {"nukes", [](Base& b) { b.GetWeapon(Base::kNukeLauncher)->SetAmmo(0); }, "You have 0 nukes.", true},
        {"shield", [](Base&) {}, "", false},
        {"", [](Base&) {}, "", false},
    };
    // The percentage is cut, not rounded: 0.265 shows as 26% without a warning, 0.259 as 25% with
    // one. Warnings start at 25% for the bunker, at 5 rockets, at 1 EMP and at 0 nukes. Only a
    // count of exactly 1 takes the singular, so 0 reads "nukes".
    for (const Case& c : cases) {
        c.setUp(*base);
        // A bare entry with nothing but an id is enough: the line is chosen by the id and filled
        // in from the bunker.
        UpgradeEntry upgrade;
        upgrade.id = c.id;
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails, also for ids that have no status line.
        bool warning = !c.warning;
        EXPECT_EQ(shop().GetStatusLine(upgrade, warning), c.text) << c.id;
        EXPECT_EQ(warning, c.warning) << c.text;
    }
}

TEST_F(UpgradeScreenTest, ACardListsCostUnitsAndStatusBesideTheIcon) {
    constexpr uint32_t kGrey = 0xBBBBBB, kRed = 0xDD3333;
    // The cost line is grey in each case. A second line is the count of units for an upgrade with
    // a limit above one, or the stock status for rockets and the bunker. A status that warns is
    // red, which turns 2 grey and 0 red into 1 and 1.
    struct Case {
        const char* what;
        const char* id;
        std::function<void(Base&, UpgradeEntry&)> setUp;
        int greyLines, redLines;
    } const cases[] = {
        {"none of three bought", "shield", [](Base&, UpgradeEntry&) {}, 2, 0},
        {"one of three bought", "shield", [](Base&, UpgradeEntry& u) { u.purchases = 1; }, 2, 0},
        {"a single purchase: no count", "radar_distance", [](Base&, UpgradeEntry&) {}, 1, 0},
        {"unlimited, rockets plenty", "rockets",
         [](Base& b, UpgradeEntry&) { b.GetWeapon(Base::kRocketLauncher)->SetAmmo(6); }, 2, 0},
        {"unlimited, rockets low", "rockets",
         [](Base& b, UpgradeEntry&) { b.GetWeapon(Base::kRocketLauncher)->SetAmmo(5); }, 1, 1},
        {"the bunker badly hit", "bunker",
         [](Base& b, UpgradeEntry&) { b.SetIntegrityFraction(0.2f); }, 1, 1},
    };
    Open();
    for (const Case& c : cases) {
        UpgradeEntry& upgrade = Select(c.id);
        c.setUp(*base, upgrade);
        const std::vector<glrec::DrawCall> draws = DrawMiddleCard();
        const auto grey = Texts(draws, kGrey), red = Texts(draws, kRed);
        ASSERT_EQ(int(grey.size()), c.greyLines) << c.what;
        ASSERT_EQ(int(red.size()), c.redLines) << c.what;
        EXPECT_EQ(Texts(draws, 0xFFFFFF).size(), 1u) << c.what << ": the name";
        EXPECT_EQ(Texts(draws, 0xEEEEEE).size(), 1u) << c.what << ": the description";

        // COST first, 0.02 + 1.5 lines below the name; the others a line of 1.1 x its size apart.
        const float H = 320, nameY = shop().cardY + 1.5f * shop().cardGap;
        const float costY = nameY + (0.02f + 1.5f * 0.063f) * H, step = 1.1f * 0.063f * H;
        EXPECT_NEAR(BoxOf(*grey[0]).CentreY(), costY + 0.5f, 0.01f) << c.what;
        // The text renderer sets glyphs half a pixel left of the pen.
        EXPECT_NEAR(BoxOf(*grey[0]).left, shop().centreX + 2 * shop().cardGap + shop().iconSize - 0.5f, 0.01f)
            << c.what;
        // A red line is the status under the cost; with no red line, the second grey one takes
        // that place. A card with the cost alone has neither, and the check is skipped.
        const glrec::DrawCall* second = red.empty() ? (grey.size() > 1 ? grey[1] : nullptr) : red[0];
        if (second) {
            EXPECT_NEAR(BoxOf(*second).CentreY(), costY + step + 0.5f, 0.01f) << c.what;
        }
    }
}

TEST_F(UpgradeScreenTest, CardsAreDrawnInTheirColoursAndDimAwayFromTheMiddle) {
    Open();
    const UpgradeEntry& upgrade = Select("shield");
    std::vector<glrec::DrawCall> draws = DrawShop();

    const auto panels = Pictures(draws, "upgrade_panel.png");
    ASSERT_EQ(panels.size(), 3u) << "the middle card and one on each side; the next ones are off the screen";
    // The middle card is drawn before its neighbours, so the first panel is the selected card's.
    const Box panel = hudtest::PictureBox(*panels[0]);
    const float cx = shop().centreX + shop().cardWidth / 2, cy = shop().cardY + shop().cardHeight / 2;
    // The panel picture is 512 wide around a card of 310, so it reaches from -16 to 496 about the
    // centre at 240. Neighbours are 322 away and partly visible; the cards after them, 644 away,
    // begin at 628, beyond the screen's 480.
    EXPECT_NEAR(panel.left, cx - 256, 0.01f);
    EXPECT_NEAR(panel.right, cx + 256, 0.01f);
    EXPECT_NEAR(panel.top, cy - 128, 0.01f);
    EXPECT_NEAR(panel.bottom, cy + 128, 0.01f);
    EXPECT_EQ(ColourOf(*panels[0]), upgrade.color);
    EXPECT_FLOAT_EQ(AlphaOf(*panels[0]), 0.9f);

    const auto icons = Pictures(draws, "shield.png");
    ASSERT_EQ(icons.size(), 1u);
    const Box icon = BoxOf(*icons[0]);
    EXPECT_NEAR(icon.left, shop().centreX + 12, 0.01f);
    EXPECT_NEAR(icon.top, shop().cardY + 36, 0.01f);
    EXPECT_NEAR(icon.Width(), 60, 0.01f);
    EXPECT_NEAR(icon.Height(), 60, 0.01f);
    EXPECT_FLOAT_EQ(AlphaOf(*icons[0]), 1.0f);
    // The next index is taken without wrapping, so shield must not be the last entry. Only the
    // right neighbour is looked at, because the left one's icon is off the screen.
    const auto neighbour = Pictures(draws, entries()[size_t(shop().selected) + 1]->id + ".png");
    ASSERT_EQ(neighbour.size(), 1u);
    EXPECT_FLOAT_EQ(AlphaOf(*neighbour[0]), 0.4f) << "a card away from the middle";

    // The middle card is drawn first, so its button is the first.
    const auto buttons = Pictures(draws, "upgrade_buy.png");
    ASSERT_FALSE(buttons.empty());
    const Box button = hudtest::PictureBox(*buttons[0]);
    EXPECT_NEAR(button.left, 140, 0.01f);
    EXPECT_NEAR(button.right, 340, 0.01f);
    EXPECT_NEAR(button.top, 232, 0.01f);
    EXPECT_NEAR(button.bottom, 312, 0.01f);

    const auto highlights = Pictures(draws, "upgrade_panel_highlight.png");
    ASSERT_EQ(highlights.size(), 3u);
    EXPECT_NEAR(hudtest::PictureBox(*highlights[0]).left, panel.left, 0.01f);
    EXPECT_FLOAT_EQ(AlphaOf(*highlights[0]), 0.35f);

    // Half-way through a swipe the middle card stands half a card off and is half as bright.
    shop().dragOffset = shop().cardWidth / 2;
    shop().dragging = true;
    draws = DrawShop();
    ASSERT_EQ(Pictures(draws, "shield.png").size(), 1u);
    // Brightness does not fall evenly from 1.0 to the neighbour's 0.4 over a whole pitch, which
    // would give about 0.7 here.
    EXPECT_FLOAT_EQ(AlphaOf(*Pictures(draws, "shield.png")[0]), 0.5f);
    // The icon's left edge comes to 85 - 155 + 12 = -58. Being 60 wide, it still has 2 pixels on
    // the screen and is therefore drawn.
    EXPECT_NEAR(BoxOf(*Pictures(draws, "shield.png")[0]).left, shop().centreX - 155 + 12, 0.01f);

    // Too poor: grey panel, the disabled icon, no button.
    shop().dragOffset = 0;
    // A whole unit short, because a shortfall of only a fraction could still buy.
    base->resources = upgrade.cost - 1;
    draws = DrawShop();
    ASSERT_FALSE(Pictures(draws, "upgrade_panel.png").empty());
    EXPECT_EQ(ColourOf(*Pictures(draws, "upgrade_panel.png")[0]), 0x888888u);
    EXPECT_TRUE(Pictures(draws, "shield.png").empty());
    EXPECT_EQ(Pictures(draws, "shield_disabled.png").size(), 1u);
    // Taken from the middle card alone: in the full shop a cheaper neighbour could still show its
    // own button.
    EXPECT_EQ(Pictures(DrawMiddleCard(), "upgrade_buy.png").size(), 0u);
}

TEST_F(UpgradeScreenTest, AnEmptiedCatalogueShowsNoCardAndSellsNothing) {
    // Everything gone but one upgrade that sells once: buying it empties the catalogue.
    UpgradeManager& catalogue = *game->upgradeManager;
    while (!catalogue.entries.empty()) catalogue.Remove(catalogue.entries.front());
    // Parse fills the list just emptied. With a limit of 1, the first purchase uses the upgrade up
    // and takes it out again.
    catalogue.Parse("<upgrades><upgrade id=\"radar_color\"><name>Colour Radar</name>"
                    "<cost>10</cost><limit>1</limit></upgrade></upgrades>");
    ASSERT_EQ(catalogue.entries.size(), 1u);
    Open();
    Tap(BuyX(), BuyY());
    ASSERT_TRUE(catalogue.entries.empty());
    EXPECT_TRUE(game->radar.colourBlips);
    EXPECT_EQ(base->resources, 990.0f);

    // Outlasts the cooldown, so that the taps below are refused for want of a card and not because
    // of the purchase just made.
    Step(0.5f);
    recording->sounds.clear();
    const std::vector<glrec::DrawCall> draws = DrawShop();
    EXPECT_TRUE(Pictures(draws, "upgrade_panel.png").empty());
    EXPECT_TRUE(Pictures(draws, "upgrade_buy.png").empty());
    EXPECT_FALSE(Texts(draws, 0xFFFFFF).empty()) << "the title still shows";
    Swipe(300, 100);
    Swipe(100, 300);
    Tap(BuyX(), BuyY());
    // With no cards, a wrap computed modulo their number would divide by zero, so the swipes must
    // leave the index alone.
    EXPECT_EQ(shop().selected, 0);
    EXPECT_TRUE(recording->sounds.empty());
    EXPECT_EQ(base->resources, 990.0f);

    // Nor does a shop with no catalogue at all.
    shop().SetCatalogue(nullptr);
    EXPECT_TRUE(Pictures(DrawShop(), "upgrade_panel.png").empty());
    // The shop's pointer is null now, so taps and swipes must cope without reading a list at all.
    Tap(BuyX(), BuyY());
    Swipe(300, 100);
    EXPECT_TRUE(recording->sounds.empty());
}

TEST_F(UpgradeScreenTest, BuyingTheLastUnitOfTheLastCardBringsTheFirstToTheMiddle) {
    Open();
    UpgradeEntry& last = *entries().back();
    // Rules out a limit of 0, which would make the count below negative.
    ASSERT_GT(last.limit, 1);
    // One purchase short of the limit: with a limit of 3 it stands at 2, and a single tap
    // completes it. The tap takes the entry out of the catalogue, so last must not be used after
    // it.
    last.purchases = last.limit - 1;
    const size_t count = entries().size();
    shop().selected = int32_t(count - 1);
    Tap(BuyX(), BuyY());
    ASSERT_EQ(entries().size(), count - 1) << "its limit reached, it left the catalogue";
    // The index was count - 1, which is now one past the end. With 8 cards, index 7 has no card
    // among the 7 left and must come round to 0.
    EXPECT_EQ(shop().selected, 0);
    const std::vector<glrec::DrawCall> draws = DrawShop();
    const auto icons = Pictures(draws, entries()[0]->id + ".png");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NEAR(BoxOf(*icons[0]).left, shop().centreX + shop().cardGap, 0.01f);
}

TEST_F(UpgradeScreenTest, AnIdThatIsNoPlainNameFetchesNoPicture) {
    Open();
    UpgradeEntry& upgrade = Select("rockets");
    // This first draw loads the pictures on show, so any growth of the cache afterwards can only
    // come from the changed id.
    DrawShop();
    upgrade.id = "../Config/upgrades_0";
    const size_t cached = game->renderer.textures.size();
    DrawShop();
    // The size must stay exactly the same: a failed lookup may not leave an entry behind either.
    EXPECT_EQ(game->renderer.textures.size(), cached);
    upgrade.id = "rockets";
}

}  // namespace
