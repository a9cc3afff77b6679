#include "game/progress.h"

#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "files/paths.h"
#include "files/saved_file.h"
#include "files/xml_text.h"
#include "game/game.h"
#include "waves/wave_manager.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tinyxml.h>

namespace {

const char kFileName[] = "ProgressState.xml";
const char kRootName[] = "Quorvane";

// Far beyond what any player buys; it keeps later purchases from overflowing a count that an
// edited file set to the largest integer.
constexpr long kMaxAmmo = Weapon::kMaxAmmo;
constexpr float kMaxResources = UpgradeEntry::kMaxCost;
constexpr long kLowestDifficulty = 0;
constexpr long kHighestDifficulty = 2;

bool FilePath(std::string& path) { return JoinPath(GetAppFolder(), kFileName, path); }

bool SaveDocument(const TiXmlDocument& doc) {
    std::string path;
    if (!FilePath(path)) return false;
    return ReplaceFileWhole(path, [&doc](std::FILE* file) { return WriteXmlDocument(doc, file); });
}

// The declaration and an empty root, which the document owns.
TiXmlElement* NewDocument(TiXmlDocument& doc) {
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    return static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement(kRootName)));
}

// The record's root (the first element, whatever its name), or null when the file is missing,
// does not parse or holds no element.
const TiXmlElement* LoadRecord(TiXmlDocument& doc) {
    std::string path;
    if (!FilePath(path) || !ParseXmlText(doc, ReadTextFile(path))) return nullptr;
    return doc.RootElement();
}

// A decimal integer as "%d" reads it (leading white space, a sign, digits; whatever follows
// is ignored), but without the undefined result of a number too large: that one is held at
// the nearest end of the range. Anything else reads as 0.
long ReadInteger(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return value;
}

// A number as "%g" wrote it. "nan" and "inf" are no value the game could have saved, and
// either would stay in play for good (a bunker that never falls, resources that buy nothing),
// so they read as 0, like any other text that is not a number.
float ReadDecimal(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return 0;
    const float single = float(value);
    return std::isfinite(single) ? single : 0.0f;
}

long Clamp(long value, long lowest, long highest) {
    return value < lowest ? lowest : (value > highest ? highest : value);
}

bool HoldsCampaign(const TiXmlElement* root) {
    const char* key = root ? root->Attribute("key") : nullptr;
    return key && ReadInteger(key) != 0;
}

void RestoreAmmo(const TiXmlElement& root, const char* name, Base* base, int weaponIndex) {
    const char* text = root.Attribute(name);
    if (!text || !base) return;
    if (Weapon* weapon = base->GetWeapon(weaponIndex)) {
        weapon->SetAmmo(int32_t(Clamp(ReadInteger(text), 0, kMaxAmmo)));
    }
}

int AmmoOf(const Base& base, int weaponIndex) {
    const Weapon* weapon = base.GetWeapon(weaponIndex);
    return weapon ? weapon->GetAmmo() : 0;
}

}  // namespace

bool ClearProgress() {
    TiXmlDocument doc;
    NewDocument(doc)->SetAttribute("key", 0);
    return SaveDocument(doc);
}

bool SaveProgress(const Game& game) {
    if (!game.base || !game.waveManager) return false;
    const Base& base = *game.base;

    std::string upgrades;
    for (const std::string& id : game.purchasedUpgrades) upgrades += id + ' ';

    TiXmlDocument doc;
    TiXmlElement* root = NewDocument(doc);
    root->SetAttribute("key", 1);
    root->SetAttribute("difficulty", game.difficulty);
    root->SetAttribute("wave", game.waveManager->GetWaveNumber());
    root->SetDoubleAttribute("bunker", double(base.GetIntegrityFraction()));
    root->SetDoubleAttribute("resources", double(base.resources));
    root->SetAttribute("rockets", AmmoOf(base, Base::kRocketLauncher));
    root->SetAttribute("emps", AmmoOf(base, Base::kEmpGenerator));
    root->SetAttribute("nukes", AmmoOf(base, Base::kNukeLauncher));
    root->SetAttribute("upgrades", upgrades);
    return SaveDocument(doc);
}

bool HasProgress() {
    TiXmlDocument doc;
    return HoldsCampaign(LoadRecord(doc));
}

void LoadProgress(Game& game) {
    TiXmlDocument doc;
    const TiXmlElement* root = LoadRecord(doc);
    if (!HoldsCampaign(root)) return;

    if (const char* text = root->Attribute("difficulty")) {
        game.difficulty =
            int32_t(Clamp(ReadInteger(text), kLowestDifficulty, kHighestDifficulty));
    }
    if (const char* text = root->Attribute("wave")) {
        if (WaveManager* waves = game.waveManager) {
            // Past the last wave the campaign would be won at once; before the first it would
            // never start.
            const long lastWave = waves->waveNames.empty() ? 1 : long(waves->waveNames.size());
            waves->SetCurrentWave(game, int(Clamp(ReadInteger(text), 1, lastWave)));
        }
    }
    Base* base = game.base;
    // A fraction of the bunker's integrity, and resources no game could spend below nothing
    // nor beyond any price.
    if (const char* text = root->Attribute("bunker")) {
        if (base) base->SetIntegrityFraction(HeldReal(ReadDecimal(text), 0, 1));
    }
    if (const char* text = root->Attribute("resources")) {
        if (base) base->resources = HeldReal(ReadDecimal(text), 0, kMaxResources);
    }
    RestoreAmmo(*root, "rockets", base, Base::kRocketLauncher);
    RestoreAmmo(*root, "emps", base, Base::kEmpGenerator);
    RestoreAmmo(*root, "nukes", base, Base::kNukeLauncher);

    if (const char* text = root->Attribute("upgrades")) {
        // Each replay records its id again and repeats the catalogue's bookkeeping, so the
        // list, the prices and the limits come back as they were saved.
        const char* p = text;
        while (*p) {
            while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
            const char* start = p;
            while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
            if (p > start) game.ApplyUpgradeByName(std::string_view(start, size_t(p - start)));
        }
    }
}
