// The game class: loading, a new game's set-up, the play frame and what holds it, the end
// countdowns after defeat and victory, and the best score kept at the end.
#include "game_fixture.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/flying_units.h"
#include "engine/camera.h"
#include "files/settings.h"

#include <SDL/SDL_mixer.h>

#include <cmath>

namespace {

// Adds two measuring helpers to GameFixture. Both work on the fixture's one game object:
// PlayUntilGameOver drives frames and reads the game's clock, while DrawsWithTexture draws without
// advancing play. The tests read state straight from the game, and sounds and achievements from
// the recording object.
class GameTest : public GameFixture {
protected:
    // Frames until the game is over, at most limit; the play time from now until then.
    float PlayUntilGameOver(int limit) {
        // The result is the game's own clock, not a frame count. Reaching the limit returns a time
        // just the same, so a caller that needs the ending to have happened must check gameOver
        // itself.
        const float start = game->playTime;
        for (int i = 0; i < limit && !game->gameOver; ++i) Frame();
        return game->playTime - start;
    }

    // Draws one frame with the recorder on and tells how many draws used the texture.
    int DrawsWithTexture(const Texture* texture) {
        // The reset comes right before the draw, so that the count covers this one frame only.
        glrec::Reset();
        game->Draw();
        int n = 0;
        for (const glrec::DrawCall& d : glrec::Get().draws) {
            // A null texture matches nothing and gives 0, without glName being read. A draw that
            // has the texture bound but texturing switched off does not count either.
            if (texture && d.texturing && d.texture == unsigned(texture->glName)) ++n;
        }
        glrec::SetRecording(false);
        return n;
    }
};

TEST_F(GameTest, LoadingBringsTheFontsTheMeshesAndTheFirstBattlefield) {
    EXPECT_TRUE(game->LoadingComplete());
    for (const Font* f : {&game->titleFont, &game->textFont, &game->hudFont}) {
        EXPECT_NE(f->texture, nullptr) << f->name;
    }
    EXPECT_NE(Tank::classMesh, nullptr);
    EXPECT_NE(Cormorant::classMesh, nullptr);
    EXPECT_NE(ThermalDart::classMesh, nullptr);
    // The menus stand in front of a battlefield of their own, turning slowly.
    ASSERT_NE(game->base, nullptr);
    EXPECT_EQ(game->GetPhase(), Phase::Menus);
    Step(2.0f);
    EXPECT_TRUE(game->base->backdropMode);
    // The expected angle after the two seconds is 9.6, with 0.1 allowed either way.
    EXPECT_NEAR(game->base->backdropAngle, 5.0f * 1.92f, 0.1f);
    EXPECT_EQ(game->renderer.camera.fovY, 68.0f);
}

TEST_F(GameTest, ANewGameStartsFromAFreshBattlefield) {
    // The first game is dirtied on purpose: kills, score, radar range, a broken shield, an
    // upgrade, quick spawning. A value that the second StartQuiet fails to reset then shows up in
    // the checks below.
    StartQuiet(Game::kModeOnslaught);
    // Unlike the values changed after it, the difficulty is meant to survive into the next game.
    game->difficulty = 0;
    Place("Tank", Vector3(0, 0, 900));
    Place("Kestrel", Vector3(0, 200, 900));
    // The introduced enemy is registered but stands outside the scene, so clearing the scene alone
    // would leave it behind.
    game->IntroduceEnemy("ThermalDroid");
    Tank::killCount = 7;
    ThermalDroid::killCount = 3;
    Cormorant::killCount = 1;
    game->score = 500;
    game->radar.UpgradeRange();
    game->base->TakeDamage(200);  // the shield breaks: message, warning loop, a flash
    game->purchasedUpgrades.push_back("mining");
    game->SetQuickSpawn(true);
    game->renderer.camera.effectsSuppressed = true;
    // The id is kept instead of the pointer: the old bunker is gone after the next start, and a
    // new one could happen to get the same address.
    const uint32_t oldBase = game->base->id;
    Step(0.5f);

    StartQuiet(Game::kModeOnslaught);
    Base* b = game->base;
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->id, oldBase);
    EXPECT_EQ(b->position.x, 0.0f);
    EXPECT_EQ(b->position.y, 30.0f);
    EXPECT_EQ(b->position.z, 0.0f);
    // A single entry rules out the tank, the Kestrel, the introduced droid and the old bunker in
    // one check. The next line shows that the entry left is the new bunker.
    ASSERT_EQ(game->registry.size(), 1u) << "only the new bunker";
    EXPECT_EQ(game->FindObject(b->id), b);
    EXPECT_EQ(game->scene->objects.Size(), 1u);
    EXPECT_TRUE(game->scene->cullEnabled);
    EXPECT_EQ(game->objectViewer.GetObject(), nullptr);
    EXPECT_EQ(Tank::killCount, 0);
    EXPECT_EQ(ThermalDroid::killCount, 0);
    EXPECT_EQ(Cormorant::killCount, 0);
    EXPECT_EQ(game->score, 0.0f);
    EXPECT_FALSE(game->shieldWasDown);
    EXPECT_EQ(game->warningChannel, -1);
    EXPECT_TRUE(game->hitFlash.finished);
    EXPECT_TRUE(game->centreMessage.finished);
    EXPECT_TRUE(game->purchasedUpgrades.empty());
    EXPECT_EQ(game->spawnDistance, 2000.0f);
    EXPECT_FALSE(game->quickSpawn);
    EXPECT_EQ(game->renderer.camera.target, b);
    EXPECT_FALSE(game->renderer.camera.effectsSuppressed);
    EXPECT_EQ(game->radar.owner, b);
    EXPECT_EQ(game->radar.level, 0);
    EXPECT_EQ(game->radar.x, 68.0f);
    EXPECT_EQ(game->radar.y, 250.0f);
    EXPECT_EQ(game->endCountdown, -1.0f);
    EXPECT_EQ(game->hudAlpha, 0.0f);
    EXPECT_EQ(game->playTime, 0.0f);
    EXPECT_FLOAT_EQ(g_shakeScale, 480.0f / 700.0f);
    EXPECT_EQ(game->difficulty, 0) << "a new game keeps the difficulty";
    EXPECT_NE(game->menuSprite.texture, nullptr);
    EXPECT_EQ(game->shieldBar.y, 280.0f);
    EXPECT_EQ(game->bunkerBar.y, 297.0f);
    EXPECT_EQ(game->panelButtons, 4);
}

