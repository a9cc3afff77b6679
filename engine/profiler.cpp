#include "engine/profiler.h"

#include <algorithm>
#include <cstring>

namespace {

ProfileNode g_root;
ProfileNode* g_current = nullptr;
std::FILE* g_reportStream = nullptr;

timeval Now() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now;
}

// 0.1 ms units; a clock set back counts as no time rather than wrapping round.
uint64_t TenthsOfMsSince(const timeval& start, const timeval& now) {
    const int64_t micros = static_cast<int64_t>(now.tv_sec - start.tv_sec) * 1000000 +
                           static_cast<int64_t>(now.tv_usec - start.tv_usec);
    return micros < 0 ? 0 : static_cast<uint64_t>(micros / 100);
}

uint32_t Saturate(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v); }

// Compares as much of the name as a node can hold, so that an over-long name finds the node
// it created instead of adding a new one on every call.
bool SameName(const ProfileNode& node, const char* name) {
    return std::strncmp(node.name, name, sizeof(node.name) - 1) == 0;
}

// The root stands for the outermost section and never answers to a name: a section that found
// it would report and empty the tree while the outermost section is still open.
ProfileNode* Find(ProfileNode* node, const char* name) {
    if (node != &g_root && SameName(*node, name)) return node;
    for (auto& child : node->children) {
        if (ProfileNode* found = Find(child.get(), name)) return found;
    }
    return nullptr;
}

void SettleShares(ProfileNode& parent) {
    for (auto& child : parent.children) {
        // Below the closing node every run has already been settled and reset; 0 / 0 is no share.
        if (parent.runTime > 0) {
            const float share =
                static_cast<float>(child->childRunTime) / static_cast<float>(parent.runTime);
            child->maxShare = std::max(child->maxShare, share);
        }
        child->childRunTime = 0;
        SettleShares(*child);
    }
}

void ResetNode(ProfileNode& node, const timeval& now) {
    node.start = now;
    node.totalTime = 0;
    node.maxCalls = 0;
    node.maxShare = 0;
    for (auto& child : node.children) ResetNode(*child, now);
}

void WriteNodes(std::FILE* out, const ProfileNode& parent, double parentTime, int depth) {
    for (const auto& child : parent.children) {
        for (int i = 0; i < depth; ++i) std::fputc('\t', out);
        if (child->maxCalls != 0) {
            const double share = parentTime > 0 ? child->totalTime / parentTime : 0.0;
            std::fprintf(out, "%.2f%% %s (max: %.2f%%, max calls: %d) ", share * 100.0, child->name,
                         child->maxShare * 100.0, child->maxCalls);
        }
        std::fputc('\n', out);
        WriteNodes(out, *child, child->totalTime, depth + 1);
    }
}

}  // namespace

void ProfileSection::Open(const char* name) {
    disabled_ = false;
    const bool first = g_current == nullptr;
    if (first) g_current = &g_root;

    ProfileNode* node = Find(g_current, name);
    if (!node) {
        auto created = std::make_unique<ProfileNode>();
        std::strncpy(created->name, name, sizeof(created->name) - 1);
        created->parent = g_current;
        node = created.get();
        g_current->children.push_back(std::move(created));
    }

    if (first) {
        // The outermost section is timed on the root; its named node stays in the tree untimed.
        node_ = &g_root;
    } else {
        node_ = node;
        g_current = node;
    }

    start_ = Now();
    node_->start = start_;
    ++node_->calls;
}

void ProfileSection::Close() {
    ProfileNode& node = *node_;
    const uint32_t elapsed = Saturate(TenthsOfMsSince(start_, Now()));
    node.totalTime += elapsed;
    node.runTime += elapsed;
    node.childRunTime += elapsed;
    for (auto& child : node.children) {
        child->maxCalls = std::max(child->maxCalls, child->calls);
        child->calls = 0;
    }
    SettleShares(node);
    g_current = node.parent;
    node.runTime = 0;

    if (&node == &g_root) {
        Report();
        g_root.children.clear();
    }
}

void ResetProfile() { ResetNode(g_root, Now()); }

void Report() { Report(g_reportStream ? g_reportStream : stdout); }

void Report(std::FILE* out) {
    for (auto& child : g_root.children) {
        child->maxCalls = std::max(child->maxCalls, child->calls);
        child->calls = 0;
    }
    std::fputs("\nPROFILE SESSION:", out);
    if (g_root.children.empty()) {
        std::fputs(" nothing to profile\n", out);
    } else {
        std::fputc('\n', out);
        WriteNodes(out, g_root, static_cast<double>(TenthsOfMsSince(g_root.start, Now())), 0);
    }
    std::fputc('\n', out);
    std::fflush(out);
}

void SetProfileReportStream(std::FILE* out) { g_reportStream = out; }

const ProfileNode& ProfileRoot() { return g_root; }

void ClearProfileTree() {
    g_root.children.clear();
    g_root = ProfileNode();
    g_current = nullptr;
}
