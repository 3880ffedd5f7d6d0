// Arrays: one-dimensional script arrays. ArrayBase is the array object: the
// 16-byte header, an unused bounds word and the length, then the elements,
// 32 bytes in. Array<E> is the typed reference scripts hold, with checked
// element access as script code expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptSlot.h"

namespace ostrac
{
class ArrayBase : public Object
{
public:
    // A new array of `length` zero elements of the class; null (logged) for a
    // null class, a negative length or a size out of range.
    static Ref<ArrayBase> Create(Class* elementClass, int32_t length);

    int32_t GetLength() const { return static_cast<int32_t>(m_Length); }
    Class* GetElementClass() const;
    int32_t GetElementSize() const;
    void* GetElements() { return reinterpret_cast<char*>(this) + sizeof(ArrayBase); }
    // The element's address; the index is not checked.
    void* GetElementAddress(int32_t index)
    {
        return static_cast<char*>(GetElements()) + GetElementSize() * static_cast<ptrdiff_t>(index);
    }

    // Checked access to the elements of reference arrays: an index out of
    // range, or an object that is no element class instance, is refused (logged).
    Object* GetReference(int32_t index);
    bool SetReference(int32_t index, Object* value);

    ~ArrayBase() override;

private:
    explicit ArrayBase(int32_t length) : m_Length(static_cast<uintptr_t>(length)) {}
    bool IsReferenceIndex(int32_t index) const;

    void* m_Bounds = nullptr;
    uintptr_t m_Length;
};

static_assert(sizeof(ArrayBase) == 32, "array elements start 32 bytes into the array object");

// True when the object is an array whose element class is exactly the class.
bool IsArrayOf(const Object* object, const Class* elementClass);

template <class E>
class Array
{
public:
    Array() = default;
    Array(std::nullptr_t) {}

    static Array Create(int32_t length) { return Array(ArrayBase::Create(ScriptSlot<E>::GetClass(), length)); }
    // The typed view of an array object; null when the object is no array of E.
    static Array FromObject(Object* object)
    {
        if (!IsArrayOf(object, ScriptSlot<E>::GetClass()))
            return nullptr;
        return Array(Ref<ArrayBase>(static_cast<ArrayBase*>(object)));
    }

    // Null arrays and indexes out of range raise the script exceptions.
    int32_t Length() const { return Checked()->GetLength(); }
    E& operator[](int32_t index) const
    {
        ArrayBase* array = Checked();
        if (index < 0 || index >= array->GetLength())
            Raise<IndexOutOfRangeException>("Index was outside the bounds of the array.");
        return static_cast<E*>(array->GetElements())[index];
    }
    E* begin() const { return static_cast<E*>(Checked()->GetElements()); }
    E* end() const { return begin() + Length(); }

    ArrayBase* GetObject() const { return m_Array.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_Array); }

private:
    explicit Array(Ref<ArrayBase> array) : m_Array(std::move(array)) {}
    ArrayBase* Checked() const
    {
        if (!m_Array)
            Raise<NullReferenceException>();
        return m_Array.Get();
    }

    Ref<ArrayBase> m_Array;
};

template <class E>
struct ScriptSlot<Array<E>>
{
    static constexpr bool kIsReference = true;
    static Class* GetClass();
    static Object* ToObject(const Array<E>& value) { return value.GetObject(); }
    static Array<E> FromObject(Object* object) { return Array<E>::FromObject(object); }
};

// The array class of an element class, for the slot above.
Class* ArrayClassOf(Class* elementClass);

template <class E>
Class* ScriptSlot<Array<E>>::GetClass()
{
    return ArrayClassOf(ScriptSlot<E>::GetClass());
}

} // namespace ostrac
