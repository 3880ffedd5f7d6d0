// MoxelEngine.NavMeshPath: a path computed on the navigation mesh. It owns
// a native path (m_Ptr) from construction to finalisation and caches its
// corner points until the next calculation or clear.
#pragma once

#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
class NavMeshPath : public ostrac::Object
{
public:
    // A new path with an empty native path.
    static ostrac::Ref<NavMeshPath> Create();

    // The start, the turning points and the end; the same array object
    // until the next ClearCorners or calculation.
    ostrac::Array<Vector3> corners();
    void ClearCorners();

    // Run by the runtime's finaliser: frees the native path.
    void Finalize();

    void* m_Ptr = nullptr;
    ostrac::Array<Vector3> m_corners;

private:
    void CalculateCorners();
    void DestroyNavMeshPath();
};
}  // namespace MoxelEngine
