// The benchmark program. Without a mode it runs the Google Benchmark suite over scenes of
// 50, 150 and 300 enemies: the play frame's own cost over the recording stand-in (with the
// share of the scene's queries), the game drawing through real OpenGL against the replayed
// draw stream (the GL floor), and the heap allocations of steady frames. Two modes measure
// what needs a fresh process:
//   --loading      each loading step's time, in milliseconds, as one JSON object
//   --first-menu   the real frame loop: milliseconds from the start of main to the first
//                  frame that draws the main menu (and to the window's opening, and to the
//                  entry into the menus)
//   --digest=N     a fingerprint of 300 frames of play in the scene of size N: the whole draw
//                  stream, the play alone (every object's position, every frame), the score
//                  and the objects left (a change that keeps the game's behaviour keeps the
//                  play's, one that keeps its drawing the stream's)
// Every GL measurement needs a display (scripts/bench gives it one under Xvfb).
#include "bench/alloc_count.h"
#include "bench/bench_scene.h"
#include "bench/gl_stream.h"
#include "battlefield/objects.h"
#include "engine/scene_graph.h"
#include "game/game.h"
#include "platform/gles.h"
#include "shell/main_loop.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_mainStart = Clock::now();

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Frames measured from each build of a scene before it is built again: a second of play,
// in which shots land, blasts grow and enemies close in.
constexpr int kEpisodeFrames = 60;

// --- The scene's queries, timed when asked: the linker sends the game's calls here. ---------
bool g_timeQueries = false;
double g_querySeconds = 0;
long g_queries = 0;

// The queries are many and short: the clock on the wall, whose reading costs a few
// nanoseconds, where the thread's processor time would cost a system call each.
double QueryClock() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

extern "C" {
void __real__ZNK12SceneGraph3D11QuerySphereERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3fRKS4_(
    const SceneGraph3D*, SceneObjectList&, const Vector3&, float, const SceneObjectList&);
void __real__ZNK12SceneGraph3D12QuerySegmentERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3S8_fRKS4_(
    const SceneGraph3D*, SceneObjectList&, const Vector3&, const Vector3&, float,
    const SceneObjectList&);

void __wrap__ZNK12SceneGraph3D11QuerySphereERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3fRKS4_(
    const SceneGraph3D* graph, SceneObjectList& out, const Vector3& centre, float radius,
    const SceneObjectList& exclude) {
    if (!g_timeQueries) {
        return __real__ZNK12SceneGraph3D11QuerySphereERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3fRKS4_(
            graph, out, centre, radius, exclude);
    }
    const double start = QueryClock();
    __real__ZNK12SceneGraph3D11QuerySphereERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3fRKS4_(
        graph, out, centre, radius, exclude);
    g_querySeconds += QueryClock() - start;
    ++g_queries;
}

void __wrap__ZNK12SceneGraph3D12QuerySegmentERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3S8_fRKS4_(
    const SceneGraph3D* graph, SceneObjectList& out, const Vector3& p0, const Vector3& p1,
    float radiusScale, const SceneObjectList& exclude) {
    if (!g_timeQueries) {
        return __real__ZNK12SceneGraph3D12QuerySegmentERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3S8_fRKS4_(
            graph, out, p0, p1, radiusScale, exclude);
    }
    const double start = QueryClock();
    __real__ZNK12SceneGraph3D12QuerySegmentERSt6vectorIP11SceneObjectSaIS2_EERK7Vector3S8_fRKS4_(
        graph, out, p0, p1, radiusScale, exclude);
    g_querySeconds += QueryClock() - start;
    ++g_queries;
}
}  // extern "C"

namespace {

// --- The display: the device's window and surface, as the game's start-up makes them. -----
bool g_haveDisplay = false;

bool OpenDisplay() {
    if (!std::getenv("DISPLAY") || !glstream::HaveDriver()) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0) return false;
    return SDL_SetVideoMode(bench::BenchGame::kWidth, bench::BenchGame::kHeight, 0, SDL_OPENGL) != nullptr;
}

// One game for the whole suite: loading is measured on its own, and a scene is rebuilt from
// nothing at each episode.
bench::BenchGame* g_theGame = nullptr;

bench::BenchGame& TheGame() {
    bench::BenchGame*& game = g_theGame;
    if (!game) {
        // Without a display the textures are made inside a recording, with made-up names.
        glstream::Recording loading;
        if (!g_haveDisplay) glstream::Record(&loading);
        game = new bench::BenchGame;
        glstream::Stop();
    }
    return *game;
}

