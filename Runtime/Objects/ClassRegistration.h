// Templates that write each class's factory and registration function from
// its DECLARE_OBJECT_CLASS block, and enter its callbacks in the registry.
#pragma once

#include <new>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"

// Allocates under the label with alignment 16 and constructs; an abstract
// class produces nothing.
template <class T>
Object* ProduceObjectOfClass(MemLabelIdentifier label, ObjectCreationMode mode)
{
    if constexpr (T::kIsAbstract)
    {
        return nullptr;
    }
    else
    {
        void* memory = LabelAlloc(sizeof(T), 16, label);
        return memory != nullptr ? new (memory) T(label, mode) : nullptr;
    }
}

// Registers the base first when it is missing, then the class itself.
template <class T>
void RegisterClassInfoOf()
{
    using Base = typename T::Super;
    if (Object::ClassIDToClassInfo(Base::kClassID) == nullptr)
        RegisterClassInfoOf<Base>();
    Object::RegisterClassInfo(T::kClassID, Base::kClassID, T::GetTypeString(), static_cast<int>(sizeof(T)),
                              &ProduceObjectOfClass<T>, T::kIsAbstract, false);
}

// Object: no base, abstract, no factory.
template <>
void RegisterClassInfoOf<Object>();

template <class T>
void RegisterClassCallbacksOf(ClassCallback initialize = nullptr, ClassCallback postInitialize = nullptr,
                              ClassCallback cleanup = nullptr)
{
    Object::RegisterClassCallbacks(T::kClassID, &RegisterClassInfoOf<T>, initialize, postInitialize, cleanup);
}

// Produces a class through the registry, typed; null when the class cannot
// be produced, or when what its ID makes is no T (a placeholder registered
// under T's ID), which is destroyed again.
template <class T>
T* ProduceObject(int32_t instanceID = 0, MemLabelIdentifier label = kMemBaseObjectId,
                 ObjectCreationMode mode = kCreateAndRegister)
{
    Object* object = Object::Produce(T::kClassID, instanceID, label, mode);
    T* typed = DynamicObjectCast<T>(object);
    if (object != nullptr && typed == nullptr)
        DestroySingleObject(object);
    return typed;
}
