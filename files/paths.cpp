/*
 * Builds the absolute paths of the game's files and reads those files defensively. The folder
 * getters ask the platform for the application folder on each call, and JoinPath turns an empty
 * folder into a failure, so one failed lookup carries through to every path joined on it. Text is
 * read through OpenRegularFile, which settles what kind of file it has before a byte is read, and
 * failures come back as an empty string, a null or false.
 */
#include "files/paths.h"

#include "platform/pdl.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DataFolder(const char* name) {
    std::string folder;
    // The result can be ignored because JoinPath empties folder when it fails, and the next
    // JoinPath refuses an empty folder.
    JoinPath(GetAppFolder(), name, folder);
    return folder;
}

}  // namespace

std::string GetAppFolder() {
    char buffer[kMaxPathLength + 1] = {};
    if (PDL_GetCallingPath(buffer, sizeof buffer) != PDL_NOERROR) return std::string();
    buffer[kMaxPathLength] = '\0';
    return buffer;
}

std::string GetConfigFolder() { return DataFolder("Config/"); }
std::string GetAudioFolder() { return DataFolder("Audio/"); }
std::string GetGraphicsFolder() { return DataFolder("Graphics/"); }

bool JoinPath(const std::string& folder, const std::string& name, std::string& out) {
    // Cleared before folder and name are read, so out must be a different string from both.
    out.clear();
    if (folder.empty() || folder.size() + name.size() > kMaxPathLength) return false;
    out = folder + name;
    return true;
}

std::FILE* OpenRegularFile(const std::string& path) {
    // Without O_NONBLOCK the open itself would wait on a FIFO; on a regular file the flag
    // changes nothing, and it is cleared before any read all the same.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    // The checks run on the open descriptor, not the path, so they describe the very file that
    // will be read even if the name is replaced meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    // Once fdopen succeeds, fclose on the stream also closes fd; only on failure is it still ours
    // to close.
    if (!file) close(fd);
    return file;
}

std::string ReadTextFile(const std::string& path) {
    std::FILE* file = OpenRegularFile(path);
    if (!file) return std::string();

    // A folder opens like a file on Linux and reports a nonsense size; only a regular file of
    // a plausible size is worth a buffer.
    std::string text;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
        std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        // A size of -1 from a failed ftell is dropped here along with an empty file.
        if (size > 0 && size <= kMaxTextFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
            text.resize(size_t(size));
            if (std::fread(&text[0], 1, text.size(), file) != text.size()) text.clear();
        }
    }
    std::fclose(file);

    // Rewrites in place: out never passes in, as each step writes one character and reads one or
    // two. The five characters a CR LF CR b become the four a LF LF b.
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r') {
            text[out++] = '\n';
            if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
        } else {
            text[out++] = text[in];
        }
    }
    text.resize(out);
    return text;
}

std::string DescribeMissingData() {
    const std::string app = GetAppFolder();
    if (app.empty()) {
        return "the game's folder cannot be used (it could not be made, or its path is longer "
               "than " + std::to_string(kMaxPathLength) + " characters)";
    }
    // The longest name the game reads, under the folder that holds it.
    std::string longest;
    // This name takes 32 characters, so an application folder of up to 223 passes, and the shorter
    // folder names below then fit without JoinPath.
    if (!JoinPath(app, "Graphics/OCR A Extended_pixi.fnt", longest)) {
        return "the game's folder " + app + " has too long a path for its files (at most " +
               std::to_string(kMaxPathLength) + " characters in all)";
    }
    std::string lacking;
    int count = 0;
    for (const char* folder : {"Config/", "Audio/", "Graphics/"}) {
        struct stat info;
        if (stat((app + folder).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        lacking += std::string(count > 0 ? ", " : "") + folder;
        ++count;
    }
    if (count == 0) return std::string();
    return "no game data in " + app + ": it lacks " + lacking +
           " (reinstall the game, or point QUORVANE_APP_DIR at a folder that holds them)";
}

bool OpenBrowser(const std::string& url) {
    return PDL_LaunchBrowser(url.c_str(), nullptr) == PDL_NOERROR;
}
