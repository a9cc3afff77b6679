// Saved files in the browser's storage. The game replaces a saved file whole by renaming a
// finished temporary file over it; that rename, into the application folder, is the moment
// the file is complete, so it is also the moment the browser's half of this layer stores it
// (runtime/storage.js, one transaction per file: whole or not at all).
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
int __real_rename(const char* from, const char* to);
int __wrap_rename(const char* from, const char* to);
}

EM_JS(void, web_file_saved, (const char* path), {
    const q = Module["quorvane"];
    if (q && q.storage) q.storage.saved(UTF8ToString(path));
});

int __wrap_rename(const char* from, const char* to) {
    const int status = __real_rename(from, to);
    if (status == 0 && to) web_file_saved(to);
    return status;
}
