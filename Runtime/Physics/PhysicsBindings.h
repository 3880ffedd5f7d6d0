// The 3D physics module's internal calls, which its descriptor registers.
#pragma once

// Physics, Collider, BoxCollider and CharacterController bindings over the
// 3D physics scene.
void RegisterPhysicsBindings();
