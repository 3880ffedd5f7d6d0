// Parsing, binding, reading and writing of the renderers' animated
// material slots and material properties.
#include "Runtime/Renderers/RendererAnimationBinding.h"

#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// The column count handed to both component setters: a write to one component addresses a full
// four-component value.
constexpr int kVectorColumns = 4;
// The realtime lightmap indices from here up mean "no realtime lightmap".
constexpr uint16_t kFirstNonRealtimeLightmapIndex = 0xFFFE;
// The third component, blue in a colour. Emission is handed on when this one is written, so a clip
// driving r, g and b causes one hand-over per pass instead of three.
constexpr int kEmissionComponent = 2;

// Besides holding the binding, a non-null value here marks that registration has been done;
// InitializeRendererAnimationBindings tests it.
RendererAnimationBinding* g_MaterialSlotBinding = nullptr;
RendererMaterialAnimationBinding* g_MaterialPropertyBinding = nullptr;
FastPropertyName g_EmissionColor;

// Null when the bound target is missing or is not a Renderer; the callers test for that before
// they touch it.
Renderer* BoundRenderer(const BoundProperty& bound) { return DynamicObjectCast<Renderer>(bound.targetObject); }

float ColorComponent(const ColorRGBAf& color, uint32_t component)
{
    const float values[] = {color.r, color.g, color.b, color.a};
    // The mask keeps the index within the four entries whatever the caller passes.
    return values[component & 3];
}

float VectorComponent(const Vector4f& vector, uint32_t component)
{
    const float values[] = {vector.x, vector.y, vector.z, vector.w};
    return values[component & 3];
}

struct MaterialProperty
{
    int nameID;
    uint32_t component;
    uint32_t kind;
    bool bound;
};

// Undoes the packing that BindValue leaves in the handle: the name ID in the low bits, the
// component above it, and the kind in everything from kKindShift up. The kind is not masked, so
// callers must be ready for values other than the three known ones.
MaterialProperty DecodeHandle(uint32_t handle)
{
    const uint32_t name = handle & RendererMaterialAnimationBinding::kNameMask;
    return MaterialProperty{static_cast<int>(name), (handle >> RendererMaterialAnimationBinding::kComponentShift) & 3u,
                            handle >> RendererMaterialAnimationBinding::kKindShift,
                            name != RendererMaterialAnimationBinding::kUnboundName};
}

// The component letters in component order: colours r, g, b, a; vectors x, y, z, w.
bool ParseComponent(char letter, uint32_t& component, uint32_t& kind)
{
    static constexpr char kColorLetters[] = "rgba";
    static constexpr char kVectorLetters[] = "xyzw";
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The two letter sets share no letter, so one letter settles both results: 'b' gives
        // component 2 of a colour and 'z' component 2 of a vector.
        if (letter == kColorLetters[i] || letter == kVectorLetters[i])
        {
            component = i;
            kind = letter == kColorLetters[i] ? RendererMaterialAnimationBinding::kColorComponent
                                              : RendererMaterialAnimationBinding::kVectorComponent;
            return true;
        }
    }
    return false;
}

// A plain decimal of at least one digit that fits int32, closed by "]".
bool ParseSlotIndex(const char* text, uint32_t& index)
{
    uint64_t value = 0;
    const char* at = text;
    while (*at >= '0' && *at <= '9')
    {
        value = value * 10 + static_cast<uint64_t>(*at - '0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        // "2147483647]" passes and "2147483648]" is refused.
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        ++at;
    }
    // The first test refuses text without a digit, such as "]". For "12]" the loop builds 1, then
    // 12, and stops at the bracket. The output is written only on success.
    if (at == text || *at != ']')
        return false;
    index = static_cast<uint32_t>(value);
    return true;
}

void HandOverEmission(Renderer& renderer, const ShaderPropertyBlock& block)
{
    // Indices 0xFFFE and 0xFFFF both stop here, so a renderer without a realtime lightmap never
    // reaches the lighting system.
    if (renderer.GetRealtimeLightmapIndexInt() >= kFirstNonRealtimeLightmapIndex)
        return;
    IEnlighten* enlighten = GetIEnlighten();
    ColorRGBAf emission;
    // The whole colour is read back from the block, because the caller has just one component at
    // hand.
    if (enlighten != nullptr && block.GetColor(g_EmissionColor.index, emission))
        enlighten->SetRendererEmissionColor(&renderer, emission);
}
}  // namespace

