// The navigation module's internal calls, which its descriptor registers.
#pragma once

// NavMesh, NavMeshPath and NavMeshAgent bindings over the navigation mesh.
void RegisterNavMeshBindings();
