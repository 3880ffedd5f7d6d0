// ClipBindingSet: the bindings of every clip of a controller merged into one
// set in binding order, with one value slot per binding, the per-clip maps
// from value slots to curves, the per-layer masks, and the values of the
// transform bindings that no clip animates.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/ControllerClipBindings.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;
struct AnimationClipBindingConstant;

struct TransformBinding
{
    uint32_t path;
    uint32_t attribute;
};

struct ClipBindingSet
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t referenceBindingCount = 0;
    GenericBinding* referenceBindings = nullptr;
    // The first this many transform bindings are animated, the rest constant.
    uint32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;
    // 3 or 4 values per constant transform binding, in their order.
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    kinetra::ControllerClipBindings* clipBindings = nullptr;
};

// One clip of the list as the builder reads it; a clip without constant
// (missing, or never built) contributes nothing.
struct ClipBindingSource
{
    const kinetra::ClipMuscleConstant* constant = nullptr;
    const AnimationClipBindingConstant* bindings = nullptr;
    // Names the clip in the report of bindings past its curves.
    const char* name = "";
};

// None without a controller constant.
ClipBindingSet* CreateClipBindingSet(const kinetra::ControllerConstant* controller,
                                     const std::vector<PPtr<AnimationClip>>& clips,
                                     kinetra::memory::Allocator& allocator);
ClipBindingSet* CreateClipBindingSet(const kinetra::ControllerConstant* controller,
                                     const std::vector<ClipBindingSource>& clips,
                                     kinetra::memory::Allocator& allocator);
void DestroyClipBindingSet(ClipBindingSet* set, kinetra::memory::Allocator& allocator);
