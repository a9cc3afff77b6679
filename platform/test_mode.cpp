/*
 * Plays a script of timed actions and reports on the run, as environment variables ask. The first
 * Get builds the one TestMode, which parses the script into entries in frame order, fixes the
 * clock if a script is named, opens the trace and registers the exit handler for the statistics.
 * From then on Trace, WriteStatus and CountFrame take in events and frames, each doing nothing
 * without its own setting, and WriteStats sums up the counted frames at exit.
 */
#include "platform/test_mode.h"

#include "platform/standin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {
namespace {

// Steady when the system's date is changed, and a reading of real time even in a scripted run,
// whose fixed clock answers for gettimeofday and time.
double MonotonicSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

const char* TypeName(int type) {
    switch (type) {
        case 1: return "press";
        case 2: return "drag";
        case 4: return "release";
        case 6: return "back";
        default: return "other";
    }
}

}  // namespace

// Reads one entry a line, such as "120 press 40 300", and drops what follows a #. The first bad
// line ends the parse with its number in error, and out then still holds the entries before it.
bool ParseTestScript(const std::string& text, std::vector<ScriptEntry>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string verb;
        ScriptEntry entry;
        if (!(words >> entry.frame)) {
            std::string rest;
            // The failed read has used up the first stream, so a fresh one tells a blank line from
            // one that starts with some other word.
            if (std::istringstream(line) >> rest) {
                error = "line " + std::to_string(number) + ": expected a frame number";
                return false;
            }
            continue;  // blank or comment
        }
        bool ok = entry.frame >= 1 && static_cast<bool>(words >> verb);
        if (ok && (verb == "press" || verb == "drag" || verb == "release")) {
            entry.action = verb == "press" ? ScriptAction::Press
                         : verb == "drag"  ? ScriptAction::Drag
                                           : ScriptAction::Release;
            ok = static_cast<bool>(words >> entry.x >> entry.y) && entry.x >= 0 && entry.y >= 0;
        } else if (ok && verb == "back") {
            entry.action = ScriptAction::Back;
        } else if (ok && verb == "shot") {
            entry.action = ScriptAction::Shot;
            ok = static_cast<bool>(words >> entry.file);
        } else if (ok && verb == "clock") {
            entry.action = ScriptAction::Clock;
            double seconds = 0;
            // The bounds keep the microseconds well inside 64 bits: 1e6 seconds make 1e12. A
            // negative time is accepted, and 2.5 becomes 2500000.
            ok = static_cast<bool>(words >> seconds) && seconds > -1e6 && seconds < 1e6;
            entry.clockMicros = int64_t(seconds * 1e6);
        } else if (ok && verb == "quit") {
            entry.action = ScriptAction::Quit;
        } else {
            ok = false;
        }
        std::string extra;
        // A word too many spoils the line as well: "5 back now" is refused rather than half
        // obeyed.
        if (!ok || (words >> extra)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        out.push_back(entry);
    }
    // Stable, so that actions on the same frame keep the order in which the script lists them.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEntry& a, const ScriptEntry& b) { return a.frame < b.frame; });
    return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the
    // check for a regular file could refuse it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxScriptBytes;
    if (!ok) {
        error = "not a regular file of at most 16 MB";
    } else {
        text.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < text.size()) {
            // One read may bring less than was asked for, so the loop goes on from done. If the
            // file has shrunk since fstat, the read of 0 ends it and the resize below cuts off the
            // unfilled tail.
            const ssize_t n = read(fd, &text[done], text.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        text.resize(done);
    }
    close(fd);
    return ok;
}

TestMode& TestMode::Get() {
    // Never destroyed: the statistics are written by an exit handler, after static objects
    // have gone.
    static TestMode* mode = new TestMode;
    return *mode;
}

TestMode::TestMode() {
    if (const char* path = std::getenv("QUORVANE_TEST_SCRIPT"); path && path[0]) {
        std::string text, error;
        if (!ReadScriptFile(path, text, error)) {
            std::fprintf(stderr, "quorvane: cannot read the test script %s: %s\n", path, error.c_str());
        } else if (!ParseTestScript(text, script_, error)) {
            std::fprintf(stderr, "quorvane: test script %s, %s\n", path, error.c_str());
            // The parser leaves the entries before the bad line; without this the first part of a
            // broken script would play.
            script_.clear();
        }
        // Even a script that cannot be read runs the deterministic mode: its clock and seed.
        scripted_ = true;
        UseFixedClock(kScriptStartMicros, kScriptStepMicros);
        // A measurement of the whole program wants a player's frame rate from its script too,
        // perhaps only from the stretch it measures on.
        if (const char* pace = std::getenv("QUORVANE_TEST_PACE"); pace && pace[0]) {
            char* end = nullptr;
            const long from = std::strtol(pace, &end, 10);
            // The check of end refuses "60x", which strtol alone would take as 60.
            if (*end == '\0' && from >= 1) {
                paceFrom_ = from;
            } else {
                std::fprintf(stderr, "quorvane: QUORVANE_TEST_PACE must be a frame number from 1\n");
            }
        }
    }
    if (const char* path = std::getenv("QUORVANE_TEST_TRACE"); path && path[0]) {
        trace_ = std::fopen(path, "w");
        if (!trace_) std::fprintf(stderr, "quorvane: cannot write the trace %s\n", path);
    }
    if (const char* path = std::getenv("QUORVANE_TEST_STATS"); path && path[0]) {
        statsPath_ = path;
        // An exit handler takes no arguments, so it finds the object again through Get.
        std::atexit([] { TestMode::Get().WriteStats(); });
    }
    if (const char* path = std::getenv("QUORVANE_TEST_STATUS"); path && path[0]) {
        statusPath_ = path;
        // Beside the status file, because rename cannot move a file to another file system.
        statusTemp_ = statusPath_ + ".new";
    }
    // A hold asked for before the start holds the clock from its very first reading. The
    // status is written at once, so that a test never reads an earlier program's.
    const bool held = !scripted_ && UpdateClockHold();
    WriteStatus(0, held);
}

// Turns the portrait position to landscape as (y, deviceWidth - x): on a device 480 wide, 100, 300
// is traced as 300, 380. Type 6 has no position to write.
void TestMode::Trace(int frame, int type, float x, float y, int deviceWidth) {
    if (!trace_) return;
    if (type == 6) {
        std::fprintf(trace_, "%d back\n", frame);
    } else {
        // The landscape position is where the player touched the window, in game pixels.
        std::fprintf(trace_, "%d %s device %g %g landscape %g %g\n", frame, TypeName(type), x, y,
                     y, deviceWidth - x);
    }
    // Flushed after each event, so that the lines written so far survive a crash and can be read
    // during the run.
    std::fflush(trace_);
}

void TestMode::WriteStatus(int frame, bool clockHeld) {
    if (statusPath_.empty()) return;
    // Written aside and renamed into place, so that a reader never sees half of it.
    FILE* f = std::fopen(statusTemp_.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "frame %d\nheld %d\n", frame, clockHeld ? 1 : 0);
    // A full disk may show only when fclose writes out the buffer; the earlier status then stays
    // in place.
    if (std::fclose(f) == 0) std::rename(statusTemp_.c_str(), statusPath_.c_str());
}

void TestMode::CountFrame() {
    if (statsPath_.empty()) return;
    double now = MonotonicSeconds();
    // A negative start means that no frame has been counted yet.
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = now;
    lastFrameSeconds_ = now;
    ++frames_;
}

void TestMode::WriteStats() {
    FILE* f = std::fopen(statsPath_.c_str(), "w");
    if (!f) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time of the whole process since it started, loading included, so it covers
    // more than the seconds between the first and last frame.
    double cpu = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6 +
                 double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
    // Frames at 10.0, 10.5 and 11.0 seconds give 2 frames over 1 second. A single frame spans no
    // time, so it gives 0 for both.
    double wall = frames_ > 1 ? lastFrameSeconds_ - firstFrameSeconds_ : 0;
    // Frames after the first, over the time since the first: the shown rate.
    std::fprintf(f, "frames %lld\nseconds %.3f\ncpu_seconds %.3f\n",
                 static_cast<long long>(frames_ > 0 ? frames_ - 1 : 0), wall, cpu);
    std::fclose(f);
}

}  // namespace standin
