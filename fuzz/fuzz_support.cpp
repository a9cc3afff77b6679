#include "fuzz/fuzz_support.h"

#include "audio/audio.h"
#include "battlefield/objects.h"
#include "files/settings.h"
#include "game/game.h"
#include "platform/standin.h"
#include "tests/unit/gl_recorder.h"
#include "waves/wave_manager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

std::string g_root;  // without the trailing '/'
Game* g_headless = nullptr;

void RemoveFolder() {
    // The game goes first: its destructor still writes to the folder.
    delete g_headless;
    g_headless = nullptr;
    std::error_code ignored;
    if (!g_root.empty()) fs::remove_all(g_root, ignored);
}

// Every file of the shipped folder as a link of its own, inside a real folder.
void LinkEachFile(const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        fs::create_symlink(entry.path(), to / entry.path().filename());
    }
}

}  // namespace

const std::string& AppFolder() {
    if (!g_root.empty()) return g_root;
    std::string pattern = (fs::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
    if (!mkdtemp(&pattern[0])) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_root = pattern;
    const fs::path shipped(QUORVANE_FUZZ_DATA_DIR), app(g_root);
    fs::copy(shipped / "Config", app / "Config");
    LinkEachFile(shipped / "Graphics", app / "Graphics");
    LinkEachFile(shipped / "Audio", app / "Audio");
    setenv("QUORVANE_APP_DIR", (g_root + "/").c_str(), 1);
    std::atexit(RemoveFolder);
    g_root += "/";
    return g_root;
}

void WriteInput(const std::string& relativePath, const uint8_t* data, size_t size) {
    const std::string path = AppFolder() + relativePath;
    std::error_code ignored;
    fs::remove(path, ignored);  // a link to a shipped file must not be written through
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Check(bool(out.flush()), "the input could not be written");
}

void RemoveInput(const std::string& relativePath) {
    std::error_code ignored;
    fs::remove(AppFolder() + relativePath, ignored);
}

Game& HeadlessGame() {
    if (g_headless) return *g_headless;
    AppFolder();
    // Without a sound device the game would end the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Settings::RestoreStartValues();
    glrec::Reset();
    // The recorder keeps the state of a driver but need not note every call of every run.
    glrec::SetRecording(false);
    standin::UseFixedClock(1262304000LL * 1000000LL, 16667);
    Audio::RestartChannelNumbering();
    g_headless = new Game;
    g_headless->SetScreenSize(320, 480);
    while (!g_headless->LoadingComplete()) g_headless->LoadStep();
    g_headless->EnterMenus();
    return *g_headless;
}

void FreshBattlefield(Game& game, int mode) {
    game.GameFoundation::StartGame(mode, false);  // the frame's part: mode, reset, in play
    game.mode = mode;
    game.upgradeScreenPending = false;
    std::srand(1);
}

void ClearEnemies(Game& game) {
    if (!game.scene) return;
    std::vector<SceneObject*> enemies;
    for (SceneObject* o : game.scene->objects) {
        if (static_cast<GameObject*>(o)->IsEnemy()) enemies.push_back(o);
    }
    for (SceneObject* o : enemies) {
        game.scene->objects.Remove(o);
        o->Release();
        delete o;
    }
}

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "Broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
