// Drawing allocates nothing once warm: a frame that draws a mesh, sprites, bands, a progress
// bar and text through the scene touches the heap only on its first run.
#include "engine/font.h"
#include "engine/mesh.h"
#include "engine/progress_bar.h"
#include "engine/renderer.h"
#include "engine/scene_graph.h"
#include "engine/sprite_effect.h"
#include "engine/text_effect.h"
#include "gl_recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build counts through AddressSanitizer's own hooks: replacing the global
// operators there would hide every mismatched new and delete of the game from it. GCC does
// not ship the runtime's header that declares them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t),
    void (*free_hook)(const volatile void*));

namespace {

void CountAllocation(const volatile void*, std::size_t) {
    if (g_counting) ++g_allocations;
}
void IgnoreRelease(const volatile void*) {}  // the runtime takes both hooks or none

[[maybe_unused]] const int g_hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreRelease);

}  // namespace
#else
// Counts every allocation of the test program while counting is on. Every form of the global
// operators is replaced, so that each allocation meets the matching release.
namespace {

void* Allocate(std::size_t size, std::size_t alignment) {
    if (g_counting) ++g_allocations;
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

// GCC cannot see that these replacements pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, std::size_t(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {

const char kMesh[] = R"(<mesh name="probe" scale_x="1" scale_y="1" scale_z="1">
  <part name="hull">
    <vertex_list><vertex x="0" y="0" z="0"/><vertex x="10" y="0" z="0"/><vertex x="0" y="10" z="5"/></vertex_list>
    <line_list color="40ff80"><index>0</index><index>1</index><index>1</index><index>2</index></line_list>
  </part>
  <part_instance scale_x="1" scale_y="1" scale_z="1"><part>hull</part></part_instance>
  <part_instance name="turret" x="5" scale_x="1" scale_y="1" scale_z="1"><part>hull</part></part_instance>
</mesh>)";

// A placed mesh in the scene's sorted list.
class MeshObject : public SceneObject3D {
public:
    explicit MeshObject(const Mesh& mesh) : mesh_(mesh) {}
    void Draw(Renderer& r) override {
        Matrix4 m;
        m.m[12] = position.x;
        m.m[13] = position.y;
        m.m[14] = position.z;
        r.SetModel(m);
        mesh_.Draw(r, 1.0f, r.GetFogFactor(*this), 0.25f, 0x444444);
    }

private:
    const Mesh& mesh_;
};

}  // namespace

TEST(Allocations, AWarmFrameOfMeshesSpritesBandsBarsAndTextAllocatesNothing) {
    glrec::Reset();
    Renderer renderer;
    renderer.SetScreen(320, 480, true);
    renderer.fogEnabled = true;
    renderer.SetFog(50, 500, 0x101020);
    renderer.camera.SetLookAt(Vector3(0, 0, -100), Vector3(0, 0, 1), Vector3(0, 1, 0));

    Mesh mesh;
    ASSERT_TRUE(mesh.Parse(kMesh));
    Font font;
    for (Glyph& g : font.glyphs) g = Glyph{0.0f, 0.0f, 0.05f, 0.1f};

    SceneGraph3D scene;
    scene.cullEnabled = true;
    for (int i = 0; i < 3; ++i) scene.AddObject(new MeshObject(mesh), float(i * 20), 0, float(i * 40));
    auto* glow = new SpriteEffect;
    glow->texture = renderer.GetTexture("explosion_full.png", false, true);
    glow->Start(100, 100, 64, 64, 0, 0xFF8040, 1.0f);
    scene.AddOverlay2D(glow);
    auto* title = new TextEffect;
    title->SetText("Wave 12: the long road through the dark", &font);
    title->Start(10, 50, 0, 0.11f, 0, 0xFFFFFF, 1.0f);
    scene.AddOverlay2D(title);

    ProgressBar bar;
    bar.Setup(10, 290, 120, 8, 0x3070FF, 1.0f, 0x555555, 1.0f, true, false);
    bar.SetValue(0.6f);
    TextDesc score;
    score.font = &font;
    score.text = "SCORE: 12,345 and a line long enough to wrap once";
    score.maxWidth = 200;
    const float bandXY[] = {10, 10, 200, 40, 300, 20};
    const uint16_t bandIndices[] = {0, 1, 1, 2};
    const Vector3 lines[] = {{0, 0, 0}, {50, 10, 100}, {-30, 5, 60}};
    const uint16_t lineIndices[] = {0, 1, 1, 2};

    auto frame = [&] {
        renderer.BeginFrame3D(1.0f / 60);
        scene.Update(1.0f / 60);
        mesh.SetInstancePose("turret", Matrix4());
        scene.Draw(renderer);
        renderer.SetModel(Matrix4());
        renderer.DrawLines3D(lines, lineIndices, 4, 1.0f, 0xFFFFFF, 0.5f, true);
        renderer.DrawProjectedBands(lines, lineIndices, 4, 2.0f, 0x80FF80, 0.7f);
        renderer.BindTextureByName("smooth_line_segment.png");
        renderer.DrawBands2D(bandXY, bandIndices, 4, 3.0f, 0xFF0000, 1.0f);
        bar.Draw(renderer, 1.0f);
        DrawText(renderer, score);
    };

    frame();  // warm-up: buffers grow to their size
    glrec::SetRecording(false);  // the recorder's own log is not the game's
    g_counting = true;
    int* volatile probe = new int(1);  // the count must see an allocation to mean anything
    delete probe;
    g_counting = false;
    ASSERT_EQ(g_allocations.load(), 1) << "the count misses allocations";
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 5; ++i) frame();
    g_counting = false;
    glrec::SetRecording(true);
    EXPECT_EQ(g_allocations.load(), 0) << "heap allocations in five warm frames";

    // The graph leaves its objects to its owner.
    for (SceneList* list : {&scene.objects, &scene.overlays}) {
        std::vector<SceneObject*> held(list->begin(), list->end());
        list->Clear();
        for (SceneObject* object : held) delete object;
    }
}
