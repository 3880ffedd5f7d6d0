// The renderer's two animation bindings: which attribute names they accept
// and how they encode them, material slots swapped by object-reference
// curves, shader properties driven through the property block (read from
// the materials where the block has none), colours in linear space, and
// the emission colour handed to realtime GI.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
using Binding = RendererMaterialAnimationBinding;

// The GI kit does not run here: the emission hand-offs are recorded.
class RecordingEnlighten final : public IEnlighten
{
public:
    // Keeps the instance id and a copy of the colour, so a record does not depend on the renderer
    // staying alive. Returning true reports the hand-off as accepted.
    bool SetRendererEmissionColor(Renderer* renderer, const ColorRGBAf& color) override
    {
        calls.push_back(Call{renderer->GetInstanceID(), color});
        return true;
    }
    bool RendererMaterialsChanged(int32_t) override { return false; }
    struct Call
    {
        int32_t renderer;
        ColorRGBAf color;
    };
    std::vector<Call> calls;
};

// The animation module present while the renderer class sets up its bindings.
class RendererAnimationBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        // The module must be set before the bindings are initialised, because initialising without
        // one registers nothing.
        SetIAnimation(&m_Animation);
        InitializeRendererAnimationBindings();
        m_Slots = m_Animation.FindBinding(Renderer::kClassID, RendererAnimationBinding::kBindingType);
        m_Properties = m_Animation.FindBinding(Renderer::kClassID, Binding::kBindingType);
        // The tests dereference both pointers without checking them, so a missing binding has to
        // stop the test here.
        ASSERT_NE(nullptr, m_Slots);
        ASSERT_NE(nullptr, m_Properties);
    }
    void TearDown() override
    {
        // Cleaned up while the module is still set. The remaining calls undo what single tests
        // install, even when a failed ASSERT ended a test early.
        CleanupRendererAnimationBindings();
        SetIAnimation(nullptr);
        SetIEnlighten(nullptr);
        SetActiveColorSpaceQuery(nullptr);
    }

    // Parsed and bound against the renderer.
    BoundProperty Bind(const IAnimationBinding& binding, const char* attribute, uint32_t flags, Renderer& renderer,
                       int expectedKind)
    {
        // Parsing needs just the attribute text and flags, while binding also needs the renderer.
        // EXPECT is used because the fatal ASSERT macros do not compile in a function that returns
        // a value.
        GenericBinding parsed;
        EXPECT_TRUE(binding.ParseAttribute(attribute, flags, parsed)) << attribute;
        BoundProperty bound;
        EXPECT_EQ(expectedKind, binding.BindValue(renderer, parsed, bound)) << attribute;
        // The later get and set calls receive the bound property alone, so this is how they find
        // the renderer.
        bound.targetObject = &renderer;
        return bound;
    }

    KinetraAnimation m_Animation;
    // Both pointers come from the module's lookup and are not destroyed by the fixture.
    IAnimationBinding* m_Slots = nullptr;
    IAnimationBinding* m_Properties = nullptr;
};

