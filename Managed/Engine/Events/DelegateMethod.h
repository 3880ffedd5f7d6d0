// DelegateMethod: which function a delegate calls. Delegates compare by the
// bytes of the C++ function behind the method, so a delegate bound through a
// registered script method and one bound to the member function itself
// name the same method.
#pragma once

#include <cstring>

#include "Platform/ScriptRuntime/Method.h"

namespace MoxelEngine::Events
{
class DelegateMethod
{
public:
    DelegateMethod() = default;
    // A registered method; calls go through its thunk.
    explicit DelegateMethod(const ostrac::Method* method) : m_Reflected(method)
    {
        if (method == nullptr)
            return;
        std::memcpy(m_Bytes, method->GetFunction(), sizeof(m_Bytes));
        m_Static = !method->IsInstance();
        m_Set = true;
    }
    // A C++ function or member function pointer.
    template <class F> static DelegateMethod FromFunction(F function, bool isStatic)
    {
        static_assert(sizeof(F) <= ostrac::Method::kMaxFunctionSize, "function pointer too large");
        DelegateMethod method;
        std::memcpy(method.m_Bytes, &function, sizeof(F));
        method.m_Static = isStatic;
        method.m_Set = true;
        return method;
    }
    template <class F> F GetFunction() const { return FunctionFromBytes<F>(m_Bytes); }
    // The bytes GetFunction reads, for a call handed them without the method.
    const void* GetFunctionBytes() const { return m_Bytes; }
    template <class F> static F FunctionFromBytes(const void* bytes)
    {
        F function;
        std::memcpy(static_cast<void*>(&function), bytes, sizeof(F));
        return function;
    }

    bool IsNull() const { return !m_Set; }
    bool IsStatic() const { return m_Static; }
    // The registered method; null for one bound to a C++ function.
    const ostrac::Method* GetReflected() const { return m_Reflected; }

    bool operator==(const DelegateMethod& other) const
    {
        return m_Set == other.m_Set && m_Static == other.m_Static &&
               std::memcmp(m_Bytes, other.m_Bytes, sizeof(m_Bytes)) == 0;
    }

private:
    alignas(16) unsigned char m_Bytes[ostrac::Method::kMaxFunctionSize] = {};
    const ostrac::Method* m_Reflected = nullptr;
    bool m_Static = false;
    bool m_Set = false;
};
} // namespace MoxelEngine::Events
