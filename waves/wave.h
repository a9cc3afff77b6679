// One wave: its spawn groups and the event script it runs one event per frame; owned by the
// wave manager, it owns its groups and events. In onslaught mode the script is generated from
// the groups of classes "A", "B", "C" and the level groups with ids 101 to 104, and extended
// without end.
//
// The wave file, as this reader takes it (Config/<wave name>.xml; the root's name is free):
//   <wave name="Title shown under Wave N">
//     <advance .../>            a spawn group, see spawn_group.h; before the events using it
//     <events>                  any number of sections, appended in order
//       <pause>5</pause>                           seconds
//       <show_title>6</show_title>                 seconds; the title appears 2 s in
//       <tutorial id="tip_id">Prompt text</tutorial>   no id: no event
//       <introduce_enemy pre_gap="3">Tank</introduce_enemy>
//       <game_event>quick_spawn</game_event>       also normal_spawn, game_complete
//       <id hold="true" pre_gap="2">101</id>       the group with that id
//       <class hold="true">A</class>               a group of that class, at random
//       <text>, <comment>                          remarks, skipped
//     </events>
//   </wave>
// Every event takes no_enemies="true" (exactly that text) to wait for a clear battlefield;
// pre_gap counts only on introduce_enemy, id and class. hold is on only for exactly "true".
// Numbers are read from the start of their text; no number reads as 0. A list of children
// whose first node is a comment or text yields nothing (write comments as <comment> elements,
// or after the first element). TinyXML drops the spaces around an element's text.
#pragma once

#include "engine/xml_object.h"
#include "waves/spawn_group.h"
#include "waves/wave_events.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Game;

class Wave : public XMLBasedObject {
public:
    // The onslaught level groups have ids kLevelGroupBase + 1 to + kMaxOnslaughtLevel.
    static constexpr int32_t kLevelGroupBase = 100;
    static constexpr int32_t kMaxOnslaughtLevel = 4;

    // The game's mode decides, while the file is read, whether the onslaught opening follows
    // the file's own events.
    explicit Wave(int32_t gameMode = 0) : mode(gameMode) {}
    ~Wave() override;

    // The wave file's text reader: false, and the wave stays not loaded, without a root element.
    bool Parse(const std::string& xmlText) override;
    // Appends the events of an `events` element given as text.
    void ReadEvents(const std::string& xmlText);

    // Runs the event at nextEvent; true once the script has run out. A wave that is not loaded
    // never runs and never finishes.
    bool Update(Game& game, float dt);

    // A group of that class (non-empty filter) or else with that id (not -1), chosen at random
    // among the matches in file order; null when none matches (no random draw then).
    const WaveAdvance* PickGroup(const std::string& classFilter, int32_t groupId) const;

    // The onslaught generator: sequences of group events and pauses, the level groups, and
    // the round appended whenever the script runs out.
    void BuildOnslaughtSequence(int32_t groups, int32_t perGroup, const std::string& groupClass,
                                float interval, float decrement);
    void AddLevelGroup();
    void AppendOnslaughtOpening();
    // Appends another round and clears finished. The events already run are released first:
    // nothing looks at them again, and an endless wave must not hold every event it ever ran.
    void ExtendOnslaught();

    int32_t mode;
    std::string title;
    std::vector<std::unique_ptr<WaveAdvance>> spawnGroups;  // file order
    std::vector<std::unique_ptr<WaveEvent>> events;         // the script, in order
    int32_t nextEvent = 0;
    bool loaded = false;
    bool finished = false;
    float onslaughtInterval = 0;
    std::string onslaughtClass;
    int32_t onslaughtLevel = 0;

private:
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;
};
