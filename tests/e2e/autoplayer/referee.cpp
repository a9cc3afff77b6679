/*
 * Judges an automated run of the game and hosts the player that makes it. Each drawn frame,
 * PlayedGame::DrawGame draws the game, reads it into view_, lets the player act on that view and
 * then asks Referee::Frame whether to go on. The referee counts kills, prints a row per campaign
 * wave or onslaught minute, and ends the run through Decide, whose false return makes DrawGame
 * print the summary and quit. Its limits on menus and stalls are counted in drawn frames, 60 to
 * the second, while the rows and the wave limit go by the game's own play time. The functions at
 * the end turn the command line into options and a seed.
 */
#include "referee.h"

#include "battlefield/bunker.h"
#include "waves/wave.h"
#include "waves/wave_manager.h"

#include <algorithm>
#include <thread>
#include <cstdlib>
#include <cstring>

// Drops the fraction and has no hours: 125.9 seconds gives "2:05" and 3725 gives "62:05".
std::string Clock(float seconds) {
    char text[32];
    const int s = int(seconds);
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// Always returns false, so a caller can write return Decide(...) to store the exit status, print
// the verdict and stop the run in one step.
bool Referee::Decide(int status, const char* message) {
    status_ = status;
    std::printf("%s\n", message);
    return false;
}

// Scans the whole scene every frame. A dying enemy can stay in the scene for several frames, so
// its id goes into dead_ and only the first insertion raises the counts.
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

// Prints the row of the wave just ended and starts the next one's figures. The signed column is
// the change in whole percent: a wave begun at 80 and ended at 65 shows -15. Setting
// startIntegrity_ to -1 marks it as unread, and Frame reads it again once no panel is open, so
// repairs bought in between are not credited to the next wave.
void Referee::EndWave(Game& game, int wave) {
    const Base* base = game.base;
    const int integrity = base ? int(base->GetIntegrityFraction() * 100.0f + 0.5f) : 0;
    std::printf("wave %2d  %6s  %4d kills  integrity %3d%% (%+4d)  resources %5d\n", wave,
                Clock(game.playTime - waveStart_).c_str(), waveKills_, integrity,
                integrity - startIntegrity_, base ? int(base->resources) : 0);
    std::fflush(stdout);
    waveStart_ = game.playTime;
    waveKills_ = 0;
    startIntegrity_ = -1;
}

// Returns true while the run should go on. The checks common to both modes come first; Onslaught
// then takes over for its mode, and the rest is for the campaign alone.
bool Referee::Frame(Game& game) {
    ++frames_;
    if (!game.inGame) {
        // The menus, on the way in: they must not hold the player for long.
        if (frames_ > 60 * 60) return Decide(1, "FAIL: still in the menus after a minute");
        return true;
    }
    // One panel at a time: a prompt, the enemy viewer or the shop opened over another hides
    // what the player is asked to read, and the first press closes the one barely seen.
    const int panels = int(game.tutorialDialog.IsVisible()) + int(game.objectViewer.IsVisible()) +
                       int(game.upgradeScreen.IsVisible());
    if (panels > 1) {
        char line[96];
        std::snprintf(line, sizeof line, "FAIL: %d panels open at once in wave %d", panels,
                      game.waveManager ? game.waveManager->GetWaveNumber() : 0);
        return Decide(1, line);
    }
    // Comes before the wave check below, so a kill first seen on the frame where the wave number
    // changes still goes to the wave that is ending.
    CountKills(game);
    // A wave's integrity counts from the first frame of play after the shop.
    if (startIntegrity_ < 0 && panels == 0 && game.base) {
        startIntegrity_ = int(game.base->GetIntegrityFraction() * 100.0f + 0.5f);
    }
    if (options_.mode == AutoPlayer::Mode::Onslaught) return Onslaught(game);
    const int wave = game.waveManager ? game.waveManager->GetWaveNumber() : 0;
    const int waveCount = game.waveManager ? int(game.waveManager->waveNames.size()) : 0;
    // Zero means that no wave has been seen yet, so the table's heading is printed ahead of its
    // first row.
    if (wave_ == 0) {
        wave_ = wave;
        if (wave > 1) std::printf("continued at wave %d\n", wave);
        std::printf("wave  time     kills  integrity (lost in it)  resources\n");
    }
    // Past the last wave the number runs one beyond the list while the victory comes.
    if (wave != wave_ && !game.gameOver && wave_ <= waveCount) {
        EndWave(game, wave_);
        wave_ = wave;
        // With --waves 3 the run passes when wave 4 begins. If the number asked for is the last
        // wave or beyond, this never applies and the run goes on to the victory.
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
            // If the wave number already ran past the list, the last row was printed above and
            // wave_ is now beyond waveCount; the test keeps that row from being printed twice.
            if (wave_ <= waveCount) EndWave(game, wave_);
            return Decide(0, "Victory!");
        }
        if (wave_ <= waveCount) EndWave(game, wave_);
        char line[96];
        std::snprintf(line, sizeof line, "%sthe bunker fell in wave %d after %s",
                      options_.untilFall ? "" : "FAIL: ", wave_, Clock(game.playTime).c_str());
        return Decide(options_.untilFall ? 0 : 1, line);
    }
    // Measured in play time since the last row. A frozen clock would never reach this limit, which
    // is why the stall check above counts frames instead.
    if (game.playTime - waveStart_ > options_.waveLimitMinutes * 60) {
        char line[96];
        std::snprintf(line, sizeof line, "FAIL: wave %d has not ended after %s", wave_,
                      Clock(game.playTime - waveStart_).c_str());
        return Decide(1, line);
    }
    return true;
}

