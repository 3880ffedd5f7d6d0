// Script classes that only point to a native value of the engine: curves
// and gradients. The first field of each is the native
// address; the constructor has the engine make the native value and the
// finalizer has it freed, through internal calls that the engine's
// bindings register.
#pragma once

#include "Managed/Engine/Keyframe.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class NativeWrapper : public ostrac::Object
{
public:
    void* m_Ptr = nullptr;
};

// A curve of keys sorted by time.
class AnimationCurve : public NativeWrapper
{
public:
    // `new AnimationCurve(keys)` and, for a null array, `new AnimationCurve()`.
    static ostrac::Ref<AnimationCurve> Create(const ostrac::Array<Keyframe>& keys = nullptr);

private:
    friend struct NativeWrapperAccess;
    void Init() { InitWithKeys(nullptr); }
    // The engine makes the native curve once, with the keys when given.
    void InitWithKeys(ostrac::ArrayBase* keys);
    void Cleanup();
};

// A colour gradient; Init and Cleanup may also be called by themselves.
class Gradient : public NativeWrapper
{
public:
    void Init();
    void Cleanup();
};

}  // namespace MoxelEngine
