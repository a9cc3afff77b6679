// An independent reading of a mesh file, as the game reads it: TinyXML, walks that start only
// at an element, incomplete vertices skipped, missing scales 0, an instance dropped when its
// part is not defined before it. It keeps what the checks and the pictures need.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"

struct ReadList {
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
    std::vector<long> indices;  // as written, before any narrowing
};

struct ReadPart {
    std::vector<Vector3> vertices;
    std::vector<ReadList> lists;
};

struct ReadInstance {
    std::string name;
    std::string part;
    Matrix4 transform;
    Matrix4 pose;
};

struct ReadMesh {
    bool parsed = false;
    std::string meshName;
    Matrix4 transform;
    std::map<std::string, ReadPart> parts;
    std::vector<ReadInstance> instances;
    float radius = 10.0f;
    uint32_t mainColour = 0xFFFFFF;
    std::vector<std::string> problems;  // anything the game would read other than meant
};

ReadMesh ReadMeshFile(const std::string& path);
