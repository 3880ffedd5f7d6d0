// The registry: a vector of the live objects, each knowing its index, so
// that joining and leaving cost the same at any size.
#include "Platform/ScriptRuntime/ObjectRegistry.h"

#include <atomic>

#include "Platform/ScriptRuntime/ObjectPrefix.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Mutex.h"

namespace ostrac
{
namespace
{
struct Registry
{
    Mutex mutex;
    MetadataVector<Object*> objects;
    std::atomic<uint64_t> total{0};
};

// Never destroyed: objects held by C++ statics leave it while the process
// exits, after the function-local statics are gone.
Registry& GetRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}
}  // namespace

void RegisterObject(Object* object) noexcept
{
    Registry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.mutex);
    PrefixOf(object)->registryIndex = static_cast<uint32_t>(registry.objects.size());
    registry.objects.push_back(object);
    registry.total.fetch_add(1, std::memory_order_relaxed);
}

void UnregisterObject(Object* object) noexcept
{
    Registry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.mutex);
    uint32_t index = PrefixOf(object)->registryIndex;
    MOXEL_ASSERT_MSG(index < registry.objects.size() && registry.objects[index] == object,
                     "a script object left the registry it never joined");
    Object* last = registry.objects.back();
    registry.objects[index] = last;
    PrefixOf(last)->registryIndex = index;
    registry.objects.pop_back();
}

void ScanRegisteredObjects(RegistryScan scan, void* userData)
{
    Registry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.mutex);
    scan({registry.objects.data(), registry.objects.size()}, userData);
}

uint64_t GetRegisteredObjectTotal() noexcept { return GetRegistry().total.load(std::memory_order_relaxed); }

}  // namespace ostrac