// Size 0 is the main menu.
void BuildScene(bench::BenchGame& game, int n) {
    if (n > 0) game.Build(n);
    else game.BuildMenus();
}

// --- 1. The play frame's own cost, over the recording stand-in. ---------------------------
// Its time is the thread's processor time: the cost on one core, which the other programs on a
// busy machine do not stretch as they stretch the clock on the wall.
// The variant that times the queries times its frames by the same clock, for their share.
double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void PlayFrame(benchmark::State& state, bool timeQueries) {
    bench::BenchGame& game = TheGame();
    const int n = int(state.range(0));
    glstream::Recording recording;
    double objects = 0, calls = 0, draws = 0, vertices = 0, seconds = 0;
    long frames = 0;
    int episodeFrame = kEpisodeFrames;
    g_querySeconds = 0;
    g_queries = 0;
    for (auto _ : state) {
        if (episodeFrame == kEpisodeFrames) {
            glstream::Record(&recording);
            BuildScene(game, n);
            episodeFrame = 0;
        }
        glstream::Record(&recording);
        g_timeQueries = timeQueries;
        double (*now)() = timeQueries ? QueryClock : ThreadSeconds;
        const double start = now();
        game.Frame();
        const double s = now() - start;
        g_timeQueries = false;
        glstream::EndFrame();
        state.SetIterationTime(s);
        seconds += s;
        const glstream::FrameStats& stats = recording.frames.back().stats;
        calls += stats.calls;
        draws += stats.draws;
        vertices += stats.vertices;
        objects += double(game.SceneObjects());
        ++frames;
        ++episodeFrame;
    }
    glstream::Stop();
    const double f = frames ? double(frames) : 1.0;
    state.counters["objects"] = objects / f;
    state.counters["gl_calls"] = calls / f;
    state.counters["draws"] = draws / f;
    state.counters["vertices"] = vertices / f;
    if (timeQueries) {
        state.counters["queries"] = double(g_queries) / f;
        state.counters["query_share"] = seconds > 0 ? g_querySeconds / seconds : 0;
    }
}

void BM_PlayFrame(benchmark::State& state) { PlayFrame(state, false); }
void BM_PlayFrameQueries(benchmark::State& state) { PlayFrame(state, true); }

// --- 2. The game through real OpenGL against the GL floor. ---------------------------------
// Per iteration, one frame of the game drawn through the driver and the same frame's recorded
// stream replayed by the minimal loop, each finished with glFinish: the ratio of the two is
// measured side by side, so that the machine's load weighs on both alike.
void BM_GLRatio(benchmark::State& state) {
    if (!g_haveDisplay) {
        state.SkipWithError("no display: run under Xvfb (scripts/bench)");
        return;
    }
    bench::BenchGame& game = TheGame();
    const int n = int(state.range(0));
    // The episode's stream, recorded once; a second recording shows the episode repeats.
    glstream::Recording episode, again;
    for (glstream::Recording* r : {&episode, &again}) {
        BuildScene(game, n);
        glstream::Record(r);
        for (int i = 0; i < kEpisodeFrames; ++i) {
            game.Frame();
            glstream::EndFrame();
        }
        glstream::Stop();
    }
    const bool repeats = episode.SameStream(again) && episode.resourceCalls == 0;
    double gameSeconds = 0, floorSeconds = 0;
    int episodeFrame = kEpisodeFrames;
    for (auto _ : state) {
        if (episodeFrame == kEpisodeFrames) {
            BuildScene(game, n);
            glstream::Finish();
            episodeFrame = 0;
        }
        Clock::time_point start = Clock::now();
        game.Frame();
        glstream::Finish();
        const double g = Seconds(start, Clock::now());
        start = Clock::now();
        glstream::Replay(episode, size_t(episodeFrame));
        glstream::Finish();
        const double f = Seconds(start, Clock::now());
        state.SetIterationTime(g);
        gameSeconds += g;
        floorSeconds += f;
        ++episodeFrame;
    }
    const double iterations = double(state.iterations() ? state.iterations() : 1);
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["game_ms"] = gameSeconds / iterations * 1e3;
    state.counters["ratio"] = floorSeconds > 0 ? gameSeconds / floorSeconds : 0;
    state.counters["stream_repeats"] = repeats ? 1 : 0;
}

