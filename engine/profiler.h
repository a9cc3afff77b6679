// A small hierarchical profiler for development. A ProfileSection times its scope on a node of
// one process-wide tree, found by name below the open section; when the outermost section
// closes, the tree's report is written and every node below the root is freed. Only sections
// whose level is at most kProfileLevel are timed; the others cost one comparison and never
// allocate, which is what lets the frame wrap every update and draw in one.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

inline constexpr int kProfileLevel = 0;

struct ProfileNode {
    char name[32] = {};         // at most 31 characters
    uint32_t totalTime = 0;     // 0.1 ms units
    int32_t calls = 0;          // since the parent last closed
    int32_t maxCalls = 0;       // largest calls seen at a parent close
    uint32_t runTime = 0;       // of the current parent run
    uint32_t childRunTime = 0;  // this node's time within its parent's current run
    float maxShare = 0;         // largest share (0..1) of a parent run
    timeval start{};            // when last opened, or reset
    std::vector<std::unique_ptr<ProfileNode>> children;  // in creation order
    ProfileNode* parent = nullptr;
};

class ProfileSection {
public:
    ProfileSection(int level, const char* name) {
        if (level > kProfileLevel) return;
        Open(name);
    }
    ~ProfileSection() {
        if (!disabled_) Close();
    }
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

private:
    void Open(const char* name);
    void Close();

    timeval start_{};
    ProfileNode* node_ = nullptr;
    bool disabled_ = true;
};

// Restarts the statistics (times, maxima) of every node from now; call counts stay.
void ResetProfile();
// Writes the report to the report stream, standard output unless SetProfileReportStream
// chose another; the outermost section's close reports there too.
void Report();
void Report(std::FILE* out);
void SetProfileReportStream(std::FILE* out);  // nullptr: standard output

// The tree's root, for inspection.
const ProfileNode& ProfileRoot();
// For tests only: brings the tree back to its state at program start (no nodes, nothing
// open). No section may be open when it is called.
void ClearProfileTree();
