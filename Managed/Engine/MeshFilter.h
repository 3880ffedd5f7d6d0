// MoxelEngine.MeshFilter: the component holding the mesh its renderer draws.
#pragma once

#include "Managed/Engine/Component.h"
#include "Managed/Engine/Mesh.h"

namespace MoxelEngine
{
class MeshFilter : public Component
{
public:
    // The filter's own mesh: reading it first makes a copy of a shared mesh
    // for this filter, which it then keeps.
    ostrac::Ref<Mesh> mesh() const;
    void set_mesh(Mesh* value);
};
}  // namespace MoxelEngine
