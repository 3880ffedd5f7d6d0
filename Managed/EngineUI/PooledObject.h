// PooledObject: an element taken from an object pool for one scope and given
// back when the scope ends, however it ends.
#pragma once

#include "Managed/EngineUI/ObjectPool.h"

namespace MoxelEngine::UI
{
template <class T> class PooledObject
{
public:
    explicit PooledObject(ObjectPool<T>& pool) : m_Pool(pool), m_Element(pool.Get()) {}
    ~PooledObject() { m_Pool.Release(m_Element.Get()); }
    PooledObject(const PooledObject&) = delete;
    PooledObject& operator=(const PooledObject&) = delete;

    T* Get() const { return m_Element.Get(); }
    T* operator->() const { return m_Element.Get(); }
    T& operator*() const { return *m_Element; }

private:
    ObjectPool<T>& m_Pool;
    ostrac::Ref<T> m_Element;
};
} // namespace MoxelEngine::UI
