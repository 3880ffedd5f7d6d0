// The graphics module's internal calls, which its descriptor registers.
#pragma once

// Internal calls of MoxelEngine.Camera: projection settings, viewport,
// point conversions, the ray through a screen point, the main camera and
// the camera lists. The camera's ray casts are the physics groups'.
void RegisterCameraBindings();
