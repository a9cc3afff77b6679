#include "engine/mesh.h"

#include "engine/held_number.h"
#include "engine/renderer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <tinyxml.h>

namespace {

bool Is(const TiXmlElement& element, const char* value) {
    return std::strcmp(element.Value(), value) == 0;
}

// Every number of a mesh file is held to [-kMaxMeshReal, kMaxMeshReal] (NaN reads as the
// attribute's default): far beyond any model, and small enough that a vertex placed by the
// mesh's and an instance's transforms, and the radius measured from it, stay finite floats.
constexpr float kMaxMeshReal = 1.0e4f;

float HeldMeshReal(double value, float fallback) {
    return HeldReal(value, -kMaxMeshReal, kMaxMeshReal, fallback);
}

float RealAttribute(const TiXmlElement& element, const char* attribute, float fallback) {
    return HeldMeshReal(AttributeReal(element, attribute, fallback), fallback);
}

// Scale first, then rotation, then translation. A missing scale is 0 and collapses the
// geometry to a point: the files always give it.
Matrix4 ReadTransform(const TiXmlElement& element) {
    Matrix4 rotation;
    RotationRollPitchYaw(rotation, RealAttribute(element, "roll", 0),
                         RealAttribute(element, "pitch", 0), RealAttribute(element, "yaw", 0));
    Matrix4 scale;
    scale[0] = RealAttribute(element, "scale_x", 0);
    scale[5] = RealAttribute(element, "scale_y", 0);
    scale[10] = RealAttribute(element, "scale_z", 0);
    Matrix4 m = rotation * scale;
    m[12] = RealAttribute(element, "x", 0);
    m[13] = RealAttribute(element, "y", 0);
    m[14] = RealAttribute(element, "z", 0);
    return m;
}

// Hexadecimal without prefix, read as "%x" reads it but through strtoul, whose result is
// defined for any text; the default stays when there is no number, and only the three
// channels are kept.
uint32_t ReadColour(const TiXmlElement& element, uint32_t fallback) {
    const char* text = element.Attribute("color");
    if (!text) return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text) return fallback;
    return uint32_t(value) & 0xFFFFFF;
}

constexpr long kBadIndex = -1;

// An index element's vertex number, or kBadIndex when its text holds no number.
long ReadIndex(const TiXmlElement& element) {
    const char* text = element.GetText();
    if (!text) return kBadIndex;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? kBadIndex : value;
}

bool NamesAVertex(long index, int32_t vertexCount) {
    return index >= 0 && index < vertexCount && index <= std::numeric_limits<uint16_t>::max();
}

// Only pairs that name two vertices of the part are kept, each pair whole, so the pairs after
// a bad one keep their meaning and no file can make GL read past the vertex array. A last
// index without a partner would draw nothing, so it goes too.
void KeepDrawablePairs(const std::vector<long>& fileIndices, int32_t vertexCount,
                       std::vector<uint16_t>& out) {
    out.clear();
    for (size_t i = 0; i + 1 < fileIndices.size(); i += 2) {
        const long a = fileIndices[i], b = fileIndices[i + 1];
        if (!NamesAVertex(a, vertexCount) || !NamesAVertex(b, vertexCount)) continue;
        out.push_back(uint16_t(a));
        out.push_back(uint16_t(b));
    }
}

void ReadVertices(const TiXmlElement& list, std::vector<Vector3>& out) {
    out.clear();
    for (const TiXmlElement* v = FirstChildIfElement(list); v; v = v->NextSiblingElement()) {
        if (!Is(*v, "vertex")) continue;
        const char* x = v->Attribute("x");
        const char* y = v->Attribute("y");
        const char* z = v->Attribute("z");
        // An incomplete vertex is skipped, so later indices count without it.
        if (!x || !y || !z) continue;
        out.emplace_back(HeldMeshReal(std::strtod(x, nullptr), 0),
                         HeldMeshReal(std::strtod(y, nullptr), 0),
                         HeldMeshReal(std::strtod(z, nullptr), 0));
    }
}

std::unique_ptr<LineList> ReadLineList(const TiXmlElement& list, std::vector<long>& fileIndices) {
    auto lines = std::make_unique<LineList>();
    lines->thickness = RealAttribute(list, "thickness", 1.0f);
    lines->colour = ReadColour(list, 0xFFFFFF);
    // An opacity: 0 to 1, as the renderer would take it anyway.
    lines->alpha = HeldReal(AttributeReal(list, "alpha", 1.0), 0, 1, 1);
    fileIndices.clear();
    for (const TiXmlElement* i = FirstChildIfElement(list); i; i = i->NextSiblingElement()) {
        if (Is(*i, "index")) fileIndices.push_back(ReadIndex(*i));
    }
    return lines;
}

