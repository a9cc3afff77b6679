#include "battlefield/upgrades.h"

#include "battlefield/bunker.h"
#include "engine/held_number.h"
#include "game/game.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tinyxml.h>

namespace {

constexpr std::string_view kVar1Marker = "VAR1";

bool Is(const TiXmlElement& element, const char* value) {
    return std::strcmp(element.Value(), value) == 0;
}

// An element's first text node; an element without one reads as the empty string.
std::string TextOf(const TiXmlElement& element) {
    const char* text = element.GetText();
    return text ? text : "";
}

// Read from the start of the text as strtod reads it. A value no float can hold (an infinity,
// NaN, or beyond the float range) reads as 0, as text that is no number does; every other
// value is held to [low, high]. Prices are truncated to whole resources later, and that must
// stay defined whatever a file says.
float ReadReal(const std::string& text, float low, float high) {
    double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) value = 0;
    return HeldReal(value, low, high);
}

// A price: never below nothing, never beyond what any count of resources could reach.
float ReadCost(const std::string& text) { return ReadReal(text, 0, UpgradeEntry::kMaxCost); }

// The price rise per purchase, as a multiple of the first price.
float ReadCostIncrease(const std::string& text) {
    return ReadReal(text, -UpgradeEntry::kMaxCostIncrease, UpgradeEntry::kMaxCostIncrease);
}

// Read as strtol base 10 reads it. Every negative limit means unlimited (-1); a limit beyond
// kMaxLimit purchases is as good as none.
int32_t ReadLimit(const std::string& text) {
    return HeldInteger(std::strtol(text.c_str(), nullptr, 10), -1, UpgradeEntry::kMaxLimit);
}

// Hexadecimal as "%x" reads it, through strtoul, whose result is defined for any text; the
// colour stays as it was when there is no number, and only the three channels are kept.
uint32_t ReadColour(const std::string& text, uint32_t fallback) {
    const char* start = text.c_str();
    char* end = nullptr;
    const unsigned long value = std::strtoul(start, &end, 16);
    if (end == start) return fallback;
    return uint32_t(value) & 0xFFFFFF;
}

bool IsOnslaught() { return g_game && g_game->mode == Game::kModeOnslaught; }

bool IsBunkerIntact() {
    return g_game && g_game->base && g_game->base->GetIntegrityFraction() >= 1.0f;
}

}  // namespace

void UpgradeEntry::SetVar1(const std::string& text) {
    var1 = text;
    const size_t at = description.find(kVar1Marker);
    if (at != std::string::npos) description.replace(at, kVar1Marker.size(), text);
}

float UpgradeEntry::Value() const { return ReadReal(var1, 0, kMaxValue); }

UpgradeManager::~UpgradeManager() {
    for (UpgradeEntry* entry : entries) delete entry;
}

bool UpgradeManager::Parse(const std::string& xmlText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, xmlText);
    if (!root) return false;
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (Is(*child, "upgrade")) ParseUpgrade(PrintXmlElement(*child));
    }
    return true;
}

void UpgradeManager::ParseUpgrade(const std::string& text) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, text);
    if (!root) return;
    auto* entry = new UpgradeEntry;
    const char* id = root->Attribute("id");
    entry->id = id ? id : "";
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        const std::string value = TextOf(*child);
        if (Is(*child, "name")) entry->SetName(value);
        else if (Is(*child, "description")) entry->SetDescription(value);
        else if (Is(*child, "cost")) entry->SetCost(ReadCost(value));
        else if (Is(*child, "cost_increase")) entry->SetCostIncrease(ReadCostIncrease(value));
        else if (Is(*child, "limit")) entry->SetLimit(ReadLimit(value));
        else if (Is(*child, "var1")) entry->SetVar1(value);
        else if (Is(*child, "color")) entry->color = ReadColour(value, entry->color);
    }
    entries.push_back(entry);
}

UpgradeEntry* UpgradeManager::Find(std::string_view id) const {
    for (UpgradeEntry* entry : entries) {
        if (entry->id == id) return entry;
    }
    return nullptr;
}

void UpgradeManager::Remove(UpgradeEntry* entry) {
    const auto found = std::find(entries.begin(), entries.end(), entry);
    if (found == entries.end()) return;
    entries.erase(found);
    delete entry;
}

int32_t UpgradeManager::GetRemaining(const UpgradeEntry* entry) const {
    if (!entry) return 0;
    if (entry->id == "bunker" && IsBunkerIntact()) return 0;
    // Any negative limit is unlimited, as OnPurchased treats it: a count of purchases left
    // below zero would mean nothing to the screen that shows it.
    if (entry->limit < 0) return -1;
    return std::max(entry->limit - entry->purchases, 0);
}

void UpgradeManager::OnPurchased(UpgradeEntry* entry) {
    if (!entry) return;
    entry->purchases += 1;
    float cost = entry->cost + entry->baseCost * entry->costIncrease;
    if (entry->id == "nukes" && IsOnslaught()) cost += kOnslaughtNukeSurcharge;
    // However many purchases (a saved campaign may replay any number), the price stays a
    // price: a falling one stops at nothing, a rising one at the most a price can be.
    entry->cost = HeldReal(cost, 0, UpgradeEntry::kMaxCost);
    if (entry->limit > 0 && entry->purchases == entry->limit) Remove(entry);
}
