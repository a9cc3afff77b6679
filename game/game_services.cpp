// What the battlefield, the wave script and the upgrades call on the game: making and placing
// enemies, the kill and score bookkeeping, the spawn distance, the flashes, messages and
// positioned sounds.
#include "game/game.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/explosions.h"
#include "battlefield/flying_units.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "files/tutorial_stats.h"
#include "game/progress.h"
#include "waves/wave_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Everything in the scene's main list is a battlefield object; the 2D effects and the blast
// spheres live in its overlays.
GameObject* AsGameObject(SceneObject* object) { return static_cast<GameObject*>(object); }

// A new enemy starts this much deeper than spawnDistance at most, scaled by a random fraction:
// 2000 to 2500 units out normally, 1500 to 2000 during a quick spawn.
constexpr float kSpawnDepth = 500.0f;
constexpr float kMinimumHeardVolume = 0.2f;
// Keeps the pan within -0.8 to 0.8, even for a source exactly to one side.
constexpr float kPanScale = 0.8f;

}  // namespace

// The caller takes over the result: SpawnEnemy hands it to the scene and IntroduceEnemy to the
// viewer. An unknown name gives null, so the result must be checked before use.
Enemy* Game::CreateEnemy(std::string_view className, GameObject* target) {
    if (className == "Kestrel") return new Kestrel(this, target);
    if (className == "ThermalDroid") return new ThermalDroid(this, target);
    if (className == "ThermalDart") return new ThermalDart(this, target);
    if (className == "Tank") return new Tank(this, target);
    if (className == "HeavyTank") return new HeavyTank(this, target);
    if (className == "Nightjar") return new StealthTank(this, target);
    if (className == "Cormorant") return new Cormorant(this, target);
    return nullptr;
}

// Sides run 0 for +z, 1 for +x, 2 for -z and 3 for -x, seen from the bunker. The result is null
// when there is no battlefield or the class name is unknown.
Enemy* Game::SpawnEnemy(std::string_view className, int side) {
    // Before the first new-game set-up there is no battlefield to put anything on.
    if (!scene || !base) return nullptr;
    Enemy* enemy = CreateEnemy(className, base);
    if (!enemy) return nullptr;

    // Centres the sideways scatter on the bunker's axis: with a spread of 400, a fraction of 0.25
    // gives 100 - 200 = -100.
    const float spread = enemy->spawnSpread;
    const float lateralFraction = RandomFraction();
    const float lateral = spread * lateralFraction - spread * 0.5f;
    const float depthFraction = RandomFraction();
    const float distance = spawnDistance + depthFraction * kSpawnDepth;
    const float height = enemy->GetCruiseHeight();

    // A side outside 1 to 3 counts as side 0, and the facing below uses this corrected value too.
    const int where = (side >= 1 && side <= 3) ? side : 0;
    float dx = lateral, dz = distance;
    switch (where) {
        case 1: dx = distance; dz = lateral; break;
        case 2: dx = lateral; dz = -distance; break;
        case 3: dx = -distance; dz = lateral; break;
        default: break;
    }
    // x and z are offsets from the bunker, but the height is absolute: the bunker's own y is not
    // added.
    scene->AddObject(enemy, base->position.x + dx, height, base->position.z + dz);
    if (quickSpawn) enemy->SetSpawnFacing(where);
    return enemy;
}

void Game::IntroduceEnemy(std::string_view className) {
    Enemy* enemy = CreateEnemy(className, nullptr);
    if (enemy) ShowInViewer(enemy);
}

// Takes ownership of the enemy. It stays out of the scene's list, so CountEnemies and the
// battlefield queries do not meet it.
void Game::ShowInViewer(Enemy* enemy) {
    if (!enemy) return;
    const float r = enemy->GetRadius();
    // The resting height follows the radius: at radius 40 a flying enemy sits at 8 and a ground
    // enemy at 2.
    enemy->position = enemy->IsAirborne() ? Vector3(0, r / 5.0f, 0) : Vector3(0, r / 40.0f + 1.0f, 0);
    enemy->SetInViewer(true);
    // Showing the same enemy again must not delete it, so the old one goes only when it is a
    // different object.
    if (objectViewer.GetObject() != enemy) DisposeViewerEnemy();
    objectViewer.SetObject(enemy);
    objectViewer.Show();
}

