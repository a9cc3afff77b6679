// The tutorial statistics file, as the wave script's prompts use it: every prompt of the
// shipped waves and every attribute the file holds asked for (which records an unknown one as
// new), two prompts marked shown, all asked again, then the record reset. Beyond the
// sanitizers: no save loses what the file recorded for the other prompts, a marked prompt
// stays shown, and after the reset every prompt is new.
#include "files/paths.h"
#include "files/tutorial_stats.h"
#include "files/xml_text.h"
#include "fuzz/fuzz_support.h"

#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

const char* const kShippedIds[] = {
    "tip_cormorant", "tip_dart",  "tip_droid",   "tip_kestrel",   "tip_mark2",
    "tip_nightjar",  "tip_talwar", "tut_onslaught", "tut_panel",  "tut_radar",
    "tut_rocket",    "tut_shield", "tut_swivel",  "tut_target",   "tut_upgrades",
};
const char kMarked[] = "tut_target";
const char kMarkedNew[] = "fuzz_tip";
constexpr size_t kMaxFileIds = 16;

// The attribute names of the file's root, as the game's parse sees them.
std::vector<std::string> FileIds() {
    std::vector<std::string> ids;
    TiXmlDocument doc;
    if (!ParseXmlText(doc, ReadTextFile(fuzz::AppFolder() + "TutorialStats.xml"))) return ids;
    const TiXmlElement* root = doc.RootElement();
    if (!root) return ids;
    for (const TiXmlAttribute* a = root->FirstAttribute(); a && ids.size() < kMaxFileIds;
         a = a->Next()) {
        ids.emplace_back(a->Name());
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("TutorialStats.xml", data, size);
    std::vector<std::string> ids(std::begin(kShippedIds), std::end(kShippedIds));
    for (std::string& id : FileIds()) ids.push_back(std::move(id));

    // Each prompt as the file itself records it, asked of the file as it came...
    std::vector<bool> before;
    for (const std::string& id : ids) {
        fuzz::WriteInput("TutorialStats.xml", data, size);
        before.push_back(IsTutorialNew(id));
    }
    // ...must still be so after every other prompt was asked (and recorded when new) and two
    // were marked shown, each of which rewrote the file.
    fuzz::WriteInput("TutorialStats.xml", data, size);
    for (const std::string& id : ids) (void)IsTutorialNew(id);
    SetTutorialState(kMarked, 0);
    SetTutorialState(kMarkedNew, 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        const bool marked = ids[i] == kMarked || ids[i] == kMarkedNew;
        const bool expected = marked ? false : before[i];
        fuzz::Check(IsTutorialNew(ids[i]) == expected, "a recorded prompt changed");
    }
    ResetTutorialStats();
    for (const std::string& id : ids) fuzz::Check(IsTutorialNew(id), "a prompt is not new after the reset");
    return 0;
}
