// The event protocol of a wave's script: the wait for a clear battlefield (with the pre-gap
// frozen meanwhile), the pre-gap that only some kinds use, the title's two countdowns, one event
// per frame, and how the events section of a wave file becomes events.
#include "test_wave_fixture.h"

#include "engine/text_effect.h"
#include "waves/spawn_group.h"
#include "waves/wave_events.h"

#include <cstring>
#include <string>

namespace {

// Each test wraps a few event elements in a wave named Night Shift, writes that to a file through
// LoadWave and steps the resulting Wave by hand with Update. A step is a quarter of a second, so
// durations turn into exact frame counts: a pause of 1 ends in frame 4. Update returns true once
// the script has run out, and what the events did is read back from the shared game: its viewer,
// dialog, overlays and quickSpawn flag. Since that game outlives each wave, tests that loop over
// cases put back whatever state the next case depends on.
std::string WaveXml(const std::string& events, const std::string& groups = "") {
    return "<wave name=\"Night Shift\">" + groups + "<events>" + events + "</events></wave>";
}

class WaveEventTest : public WaveFixture {
protected:
    // Events act on the running game, so it has to be started before a test updates a wave. A
    // failed ASSERT leaves only the function it stands in, hence the check for a fatal failure
    // before going on.
    void SetUp() override {
        WaveFixture::SetUp();
        if (HasFatalFailure()) return;
        Start(Game::kModeCampaign);
    }

