// Clip constants, binding lists and controller constants made by hand in
// an arena of their own, for the binding set and scene binding tests.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipBindingSet.h"

namespace clipbindings
{
using namespace kinetra;

inline GenericBinding TransformCurveBinding(uint32_t path, uint32_t attribute)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    binding.classID = AnimationBindingClass::kTransform;
    return binding;
}

inline GenericBinding FloatCurveBinding(uint32_t path, uint32_t attribute, uint16_t classID = 25)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    binding.classID = classID;
    return binding;
}

// A clip constant with `animated` streamed curves and the given constant
// curve values, in an arena of its own, with its bindings in curve order.
class TestClip
{
public:
    TestClip(uint32_t animated, std::initializer_list<float> constants, std::initializer_list<GenericBinding> bindings)
    {
        m_Constant = NewInArena<ClipMuscleConstant>(m_Arena);
        Clip* clip = NewInArena<Clip>(m_Arena);
        clip->m_StreamedClip.curveCount = animated;
        clip->m_ConstantClip.data.Resize(m_Arena, static_cast<uint32_t>(constants.size()));
        uint32_t at = 0;
        for (float value : constants)
            clip->m_ConstantClip.data[at++] = value;
        m_Constant->m_Clip = clip;
        for (const GenericBinding& binding : bindings)
            m_Bindings.genericBindings.push_back(binding);
    }
    ClipBindingSource Source(const char* name = "Clip") const { return {m_Constant, &m_Bindings, name}; }
    ClipMuscleConstant& Constant() { return *m_Constant; }

private:
    memory::ChainedAllocator m_Arena{4096};
    ClipMuscleConstant* m_Constant = nullptr;
    AnimationClipBindingConstant m_Bindings;
};

// A controller constant with layers masked by (path, weight) lists and
// parameters by ID.
class TestController
{
public:
    explicit TestController(std::vector<std::vector<SkeletonMaskElement>> layers = {{}},
                            std::initializer_list<uint32_t> parameters = {})
    {
        m_Constant = NewInArena<ControllerConstant>(m_Arena);
        m_Constant->m_LayerArray.Resize(m_Arena, static_cast<uint32_t>(layers.size()));
        for (uint32_t i = 0; i < layers.size(); ++i)
        {
            auto* layer = NewInArena<LayerConstant>(m_Arena);
            auto* mask = NewInArena<SkeletonMask>(m_Arena);
            mask->m_Data.Resize(m_Arena, static_cast<uint32_t>(layers[i].size()));
            std::copy(layers[i].begin(), layers[i].end(), mask->m_Data.begin());
            layer->m_SkeletonMask = mask;
            m_Constant->m_LayerArray[i] = layer;
        }
        ValueArrayConstant* values =
            MakeValueArrayConstant(kFloatValueType, static_cast<uint32_t>(parameters.size()), m_Arena);
        uint32_t at = 0;
        for (uint32_t id : parameters)
            values->m_ValueArray[at++].m_ID = id;
        m_Constant->m_Values = values;
    }
    const ControllerConstant* Get() const { return m_Constant; }

private:
    memory::ChainedAllocator m_Arena{4096};
    ControllerConstant* m_Constant = nullptr;
};

}  // namespace clipbindings
