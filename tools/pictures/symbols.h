// The game's symbols as cairo paths (rocket, EMP, trefoil, crystal, shield, bunker, enemies,
// ...), shared by the HUD, the panel, the upgrade cards and the achievements so that one thing
// looks the same wherever it appears. Each function adds to the current path, centred on
// (cx, cy) and fitting a square of side s; the caller strokes or fills.
#pragma once

#include <cairo.h>

namespace pictures {

void TrefoilPath(cairo_t* cr, double cx, double cy, double outer, double inner, double hub);
void RocketPath(cairo_t* cr, double cx, double cy, double s);  // nose up and to the right
void BoltPath(cairo_t* cr, double cx, double cy, double s);
void EmpPath(cairo_t* cr, double cx, double cy, double s);     // a bolt inside broken rings
void CrystalPath(cairo_t* cr, double cx, double cy, double s);  // the mined resource
void PauseBarsPath(cairo_t* cr, double cx, double cy, double s);
void ShieldPath(cairo_t* cr, double cx, double cy, double s);
void BunkerPath(cairo_t* cr, double cx, double cy, double s);   // dome, turret and ground
void TankPath(cairo_t* cr, double cx, double cy, double s);     // side view
void DroidPath(cairo_t* cr, double cx, double cy, double s);    // the thermal droid
void BomberPath(cairo_t* cr, double cx, double cy, double s);   // seen from above
void RecyclePath(cairo_t* cr, double cx, double cy, double s);  // three chasing arrows
void DrillPath(cairo_t* cr, double cx, double cy, double s);    // mining rig over a crystal
void GunPath(cairo_t* cr, double cx, double cy, double s);      // turret with twin barrels
void ChevronsPath(cairo_t* cr, double cx, double cy, double s, int count);  // pointing up
void RadarPath(cairo_t* cr, double cx, double cy, double s);    // scope with a sweep
void ClockPath(cairo_t* cr, double cx, double cy, double s);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
void LaurelPath(cairo_t* cr, double cx, double cy, double s);
void CheckPath(cairo_t* cr, double cx, double cy, double s);
void CrossPath(cairo_t* cr, double cx, double cy, double s);    // an X
void LinkPath(cairo_t* cr, double cx, double cy, double s);     // two chain links
void SharePath(cairo_t* cr, double cx, double cy, double s);    // three joined nodes
void ArrowLeftPath(cairo_t* cr, double cx, double cy, double s);

}  // namespace pictures