// --- 3. Heap allocations of steady frames. -------------------------------------------------
// An allocation belongs to a spawned object when it is one of the objects the frame added to
// the scene, when it was made inside the constructor of a battlefield object or effect, or when
// it is the new object's place in the scene's lists or a camera effect (a shake the frame
// started). The episode is played once before it is counted, so that every buffer the game
// grows and keeps has reached its size: what is left is what every frame would cost.
std::string Demangled(void* address) {
    char** names = backtrace_symbols(&address, 1);
    std::string text = names && names[0] ? names[0] : "?";
    std::free(names);
    const size_t open = text.find('('), plus = text.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string result = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return result;
}

bool IsConstructor(const std::string& name) {
    // "Class::Class(" with the same name on both sides of the last "::" before the arguments.
    const size_t paren = name.find('(');
    if (paren == std::string::npos) return false;
    const std::string head = name.substr(0, paren);
    const size_t colons = head.rfind("::");
    if (colons == std::string::npos) return false;
    const std::string method = head.substr(colons + 2);
    const size_t before = head.rfind("::", colons - 1);
    const std::string owner = head.substr(before == std::string::npos ? 0 : before + 2,
                                          colons - (before == std::string::npos ? 0 : before + 2));
    return !method.empty() && method == owner;
}

// The first function of the game's own on the way to the allocation.
std::string Site(const alloccount::Event& e) {
    for (int i = 1; i < e.madeDepth; ++i) {
        const std::string name = Demangled(e.made[i]);
        if (name.rfind("operator new", 0) == 0 || name.rfind("std::", 0) == 0 ||
            name.rfind("__gnu_cxx::", 0) == 0 || name.find("alloccount::") != std::string::npos ||
            name.find("libstdc++") != std::string::npos) {
            continue;
        }
        return name;
    }
    return "?";
}

bool MadeInConstructor(const alloccount::Event& e) {
    for (int i = 1; i < e.madeDepth; ++i) {
        const std::string name = Demangled(e.made[i]);
        if (name.rfind("std::", 0) == 0 || name.rfind("operator new", 0) == 0) continue;
        if (IsConstructor(name)) return true;
        if (name.rfind("SceneList::Append", 0) == 0 || name.rfind("Camera::AddEffect", 0) == 0) return true;
        if (name.find("Game::") == 0 || name.find("SceneGraph") != std::string::npos) return false;
    }
    return false;
}

std::map<std::string, long> g_otherSites;  // allocations beyond spawned objects, by site

void BM_Allocations(benchmark::State& state) {
    bench::BenchGame& game = TheGame();
    const int n = int(state.range(0));
    glstream::Recording recording;
    long total = 0, spawned = 0, other = 0, frames = 0;
    std::set<const void*> inScene;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            glstream::Record(&recording);
            game.Build(n);
            for (int k = 0; k < kEpisodeFrames; ++k) {
                glstream::Record(&recording);  // the recording's own growth is not the game's
                game.Frame();
                glstream::EndFrame();
            }
        }
        glstream::Record(&recording);
        game.Build(n);
        for (int i = 0; i < kEpisodeFrames; ++i) {
            glstream::Record(&recording);
            alloccount::ClearEvents();
            alloccount::Trace(true);
            game.Frame();
            alloccount::Trace(false);
            glstream::EndFrame();
            inScene.clear();
            if (game.game().scene) {
                for (SceneObject* o : game.game().scene->objects) inScene.insert(o);
                for (SceneObject* o : game.game().scene->overlays) inScene.insert(o);
            }
            for (size_t k = 0; k < alloccount::EventCount(); ++k) {
                const alloccount::Event& e = alloccount::EventAt(k);
                ++total;
                if (inScene.count(e.pointer) || MadeInConstructor(e)) {
                    ++spawned;
                } else {
                    ++other;
                    ++g_otherSites[Site(e)];
                }
            }
            total += long(alloccount::LostEvents());
            other += long(alloccount::LostEvents());
            ++frames;
        }
    }
    glstream::Stop();
    const double f = frames ? double(frames) : 1.0;
    state.counters["allocs_per_frame"] = double(total) / f;
    state.counters["spawned_per_frame"] = double(spawned) / f;
    state.counters["beyond_per_frame"] = double(other) / f;
}

void Sizes(benchmark::internal::Benchmark* b) {
    const char* sizes = std::getenv("QUORVANE_BENCH_SIZES");
    std::string text = sizes && sizes[0] ? sizes : "50,150,300";
    size_t at = 0;
    while (at < text.size()) {
        const size_t comma = text.find(',', at);
        b->Arg(std::atoi(text.substr(at, comma - at).c_str()));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
}

// --- Modes of a fresh process. --------------------------------------------------------------
double ResidentMegabytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) mb = std::atof(line + 6) / 1024.0;
    }
    std::fclose(f);
    return mb;
}

