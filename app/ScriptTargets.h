#pragma once
#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Types.h"

namespace app {

// Where a script's tap on a named object lands: the centre of an interface element, or the
// screen point of a 3D object (the centre of its renderer's bounds) seen by the main camera,
// or by the camera its taps are cast from when it is a tappable mesh.
// Screen points are pixels from the lower left. False when no active object has that name or
// it is not in front of the camera.
bool ResolveScriptTarget(engine::Scene& scene, const std::string& name, engine::Vector2& screenPoint);

}  // namespace app
