// The 2D physics module's internal calls, which its descriptor registers.
#pragma once

// Physics2D's ray queries and Collider2D's attached rigid body.
void RegisterPhysics2DBindings();