    // How many of the scene's 2D overlays are texts reading exactly this.
    int TextsShowing(const char* text) const {
        int count = 0;
        // Overlays may be of other classes, for which the cast gives null and the object is
        // skipped. strcmp compares the characters, not the pointers, so a copied text still
        // counts.
        for (SceneObject* o : game->scene->overlays) {
            const auto* effect = dynamic_cast<const TextEffect*>(o);
            if (effect && std::strcmp(effect->text, text) == 0) ++count;
        }
        return count;
    }
};

TEST_F(WaveEventTest, ANoEnemiesEventWaitsForAClearFieldWithItsPreGapFrozen) {
    auto wave =
        LoadWave(WaveXml("<introduce_enemy no_enemies=\"true\" pre_gap=\"1\">Kestrel"
                         "</introduce_enemy>"));
    Enemy* tank = Place("Tank", Vector3(0, 0, 1000));
    ASSERT_NE(tank, nullptr);
    // Twenty frames are 5 s, five times the pre-gap, so a pre-gap that kept counting would have
    // run out long before the loop ends.
    for (int frame = 0; frame < 20; ++frame) EXPECT_FALSE(wave->Update(*game, kTick));
    EXPECT_FLOAT_EQ(wave->events[0]->preGap, 1.0f);
    EXPECT_EQ(game->objectViewer.GetObject(), nullptr);

    // A dying enemy is still on the field; only its removal clears it.
    tank->Destroy(false);
    EXPECT_FALSE(wave->Update(*game, kTick));
    EXPECT_FLOAT_EQ(wave->events[0]->preGap, 1.0f);
    // The enemy is deleted here, so tank must not be used below.
    RemoveEnemy(tank);

    // Four frames run the second of pre-gap out; the action runs on the fifth.
    for (int frame = 1; frame <= 4; ++frame) EXPECT_FALSE(wave->Update(*game, kTick)) << frame;
    EXPECT_EQ(game->objectViewer.GetObject(), nullptr);
    EXPECT_TRUE(wave->Update(*game, kTick));
    ASSERT_NE(game->objectViewer.GetObject(), nullptr);
    // The viewer's object carries the display name, not the class name written in the event, so
    // the expected value comes from an enemy created from that class.
    EXPECT_EQ(game->objectViewer.GetObject()->name, DisplayName("Kestrel"));
}

TEST_F(WaveEventTest, OnlyTheExactWordTrueMakesAnEventWaitForAClearField) {
    const struct {
        const char* value;
        bool waits;
    } kCases[] = {{"true", true}, {"TRUE", false}, {"yes", false},
                  {"1", false},   {"", false},     {" true", false}};
    // This enemy stays through all the cases, so an event that waits can't finish in any of them.
    ASSERT_NE(Place("Tank", Vector3(0, 0, 1000)), nullptr);
    for (const auto& c : kCases) {
        // The game is shared by the cases: a flag set by "TRUE" would otherwise still be set for
        // "yes" and hide an event that never ran.
        game->SetQuickSpawn(false);
        auto wave = LoadWave(WaveXml(std::string("<game_event no_enemies=\"") + c.value +
                                     "\">quick_spawn</game_event>"));
        // The wave holds one event that completes in the frame it runs, so a finished wave after
        // one update means that the event did not wait.
        EXPECT_EQ(wave->Update(*game, kTick), !c.waits) << "no_enemies=\"" << c.value << "\"";
        EXPECT_EQ(game->quickSpawn, !c.waits) << "no_enemies=\"" << c.value << "\"";
    }
}

TEST_F(WaveEventTest, OnceStartedAnEventIsNotHeldBackByEnemiesArriving) {
    auto wave = LoadWave(WaveXml("<pause no_enemies=\"true\">1</pause>"));
    EXPECT_FALSE(wave->Update(*game, kTick));
    ASSERT_NE(Place("Tank", Vector3(0, 0, 1000)), nullptr);
    // The first update found the field clear and used up 0.25 of the 1 s. The remaining 0.75 takes
    // three frames, counted afresh from 1, although the tank is now there.
    EXPECT_EQ(FramesToFinish(*wave, 10), 3);
}

// Frames (of kTick) until the wave holding the one event finishes, with pre_gap="1" on it.
TEST_F(WaveEventTest, OnlyIntroductionsAndGroupsCountThePreGap) {
    // Where the gap counts, 1 s takes four frames and the action the fifth. Where it doesn't, only
    // the event's own length shows: the 0.5 s pause ends in frame 2. The id and class elements
    // match no group in this wave, yet they still finish.
    const struct {
        const char* element;
        int frames;
    } kCases[] = {
        {"<pause pre_gap=\"1\">0.5</pause>", 2},
        {"<show_title pre_gap=\"1\">0</show_title>", 1},
        {"<tutorial id=\"t\" pre_gap=\"1\">Tap</tutorial>", 1},
        {"<game_event pre_gap=\"1\">none</game_event>", 1},
        {"<introduce_enemy pre_gap=\"1\">Tank</introduce_enemy>", 5},
        {"<id pre_gap=\"1\">7</id>", 5},
        {"<class pre_gap=\"1\">A</class>", 5},
    };
    for (const auto& c : kCases) {
        auto wave = LoadWave(WaveXml(c.element));
        EXPECT_EQ(FramesToFinish(*wave, 50), c.frames) << c.element;
    }
}

TEST_F(WaveEventTest, TheTitleAppearsTwoSecondsIntoAnEventLongEnoughToShowIt) {
    // The title is due after 2 s, in frame 8. An event of 1.5 s is over in frame 6 and never shows
    // it; one of exactly 2 s shows it and ends in the same frame; one of 5 s goes on to frame 20.
    const struct {
        const char* seconds;
        int titleFrame;  // 0: never shown
        int endFrame;
    } kCases[] = {{"1.5", 0, 6}, {"5", 8, 20}, {"2", 8, 8}};
    for (const auto& c : kCases) {
        // A title left on the overlays by the 5 s case would be counted in frame 1 of the 2 s
        // case.
        game->ResetPlayState();
        auto wave = LoadWave(WaveXml(std::string("<show_title>") + c.seconds + "</show_title>"));
        int titleFrame = 0, endFrame = 0;
        for (int frame = 1; frame <= 40 && !endFrame; ++frame) {
            if (wave->Update(*game, kTick)) endFrame = frame;
            // Looked up after the update and within the same pass, so a title that appears in the
            // very frame the event ends is still recorded before the loop stops.
            if (!titleFrame && TextsShowing("Night Shift") > 0) titleFrame = frame;
        }
        EXPECT_EQ(titleFrame, c.titleFrame) << c.seconds << " s";
        EXPECT_EQ(endFrame, c.endFrame) << c.seconds << " s";
        EXPECT_LE(TextsShowing("Night Shift"), 1) << "shown once at most";
    }
}

TEST_F(WaveEventTest, EventsRunOneAFrameTheNextOnTheFrameAfterTheLastCompleted) {
    auto wave =
        LoadWave(WaveXml("<game_event>quick_spawn</game_event>"
                         "<game_event>normal_spawn</game_event>"
                         "<game_event>quick_spawn</game_event>"));
    // The values alternate so that two events run in one frame would show: the second would
    // already have turned the flag off in frame 1.
    const bool expected[] = {true, false, true};
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(wave->Update(*game, kTick), frame == 2) << "frame " << frame + 1;
        EXPECT_EQ(game->quickSpawn, expected[frame]) << "frame " << frame + 1;
    }
    EXPECT_TRUE(wave->Update(*game, kTick)) << "a finished wave stays finished";
}

TEST_F(WaveEventTest, AnIntroductionRunsItsPreGapAndOneFrameAfterThePreviousEvent) {
    auto wave =
        LoadWave(WaveXml("<pause>1</pause>"
                         "<introduce_enemy pre_gap=\"3\">Cormorant</introduce_enemy>"));
    // The pause ends in frame 4; twelve frames run the pre-gap out; the thirteenth introduces.
    for (int frame = 1; frame <= 16; ++frame) {
        ASSERT_FALSE(wave->Update(*game, kTick)) << frame;
        ASSERT_EQ(game->objectViewer.GetObject(), nullptr) << frame;
    }
    EXPECT_TRUE(wave->Update(*game, kTick));
    ASSERT_NE(game->objectViewer.GetObject(), nullptr);
    EXPECT_EQ(game->objectViewer.GetObject()->name, DisplayName("Cormorant"));
}

