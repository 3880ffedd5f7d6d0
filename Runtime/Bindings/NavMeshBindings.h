// NavMesh, NavMeshPath and NavMeshAgent bindings over the navigation mesh.
#pragma once

void RegisterNavMeshBindings();
