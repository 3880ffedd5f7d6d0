// The navigation module's classes and internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Navigation/NavMeshBindings.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"

namespace
{
const ClassListEntry kNavigationClasses[] = {
    MOXEL_BUILT_CLASS(NavMeshAreas, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshData, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshObsolete, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshAgent, &NavMeshAgent::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshSettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(OffMeshLink, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshObstacle, &NavMeshObstacle::InitializeClass, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_navmesh, kNavigationClasses, nullptr, &RegisterNavMeshBindings);