void RendererAnimationBinding::SetPPtrValue(const BoundProperty& bound, int32_t instanceID) const
{
    Renderer* renderer = BoundRenderer(bound);
    // The slot is checked on each write, since the material list may have shrunk after binding. A
    // curve for a slot that is gone has no effect and does not grow the list.
    if (renderer != nullptr && bound.valueHandle < static_cast<uint32_t>(renderer->GetMaterialCount()))
        renderer->SetMaterialAt(instanceID, static_cast<int>(bound.valueHandle));
}

int32_t RendererAnimationBinding::GetPPtrValue(const BoundProperty& bound) const
{
    const Renderer* renderer = BoundRenderer(bound);
    // Instance ID 0 stands for no material, both for a missing renderer and for a slot past the
    // end.
    if (renderer == nullptr || bound.valueHandle >= static_cast<uint32_t>(renderer->GetMaterialCount()))
        return 0;
    return renderer->GetMaterial(static_cast<int>(bound.valueHandle)).GetInstanceID();
}

bool RendererAnimationBinding::ParseAttribute(const std::string& attribute, uint32_t flags,
                                              GenericBinding& outputBinding) const
{
    constexpr size_t kPrefixLength = sizeof(kMaterialSlotPrefix) - 1;
    // This binding takes only object reference curves, and the material property binding refuses
    // exactly those, so the two never claim the same curve.
    if ((flags & kAnimationCurveIsPPtr) == 0 || attribute.compare(0, kPrefixLength, kMaterialSlotPrefix) != 0)
        return false;
    uint32_t index = 0;
    if (!ParseSlotIndex(attribute.c_str() + kPrefixLength, index))
        return false;
    outputBinding.attribute = index;
    return true;
}

int RendererAnimationBinding::BindValue(Object&, const GenericBinding& inputBinding, BoundProperty& bound) const
{
    // The parsed slot number is itself the handle, with nothing to look up. The class ID returned
    // tells the caller what kind of object the curve's values refer to.
    bound.valueHandle = inputBinding.attribute;
    return Material::kClassID;
}

// Turns the text after the prefix into a name hash, a component and a kind. "_Cutoff" has no dot
// and becomes a float with component 0; "_Color.r" becomes the hash of "_Color", component 0 and
// the colour kind.
bool RendererMaterialAnimationBinding::ParseAttribute(const std::string& attribute, uint32_t flags,
                                                      GenericBinding& outputBinding) const
{
    constexpr size_t kPrefixLength = sizeof(kMaterialPrefix) - 1;
    if ((flags & kAnimationCurveIsPPtr) != 0 || attribute.compare(0, kPrefixLength, kMaterialPrefix) != 0)
        return false;
    const std::string rest = attribute.substr(kPrefixLength);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        outputBinding.attribute = EncodeAttribute(CRC28(rest.c_str()), 0, kFloat);
        return true;
    }
    // Exactly one letter must follow the first dot. "_Color.r" has size 8 with its dot at 6 and
    // passes; "_Color.rg" has size 9 and is refused.
    if (rest.size() != dot + 2)
        return false;
    uint32_t component = 0, kind = 0;
    if (!ParseComponent(rest[dot + 1], component, kind))
        return false;
    outputBinding.attribute = EncodeAttribute(CRC28(rest.substr(0, dot).c_str()), component, kind);
    return true;
}

