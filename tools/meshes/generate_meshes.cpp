// generate_meshes DATA_DIR SOURCE_DIR: writes the seven enemy meshes to DATA_DIR/Config.
// Everything is computed from code; the output depends on nothing else.
#include <cstdio>
#include <fstream>
#include <string>

#include "vehicles.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_meshes DATA_DIR SOURCE_DIR\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Config/";
    MeshDesign (*const builders[])() = {BuildTank,    BuildHeavyTank,   BuildStealthTank,
                                        BuildThermalDroid, BuildKestrel, BuildThermalDart,
                                        BuildCormorant};
    for (auto build : builders) {
        MeshDesign mesh = build();
        const std::string path = folder + mesh.name + ".xml";
        const std::string text = WriteMeshXml(mesh);
        // Written beside and renamed, so a failed run never leaves half a mesh behind.
        const std::string temporary = path + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), text.size());
    }
    return 0;
}
