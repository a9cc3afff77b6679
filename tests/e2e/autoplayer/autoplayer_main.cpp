// The automatic player: the real game in its own frame loop on the stand-in's fixed clock (no
// waiting for the display), played through the platform's event queue by a player that sees
// only what a player sees. It plays the campaign to "Victory!" printing a line per wave, or
// onslaught for a given number of minutes printing the score, and fails when it loses, when a
// wave never ends, or when play stops going forward.
//
//   autoplayer campaign [--waves N]       a new campaign; with N, it stops once wave N is won
//   autoplayer continue [--waves N]       the saved campaign, continued from its menu
//   autoplayer onslaught [--minutes M]    onslaught for M minutes of play (default 10), a
//                                         line a minute with what the process and game hold
//   autoplayer soak [--minutes M]         onslaught for M minutes (default 60), a new game
//                                         whenever the bunker falls, and the census's checks
//   --wave-limit MIN                      a wave that runs longer than this fails (default 12)
//   --seed N                              another start of the fixed clock, so another seed
#include "census.h"
#include "player.h"
#include "view.h"

#include "battlefield/bunker.h"
#include "engine/profiler.h"
#include "game/game.h"
#include "platform/standin.h"
#include "platform/test_mode.h"
#include "shell/main_loop.h"
#include "waves/wave_manager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

struct Options {
    AutoPlayer::Mode mode = AutoPlayer::Mode::Campaign;
    bool continueSaved = false;
    bool soak = false;
    int waves = 0;  // the last wave to play; 0: all of them
    float minutes = 10;
    float waveLimitMinutes = 12;
    int seed = 0;
};

