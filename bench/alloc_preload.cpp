// Counts the heap allocations of a real program, loaded into it with LD_PRELOAD, and names the
// code that made each: the first caller on its way that is not the C or C++ runtime, by the
// file it lies in (the game's own executable, Mesa's driver, SDL, Xlib, ...).
//   SIGUSR1  counting starts with the next frame shown, and stops after QUORVANE_ALLOC_FRAMES
//            frames (default 300); the counts are then written to the file QUORVANE_ALLOC_OUT
//            names, as one JSON object
// A frame shown is a picture put into the window (XPutImage, XShmPutImage or glXSwapBuffers).
// Every thread's allocations count; those of threads other than the program's first are
// counted apart as well.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Malloc = void* (*)(size_t);
using Calloc = void* (*)(size_t, size_t);
using Realloc = void* (*)(void*, size_t);
using Memalign = void* (*)(size_t, size_t);
using PosixMemalign = int (*)(void**, size_t, size_t);

Malloc g_malloc = nullptr;
Calloc g_calloc = nullptr;
Realloc g_realloc = nullptr;
Memalign g_memalign = nullptr;
Memalign g_alignedAlloc = nullptr;
PosixMemalign g_posixMemalign = nullptr;

// dlsym itself may ask calloc for memory before calloc is known: a little from here.
alignas(16) unsigned char g_bootstrap[8192];
size_t g_bootstrapUsed = 0;
bool FromBootstrap(const void* p) {
    return p >= g_bootstrap && p < g_bootstrap + sizeof g_bootstrap;
}

std::atomic<bool> g_counting{false};
std::atomic<bool> g_request{false};  // start at the next frame
long g_framesWanted = 300;
__attribute__((tls_model("initial-exec"))) thread_local bool t_inside = false;
pid_t g_mainThread = 0;

constexpr int kOwners = 64;
struct Owner {
    char name[96];
    std::atomic<long> all;
    std::atomic<long> otherThreads;
};
Owner g_owners[kOwners];
std::atomic<int> g_ownerCount{0};
pthread_mutex_t g_ownerLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<long> g_frames{0};
std::atomic<long> g_total{0};

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The runtime's own files, through which every allocation passes on its way.
bool IsRuntime(const char* name) {
    static const char* const kRuntime[] = {"libc.so", "libstdc++.so", "libgcc_s.so", "ld-linux",
                                           "libquorvane_alloc_preload", "libm.so"};
    for (const char* r : kRuntime) {
        if (std::strncmp(name, r, std::strlen(r)) == 0) return true;
    }
    return false;
}

Owner* OwnerNamed(const char* name) {
    const int count = g_ownerCount.load();
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(g_owners[i].name, name) == 0) return &g_owners[i];
    }
    pthread_mutex_lock(&g_ownerLock);
    Owner* found = nullptr;
    for (int i = 0; i < g_ownerCount.load(); ++i) {
        if (std::strcmp(g_owners[i].name, name) == 0) found = &g_owners[i];
    }
    if (!found && g_ownerCount.load() < kOwners) {
        found = &g_owners[g_ownerCount.load()];
        std::snprintf(found->name, sizeof found->name, "%s", name);
        g_ownerCount.fetch_add(1);
    }
    pthread_mutex_unlock(&g_ownerLock);
    return found ? found : &g_owners[kOwners - 1];
}

void Count() {
    if (!g_counting.load(std::memory_order_relaxed) || t_inside) return;
    t_inside = true;
    void* frames[16];
    const int depth = backtrace(frames, 16);
    const char* owner = "the runtime";
    for (int i = 1; i < depth; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        const char* name = BaseName(info.dli_fname);
        if (IsRuntime(name)) continue;
        owner = name;
        break;
    }
    Owner* o = OwnerNamed(owner);
    o->all.fetch_add(1, std::memory_order_relaxed);
    if (pid_t(syscall(SYS_gettid)) != g_mainThread) o->otherThreads.fetch_add(1, std::memory_order_relaxed);
    g_total.fetch_add(1, std::memory_order_relaxed);
    t_inside = false;
}