int RendererMaterialAnimationBinding::BindValue(Object&, const GenericBinding& inputBinding, BoundProperty& bound) const
{
    int nameID = FastPropertyName::kNotInitialized;
    // The binding carries a hash of the name, while the property block is keyed by name ID, so the
    // translation is done once here instead of on every write. A name still unknown at this point
    // gets kUnboundName, and reads and writes through this handle then do nothing until it is
    // bound again.
    FindPropertyNameIDByCRC28(nameID, inputBinding.attribute & kNameMask);
    const uint32_t name = nameID == FastPropertyName::kNotInitialized ? kUnboundName : static_cast<uint32_t>(nameID);
    // Only the name bits are swapped; the component and kind bits pass through as ParseAttribute
    // packed them.
    bound.valueHandle = (name & kNameMask) | (inputBinding.attribute & ~kNameMask);
    return kAnimatedFloatValueKind;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundProperty& bound, float value) const
{
    Renderer* renderer = BoundRenderer(bound);
    const MaterialProperty property = DecodeHandle(bound.valueHandle);
    // A name no registered property has never reaches the block.
    if (renderer == nullptr || !property.bound)
        return;
    // Asked for after the checks, because GetPropertyBlock creates the block on first use and an
    // unusable binding should not give a renderer one.
    ShaderPropertyBlock& block = renderer->GetPropertyBlock();
    const int component = static_cast<int>(property.component);
    switch (property.kind)
    {
    case kVectorComponent:
        block.SetComponent(property.nameID, kVectorColumns, component, value);
        break;
    case kColorComponent:
        block.SetColorComponent(property.nameID, kVectorColumns, component, value);
        break;
    case kFloat:
        block.SetFloat(property.nameID, value);
        break;
    default:
        return;
    }
    // The hash describes the block's contents, so it has to be recomputed after each write.
    block.ComputeHash();
    // Comes after the write, as HandOverEmission reads the colour from the block. A float property
    // decodes to component 0 and never gets this far.
    if (component == kEmissionComponent && property.nameID == g_EmissionColor.index)
        HandOverEmission(*renderer, block);
}

// Looks where SetFloatValue writes first, then in the materials. The result is the animated value
// if there is one, else that of the first material with the property, else 0.
float RendererMaterialAnimationBinding::GetFloatValue(const BoundProperty& bound) const
{
    const Renderer* renderer = BoundRenderer(bound);
    const MaterialProperty property = DecodeHandle(bound.valueHandle);
    // Relies on kFloat being the highest kind: a larger value would otherwise fall into the float
    // branch below.
    if (renderer == nullptr || !property.bound || property.kind > kFloat)
        return 0.0f;
    // GetCustomProperties is used rather than GetPropertyBlock, so that reading does not create a
    // block.
    if (const ShaderPropertyBlock* block = renderer->GetCustomProperties())
    {
        if (property.kind == kVectorComponent)
        {
            if (const Vector4f* vector = block->FindVector(property.nameID))
                return VectorComponent(*vector, property.component);
        }
        else if (property.kind == kColorComponent)
        {
            // Written through SetColorComponent, which converts every
            // component, alpha included: read back the same way.
            if (const Vector4f* vector = block->FindVector(property.nameID))
            {
                const float value = VectorComponent(*vector, property.component);
                return IsActiveColorSpaceLinear() ? LinearToGammaSpace(value) : value;
            }
        }
        else if (const float* found = block->FindFloat(property.nameID))
        {
            return *found;
        }
    }
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        auto* material = DynamicObjectCast<Material>(InstanceIDToObject(renderer->GetMaterial(i).GetInstanceID()));
        // Empty slots and materials without the property are passed over, so the answer can come
        // from any slot, not just the first.
        if (material == nullptr || !material->HasProperty(property.nameID))
            continue;
        if (property.kind == kFloat)
            return material->GetFloat(property.nameID);
        return ColorComponent(material->GetColor(property.nameID), property.component);
    }
    return 0.0f;
}

void InitializeRendererAnimationBindings()
{
    g_EmissionColor.Init("_EmissionColor");
    IAnimation* animation = GetIAnimation();
    // Without the animation module nothing is created and both pointers stay null. A second call
    // stops here too, so the bindings are registered once.
    if (animation == nullptr || g_MaterialSlotBinding != nullptr)
        return;
    g_MaterialSlotBinding = LabelNewObject<RendererAnimationBinding>(kMemAnimationId);
    g_MaterialPropertyBinding = LabelNewObject<RendererMaterialAnimationBinding>(kMemAnimationId);
    animation->RegisterAnimationBinding(Renderer::kClassID, RendererAnimationBinding::kBindingType,
                                        g_MaterialSlotBinding);
    animation->RegisterAnimationBinding(Renderer::kClassID, RendererMaterialAnimationBinding::kBindingType,
                                        g_MaterialPropertyBinding);
}

void CleanupRendererAnimationBindings()
{
    LabelDeleteObject(g_MaterialSlotBinding, kMemAnimationId);
    LabelDeleteObject(g_MaterialPropertyBinding, kMemAnimationId);
    // Clearing the pointers also resets the mark tested at initialization, so a later
    // InitializeRendererAnimationBindings creates and registers new bindings.
    g_MaterialSlotBinding = nullptr;
    g_MaterialPropertyBinding = nullptr;
}