// The endless mode's judge. Without soak a fall ends the run; with soak the player starts further
// games, and their play times are added up until the minutes asked for are reached.
bool Referee::Onslaught(Game& game) {
    if (!game.base) return true;
    // A bunker with another id is the sign of a new game, and the state kept per game starts
    // afresh here.
    if (game.base->id != bunkerId_) {
        // A new game: its first frame in play.
        bunkerId_ = game.base->id;
        overCounted_ = false;
        endlessNoted_ = false;
        // Play time starts over with a new game. Against the old game's higher mark it would look
        // like a standstill, so both the mark and its frame are set anew.
        lastPlayTime_ = game.playTime;
        lastProgressFrame_ = frames_;
        census_.NewGame(game);
        if (games_++ == 0) {
            if (options_.soak) Census::PrintHeader(stdout);
            else std::printf("minute  enemies: mean  most  kills    score  +score  integrity\n");
        }
    }
    if (game.gameOver) {
        // The game-over screen lasts many frames, but the fall is reported, and its play time
        // added to earlierGames_, only on the first of them.
        if (!overCounted_) {
            overCounted_ = true;
            overSinceFrame_ = frames_;
            char line[128];
            std::snprintf(line, sizeof line, "the bunker fell after %s of this game, score %d",
                          Clock(game.playTime).c_str(), int(game.score));
            if (!options_.soak) {
                // The minute under way is cut short by the fall: after three full minutes, the
                // frames since then are printed as minute 4.
                if (minuteFrames_ > 0) PrintMinute(game, minute_ + 1);
                if (options_.untilFall) return Decide(0, line);
                return Decide(1, (std::string("FAIL: ") + line).c_str());
            }
            std::printf("%s; another game\n", line);
            earlierGames_ += game.playTime;
        }
        // The player tries again from the game-over screen; the time it spends there is not
        // play.
        if (frames_ - overSinceFrame_ > 60 * 60) {
            return Decide(1, "FAIL: still on the game-over screen after a minute");
        }
        // Leaves before the total is worked out below, where the ended game's time would otherwise
        // count twice, once in earlierGames_ and once as playTime.
        return true;
    }
    const float played = earlierGames_ + game.playTime;
    if (options_.soak) {
        census_.Watch(game, int(played / 60));
        while (minute_ < int(played / 60)) census_.Take(game, ++minute_, stdout);
    } else {
        // Closes finished minutes before this frame is counted, so the frame that crosses the
        // boundary belongs to the new minute. Minute 0 gets no row.
        while (minute_ < int(played / 60)) {
            ++minute_;
            if (minute_ > 0) PrintMinute(game, minute_);
        }
        CountField(game);
    }
    if (game.playTime > lastPlayTime_) {
        lastPlayTime_ = game.playTime;
        lastProgressFrame_ = frames_;
    } else if (frames_ - lastProgressFrame_ > 60 * 120) {
        return Decide(1, "FAIL: play has stood still for two minutes");
    }
    // Checked after the rows above, so the last full minute is printed before the verdict.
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

// Adds this frame's living enemies to the sum and the peak from which PrintMinute makes its mean
// and most columns.
void Referee::CountField(Game& game) {
    int field = 0;
    for (SceneObject* object : game.scene->objects) {
        const GameObject& o = *static_cast<const GameObject*>(object);
        field += o.IsEnemy() && !o.IsDeadOrDying();
    }
    // The opening's last level group is the third; the first endless round brings the fourth.
    const Wave* wave = game.waveManager ? game.waveManager->currentWave.get() : nullptr;
    if (wave && wave->onslaughtLevel == Wave::kMaxOnslaughtLevel && !endlessNoted_) {
        endlessNoted_ = true;
        std::printf("        the opening is over at %s: the endless rounds begin\n", Clock(game.playTime).c_str());
    }
    ++minuteFrames_;
    fieldSum_ += field;
    fieldMost_ = std::max(fieldMost_, field);
}

// The kills and score gained are differences from the totals kept at the previous row: 50 kills
// now and 35 then print 15. The running totals themselves are left alone.
void Referee::PrintMinute(Game& game, int minute) {
    const double mean = minuteFrames_ > 0 ? double(fieldSum_) / double(minuteFrames_) : 0.0;
    const int score = int(game.score);
    std::printf("%6d  %13.1f  %4d  %5d  %7d  %6d  %8d%%\n", minute, mean, fieldMost_,
                kills_ - minuteKills_, score, score - minuteScore_,
                game.base ? int(game.base->GetIntegrityFraction() * 100.0f + 0.5f) : 0);
    std::fflush(stdout);
    minuteFrames_ = 0;
    fieldSum_ = 0;
    fieldMost_ = 0;
    minuteKills_ = kills_;
    minuteScore_ = score;
}

// Game time here is drawn frames over 60, menus and prompts included, so it can exceed the play
// time in the rows above.
void Referee::PrintSummary(const AutoPlayer& player) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    std::printf("%d kills, %d rockets, %d EMPs, %d nukes, %d turns, %d purchases; "
                "%lld frames (%s of game time) in %.0f s\n",
                kills_, player.rocketsLaunched, player.empsUsed, player.nukesUsed, player.turns,
                player.purchases, static_cast<long long>(frames_), Clock(float(frames_) / 60.0f).c_str(),
                wall);
}