TEST_F(RendererAnimationBindings, MaterialPropertyNamesEncodeHashComponentAndKind)
{
    struct Case
    {
        const char* attribute;
        bool accepted;
        const char* property;
        uint32_t component, kind;
    };
    // The letter after the last dot gives component and kind: r to a and x to w both count 0 to 3,
    // so "_Color.a" and "_Offset.w" share component 3 and differ in kind. No suffix means a float.
    // An unknown letter, two letters or an empty suffix is refused, as is any prefix other than
    // "material.".
    const Case cases[] = {
        {"material._Color.a", true, "_Color", 3, Binding::kColorComponent},
        {"material._Color.r", true, "_Color", 0, Binding::kColorComponent},
        {"material._Offset.y", true, "_Offset", 1, Binding::kVectorComponent},
        {"material._Offset.w", true, "_Offset", 3, Binding::kVectorComponent},
        {"material._Glossiness", true, "_Glossiness", 0, Binding::kFloat},
        {"material._Color.q", false, "", 0, 0},
        {"material._Color.rg", false, "", 0, 0},
        {"material._Color.", false, "", 0, 0},
        {"materials._Color.r", false, "", 0, 0},
        {"_Color.r", false, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        GenericBinding binding;
        ASSERT_EQ(c.accepted, m_Properties->ParseAttribute(c.attribute, 0, binding)) << c.attribute;
        if (c.accepted)
        {
            EXPECT_EQ(Binding::EncodeAttribute(CRC28(c.property), c.component, c.kind), binding.attribute)
                << c.attribute;
        }
    }
    GenericBinding binding;
    // The same name is accepted above with flags 0. An object-reference curve cannot drive a
    // shader property.
    EXPECT_FALSE(m_Properties->ParseAttribute("material._Glossiness", kAnimationCurveIsPPtr, binding));
    // The kind sits in the top two bits: 3 shifted left by 30 is 0xC0000000, and component 0 adds
    // nothing to the hash.
    EXPECT_EQ(0xC0000000u | CRC28("_Color"), Binding::EncodeAttribute(CRC28("_Color"), 0, 3));
}

TEST_F(RendererAnimationBindings, MaterialSlotsComeFromObjectReferenceCurvesOnly)
{
    struct Case
    {
        const char* attribute;
        uint32_t flags;
        bool accepted;
        uint32_t index;
    };
    // The index must be plain digits filling the brackets, up to 2147483647, the largest 32-bit
    // signed value; one more is refused rather than wrapped. Signs, blanks, trailing letters and
    // empty brackets fail, and so does a valid name without the object-reference flag.
    const Case cases[] = {
        {"m_Materials.Array.data[2]", kAnimationCurveIsPPtr, true, 2},
        {"m_Materials.Array.data[0]", kAnimationCurveIsPPtr, true, 0},
        {"m_Materials.Array.data[2147483647]", kAnimationCurveIsPPtr, true, 2147483647u},
        {"m_Materials.Array.data[2]", 0, false, 0},
        {"m_Materials.Array.data", kAnimationCurveIsPPtr, false, 0},
        {"m_Materials.Array.data[-1]", kAnimationCurveIsPPtr, false, 0},
        {"m_Materials.Array.data[-2]", kAnimationCurveIsPPtr, false, 0},
        {"m_Materials.Array.data[2147483648]", kAnimationCurveIsPPtr, false, 0},
        {"m_Materials.Array.data[]", kAnimationCurveIsPPtr, false, 0},
        {"m_Materials.Array.data[1x]", kAnimationCurveIsPPtr, false, 0},
        {"m_Materials.Array.data[ 1]", kAnimationCurveIsPPtr, false, 0},
        {"x_Materials.Array.data[1]", kAnimationCurveIsPPtr, false, 0},
    };
    for (const Case& c : cases)
    {
        GenericBinding binding;
        ASSERT_EQ(c.accepted, m_Slots->ParseAttribute(c.attribute, c.flags, binding)) << c.attribute;
        if (c.accepted)
        {
            EXPECT_EQ(c.index, binding.attribute) << c.attribute;
        }
    }

    RendererObject object;
    Renderer& renderer = object.Renderer();
    renderer.SetMaterialCount(2);
    renderer.SetMaterialAt(11, 1);
    const BoundProperty second = Bind(*m_Slots, "m_Materials.Array.data[1]", kAnimationCurveIsPPtr, renderer, 21);
    // The handle is the slot number itself.
    EXPECT_EQ(1u, second.valueHandle);
    EXPECT_EQ(11, m_Slots->GetPPtrValue(second));
    m_Slots->SetPPtrValue(second, 12);
    EXPECT_EQ(12, renderer.GetMaterial(1).GetInstanceID());
    // Past the list: nothing written, 0 read.
    const BoundProperty fourth = Bind(*m_Slots, "m_Materials.Array.data[3]", kAnimationCurveIsPPtr, renderer, 21);
    m_Slots->SetPPtrValue(fourth, 13);
    EXPECT_EQ(0, m_Slots->GetPPtrValue(fourth));
    EXPECT_EQ(2, renderer.GetMaterialCount());
    // An object reference has no float value, so the float getter answers 0.
    EXPECT_EQ(0.0f, m_Slots->GetFloatValue(second));
}

TEST_F(RendererAnimationBindings, PropertiesGoThroughTheBlockAndFallBackToTheMaterials)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    const int glossiness = GetPropertyNameIndex("_Glossiness");
    ScopedShaderGlobals shaderGlobals;
    Shader* shader = ProduceObject<Shader>();
    ScopedShaderGlobals::SetShaderText(
        *shader, "Shader \"Gloss\" { Properties { _Glossiness (\"G\", Float) = 0 } SubShader { Pass { } } }");
    Material* material = Material::CreateMaterial(shader, 0);
    ASSERT_NE(nullptr, material);
    material->SetFloat(glossiness, 0.75f);
    renderer.SetMaterialCount(2);
    // Slot 0 stays empty, so the search for a material that has the property must pass over it.
    renderer.SetMaterialAt(material->GetInstanceID(), 1);

    const BoundProperty gloss = Bind(*m_Properties, "material._Glossiness", 0, renderer, kAnimatedFloatValueKind);
    // The name index occupies the kNameMask bits of the handle, so both sides are masked before
    // comparing.
    EXPECT_EQ(static_cast<uint32_t>(glossiness) & Binding::kNameMask, gloss.valueHandle & Binding::kNameMask);
    // No block yet: the first material that has the property answers.
    EXPECT_EQ(0.75f, m_Properties->GetFloatValue(gloss));
    // Reading through to the material must not create a block.
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    // The first write creates the block, whose value then hides the material's 0.75.
    m_Properties->SetFloatValue(gloss, 0.25f);
    ASSERT_NE(nullptr, renderer.GetCustomProperties());
    EXPECT_EQ(0.25f, m_Properties->GetFloatValue(gloss));
    EXPECT_NE(ShaderPropertyBlock::kEmptyHash, renderer.GetCustomProperties()->GetHash());
    // The shared material keeps its value; the animation changes this renderer alone.
    EXPECT_EQ(0.75f, material->GetFloat(glossiness));

    // Called for its side effect. The parsed attribute carries a hash, and binding can turn it
    // back into a name index only if the name is already registered.
    GetPropertyNameIndex("_Offset");
    const BoundProperty offsetY = Bind(*m_Properties, "material._Offset.y", 0, renderer, kAnimatedFloatValueKind);
    m_Properties->SetFloatValue(offsetY, 3.0f);
    EXPECT_EQ(3.0f, m_Properties->GetFloatValue(offsetY));
    const Vector4f* offset = renderer.GetCustomProperties()->FindVector(GetPropertyNameIndex("_Offset"));
    ASSERT_NE(nullptr, offset);
    // One component is written. The others start at 0, since neither the block nor a material had
    // a value for this name.
    EXPECT_EQ(Vector4f(0.0f, 3.0f, 0.0f, 0.0f), *offset);

    // Neither the block nor a material has it.
    GetPropertyNameIndex("_Cutoff");
    const BoundProperty cutoff = Bind(*m_Properties, "material._Cutoff", 0, renderer, kAnimatedFloatValueKind);
    // The name is known but has no value anywhere, which differs from an unbound name although
    // both read as 0.
    EXPECT_NE(Binding::kUnboundName, cutoff.valueHandle & Binding::kNameMask);
    EXPECT_EQ(0.0f, m_Properties->GetFloatValue(cutoff));
    DestroySingleObject(material);
    DestroySingleObject(shader);
}

