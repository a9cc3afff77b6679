// A whole game, headless: the shipped data in a private application folder, the recording GL
// stand-in, SDL's dummy audio, the stand-in's fixed clock and a fixed seed. Tests start a
// battlefield, place or spawn enemies, step the real frame and look at the outcome.
#pragma once

#include "battlefield/enemies.h"
#include "files/settings.h"
#include "game/game.h"
#include "gl_recorder.h"
#include "platform/standin.h"
#include "shell/application.h"
#include "temp_app_folder.h"
#include "waves/wave_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The game with two windows onto it: every sound it asks for and every achievement its rules
// unlock, in order.
class RecordingGame : public Game {
public:
    struct Sound {
        std::string name;
        bool loop;
        float volume;  // as asked for, before the end-of-game fade
        float pan;
        int channel;
    };

    int PlaySound(std::string_view name, bool loop, float volume, float pan) override {
        const int channel = Game::PlaySound(name, loop, volume, pan);
        sounds.push_back(Sound{std::string(name), loop, volume, pan, channel});
        return channel;
    }
    // Recorded, then the game's own: its notice and its once-per-game rule stay in play.
    void UnlockAchievement(std::string_view id) override {
        achievements.emplace_back(id);
        Game::UnlockAchievement(id);
    }

    // How many times the named sound was asked for.
    int SoundCount(std::string_view name) const {
        int n = 0;
        for (const Sound& s : sounds) n += s.name == name ? 1 : 0;
        return n;
    }
    int AchievementCount(std::string_view id) const {
        int n = 0;
        for (const std::string& a : achievements) n += a == id ? 1 : 0;
        return n;
    }

    std::vector<Sound> sounds;
    std::vector<std::string> achievements;
};

// Plays of one sound the game asked for since the last look.
class SoundCounter {
public:
    SoundCounter(const RecordingGame* game, std::string_view name)
        : game_(game), name_(name), seen_(game->SoundCount(name)) {}
    int Take() {
        const int now = game_->SoundCount(name_);
        const int taken = now - seen_;
        seen_ = now;
        return taken;
    }

private:
    const RecordingGame* game_;
    std::string name_;
    int seen_;
};