// Each channel moved toward the tint in [0, 1], then truncated.
uint32_t Tint(uint32_t colour, float factor, uint32_t tint) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        float v = ColourChannel(colour, c);
        v += (ColourChannel(tint, c) - v) * factor;
        float scaled = v * 255.0f;
        // A factor above 1 overshoots the tint; the channel still has to fit its byte.
        if (!(scaled > 0)) scaled = 0;
        if (scaled > 255) scaled = 255;
        out |= uint32_t(scaled) << (16 - 8 * c);
    }
    return out;
}

void DrawPart(Renderer& r, const MeshPart& part, float alpha, float fogFactor, float tintFactor,
              uint32_t tintColour) {
    for (const auto& lines : part.lineLists) {
        uint32_t colour = lines->colour;
        if (tintFactor > 0) colour = Tint(colour, tintFactor, tintColour);
        colour = r.ApplyFog(colour, fogFactor);
        r.DrawLines3D(part.vertices.data(), lines->indices.data(), lines->IndexCount(), 1.0f,
                      colour, alpha * lines->alpha, true);
    }
}

}  // namespace

bool Mesh::Parse(const std::string& xmlText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, xmlText);
    if (!root) return false;
    if (const char* n = root->Attribute("name")) meshName = n;
    transform = ReadTransform(*root);
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (Is(*child, "part")) {
            ParsePart(PrintXmlElement(*child));
        } else if (Is(*child, "part_instance")) {
            ParseInstance(PrintXmlElement(*child));
        }
    }
    ComputeRadius();
    ComputeMainColour();
    return true;
}

void Mesh::ParsePart(const std::string& partText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, partText);
    if (!root) return;
    const char* partName = root->Attribute("name");
    // Instances find parts by name: a part without one could never be shown.
    if (!partName || !*partName) return;

    auto part = std::make_unique<MeshPart>();
    // Indices are checked once the whole part is read: only then is its vertex list known.
    std::vector<std::vector<long>> fileIndices;
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (Is(*child, "vertex_list")) {
            ReadVertices(*child, part->vertices);
        } else if (Is(*child, "line_list")) {
            fileIndices.emplace_back();
            part->lineLists.push_back(ReadLineList(*child, fileIndices.back()));
        }
    }
    for (size_t i = 0; i < part->lineLists.size(); ++i) {
        KeepDrawablePairs(fileIndices[i], part->VertexCount(), part->lineLists[i]->indices);
    }

    std::unique_ptr<MeshPart>& slot = parts[partName];
    if (slot) replacedParts_.push_back(std::move(slot));
    slot = std::move(part);
}

void Mesh::ParseInstance(const std::string& instanceText) {
    TiXmlDocument doc("file");
    const TiXmlElement* root = ParseXmlRoot(doc, instanceText);
    if (!root) return;
    const char* partName = nullptr;
    for (const TiXmlElement* child = FirstChildIfElement(*root); child;
         child = child->NextSiblingElement()) {
        if (Is(*child, "part")) partName = child->GetText();
    }
    // Only parts defined above the instance count.
    if (!partName) return;
    const auto found = parts.find(partName);
    if (found == parts.end()) return;

    auto instance = std::make_unique<MeshPartInstance>();
    instance->part = found->second.get();
    instance->transform = ReadTransform(*root);
    if (const char* n = root->Attribute("name")) instance->name = n;
    instances.push_back(std::move(instance));
}

void Mesh::ComputeRadius() {
    radius = 0;
    for (const auto& instance : instances) {
        const Matrix4 t = transform * instance->transform;
        for (Vector3 v : instance->part->vertices) {
            TransformPoint(v, t);
            const float length = v.Length();
            if (length > radius) radius = length;
        }
    }
}

void Mesh::ComputeMainColour() {
    std::map<uint32_t, int> counts;
    for (const auto& instance : instances) {
        for (const auto& lines : instance->part->lineLists) ++counts[lines->colour];
    }
    // Ascending order, and only a strictly higher count takes over: ties go to the smaller.
    mainColour = 0xFFFFFF;
    int best = 0;
    for (const auto& [colour, count] : counts) {
        if (count > best) {
            best = count;
            mainColour = colour;
        }
    }
}

void Mesh::Draw(Renderer& r, float alpha, float fogFactor, float tintFactor,
                uint32_t tintColour) const {
    const bool meshPushed = !IsIdentity(transform);
    if (meshPushed) r.PushModel(transform);
    for (const auto& instance : instances) {
        int pushes = 0;
        if (!IsIdentity(instance->transform)) {
            r.PushModel(instance->transform);
            ++pushes;
        }
        if (!IsIdentity(instance->pose)) {
            r.PushModel(instance->pose);
            ++pushes;
        }
        DrawPart(r, *instance->part, alpha, fogFactor, tintFactor, tintColour);
        while (pushes-- > 0) r.PopModel();
    }
    if (meshPushed) r.PopModel();
}

void Mesh::SetInstancePose(std::string_view instanceName, const Matrix4& pose) {
    for (auto& instance : instances) {
        if (instance->name == instanceName) instance->pose = pose;
    }
}
