// ResourceManager: the global manager (class ID 147, manager context slot 12)
// that holds the build's resources container: every asset of a resources
// folder under its lower-case path, and for assets that need them, the
// objects to load with the asset. Read once at start-up, then read-only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Support/CoreString.h"

struct ResourceManager_Dependency
{
    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> m_Object;
    std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemManagerId>> m_Dependencies;
};

class ResourceManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager, 147, false)
public:
    // Keys ordered byte-wise; equal keys keep their insertion (file) order.
    using Container = std::multimap<CoreString, PPtr<Object>, std::less<>,
                                    stl_allocator<std::pair<const CoreString, PPtr<Object>>, kMemManagerId>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;
    using DependencyList = std::vector<ResourceManager_Dependency, stl_allocator<ResourceManager_Dependency, kMemManagerId>>;
    using VisitedSet = std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemManagerId>>;

    ResourceManager(MemLabelIdentifier label, ObjectCreationMode mode);

    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    // Every entry whose key equals the path with 'A'-'Z' lowered; nothing
    // else of the path changes. Empty when there is none.
    Range GetPathRange(std::string_view path) const;
    // Loads what the dependency records reach from the object: first the
    // scripts only, then everything.
    void PreloadDependencies(int32_t instanceID);
    // One pass of that walk from an object not yet visited: every record it
    // reaches is walked once; scripts only are loaded, or everything.
    void CollectDependencies(int32_t instanceID, bool scriptsOnly, VisitedSet& visited);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Container m_Container;
    // Sorted by the instance ID of m_Object after every read.
    DependencyList m_DependentAssets;

private:
    void SortDependentAssets();
    const ResourceManager_Dependency* FindDependencies(int32_t instanceID) const;
};

// The manager in global manager slot 12; null before it is loaded.
ResourceManager* GetResourceManager();
