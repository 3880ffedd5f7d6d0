// ComponentListPool: the UI library's reusable lists of components, so that
// gathering an object's components each frame does not allocate.
#pragma once

#include "Managed/Engine/Component.h"
#include "Managed/Engine/ComponentQueries.h"
#include "Managed/EngineUI/PooledObject.h"

namespace MoxelEngine::UI
{
class ComponentListPool : public ostrac::Object
{
public:
    using List = ComponentList<Component>;

    static ostrac::Ref<List> Get() { return Pool().Get(); }
    // The list comes back empty from the next Get.
    static void Release(List* list) { Pool().Release(list); }
    // Made on first use.
    static ObjectPool<List>& Pool() { return EmptyingListPool(s_ListPool); }

    static inline ostrac::Ref<ObjectPool<List>> s_ListPool;
};
} // namespace MoxelEngine::UI
