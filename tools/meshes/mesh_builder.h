// Builds a wireframe mesh in code and writes it as the game's mesh XML. A MeshDesign owns its
// parts; each part owns its vertices (merged when equal) and its coloured line lists.
// Segments are kept once per part: a segment drawn twice would glow twice as bright under
// additive blending.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Vec {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec Lerp(Vec a, Vec b, double t) { return a + (b - a) * t; }

class PartBuilder {
public:
    explicit PartBuilder(std::string name);

    // Segments added from now on go to a list of this colour and opacity (reusing an earlier
    // list with exactly the same look, so one look is one list).
    void Style(uint32_t colour, double alpha = 1.0);

    int Vertex(Vec p);
    void Line(Vec a, Vec b);
    void Polyline(const std::vector<Vec>& points, bool closed);

    const std::string& Name() const { return name; }

    struct List {
        uint32_t colour = 0xFFFFFF;
        double alpha = 1.0;
        std::vector<int> indices;
    };
    const std::vector<Vec>& Vertices() const { return vertices; }
    const std::vector<List>& Lists() const { return lists; }
    int SegmentCount() const { return static_cast<int>(segments.size()); }

private:
    std::string name;
    std::vector<Vec> vertices;
    std::map<std::vector<long long>, int> vertexIndex;
    std::vector<List> lists;
    int currentList = -1;
    std::set<std::pair<int, int>> segments;
};

struct InstanceDesign {
    std::string name;  // empty for parts that never move
    std::string part;
    Vec position;
    double roll = 0;
    double pitch = 0;
    double yaw = 0;
    Vec scale{1, 1, 1};
};

struct MeshDesign {
    std::string name;
    std::vector<PartBuilder> parts;
    std::vector<InstanceDesign> instances;

    PartBuilder& AddPart(const std::string& partName);
    // Places a part at a position; name it when the game poses it by name.
    void Place(const std::string& partName, Vec position, const std::string& instanceName = "");
};

// The file text, with the root's name and unit scale set and every instance's scale written
// out (a missing scale would collapse the geometry to a point).
std::string WriteMeshXml(const MeshDesign& mesh);