TEST_F(GameTest, ShutdownEmptiesTheRegistryAndLetsGoOfTheBunker) {
    StartQuiet(Game::kModeOnslaught);
    Place("Cormorant", Vector3(0, 400, 1200));
    Place("HeavyTank", Vector3(100, 0, 900));
    game->IntroduceEnemy("Kestrel");
    Step(1.0f);
    // The registry holds enemies from the scene and the one in the viewer, so both must be
    // cleared. The camera and the viewer keep pointers to such objects, which would dangle if they
    // were not set to null.
    game->Shutdown();
    EXPECT_TRUE(game->registry.empty());
    EXPECT_EQ(game->scene, nullptr);
    EXPECT_EQ(game->base, nullptr);
    EXPECT_EQ(game->renderer.camera.target, nullptr);
    EXPECT_EQ(game->objectViewer.GetObject(), nullptr);
}

TEST_F(GameTest, TheDeathSequenceRunsFourSecondsOfPlayIntoGameOver) {
    StartQuiet(Game::kModeOnslaught);
    Enemy* tank = Place("Tank", Vector3(0, 0, 1200));
    Frame();
    // The bunker gets a target first, so that the targetId of 0 below shows the sequence dropping
    // it.
    game->base->SetTarget(tank);
    const float startedAt = game->playTime;
    game->StartDeathSequence();
    EXPECT_EQ(game->endCountdown, 4.0f);
    EXPECT_EQ(game->endCountdownLength, 4.0f);
    EXPECT_FALSE(game->victory);
    EXPECT_EQ(game->base->targetId, 0u);
    EXPECT_FALSE(game->screenFlash.finished);
    EXPECT_EQ(game->screenFlash.colour, 0xCC0000u);
    EXPECT_FLOAT_EQ(game->screenFlash.alpha, 0.9f);
    EXPECT_FLOAT_EQ(game->screenFlash.lifetime, 3.0f);
    EXPECT_TRUE(game->radiationFlash.finished);
    EXPECT_EQ(recording->SoundCount("death_crescendo"), 1);

    Step(1.0f);
    // About 3 s are left here. A second death sequence would set the countdown back to 4 and a
    // victory would set it to 1, so either one would show against this value.
    const float left = game->endCountdown;
    game->StartDeathSequence();
    game->Victory();
    EXPECT_EQ(game->endCountdown, left) << "a second ending is ignored";
    EXPECT_FALSE(game->victory);
    EXPECT_EQ(recording->SoundCount("death_crescendo"), 1);

    // The world goes on, the screen darkens and touches do nothing.
    const Vector3 before = tank->position;
    Step(1.0f);
    EXPECT_NE(tank->position.z, before.z);
    // The value before the touch is the yardstick: the press and release at 123 must leave it as
    // it was.
    const float tapX = game->lastTapX;
    Touch(kInputPress, 123, 45);
    Touch(kInputRelease, 123, 45);
    EXPECT_EQ(game->lastTapX, tapX);

    // With about 2 s of 4 left the ratio is near 0.5, so the black is expected at (1 - 0.5) * 0.5
    // = 0.25. It would reach 0.5 as the countdown runs out. No frame may pass between reading the
    // ratio and drawing, or the two would no longer agree.
    const float ratio = game->endCountdown / game->endCountdownLength;
    glrec::Reset();
    game->Draw();
    bool dimmed = false;
    for (const glrec::DrawCall& d : glrec::Get().draws) {
        // Other draws may be black too, so colour, strength and blending must all match. One such
        // draw is enough.
        if (d.colour[0] == 0 && d.colour[1] == 0 && d.colour[2] == 0 &&
            fabsf(d.colour[3] - (1.0f - ratio) * 0.5f) < 1e-4f && d.blend) {
            dimmed = true;
        }
    }
    glrec::SetRecording(false);
    EXPECT_TRUE(dimmed) << "black at " << (1.0f - ratio) * 0.5f;

    // The limit of 400 frames is more than six seconds, well beyond the 2 s still to run; it only
    // stops a countdown that never ends.
    PlayUntilGameOver(400);
    ASSERT_TRUE(game->gameOver);
    // Measured from before the sequence began, so the steps and the refused second ending above
    // are included. The tolerance is a little over one frame.
    EXPECT_NEAR(game->playTime - startedAt, 4.0f, 0.02f);
    EXPECT_TRUE(game->renderer.camera.effectsSuppressed);
    // Once over, nothing starts another ending.
    game->StartDeathSequence();
    game->Victory();
    EXPECT_FALSE(game->victory);
    EXPECT_EQ(recording->SoundCount("death_crescendo"), 1);
}

