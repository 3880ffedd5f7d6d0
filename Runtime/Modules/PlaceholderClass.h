// Placeholder classes: engine classes this build does not implement are
// registered under their own class ID, base and name with a factory that
// makes an instance of their nearest built ancestor, so the class list is
// complete and stored data names every class.
#pragma once
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistration.h"

// A behaviour that joins no update manager.
class PlaceholderBehaviour : public Behaviour
{
public:
    PlaceholderBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

template <class T>
struct RegisteredAncestor
{
    using Type = T;
};
template <>
struct RegisteredAncestor<PlaceholderBehaviour>
{
    using Type = Behaviour;
};

template <int ClassIDValue, class Ancestor, bool IsAbstract>
class PlaceholderClass final : public Ancestor
{
public:
    static constexpr int kClassID = ClassIDValue;
    static constexpr bool kIsAbstract = IsAbstract;
    PlaceholderClass(MemLabelIdentifier label, ObjectCreationMode mode) : Ancestor(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

// Registers the class with the base and name of its list entry, its base
// placeholders first.
void RegisterPlaceholderClassInfo(int classID, ObjectFactory factory, int size, bool isAbstract);
// Runs the list entry's registration of the base when it is not registered yet.
void RegisterBaseFromClassList(int baseClassID);

// A built class whose base in the registry is still a placeholder.
template <class T, int BaseClassID>
void RegisterClassOverPlaceholderBase()
{
    RegisterBaseFromClassList(BaseClassID);
    Object::RegisterClassInfo(T::kClassID, BaseClassID, T::GetTypeString(), static_cast<int>(sizeof(T)),
                              &ProduceObjectOfClass<T>, T::kIsAbstract, false);
}

template <int ClassIDValue, class Ancestor, bool IsAbstract>
void RegisterPlaceholderClass()
{
    using Registered = typename RegisteredAncestor<Ancestor>::Type;
    using Placeholder = PlaceholderClass<ClassIDValue, Ancestor, IsAbstract>;
    if (Object::ClassIDToClassInfo(Registered::kClassID) == nullptr)
        RegisterClassInfoOf<Registered>();
    RegisterPlaceholderClassInfo(ClassIDValue, &ProduceObjectOfClass<Placeholder>,
                                 static_cast<int>(sizeof(Placeholder)), IsAbstract);
}
