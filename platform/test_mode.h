// The stand-in's deterministic test mode: a fixed clock, a script of timed input, saved frames,
// a trace of the input routed to the game and a frame count; and for real-time tests a status
// to wait on and a hold on the clock. Switched on only by its settings:
//   QUORVANE_TEST_SCRIPT=FILE  fixed clock and seed; input, saved frames and the end from FILE
//   QUORVANE_TEST_PACE=N       with a script, frames keep the display's 60 Hz pace from frame N
//                              on (1: all of them); they otherwise follow one another as fast
//                              as they are drawn
//   QUORVANE_TEST_TRACE=FILE   every input event the game receives, one line each
//   QUORVANE_TEST_STATS=FILE   frames shown, wall and processor time, written at exit
//   QUORVANE_TEST_STATUS=FILE  rewritten whole after every frame shown: "frame N" (the frames
//                              shown so far, the trace's frame numbers) and "held 0|1"
//   QUORVANE_TEST_HOLD=FILE    the real clock stands still while FILE exists (see standin.h)
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace standin {

// Script lines: "FRAME press X Y", "FRAME drag X Y", "FRAME release X Y", "FRAME back",
// "FRAME shot FILE.png", "FRAME clock SECONDS", "FRAME quit"; X and Y are landscape pixels;
// '#' starts a comment. "clock" moves the fixed clock by SECONDS (either way) after that frame,
// as a stopped and continued process or a clock set by a time server would see it.
// An action belongs to frame FRAME: its input is handled in that frame's event pass, a shot
// saves what that frame drew, and quit ends the program after that frame's events.
enum class ScriptAction { Press, Drag, Release, Back, Shot, Clock, Quit };

struct ScriptEntry {
    int frame = 0;
    ScriptAction action = ScriptAction::Quit;
    int x = 0;
    int y = 0;
    std::string file;
    int64_t clockMicros = 0;  // Clock: the step
};

// Parses a whole script; entries come out sorted by frame, keeping the file's order within a
// frame. A bad line leaves out and error describing it (with its line number) and returns false.
bool ParseTestScript(const std::string& text, std::vector<ScriptEntry>& out, std::string& error);

// The clock of the scripted mode: the first of January 2010, moving 16,667 µs per frame, so the
// frame's whole-millisecond steps alternate 16 and 17 as on a 60 Hz display.
constexpr int64_t kScriptStartMicros = 1262304000LL * 1000000LL;
constexpr int64_t kScriptStepMicros = 16667;

// The test script's text: false, with error set, for anything but a regular file of at most
// kMaxScriptBytes (a FIFO, a device such as /dev/zero, a folder), which is never waited on nor
// read without end.
constexpr long kMaxScriptBytes = 16L * 1024 * 1024;
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

class TestMode {
public:
    static TestMode& Get();

    bool Scripted() const { return scripted_; }
    // True when the frame that was just shown keeps the display's pace.
    bool Paced(int frame) const { return paceFrom_ > 0 && frame >= paceFrom_; }
    const std::vector<ScriptEntry>& Script() const { return script_; }
    void Trace(int frame, int type, float x, float y, int deviceWidth);
    void CountFrame();
    // After frame number `frame` is shown and paced.
    void WriteStatus(int frame, bool clockHeld);

private:
    TestMode();
    void WriteStats();

    bool scripted_ = false;
    long paceFrom_ = 0;  // 0: never
    std::vector<ScriptEntry> script_;
    FILE* trace_ = nullptr;
    std::string statsPath_;
    std::string statusPath_;
    std::string statusTemp_;
    int64_t frames_ = 0;
    double firstFrameSeconds_ = -1;
    double lastFrameSeconds_ = 0;
};

}  // namespace standin
