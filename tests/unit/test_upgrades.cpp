// The upgrade catalogue: reading the file by the data files' convention (VAR1 shown only when
// var1 follows the description, numbers read from the start of their text, hostile numbers
// kept harmless), the purchase rules (a linear price rise, the onslaught nuke surcharge,
// removal at the limit, the bunker card that has nothing to sell while the bunker is whole),
// and the two catalogues that ship with the game.
#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string InCatalogue(const std::string& upgrades) {
    return "<upgrades>" + upgrades + "</upgrades>";
}

// A catalogue read from text, as Load hands the text of a file on.
class ParsedCatalogue {
public:
    explicit ParsedCatalogue(const std::string& upgrades) {
        parsed = manager.Parse(InCatalogue(upgrades));
    }
    UpgradeEntry& Only() {
        EXPECT_EQ(manager.entries.size(), 1u);
        static UpgradeEntry none;
        return manager.entries.empty() ? none : *manager.entries[0];
    }
    UpgradeManager manager;
    bool parsed = false;
};

std::vector<std::string> Ids(const UpgradeManager& m) {
    std::vector<std::string> ids;
    for (const UpgradeEntry* e : m.entries) ids.push_back(e->id);
    return ids;
}

// ---- Reading ----

TEST(UpgradeCatalogue, ReadsEveryFieldOfEveryUpgradeInFileOrder) {
    ParsedCatalogue c(
        "<upgrade id=\"rockets\"><name>Rocket Pack</name><description>Adds VAR1 rockets."
        "</description><cost>25.5</cost><cost_increase>0.2</cost_increase><limit>4</limit>"
        "<var1>5</var1><color>FF9933</color></upgrade>"
        "<upgrade id=\"radar_color\"/>");
    ASSERT_TRUE(c.parsed);
    ASSERT_EQ(Ids(c.manager), (std::vector<std::string>{"rockets", "radar_color"}));
    const UpgradeEntry& r = *c.manager.entries[0];
    EXPECT_EQ(r.name, "Rocket Pack");
    EXPECT_EQ(r.description, "Adds 5 rockets.");
    EXPECT_FLOAT_EQ(r.cost, 25.5f);
    EXPECT_FLOAT_EQ(r.baseCost, 25.5f);
    EXPECT_FLOAT_EQ(r.costIncrease, 0.2f);
    EXPECT_EQ(r.limit, 4);
    EXPECT_EQ(r.var1, "5");
    EXPECT_EQ(r.purchases, 0);
    EXPECT_EQ(r.color, 0xFF9933u);
    // Every element missing: the initial values.
    const UpgradeEntry& bare = *c.manager.entries[1];
    EXPECT_EQ(bare.name, "");
    EXPECT_EQ(bare.cost, 0);
    EXPECT_EQ(bare.limit, -1);
    EXPECT_EQ(bare.color, 0xFFFFFFu);
}

TEST(UpgradeCatalogue, Var1ReplacesTheFirstVar1OnlyWhenItFollowsTheDescription) {
    struct Case {
        const char* children;
        const char* description;
    } const cases[] = {
        {"<description>Adds VAR1 rockets.</description><var1>5</var1>", "Adds 5 rockets."},
        {"<var1>5</var1><description>Adds VAR1 rockets.</description>", "Adds VAR1 rockets."},
        {"<description>VAR1 and VAR1</description><var1>5</var1>", "5 and VAR1"},
        {"<description>VAR1 and VAR1</description><var1>5</var1><var1>6</var1>", "5 and 6"},
        {"<description>No value here.</description><var1>5</var1>", "No value here."},
        {"<description>VAR 1, var1</description><var1>5</var1>", "VAR 1, var1"},
        {"<description>Mines VAR1%.</description><var1></var1>", "Mines %."},
    };
    for (const Case& k : cases) {
        ParsedCatalogue c("<upgrade id=\"x\">" + std::string(k.children) + "</upgrade>");
        EXPECT_EQ(c.Only().description, k.description) << k.children;
    }
}