// The last request of a sound, null if there was none.
inline const RecordingGame::Sound* LastRequest(const RecordingGame* game, std::string_view name) {
    for (auto it = game->sounds.rbegin(); it != game->sounds.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

inline int LastChannel(const RecordingGame* game, std::string_view name) {
    const RecordingGame::Sound* sound = LastRequest(game, name);
    return sound ? sound->channel : -1;
}

class GameFixture : public testing::Test {
protected:
    // The scripted test mode's clock: 1 January 2010, 16,667 µs a frame. The frame counts
    // whole milliseconds of each step, so play moves 16 ms a frame (17 when the clock's
    // microseconds wrap): a second of frames is a little under a second of play.
    static constexpr int64_t kClockStart = 1262304000LL * 1000000LL;
    static constexpr int64_t kFrameMicros = 16667;
    static constexpr int kPortraitWidth = 320;
    static constexpr int kPortraitHeight = 480;

    void SetUp() override {
        // Without a sound device the game would end the process; ctest sets this too.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder_ = std::make_unique<TempAppFolder>("game");
        ASSERT_FALSE(folder_->Root().empty());
        // Pictures and sounds are only read; the configuration is copied, so that a test may
        // write its own files there without touching the shipped ones.
        const std::filesystem::path shipped(QUORVANE_TEST_DATA_DIR), app(folder_->Root());
        for (const char* data : {"Audio", "Graphics"}) {
            std::filesystem::create_directory_symlink(shipped / data, app / data);
        }
        std::filesystem::copy(shipped / "Config", app / "Config");
        Settings::RestoreStartValues();
        glrec::Reset();
        glrec::SetRecording(false);
        standin::UseFixedClock(kClockStart, kFrameMicros);
        // Each game binds its sounds to channels of their own, counted across the process.
        Audio::RestartChannelNumbering();

        recording = new RecordingGame;
        game = recording;
        game->SetScreenSize(kPortraitWidth, kPortraitHeight);
        while (!game->LoadingComplete()) game->LoadStep();
        game->EnterMenus();
        srand(1);
        savedScreenClass_ = ScreenClass;
    }

    void TearDown() override {
        delete game;
        game = nullptr;
        recording = nullptr;
        standin::UseRealClock();
        Settings::RestoreStartValues();
        folder_.reset();
        ScreenClass = savedScreenClass_;
        glrec::Reset();
    }

    // The landscape screen of one of the two phones, 480 or 400 pixels along the long side,
    // for the game, the renderer and the recorder; the screen class is restored after the test.
    void UseScreen(int32_t screenClass) {
        ScreenClass = screenClass;
        const int longSide = screenClass == kScreenClassSmall ? 400 : 480;
        game->SetScreenSize(kPortraitWidth, longSide);
        game->renderer.SetScreen(kPortraitWidth, longSide, true);
        // Out of 2D, so that the next 2D draw lays its pixels out on the new surface.
        game->renderer.Set2DMode(false, true);
        glrec::SetSurface(kPortraitWidth, longSide, true);
    }

    // StartGame(mode, false): a fresh battlefield with the bunker at (0, 30, 0), the mode's
    // wave list and upgrade catalogue loaded.
    void Start(int mode = 1) { game->StartGame(mode, false); }
    // The same, but no wave script runs: the battlefield holds only what the test puts there.
    void StartQuiet(int mode = 1) {
        Start(mode);
        if (game->waveManager) game->waveManager->waveNames.clear();
    }

    // Frames of 1/60 s of the clock through the frame's Update, and its Draw.
    void Step(float seconds, bool draw = false) {
        const long frames = std::lround(seconds * 60.0f);
        for (long i = 0; i < frames; ++i) Frame(draw);
    }
    void Frame(bool draw = false) {
        standin::AdvanceFixedClock();
        game->Update();
        if (draw) game->Draw();
    }

    // CreateEnemy(name, base) and AddObject at the position; null for an unknown name.
    Enemy* Place(std::string_view className, const Vector3& position) {
        Enemy* enemy = game->CreateEnemy(className, game->base);
        if (enemy) game->scene->AddObject(enemy, position.x, position.y, position.z);
        return enemy;
    }

    // A unit without a target: it neither moves nor fires, so it stays where it is put.
    Enemy* Idle(std::string_view className, const Vector3& at) {
        Enemy* enemy = game->CreateEnemy(className, nullptr);
        game->scene->AddObject(enemy, at.x, at.y, at.z);
        return enemy;
    }

    // Takes an object out of the scene and deletes it, unless the scene has already done so
    // with a finished one.
    void Remove(GameObject* object) {
        if (game->scene->objects.Remove(object)) delete object;
    }

    template <typename T>
    T* PlaceAs(std::string_view className, const Vector3& at) {
        T* unit = dynamic_cast<T*>(Place(className, at));
        EXPECT_NE(unit, nullptr) << className;
        return unit;
    }

    // Frame by frame until done() holds; the seconds of play it took, or -1 after maxSeconds.
    float StepUntil(const std::function<bool()>& done, float maxSeconds) {
        const float start = game->playTime;
        while (game->playTime - start < maxSeconds) {
            Frame();
            if (done()) return game->playTime - start;
        }
        return -1.0f;
    }

    // New objects of one class that the last frames added, noted by their ids (ids only grow).
    template <typename T>
    int CountNew(uint32_t firstNewId) const {
        int n = 0;
        for (SceneObject* o : game->scene->objects) {
            const auto* object = dynamic_cast<const T*>(o);
            if (object && object->id >= firstNewId) ++n;
        }
        return n;
    }

    // A touch at landscape pixel (x, y), turned into the portrait surface's coordinates the
    // platform reports, and routed by the frame as the main loop routes it.
    void Touch(int32_t type, float x, float y) {
        InputEvent event;
        event.x = float(game->screenWidth) - y;
        event.y = x;
        event.type = type;
        game->RouteInput(event);
    }

    // Where the current view shows a world point, in landscape pixels.
    Vector4 ScreenPoint(const Vector3& p) const { return game->renderer.Project(p); }

    Game* game = nullptr;
    RecordingGame* recording = nullptr;  // the same game, with what it asked for

private:
    std::unique_ptr<TempAppFolder> folder_;
    int32_t savedScreenClass_ = kScreenClassNormal;
};
