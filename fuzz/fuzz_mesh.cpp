// Mesh files, as an enemy class loads its mesh: Config/<name>.xml read into a Mesh, whose parts
// and instances are printed and parsed again, then drawn through the renderer onto the
// recording OpenGL stand-in (which reads every vertex an index names), posed by instance name,
// and drawn again. Beyond the sanitizers, every index kept must name a vertex of its part.
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "tests/unit/gl_recorder.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Renderer& renderer = fuzz::HeadlessGame().renderer;
    fuzz::WriteInput("Config/fuzz_mesh.xml", data, size);
    Mesh mesh;
    mesh.Load("fuzz_mesh");

    for (const auto& [name, part] : mesh.parts) {
        for (const auto& lines : part->lineLists) {
            fuzz::Check(lines->indices.size() % 2 == 0, "a line list holds half a segment");
            for (uint16_t index : lines->indices) {
                fuzz::Check(index < part->vertices.size(), "an index names no vertex");
            }
        }
    }
    for (const auto& instance : mesh.instances) fuzz::Check(instance->part, "an instance without part");

    glrec::Reset();
    renderer.BeginFrame3D(0);
    renderer.SetModel(Matrix4());
    mesh.Draw(renderer, 1.0f, 0.5f, 0.0f, 0);
    Matrix4 turn;
    RotationRollPitchYaw(turn, 0, 0, 0.5f);
    for (const auto& instance : mesh.instances) mesh.SetInstancePose(instance->name, turn);
    mesh.Draw(renderer, 0.5f, 0.0f, 0.7f, 0xFF8000);
    (void)mesh.GetRadius();
    (void)mesh.GetMainColour();
    glrec::SetRecording(false);
    return 0;
}