TEST(UpgradeCatalogue, NumbersReadFromTheStartOfTheirTextAndStayHarmless) {
    struct Case {
        const char* element;
        const char* text;
        float cost, costIncrease;
        int32_t limit;
        uint32_t color;
    } const cases[] = {
        {"cost", "  150 resources", 150, 0, -1, 0xFFFFFF},
        {"cost", "cheap", 0, 0, -1, 0xFFFFFF},
        {"cost", "inf", 0, 0, -1, 0xFFFFFF},
        {"cost", "nan", 0, 0, -1, 0xFFFFFF},
        {"cost", "1e300", 0, 0, -1, 0xFFFFFF},
        {"cost_increase", "0.5x", 0, 0.5f, -1, 0xFFFFFF},
        {"limit", "2.7", 0, 0, 2, 0xFFFFFF},
        {"limit", "", 0, 0, 0, 0xFFFFFF},
        {"limit", "99999999999", 0, 0, UpgradeEntry::kMaxLimit, 0xFFFFFF},
        {"limit", "-99999999999", 0, 0, -1, 0xFFFFFF},
        {"limit", "-7", 0, 0, -1, 0xFFFFFF},
        {"cost", "1e38", UpgradeEntry::kMaxCost, 0, -1, 0xFFFFFF},
        {"cost", "-40", 0, 0, -1, 0xFFFFFF},
        {"cost_increase", "-1e30", 0, -UpgradeEntry::kMaxCostIncrease, -1, 0xFFFFFF},
        {"color", "ff8800", 0, 0, -1, 0xFF8800},
        {"color", "0x12ab34", 0, 0, -1, 0x12AB34},
        {"color", "1ABCDEF", 0, 0, -1, 0xABCDEF},
        {"color", "purple", 0, 0, -1, 0xFFFFFF},
        {"color", "", 0, 0, -1, 0xFFFFFF},
    };
    for (const Case& k : cases) {
        const std::string e = k.element;
        ParsedCatalogue c("<upgrade id=\"x\"><" + e + ">" + k.text + "</" + e + "></upgrade>");
        const UpgradeEntry& u = c.Only();
        EXPECT_FLOAT_EQ(u.cost, k.cost) << e << " " << k.text;
        EXPECT_FLOAT_EQ(u.baseCost, k.cost) << e << " " << k.text;
        EXPECT_FLOAT_EQ(u.costIncrease, k.costIncrease) << e << " " << k.text;
        EXPECT_EQ(u.limit, k.limit) << e << " " << k.text;
        EXPECT_EQ(u.color, k.color) << e << " " << k.text;
    }
}

TEST(UpgradeCatalogue, FollowsTheDataFilesConventionForChildren) {
    // A list whose first node is a comment or text yields nothing at all.
    EXPECT_TRUE(ParsedCatalogue("<!-- prices --><upgrade id=\"a\"/>").manager.entries.empty());
    EXPECT_TRUE(ParsedCatalogue("remark<upgrade id=\"a\"/>").manager.entries.empty());
    // Later comments and other elements are skipped; an upgrade without an id has an empty one.
    ParsedCatalogue later(
        "<comment>prices</comment><upgrade id=\"a\"/><!-- b --><shop id=\"s\"/>"
        "<upgrade><name>Nameless</name></upgrade>");
    EXPECT_EQ(Ids(later.manager), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(later.manager.entries[1]->name, "Nameless");
    // The same inside an upgrade: the entry is made, but its values stay hidden.
    ParsedCatalogue hidden("<upgrade id=\"a\"><!-- x --><cost>10</cost></upgrade>");
    EXPECT_EQ(hidden.Only().id, "a");
    EXPECT_EQ(hidden.Only().cost, 0);
    ParsedCatalogue unknown("<upgrade id=\"a\"><price>9</price><cost>10</cost></upgrade>");
    EXPECT_EQ(unknown.Only().cost, 10);
}

TEST(UpgradeCatalogue, ParseTellsWhetherTheTextHadARoot) {
    UpgradeManager m;
    EXPECT_FALSE(m.Parse(""));
    EXPECT_FALSE(m.Parse("<upgrades><upgrade id=\"a\">"));
    EXPECT_FALSE(m.Parse("<!-- nothing -->"));
    EXPECT_TRUE(m.entries.empty());
    EXPECT_TRUE(m.Parse("<upgrades/>"));
    // A second text adds to the entries already held.
    EXPECT_TRUE(m.Parse(InCatalogue("<upgrade id=\"a\"/>")));
    EXPECT_TRUE(m.Parse(InCatalogue("<upgrade id=\"b\"/>")));
    EXPECT_EQ(Ids(m), (std::vector<std::string>{"a", "b"}));
}

// ---- Purchases (no game: the campaign's rules) ----

TEST(UpgradePurchases, ThePriceRisesByTheSameStepEveryTime) {
    ParsedCatalogue c("<upgrade id=\"shield\"><cost>100</cost><cost_increase>0.5</cost_increase>"
                      "</upgrade>");
    UpgradeEntry* e = c.manager.Find("shield");
    ASSERT_NE(e, nullptr);
    for (float expected : {150.0f, 200.0f, 250.0f}) {
        c.manager.OnPurchased(e);
        EXPECT_FLOAT_EQ(e->cost, expected);
    }
    EXPECT_EQ(e->purchases, 3);
    EXPECT_FLOAT_EQ(e->baseCost, 100);
}

TEST(UpgradePurchases, AnEntryGoesAtItsLimitAndTheOthersKeepTheirOrder) {
    ParsedCatalogue c("<upgrade id=\"a\"/><upgrade id=\"mining\"><limit>3</limit></upgrade>"
                      "<upgrade id=\"b\"/>");
    UpgradeEntry* mining = c.manager.Find("mining");
    ASSERT_NE(mining, nullptr);
    for (int32_t left : {3, 2, 1}) {
        EXPECT_EQ(c.manager.GetRemaining(mining), left);
        c.manager.OnPurchased(mining);
    }
    EXPECT_EQ(c.manager.Find("mining"), nullptr);
    EXPECT_EQ(Ids(c.manager), (std::vector<std::string>{"a", "b"}));
}

TEST(UpgradePurchases, UnlimitedEntriesStayOnOffer) {
    // -1 and any other negative limit are unlimited; 0 offers nothing and is never removed.
    struct Case {
        const char* limit;
        int32_t remaining;
    } const cases[] = {{"", -1}, {"<limit>-1</limit>", -1}, {"<limit>-7</limit>", -1},
                       {"<limit>0</limit>", 0}};
    for (const Case& k : cases) {
        ParsedCatalogue c("<upgrade id=\"rockets\">" + std::string(k.limit) + "</upgrade>");
        UpgradeEntry* e = c.manager.Find("rockets");
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < 20; ++i) c.manager.OnPurchased(e);
        ASSERT_EQ(c.manager.Find("rockets"), e) << k.limit;
        EXPECT_EQ(c.manager.GetRemaining(e), k.remaining) << k.limit;
        EXPECT_EQ(e->purchases, 20);
    }
}

