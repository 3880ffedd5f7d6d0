// Method: one method of a script class that may be found and invoked by
// name: name, declaring class, static or instance, parameter and return
// types, attributes, and the thunk that calls the C++ function behind it.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class Class;
struct Type;

enum MethodFlags : uint32_t
{
    kMethodStatic = 1u << 0,
    // Declared by an interface; resolved to the implementing class's method.
    kMethodAbstract = 1u << 1,
    kMethodConstructor = 1u << 2,
    kMethodFinalizer = 1u << 3,
};

class Method
{
public:
    // Calls `function` (the stored C++ function pointer) on the target with the
    // arguments already checked against the parameter types; may throw script exceptions.
    using Thunk = Ref<Object> (*)(const void* function, Object* target, void* const* arguments);
    // The same for a method returning a plain value: the value is written to
    // `result` (room for the return type's value), not boxed.
    using ValueThunk = void (*)(const void* function, Object* target, void* const* arguments, void* result);
    // The same for a function returning nothing, called with its arguments
    // as they are: no argument array, no result object.
    template <class... P> using DirectCall = void (*)(const void* function, Object* target, P... arguments);
    static constexpr size_t kMaxFunctionSize = 16;

    Method(const char* name, Class* klass, uint32_t flags);

    const char* GetName() const { return m_Name.c_str(); }
    Class* GetClass() const { return m_Class; }
    int32_t GetParameterCount() const { return static_cast<int32_t>(m_Parameters.size()); }
    // Null for an index out of range.
    const Type* GetParameterType(int32_t index) const;
    const Type* GetReturnType() const { return m_ReturnType; }
    bool IsInstance() const { return (m_Flags & kMethodStatic) == 0; }
    bool IsAbstract() const { return (m_Flags & kMethodAbstract) != 0; }
    uint32_t GetFlags() const { return m_Flags; }
    bool HasAttribute(const Class* attribute) const;

    Thunk GetThunk() const { return m_Thunk; }
    // Null unless the method returns a plain value.
    ValueThunk GetValueThunk() const { return m_ValueThunk; }
    const void* GetFunction() const { return m_Function; }
    // Null unless the method returns nothing and takes exactly P, each by
    // value or const reference.
    template <class... P> DirectCall<P...> GetDirectCall() const
    {
        if (m_DirectSignature != &detail::SignatureTag<void(P...)>::kTag)
            return nullptr;
        return reinterpret_cast<DirectCall<P...>>(m_DirectCall);
    }

private:
    friend class ClassBuilderBase;
    friend class MethodBuilder;

    MetadataString m_Name;
    Class* m_Class;
    uint32_t m_Flags;
    MetadataVector<const Type*> m_Parameters;
    const Type* m_ReturnType = nullptr;
    MetadataVector<Class*> m_Attributes;
    Thunk m_Thunk = nullptr;
    ValueThunk m_ValueThunk = nullptr;
    detail::AnyFunction m_DirectCall = nullptr;
    detail::SignatureId m_DirectSignature = nullptr;
    alignas(16) unsigned char m_Function[kMaxFunctionSize] = {};
};

} // namespace ostrac