TEST_F(RendererAnimationBindings, AHashNoNameHasNeverReachesTheBlock)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    // The name is not registered beforehand, so its hash leads to no index. Binding still reports
    // the float kind, and the handle carries kUnboundName instead.
    const BoundProperty unknown =
        Bind(*m_Properties, "material._NoShaderHasThisName.b", 0, renderer, kAnimatedFloatValueKind);
    EXPECT_EQ(Binding::kUnboundName, unknown.valueHandle & Binding::kNameMask);
    m_Properties->SetFloatValue(unknown, 1.0f);
    // The write is dropped before a block is even created.
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    EXPECT_EQ(0.0f, m_Properties->GetFloatValue(unknown));
}

TEST_F(RendererAnimationBindings, ALinearColourReadsBackAsSet)
{
    // The unary plus turns the lambda into a plain function pointer.
    SetActiveColorSpaceQuery(+[]() -> int32_t { return kActiveColorSpaceLinear; });
    RendererObject object;
    Renderer& renderer = object.Renderer();
    const int color = GetPropertyNameIndex("_Color");
    const BoundProperty red = Bind(*m_Properties, "material._Color.r", 0, renderer, kAnimatedFloatValueKind);
    const BoundProperty alpha = Bind(*m_Properties, "material._Color.a", 0, renderer, kAnimatedFloatValueKind);
    // The conversion's exponents are the engine's five-digit constants, so a
    // round trip is good to about one part in 10^5, not to float precision.
    for (float value : {0.02f, 0.5f, 0.9f, 2.0f})
    {
        m_Properties->SetFloatValue(red, value);
        // Written between the setting and the reading of red, so red must survive a change to
        // another component of the same colour.
        m_Properties->SetFloatValue(alpha, value);
        EXPECT_NEAR(value, m_Properties->GetFloatValue(red), 1e-4f * value);
        EXPECT_NEAR(value, m_Properties->GetFloatValue(alpha), 1e-4f * value);
    }
    // Stored linearised: 0.5 in sRGB is about 0.214 in linear space.
    m_Properties->SetFloatValue(red, 0.5f);
    // Reads the block directly, without the conversion back: ((0.5 + 0.055) / 1.055) to the power
    // 2.4 is about 0.21404.
    EXPECT_NEAR(0.21404f, renderer.GetCustomProperties()->FindVector(color)->x, 1e-4f);
}

