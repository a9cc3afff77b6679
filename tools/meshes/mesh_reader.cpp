/*
 * Reads a mesh XML file back into parts, instances and figures derived from them, and collects
 * faults as text in the problems list instead of stopping at the first. ReadMeshFile parses the
 * document, hands each child of the root to the part or instance reader, checks the indices and
 * finally calls Derive. Parts are looked up by name, so a part has to come before the instances
 * that use it.
 */
#include "mesh_reader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tinyxml.h>

namespace {

// Only the very first child node is looked at: if it is text or a comment the result is null, and
// a loop started from it sees no children.
const TiXmlElement* FirstElementChild(const TiXmlNode& parent) {
    const TiXmlNode* first = parent.FirstChild();
    return first ? first->ToElement() : nullptr;
}

// The fallback covers a missing attribute only; text that is not a number reads as 0.
float Real(const TiXmlElement& e, const char* name, float fallback) {
    const char* v = e.Attribute(name);
    return v ? static_cast<float>(std::strtod(v, nullptr)) : fallback;
}

// Rotation and scale are multiplied first and the position is then written straight into elements
// 12 to 14, so the element's own scale does not affect it. A missing scale reads as 0 and flattens
// that axis.
Matrix4 TransformOf(const TiXmlElement& e) {
    Matrix4 m;
    RotationRollPitchYaw(m, Real(e, "roll", 0), Real(e, "pitch", 0), Real(e, "yaw", 0));
    Matrix4 scale;
    scale.m[0] = Real(e, "scale_x", 0);
    scale.m[5] = Real(e, "scale_y", 0);
    scale.m[10] = Real(e, "scale_z", 0);
    m = Multiply(m, scale);
    m.m[12] = Real(e, "x", 0);
    m.m[13] = Real(e, "y", 0);
    m.m[14] = Real(e, "z", 0);
    return m;
}

void ReadPartElement(ReadMesh& mesh, const TiXmlElement& element) {
    const char* name = element.Attribute("name");
    if (!name) {
        mesh.problems.push_back("a part without a name");
        return;
    }
    ReadPart part;
    for (const TiXmlElement* child = FirstElementChild(element); child;
         child = child->NextSiblingElement()) {
        std::string value = child->Value();
        if (value == "vertex_list") {
            for (const TiXmlElement* v = FirstElementChild(*child); v; v = v->NextSiblingElement()) {
                if (std::string(v->Value()) != "vertex") continue;
                if (!v->Attribute("x") || !v->Attribute("y") || !v->Attribute("z")) {
                    mesh.problems.push_back(std::string("part ") + name + ": incomplete vertex");
                    // The vertex is skipped, so those after it get an index one lower than their
                    // place in the file.
                    continue;
                }
                part.vertices.push_back({Real(*v, "x", 0), Real(*v, "y", 0), Real(*v, "z", 0)});
            }
        } else if (value == "line_list") {
            ReadList list;
            list.alpha = Real(*child, "alpha", 1.0f);
            if (const char* c = child->Attribute("color")) {
                // Stays white if the attribute holds no hex digits, because sscanf then leaves the
                // variable alone.
                unsigned colour = 0xFFFFFF;
                std::sscanf(c, "%x", &colour);
                list.colour = colour;
            }
            for (const TiXmlElement* i = FirstElementChild(*child); i; i = i->NextSiblingElement()) {
                if (std::string(i->Value()) != "index") continue;
                const char* text = i->GetText();
                list.indices.push_back(text ? std::strtol(text, nullptr, 10) : 0);
            }
            part.lists.push_back(list);
        }
    }
    // A second part of the same name replaces the first, also for instances already read, since
    // they hold only the name.
    mesh.parts[name] = part;
}

void ReadInstanceElement(ReadMesh& mesh, const TiXmlElement& element) {
    std::string partName;
    bool hasPart = false;
    for (const TiXmlElement* child = FirstElementChild(element); child;
         child = child->NextSiblingElement()) {
        if (std::string(child->Value()) != "part") continue;
        partName = child->GetText() ? child->GetText() : "";
        hasPart = true;
    }
    // Turning away unknown parts here is what lets Derive call parts.at without a throw.
    if (!hasPart || !mesh.parts.count(partName)) {
        mesh.problems.push_back("an instance of the undefined part '" + partName + "'");
        return;
    }
    ReadInstance instance;
    instance.part = partName;
    if (const char* n = element.Attribute("name")) instance.name = n;
    instance.transform = TransformOf(element);
    mesh.instances.push_back(instance);
}

void Derive(ReadMesh& mesh) {
    mesh.radius = 0;
    std::map<uint32_t, int> counts;
    for (const ReadInstance& instance : mesh.instances) {
        const ReadPart& part = mesh.parts.at(instance.part);
        Matrix4 t = Multiply(mesh.transform, instance.transform);
        // Taken by copy, because TransformPoint changes its argument and the part's vertices must
        // stay in local coordinates for its other instances.
        for (Vector3 v : part.vertices) {
            TransformPoint(v, t);
            mesh.radius = std::max(mesh.radius, v.Length());
        }
        // Counts lists per instance, not segments. The Kestrel has two cyan lists in its body and
        // one in each of two fans, 4 in all, against 3 in the blade colour, so cyan wins.
        for (const ReadList& list : part.lists) ++counts[list.colour];
    }
    int best = 0;
    for (const auto& [colour, count] : counts) {
        // The map runs in ascending colour order, so on a tie the lowest colour value is kept.
        if (count > best) {
            best = count;
            mesh.mainColour = colour;
        }
    }
}

}  // namespace

ReadMesh ReadMeshFile(const std::string& path) {
    ReadMesh mesh;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    TiXmlDocument doc("file");
    doc.Parse(text.c_str());
    const TiXmlElement* root = TiXmlHandle(&doc).FirstChildElement().ToElement();
    // A file that cannot be opened gives empty text, so it ends up here with the same message as
    // broken XML, and parsed is not set.
    if (text.empty() || doc.Error() || !root) {
        mesh.problems.push_back("no root element");
        return mesh;
    }
    // Set before the contents are checked, so a caller has to look at the problems list as well.
    mesh.parsed = true;
    if (const char* n = root->Attribute("name")) mesh.meshName = n;
    mesh.transform = TransformOf(*root);
    for (const TiXmlElement* child = FirstElementChild(*root); child;
         child = child->NextSiblingElement()) {
        // Each child is handed on as printed text, as the game does, so that what is read is
        // what survives a round trip through TinyXML's own output.
        std::ostringstream printed;
        printed << *child;
        TiXmlDocument sub("file");
        sub.Parse(printed.str().c_str());
        const TiXmlElement* element = TiXmlHandle(&sub).FirstChildElement().ToElement();
        if (!element) continue;
        std::string value = element->Value();
        if (value == "part") ReadPartElement(mesh, *element);
        else if (value == "part_instance") ReadInstanceElement(mesh, *element);
    }
    for (const auto& [name, part] : mesh.parts) {
        for (const ReadList& list : part.lists) {
            if (list.indices.size() % 2) mesh.problems.push_back("part " + name + ": odd index count");
            for (long i : list.indices) {
                if (i < 0 || i >= static_cast<long>(part.vertices.size()) || i > 65535) {
                    mesh.problems.push_back("part " + name + ": index out of range");
                    // One report per list is enough; the next list is still checked.
                    break;
                }
            }
        }
    }
    Derive(mesh);
    return mesh;
}
