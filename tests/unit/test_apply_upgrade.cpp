// A purchase changes the bunker, its weapons or the radar, is recorded when it lasts, and is
// counted by the catalogue, which may drop the entry at its limit.
#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "game_fixture.h"

namespace {

// Each test puts entries of its own into the running game's catalogue and buys them through the
// game, so a purchase goes through the same counting and removal as a shipped entry.
class ApplyUpgradeTest : public GameFixture {
protected:
    // A catalogue entry of the given id and value, held by the game's catalogue.
    UpgradeEntry* Entry(const std::string& id, const std::string& var1, int32_t limit = -1) {
        // Two lists hold the pointer: the catalogue, which owns the entry, and `made`, which only
        // lets a test look at its entries afterwards. Do not delete through `made`.
        auto* entry = new UpgradeEntry;
        entry->id = id;
        entry->var1 = var1;
        entry->limit = limit;
        entry->SetCost(10);
        game->upgradeManager->entries.push_back(entry);
        made.push_back(entry);
        return entry;
    }
    Base& base() { return *game->base; }
    Weapon& weapon(int i) { return *base().GetWeapon(i); }

    std::vector<UpgradeEntry*> made;  // owned by the game's catalogue
};

TEST_F(ApplyUpgradeTest, EachIdChangesWhatItNamesAndLastingOnesAreRecorded) {
    StartQuiet(0);
    // Half integrity leaves room for the repair below: 0.5 plus 25 % gives 0.75, short of the full
    // value where a cap could hide the amount.
    base().SetIntegrityFraction(0.5f);
    // The rates and ammunition are read before the first purchase because the checks compare
    // against these starting values, not fixed numbers.
    const float regen = base().shieldRegen, mining = base().miningRate,
                recycling = base().recyclingRate;
    const int rockets = weapon(Base::kRocketLauncher).GetAmmo(),
              emps = weapon(Base::kEmpGenerator).GetAmmo(), nukes = weapon(Base::kNukeLauncher).GetAmmo();

    game->ApplyUpgrade(Entry("bunker", "25"));
    EXPECT_FLOAT_EQ(base().GetIntegrityFraction(), 0.75f);
    game->ApplyUpgrade(Entry("shield", "25"));
    EXPECT_FLOAT_EQ(base().shieldRegen, regen + 0.25f * Base::kShieldRegenBase);
    game->ApplyUpgrade(Entry("rockets", "5.9"));
    EXPECT_EQ(weapon(Base::kRocketLauncher).GetAmmo(), rockets + 5) << "the value truncated";
    game->ApplyUpgrade(Entry("emps", "2"));
    EXPECT_EQ(weapon(Base::kEmpGenerator).GetAmmo(), emps + 2);
    game->ApplyUpgrade(Entry("nukes", "7"));
    EXPECT_EQ(weapon(Base::kNukeLauncher).GetAmmo(), nukes + 1) << "one nuke whatever the value";
    game->ApplyUpgrade(Entry("weapon_upgrade", ""));
    EXPECT_EQ(static_cast<Weapon1&>(weapon(Base::kPrimaryGun)).level, 2);
    game->ApplyUpgrade(Entry("radar_distance", ""));
    EXPECT_EQ(game->radar.level, 1);
    game->ApplyUpgrade(Entry("radar_color", ""));
    EXPECT_TRUE(game->radar.colourBlips);
    // The two rates grow differently: 20 multiplies the recycling rate by 1.2, while 10 adds a
    // flat 0.1 to the mining rate.
    game->ApplyUpgrade(Entry("recycling", "20"));
    EXPECT_FLOAT_EQ(base().recyclingRate, recycling * 1.2f);
    game->ApplyUpgrade(Entry("mining", "10"));
    EXPECT_FLOAT_EQ(base().miningRate, mining + 0.1f);
    // An id that names nothing and a null entry must both pass through without effect; the list
    // checked below would show a stray record.
    game->ApplyUpgrade(Entry("no_such_upgrade", "50"));
    game->ApplyUpgrade(nullptr);

    // The order is that of purchase. The repair and the three kinds of ammunition are absent
    // because they are used up rather than lasting.
    EXPECT_EQ(game->purchasedUpgrades,
              (std::vector<std::string>{"shield", "weapon_upgrade", "radar_distance", "radar_color",
                                        "recycling", "mining"}));
    // This covers the unknown id too: it changes nothing and is not recorded, yet its purchase is
    // counted.
    for (UpgradeEntry* e : made) EXPECT_EQ(e->purchases, 1) << e->id << ": counted by the catalogue";
}

TEST_F(ApplyUpgradeTest, TheIdIsRecordedEvenWhenThePurchaseRemovesTheEntry) {
    StartQuiet(0);
    // With a limit of 1 the first purchase already reaches it, so the entry leaves the catalogue
    // during the call. From then on the test looks only at the catalogue's size and the recorded
    // id, not at the entry.
    UpgradeEntry* entry = Entry("radar_color", "", 1);
    const size_t before = game->upgradeManager->entries.size();
    game->ApplyUpgrade(entry);
    EXPECT_EQ(game->upgradeManager->entries.size(), before - 1) << "removed at its limit";
    EXPECT_EQ(game->purchasedUpgrades, std::vector<std::string>{"radar_color"});
}

TEST_F(ApplyUpgradeTest, ByNameFindsTheShippedEntry) {
    StartQuiet(0);
    const int rockets = weapon(Base::kRocketLauncher).GetAmmo();
    UpgradeEntry* shipped = game->upgradeManager->Find("rockets");
    ASSERT_NE(shipped, nullptr);
    game->ApplyUpgradeByName("rockets");
    // The expected gain is parsed from the shipped entry and truncated like the game's own, so a
    // change to the shipped value does not break the test.
    EXPECT_EQ(weapon(Base::kRocketLauncher).GetAmmo(), rockets + int(std::strtod(shipped->var1.c_str(), nullptr)));
    // No entry has this name; the call only has to return.
    game->ApplyUpgradeByName("nothing_like_it");
}

}  // namespace

// Values no count can hold: a pack of them fills the launcher as far as it goes and a second
// one keeps it full; nothing wraps round to an empty launcher, and nothing is undefined.
TEST_F(ApplyUpgradeTest, ExtremeValuesNeverEmptyTheLauncher) {
    StartQuiet(0);
    for (const char* value : {"2147483647", "1e38", "9223372036854775807"}) {
        weapon(Base::kRocketLauncher).SetAmmo(3);
        game->ApplyUpgrade(Entry("rockets", value));
        game->ApplyUpgrade(Entry("rockets", value));
        EXPECT_GE(weapon(Base::kRocketLauncher).GetAmmo(), 1000) << value;
    }
    // NaN, an infinity (no count a file means) and negative counts add nothing.
    for (const char* value : {"nan", "inf", "-1e38", "-5"}) {
        weapon(Base::kRocketLauncher).SetAmmo(3);
        game->ApplyUpgrade(Entry("rockets", value));
        EXPECT_EQ(weapon(Base::kRocketLauncher).GetAmmo(), 3) << value;
    }
}
