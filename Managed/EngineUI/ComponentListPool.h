// ComponentListPool and CanvasListPool: the UI library's reusable lists of
// components and of canvases, so that gathering an object's components each
// frame does not allocate. A caller holds each list in a PooledObject, which
// gives it back on every path, a thrown exception included.
#pragma once

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Component.h"
#include "Managed/Engine/ComponentQueries.h"
#include "Managed/EngineUI/PooledObject.h"

namespace MoxelEngine::UI
{
// The two pools differ only in the element of their lists.
template <class Element>
class ListPoolOf
{
public:
    using List = ComponentList<Element>;

    static ostrac::Ref<List> Get() { return Pool().Get(); }
    // The list comes back empty from the next Get.
    static void Release(List* list) { Pool().Release(list); }
    // Made on first use.
    static ObjectPool<List>& Pool() { return EmptyingListPool(s_ListPool); }

    static inline ostrac::Ref<ObjectPool<List>> s_ListPool;
};

class ComponentListPool : public ostrac::Object, public ListPoolOf<Component>
{
};

class CanvasListPool : public ostrac::Object, public ListPoolOf<Canvas>
{
};
} // namespace MoxelEngine::UI
