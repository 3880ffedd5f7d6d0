// SpriteRendererAnimationBinding (class 212, type 23): object-reference
// curves on "m_Sprite" swap a sprite renderer's sprite. It keeps no state:
// every operation acts on the bound target.
#pragma once

#include <cstdint>

#include "Runtime/Interfaces/IAnimation.h"

class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int kBindingType = 23;
    static constexpr char kSpriteAttribute[] = "m_Sprite";

    float GetFloatValue(const BoundProperty&) const override { return 0.0f; }
    void SetFloatValue(const BoundProperty&, float) const override {}
    // SpriteRenderer::SetSprite with the instance ID.
    void SetPPtrValue(const BoundProperty& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundProperty& bound) const override;
    // Reference curves on "m_Sprite" only; the attribute is 0.
    bool ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding& outputBinding) const override;
    // The Sprite class ID; the value handle is left as it is.
    int BindValue(Object& target, const GenericBinding& inputBinding, BoundProperty& bound) const override;
    std::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const override { return {}; }
    std::string CurveAttributeToSerializedPropertyPath(const GenericBinding&) const override { return {}; }
};

// Made and registered with the animation module when there is one; freed at class clean-up.
void InitializeSpriteRendererAnimationBinding();
void CleanupSpriteRendererAnimationBinding();
