// The navigation manager's registries of agents and obstacles, its two
// per-frame hooks with the crowd step and the agents' write-back, and the
// services through which run-time off-mesh connections enter the live mesh.
#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Threading/JobScheduling.h"

using namespace MoxelNav;

namespace
{
// Keeps dense arrays of live agents, obstacles and links in which a component's handle is its
// index, so registering appends and unregistering moves the last entry into the gap. In a frame,
// Update swaps in carved tiles, lets the links refresh their connections, moves agents over to the
// new ones, then steps the crowd and writes the result into the transforms through jobs.
// UpdateObstacles hands moving obstacles to the crowd and still, carving ones to the carver, then
// starts carve jobs whose tiles the next Update applies. The connection services do nothing or
// return an empty result while no navmesh exists.
constexpr const char* kAgentAndObstacleWarning =
    "NavMeshAgent and NavMeshObstacle components are active at the same time. This can lead to errorneous behavior.";

// Both registrations call this with the opposite component type, so the warning comes from
// whichever of the two registers second. A component that is on the object but has handle -1 is
// not registered and does not count.
template <class Registered> void WarnWhenRegisteredOnSameObject(const Moxel::Component& component)
{
    const Moxel::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const auto* other = static_cast<Registered*>(gameObject->QueryComponentDerivedFrom(Registered::kClassID));
    if (other != nullptr && other->GetRegistryHandle() != -1)
        LogWarning(kAgentAndObstacleWarning, 0, gameObject->GetInstanceID());
}

// Also the size of the static job array in WriteBackAgents, so SplitWriteBack must not produce
// more slices than this.
constexpr int kMaxWriteBackJobs = 16;
constexpr int kAgentsPerWriteBackJob = 10;

// One slice of the agents. The three pointers are already advanced to the slice's first element,
// so every job indexes from 0 and writes only its own part of the shared arrays, without locking.
struct WriteBackJob
{
    NavMeshAgent* const* agents;
    Transform** transforms;
    uint32_t* masks;
    int32_t count;
    float deltaTime;
};

void RunWriteBackJob(void* userData, unsigned index)
{
    const WriteBackJob& job = static_cast<const WriteBackJob*>(userData)[index];
    // The change mask is merely stored here; WriteBackAgents sends the notifications after all
    // jobs have ended.
    for (int i = 0; i < job.count; ++i)
        job.masks[i] = job.agents[i]->UpdateTransform(job.deltaTime, job.transforms[i]);
}

// Swap-removal: the last entry takes the freed slot and learns its index.
template <class Entry, class HandleOf>
void SwapRemove(DynamicArray<Entry>& registry, int32_t& handle, HandleOf handleOf)
{
    MOXEL_ASSERT_MSG(handle >= 0 && static_cast<size_t>(handle) < registry.size(), "not a registry handle");
    // The index is copied first because handle is normally the removed component's own field and
    // is reset at the end.
    const int32_t freed = handle;
    registry[freed] = registry.back();
    registry.pop_back();
    // With three entries and handle 0, entry 2 moves to slot 0 and its handle becomes 0. When the
    // removed entry was the last, the size now equals freed and no handle is touched.
    if (static_cast<size_t>(freed) < registry.size())
        handleOf(registry[freed]) = freed;
    handle = -1;
}
}  // namespace

void NavigationManager::RegisterAgent(NavMeshAgent& agent, int32_t& handle)
{
    MOXEL_ASSERT_MSG(handle == -1, "the agent is registered already");
    handle = static_cast<int32_t>(m_Agents.size());
    m_Agents.push_back(&agent);
    WarnWhenRegisteredOnSameObject<NavMeshObstacle>(agent);
}

void NavigationManager::UnregisterAgent(int32_t& handle)
{
    SwapRemove(m_Agents, handle, [](NavMeshAgent* agent) -> int32_t& { return agent->RegistryHandle(); });
}

