// Physics2D and Collider2D bindings over the 2D physics scene.
#pragma once

void RegisterPhysics2DBindings();
