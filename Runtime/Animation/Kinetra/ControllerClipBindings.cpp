// Creating and freeing a controller's clip binding record.
#include "Runtime/Animation/Kinetra/ControllerClipBindings.h"

namespace kinetra
{
namespace
{
constexpr int kRootCurveEntries = 7;
}  // namespace

// Each count is set only once its array exists, so a refused array leaves a null pointer with
// count 0 and the record is still returned. A non-null result can therefore hold fewer clips,
// layers or parameters than asked for.
ControllerClipBindings* CreateControllerClipBindings(const ControllerConstant& controller, uint32_t clipCount,
                                                     memory::Allocator& allocator)
{
    auto* bindings = NewInArena<ControllerClipBindings>(allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->clips = NewArrayInArena<ClipCurveMap>(allocator, clipCount);
    bindings->clipCount = bindings->clips != nullptr ? clipCount : 0;
    bindings->layerMasks = NewArrayInArena<ValueArrayMask*>(allocator, controller.m_LayerArray.size(), nullptr);
    bindings->layerCount = bindings->layerMasks != nullptr ? controller.m_LayerArray.size() : 0;
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const uint32_t parameterCount = parameters != nullptr ? parameters->m_ValueArray.size() : 0;
    bindings->parameterFloatIndex = NewArrayInArena<int32_t>(allocator, parameterCount, -1);
    bindings->parameterCount = bindings->parameterFloatIndex != nullptr ? parameterCount : 0;
    return bindings;
}

// Undoes the creation from the inside out, and also accepts a record whose arrays were only partly
// obtained, since the loops run on the stored counts. The clip constants and reference tables the
// clip maps point to are left alone.
void DestroyControllerClipBindings(ControllerClipBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // The per-slot maps are reachable only through the clip array, so they go before it.
    for (uint32_t clip = 0; clip < bindings->clipCount; ++clip)
        for (int16_t* map : bindings->clips[clip].curveIndex)
            DeallocateIfAny(allocator, map);
    DeallocateIfAny(allocator, bindings->clips);
    for (uint32_t layer = 0; layer < bindings->layerCount; ++layer)
        FreeValueArrayMask(bindings->layerMasks[layer], allocator);
    DeallocateIfAny(allocator, bindings->layerMasks);
    DeallocateIfAny(allocator, bindings->parameterFloatIndex);
    FreeValueArrayConstant(bindings->values, allocator);
    allocator.Deallocate(bindings);
}

bool ClipHasRootCurves(const ClipMuscleConstant& clip)
{
    // Only −1 means no curve; curve 0 counts, so entries −1, −1, 0 give true at the third.
    for (int i = 0; i < kRootCurveEntries; ++i)
        if (clip.m_IndexArray.values[i] != -1)
            return true;
    return false;
}
}  // namespace kinetra
