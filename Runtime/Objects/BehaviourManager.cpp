// The behaviour managers' lists and ticks, and the four global managers.
#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
BehaviourManager* g_BehaviourManager = nullptr;
FixedBehaviourManager* g_FixedBehaviourManager = nullptr;
LateBehaviourManager* g_LateBehaviourManager = nullptr;
UpdateManager* g_UpdateManager = nullptr;

template <class Manager>
void DestroyManager(Manager*& manager)
{
    LabelDeleteObject(manager, kMemBaseObjectId);
    manager = nullptr;
}
}  // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& [queueIndex, lists] : m_Lists)
    {
        lists.active.UnlinkAll();
        lists.pending.UnlinkAll();
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t queueIndex)
{
    node.RemoveFromList();
    m_Lists[queueIndex].pending.push_back(node);
}

void BaseBehaviourManager::MergePendingLists()
{
    for (auto& [queueIndex, lists] : m_Lists)
        lists.active.SpliceToBack(lists.pending);
}

// Each member is moved back to the active list just before it is called, so
// a member removed earlier in the pass is skipped and one added during the
// pass waits in the pending list for the next tick.
void BaseBehaviourManager::TickLists(void (Behaviour::*operation)())
{
    MergePendingLists();
    for (auto& [queueIndex, lists] : m_Lists)
    {
        List<Behaviour> pass;
        pass.SpliceToBack(lists.active);
        while (!pass.empty())
        {
            BehaviourListNode& node = pass.front();
            lists.active.push_back(node);
            (node.GetOwner()->*operation)();
        }
    }
}

BehaviourManager* GetBehaviourManager() { return g_BehaviourManager; }
FixedBehaviourManager* GetFixedBehaviourManager() { return g_FixedBehaviourManager; }
LateBehaviourManager* GetLateBehaviourManager() { return g_LateBehaviourManager; }
UpdateManager* GetUpdateManager() { return g_UpdateManager; }

void CreateBehaviourManagers()
{
    g_BehaviourManager = LabelNewObject<BehaviourManager>(kMemBaseObjectId);
    g_FixedBehaviourManager = LabelNewObject<FixedBehaviourManager>(kMemBaseObjectId);
    g_LateBehaviourManager = LabelNewObject<LateBehaviourManager>(kMemBaseObjectId);
    g_UpdateManager = LabelNewObject<UpdateManager>(kMemBaseObjectId);
}

void DestroyBehaviourManagers()
{
    DestroyManager(g_BehaviourManager);
    DestroyManager(g_FixedBehaviourManager);
    DestroyManager(g_LateBehaviourManager);
    DestroyManager(g_UpdateManager);
}
