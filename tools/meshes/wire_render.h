// Draws a mesh as the game does (GL_LINES, additive, per-list colour and opacity, fog toward
// black) into a panel of a cairo picture, through the game's own view and projection maths.
#pragma once

#include <cairo.h>

#include "mesh_reader.h"

struct ViewPoint {
    Vector3 eye;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    float fovY = 68.0f;
};

struct Panel {
    double x = 0, y = 0, width = 480, height = 320;
};

// Fog factor 0 draws the true colours; 1 draws black.
void DrawMesh(cairo_t* cr, const Panel& panel, const ViewPoint& view, const ReadMesh& mesh,
              const Matrix4& model, float alpha, float fog, double lineWidth);
// A faint square of ground grid at y = 0 around the origin, half size `extent`.
void DrawGround(cairo_t* cr, const Panel& panel, const ViewPoint& view, float extent, int cells);
// A camera at distance from the target, turned by yaw and pitch (degrees) about it.
ViewPoint Orbit(Vector3 target, float distance, float yaw, float pitch, float fovY);