void NavigationManager::RegisterObstacle(NavMeshObstacle& obstacle, int32_t& handle)
{
    MOXEL_ASSERT_MSG(handle == -1, "the obstacle is registered already");
    handle = static_cast<int32_t>(m_Obstacles.size());
    // Both -1 handles mean that the obstacle is known to neither crowd nor carving yet;
    // UpdateObstacles makes that choice on its next run.
    m_Obstacles.push_back(ObstacleRecord{&obstacle, -1, -1});
    WarnWhenRegisteredOnSameObject<NavMeshAgent>(obstacle);
}

void NavigationManager::UnregisterObstacle(int32_t& handle)
{
    MOXEL_ASSERT_MSG(handle >= 0 && static_cast<size_t>(handle) < m_Obstacles.size(), "not a registry handle");
    ObstacleRecord& record = m_Obstacles[handle];
    // The crowd and carving entries must go before SwapRemove, which overwrites this record and
    // with it the two handles needed to release them.
    if (record.crowdHandle != -1 && m_Crowd != nullptr)
        m_Crowd->RemoveObstacle(record.crowdHandle);
    if (record.carvingHandle != -1 && m_Carving != nullptr)
        m_Carving->RemoveObstacle(record.carvingHandle);
    SwapRemove(m_Obstacles, handle,
               [](ObstacleRecord& record) -> int32_t& { return record.obstacle->RegistryHandle(); });
}

void NavigationManager::RegisterOffMeshLink(OffMeshLink& link, int32_t& handle)
{
    MOXEL_ASSERT_MSG(handle == -1, "the link is registered already");
    handle = static_cast<int32_t>(m_OffMeshLinks.size());
    m_OffMeshLinks.push_back(&link);
}

void NavigationManager::UnregisterOffMeshLink(int32_t& handle)
{
    SwapRemove(m_OffMeshLinks, handle, [](OffMeshLink* link) -> int32_t& { return link->RegistryHandle(); });
}

void NavigationManager::Update(float deltaTime)
{
    // Tiles carved since the last frame become visible here.
    CompletePendingCarving();
    if (m_NavMesh == nullptr)
        return;
    struct AgentOnLink
    {
        size_t agent;
        int32_t userId;
    };
    // Agents on a link are noted by user ID before the links run, because a reference to a
    // connection that is then replaced could no longer be resolved. The stored indices require
    // that m_Agents keeps its order until the last loop. A user ID of 0 names no link, so such
    // agents are left alone.
    DynamicArray<AgentOnLink> onLinks(kMemTempAllocId);
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const NavPolyRef link = m_Agents[i]->GetOffMeshLinkRef();
        int32_t userId = 0;
        if (link != 0 && !NavStatusFailed(m_NavMesh->offMeshUserId(link, &userId)) && userId != 0)
            onLinks.push_back(AgentOnLink{i, userId});
    }
    // A link may replace its connection, so each is read from the registry as it runs.
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->UpdatePlaying();
    for (const AgentOnLink& entry : onLinks)
    {
        // The user ID is read as the link's instance ID. If it leads to no OffMeshLink, or the
        // link has no connection now, the agent keeps the reference it had.
        const OffMeshLink* link = DynamicObjectCast<OffMeshLink>(Object::IDToPointer(entry.userId));
        if (link != nullptr && link->GetConnectionRef() != 0)
            m_Agents[entry.agent]->SetOffMeshLinkRef(link->GetConnectionRef());
    }
    UpdateCrowd(deltaTime);
}

void NavigationManager::SplitWriteBack(int agentCount, DynamicArray<int>& sliceSizes)
{
    // One job per started ten agents, up to the limit: 25 agents give 3 jobs, and from 150 agents
    // on there are 16. Zero agents still give one slice of size 0.
    const int jobs = std::min(agentCount / kAgentsPerWriteBackJob + 1, kMaxWriteBackJobs);
    sliceSizes.clear();
    int assigned = 0;
    for (int k = 0; k < jobs; ++k)
    {
        // Dividing what is left by the jobs that are left spreads the remainder: 25 agents in 3
        // jobs become 8, 8 and 9. The last job divides by 1 and so takes everything remaining.
        const int count = (agentCount - assigned) / (jobs - k);
        sliceSizes.push_back(count);
        assigned += count;
    }
}

