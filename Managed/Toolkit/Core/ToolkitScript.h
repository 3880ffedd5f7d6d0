// What every toolkit script includes: the engine's script API in the
// toolkit's namespace, and the liveness test the toolkit applies to engine
// objects (a destroyed object counts as none).
#pragma once

#include "Managed/Engine/ScriptAPI.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/WeakRef.h"

namespace toolkit
{
using namespace MoxelEngine::ScriptAPI;
using ostrac::WeakRef;

// The object exists and is not destroyed.
template <class T>
bool Alive(const ostrac::Ref<T>& object)
{
    return MoxelEngine::Object::Exists(object.Get());
}
inline bool Alive(const MoxelEngine::Object* object) { return MoxelEngine::Object::Exists(object); }

// The object as a T, or none when it is none or of another class.
template <class T, class U>
ostrac::Ref<T> As(const ostrac::Ref<U>& object)
{
    return ostrac::IsInstanceOf<T>(object.Get()) ? ostrac::Ref<T>(static_cast<T*>(object.Get())) : ostrac::Ref<T>();
}

// Both none, or the same engine object.
template <class T, class U>
bool SameObject(const ostrac::Ref<T>& a, const ostrac::Ref<U>& b)
{
    return MoxelEngine::Object::CompareBaseObjects(a.Get(), b.Get());
}
}  // namespace toolkit
