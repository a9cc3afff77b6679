// Wireframe models read from mesh files: reusable parts (vertices and coloured line lists)
// placed by instances, each with a fixed transform from the file and a pose the game may
// change every frame (a tank's turret). The mesh owns its parts and instances; an instance
// only points at its part, which lives as long as the mesh. Every index a mesh holds names a
// vertex of its own part, whatever the file said, and drawing allocates nothing.
#pragma once

#include "engine/math.h"
#include "engine/xml_object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Renderer;

// Segments in one colour: the indices taken in pairs, one segment per pair.
class LineList {
public:
    virtual ~LineList() = default;
    int32_t IndexCount() const { return int32_t(indices.size()); }

    std::vector<uint16_t> indices;
    float thickness = 1.0f;  // kept from the file; meshes are always drawn one pixel wide
    uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
};

class MeshPart {
public:
    virtual ~MeshPart() = default;
    int32_t VertexCount() const { return int32_t(vertices.size()); }

    std::vector<Vector3> vertices;  // part space, numbered from 0 in file order
    std::vector<std::unique_ptr<LineList>> lineLists;  // drawn in file order
};

class MeshPartInstance {
public:
    virtual ~MeshPartInstance() = default;

    const MeshPart* part = nullptr;  // never null in a mesh; owned by the mesh
    Matrix4 transform;               // placement from the file
    Matrix4 pose;                    // run-time adjustment in part space, under the transform
    std::string name;                // may be empty
};

class Mesh : public XMLBasedObject {
public:
    // Adds the parts and instances of the text to those already held; false when the text
    // has no root element.
    bool Parse(const std::string& xmlText) override;

    // Draws every instance with the renderer's current model matrix as the object's world
    // matrix: callers SetModel their object's matrix first. The model matrix is as before
    // afterwards.
    void Draw(Renderer& r, float alpha, float fogFactor, float tintFactor,
              uint32_t tintColour) const;
    // Every instance of that name; no effect when none matches.
    void SetInstancePose(std::string_view instanceName, const Matrix4& pose);
    // From the mesh origin over every instance's vertices, poses ignored; 10 until a file is
    // parsed.
    float GetRadius() const { return radius; }
    // The colour of most line lists counted over instances, the smaller on a tie; white when
    // there are none.
    uint32_t GetMainColour() const { return mainColour; }

    Matrix4 transform;
    std::map<std::string, std::unique_ptr<MeshPart>> parts;
    std::vector<std::unique_ptr<MeshPartInstance>> instances;  // drawn in file order
    float radius = 10.0f;
    uint32_t mainColour = 0xFFFFFF;
    std::string meshName;

private:
    void ParsePart(const std::string& partText);
    void ParseInstance(const std::string& instanceText);
    void ComputeRadius();
    void ComputeMainColour();

    // A part replaced by a later one of the same name, kept for the instances that show it.
    std::vector<std::unique_ptr<MeshPart>> replacedParts_;
};
