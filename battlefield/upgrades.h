// The catalogue of upgrades the player can buy between waves, one entry per upgrade in file
// order. Minimal form for now: it holds entries but reads no file; the upgrades issue adds that.
#pragma once

#include "engine/xml_object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One upgrade on offer, with its price and purchase count; owned by the catalogue.
struct UpgradeEntry {
    std::string id;
    std::string name;
    std::string description;
    float cost = 0;
    float baseCost = 0;
    float costIncrease = 0;  // price rise per purchase, as a multiple of baseCost
    int32_t limit = -1;      // -1: unlimited
    std::string var1;
    int32_t purchases = 0;
    uint32_t color = 0xFFFFFF;
};

// The upgrade catalogue of the current mode; owns its entries.
class UpgradeManager : public XMLBasedObject {
public:
    UpgradeManager() = default;
    ~UpgradeManager() override {
        for (UpgradeEntry* entry : entries) delete entry;
    }

    // The first entry with that id, or null.
    UpgradeEntry* Find(std::string_view id) const {
        for (UpgradeEntry* entry : entries) {
            if (entry->id == id) return entry;
        }
        return nullptr;
    }

    std::vector<UpgradeEntry*> entries;  // owned, in file order

private:
    UpgradeManager(const UpgradeManager&) = delete;
    UpgradeManager& operator=(const UpgradeManager&) = delete;
};