// The viewer is emptied before the delete, so it never holds a pointer to a dead enemy. With
// nothing shown this does nothing.
void Game::DisposeViewerEnemy() {
    Enemy* shown = objectViewer.GetObject();
    objectViewer.SetObject(nullptr);
    if (!shown) return;
    // A bomber in the viewer runs its engine loop (silently); it must end with the bomber.
    shown->StopSounds();
    delete shown;
}

int Game::CountEnemies() const {
    if (!scene) return 0;
    int count = 0;
    for (SceneObject* object : scene->objects) {
        if (AsGameObject(object)->IsEnemy()) ++count;
    }
    return count;
}

// Mining runs while five or more enemies are present or none is older than 60. Three enemies with
// the oldest at 75 stop it; an empty battlefield leaves oldest at 0, so mining runs.
bool Game::IsMiningActive() const {
    if (!inGame || paused || gameOver || !scene) return false;
    int count = 0;
    float oldest = 0;
    for (SceneObject* object : scene->objects) {
        const GameObject* o = AsGameObject(object);
        if (!o->IsEnemy()) continue;
        ++count;
        const float enemyAge = static_cast<const Enemy*>(o)->GetAge();
        if (enemyAge > oldest) oldest = enemyAge;
    }
    return count >= 5 || oldest <= 60.0f;
}

// The recycling share is paid before the mode test, because the campaign earns resources but keeps
// no score.
void Game::AddScore(float points, bool recycle) {
    if (recycle && base) base->Recycle(points);
    if (mode == kModeCampaign) return;
    const float old = score;
    score += points;
    // Comparing the old and new score catches only the call that crosses the mark: 990 plus 20
    // points unlocks it, while the next kill starts at 1010 and does not.
    if (mode == kModeOnslaught && !shieldWasDown && old < 1000.0f && score >= 1000.0f) {
        UnlockAchievement("unscathed");
    }
}

void Game::SetQuickSpawn(bool on) {
    quickSpawn = on;
    spawnDistance = on ? kQuickSpawnDistance : kSpawnDistance;
    // A wider view than at loading time (68 against 60 degrees) from the first wave on.
    renderer.camera.SetProjectionParams(1.0f, 20000.0f, 68.0f);
    // The fog uses the distance at which SpawnEnemy places enemies, so spawnDistance has to be set
    // before this call.
    renderer.SetFog(500.0f, spawnDistance, fogColour);
}

// The spawn distance returns to normal in every mode. The save, the upgrade screen and the shield
// repair follow only in the campaign, and not after its last wave.
void Game::WaveCompleted() {
    SetQuickSpawn(false);
    if (mode != kModeCampaign || !waveManager || waveManager->RemainingWaves() <= 0) return;
    SaveProgress(*this);
    // Only a request: ShowUpgradeScreen opens the screen and clears this flag.
    upgradeScreenPending = true;
    if (base) base->RestoreShield();
    if (warningChannel >= 0) {
        StopChannel(warningChannel);
        // The channel number is forgotten once stopped, so that a later stop cannot end another
        // sound that has since taken the same channel.
        warningChannel = -1;
    }
}

// Unknown event names are ignored. Finishing the campaign with at least half the bunker's
// integrity unlocks the second achievement in addition to the first.
void Game::OnGameEvent(std::string_view eventName) {
    if (eventName == "game_complete") {
        if (mode != kModeCampaign) return;
        UnlockAchievement("herosoter");
        if (base && base->GetIntegrityFraction() >= 0.5f) UnlockAchievement("legendsoter");
    } else if (eventName == "quick_spawn") {
        SetQuickSpawn(true);
    } else if (eventName == "normal_spawn") {
        SetQuickSpawn(false);
    }
}

