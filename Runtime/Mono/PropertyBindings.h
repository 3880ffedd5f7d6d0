// The binding side of a script property table (Runtime/InternalCalls/
// PropertyCalls.h): the engine class's getter and setter registered against
// the property's declared calls,
//
//   BindProperty<&BoxCollider::GetCenter, &BoxCollider::SetCenter>(Calls::BoxCollider::center);
//   BindProperty<&Camera::GetDepth>(Calls::Camera::depth);  // a read-only property
//
// The native object is the member functions' class, reached as every call
// reaches `this` (null or destroyed raises System.NullReferenceException).
// A value crossing by address is copied as the engine type the getter
// returns and the setter takes, and one with a NaN or infinite component is
// refused with a logged error, the native value kept; a value crossing by
// value must be exactly the engine's type. A property whose engine side does
// more than get and set keeps a binding function of its own.
//
// A property of a native structure behind an m_Ptr owner is one field of
// it, reached through the class's own resolver (which raises as the class's
// other calls do):
//
//   BindFieldProperty<&SelfStyle, &GUIStyle::wordWrap>(Calls::GUIStyle::wordWrap);
#pragma once

#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/BindingConventions.h"

namespace PropertyBindingsDetail
{
template <class Member>
struct PropertyMember;

template <class C, class R>
struct PropertyMember<R (C::*)() const>
{
    using Native = C;
    using Engine = std::remove_cvref_t<R>;
};

// A getter that brings its value up to date first.
template <class C, class R>
struct PropertyMember<R (C::*)()>
{
    using Native = C;
    using Engine = std::remove_cvref_t<R>;
};

template <class C, class A>
struct PropertyMember<void (C::*)(A)>
{
    using Native = C;
    using Engine = std::remove_cvref_t<A>;
};

template <auto Getter, class Value>
void GetPropertyByAddress(ScriptingObjectPtr self, Value* value)
{
    using Member = PropertyMember<decltype(Getter)>;
    WriteScriptingValue(value, (ScriptingObjectToNative<typename Member::Native>(self).*Getter)());
}

// The values that cross by address are made of floats alone (vectors,
// rotations, colours, rectangles, matrices, bounds).
template <class Value>
bool HasOnlyFiniteComponents(const Value& value)
{
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) % sizeof(float) == 0,
                  "a value crossing by address is made of floats");
    float components[sizeof(Value) / sizeof(float)];
    std::memcpy(components, &value, sizeof(Value));
    for (float component : components)
    {
        if (!std::isfinite(component))
            return false;
    }
    return true;
}

template <auto Setter, class Property>
void SetPropertyByAddress(ScriptingObjectPtr self, typename Property::ValueType* value)
{
    using Member = PropertyMember<decltype(Setter)>;
    typename Member::Native& native = ScriptingObjectToNative<typename Member::Native>(self);
    const typename Member::Engine engineValue = ReadScriptingValue<typename Member::Engine>(value);
    if (!HasOnlyFiniteComponents(engineValue))
    {
        LogError(FormatString("%s cannot be set to a value with a NaN or infinite component; it keeps its value",
                              Property::kName)
                     .c_str());
        return;
    }
    (native.*Setter)(engineValue);
}

template <auto Getter, class Value>
Value GetPropertyByValue(ScriptingObjectPtr self)
{
    using Member = PropertyMember<decltype(Getter)>;
    static_assert(std::is_same_v<typename Member::Engine, Value>, "the getter returns the property's type");
    return (ScriptingObjectToNative<typename Member::Native>(self).*Getter)();
}

template <auto Setter, class Value>
void SetPropertyByValue(ScriptingObjectPtr self, Value value)
{
    using Member = PropertyMember<decltype(Setter)>;
    static_assert(std::is_same_v<typename Member::Engine, Value>, "the setter takes the property's type");
    (ScriptingObjectToNative<typename Member::Native>(self).*Setter)(value);
}

template <class S, class V>
struct FieldOf
{
    using Structure = S;
    using Value = V;
};
template <class S, class V>
FieldOf<S, V> DescribeField(V S::*);
}  // namespace PropertyBindingsDetail

// A read-only property: the getter alone.
template <auto Getter, class Property>
void BindProperty(const Property& property)
{
    using Value = typename Property::ValueType;
    if constexpr (Property::kByAddress)
        RegisterBinding(property.get, &PropertyBindingsDetail::GetPropertyByAddress<Getter, Value>);
    else
        RegisterBinding(property.get, &PropertyBindingsDetail::GetPropertyByValue<Getter, Value>);
}

template <auto Getter, auto Setter, class Property>
void BindProperty(const Property& property)
{
    static_assert(Property::kWritable, "a read-only property takes no setter");
    BindProperty<Getter>(property);
    using Value = typename Property::ValueType;
    if constexpr (Property::kByAddress)
        RegisterBinding(property.set, &PropertyBindingsDetail::SetPropertyByAddress<Setter, Property>);
    else
        RegisterBinding(property.set, &PropertyBindingsDetail::SetPropertyByValue<Setter, Value>);
}

template <auto Resolve, auto Field, class Property>
void BindFieldProperty(const Property& property)
{
    using Value = typename Property::ValueType;
    using Member = decltype(PropertyBindingsDetail::DescribeField(Field));
    static_assert(!Property::kByAddress && std::is_same_v<typename Member::Value, Value>,
                  "a field crosses by value as exactly its type");
    RegisterBinding(
        property.get, +[](ScriptingObjectPtr self) -> Value { return Resolve(self).*Field; });
    if constexpr (Property::kWritable)
        RegisterBinding(
            property.set, +[](ScriptingObjectPtr self, Value value) { Resolve(self).*Field = value; });
}
