// GenericSlowGarbageCollector: marks what the roots of an unused-asset run
// reach. Common classes are searched by their reference fields directly;
// every other class through its reference-remapping transfer, whose
// functor this collector is. Script components hand their managed objects
// to the script heap's liveness walk, which marks the engine objects that
// scripts reach. Marking is iterative, never recursive.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Loading/UnusedAssetCollection.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"

class GenericSlowGarbageCollector final : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(UnusedAssetCollection& collection);
    ~GenericSlowGarbageCollector();
    GenericSlowGarbageCollector(const GenericSlowGarbageCollector&) = delete;
    GenericSlowGarbageCollector& operator=(const GenericSlowGarbageCollector&) = delete;

    // Marks the ID and answers it unchanged.
    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override;
    // 0, an ID outside the mapping and a marked entry do nothing.
    void MarkInstanceID(int32_t instanceID);

    // Starts the script heap's walk for the engine's object class and traces
    // from the static fields of every script class. Without a scripting
    // manager (or its object class) there is no walk, and this does nothing.
    void BeginScriptHeapWalk();
    void EndScriptHeapWalk();
    bool IsWalkingScriptHeap() const { return m_Walk != nullptr; }

    // Takes the shared roots one at a time, searching each and then all it
    // reaches, until both stacks are empty.
    void MarkFromRoots();

private:
    static void OnScriptObjectsReached(ostrac::Object** objects, int32_t count, void* collector);
    void Search(uint32_t index);
    void DrainOwnStack();
    // The game object of a stored component; run-time components keep theirs anyway.
    void MarkGameObjectWhenPersistent(const UnusedAssetEntry& entry);
    void SearchGameObject(const UnusedAssetEntry& entry);
    void SearchTransform(const UnusedAssetEntry& entry);
    bool SearchMaterial(Object& object);
    bool SearchMeshRenderer(Object& object);
    bool SearchMeshFilter(Object& object);
    bool SearchBoxCollider(Object& object);
    bool SearchMeshCollider(Object& object);
    bool SearchMonoBehaviour(Object& object);
    void SearchByTransfer(Object& object);

    UnusedAssetCollection& m_Collection;
    DynamicArray<uint32_t> m_Stack;
    PPtrRemapTransfer m_Transfer;
    ScriptingLivenessState* m_Walk = nullptr;
};