// Holds the game to real time from a chosen play time on; a negative pacedFrom_ turns it off, and
// until then frames run as fast as they can.
void PlayedGame::Pace() {
    using namespace std::chrono;
    if (pacedFrom_ < 0 || !inGame || playTime < pacedFrom_) return;
    if (!pacing_) {
        pacing_ = true;
        paceStart_ = steady_clock::now();
        std::printf("paced in real time from %s of play, %.1f s after the start\n", Clock(playTime).c_str(),
                    duration<double>(paceStart_ - started_).count());
        std::fflush(stdout);
    }
    ++pacedFrames_;
    // Each deadline is reckoned from paceStart_, not from the previous frame, so delays do not add
    // up: paced frame 60 is due 1.00002 s after the start, and a late frame is followed by shorter
    // sleeps until the schedule is met again.
    std::this_thread::sleep_until(paceStart_ + microseconds(pacedFrames_ * 16667));
}

// Finds the frame with the most units in view during one minute of play; minute 2 covers 120 s up
// to but not including 180 s. It reports once, when that minute is over or the game is.
void PlayedGame::WatchBusiest() {
    if (busiestMinute_ < 0 || busiestReported_ || !inGame) return;
    const float from = float(busiestMinute_) * 60.0f;
    if (playTime >= from + 60.0f || gameOver) {
        busiestReported_ = true;
        if (busiestPass_ >= 0) {
            std::printf("busiest frame of minute %d: %lld, %zu enemies in view\n", busiestMinute_,
                        static_cast<long long>(busiestPass_), busiestUnits_);
        }
        return;
    }
    // With >= the latest of equally crowded frames wins. Frames with nothing in view are passed
    // over, so a minute without enemies leaves no frame to report.
    if (playTime >= from && view_.screen == ScreenKind::Play && view_.units.size() >= busiestUnits_ &&
        !view_.units.empty()) {
        busiestUnits_ = view_.units.size();
        busiestPass_ = passes_;
    }
}

// The order matters: the view is taken after drawing, the player acts on that fresh view, and the
// referee judges last.
void PlayedGame::DrawGame() {
    Game::DrawGame();
    if (finished_) return;
    Pace();
    LookAt(*this, view_);
    WatchBusiest();
    player_.Frame(view_);
    if (!referee_.Frame(*this)) {
        finished_ = true;
        referee_.PrintSummary(player_);
        player_.GetHands().Quit();
        // From the next frame on finished_ returns early and player_.Frame is no longer called, so
        // the hands are given their frame for the quit here.
        player_.GetHands().Frame();
    }
}

// The first argument names the mode, and the rest must be pairs of name and value. False means the
// command line cannot be used.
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
        // Set before the pairs are read, so a --minutes after soak still overrides it.
        options.minutes = 60;
        ++i;
    } else {
        return false;
    }
    for (; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        // Text that is not a number reads as 0. For --profile this value is unused and the text
        // itself is looked up.
        const double value = std::atof(argv[i + 1]);
        if (name == "--waves") options.waves = int(value);
        else if (name == "--minutes") options.minutes = float(value);
        else if (name == "--wave-limit") options.waveLimitMinutes = float(value);
        else if (name == "--seed") options.seed = int(value);
        else if (name == "--until-fall") options.untilFall = value != 0;
        else if (name == "--paced-from") options.pacedFrom = float(value) * 60.0f;
        else if (name == "--busiest-minute") options.busiestMinute = int(value);
        else if (name == "--profile") {
            if (!FindProfile(argv[i + 1], options.profile)) return false;
        } else return false;
    }
    // A name left without its value stops the loop one short: "campaign --waves" ends with i at 2
    // and argc at 3, and is refused.
    return i == argc;
}

void PrintUsage(const char* program) {
    std::fprintf(stderr, "usage: %s campaign|continue [--waves N] | onslaught|soak [--minutes M]; "
                         "[--profile beginner|regular|expert] [--until-fall 1] [--paced-from MINUTES] [--busiest-minute M] "
                         "[--wave-limit MINUTES] [--seed N]\n", program);
}

// Mixes in the first letter of the profile's name, which differs among the three profiles, so the
// same --seed gives each its own number: seed 1 gives 8033 for the regular and 8017 for the
// beginner. A new profile sharing a first letter would share the number too.
uint32_t PlayerSeed(const Options& options) {
    return uint32_t(options.seed) * 7919u + uint32_t(options.profile.name[0]);
}
