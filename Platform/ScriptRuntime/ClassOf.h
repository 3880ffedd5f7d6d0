// ClassOf<T>(): the script class registered for a C++ type, looked up once
// and then cached at the call site. Null (logged) for an unregistered type
// or before the runtime is initialized.
#pragma once

#include <atomic>
#include <type_traits>
#include <typeinfo>

namespace ostrac
{
class Class;

namespace detail
{
// Generic instances (List<T>) build their class on first use.
using GenericClassBuilder = Class* (*)();

struct CppTypeSlot
{
    CppTypeSlot(const std::type_info& cppType, GenericClassBuilder buildGeneric) : type(cppType), build(buildGeneric) {}
    const std::type_info& type;
    const GenericClassBuilder build;
    std::atomic<Class*> klass{nullptr};
    // The registry links resolved slots so that clean-up can forget their classes.
    CppTypeSlot* next = nullptr;
};

Class* ResolveCppTypeSlot(CppTypeSlot& slot);

template <class T>
constexpr GenericClassBuilder GenericBuilderFor()
{
    if constexpr (requires { T::BuildGenericClass(); })
        return &T::BuildGenericClass;
    else
        return nullptr;
}
} // namespace detail

template <class T>
Class* ClassOf()
{
    using Plain = std::remove_cv_t<T>;
    static detail::CppTypeSlot slot(typeid(Plain), detail::GenericBuilderFor<Plain>());
    Class* klass = slot.klass.load(std::memory_order_acquire);
    return klass != nullptr ? klass : detail::ResolveCppTypeSlot(slot);
}

} // namespace ostrac
