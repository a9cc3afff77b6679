/*
 * Turns a wave's XML into spawn groups and a list of events, then steps through that list one
 * event per update. Groups are chosen while the script is built, so each event already carries its
 * group pointer when it runs, and a group has to be read before the events that name it. In
 * onslaught mode generated sequences follow the file's own events; the last pause, class and level
 * reached stay in the wave, and each extension continues from them.
 */
#include "waves/wave.h"

#include "engine/held_number.h"
#include "engine/math.h"
#include "game/game.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>
#include <utility>

namespace {

bool Is(const TiXmlElement& element, const char* value) {
    return std::strcmp(element.Value(), value) == 0;
}

// The element's first text node; none reads as the empty string.
const char* TextOf(const TiXmlElement& element) {
    const char* text = element.GetText();
    return text ? text : "";
}

float SecondsOf(const TiXmlElement& element) {
    return HeldSeconds(std::strtod(TextOf(element), nullptr));
}

// Only the exact word turns a switch on: "TRUE" and "yes" leave it off.
bool SwitchOn(const TiXmlElement& element, const char* attribute) {
    const char* value = element.Attribute(attribute);
    return value && std::strcmp(value, "true") == 0;
}

// The pauses of an onslaught sequence shrink by the decrement between rounds and stop at 0.
float Decreased(float interval, float decrement) { return std::max(0.0f, interval - decrement); }

}  // namespace

// Members are destroyed in reverse order of declaration, so the events go before the groups they
// point at.
Wave::~Wave() = default;

bool Wave::Parse(const std::string& xmlText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, xmlText);
    if (!root) return false;
    const char* waveTitle = root->Attribute("name");
    title = waveTitle ? waveTitle : "";
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (Is(*child, "advance")) {
            auto group = std::make_unique<WaveAdvance>();
            group->Parse(PrintXmlElement(*child));
            // Events keep raw pointers to groups. The vector may grow without harm, because it
            // moves only the owning pointers and the groups stay where they are.
            spawnGroups.push_back(std::move(group));
        } else if (Is(*child, "events")) {
            ReadEvents(PrintXmlElement(*child));
        }
    }
    // Comes after the loop because the generator picks from the groups read there; run earlier, it
    // would find none and fill the script with events that spawn nothing.
    if (mode == Game::kModeOnslaught) AppendOnslaughtOpening();
    loaded = true;
    return true;
}

void Wave::ReadEvents(const std::string& xmlText) {
    TiXmlDocument doc("file");
    const TiXmlElement* section = ParseXmlRoot(doc, xmlText);
    if (!section) return;
    for (const TiXmlElement* e = FirstChildIfElement(*section); e; e = e->NextSiblingElement()) {
        const bool noEnemies = SwitchOn(*e, "no_enemies");
        const float preGap = HeldSeconds(AttributeReal(*e, "pre_gap", 0));
        std::unique_ptr<WaveEvent> event;
        if (Is(*e, "pause")) {
            event = std::make_unique<PauseEvent>(SecondsOf(*e), noEnemies);
        } else if (Is(*e, "show_title")) {
            event = std::make_unique<ShowTitleEvent>(SecondsOf(*e), title, noEnemies);
        } else if (Is(*e, "tutorial")) {
            const char* tutorialId = e->Attribute("id");
            if (tutorialId) {
                event = std::make_unique<TutorialEvent>(tutorialId, TextOf(*e), noEnemies);
            }
        } else if (Is(*e, "introduce_enemy")) {
            event = std::make_unique<EnemyIntroductionEvent>(TextOf(*e), preGap, noEnemies);
        } else if (Is(*e, "game_event")) {
            event = std::make_unique<GameEvent>(TextOf(*e), noEnemies);
        } else if (Is(*e, "id") || Is(*e, "class")) {
            // With no match the event gets a null group and completes at once, even with hold. An
            // empty class text gives an empty filter with id -1, which also matches nothing.
            const WaveAdvance* group =
                Is(*e, "id") ? PickGroup("", ToGroupId(std::strtol(TextOf(*e), nullptr, 10)))
                             : PickGroup(TextOf(*e), -1);
            event = std::make_unique<WaveAdvanceEvent>(group, SwitchOn(*e, "hold"), preGap,
                                                       noEnemies);
        }
        if (event) events.push_back(std::move(event));
    }
}

