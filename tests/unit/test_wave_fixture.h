// A started game with a configuration folder of its own, where a test writes small wave lists
// and wave files, and helpers that load a wave from text and look at the enemies it sent.
#pragma once

#include "game_fixture.h"
#include "waves/wave.h"
#include "waves/wave_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class WaveFixture : public GameFixture {
protected:
    static constexpr float kTick = 0.25f;  // a time step that sums exactly

    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        OwnConfigFolder();
    }

    // The shared fixture links Config to the source tree's data: a file written there would
    // land in the tree. The game is loaded by now, so a private copy serves from here on.
    void OwnConfigFolder() {
        namespace fs = std::filesystem;
        const char* app = std::getenv("QUORVANE_APP_DIR");
        ASSERT_NE(app, nullptr);
        config_ = fs::path(app) / "Config";
        if (fs::is_symlink(fs::symlink_status(config_))) {
            fs::remove(config_);  // the link only, never what it points at
            fs::create_directory(config_);
            const fs::path shipped = fs::path(QUORVANE_TEST_DATA_DIR) / "Config";
            for (const auto& entry : fs::directory_iterator(shipped)) {
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), config_ / entry.path().filename());
            }
        }
        ASSERT_TRUE(fs::is_directory(fs::symlink_status(config_)));
    }

    void WriteConfig(const std::string& name, const std::string& xml) const {
        std::ofstream(config_ / (name + ".xml"), std::ios::binary | std::ios::trunc) << xml;
    }

    // A wave read from its file, as the manager reads it, in the given mode.
    std::unique_ptr<Wave> LoadWave(const std::string& xml, int mode = Game::kModeCampaign) {
        WriteConfig("wave_under_test", xml);
        auto wave = std::make_unique<Wave>(mode);
        wave->Load("wave_under_test");
        return wave;
    }

    // Updates the wave frame by frame; the number of the frame (from 1) in which it reported
    // finished, or 0 when it had not within the limit.
    int FramesToFinish(Wave& wave, int limit, float dt = kTick) {
        for (int frame = 1; frame <= limit; ++frame) {
            if (wave.Update(*game, dt)) return frame;
        }
        return 0;
    }

    // The battlefield's enemies in scene order, which is the order they were spawned in.
    std::vector<Enemy*> Enemies() const {
        std::vector<Enemy*> out;
        for (SceneObject* o : game->scene->objects) {
            auto* object = static_cast<GameObject*>(o);
            if (object->IsEnemy()) out.push_back(static_cast<Enemy*>(object));
        }
        return out;
    }

    // The side of the bunker an enemy was placed on: 0 north (+z), 1 east (+x), 2 south, 3 west.
    int SideOf(const Enemy* enemy) const {
        const float dx = enemy->position.x - game->base->position.x;
        const float dz = enemy->position.z - game->base->position.z;
        if (std::abs(dz) >= std::abs(dx)) return dz > 0 ? 0 : 2;
        return dx > 0 ? 1 : 3;
    }

    // The name an enemy of that class is shown with, to tell the spawned classes apart.
    std::string DisplayName(const std::string& className) const {
        std::unique_ptr<Enemy> enemy(game->CreateEnemy(className, nullptr));
        return enemy ? enemy->name : std::string();
    }

    // Takes an enemy off the battlefield altogether, as the scene does after its death.
    void RemoveEnemy(Enemy* enemy) const {
        game->scene->objects.Remove(enemy);
        delete enemy;
    }

private:
    std::filesystem::path config_;
};