void NavigationManager::UpdateCrowd(float deltaTime)
{
    if (deltaTime == 0.0f || m_Agents.empty() || m_Crowd == nullptr)
        return;
    // The crowd has to step first, so that the write-back carries this frame's positions rather
    // than the previous ones.
    m_Crowd->Update(deltaTime);
    WriteBackAgents(deltaTime);
}

void NavigationManager::WriteBackAgents(float deltaTime)
{
    const int agentCount = static_cast<int>(m_Agents.size());
    DynamicArray<Transform*> transforms(kMemTempAllocId);
    transforms.resize_initialized(static_cast<size_t>(agentCount), nullptr);
    DynamicArray<uint32_t> masks(kMemTempAllocId);
    masks.resize_initialized(static_cast<size_t>(agentCount), 0);
    DynamicArray<int> sizes(kMemTempAllocId);
    SplitWriteBack(agentCount, sizes);
    // Being static, the array is shared by all calls, so two write-backs must not overlap.
    static WriteBackJob jobs[kMaxWriteBackJobs];
    int first = 0;
    for (size_t k = 0; k < sizes.size(); ++k)
    {
        jobs[k] =
            WriteBackJob{m_Agents.data() + first, transforms.data() + first, masks.data() + first, sizes[k], deltaTime};
        first += sizes[k];
    }
    JobFence fence;
    ScheduleJobForEach(fence, &RunWriteBackJob, jobs, static_cast<int>(sizes.size()));
    // The jobs point into the temporary arrays above, so they must have finished before the
    // results are read or the function returns.
    SyncJobFence(fence);
    // The switch covers just the notifications of the agents' own moves. It has to be cleared
    // afterwards, or changes made by others would be ignored as well.
    NavMeshAgent::SetIgnoreTransformChanges(true);
    for (int i = 0; i < agentCount; ++i)
    {
        // A zero mask means that nothing is to be reported for this agent; of the others, the low
        // eight bits are passed on.
        if (masks[i] != 0 && transforms[i] != nullptr)
            transforms[i]->SendTransformChanged(static_cast<uint8_t>(masks[i]));
    }
    NavMeshAgent::SetIgnoreTransformChanges(false);
}

void NavigationManager::UpdateObstacles(float deltaTime)
{
    for (ObstacleRecord& record : m_Obstacles)
    {
        NavMeshObstacle& obstacle = *record.obstacle;
        obstacle.UpdateMoveState(deltaTime);
        if (m_Crowd == nullptr)
            continue;
        // A carving obstacle that stands still belongs to the carver, any other to the crowd. A
        // carving crate that is pushed therefore moves to the crowd while it slides and returns to
        // carving once IsMoving turns false.
        if (obstacle.GetCarving() && !obstacle.IsMoving())
        {
            if (record.crowdHandle != -1)
                m_Crowd->RemoveObstacle(record.crowdHandle);
            if (record.carvingHandle == -1 && m_Carving != nullptr)
                m_Carving->AddObstacle(obstacle, record.carvingHandle);
            continue;
        }
        if (record.carvingHandle != -1 && m_Carving != nullptr)
            m_Carving->RemoveObstacle(record.carvingHandle);
        const Vector3f extents = obstacle.GetScaledExtents();
        Vector3f center, axisX, axisY, axisZ;
        obstacle.GetWorldCenterAndAxes(center, axisX, axisY, axisZ);
        const Vector3f velocity = obstacle.GetVelocity();
        // A scale or position a script made infinite or NaN would reach the
        // crowd grid's cells as integers: the obstacle sits out until its
        // shape is finite again.
        if (!IsFinite(extents) || !IsFinite(center) || !IsFinite(axisX) || !IsFinite(axisY) || !IsFinite(axisZ) ||
            !IsFinite(velocity))
        {
            if (record.crowdHandle != -1)
                m_Crowd->RemoveObstacle(record.crowdHandle);
            // Logged once per bad spell, not once per frame: the flag is cleared as soon as the
            // shape is finite, so a later relapse is logged again.
            if (!record.refusedShape)
                LogError(FormatString("NavMeshObstacle \"%s\": its size, position or velocity is not finite; it is "
                                      "not avoided until they are",
                                      obstacle.GetName())
                             .c_str());
            record.refusedShape = true;
            continue;
        }
        record.refusedShape = false;
        // If the crowd takes no further obstacle, there is no entry to give a pose or shape to, so
        // the rest is skipped.
        if (record.crowdHandle == -1 && !m_Crowd->AddObstacle(record.crowdHandle))
            continue;
        m_Crowd->SetObstaclePose(record.crowdHandle, center, velocity);
        if (obstacle.GetShape() == NavMeshObstacle::kShapeBox)
            m_Crowd->SetObstacleBox(record.crowdHandle, extents, axisX, axisY, axisZ);
        else
            m_Crowd->SetObstacleCapsule(record.crowdHandle, extents, axisX, axisY, axisZ);
    }
    if (m_Carving != nullptr)
    {
        // Hook 1 has applied the last jobs already; this only matters when
        // hook 2 runs twice without it, and keeps one batch of jobs alive.
        m_Carving->ApplyCarveResults();
        // Runs after the loop so that obstacles added to or removed from carving in this call are
        // part of the batch.
        m_Carving->PrepareCarving();
        m_Carving->ScheduleCarving();
    }
}

