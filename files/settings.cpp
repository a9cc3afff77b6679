#include "files/settings.h"

#include "files/paths.h"
#include "files/saved_file.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// The file's five numbers, in file order. Nothing in the game reads switch 3 or switch 4; they
// are carried through every save so that whatever wrote them finds them again.
struct StoredValues {
    int soundOn = 1;
    int musicOn = 1;
    int switch3 = 1;
    int switch4 = 1;
    int bestScore = 0;
};

StoredValues g_stored;

const char kFileName[] = "VRData.txt";

bool FilePath(std::string& path) { return JoinPath(GetAppFolder(), kFileName, path); }

// One signed decimal number after optional white space, as "%d" reads it; out-of-range values
// are held at the ends of int instead of being undefined.
bool ScanNumber(const std::string& text, size_t& pos, int& value) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    size_t at = pos;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    long long magnitude = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (text[at] - '0');
    }
    long long signedValue = negative ? -magnitude : magnitude;
    value = signedValue > INT_MAX ? INT_MAX : signedValue < INT_MIN ? INT_MIN : int(signedValue);
    pos = at;
    return true;
}

}  // namespace

Settings::Settings() { Load(); }

bool Settings::IsSoundOn() const { return g_stored.soundOn != 0; }
bool Settings::IsMusicOn() const { return g_stored.musicOn != 0; }
int Settings::GetBestScore() const { return g_stored.bestScore; }

void Settings::SetSoundOn(int on) {
    g_stored.soundOn = on;
    Save();
}

void Settings::SetMusicOn(int on) {
    g_stored.musicOn = on;
    Save();
}

void Settings::SetBestScore(int score) {
    g_stored.bestScore = score;
    Save();
}

void Settings::Load() {
    std::string path;
    if (!FilePath(path)) return;
    std::string text = ReadTextFile(path);
    int* fields[] = {&g_stored.soundOn, &g_stored.musicOn, &g_stored.switch3, &g_stored.switch4,
                     &g_stored.bestScore};
    size_t pos = 0;
    for (int* field : fields) {
        if (!ScanNumber(text, pos, *field)) break;
    }
}

void Settings::Save() {
    std::string path;
    if (!FilePath(path)) return;
    const StoredValues values = g_stored;
    ReplaceFileWhole(path, [&values](std::FILE* file) {
        return std::fprintf(file, "%d %d %d %d %d", values.soundOn, values.musicOn,
                            values.switch3, values.switch4, values.bestScore) > 0;
    });
}

void Settings::RestoreStartValues() { g_stored = StoredValues(); }
