// List<T>: the class library's generic list, System.Collections.Generic.List`1.
// Engine code relies on its shape: the items array is its second field,
// `_size` counts the items in use and `_version` counts changes.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ClassDescription.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace ostrac
{
namespace detail
{
// How a list keeps an item of type T in its items array: the array's
// reference elements each own a reference, so borrowed pointers are held
// as Ref and every write is counted.
template <class T> struct ListItemStorage
{
    using Type = T;
};
template <class X>
requires std::is_base_of_v<Object, X>
struct ListItemStorage<X*>
{
    using Type = Ref<X>;
};
}  // namespace detail

template <class T>
class List : public Object
{
public:
    using Item = typename detail::ListItemStorage<T>::Type;

    static Ref<List> Create() { return New<List>(); }
    // An empty list whose items array already holds `capacity` items.
    static Ref<List> Create(int32_t capacity)
    {
        if (capacity < 0)
            Raise<ArgumentOutOfRangeException>("Non-negative number required.");
        Ref<List> list = New<List>();
        if (capacity > 0)
            list->_items = Array<Item>::Create(capacity);
        return list;
    }

    int32_t Count() const { return _size; }
    int32_t Capacity() const { return _items ? _items.Length() : 0; }
    Item& operator[](int32_t index)
    {
        CheckIndex(index);
        return _items[index];
    }
    void Add(T value)
    {
        if (!_items || _size == _items.Length())
            Grow();
        _items[_size++] = Item(std::move(value));
        ++_version;
    }
    void RemoveAt(int32_t index)
    {
        CheckIndex(index);
        for (int32_t i = index; i + 1 < _size; ++i)
            _items[i] = std::move(_items[i + 1]);
        _items[--_size] = Item();
        ++_version;
    }
    void Clear()
    {
        for (int32_t i = 0; i < _size; ++i)
            _items[i] = Item();
        _size = 0;
        ++_version;
    }

    static Class* BuildGenericClass()
    {
        Class* arguments[] = {ScriptSlot<T>::GetClass()};
        return CreateGenericInstance(detail::MakeClassLayout<List, Object, ClassKind::kReference>(), "mscorlib.dll",
                                     "System.Collections.Generic", "List`1", arguments, &detail::DescribeThunk<List>);
    }

private:
    OSTRAC_REGISTRATION_ACCESS;

    void CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= _size)
            Raise<ArgumentOutOfRangeException>(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    void Grow()
    {
        // An empty items array (a stored empty list reads back as one) grows
        // to the default capacity too, or doubling it would leave no room.
        const int32_t capacity = _items && _items.Length() > 0 ? _items.Length() * 2 : _defaultCapacity;
        Array<Item> larger = Array<Item>::Create(capacity);
        for (int32_t i = 0; i < _size; ++i)
            larger[i] = std::move(_items[i]);
        _items = std::move(larger);
    }

    static constexpr int32_t _defaultCapacity = 4;
    Array<Item> _items;
    int32_t _size = 0;
    int32_t _version = 0;
};

template <class T>
struct ClassDescription<List<T>>
{
    static void Describe(ClassBuilder<List<T>>& klass)
    {
        klass.StaticField("_defaultCapacity", &List<T>::_defaultCapacity).Private().Literal();
        klass.Field("_items", &List<T>::_items).Private();
        klass.Field("_size", &List<T>::_size).Private();
        klass.Field("_version", &List<T>::_version).Private();
    }
};

} // namespace ostrac
