// The camera's ray tests into the 3D and 2D physics scenes.
#pragma once

void RegisterCameraRaycastBindings();
