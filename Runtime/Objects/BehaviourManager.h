// The behaviour managers: ordered lists of behaviours by queue index, each
// called once per tick. Members added during a tick wait in a pending list
// until the next tick; a member may remove itself or others while called.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Lets go of every member node, so none points at a freed list head.
    virtual ~BaseBehaviourManager();

    virtual void Tick() = 0;

    // Into the pending list of the queue index, out of any list it was in.
    void AddBehaviour(BehaviourListNode& node, int32_t queueIndex);
    // Unlinks the node from whatever list holds it.
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

protected:
    void TickLists(void (Behaviour::*operation)());

private:
    struct QueueLists
    {
        List<Behaviour> active;
        List<Behaviour> pending;
    };
    using QueueMap = std::map<int32_t, QueueLists, std::less<int32_t>,
                              stl_allocator<std::pair<const int32_t, QueueLists>, kMemBaseObjectId>>;

    void MergePendingLists();

    QueueMap m_Lists;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Tick() override { TickLists(&Behaviour::Update); }
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Tick() override { TickLists(&Behaviour::FixedUpdate); }
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Tick() override { TickLists(&Behaviour::LateUpdate); }
};

class UpdateManager : public BaseBehaviourManager
{
public:
    void Tick() override { TickLists(&Behaviour::Update); }
};

// Null before CreateBehaviourManagers and after DestroyBehaviourManagers.
BehaviourManager* GetBehaviourManager();
FixedBehaviourManager* GetFixedBehaviourManager();
LateBehaviourManager* GetLateBehaviourManager();
UpdateManager* GetUpdateManager();

void CreateBehaviourManagers();
// Deletes the managers and clears the accessors' pointers.
void DestroyBehaviourManagers();
