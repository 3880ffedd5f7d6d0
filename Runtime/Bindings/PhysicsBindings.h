// Physics, Collider and BoxCollider bindings over the 3D physics scene.
#pragma once

void RegisterPhysicsBindings();