TEST_F(GameTest, VictoryEndsAfterOneSecondWithItsOwnWords) {
    StartQuiet(Game::kModeCampaign);
    Frame();
    game->Victory();
    EXPECT_TRUE(game->victory);
    EXPECT_EQ(game->endCountdown, 1.0f);
    EXPECT_TRUE(game->screenFlash.finished) << "no red flash for a victory";
    EXPECT_EQ(recording->SoundCount("death_crescendo"), 0);
    // A victory uses the same countdown as a defeat, started at 1 s instead of 4.
    EXPECT_NEAR(PlayUntilGameOver(100), 1.0f, 0.02f);
    ASSERT_TRUE(game->gameOver);
    EXPECT_FALSE(game->newHighScore) << "a campaign keeps no score";
    Frame(true);
    Frame(true);
    EXPECT_EQ(game->GetPhase(), Phase::GameOver) << "the game-over screen comes at once";
}

TEST_F(GameTest, TheEndingWordsDependOnTheModeAndTheOutcome) {
    struct Case {
        int mode;
        bool victory;
        bool words;
    } const cases[] = {
        {Game::kModeOnslaught, false, true},  // "GAME OVER"
        {Game::kModeCampaign, true, true},    // "Victory!"
        {Game::kModeCampaign, false, false},  // nothing after a campaign lost
    };
    for (const Case& c : cases) {
        StartQuiet(c.mode);
        Frame();
        if (c.victory) game->Victory();
        else game->StartDeathSequence();
        PlayUntilGameOver(400);
        ASSERT_TRUE(game->gameOver);
        Frame();
        // Any draw with the HUD font's texture counts as ending words. This relies on nothing else
        // using that font once the game is over; the last case, which expects no such draw, would
        // fail otherwise.
        EXPECT_EQ(DrawsWithTexture(game->hudFont.texture) > 0, c.words) << c.mode << " " << c.victory;
    }
}

TEST_F(GameTest, GameOverKeepsTheBestScoreAsAWholeNumber) {
    // The score is compared as a fraction but stored as a whole number. With 100 stored, 100.9 is
    // a new high score, yet truncation writes 100 again; 1234.6 is stored as 1234.
    struct Case {
        int stored;
        float score;
        int mode;
        int best;
        bool newHigh;
    } const cases[] = {
        {100, 100.9f, Game::kModeOnslaught, 100, true},  // a fraction above counts, truncated
        {100, 100.0f, Game::kModeOnslaught, 100, false},
        {100, 99.5f, Game::kModeOnslaught, 100, false},
        {100, 1234.6f, Game::kModeOnslaught, 1234, true},
        {0, 0.0f, Game::kModeCampaign, 0, false},
    };
    for (const Case& c : cases) {
        Settings().SetBestScore(c.stored);
        StartQuiet(c.mode);
        // The flag starts out as the opposite of the expected answer, so GameOver has to write it
        // in both directions.
        game->newHighScore = !c.newHigh;
        game->score = c.score;
        game->GameOver();
        EXPECT_TRUE(game->gameOver);
        EXPECT_EQ(game->newHighScore, c.newHigh) << c.stored << " vs " << c.score;
        // The settings go back to their start values before the read, so that the best score can't
        // simply come from what SetBestScore or GameOver left in memory.
        Settings::RestoreStartValues();
        EXPECT_EQ(Settings().GetBestScore(), c.best) << "read back from the file";
    }
}