int MeasureLoading() {
    if (!OpenDisplay()) {
        std::fprintf(stderr, "bench: --loading needs a display\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string folder = "/tmp/quorvane-bench-load-XXXXXX";
    if (!mkdtemp(&folder[0])) return 1;
    for (const char* data : {"Audio", "Graphics", "Config"}) {
        const std::string from = std::string(QUORVANE_BENCH_DATA_DIR) + "/" + data;
        const std::string to = folder + "/" + data;
        if (symlink(from.c_str(), to.c_str()) != 0) return 1;
    }
    setenv("QUORVANE_APP_DIR", (folder + "/").c_str(), 1);
    const Clock::time_point made = Clock::now();
    Game* game = new Game;
    game->SetScreenSize(bench::BenchGame::kWidth, bench::BenchGame::kHeight);
    const double constructMs = Seconds(made, Clock::now()) * 1e3;
    std::vector<double> steps, rss;
    const double rssBefore = ResidentMegabytes();
    while (!game->LoadingComplete()) {
        const Clock::time_point start = Clock::now();
        game->LoadStep();
        glstream::Finish();
        steps.push_back(Seconds(start, Clock::now()) * 1e3);
        rss.push_back(ResidentMegabytes());
    }
    std::printf("{\"construct_ms\": %.3f, \"rss_before_mb\": %.1f, \"steps_ms\": [", constructMs, rssBefore);
    for (size_t i = 0; i < steps.size(); ++i) std::printf("%s%.3f", i ? ", " : "", steps[i]);
    std::printf("], \"rss_after_step_mb\": [");
    for (size_t i = 0; i < rss.size(); ++i) std::printf("%s%.1f", i ? ", " : "", rss[i]);
    // The third step is LoadResources(true), and nothing else.
    std::printf("], \"load_resources_ms\": %.3f, ", steps.size() > 2 ? steps[2] : -1.0);
    // What the loaded data holds: the sounds' samples, and the textures as uploaded (with their
    // mipmaps, a third more) beside what the same textures would hold uploaded as RGBA.
    size_t soundBytes = 0;
    for (const auto& [name, chunk] : game->audio.samples) soundBytes += chunk ? chunk->alen : 0;
    double textureBytes = 0, rgbaBytes = 0;
    std::map<std::string, int> formats;
    for (const auto& [name, texture] : game->renderer.textures) {
        const double texels = double(texture->paddedWidth) * double(texture->paddedHeight) *
                              (texture->mipmaps ? 4.0 / 3.0 : 1.0);
        int bytes = 4;
        const char* format = "RGBA";
        switch (texture->uploadFormat) {
            case GL_ALPHA: bytes = 1, format = "ALPHA"; break;
            case GL_LUMINANCE: bytes = 1, format = "LUMINANCE"; break;
            case GL_LUMINANCE_ALPHA: bytes = 2, format = "LUMINANCE_ALPHA"; break;
            case GL_RGB: bytes = 3, format = "RGB"; break;
            case GL_RGBA: break;
            default: format = "none"; bytes = 0; break;
        }
        ++formats[format];
        textureBytes += texels * bytes;
        rgbaBytes += bytes ? texels * 4 : 0;
    }
    std::printf("\"sounds\": %zu, \"sound_bytes\": %zu, \"textures\": %zu, \"texture_bytes\": %.0f, "
                "\"texture_bytes_as_rgba\": %.0f, \"texture_formats\": {",
                game->audio.samples.size(), soundBytes, game->renderer.textures.size(), textureBytes, rgbaBytes);
    bool first = true;
    for (const auto& [format, count] : formats) {
        std::printf("%s\"%s\": %d", first ? "" : ", ", format.c_str(), count);
        first = false;
    }
    std::printf("}, ");
    // The heap after loading: what the program's allocations hold, and what the allocator keeps
    // free for later ones (resident as far as it was ever touched).
    const struct mallinfo2 heap = mallinfo2();
    std::printf("\"heap_in_use_bytes\": %zu, \"heap_free_kept_bytes\": %zu, ", heap.uordblks + heap.hblkhd,
                heap.fordblks);
    // A second of the menus drawn through the driver: what Mesa makes for the game's drawing
    // (its shaders for every state the frames use, its buffers).
    const double rssLoaded = ResidentMegabytes();
    game->EnterMenus();
    for (int i = 0; i < 60; ++i) {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        game->SetScreenSize(bench::BenchGame::kWidth, bench::BenchGame::kHeight);
        game->Update();
        game->Draw();
        glstream::Finish();
    }
    std::printf("\"rss_loaded_mb\": %.1f, \"rss_after_menu_frames_mb\": %.1f}\n", rssLoaded, ResidentMegabytes());
    delete game;
    for (const char* data : {"Audio", "Graphics", "Config"}) unlink((folder + "/" + data).c_str());
    rmdir(folder.c_str());
    return 0;
}

// A fingerprint of what an episode of play does: the whole draw stream of 300 frames from the
// scene of size n, with the score and the objects left. A change that keeps the game's
// behaviour keeps it.
int Digest(int n) {
    bench::BenchGame& game = TheGame();
    glstream::Recording recording;
    game.Build(n);
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const uint8_t* p, size_t size) {
        for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    // The play alone, whatever the drawing: every object's place in list order, every frame.
    uint64_t state = 1469598103934665603ull;
    for (int i = 0; i < 300; ++i) {
        glstream::Record(&recording);
        game.Frame();
        glstream::EndFrame();
        glstream::Stop();
        mix(reinterpret_cast<const uint8_t*>(recording.words.data()), recording.words.size() * 4);
        mix(recording.data.data(), recording.data.size());
        if (game.game().scene) {
            std::swap(hash, state);
            for (const SceneList* list : {&game.game().scene->objects, &game.game().scene->overlays}) {
                for (SceneObject* o : *list) mix(reinterpret_cast<const uint8_t*>(o->GetPosition()), 12);
            }
            std::swap(hash, state);
        }
    }
    std::printf("{\"n\": %d, \"stream_hash\": \"%016llx\", \"state_hash\": \"%016llx\", \"score\": %.3f, "
                "\"objects\": %zu}\n", n, static_cast<unsigned long long>(hash),
                static_cast<unsigned long long>(state), double(game.game().score), game.SceneObjects());
    return 0;
}

// The game as the program runs it; the first main-menu frame reports and ends the loop.
class FirstMenuGame : public Game {
public:
    // Made right after the frame loop has opened the window and started the splash's clock.
    FirstMenuGame() : madeMs_(Seconds(g_mainStart, Clock::now()) * 1e3) {}

    void EnterMenus() override {
        enteredMs_ = Seconds(g_mainStart, Clock::now()) * 1e3;
        Game::EnterMenus();
        enteredDoneMs_ = Seconds(g_mainStart, Clock::now()) * 1e3;
    }

    void DrawMainMenu() override {
        Game::DrawMainMenu();
        if (reported_) return;
        reported_ = true;
        std::printf("{\"first_menu_frame_ms\": %.3f, \"window_open_ms\": %.3f, \"menus_entered_ms\": %.3f, "
                    "\"menus_entered_done_ms\": %.3f}\n",
                    Seconds(g_mainStart, Clock::now()) * 1e3, madeMs_, enteredMs_, enteredDoneMs_);
        std::fflush(stdout);
        SDL_Event quit;
        std::memset(&quit, 0, sizeof quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

private:
    double madeMs_;
    double enteredMs_ = 0;
    double enteredDoneMs_ = 0;
    bool reported_ = false;
};

}  // namespace

BENCHMARK(BM_PlayFrame)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
// The main menu's frame, size 0: its own cost and its GL floor, for the whole-program figures.
BENCHMARK(BM_PlayFrame)->Name("BM_MenuFrame")->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLRatio)->Name("BM_MenuGLRatio")->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameQueries)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLRatio)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Allocations)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--loading") == 0) return MeasureLoading();
        if (std::strncmp(argv[i], "--digest=", 9) == 0) {
            g_haveDisplay = OpenDisplay();
            const int status = Digest(std::atoi(argv[i] + 9));
            if (g_theGame) g_theGame->RemoveFolder();
            return status;
        }
        if (std::strcmp(argv[i], "--first-menu") == 0) {
            return RunApplication([]() -> GameFoundation* { return new FirstMenuGame(); });
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_haveDisplay = OpenDisplay();
    if (!g_haveDisplay) std::fprintf(stderr, "bench: no display; the GL benchmarks are skipped\n");
    alloccount::Count(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_otherSites.empty()) {
        std::fprintf(stderr, "bench: allocations beyond spawned objects, by site:\n");
        for (const auto& [site, count] : g_otherSites) {
            std::fprintf(stderr, "  %6ld  %s\n", count, site.c_str());
        }
    }
    std::fflush(stdout);
    // The game and the display are left to the process's end, as the game's own exit does;
    // only its folder goes.
    if (g_theGame) g_theGame->RemoveFolder();
    std::_Exit(0);
}
