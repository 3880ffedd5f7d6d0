// MoxelEngine.AnimationState: one state of an Animation component, made and
// cached by the engine. Every member reaches the engine state; one whose
// state is gone raises the null-reference exception "GetRef".
#pragma once

#include "Managed/Engine/TrackedReference.h"
#include "Managed/Engine/WrapMode.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class AnimationState : public TrackedReference
{
public:
    // Default gives the clip's own mode back; there is no getter.
    void set_wrapMode(WrapMode value);
    float time() const;
    void set_time(float value);
    float speed() const;
    void set_speed(float value);
    float length() const;
    ostrac::Ref<ostrac::String> name() const;
};
}  // namespace MoxelEngine