TEST(UpgradePurchases, OnlyEntriesOfTheCatalogueAreRemoved) {
    ParsedCatalogue c("<upgrade id=\"a\"/>");
    UpgradeEntry stranger;
    stranger.id = "a";
    stranger.limit = 1;
    c.manager.OnPurchased(&stranger);  // would free memory the catalogue never owned
    c.manager.Remove(&stranger);
    c.manager.Remove(nullptr);
    c.manager.OnPurchased(nullptr);
    EXPECT_EQ(stranger.purchases, 1);
    EXPECT_EQ(Ids(c.manager), (std::vector<std::string>{"a"}));
    EXPECT_EQ(c.manager.GetRemaining(nullptr), 0);
}

// ---- Purchases in a game ----

class UpgradeGameTest : public GameFixture {};

TEST_F(UpgradeGameTest, NukesGrowDearerByTheSurchargeOnlyInOnslaught) {
    struct Case {
        int mode;
        const char* id;
        float after1, after2;
    } const cases[] = {
        {Game::kModeOnslaught, "nukes", 350, 400},
        {Game::kModeCampaign, "nukes", 300, 300},
        {Game::kModeOnslaught, "emps", 300, 300},
    };
    for (const Case& k : cases) {
        Start(k.mode);
        ParsedCatalogue c("<upgrade id=\"" + std::string(k.id) +
                          "\"><cost>300</cost><cost_increase>0</cost_increase></upgrade>");
        UpgradeEntry* e = c.manager.Find(k.id);
        ASSERT_NE(e, nullptr);
        c.manager.OnPurchased(e);
        EXPECT_FLOAT_EQ(e->cost, k.after1) << k.mode << " " << k.id;
        c.manager.OnPurchased(e);
        EXPECT_FLOAT_EQ(e->cost, k.after2) << k.mode << " " << k.id;
    }
}

TEST_F(UpgradeGameTest, TheBunkerCardHasNothingToSellWhileTheBunkerIsWhole) {
    Start(Game::kModeCampaign);
    ParsedCatalogue c("<upgrade id=\"bunker\"><limit>5</limit></upgrade>"
                      "<upgrade id=\"bunker\"/><upgrade id=\"shield\"><limit>5</limit></upgrade>");
    UpgradeEntry* limited = c.manager.entries[0];
    UpgradeEntry* unlimited = c.manager.entries[1];
    UpgradeEntry* shield = c.manager.entries[2];
    ASSERT_NE(game->base, nullptr);
    EXPECT_EQ(c.manager.GetRemaining(limited), 0);
    EXPECT_EQ(c.manager.GetRemaining(unlimited), 0);
    EXPECT_EQ(c.manager.GetRemaining(shield), 5);

    game->base->SetIntegrityFraction(0.6f);
    EXPECT_EQ(c.manager.GetRemaining(limited), 5);
    EXPECT_EQ(c.manager.GetRemaining(unlimited), -1);

    game->base->Repair(0.5f);  // back to full, not above it
    EXPECT_EQ(c.manager.GetRemaining(limited), 0);
    EXPECT_EQ(c.manager.GetRemaining(unlimited), 0);
}

// ---- The shipped catalogues ----

