// The blend-shape weight binding of skinned renderers.
#include "Runtime/Renderers/BlendShapeAnimationBinding.h"

#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace
{
// The one instance given to the animation module. Non-null means it is registered, which makes
// repeated initialization harmless.
BlendShapeAnimationBinding* g_Binding = nullptr;

// Answers null for a target of another type; reads then give 0 and writes are dropped.
SkinnedMeshRenderer* BoundRenderer(const BoundProperty& bound)
{
    return DynamicObjectCast<SkinnedMeshRenderer>(bound.targetObject);
}

// CRC-32 of the name without its terminator. It must agree with the hash the mesh uses in
// GetBlendShapeChannelIndexByHash, or BindValue finds no channel.
uint32_t NameHash(const char* name, size_t length)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(length)));
}
}  // namespace

// The handle is the channel index that BindValue found on the mesh the renderer had at that time;
// it is not looked up again here.
float BlendShapeAnimationBinding::GetFloatValue(const BoundProperty& bound) const
{
    const SkinnedMeshRenderer* renderer = BoundRenderer(bound);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(static_cast<int>(bound.valueHandle)) : 0.0f;
}

void BlendShapeAnimationBinding::SetFloatValue(const BoundProperty& bound, float value) const
{
    if (SkinnedMeshRenderer* renderer = BoundRenderer(bound))
        renderer->SetBlendShapeWeight(static_cast<int>(bound.valueHandle), value);
}

bool BlendShapeAnimationBinding::ParseAttribute(const std::string& attribute, uint32_t flags,
                                                GenericBinding& outputBinding) const
{
    // Less one for the terminator. This relies on the prefix being an array, as sizeof a pointer
    // would give the wrong length.
    constexpr size_t kPrefixLength = sizeof(kAttributePrefix) - 1;
    // Curves of object references cannot hold a weight. An attribute shorter than the prefix
    // compares unequal, and on refusal the output binding is left untouched.
    if ((flags & kAnimationCurveIsPPtr) != 0 || attribute.compare(0, kPrefixLength, kAttributePrefix) != 0)
        return false;
    outputBinding.attribute = NameHash(attribute.c_str() + kPrefixLength, attribute.size() - kPrefixLength);
    return true;
}

// Turns the name hash into a channel index once, so that sampling needs no search. A target of
// another type, a missing mesh or an unknown hash gives -1 and leaves the handle unwritten.
int BlendShapeAnimationBinding::BindValue(Object& target, const GenericBinding& inputBinding,
                                          BoundProperty& bound) const
{
    auto* renderer = DynamicObjectCast<SkinnedMeshRenderer>(&target);
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    const int channel = mesh != nullptr ? mesh->GetBlendShapeChannelIndexByHash(inputBinding.attribute) : -1;
    if (channel < 0)
        return -1;
    bound.valueHandle = static_cast<uint32_t>(channel);
    return kAnimatedFloatValueKind;
}

// Replaces the index in a weight's property path with the channel's name, so the curve follows the
// name rather than the position. An empty string means the path is not a usable weight.
std::string BlendShapeAnimationBinding::SerializedPropertyPathToCurveAttribute(Object& target,
                                                                               const char* propertyPath) const
{
    constexpr size_t kPrefixLength = sizeof(kWeightPathPrefix) - 1;
    if (std::strncmp(propertyPath, kWeightPathPrefix, kPrefixLength) != 0)
        return std::string();
    char* end = nullptr;
    // Parsing stops at the first non-digit, so "3]" after the prefix gives 3, which is accepted if
    // the mesh has at least four channels.
    const long index = std::strtol(propertyPath + kPrefixLength, &end, 10);
    auto* renderer = DynamicObjectCast<SkinnedMeshRenderer>(&target);
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // An unmoved end pointer means no digits were read, which would otherwise pass as index 0. The
    // null test must precede the channel count, which reads the mesh.
    if (end == propertyPath + kPrefixLength || index < 0 || mesh == nullptr ||
        index >= mesh->GetBlendShapeChannelCount())
        return std::string();
    return std::string(kAttributePrefix) + mesh->GetBlendShapeChannelName(static_cast<int>(index));
}

std::string BlendShapeAnimationBinding::CurveAttributeToSerializedPropertyPath(const GenericBinding&) const
{
    // The attribute is the channel name's hash, not an index into the
    // weights, and without a target no channel can be found for it.
    return std::string();
}

void InitializeBlendShapeAnimationBinding()
{
    IAnimation* animation = GetIAnimation();
    // Without an animation module nothing is allocated, so a later call can still succeed.
    if (animation == nullptr || g_Binding != nullptr)
        return;
    g_Binding = LabelNewObject<BlendShapeAnimationBinding>(kMemAnimationId);
    animation->RegisterAnimationBinding(SkinnedMeshRenderer::kClassID, BlendShapeAnimationBinding::kBindingType,
                                        g_Binding);
}

void CleanupBlendShapeAnimationBinding()
{
    LabelDeleteObject(g_Binding, kMemAnimationId);
    // Clearing the pointer lets a later initialization create and register a new binding.
    g_Binding = nullptr;
}