bool Wave::Update(Game& game, float dt) {
    if (!loaded) return false;
    if (finished) return true;
    if (size_t(nextEvent) >= events.size()) {
        finished = true;
        return true;
    }
    // At most one event runs per call, with the whole dt; time left over when it completes is not
    // passed on to the next.
    if (events[size_t(nextEvent)]->Update(game, dt)) ++nextEvent;
    if (size_t(nextEvent) >= events.size()) {
        finished = true;
        return true;
    }
    return false;
}

const WaveAdvance* Wave::PickGroup(const std::string& classFilter, int32_t groupId) const {
    // Counted first and then found again, so that picking allocates nothing.
    const auto matches = [&](const WaveAdvance& group) {
        if (!classFilter.empty()) return group.groupClass == classFilter;
        return groupId != -1 && group.id == groupId;
    };
    size_t count = 0;
    for (const auto& group : spawnGroups) {
        if (matches(*group)) ++count;
    }
    if (count == 0) return nullptr;
    const float f = RandomFraction();
    // With 3 matches and f = 0.5 the product 1.5 truncates to 1, so the second match is returned.
    // The product can round up to count, hence the clamp.
    size_t chosen = size_t(f * float(count));
    if (chosen >= count) chosen = count - 1;
    for (const auto& group : spawnGroups) {
        if (!matches(*group)) continue;
        if (chosen == 0) return group.get();
        --chosen;
    }
    return nullptr;
}

// Appends groups x perGroup spawn events, each followed by a pause, and only the last spawn event
// holds. A 1 x 1 sequence has neither pause nor hold. groupClass may refer to onslaughtClass
// itself, as it does when extending.
void Wave::BuildOnslaughtSequence(int32_t groups, int32_t perGroup, const std::string& groupClass,
                                  float interval, float decrement) {
    onslaughtInterval = interval;
    onslaughtClass = groupClass;
    const bool single = groups == 1 && perGroup == 1;
    for (int32_t g = 0; g < groups; ++g) {
        for (int32_t p = 0; p < perGroup; ++p) {
            const bool hold = p == perGroup - 1 && g == groups - 1 && !single;
            const WaveAdvance* group = PickGroup(groupClass, -1);
            events.push_back(std::make_unique<WaveAdvanceEvent>(group, hold, 0, false));
            if (!single) events.push_back(std::make_unique<PauseEvent>(onslaughtInterval, false));
        }
        // Skipped after the last round, so the stored interval is the one that round used: 12 with
        // decrement 4 gives 12, 8, 4 and leaves 4.
        if (g < groups - 1) onslaughtInterval = Decreased(onslaughtInterval, decrement);
    }
}

void Wave::AddLevelGroup() {
    // Once the level reaches 4, further calls keep picking id 104.
    onslaughtLevel = std::min(onslaughtLevel + 1, kMaxOnslaughtLevel);
    const WaveAdvance* group = PickGroup("", kLevelGroupBase + onslaughtLevel);
    events.push_back(std::make_unique<WaveAdvanceEvent>(group, false, 0, false));
}

// Uses levels 1 to 3. The last sequence pauses 10, 7, 4, 1 and 0 seconds, leaving class "C" and
// interval 0 for the first extension.
void Wave::AppendOnslaughtOpening() {
    BuildOnslaughtSequence(3, 4, "A", 12.0f, 4.0f);
    BuildOnslaughtSequence(3, 4, "B", 15.0f, 5.0f);
    AddLevelGroup();
    BuildOnslaughtSequence(3, 4, "C", 12.0f, 3.0f);
    AddLevelGroup();
    BuildOnslaughtSequence(5, 4, "B", 10.0f, 3.0f);
    AddLevelGroup();
    BuildOnslaughtSequence(5, 4, "C", 10.0f, 3.0f);
}

void Wave::ExtendOnslaught() {
    // Clearing and resetting the index go together, and only when the script has run out; events
    // still waiting are kept and the new round follows them.
    if (size_t(nextEvent) >= events.size()) {
        events.clear();
        nextEvent = 0;
    }
    finished = false;
    AddLevelGroup();
    BuildOnslaughtSequence(3, 4, onslaughtClass, onslaughtInterval, 1.0f);
}