TEST_F(RendererAnimationBindings, EmissionBlueReachesRealtimeGIOnlyWithARealtimeLightmap)
{
    RecordingEnlighten enlighten;
    SetIEnlighten(&enlighten);
    RendererObject object;
    Renderer& renderer = object.Renderer();
    const BoundProperty red = Bind(*m_Properties, "material._EmissionColor.r", 0, renderer, kAnimatedFloatValueKind);
    const BoundProperty blue = Bind(*m_Properties, "material._EmissionColor.b", 0, renderer, kAnimatedFloatValueKind);
    struct Case
    {
        int realtimeLightmapIndex;
        bool handedOver;
    };
    // -1 and 0xFFFE count as having no realtime lightmap. 0xFFFD and 0 are real indexes and lead
    // to a hand-off.
    const Case cases[] = {{-1, false}, {0xFFFE, false}, {0xFFFD, true}, {0, true}};
    for (const Case& c : cases)
    {
        enlighten.calls.clear();
        renderer.SetLightmapIndex(1, c.realtimeLightmapIndex);
        m_Properties->SetFloatValue(red, 0.5f);
        EXPECT_TRUE(enlighten.calls.empty()) << "red, index " << c.realtimeLightmapIndex;
        // Blue triggers the hand-off, which carries the whole colour. Red is written first so that
        // its 0.5 is already in the block when the call is made.
        m_Properties->SetFloatValue(blue, 0.25f);
        // Must be an ASSERT, since the checks below read the first call.
        ASSERT_EQ(c.handedOver ? 1u : 0u, enlighten.calls.size()) << c.realtimeLightmapIndex;
        if (c.handedOver)
        {
            EXPECT_EQ(renderer.GetInstanceID(), enlighten.calls[0].renderer);
            EXPECT_EQ(0.5f, enlighten.calls[0].color.r);
            EXPECT_EQ(0.25f, enlighten.calls[0].color.b);
        }
    }
    // Without the GI module nothing is handed over, and the block still changes.
    SetIEnlighten(nullptr);
    m_Properties->SetFloatValue(blue, 0.75f);
    EXPECT_EQ(0.75f, m_Properties->GetFloatValue(blue));
}

TEST(RendererAnimationBindingRegistration, NothingIsMadeWithoutTheAnimationModule)
{
    // A plain TEST instead of the fixture, whose SetUp would install a module. An earlier test
    // that left one set would make the next call register its bindings there.
    ASSERT_EQ(nullptr, GetIAnimation());
    InitializeRendererAnimationBindings();
    KinetraAnimation animation;
    SetIAnimation(&animation);
    InitializeRendererAnimationBindings();
    // Exactly two registrations: the call without a module left nothing behind and did not block
    // the second call.
    ASSERT_EQ(2u, animation.GetRegistrations().size());
    EXPECT_EQ(25, animation.GetRegistrations()[0].classID);
    EXPECT_EQ(21, animation.GetRegistrations()[0].bindingType);
    EXPECT_EQ(22, animation.GetRegistrations()[1].bindingType);
    // The animation object is local, so the bindings are cleaned up and the module pointer cleared
    // before it goes out of scope.
    CleanupRendererAnimationBindings();
    SetIAnimation(nullptr);
}
}  // namespace
