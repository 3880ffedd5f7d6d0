// The two custom animation bindings of renderers. RendererAnimationBinding
// (type 21) swaps the materials in a renderer's slots from object-reference
// curves on "m_Materials.Array.data[i]"; RendererMaterialAnimationBinding
// (type 22) drives shader properties ("material._Glossiness",
// "material._Color.a") through the renderer's property block, reading them
// from the materials where the block has none.
//
// A material property attribute packs, in its low 28 bits, the CRC28 of the
// property name before binding and the property's name ID after; bits
// 28-29 the component and bits 30-31 the kind.
#pragma once

#include <cstdint>

#include "Runtime/Interfaces/IAnimation.h"

class RendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 21;
    static constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";

    float GetFloatValue(const BoundProperty&) const override { return 0.0f; }
    void SetFloatValue(const BoundProperty&, float) const override {}
    // Slots outside the renderer's list are neither written nor read (0).
    void SetPPtrValue(const BoundProperty& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundProperty& bound) const override;
    // Only object-reference curves on a slot whose index is a plain
    // non-negative decimal that fits 32 signed bits.
    bool ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding& outputBinding) const override;
    // Binds the slot index; the value is a Material reference.
    int BindValue(Object& target, const GenericBinding& inputBinding, BoundProperty& bound) const override;
};

class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 22;
    static constexpr char kMaterialPrefix[] = "material.";

    enum Kind : uint32_t
    {
        kVectorComponent = 0,
        kColorComponent = 1,
        kFloat = 2,
    };
    static constexpr uint32_t kNameMask = 0x0FFFFFFFu;
    static constexpr int kComponentShift = 28;
    static constexpr int kKindShift = 30;
    // The bound name of a hash that no registered property name has.
    static constexpr uint32_t kUnboundName = kNameMask;

    static uint32_t EncodeAttribute(uint32_t name, uint32_t component, uint32_t kind)
    {
        return (name & kNameMask) | component << kComponentShift | kind << kKindShift;
    }

    float GetFloatValue(const BoundProperty& bound) const override;
    void SetFloatValue(const BoundProperty& bound, float value) const override;
    void SetPPtrValue(const BoundProperty&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundProperty&) const override { return 0; }
    bool ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding& outputBinding) const override;
    // Swaps the name hash for the registered name's ID; a float value.
    int BindValue(Object& target, const GenericBinding& inputBinding, BoundProperty& bound) const override;
};

// The renderer class's set-up: resolves "_EmissionColor" and, when the
// animation module is present, makes and registers both bindings for class
// 25. The clean-up frees them.
void InitializeRendererAnimationBindings();
void CleanupRendererAnimationBindings();
