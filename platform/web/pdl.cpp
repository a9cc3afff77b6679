// The PDK in a browser: the phone's display (the small one when the page's address asks for
// it), the application folder in the page's own file system, and pages opened in a new tab.
#include "platform/app_folder.h"
#include "platform/pdl.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Where the page's data package puts Config/, Audio/ and Graphics/; the saved files lie
// beside them and are kept in the browser's storage.
constexpr const char* kAppFolder = "/quorvane/";
// The game opens its own documents as files of its folder; in the browser they are pages
// beside the game's page.
constexpr const char* kDocument = "README.md";
constexpr const char* kHowToPlayPage = "howto.html";

}  // namespace

std::string standin::AppFolder() {
    // The unit tests give each test an application folder of its own, as on the desktop.
    const char* chosen = std::getenv("QUORVANE_APP_DIR");
    std::string folder = chosen && chosen[0] ? chosen : kAppFolder;
    if (folder.back() != '/') folder += '/';
    return folder;
}

namespace {

// The game finds its document beside its data; this file stands for the how-to-play page.
void PlaceDocument() {
    const std::string folder = standin::AppFolder();
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + kDocument;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return;
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fprintf(f, "How to play: %s, beside the game's page.\n", kHowToPlayPage);
        std::fclose(f);
    }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

EM_JS(int, web_open_page, (const char* address), {
    const q = Module["quorvane"];
    return q && q.page ? q.page.open(UTF8ToString(address)) : 0;
});

extern "C" {

PDL_Err PDL_Init(unsigned int) {
    PlaceDocument();
    return PDL_NOERROR;
}

void PDL_Quit(void) {}

// Web addresses open as they are; a document of the game's folder opens as the game's own
// page beside it. Anything else (another file, another scheme) opens nothing: PDL_ELAUNCH.
PDL_Err PDL_LaunchBrowser(const char* url, const char* const*) {
    if (!url || !url[0]) return PDL_NOERROR;
    const std::string address(url);
    const std::string document = "file://" + standin::AppFolder() + kDocument;
    int opened = 0;
    if (address == document) {
        opened = web_open_page(kHowToPlayPage);
    } else if (StartsWith(address, "https://") || StartsWith(address, "http://")) {
        opened = web_open_page(url);
    }
    return opened ? PDL_NOERROR : PDL_ELAUNCH;
}

}  // extern "C"