// "m:ss" of play time.
std::string Clock(float seconds) {
    char text[32];
    const int s = int(seconds);
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// Watches the game for the report and the verdict while the player plays. It reads the game
// freely: nothing it learns reaches the player.
class Referee {
public:
    explicit Referee(const Options& options) : options_(options) {}

    // After every drawn frame; false once the run is decided (status() says how).
    bool Frame(Game& game);
    int Status() const { return status_; }
    void PrintSummary(const AutoPlayer& player) const;

private:
    void CountKills(Game& game);
    void EndWave(Game& game, int wave);
    bool Decide(int status, const char* message);
    // Onslaught: a new game begun, a game over, the minute's census.
    bool Onslaught(Game& game);

    Options options_;
    int status_ = -1;
    int64_t frames_ = 0;
    int wave_ = 0;
    float waveStart_ = 0;
    int waveKills_ = 0;
    int kills_ = 0;
    float lastPlayTime_ = 0;
    int64_t lastProgressFrame_ = 0;
    std::set<uint32_t> dead_;
    // Onslaught: the games before this one, and this one's bunker.
    Census census_;
    float earlierGames_ = 0;
    int games_ = 0;
    uint32_t bunkerId_ = 0;
    bool overCounted_ = false;
    int64_t overSinceFrame_ = 0;
    int minute_ = -1;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

bool Referee::Decide(int status, const char* message) {
    status_ = status;
    std::printf("%s\n", message);
    return false;
}

void Referee::CountKills(Game& game) {
    if (!game.scene) return;
    for (SceneObject* object : game.scene->objects) {
        const GameObject& o = *static_cast<const GameObject*>(object);
        // Destroyed by fire, not by blowing itself up on the bunker.
        if (!o.IsEnemy() || !o.IsDeadOrDying() || o.health > 0) continue;
        if (dead_.insert(o.id).second) {
            ++kills_;
            ++waveKills_;
        }
    }
}

void Referee::EndWave(Game& game, int wave) {
    const Base* base = game.base;
    std::printf("wave %2d  %6s  %4d kills  integrity %3d%%  resources %5d\n", wave,
                Clock(game.playTime - waveStart_).c_str(), waveKills_,
                base ? int(base->GetIntegrityFraction() * 100.0f + 0.5f) : 0,
                base ? int(base->resources) : 0);
    std::fflush(stdout);
    waveStart_ = game.playTime;
    waveKills_ = 0;
}

bool Referee::Frame(Game& game) {
    ++frames_;
    if (!game.inGame) {
        // The menus, on the way in: they must not hold the player for long.
        if (frames_ > 60 * 60) return Decide(1, "FAIL: still in the menus after a minute");
        return true;
    }
    CountKills(game);
    if (options_.mode == AutoPlayer::Mode::Onslaught) return Onslaught(game);
    const int wave = game.waveManager ? game.waveManager->GetWaveNumber() : 0;
    const int waveCount = game.waveManager ? int(game.waveManager->waveNames.size()) : 0;
    if (wave_ == 0) {
        wave_ = wave;
        if (wave > 1) std::printf("continued at wave %d\n", wave);
        std::printf("wave  time     kills  integrity       resources\n");
    }
    // Past the last wave the number runs one beyond the list while the victory comes.
    if (wave != wave_ && !game.gameOver && wave_ <= waveCount) {
        EndWave(game, wave_);
        wave_ = wave;
        if (options_.waves > 0 && wave_ > options_.waves && wave_ <= waveCount) {
            return Decide(0, "the waves asked for are won");
        }
    }

    if (game.playTime > lastPlayTime_) {
        lastPlayTime_ = game.playTime;
        lastProgressFrame_ = frames_;
    } else if (frames_ - lastProgressFrame_ > 60 * 120 && !game.gameOver) {
        // Two minutes of frames with play standing still: a screen the player cannot leave.
        return Decide(1, "FAIL: play has stood still for two minutes");
    }

    if (game.gameOver) {
        if (game.victory) {
            if (wave_ <= waveCount) EndWave(game, wave_);
            return Decide(0, "Victory!");
        }
        char line[96];
        std::snprintf(line, sizeof line, "FAIL: the bunker fell in wave %d after %s", wave_,
                      Clock(game.playTime).c_str());
        return Decide(1, line);
    }
    if (game.playTime - waveStart_ > options_.waveLimitMinutes * 60) {
        char line[96];
        std::snprintf(line, sizeof line, "FAIL: wave %d has not ended after %s", wave_,
                      Clock(game.playTime - waveStart_).c_str());
        return Decide(1, line);
    }
    return true;
}

bool Referee::Onslaught(Game& game) {
    if (!game.base) return true;
    if (game.base->id != bunkerId_) {
        // A new game: its first frame in play.
        bunkerId_ = game.base->id;
        overCounted_ = false;
        lastPlayTime_ = game.playTime;
        lastProgressFrame_ = frames_;
        census_.NewGame(game);
        if (games_++ == 0) Census::PrintHeader(stdout);
    }
    if (game.gameOver) {
        if (!overCounted_) {
            overCounted_ = true;
            overSinceFrame_ = frames_;
            char line[128];
            std::snprintf(line, sizeof line, "the bunker fell after %s of this game, score %d",
                          Clock(game.playTime).c_str(), int(game.score));
            if (!options_.soak) return Decide(1, (std::string("FAIL: ") + line).c_str());
            std::printf("%s; another game\n", line);
            earlierGames_ += game.playTime;
        }
        // The player tries again from the game-over screen; the time it spends there is not
        // play.
        if (frames_ - overSinceFrame_ > 60 * 60) {
            return Decide(1, "FAIL: still on the game-over screen after a minute");
        }
        return true;
    }
    const float played = earlierGames_ + game.playTime;
    if (options_.soak) census_.Watch(game, int(played / 60));
    while (minute_ < int(played / 60)) census_.Take(game, ++minute_, stdout);
    if (game.playTime > lastPlayTime_) {
        lastPlayTime_ = game.playTime;
        lastProgressFrame_ = frames_;
    } else if (frames_ - lastProgressFrame_ > 60 * 120) {
        return Decide(1, "FAIL: play has stood still for two minutes");
    }
    if (played < options_.minutes * 60) return true;

    char line[128];
    std::snprintf(line, sizeof line, "onslaught: %s %s, score %d, integrity %d%%",
                  options_.soak ? "played" : "survived", Clock(played).c_str(), int(game.score),
                  int(game.base->GetIntegrityFraction() * 100.0f + 0.5f));
    if (options_.soak) {
        std::printf("%s; %d game%s\n", line, games_, games_ == 1 ? "" : "s");
        const bool ok = census_.Verdict(game, stdout);
        return Decide(ok ? 0 : 1, ok ? "the soak passed" : "FAIL: the soak failed");
    }
    return Decide(0, line);
}

void Referee::PrintSummary(const AutoPlayer& player) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    std::printf("%d kills, %d rockets, %d EMPs, %d nukes, %d turns, %d purchases; "
                "%lld frames (%s of game time) in %.0f s\n",
                kills_, player.rocketsLaunched, player.empsUsed, player.nukesUsed, player.turns,
                player.purchases, static_cast<long long>(frames_), Clock(float(frames_) / 60.0f).c_str(),
                wall);
}

Options g_options;
AutoPlayer* g_player = nullptr;
Referee* g_referee = nullptr;

// The game as it ships; after each frame is drawn the player looks at it and acts, and the
// referee takes note.
class PlayedGame : public Game {
public:
    void DrawGame() override {
        Game::DrawGame();
        if (finished_) return;
        LookAt(*this, view_);
        g_player->Frame(view_);
        if (!g_referee->Frame(*this)) {
            finished_ = true;
            g_referee->PrintSummary(*g_player);
            g_player->GetHands().Quit();
            g_player->GetHands().Frame();
        }
    }

private:
    PlayerView view_;
    bool finished_ = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "campaign") == 0) {
        options.mode = AutoPlayer::Mode::Campaign;
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "continue") == 0) {
        options.mode = AutoPlayer::Mode::Campaign;
        options.continueSaved = true;
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "onslaught") == 0) {
        options.mode = AutoPlayer::Mode::Onslaught;
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "soak") == 0) {
        options.mode = AutoPlayer::Mode::Onslaught;
        options.soak = true;
        options.minutes = 60;
        ++i;
    } else {
        return false;
    }
    for (; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const double value = std::atof(argv[i + 1]);
        if (name == "--waves") options.waves = int(value);
        else if (name == "--minutes") options.minutes = float(value);
        else if (name == "--wave-limit") options.waveLimitMinutes = float(value);
        else if (name == "--seed") options.seed = int(value);
        else return false;
    }
    return i == argc;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, g_options)) {
        std::fprintf(stderr, "usage: %s campaign|continue [--waves N] | onslaught|soak [--minutes M]; "
                             "[--wave-limit MINUTES] [--seed N]\n", argv[0]);
        return 2;
    }
    // The test mode's clock: a fixed step per frame from a fixed start, so the seed and every
    // frame's time step are the same on every run, and no frame waits for the display.
    // The game seeds its random numbers with the clock's seconds halved.
    standin::UseFixedClock(standin::kScriptStartMicros + int64_t(g_options.seed) * 2000000,
                           standin::kScriptStepMicros);
    // The report of the game's profiler at every game over would break up the table.
    SetProfileReportStream(stderr);
    AutoPlayer player(g_options.mode, g_options.continueSaved);
    // For tuning: what the player saw and did, second by second.
    if (const char* path = std::getenv("AUTOPLAYER_TRACE"); path && path[0]) {
        player.SetTrace(std::fopen(path, "w"));
    }
    Referee referee(g_options);
    g_player = &player;
    g_referee = &referee;
    const int loop = RunApplication([]() -> GameFoundation* { return new PlayedGame; });
    if (loop != 0) return 1;
    return referee.Status() == 0 ? 0 : 1;
}