TEST_F(GameTest, GameOverSilencesTheBattlefield) {
    StartQuiet(Game::kModeOnslaught);
    Enemy* bomber = Place("Cormorant", Vector3(0, 400, 1000));
    Frame();
    game->base->TakeDamage(100);
    // Both channel numbers are copied before the game ends. warningChannel becomes -1, and
    // Mix_Playing(-1) would count all playing channels instead of asking about one.
    const int warning = game->warningChannel;
    const int engine = static_cast<Cormorant*>(bomber)->engineChannel;
    ASSERT_GE(warning, 0);
    ASSERT_GE(engine, 0);
    // Without this the silence checked below could mean that the engine had never been heard.
    ASSERT_EQ(Mix_Playing(engine), 1);
    game->GameOver();
    EXPECT_EQ(game->warningChannel, -1);
    EXPECT_EQ(Mix_Playing(warning), 0);
    EXPECT_EQ(Mix_Playing(engine), 0) << "every object's loops end";
}

TEST_F(GameTest, AnOpenOverlayHoldsTheBattlefieldAndItsSounds) {
    StartQuiet(Game::kModeOnslaught);
    Enemy* tank = Place("Tank", Vector3(0, 0, 1500));
    Step(0.5f);
    game->base->TakeDamage(100);
    const int warning = game->warningChannel;
    ASSERT_GE(warning, 0);
    game->tapTimer = 0.4f;

    game->tutorialDialog.visible = true;
    // One frame passes with the overlay open before the readings are taken; the whole second after
    // it must then change nothing.
    Frame();
    const Vector3 held = tank->position;
    const float clock = game->playTime;
    Step(1.0f);
    EXPECT_EQ(tank->position.z, held.z) << "nothing moves behind an overlay";
    EXPECT_EQ(game->playTime, clock) << "and play time stands";
    EXPECT_EQ(game->tapTimer, 0.4f);
    EXPECT_TRUE(game->overlayBlocking);
    EXPECT_EQ(game->hudAlphaTarget, 0.0f);
    // The loop is paused and not halted, so that it can carry on in the same channel when the
    // overlay closes.
    EXPECT_EQ(Mix_Paused(warning), 1) << "the battlefield's sounds wait";

    game->tutorialDialog.visible = false;
    Step(1.0f);
    EXPECT_FALSE(game->overlayBlocking);
    EXPECT_GT(game->playTime, clock);
    EXPECT_NE(tank->position.z, held.z);
    EXPECT_EQ(game->hudAlphaTarget, 1.0f);
    EXPECT_EQ(Mix_Paused(warning), 0);
}

TEST_F(GameTest, SurvivalismOnTheTenMinuteCrossingOfOnslaughtOnly) {
    for (int mode : {Game::kModeOnslaught, Game::kModeCampaign}) {
        StartQuiet(mode);
        Frame();
        // The clock stands 0.01 s short of ten minutes, less than one frame, so the first frame
        // crosses 600. The many frames after it must not award the achievement again, which is why
        // the count is exactly 1.
        game->playTime = 599.99f;
        game->lastPlayTime = 599.98f;
        recording->achievements.clear();
        Step(0.5f);
        EXPECT_EQ(recording->AchievementCount("survivalism"), mode == Game::kModeOnslaught ? 1 : 0);
    }
}

TEST_F(GameTest, ScoreAndModeAnswersForTheMenus) {
    // The text truncates, so 99.9 reads "99" while GetScore still gives 99.9. HasScore follows the
    // mode and not the amount: 0 in onslaught is a score, 1500.2 in a campaign is not.
    struct Case {
        int mode;
        float score;
        const char* text;
        bool hasScore;
        const char* modeName;
    } const cases[] = {
        {Game::kModeOnslaught, 99.9f, "99", true, "onslaught"},
        {Game::kModeOnslaught, 0.0f, "0", true, "onslaught"},
        {Game::kModeCampaign, 1500.2f, "1500", false, ""},
    };
    for (const Case& c : cases) {
        StartQuiet(c.mode);
        game->score = c.score;
        EXPECT_EQ(game->GetScoreText(), c.text);
        EXPECT_EQ(game->GetScore(), c.score);
        EXPECT_EQ(game->HasScore(), c.hasScore);
        EXPECT_EQ(game->GetModeName(), c.modeName);
        EXPECT_FALSE(game->HasSavedGame(c.mode));
    }
}

TEST_F(GameTest, PausingEndsTheMenuPicture) {
    StartQuiet(Game::kModeOnslaught);
    // The picture is started by hand, so that pausing has something to end.
    game->menuSprite.Start(240, 160, 100, 100, 0, 0xFFFFFF, 1.0f);
    game->SetPaused(true);
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(game->menuSprite.finished);
}

}  // namespace