void WriteReport() {
    const char* path = std::getenv("QUORVANE_ALLOC_OUT");
    if (!path) return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    char line[256];
    int n = std::snprintf(line, sizeof line, "{\"frames\": %ld, \"allocations\": %ld, \"owners\": {",
                          g_frames.load(), g_total.load());
    if (write(fd, line, size_t(n)) < 0) return;
    for (int i = 0; i < g_ownerCount.load(); ++i) {
        n = std::snprintf(line, sizeof line, "%s\"%s\": [%ld, %ld]", i ? ", " : "", g_owners[i].name,
                          g_owners[i].all.load(), g_owners[i].otherThreads.load());
        if (write(fd, line, size_t(n)) < 0) return;
    }
    if (write(fd, "}}\n", 3) < 0) return;
    close(fd);
}

// At each frame shown: starts the count there, or counts the frame and stops after the last.
void Frame() {
    if (g_request.exchange(false)) {
        g_frames = 0;
        g_total = 0;
        for (Owner& o : g_owners) {
            o.all = 0;
            o.otherThreads = 0;
        }
        g_counting = true;
        return;
    }
    if (!g_counting) return;
    if (++g_frames == g_framesWanted) {
        g_counting = false;
        WriteReport();
    }
}

void OnSignal(int) { g_request = true; }

template <typename T>
T Next(const char* name) {
    return reinterpret_cast<T>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void Start() {
    g_mainThread = getpid();
    g_malloc = Next<Malloc>("malloc");
    g_realloc = Next<Realloc>("realloc");
    g_memalign = Next<Memalign>("memalign");
    g_alignedAlloc = Next<Memalign>("aligned_alloc");
    g_posixMemalign = Next<PosixMemalign>("posix_memalign");
    // The unwinder loads on its first use, which allocates: before any counting.
    void* frames[4];
    backtrace(frames, 4);
    if (const char* frames = std::getenv("QUORVANE_ALLOC_FRAMES")) g_framesWanted = std::atol(frames);
    if (g_framesWanted < 1) g_framesWanted = 1;
    signal(SIGUSR1, OnSignal);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    if (!g_malloc) g_malloc = Next<Malloc>("malloc");
    Count();
    return g_malloc(size);
}

void* calloc(size_t count, size_t size) {
    static bool resolving = false;
    if (!g_calloc && !resolving) {
        resolving = true;
        g_calloc = Next<Calloc>("calloc");
        resolving = false;
    }
    if (!g_calloc) {
        // Asked for by dlsym while calloc itself is being looked up.
        const size_t bytes = (count * size + 15) & ~size_t(15);
        if (g_bootstrapUsed + bytes > sizeof g_bootstrap) return nullptr;
        void* p = g_bootstrap + g_bootstrapUsed;
        g_bootstrapUsed += bytes;
        std::memset(p, 0, bytes);
        return p;
    }
    Count();
    return g_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    if (!g_realloc) g_realloc = Next<Realloc>("realloc");
    if (FromBootstrap(p)) {
        void* moved = malloc(size);
        if (moved) std::memcpy(moved, p, size);
        return moved;
    }
    Count();
    return g_realloc(p, size);
}

void free(void* p) {
    static void (*next)(void*) = nullptr;
    if (FromBootstrap(p)) return;
    if (!next) next = Next<void (*)(void*)>("free");
    next(p);
}

// Other libraries' start-up code may run before this library's: each function finds the real
// one on its first call.
void* memalign(size_t alignment, size_t size) {
    if (!g_memalign) g_memalign = Next<Memalign>("memalign");
    Count();
    return g_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    if (!g_alignedAlloc) g_alignedAlloc = Next<Memalign>("aligned_alloc");
    Count();
    return g_alignedAlloc(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (!g_posixMemalign) g_posixMemalign = Next<PosixMemalign>("posix_memalign");
    Count();
    return g_posixMemalign(out, alignment, size);
}

// The frames shown. The real functions are looked up where the program's own libraries put
// them; the arguments are passed through untouched.
int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx,
              int dy, unsigned w, unsigned h) {
    using Put = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned);
    static Put next = Next<Put>("XPutImage");
    Frame();
    return next(display, drawable, gc, image, sx, sy, dx, dy, w, h);
}

int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx,
                 int dy, unsigned w, unsigned h, int sendEvent) {
    using Put = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);
    static Put next = Next<Put>("XShmPutImage");
    Frame();
    return next(display, drawable, gc, image, sx, sy, dx, dy, w, h, sendEvent);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    static Swap next = Next<Swap>("glXSwapBuffers");
    Frame();
    next(display, drawable);
}

}  // extern "C"
