// The dispatch's pools, event chain and error texts.
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"

#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
namespace
{
// Supplies the parts of the dispatch that do not depend on the handler type: the two list pools,
// the parent walk behind ExecuteHierarchy, and the exception for a record of the wrong kind. The
// templates in the header call these, and the pools live in static fields registered below.
ostrac::Ref<ostrac::String> TypeName(ostrac::Class* klass)
{
    return ostrac::String::Create(ostrac::GetTypeFullName(klass->GetType()).c_str());
}
} // namespace

UI::ObjectPool<ExecuteEvents::HandlerList>& ExecuteEvents::HandlerListPool()
{
    return UI::EmptyingListPool(s_HandlerListPool);
}

UI::ObjectPool<ExecuteEvents::TransformList>& ExecuteEvents::TransformListPool()
{
    return UI::EmptyingListPool(s_InternalTransformListPool);
}

void ExecuteEvents::GetEventChain(GameObject* root, TransformList* eventChain)
{
    // Cleared before the null test, so a null root leaves an empty chain and ExecuteHierarchy
    // returns null.
    eventChain->Clear();
    if (root == nullptr)
        return;
    // Nearest first: a button in a panel in a canvas gives button, panel, canvas.
    for (ostrac::Ref<Transform> t = root->transform(); t; t = t->parent())
        eventChain->Add(t);
}

void ExecuteEvents::RaiseInvalidEventData(BaseEventData* data, ostrac::Class* expected)
{
    ostrac::Ref<ostrac::String> message = MoxelString::Format("Invalid type: {0} passed to event expecting {1}",
                                                              TypeName(data->GetClass()), TypeName(expected));
    ostrac::Raise<ostrac::ArgumentException>(ostrac::StringToUtf8(message.Get()).c_str());
}
} // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::ExecuteEvents, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(s_HandlerListPool).Private();
    OSTRAC_STATIC_FIELD(s_InternalTransformListPool).Private();
// Registers each kind's cached event function as a static field.
#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field) OSTRAC_STATIC_FIELD(Field).Private();
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND
}
