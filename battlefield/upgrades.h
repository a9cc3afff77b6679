// The catalogue of upgrades the player can buy between waves: one entry per upgrade of the
// mode's file ("upgrades_0" campaign, "upgrades_1" onslaught), in file order, each with its
// price, purchase count and limit. The catalogue owns its entries; OnPurchased may delete one
// (at its limit), so a caller copies what it still needs of an entry before calling it. What
// a purchase changes on the battlefield is the game's (ApplyUpgrade), keyed by the entry's id.
#pragma once

#include "engine/xml_object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One upgrade on offer; a plain record, made and owned by the catalogue.
struct UpgradeEntry {
    // The ranges a catalogue's numbers are held to when read: far beyond any price, limit or
    // value a catalogue means, and small enough that no sum of them leaves the float or
    // integer range it is kept in.
    static constexpr float kMaxCost = 1.0e9f;
    static constexpr float kMaxCostIncrease = 1.0e3f;
    static constexpr int32_t kMaxLimit = 1000000;
    static constexpr float kMaxValue = 1.0e4f;  // var1: a percentage or a count

    std::string id;
    std::string name;
    std::string description;
    float cost = 0;
    float baseCost = 0;
    float costIncrease = 0;  // price rise per purchase, as a multiple of baseCost
    int32_t limit = -1;      // -1: unlimited
    std::string var1;        // the upgrade's value as text (percent or count)
    int32_t purchases = 0;
    uint32_t color = 0xFFFFFF;

    void SetName(const std::string& text) { name = text; }
    void SetDescription(const std::string& text) { description = text; }
    // The load-time price is kept apart: every purchase raises the price by the same step.
    void SetCost(float c) { cost = c; baseCost = c; }
    void SetCostIncrease(float increase) { costIncrease = increase; }
    void SetLimit(int32_t purchasesAllowed) { limit = purchasesAllowed; }
    // Also shows the value in place of the first "VAR1" of the description set so far, so a
    // file must give "var1" after "description" for the text to carry it.
    void SetVar1(const std::string& text);
    // var1 read as a decimal number, held to [0, kMaxValue]; NaN, an infinity or text that is
    // no number reads as 0.
    float Value() const;
};

// The upgrade catalogue of the current mode; the game owns it and makes a new one per game.
class UpgradeManager : public XMLBasedObject {
public:
    // The onslaught surcharge on every nuke bought, on top of the entry's own price rise.
    static constexpr float kOnslaughtNukeSurcharge = 50.0f;

    UpgradeManager() = default;
    ~UpgradeManager() override;

    // Appends the file's "upgrade" elements as entries, in document order; false when the
    // text holds no root element.
    bool Parse(const std::string& xmlText) override;
    // One "upgrade" element as text: appends its entry (nothing without a root element).
    void ParseUpgrade(const std::string& text);

    // The first entry with that id, or null.
    UpgradeEntry* Find(std::string_view id) const;
    // Deletes the entry if the catalogue holds it, keeping the others in order.
    void Remove(UpgradeEntry* entry);
    // Purchases left: -1 unlimited, else 0 or more; 0 for "bunker" while the current bunker
    // is at full integrity (there is nothing to repair).
    int32_t GetRemaining(const UpgradeEntry* entry) const;
    // A purchase's bookkeeping once the game has applied it: the count, the linear price
    // rise (with the onslaught nuke surcharge), and at the limit the entry is removed and
    // deleted.
    void OnPurchased(UpgradeEntry* entry);

    std::vector<UpgradeEntry*> entries;  // owned, in file order

private:
    UpgradeManager(const UpgradeManager&) = delete;
    UpgradeManager& operator=(const UpgradeManager&) = delete;
};
