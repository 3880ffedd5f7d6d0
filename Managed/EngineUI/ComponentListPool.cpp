// The component-list pool: lists are emptied when they come back.
#include "Managed/EngineUI/ComponentListPool.h"

#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace MoxelEngine::UI
{
namespace
{
void Empty(ComponentListPool::List* list) { list->Clear(); }
} // namespace

ObjectPool<ComponentListPool::List>& ComponentListPool::Pool()
{
    static const ostrac::Ref<ObjectPool<List>> s_Pool =
        ostrac::New<ObjectPool<List>>(nullptr, Events::MoxelAction<List*>::Create(&Empty));
    return *s_Pool;
}
} // namespace MoxelEngine::UI
