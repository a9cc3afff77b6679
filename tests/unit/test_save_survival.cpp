// The three saved-state files at the worst moments: a writer killed at any instant, a full disk,
// a folder that cannot be written. Afterwards the file on disk reads back, the way the game
// reads it, as a version the game wrote whole (or what stood there before stays as it was), and
// the game goes on.
#include "battlefield/bunker.h"
#include "battlefield/weapons.h"
#include "files/paths.h"
#include "files/settings.h"
#include "files/tutorial_stats.h"
#include "files/xml_text.h"
#include "game/progress.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) names.insert(e.path().filename());
    return names;
}

// A whole number held by an attribute of the record's root, read through the game's guarded
// XML path; false when the record does not parse or the attribute is not a number.
bool RecordNumber(const std::string& path, const char* name, long& n) {
    TiXmlDocument doc;
    if (!ParseXmlText(doc, ReadTextFile(path))) return false;
    const TiXmlElement* root = doc.RootElement();
    const char* value = root ? root->Attribute(name) : nullptr;
    if (!value) return false;
    char* end = nullptr;
    n = std::strtol(value, &end, 10);
    return end != value && *end == '\0';
}

// A tmpfs of a few pages mounted on a folder for as long as it lives. Mounting needs root with
// the right to mount; where that is refused, Mounted() is false and nothing else happens.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, long bytes) : folder_(folder) {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                         options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_ && umount(folder_.c_str()) != 0) umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Takes every free block with one file: the next write finds no room.
    bool Fill() {
        std::FILE* filler = std::fopen((folder_ + "/filler").c_str(), "wb");
        if (!filler) return false;
        const std::vector<char> block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        std::fclose(filler);
        return true;
    }
    void Free() { fs::remove(folder_ + "/filler"); }
    bool MakeReadOnly() {
        return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// Where no disk can be mounted, the file size limit of the process makes every write fail as a
// full disk would (root is held to it too); the signal it sends instead of ending the process
// is ignored meanwhile.
class NoRoomToWrite {
public:
    NoRoomToWrite() {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit none = previous_;
        none.rlim_cur = 0;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomToWrite() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    NoRoomToWrite(const NoRoomToWrite&) = delete;
    NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class SaveSurvivalTest : public GameFixture {
protected:
    // One saved-state file. Version n is the file the game writes when the value it keeps
    // there is n; every version is written over the same base, the file as it stood first.
    struct SavedState {
        const char* fileName;
        std::string base;
        // Writes version n through the game's own save; false when the game knows it failed.
        std::function<bool(long)> write;
        // Only the progress save reports a failure: the others fail silently by design.
        bool reportsFailure;
        // The value back from the file as the game reads it; false when it does not read.
        std::function<bool(long&)> read;
    };

    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        Start(Game::kModeCampaign);
        ASSERT_NE(game->base, nullptr);
        ASSERT_NE(game->waveManager, nullptr);
        ASSERT_GT(game->waveManager->waveNames.size(), 1u);
    }

    static std::string App() { return GetAppFolder(); }

    std::vector<SavedState> States() {
        return {
            {"VRData.txt", "1 0 1 1 0",  // music off, so a version that lost it shows
             [](long n) {
                 Settings().SetBestScore(int(n));
                 return true;
             },
             false,
             [](long& n) {
                 Settings::RestoreStartValues();
                 Settings settings;
                 n = settings.GetBestScore();
                 return !settings.IsMusicOn();
             }},
            {"TutorialStats.xml",
             "<?xml version=\"1.0\" ?>\n"
             "<Mirrowen tip_talwar=\"0\" tut_target=\"0\" tut_swivel=\"1\" />\n",
             [](long n) {
                 SetTutorialState("tip_round", int(n));
                 return true;
             },
             false,
             [](long& n) {
                 return !IsTutorialNew("tip_talwar") &&
                        RecordNumber(App() + "TutorialStats.xml", "tip_round", n);
             }},
            {"ProgressState.xml", "",
             [this](long n) {
                 game->base->GetWeapon(Base::kRocketLauncher)->SetAmmo(int32_t(n));
                 return SaveProgress(*game);
             },
             true,
             [](long& n) {
                 return HasProgress() && RecordNumber(App() + "ProgressState.xml", "rockets", n);
             }},
        };
    }

    // The file exactly as version n of it reads.
    static std::string Version(const SavedState& state, long n) {
        const std::string path = App() + state.fileName;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << state.base;
        state.write(n);
        return Content(path);
    }

    // Temporary files a killed save left beside the file, removed; how many there were.
    static int RemoveLeftOvers(const SavedState& state) {
        int count = 0;
        const std::string prefix = std::string(state.fileName) + ".";
        for (const std::string& name : Entries(App())) {
            if (name.rfind(prefix, 0) == 0) {
                fs::remove(App() + name);
                ++count;
            }
        }
        return count;
    }

    // The game keeps playing after saves that failed: a finished wave opens the upgrade screen
    // (its save failing), the frames run on, and the switches hold what the player chose.
    void PlaysOn() {
        game->waveManager->currentIndex = 1;  // as the manager leaves it after the first wave
        game->WaveCompleted();
        EXPECT_TRUE(game->upgradeScreenPending);
        Settings settings;
        settings.SetSoundOn(0);
        EXPECT_FALSE(settings.IsSoundOn());
        EXPECT_TRUE(IsTutorialNew("tip_never_recorded"));
        Step(2.0f, true);
        ASSERT_NE(game->base, nullptr);
        EXPECT_GT(game->base->GetIntegrityFraction(), 0.0f);
    }
};

// A child process saves version after version; it is killed at a random moment, many times per
// file. The file then holds the last version the child finished or the one it was writing,
// whole: never a part of one, never an older one, never nothing.
TEST_F(SaveSurvivalTest, AWriterKilledAtAnyMomentLeavesTheLastOrTheNextVersionWhole) {
    constexpr int kKills = 120;
    std::mt19937 random(20100101);
    std::uniform_int_distribution<long> delayMicros(0, 12000);
    for (const SavedState& state : States()) {
        SCOPED_TRACE(state.fileName);
        const std::string path = App() + state.fileName;
        long next = 1000;
        Version(state, next);
        long onDisk = next++;
        int killedMidSave = 0;
        int killedAfterSaving = 0;
        for (int attempt = 0; attempt < kKills; ++attempt) {
            int pipeEnds[2];
            ASSERT_EQ(pipe(pipeEnds), 0);
            const pid_t writer = fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                // The child never returns into the test program; should the parent be gone,
                // the alarm ends it.
                close(pipeEnds[0]);
                alarm(20);
                for (long n = next;; ++n) {
                    state.write(n);
                    if (write(pipeEnds[1], &n, sizeof n) != long(sizeof n)) _exit(1);
                }
            }
            close(pipeEnds[1]);
            long finished = -1;
            // Every other kill waits for a finished save first, so that kills land on files
            // the child wrote however slow a loaded machine makes its first save.
            if (attempt % 2 == 1) {
                long n;
                if (read(pipeEnds[0], &n, sizeof n) == long(sizeof n)) finished = n;
            }
            const timespec delay{0, delayMicros(random) * 1000};
            nanosleep(&delay, nullptr);
            kill(writer, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

            for (long n; read(pipeEnds[0], &n, sizeof n) == long(sizeof n);) finished = n;
            close(pipeEnds[0]);
            const long writing = finished < 0 ? next : finished + 1;

            const std::string text = Content(path);
            long n = -1;
            ASSERT_TRUE(state.read(n)) << "after kill " << attempt << " the file reads:\n" << text;
            if (finished < 0) {
                EXPECT_TRUE(n == onDisk || n == writing) << n << " after kill " << attempt;
            } else {
                killedAfterSaving++;
                EXPECT_TRUE(n == finished || n == writing) << n << " after kill " << attempt;
            }
            ASSERT_EQ(text, Version(state, n)) << "after kill " << attempt;
            killedMidSave += RemoveLeftOvers(state) > 0 ? 1 : 0;
            onDisk = n;
            next = writing + 1;
        }
        // Without these the kills proved nothing: they must land both on written files and
        // inside saves.
        EXPECT_GE(killedAfterSaving, kKills / 2);
        EXPECT_GT(killedMidSave, 0);
        std::cout << "[          ] " << state.fileName << ": " << kKills << " kills, "
                  << killedAfterSaving << " after a finished save, " << killedMidSave
                  << " inside a save, last version " << onDisk << "\n";
    }
}

// The application folder moves to a small disk, the game's data linked into it; each file is
// saved there once, then the disk fills up. No save takes the place of what the file held, none
// leaves a temporary file behind, the game goes on, and once there is room again saves work.
TEST_F(SaveSurvivalTest, AFullDiskKeepsEachPreviousFileAndTheGameGoesOn) {
    const std::string shipped = App();
    const std::string disk = shipped + "disk";
    ASSERT_TRUE(fs::create_directory(disk));
    SmallDisk small(disk, 256 * 1024);
    if (!small.Mounted()) {
        std::cout << "[   NOTE   ] no tmpfs may be mounted here (" << std::strerror(errno)
                  << "): the file size limit stands in for the full disk\n";
    }
    for (const char* data : {"Config", "Audio", "Graphics"}) {
        fs::create_directory_symlink(fs::canonical(shipped + data), disk + "/" + data);
    }
    setenv("QUORVANE_APP_DIR", (disk + "/").c_str(), 1);
    ASSERT_EQ(App(), disk + "/");

    const std::vector<SavedState> states = States();
    std::vector<std::string> before;
    for (const SavedState& state : states) before.push_back(Version(state, 3000));
    {
        std::unique_ptr<NoRoomToWrite> limit;
        if (small.Mounted()) {
            ASSERT_TRUE(small.Fill());
        } else {
            limit = std::make_unique<NoRoomToWrite>();
        }
        const std::set<std::string> entries = Entries(disk);
        for (size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE(states[i].fileName);
            const bool reported = states[i].write(3001);
            EXPECT_EQ(Content(App() + states[i].fileName), before[i]);
            if (states[i].reportsFailure) {
                EXPECT_FALSE(reported);
            }
            long n = -1;
            EXPECT_TRUE(states[i].read(n));
            EXPECT_EQ(n, 3000);
        }
        EXPECT_EQ(Entries(disk), entries);
        PlaysOn();
        EXPECT_EQ(Entries(disk), entries);
        for (size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(Content(App() + states[i].fileName), before[i]) << states[i].fileName;
        }
        small.Free();
    }
    for (const SavedState& state : states) {
        SCOPED_TRACE(state.fileName);
        EXPECT_TRUE(state.write(3002));
        long n = -1;
        EXPECT_TRUE(state.read(n));
        EXPECT_EQ(n, 3002);
    }
}

// Where the game's files should go, something else stands that no save may disturb (tests run
// as root, where permissions stop nothing): a folder in the place of each file, a regular file
// in the place of the application folder, and a disk mounted read-only that holds the previous
// files. Each stays exactly as it was, the previous files still read, and the game goes on.
TEST_F(SaveSurvivalTest, AFolderThatCannotBeWrittenKeepsWhatStandsThereAndTheGameGoesOn) {
    const std::string shipped = App();
    const std::vector<SavedState> states = States();
    std::vector<std::string> before;
    for (const SavedState& state : states) before.push_back(Version(state, 4000));

    std::unique_ptr<SmallDisk> readOnly;
    struct Blocker {
        const char* what;
        // Puts the obstacle in place and returns where it stands (the application folder is
        // set to it or into it); empty when it cannot be had on this machine.
        std::function<std::string()> place;
        bool previousReads;
    } const blockers[] = {
        {"a folder in the place of each file",
         [&] {
             const std::string app = shipped + "folders";
             fs::create_directory(app);
             for (const SavedState& state : states) {
                 fs::create_directory(app + "/" + state.fileName);
                 std::ofstream(app + "/" + state.fileName + "/inside") << "kept";
             }
             setenv("QUORVANE_APP_DIR", (app + "/").c_str(), 1);
             return app;
         },
         false},
        {"a regular file in the place of the application folder",
         [&] {
             const std::string file = shipped + "plain";
             std::ofstream(file, std::ios::binary) << "kept";
             setenv("QUORVANE_APP_DIR", (file + "/").c_str(), 1);
             return file;
         },
         false},
        {"a read-only disk holding the previous files",
         [&]() -> std::string {
             const std::string disk = shipped + "readonly";
             fs::create_directory(disk);
             readOnly = std::make_unique<SmallDisk>(disk, 64 * 1024);
             if (!readOnly->Mounted()) return "";
             for (size_t i = 0; i < states.size(); ++i) {
                 std::ofstream(disk + "/" + states[i].fileName, std::ios::binary) << before[i];
             }
             setenv("QUORVANE_APP_DIR", (disk + "/").c_str(), 1);
             return readOnly->MakeReadOnly() ? disk : "";
         },
         true},
    };
    // Every name under the path, with each file's content.
    const auto snapshot = [](const std::string& path) {
        if (!fs::is_directory(path)) return path + "=" + Content(path) + "\n";
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(path)) {
            all += e.path().string() + "=" + (e.is_regular_file() ? Content(e.path()) : "") + "\n";
        }
        return all;
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.what);
        setenv("QUORVANE_APP_DIR", shipped.c_str(), 1);
        Start(Game::kModeCampaign);
        const std::string standing = blocker.place();
        if (standing.empty()) {
            std::cout << "[   NOTE   ] no disk may be mounted here, so not tried: "
                      << blocker.what << "\n";
            continue;
        }
        const std::string was = snapshot(standing);
        for (size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE(states[i].fileName);
            const bool reported = states[i].write(4001);
            if (states[i].reportsFailure) {
                EXPECT_FALSE(reported);
            }
            long n = -1;
            if (blocker.previousReads) {
                EXPECT_TRUE(states[i].read(n));
                EXPECT_EQ(n, 4000);
            }
        }
        PlaysOn();
        EXPECT_EQ(snapshot(standing), was);
        readOnly.reset();
    }
}

}  // namespace
