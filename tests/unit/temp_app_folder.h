// A fresh temp folder, made the application folder unless told not to; all undone on destruction.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempAppFolder {
public:
    enum AppDir { kSetAppDir, kLeaveAppDir };

    explicit TempAppFolder(const std::string& tag, AppDir appDir = kSetAppDir) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("quorvane-" + tag + "-XXXXXX")).string();
        if (!mkdtemp(&pattern[0])) return;
        root_ = pattern;
        if (appDir == kLeaveAppDir) return;
        const char* previous = std::getenv("QUORVANE_APP_DIR");
        hadPrevious_ = previous != nullptr;
        if (previous) previous_ = previous;
        setAppDir_ = true;
        setenv("QUORVANE_APP_DIR", App().c_str(), 1);
    }
    ~TempAppFolder() {
        if (setAppDir_) {
            if (hadPrevious_) setenv("QUORVANE_APP_DIR", previous_.c_str(), 1);
            else unsetenv("QUORVANE_APP_DIR");
        }
        // A destructor must not throw; a folder left behind in the temp dir is harmless.
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    const std::string& Root() const { return root_; }  // no trailing '/'; empty if not made
    std::string App() const { return root_ + "/"; }

private:
    std::string root_;
    std::string previous_;
    bool hadPrevious_ = false;
    bool setAppDir_ = false;
};
