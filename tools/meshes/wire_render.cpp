/*
 * Projects 3D lines into a cairo panel and strokes them. DrawMesh and DrawGround both build a
 * Projector from the panel and view, clip to the panel, and hand each line's two ends to Project.
 * A line with either end rejected is dropped whole, not cut at the near plane. Both save and
 * restore the cairo state, so clip, colour and blending do not leak to the caller.
 */
#include "wire_render.h"

#include <cmath>

namespace {

struct Projector {
    Matrix4 viewProjection;
    Panel panel;
    bool Project(Vector3 p, double& sx, double& sy) const {
        // The matrix is stored by columns, so a row is read in steps of four. The z row is left
        // out because nothing here tests depth.
        const float* m = viewProjection.m;
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w < 1.5f) return false;  // behind the near plane (w is view depth + 1)
        // In a panel 480 wide, x / w = 0.5 lands 360 from its left edge. The y sign is turned
        // because cairo's y grows downward.
        sx = panel.x + (x / w * 0.5 + 0.5) * panel.width;
        sy = panel.y + (0.5 - y / w * 0.5) * panel.height;
        return true;
    }
};

Projector MakeProjector(const Panel& panel, const ViewPoint& view) {
    Matrix4 v, p;
    Vector3 f = Normalised(view.forward);
    // Rebuilds up at right angles to forward, so view.up may lean but must not be parallel to
    // view.forward.
    Vector3 s = Normalised(Cross(view.up, f));
    Vector3 u = Cross(f, s);
    LookAt(v, view.eye, f, u);
    Perspective(p, 1.0f, 20000.0f, view.fovY, static_cast<float>(panel.height / panel.width));
    return {Multiply(p, v), panel};
}

}  // namespace

ViewPoint Orbit(Vector3 target, float distance, float yaw, float pitch, float fovY) {
    Matrix4 r;
    RotationRollPitchYaw(r, 0, pitch, yaw);
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    TransformPoint(forward, r);
    TransformPoint(up, r);
    ViewPoint view;
    view.forward = forward;
    view.up = up;
    view.eye = target - forward * distance;
    view.fovY = fovY;
    return view;
}

void DrawMesh(cairo_t* cr, const Panel& panel, const ViewPoint& view, const ReadMesh& mesh,
              const Matrix4& model, float alpha, float fog, double lineWidth) {
    Projector projector = MakeProjector(panel, view);
    cairo_save(cr);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const ReadInstance& instance : mesh.instances) {
        // at() throws for an unknown name, so every instance must refer to a part held in the map.
        const ReadPart& part = mesh.parts.at(instance.part);
        Matrix4 m = Multiply(Multiply(Multiply(model, mesh.transform), instance.transform),
                             instance.pose);
        for (const ReadList& list : part.lists) {
            // Fog dims the colour and leaves alpha alone: fog 0.25 scales each channel by 0.75.
            double k = 1.0 - std::min(1.0f, std::max(0.0f, fog));
            cairo_set_source_rgba(cr, ((list.colour >> 16) & 255) / 255.0 * k,
                                  ((list.colour >> 8) & 255) / 255.0 * k,
                                  (list.colour & 255) / 255.0 * k, alpha * list.alpha);
            // Indices are taken in pairs, and an odd one at the end is ignored.
            for (size_t i = 0; i + 1 < list.indices.size(); i += 2) {
                long a = list.indices[i], b = list.indices[i + 1];
                if (a < 0 || b < 0 || a >= static_cast<long>(part.vertices.size()) ||
                    b >= static_cast<long>(part.vertices.size()))
                    continue;
                Vector3 p = part.vertices[a], q = part.vertices[b];
                TransformPoint(p, m);
                TransformPoint(q, m);
                double x0, y0, x1, y1;
                if (!projector.Project(p, x0, y0) || !projector.Project(q, x1, y1)) continue;
                cairo_move_to(cr, x0, y0);
                cairo_line_to(cr, x1, y1);
                // Each line is stroked by itself so that crossing lines add up; one stroke of a
                // joint path would cover a crossing only once.
                cairo_stroke(cr);
            }
        }
    }
    cairo_restore(cr);
}

void DrawGround(cairo_t* cr, const Panel& panel, const ViewPoint& view, float extent, int cells) {
    Projector projector = MakeProjector(panel, view);
    cairo_save(cr);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.35, 0.38, 0.45, 0.35);
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i <= cells; ++i) {
        float t = -extent + 2 * extent * i / cells;
        // Two lines for each step: ends 0 and 1 run along z at x = t, ends 2 and 3 along x at z =
        // t. An extent of 100 with 4 cells puts t at -100, -50, 0, 50 and 100.
        Vector3 ends[4] = {{t, 0, -extent}, {t, 0, extent}, {-extent, 0, t}, {extent, 0, t}};
        for (int k = 0; k < 4; k += 2) {
            double x0, y0, x1, y1;
            if (!projector.Project(ends[k], x0, y0) || !projector.Project(ends[k + 1], x1, y1))
                continue;
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}
