// ControllerClipBindings: what a controller's binding set records per clip
// (the clip's constant and the maps from value slots to its curves) and per
// layer (the value mask), and the routing of parameters and the gravity
// weight to float values. The runtime creates and destroys it; the binding
// set builder fills it.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/PPtr.h"

class Object;

namespace kinetra
{
struct ClipCurveMap
{
    const ClipMuscleConstant* clipConstant = nullptr;
    int32_t listIndex = -1;
    // Per value slot (ValueArraySlot) and value index, the clip's curve; −1
    // for a value the clip does not animate. Null for an empty slot.
    int16_t* curveIndex[kValueArraySlotCount] = {};
    uint32_t curveIndexCount[kValueArraySlotCount] = {};
    int32_t neededCurveCount = 0;
    const DynamicArray<PPtr<Object>>* referenceTable = nullptr;
};

struct ControllerClipBindings
{
    uint32_t clipCount = 0;
    ClipCurveMap* clips = nullptr;
    bool hasMotionCurves = false;
    int32_t curveMapKind = -1;
    ValueArrayConstant* values = nullptr;
    uint32_t layerCount = 0;
    ValueArrayMask** layerMasks = nullptr;
    uint32_t parameterCount = 0;
    // Per controller parameter, the float binding that animates it; −1 for none.
    int32_t* parameterFloatIndex = nullptr;
    int32_t gravityWeightIndex = -1;
};

ControllerClipBindings* CreateControllerClipBindings(const ControllerConstant& controller, uint32_t clipCount,
                                                     memory::Allocator& allocator);
// Frees the record with its clip maps, value constant and layer masks.
void DestroyControllerClipBindings(ControllerClipBindings* bindings, memory::Allocator& allocator);

// Whether any of the first seven entries of the clip's index (the motion
// and root channels) names a curve.
bool ClipHasRootCurves(const ClipMuscleConstant& clip);
}  // namespace kinetra
