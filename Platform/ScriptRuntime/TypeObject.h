// TypeObject: the reflection type object (System.Type) that stands for a
// class when scripts and the engine pass classes around as objects. Each
// class makes its one type object on first use (Class::GetTypeObject).
#pragma once

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class TypeObject : public Object
{
public:
    static Ref<TypeObject> Create(Class* represented);
    Class* GetRepresentedClass() const { return m_Represented; }

private:
    Class* m_Represented = nullptr;
};

// The class a type object stands for; null for null or an object of another kind.
Class* ClassFromTypeObject(Object* object);

// typeof(T): the type object of T's script class.
template <class T>
Object* TypeOf()
{
    return ClassOf<T>()->GetTypeObject();
}

} // namespace ostrac
