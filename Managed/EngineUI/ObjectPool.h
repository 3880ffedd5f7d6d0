// ObjectPool: reusable objects (the UI library's lists) handed out and taken
// back, so per-frame UI work does not allocate. An optional action runs on
// each element handed out and on each element taken back.
#pragma once

#include <cstdint>
#include <utility>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace MoxelEngine::UI
{
inline constexpr const char kPoolDoubleRelease[] =
    "Internal error. Trying to destroy object that is already released to pool.";

template <class T> class ObjectPool : public ostrac::Object
{
public:
    using Action = Events::MoxelAction<T*>;

    ObjectPool(ostrac::Ref<Action> actionOnGet, ostrac::Ref<Action> actionOnRelease)
        : m_Stack(Stack::Create()), m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease))
    {
    }

    // The number of elements the pool has made.
    int32_t countAll() const { return m_CountAll; }

    // A released element, or a new one when none is left.
    ostrac::Ref<T> Get()
    {
        ostrac::Ref<T> element;
        if (m_Stack->Count() == 0)
        {
            element = ostrac::New<T>();
            ++m_CountAll;
        }
        else
        {
            element = std::move((*m_Stack)[m_Stack->Count() - 1]);
            m_Stack->RemoveAt(m_Stack->Count() - 1);
        }
        if (m_ActionOnGet)
            m_ActionOnGet->Invoke(element.Get());
        return element;
    }

    // Releasing the element that is already on top is reported and still
    // done; a double release deeper in the stack is not detected.
    void Release(T* element)
    {
        if (m_Stack->Count() > 0 && (*m_Stack)[m_Stack->Count() - 1].Get() == element)
            Debug::LogError(kPoolDoubleRelease);
        if (m_ActionOnRelease)
            m_ActionOnRelease->Invoke(element);
        m_Stack->Add(ostrac::Ref<T>(element));
    }

    // Released elements not yet handed out again.
    int32_t GetReleasedCount() const { return m_Stack->Count(); }

    static ostrac::Class* BuildGenericClass()
    {
        ostrac::Class* arguments[] = {ostrac::ClassOf<T>()};
        return Events::detail::BuildGenericClass<ObjectPool, ostrac::Object>(kUIAssemblyFileName, kUINamespace,
                                                                             "ObjectPool`1", arguments);
    }

private:
    OSTRAC_REGISTRATION_ACCESS;
    using Stack = ostrac::List<ostrac::Ref<T>>;

    ostrac::Ref<Stack> m_Stack;
    ostrac::Ref<Action> m_ActionOnGet;
    ostrac::Ref<Action> m_ActionOnRelease;
    int32_t m_CountAll = 0;
};
namespace detail
{
template <class List> void EmptyList(List* list) { list->Clear(); }
} // namespace detail

// The pool held in the static, made on first use: one that empties each list
// it takes back, so the next Get hands out an empty list.
template <class List> ObjectPool<List>& EmptyingListPool(ostrac::Ref<ObjectPool<List>>& pool)
{
    if (!pool)
        pool = ostrac::New<ObjectPool<List>>(nullptr, Events::MoxelAction<List*>::Create(&detail::EmptyList<List>));
    return *pool;
}
} // namespace MoxelEngine::UI

template <class T> struct ostrac::ClassDescription<MoxelEngine::UI::ObjectPool<T>>
{
    static void Describe(ClassBuilder<MoxelEngine::UI::ObjectPool<T>>& klass)
    {
        using Pool = MoxelEngine::UI::ObjectPool<T>;
        klass.Field("m_Stack", &Pool::m_Stack).Private().ReadOnly();
        klass.Field("m_ActionOnGet", &Pool::m_ActionOnGet).Private().ReadOnly();
        klass.Field("m_ActionOnRelease", &Pool::m_ActionOnRelease).Private().ReadOnly();
        klass.Field("<countAll>k__BackingField", &Pool::m_CountAll).Private();
    }
};