const char* const kAllIds[] = {"bunker",         "shield",         "rockets",     "emps",
                               "nukes",          "weapon_upgrade", "radar_distance",
                               "radar_color",    "recycling",      "mining"};
// The upgrades whose effect has a size, shown through VAR1 in their descriptions.
const std::set<std::string> kValued = {"bunker", "shield", "rockets", "emps", "recycling",
                                       "mining"};

// What a player who plays well earns in a campaign wave (mining while it runs, recycling every
// kill), worked out from the shipped waves: early, late, and all waves before the last.
constexpr float kEarlyWaveIncome = 80;
constexpr float kLateWaveIncome = 170;
constexpr float kCampaignIncome = 1700;

class ShippedCatalogueTest : public GameFixture, public testing::WithParamInterface<int> {};

TEST_P(ShippedCatalogueTest, OffersAllTenUpgradesEachFullyDescribed) {
    Start(GetParam());
    const UpgradeManager& m = *game->upgradeManager;
    std::vector<std::string> ids = Ids(m);
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> expected(std::begin(kAllIds), std::end(kAllIds));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);

    for (const UpgradeEntry* e : m.entries) {
        EXPECT_FALSE(e->name.empty()) << e->id;
        EXPECT_FALSE(e->description.empty()) << e->id;
        EXPECT_EQ(e->description.find("VAR1"), std::string::npos) << e->id;
        EXPECT_NE(e->color, 0xFFFFFFu) << e->id << ": a colour of its own";
        if (kValued.count(e->id)) {
            EXPECT_GT(std::strtod(e->var1.c_str(), nullptr), 0) << e->id;
            EXPECT_NE(e->description.find(e->var1), std::string::npos) << e->id;
        } else {
            EXPECT_TRUE(e->var1.empty()) << e->id << ": its effect has no size to show";
        }
    }
}

TEST_P(ShippedCatalogueTest, LimitsBelongToTheUpgradesThatLast) {
    Start(GetParam());
    const std::map<std::string, int32_t> exact = {
        {"weapon_upgrade", 2},  // the gun climbs from level 1 to 2 to 4, and no further
        {"radar_distance", 1}, {"radar_color", 1},
        {"bunker", -1}, {"rockets", -1}, {"emps", -1}, {"nukes", -1},
    };
    for (const UpgradeEntry* e : game->upgradeManager->entries) {
        const auto found = exact.find(e->id);
        if (found != exact.end()) EXPECT_EQ(e->limit, found->second) << e->id;
        else EXPECT_GT(e->limit, 1) << e->id << ": a lasting upgrade bought a few times";
    }
}

TEST_P(ShippedCatalogueTest, PricesFitWhatAWaveEarns) {
    Start(GetParam());
    float cheapest = std::numeric_limits<float>::max();
    float lasting = 0;  // every lasting upgrade bought up to its limit
    for (UpgradeEntry* e : game->upgradeManager->entries) {
        EXPECT_GT(e->cost, 0) << e->id;
        EXPECT_GE(e->costIncrease, 0) << e->id;
        // Anything is within reach of one late wave's earnings, nothing a gift.
        EXPECT_LE(e->cost, kLateWaveIncome * 0.75f) << e->id;
        EXPECT_GE(e->cost, kEarlyWaveIncome / 4) << e->id;
        cheapest = std::min(cheapest, e->cost);
        for (int32_t i = 0; i < e->limit; ++i) lasting += e->baseCost * (1 + i * e->costIncrease);
    }
    // The first wave buys something; the lasting upgrades take most of a campaign, but no
    // more than it pays.
    EXPECT_LE(cheapest, kEarlyWaveIncome / 2);
    EXPECT_GT(lasting, kCampaignIncome / 2);
    EXPECT_LT(lasting, kCampaignIncome);
}

TEST_P(ShippedCatalogueTest, EachNukeCostsMoreThanTheLast) {
    Start(GetParam());
    UpgradeManager& m = *game->upgradeManager;
    UpgradeEntry* nukes = m.Find("nukes");
    ASSERT_NE(nukes, nullptr);
    // Onslaught's nukes grow dearer by the surcharge at least, whatever the file's own rise.
    const float leastRise =
        GetParam() == Game::kModeOnslaught ? UpgradeManager::kOnslaughtNukeSurcharge : 1;
    for (int i = 0; i < 4; ++i) {
        const float before = nukes->cost;
        m.OnPurchased(nukes);
        ASSERT_EQ(m.Find("nukes"), nukes);
        EXPECT_GE(nukes->cost - before, leastRise) << "purchase " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShippedCatalogueTest,
                         testing::Values(Game::kModeCampaign, Game::kModeOnslaught),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == Game::kModeCampaign ? "Campaign" : "Onslaught";
                         });

}  // namespace
