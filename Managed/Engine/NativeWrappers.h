// Script classes that only point to a native value of the engine: curves,
// gradients, GUI offsets and styles. The first field of each is the native
// address; the constructor has the engine make the native value and the
// finalizer has it freed, through internal calls that the engine's
// bindings register.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class NativeWrapper : public ostrac::Object
{
public:
    void* m_Ptr = nullptr;
};

class AnimationCurve : public NativeWrapper
{
    friend struct NativeWrapperAccess;
    void Init();
    void Cleanup();
};

// A colour gradient; Init and Cleanup may also be called by themselves.
class Gradient : public NativeWrapper
{
public:
    void Init();
    void Cleanup();
};

class GUIStyle;

class RectOffset : public NativeWrapper
{
public:
    // The style whose offset this is; null for an offset of its own.
    ostrac::Ref<GUIStyle> m_SourceStyle;

private:
    friend struct NativeWrapperAccess;
    void Init();
    void Cleanup();
};

class GUIStyle : public NativeWrapper
{
public:
    // Run after the style's native value was read from stored data.
    void InternalOnAfterDeserialize();

private:
    friend struct NativeWrapperAccess;
    void Init();
    void Cleanup();
};
}  // namespace MoxelEngine
