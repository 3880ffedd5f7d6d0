// BlendShapeAnimationBinding (class 137, type 20): float curves on
// "blendShape.<channel name>" drive a skinned renderer's blend-shape
// weights. The attribute is the CRC-32 of the channel name, the hash the
// mesh keeps per channel; the channel index is found when the curve binds.
#pragma once

#include <cstdint>

#include "Runtime/Interfaces/IAnimation.h"

class BlendShapeAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 20;
    static constexpr char kAttributePrefix[] = "blendShape.";
    static constexpr char kWeightPathPrefix[] = "m_BlendShapeWeights.Array.data[";

    float GetFloatValue(const BoundProperty& bound) const override;
    void SetFloatValue(const BoundProperty& bound, float value) const override;
    void SetPPtrValue(const BoundProperty&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundProperty&) const override { return 0; }
    // Float curves only.
    bool ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding& outputBinding) const override;
    // -1 without a mesh or a channel of that hash.
    int BindValue(Object& target, const GenericBinding& inputBinding, BoundProperty& bound) const override;
    std::string SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const override;
    std::string CurveAttributeToSerializedPropertyPath(const GenericBinding& binding) const override;
};

// Made and registered with the animation module when there is one; freed at class clean-up.
void InitializeBlendShapeAnimationBinding();
void CleanupBlendShapeAnimationBinding();
