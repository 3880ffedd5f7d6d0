// MoxelEngine.BoxCollider: a box collider's centre and size in its local
// space, and the half size.
#pragma once

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/Vector3.h"

namespace MoxelEngine
{
class BoxCollider : public Collider
{
public:
    Vector3 center() const;
    void set_center(Vector3 value);
    Vector3 size() const;
    void set_size(Vector3 value);
    // Half the size.
    Vector3 extents() const { return size() * 0.5f; }
};
}  // namespace MoxelEngine