// The catalogue that gives upgrades their effects and prices comes with the upgrade screen.
void Game::ApplyUpgrade(UpgradeEntry* upgrade) {
    if (!upgrade) return;
    const float v = upgrade->Value();
    // The id outlives the entry: OnPurchased may delete it at its limit.
    const std::string id = upgrade->id;
    bool lasting = false;
    if (base) {
        if (id == "bunker") {
            base->Repair(v / 100);
        } else if (id == "shield") {
            base->AddShieldRegen(v / 100);
            lasting = true;
        } else if (id == "rockets" || id == "emps") {
            if (Weapon* w = base->GetWeapon(id == "rockets" ? Base::kRocketLauncher : Base::kEmpGenerator)) {
                w->AddAmmo(HeldWholePart(v, 0, Weapon::kMaxAmmo));
            }
        } else if (id == "nukes") {
            if (Weapon* w = base->GetWeapon(Base::kNukeLauncher)) w->AddAmmo(1);
        } else if (id == "weapon_upgrade") {
            if (Weapon* w = base->GetWeapon(Base::kPrimaryGun)) w->Upgrade();
            lasting = true;
        } else if (id == "recycling") {
            base->AddRecyclingBonus(v / 100);
            lasting = true;
        } else if (id == "mining") {
            base->AddMiningRate(v / 100);
            lasting = true;
        }
    }
    if (id == "radar_distance") {
        radar.UpgradeRange();
        lasting = true;
    } else if (id == "radar_color") {
        radar.colourBlips = true;
        lasting = true;
    }
    if (lasting) purchasedUpgrades.push_back(id);
    if (upgradeManager) upgradeManager->OnPurchased(upgrade);
}

// Without an upgrade manager this passes null, which ApplyUpgrade ignores.
void Game::ApplyUpgradeByName(std::string_view upgradeId) {
    ApplyUpgrade(upgradeManager ? upgradeManager->Find(upgradeId) : nullptr);
}

void Game::ShowUpgradeScreen() {
    upgradeScreen.SetCatalogue(upgradeManager);
    upgradeScreen.Show();
    upgradeScreenPending = false;
}

void Game::ShowTutorial(std::string_view tutorialId, const std::string& text) {
    const std::string id(tutorialId);
    // Asked even for the empty id, which the statistics never record: it is shown every time.
    if (!IsTutorialNew(id) && !id.empty()) return;
    // The state is written as the tip opens, without waiting for the player to close it.
    SetTutorialState(id, 0);
    tutorialDialog.SetText(text);
    tutorialDialog.Show();
}

void Game::ShowWaveTitle(const std::string& text) {
    if (!scene) return;
    char number[32];
    // The buffer is ample: "Wave " with the longest int and the terminator needs 17 bytes.
    std::snprintf(number, sizeof number, "Wave %d", waveManager ? waveManager->GetWaveNumber() : 0);
    struct Line {
        const char* text;
        Font* font;
        float y;
        float size;
    } const lines[] = {{number, &titleFont, 18.0f, 0.08f}, {text.c_str(), &hudFont, 50.0f, 0.11f}};
    for (const Line& line : lines) {
        auto* effect = new TextEffect;
        effect->SetText(line.text, line.font);
        // The title hangs from the top-left corner, not centred on it.
        effect->alignment = 0;
        effect->Start(10.0f, line.y, line.size, line.size, 0, 0xFFFFFF, 1.0f);
        effect->SetFades(2.0f, 0.0f, 3.0f);
        // From here the scene owns the effect, so no pointer to it is kept.
        scene->AddOverlay2D(effect, 10.0f, line.y);
    }
}

// There is one message effect, so a new message replaces the one still showing. It is centred at
// 0.4 of the screen height.
void Game::ShowCentreMessage(const std::string& text, uint32_t colour) {
    const float w = float(renderer.GetScreenWidth());
    const float h = float(renderer.GetScreenHeight());
    centreMessage.SetText(text.c_str(), &hudFont);
    centreMessage.Start(w * 0.5f, h * 0.5f - h * 0.1f, 0.15f, 0.15f, 2.0f, colour, 1.0f);
}

void Game::OnShieldStateChanged(bool up) {
    if (up) {
        ShowCentreMessage("SHIELD REPAIRED", 0xBBBBFF);
        if (warningChannel >= 0) {
            StopChannel(warningChannel);
            warningChannel = -1;
        }
        return;
    }
    ShowCentreMessage("SHIELD DOWN", 0xBB0000);
    // The loop has no end of its own, so its channel is kept for the repair or the end of the wave
    // to stop.
    warningChannel = PlaySound("warning", true, 0.2f, 0);
    // A repair does not clear this: one shield failure is enough to rule out the "unscathed"
    // unlock in AddScore.
    shieldWasDown = true;
}

