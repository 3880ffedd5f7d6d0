// The width of a camera's viewport at its near plane, in world units: the
// particle renderers limit a particle's on-screen size by a share of it.
#pragma once

class Camera;

float GetNearPlaneWidth(const Camera& camera);
