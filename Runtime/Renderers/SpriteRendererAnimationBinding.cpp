// The sprite swap binding of sprite renderers.
#include "Runtime/Renderers/SpriteRendererAnimationBinding.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Renderers/SpriteRenderer.h"

namespace
{
// Lets object-reference animation curves swap the sprite of a sprite renderer. ParseAttribute
// accepts the curve, BindValue names the class of the animated value, and the two PPtr methods
// pass instance IDs to and from the renderer. One shared binding object serves them all, created
// and deleted by the two functions at the end.
SpriteRendererAnimationBinding* g_SpriteSwapBinding = nullptr;

SpriteRenderer* BoundSpriteRenderer(const BoundProperty& bound)
{
    // Null for a target that is not a sprite renderer; setting then does nothing and getting
    // returns 0.
    return DynamicObjectCast<SpriteRenderer>(bound.targetObject);
}
}  // namespace

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundProperty& bound, int32_t instanceID) const
{
    if (SpriteRenderer* renderer = BoundSpriteRenderer(bound))
        renderer->SetSprite(instanceID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const BoundProperty& bound) const
{
    const SpriteRenderer* renderer = BoundSpriteRenderer(bound);
    return renderer != nullptr ? renderer->GetSpriteInstanceID() : 0;
}

bool SpriteRendererAnimationBinding::ParseAttribute(const std::string& attribute, uint32_t flags,
                                                    GenericBinding& outputBinding) const
{
    // A rejected attribute leaves `outputBinding` unchanged.
    if ((flags & kAnimationCurveIsPPtr) == 0 || attribute != kSpriteAttribute)
        return false;
    outputBinding.attribute = 0;
    return true;
}

int SpriteRendererAnimationBinding::BindValue(Object&, const GenericBinding&, BoundProperty&) const
{
    return Sprite::kClassID;
}

void InitializeSpriteRendererAnimationBinding()
{
    IAnimation* animation = GetIAnimation();
    // A second call keeps the registered binding.
    if (animation == nullptr || g_SpriteSwapBinding != nullptr)
        return;
    g_SpriteSwapBinding = LabelNewObject<SpriteRendererAnimationBinding>(kMemAnimationId);
    animation->RegisterAnimationBinding(SpriteRenderer::kClassID, SpriteRendererAnimationBinding::kBindingType,
                                        g_SpriteSwapBinding);
}

void CleanupSpriteRendererAnimationBinding()
{
    LabelDeleteObject(g_SpriteSwapBinding, kMemAnimationId);
    // Cleared so that a later initialisation creates a new binding.
    g_SpriteSwapBinding = nullptr;
}