namespace {

// A hit flash's length and strength: full from intensity 1, a fixed short glimmer at 0.4 and
// below, in proportion between.
void HitFlashShape(float intensity, float fullAlpha, float faintAlpha, float& seconds, float& alpha) {
    if (intensity >= 1.0f) {
        seconds = 1.0f;
        alpha = fullAlpha;
    } else if (intensity <= 0.4f) {
        seconds = 0.4f;
        alpha = faintAlpha;
    } else {
        // An intensity of 0.6 with a full alpha of 0.75 gives 0.6 seconds at 0.45. Both callers
        // pass a faint alpha of 0.4 times the full one, so the strength does not jump at the lower
        // limit.
        seconds = intensity;
        alpha = fullAlpha * intensity;
    }
}

}  // namespace

// Every full-screen flash goes through the pacer: sustained fire must not strobe the screen.
void Game::PaceFlash(SpriteEffect& flash, float seconds, uint32_t colour, float alpha) {
    flashPacer.Flash(flash, float(renderer.GetScreenWidth()), float(renderer.GetScreenHeight()),
                     seconds, colour, alpha);
}

void Game::FlashBunkerHit(float intensity) {
    float seconds, alpha;
    HitFlashShape(intensity, 0.75f, 0.3f, seconds, alpha);
    PaceFlash(hitFlash, seconds, 0x990000, alpha);
}

void Game::FlashShieldHit(float intensity) {
    float seconds, alpha;
    HitFlashShape(intensity, 0.5f, 0.2f, seconds, alpha);
    PaceFlash(hitFlash, seconds, 0xC1C6D7, alpha);
}

void Game::FlashScreen(uint32_t colour, float alpha, float seconds, bool radiation) {
    PaceFlash(screenFlash, seconds, colour, alpha);
    if (!radiation) return;
    const float w = float(renderer.GetScreenWidth());
    const float h = float(renderer.GetScreenHeight());
    radiationFlash.texture = renderer.GetTexture("radiation_symbol.png", false, true);
    radiationFlash.Start(w * 0.5f, h * 0.45f, 256.0f, 256.0f, 0.3f * seconds, 0x880000, 0.5f);
}

void Game::SpawnDeathGlow(const GameObject* object, bool full) {
    if (!scene || !object) return;
    auto* glow = new ExplosionGlow;
    const float size = object->GetDeathGlowSize();
    glow->Setup(object->position, full, size, size * 2.0f, object->GetDeathGlowDuration(),
                object->GetColor());
    // An overlay keeps the glow out of the main list, where AsGameObject's unchecked cast would
    // take it for a battlefield object.
    scene->AddOverlay2D(glow);
}

int Game::PlaySoundAt(std::string_view name, const Vector3& position, const GameObject* listener,
                      float maxDistance) {
    // Without a listener there is no one to hear it.
    if (!listener) return -1;
    // Height is left out: a bomber directly overhead counts as distance 0.
    const float dx = position.x - listener->position.x;
    const float dz = position.z - listener->position.z;
    const float d = sqrtf(dx * dx + dz * dz);

    // With a maximum of 1000, a source at 100 plays at full volume (0.9 + 0.2, capped), one at 500
    // at 0.7 and one at 1200 at 0.2.
    float volume = 1.0f - d / maxDistance;
    // Far sounds stay faintly audible; "not above 0" also catches a zero maximum distance.
    if (!(volume > 0)) volume = kMinimumHeardVolume;
    else volume = fminf(volume + kMinimumHeardVolume, 1.0f);

    float pan = 0;
    // A source at the listener's own spot has no direction; it stays centred, and the division by
    // zero is avoided.
    if (d > 0) {
        const Vector3 f = listener->GetFacing();
        const float ux = dx / d, uz = dz / d;
        // Rounding can push the cosine just past 1, where acos has no answer.
        const float cosine = fmaxf(-1.0f, fminf(1.0f, ux * f.x + uz * f.z));
        // The sine of the angle gives the strength, so sources straight ahead and straight behind
        // are both centred. The sign of the cross product below picks the side: facing +z, a
        // source at +x gives +1, sent as 0.8.
        pan = sinf(acosf(cosine));
        if (ux * f.z - uz * f.x < 0) pan = -pan;
    }
    return PlaySound(name, false, volume, pan * kPanScale);
}