TEST_F(WaveEventTest, ATutorialEventHandsItsIdAndTextToTheGame) {
    auto wave =
        LoadWave(WaveXml("<tutorial id=\"wave_test_tip\">Tap a tank to target it.</tutorial>"));
    // The event completes in the frame that fills the dialog; the script does not wait for the
    // player to close it.
    EXPECT_TRUE(wave->Update(*game, kTick));
    EXPECT_EQ(game->tutorialDialog.text, "Tap a tank to target it.");
}

// Frames until a lone pause ends: its number is read from the start of its text.
TEST_F(WaveEventTest, NumbersAreReadFromTheStartOfTheirText) {
    // Leading blanks are skipped and anything after the number is ignored, so "  1.5 seconds"
    // gives six frames. Text without a number, like a negative one, ends the pause in its first
    // frame. The nan case matters because comparisons with it are false: a countdown waiting to
    // drop to zero or below would never end.
    const struct {
        const char* text;
        int frames;
    } kCases[] = {{"2", 8},  {"  1.5 seconds", 6}, {"0.75s", 3}, {"abc", 1}, {"", 1}, {"-3", 1},
                  {"nan", 1}};
    for (const auto& c : kCases) {
        auto wave = LoadWave(WaveXml(std::string("<pause>") + c.text + "</pause>"));
        EXPECT_EQ(FramesToFinish(*wave, 50), c.frames) << "\"" << c.text << "\"";
    }
    // An attribute is read the same way: "0.5 s" makes two frames of pre-gap, and the introduction
    // comes in the third.
    auto wave = LoadWave(WaveXml("<introduce_enemy pre_gap=\"0.5 s\">Tank</introduce_enemy>"));
    EXPECT_EQ(FramesToFinish(*wave, 50), 3);
}

enum class Kind { kPause, kTitle, kTutorial, kIntroduction, kGameEvent, kAdvance };

// Tells an event's class at run time. Whatever matches none of the casts, a null pointer included,
// is reported as kAdvance.
Kind KindOf(const WaveEvent* e) {
    if (dynamic_cast<const PauseEvent*>(e)) return Kind::kPause;
    if (dynamic_cast<const ShowTitleEvent*>(e)) return Kind::kTitle;
    if (dynamic_cast<const TutorialEvent*>(e)) return Kind::kTutorial;
    if (dynamic_cast<const EnemyIntroductionEvent*>(e)) return Kind::kIntroduction;
    if (dynamic_cast<const GameEvent*>(e)) return Kind::kGameEvent;
    return Kind::kAdvance;
}

TEST_F(WaveEventTest, EveryEventElementMakesItsEventAndRemarksAndStrangersMakeNone) {
    auto wave = LoadWave(
        WaveXml("<pause no_enemies=\"true\">3</pause>"
                "<text>remark</text>"
                "<show_title>6</show_title>"
                "<comment>remark</comment>"
                "<tutorial>no id, no event</tutorial>"
                "<tutorial id=\"tip\">Swipe left</tutorial>"
                "<bogus>1</bogus>"
                "<introduce_enemy no_enemies=\"true\" pre_gap=\"2\">Nightjar</introduce_enemy>"
                "<advance><enemy>Tank</enemy></advance>"
                "<game_event>game_complete</game_event>"
                "<!-- a comment after the first element is skipped -->"
                "<id hold=\"true\">5</id>"
                "<class>A</class>"));
    const Kind kinds[] = {Kind::kPause,     Kind::kTitle,   Kind::kTutorial, Kind::kIntroduction,
                          Kind::kGameEvent, Kind::kAdvance, Kind::kAdvance};
    // Thirteen nodes make seven events. The size is asserted, not just expected, because the
    // indexing below would run past the end of a shorter list.
    ASSERT_EQ(wave->events.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(KindOf(wave->events[i].get()), kinds[i]) << i;
    EXPECT_TRUE(wave->spawnGroups.empty()) << "an advance inside events is no group";

    EXPECT_TRUE(wave->events[0]->noEnemies);
    EXPECT_FALSE(wave->events[1]->noEnemies);
    // The title is taken from the wave's name attribute; the element's own text is the duration.
    EXPECT_EQ(static_cast<ShowTitleEvent*>(wave->events[1].get())->title, "Night Shift");
    // The tutorial without an id left no gap in the list, so index 2 is the one with the id.
    const auto* tip = static_cast<TutorialEvent*>(wave->events[2].get());
    EXPECT_EQ(tip->tutorialId, "tip");
    EXPECT_EQ(tip->text, "Swipe left");
    const auto* intro = static_cast<EnemyIntroductionEvent*>(wave->events[3].get());
    EXPECT_EQ(intro->enemyClass, "Nightjar");
    EXPECT_TRUE(intro->noEnemies);
    EXPECT_FLOAT_EQ(intro->preGap, 2.0f);
    EXPECT_EQ(static_cast<GameEvent*>(wave->events[4].get())->eventName, "game_complete");
    EXPECT_TRUE(static_cast<WaveAdvanceEvent*>(wave->events[5].get())->hold);
    EXPECT_FALSE(static_cast<WaveAdvanceEvent*>(wave->events[6].get())->hold);
}

}  // namespace
