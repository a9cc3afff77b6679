#include "files/saved_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// mkstemp makes its file private; give it the permissions of the file it replaces (a player
// may have made it private), or those a plainly created file would have, so that replacing a
// file does not change who may read it.
void KeepPermissions(int fd, const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        fchmod(fd, old.st_mode & 07777);
        return;
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

// The rename itself lives in the folder: without this a power cut may bring back the old name.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool ReplaceFileWhole(const std::string& path,
                      const std::function<bool(std::FILE*)>& writeContent) {
    if (path.empty()) return false;

    std::string pattern = path + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    KeepPermissions(fd, path);

    std::FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        close(fd);
        unlink(temporary.data());
        return false;
    }
    bool written = writeContent(stream);
    written = std::fflush(stream) == 0 && written && !std::ferror(stream);
    written = written && fsync(fd) == 0;
    written = std::fclose(stream) == 0 && written;

    if (!written || std::rename(temporary.data(), path.c_str()) != 0) {
        unlink(temporary.data());
        return false;
    }
    SyncFolderOf(path);
    return true;
}
