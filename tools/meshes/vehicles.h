// The seven enemy classes, each built from primitives. Ground units stand on y = 0 at their
// origin, flyers are centred on theirs; +z is forward. Instances the tanks turn ("turret",
// "cannon", "gun") have their origin on their turning axis.
#pragma once

#include "mesh_builder.h"

MeshDesign BuildTank();
MeshDesign BuildHeavyTank();
MeshDesign BuildStealthTank();
MeshDesign BuildThermalDroid();
MeshDesign BuildKestrel();
MeshDesign BuildThermalDart();
MeshDesign BuildCormorant();
