// The managed half of NavMeshPath: the corner cache and the internal calls
// by full name.
#include "Managed/Engine/NavMeshPath.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/NavMeshPathCalls.h"

namespace MoxelEngine
{

ostrac::Ref<NavMeshPath> NavMeshPath::Create()
{
    ostrac::Ref<NavMeshPath> path = ostrac::New<NavMeshPath>();
    Calls::NavMeshPath::ctor(path.Get());
    path->m_corners = nullptr;
    return path;
}

ostrac::Array<Vector3> NavMeshPath::corners()
{
    CalculateCorners();
    return m_corners;
}

void NavMeshPath::ClearCorners()
{
    Calls::NavMeshPath::ClearCornersInternal(this);
    m_corners = nullptr;
}

void NavMeshPath::CalculateCorners()
{
    if (m_corners)
        return;
    m_corners = ostrac::Array<Vector3>::FromObject(Calls::NavMeshPath::CalculateCornersInternal(this).Get());
}

void NavMeshPath::DestroyNavMeshPath() { Calls::NavMeshPath::DestroyNavMeshPath(this); }

// The native path goes back even when freeing it raised; the exception
// then goes on.
void NavMeshPath::Finalize()
{
    try
    {
        DestroyNavMeshPath();
    }
    catch (...)
    {
        m_Ptr = nullptr;
        throw;
    }
    m_Ptr = nullptr;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::NavMeshPath, ostrac::Object)
{
    OSTRAC_FIELDS(m_Ptr, m_corners).Private();
    klass.Finalizer(&MoxelEngine::NavMeshPath::Finalize);
}
