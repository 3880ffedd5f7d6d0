// The dispatch's pools, event chain and error texts.
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
namespace
{
template <class List> void Empty(List* list) { list->Clear(); }

template <class List> ostrac::Ref<UI::ObjectPool<List>> MakeEmptyingPool()
{
    return ostrac::New<UI::ObjectPool<List>>(nullptr, Events::MoxelAction<List*>::Create(&Empty<List>));
}

ostrac::Ref<ostrac::String> TypeName(ostrac::Class* klass)
{
    return ostrac::String::Create(ostrac::GetTypeFullName(klass->GetType()).c_str());
}
} // namespace

UI::ObjectPool<ExecuteEvents::HandlerList>& ExecuteEvents::s_HandlerListPool()
{
    static const ostrac::Ref<UI::ObjectPool<HandlerList>> s_Pool = MakeEmptyingPool<HandlerList>();
    return *s_Pool;
}

UI::ObjectPool<ExecuteEvents::TransformList>& ExecuteEvents::s_InternalTransformListPool()
{
    static const ostrac::Ref<UI::ObjectPool<TransformList>> s_Pool = MakeEmptyingPool<TransformList>();
    return *s_Pool;
}

void ExecuteEvents::GetEventChain(GameObject* root, TransformList* eventChain)
{
    eventChain->Clear();
    if (root == nullptr)
        return;
    for (ostrac::Ref<Transform> t = root->transform(); t; t = t->parent())
        eventChain->Add(t);
}

void ExecuteEvents::LogWrongHandlerType(ostrac::Class* expected, ostrac::Object* received)
{
    ostrac::Ref<ostrac::Exception> conversion =
        ostrac::Exception::Create(ostrac::ClassOf<ostrac::InvalidCastException>(), "Specified cast is not valid.");
    ostrac::Ref<ostrac::String> message =
        MoxelString::Format("Type {0} expected {1} received.", TypeName(expected), TypeName(received->GetClass()));
    Debug::LogException(
        ostrac::Exception::Create(ostrac::ClassOf<ostrac::Exception>(), ostrac::StringToUtf8(message.Get()).c_str(),
                                  conversion.Get())
            .Get());
}

void ExecuteEvents::RaiseInvalidEventData(BaseEventData* data, ostrac::Class* expected)
{
    ostrac::Ref<ostrac::String> message = MoxelString::Format("Invalid type: {0} passed to event expecting {1}",
                                                              TypeName(data->GetClass()), TypeName(expected));
    ostrac::Raise<ostrac::ArgumentException>(ostrac::StringToUtf8(message.Get()).c_str());
}
} // namespace MoxelEngine::EventSystems

OSTRAC_CLASS(MoxelEngine::EventSystems::ExecuteEvents, ostrac::Object, ::MoxelEngine::UI::kUIAssemblyFileName,
             ::MoxelEngine::UI::kEventSystemsNamespace, "ExecuteEvents")
{
}
