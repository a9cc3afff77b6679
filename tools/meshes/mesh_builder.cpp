/*
 * Collects line segments into parts and prints the finished design as XML. Style picks the list
 * that later segments go to, Line turns its two end points into vertex indices through Vertex, and
 * Polyline is a run of Line calls. All of them rest on one rounding step, so merging, look
 * matching and printed numbers agree. WriteMeshXml then writes the parts first and the placed
 * instances after them, the order in which the reader needs them.
 */
#include "mesh_builder.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Coordinates are written with three decimals; vertices are merged on the same grid so that
// two points that print alike are one vertex.
constexpr double kGrid = 1000.0;

long long Snap(double v) { return std::llround(v * kGrid); }

std::string Number(double v) {
    long long snapped = Snap(v);
    if (snapped == 0) return "0";
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(snapped) / kGrid);
    // Only zeros after the point are stripped, since the point itself stops the loop: 2.5 goes
    // from "2.500" to "2.5", and 10 from "10.000" to "10." and then "10".
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Colour(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(c & 0xFFFFFF));
    return text;
}

}  // namespace

PartBuilder::PartBuilder(std::string name_) : name(std::move(name_)) {}

// Opacities are compared after rounding to three decimals, as they are printed. The current list
// is kept as an index because push_back may move the lists.
void PartBuilder::Style(uint32_t colour, double alpha) {
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].colour == colour && Snap(lists[i].alpha) == Snap(alpha)) {
            currentList = static_cast<int>(i);
            return;
        }
    }
    lists.push_back({colour, alpha, {}});
    currentList = static_cast<int>(lists.size()) - 1;
}

// The stored point is the rounded one, not p itself: x values of 1.0004 and 1 both give the key
// 1000 and share whichever vertex came first. Indices follow the order of insertion and are
// written to the file as they are.
int PartBuilder::Vertex(Vec p) {
    std::vector<long long> key{Snap(p.x), Snap(p.y), Snap(p.z)};
    auto found = vertexIndex.find(key);
    if (found != vertexIndex.end()) return found->second;
    int index = static_cast<int>(vertices.size());
    vertices.push_back({key[0] / kGrid, key[1] / kGrid, key[2] / kGrid});
    vertexIndex.emplace(std::move(key), index);
    return index;
}

void PartBuilder::Line(Vec a, Vec b) {
    if (currentList < 0) Style(0xFFFFFF);
    int i = Vertex(a);
    int j = Vertex(b);
    // Ends that round to the same vertex would make a segment of no length.
    if (i == j) return;
    // The smaller index goes first, so a-b and b-a count as one segment. The set spans all lists
    // of the part, so a repeated segment keeps the look it was first drawn with.
    if (!segments.insert({std::min(i, j), std::max(i, j)}).second) return;
    lists[currentList].indices.push_back(i);
    lists[currentList].indices.push_back(j);
}

void PartBuilder::Polyline(const std::vector<Vec>& points, bool closed) {
    for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1]);
    // With two points the closing segment would only repeat the first one.
    if (closed && points.size() > 2) Line(points.back(), points.front());
}

// The reference is good only until the next AddPart, which may reallocate the vector.
PartBuilder& MeshDesign::AddPart(const std::string& partName) {
    parts.emplace_back(partName);
    return parts.back();
}

void MeshDesign::Place(const std::string& partName, Vec position, const std::string& instanceName) {
    InstanceDesign instance;
    instance.name = instanceName;
    instance.part = partName;
    instance.position = position;
    instances.push_back(instance);
}

std::string WriteMeshXml(const MeshDesign& mesh) {
    std::ostringstream out;
    out << "<mesh name=\"" << mesh.name << "\" scale_x=\"1\" scale_y=\"1\" scale_z=\"1\">\n";
    for (const PartBuilder& part : mesh.parts) {
        out << "  <part name=\"" << part.Name() << "\">\n    <vertex_list>\n";
        for (const Vec& v : part.Vertices()) {
            out << "      <vertex x=\"" << Number(v.x) << "\" y=\"" << Number(v.y) << "\" z=\""
                << Number(v.z) << "\"/>\n";
        }
        out << "    </vertex_list>\n";
        for (const PartBuilder::List& list : part.Lists()) {
            // A list stays empty when a style was chosen but each segment drawn in it was dropped
            // as a repeat.
            if (list.indices.empty()) continue;
            out << "    <line_list color=\"" << Colour(list.colour) << "\" alpha=\""
                << Number(list.alpha) << "\">\n";
            // Several indices to a line keep the files short; the reader only sees elements.
            for (size_t i = 0; i < list.indices.size(); ++i) {
                out << (i % 8 == 0 ? "      " : "") << "<index>" << list.indices[i] << "</index>"
                    << (i % 8 == 7 || i + 1 == list.indices.size() ? "\n" : "");
            }
            out << "    </line_list>\n";
        }
        out << "  </part>\n";
    }
    for (const InstanceDesign& instance : mesh.instances) {
        out << "  <part_instance";
        if (!instance.name.empty()) out << " name=\"" << instance.name << "\"";
        out << " x=\"" << Number(instance.position.x) << "\" y=\"" << Number(instance.position.y)
            << "\" z=\"" << Number(instance.position.z) << "\"";
        if (instance.roll != 0) out << " roll=\"" << Number(instance.roll) << "\"";
        if (instance.pitch != 0) out << " pitch=\"" << Number(instance.pitch) << "\"";
        if (instance.yaw != 0) out << " yaw=\"" << Number(instance.yaw) << "\"";
        out << " scale_x=\"" << Number(instance.scale.x) << "\" scale_y=\""
            << Number(instance.scale.y) << "\" scale_z=\"" << Number(instance.scale.z) << "\">\n";
        out << "    <part>" << instance.part << "</part>\n  </part_instance>\n";
    }
    out << "</mesh>\n";
    return out.str();
}