NavPolyRef NavigationManager::AddOffMeshConnection(const Vector3f& start, const Vector3f& end, int32_t userId,
                                                   uint8_t direction, uint32_t area)
{
    // The range test also guards the shift below, which turns the area into a flag bit.
    if (m_NavMesh == nullptr || area >= static_cast<uint32_t>(kNavAreaCount))
        return 0;
    NavOffMeshConnectionParams params = {};
    std::copy(&start.x, &start.x + 3, params.startPos);
    std::copy(&end.x, &end.x + 3, params.endPos);
    params.radius = m_LiveParams.walkableRadius;
    params.costOverride = -1.0f;
    params.directionFlags = direction;
    // Area 3, for example, gives flags 8, the same mapping SetOffMeshConnectionActive uses to
    // restore them.
    params.polyFlags = 1u << area;
    params.area = static_cast<uint16_t>(area);
    params.linkType = 0;
    // Must be the OffMeshLink's instance ID if agents are to follow the link when it replaces its
    // connection, since Update looks the link up by it.
    params.userId = userId;
    return m_NavMesh->addOffMeshConnection(params);
}

void NavigationManager::RemoveOffMeshConnection(NavPolyRef reference)
{
    if (m_NavMesh != nullptr)
        m_NavMesh->removeOffMeshConnection(reference);
}

void NavigationManager::SetOffMeshConnectionCostModifier(NavPolyRef reference, float cost)
{
    if (m_NavMesh != nullptr)
        m_NavMesh->setOffMeshCostOverride(reference, cost);
}

void NavigationManager::SetOffMeshConnectionActive(NavPolyRef reference, bool active)
{
    if (m_NavMesh == nullptr)
        return;
    uint32_t flags = 0;
    uint8_t area = 0;
    m_NavMesh->polyFlagsAndArea(reference, &flags, &area);
    // Inactive is stored as flags 0 while the area stays, so the flags can be rebuilt from it:
    // area 2 gives 4 again. Flags that already match the wanted state are not written.
    if (active && flags == 0)
        m_NavMesh->setOffMeshFlags(reference, 1u << area);
    else if (!active && flags != 0)
        m_NavMesh->setOffMeshFlags(reference, 0);
}

bool NavigationManager::GetOffMeshConnectionEndpoints(NavPolyRef reference, Vector3f& start, Vector3f& end,
                                                      float& radius) const
{
    const NavOffMeshConnection* connection =
        m_NavMesh != nullptr ? m_NavMesh->offMeshConnectionFromRef(reference) : nullptr;
    // On false the three outputs are left as the caller passed them.
    if (connection == nullptr)
        return false;
    const float* a = connection->endpoints[0].position;
    const float* b = connection->endpoints[1].position;
    start = Vector3f(a[0], a[1], a[2]);
    end = Vector3f(b[0], b[1], b[2]);
    radius = connection->radius;
    return true;
}
