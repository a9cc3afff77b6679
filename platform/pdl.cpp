// The PDK on the desktop: an emulated phone display, the application folder with links to the
// running program's data, and the desktop's browser.
#include "platform/app_folder.h"
#include "platform/pdl.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ctime>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kDataFolders[] = {"Config", "Audio", "Graphics"};

// How long a browser launch is watched for an immediate failure.
constexpr int kLaunchGraceMilliseconds = 250;

// Requests to open a page closer than this to the one before are taken as the same request.
constexpr double kLaunchQuietSeconds = 2.0;

double MonotonicSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The data folders of the program that runs: installed beside it, or its build tree's.
std::string RunningProgramData() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        std::string dir(exe);
        dir.erase(dir.rfind('/'));
        std::string installed = dir + "/../share/quorvane";
        if (IsFolder(installed + "/Config")) {
            char resolved[PATH_MAX];
            if (realpath(installed.c_str(), resolved)) return resolved;
        }
    }
    return QUORVANE_SOURCE_DATA_DIR;
}

std::string UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.local/share";
}

bool LinksTo(const std::string& link, const std::string& target) {
    char current[PATH_MAX];
    const ssize_t n = readlink(link.c_str(), current, sizeof current - 1);
    return n >= 0 && target == std::string(current, size_t(n));
}

// The player's own folder: created on the first start, with links to the data that are pointed
// at the running program's data again at every start, so that a moved or deleted build never
// leaves the game silently without data. A real folder in their place is the player's and
// stays as it is.
std::string PrepareUserFolder() {
    std::string folder = UserDataHome() + "/quorvane/";
    MakeFolders(folder);
    if (!IsFolder(folder)) {
        std::fprintf(stderr, "quorvane: cannot make the game's folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return folder;
    }
    std::string data = RunningProgramData();
    for (const char* name : kDataFolders) {
        std::string link = folder + name;
        std::string target = data + "/" + name;
        struct stat st;
        if (lstat(link.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) continue;
            if (LinksTo(link, target)) continue;
            unlink(link.c_str());
        }
        // Two instances starting at once may both find the link missing: the one that comes
        // second finds the first one's link in place, which is the same link.
        if (symlink(target.c_str(), link.c_str()) != 0 && !LinksTo(link, target)) {
            std::fprintf(stderr, "quorvane: cannot link %s to %s: %s\n", link.c_str(),
                         target.c_str(), std::strerror(errno));
        }
    }
    if (!IsFolder(folder + "Config")) {
        std::fprintf(stderr, "quorvane: no game data in %sConfig/ (the game's data folder %s is missing)\n",
                     folder.c_str(), data.c_str());
    }
    return folder;
}

}  // namespace

std::string standin::AppFolder() {
    const char* chosen = std::getenv("QUORVANE_APP_DIR");
    if (chosen && chosen[0]) {
        std::string folder = WithSeparator(chosen);
        if (!IsFolder(folder)) MakeFolders(folder);
        return folder;
    }
    static const std::string userFolder = PrepareUserFolder();
    return userFolder;
}

namespace {

// Opens the page with xdg-open. The address travels as one argument, never through a shell.
// The middle process outlives the launcher only briefly, so the browser is not our child and
// the game never waits for the page: a launcher that fails does so at once (none installed, no
// browser to hand the page to), and one still running after that moment has handed it on.
PDL_Err LaunchBrowser(const char* url) {
    pid_t child = fork();
    if (child == 0) {
        const pid_t launcher = fork();
        if (launcher == 0) {
            execlp("xdg-open", "xdg-open", url, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (launcher < 0) _exit(1);
        const timespec tick = {0, 10 * 1000 * 1000};
        for (int waited = 0; waited < kLaunchGraceMilliseconds; waited += 10) {
            int status = 0;
            if (waitpid(launcher, &status, WNOHANG) == launcher) {
                _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            }
            nanosleep(&tick, nullptr);
        }
        _exit(0);
    }
    if (child < 0) return PDL_ELAUNCH;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return PDL_ELAUNCH;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PDL_NOERROR : PDL_ELAUNCH;
}

}  // namespace

extern "C" {

PDL_Err PDL_Init(unsigned int) { return PDL_NOERROR; }

void PDL_Quit(void) {}

PDL_Err PDL_LaunchBrowser(const char* url, const char* const*) {
    if (!url || !url[0]) return PDL_NOERROR;
    // A browser takes a moment to show: requests for a page that follow one another within the
    // quiet time (an impatient double tap, a storm of clicks) open it once, not once a tap.
    // A launch that failed is tried again at the next request.
    struct Request {
        double last = 0;
        bool opened = false;
    };
    static std::map<std::string, Request> requests;  // the game links a handful of pages
    Request& request = requests[url];
    const double now = MonotonicSeconds();
    const bool repeated = request.opened && now - request.last < kLaunchQuietSeconds;
    request.last = now;
    if (repeated) return PDL_NOERROR;
    const PDL_Err result = LaunchBrowser(url);
    request.opened = result == PDL_NOERROR;
    return result;
}

}  // extern "C"
