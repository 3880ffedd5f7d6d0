// Maskable graphics under masks: the mask depth they count, the stencil
// copies of their material they share, and when they give them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Shader.h"
#include "Managed/EngineUI/Mask.h"
#include "Managed/EngineUI/MaskInterfaces.h"
#include "Managed/EngineUI/MaskableGraphic.h"
#include "Managed/EngineUI/StencilMaterial.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace maskabletest
{
// A mask that clips while it is enabled, standing in for the mask component.
class EnabledMask : public MoxelEngine::MonoBehaviour, public MoxelEngine::UI::IMask
{
public:
    // Follows the component and its object together: switching either off takes this mask out of
    // the depth that graphics below it count. It sends no notice when that happens, so a test has
    // to call ParentMaskStateChanged itself.
    bool MaskEnabled() override { return isActiveAndEnabled(); }
};

// Counts the mask-state notices it gets.
class NoticeCounter : public MoxelEngine::MonoBehaviour, public MoxelEngine::UI::IMaskable
{
public:
    // Adds up over the object's whole life, including notices sent while a fixture is being built,
    // so tests compare against a value read just before the step they check.
    void ParentMaskStateChanged() override { ++notices; }
    int notices = 0;
};
}  // namespace maskabletest

OSTRAC_GAME_CLASS(maskabletest::EnabledMask, MoxelEngine::MonoBehaviour) { klass.Implements<MoxelEngine::UI::IMask>(); }
OSTRAC_GAME_CLASS(maskabletest::NoticeCounter, MoxelEngine::MonoBehaviour)
{
    klass.Implements<MoxelEngine::UI::IMaskable>();
}

namespace maskabletest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Material;
using MoxelEngine::Vector2;
using MoxelEngine::UI::MaskableGraphic;
using MoxelEngine::UI::StencilMaterial;
using ostrac::Ref;

class Maskables : public UIElementTest
{
protected:
    // The canvas and then m_Base are made in member order, before this body runs, so AddCanvas and
    // StencilReady cannot count on the scripts set up here.
    Maskables() : m_Canvas(AddCanvas("Canvas"))
    {
        ScriptFor(ostrac::ClassOf<MaskableGraphic>());
        ScriptFor(ostrac::ClassOf<EnabledMask>());
        ScriptFor(ostrac::ClassOf<NoticeCounter>());
        ScriptFor(ostrac::ClassOf<MoxelEngine::UI::Mask>());
    }

    // A chain of that many masked objects under the canvas; the last one.
    Ref<GameObject> Masks(int depth)
    {
        // Starts at the canvas's own object, so a depth of 0 returns that object and adds no mask.
        Ref<GameObject> parent = m_Canvas->gameObject();
        for (int i = 0; i < depth; ++i)
        {
            // Each new object hangs under the one before, so whatever is placed under the returned
            // object has all of them as ancestors.
            parent = Element("Mask", parent.Get(), nullptr);
            parent->AddComponent<EnabledMask>();
        }
        return parent;
    }
    // A material of a new shader of that name with the stencil reference, the
    // colour mask and, when asked, the stencil compare function among its properties.
    Ref<Material> StencilReady(const char* name, bool withCompare)
    {
        ::Shader& shader = ProduceNamedShader(name);
        // _Stencil and _ColorMask are declared either way; withCompare decides only about
        // _StencilComp. Tests can then tell a missing optional property from a material with no
        // stencil support.
        const std::string text = std::string("Shader \"") + name +
                                 "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {}" +
                                 (withCompare ? " _StencilComp (\"Compare\", Float) = 8" : "") +
                                 " _Stencil (\"ID\", Float) = 0 _ColorMask (\"Colour mask\", Float) = 15 }"
                                 " SubShader { Pass { } } }";
        ScopedShaderGlobals::SetShaderText(shader, text.c_str());
        return NewMaterial(name, name);
    }
    // A maskable graphic drawing with the base material set up once per test.
    Ref<MaskableGraphic> AddMaskable(GameObject* parent)
    {
        Ref<MaskableGraphic> graphic = Element("Masked", parent, "CanvasRenderer")->AddComponent<MaskableGraphic>();
        graphic->set_material(m_Base.Get());
        return graphic;
    }
    // Finds the cache entry by the identity of the copy, not of its base. A base material, or a
    // copy whose last hold was given back, yields null.
    static Ref<StencilMaterial::MatEntry> EntryOf(Material* copy)
    {
        StencilMaterial::EntryList& entries = StencilMaterial::Entries();
        for (int32_t i = 0; i < entries.Count(); ++i)
            if (entries[i]->customMat.Get() == copy)
                return entries[i];
        return nullptr;
    }
    static float NativeFloat(Material* material, const char* name)
    {
        return NativeOf<::Material>(material)->GetFloat(
            MoxelEngine::Shader::PropertyToID(ostrac::String::Create(name).Get()));
    }
    static int32_t StencilOf(Material* material)
    {
        Ref<StencilMaterial::MatEntry> entry = EntryOf(material);
        // 0 stands for no entry. It cannot be mistaken for a cached reference, because
        // StencilMaterial::Add hands out no copy for 0.
        return entry ? entry->stencilID : 0;
    }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<Material> m_Base = StencilReady("Test/Stencilled", true);
};

// The reference has one low bit set per mask, 2^depth - 1: one mask gives 1, two give 3, three
// give 7 and eight give 255. A ninth mask changes nothing, since the depth is capped at
// kMaxMaskDepth, so it shares 255 with the eighth.
TEST_F(Maskables, TheMaskDepthChoosesTheStencilReference)
{
    Ref<Material> base = m_Base;
    struct Case
    {
        int depth;
        int32_t stencil;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 3}, Case{3, 7}, Case{8, 255}, Case{9, 255}})
    {
        Ref<MaskableGraphic> graphic = AddMaskable(Masks(c.depth).Get());
        // GetStencilForGraphic returns the capped depth itself, while the reference made from it
        // is read from the cache entry of the drawn copy. With two masks the first is 2 and the
        // second 3.
        EXPECT_EQ(std::min(c.depth, MaskableGraphic::kMaxMaskDepth), graphic->GetStencilForGraphic()) << c.depth;
        Ref<Material> drawn = graphic->material();
        EXPECT_NE(base.Get(), drawn.Get()) << c.depth;
        EXPECT_EQ(c.stencil, StencilOf(drawn.Get())) << c.depth;
    }
}

TEST_F(Maskables, ADisabledMaskOrAnUnmaskableGraphicDrawsTheBaseMaterial)
{
    Ref<Material> base = m_Base;
    Ref<GameObject> maskObject = Masks(1);
    Ref<MaskableGraphic> graphic = AddMaskable(maskObject.Get());
    maskObject->GetComponent<EnabledMask>()->set_enabled(false);
    graphic->ParentMaskStateChanged();
    EXPECT_EQ(0, graphic->GetStencilForGraphic());
    EXPECT_EQ(base.Get(), graphic->material().Get()) << "depth 0 drew a stencil copy";

    maskObject->GetComponent<EnabledMask>()->set_enabled(true);
    graphic->ParentMaskStateChanged();
    EXPECT_NE(base.Get(), graphic->material().Get());
    // The mask is still on here; the flag alone takes the graphic back to its base material, and
    // no notice is needed.
    graphic->set_maskable(false);
    EXPECT_EQ(base.Get(), graphic->material().Get()) << "an unmaskable graphic was clipped";
}

TEST_F(Maskables, GraphicsUnderOneMaskShareOneCountedCopy)
{
    Ref<GameObject> maskObject = Masks(1);
    Ref<MaskableGraphic> first = AddMaskable(maskObject.Get());
    Ref<MaskableGraphic> second = AddMaskable(maskObject.Get());
    // Read before the first material() call, because that getter is what takes hold of a copy.
    // Both graphics have the same base and the same reference, so the list grows by one entry
    // whose count reaches 2.
    const int32_t entriesBefore = StencilMaterial::Entries().Count();
    Ref<Material> copy = first->material();
    ASSERT_EQ(copy.Get(), second->material().Get());
    EXPECT_EQ(2, EntryOf(copy.Get())->count);
    EXPECT_EQ(entriesBefore + 1, StencilMaterial::Entries().Count());

    first->set_enabled(false);
    EXPECT_EQ(1, EntryOf(copy.Get())->count);
    // An inactive graphic marked dirty still gives its copy back.
    second->gameObject()->SetActive(false);
    second->set_enabled(true);
    second->SetMaterialDirty();
    EXPECT_FALSE(EntryOf(copy.Get())) << "the last holder left the entry";
    EXPECT_EQ(entriesBefore, StencilMaterial::Entries().Count());
    // The entry is dropped at once, but the copy is looked at only after a frame has passed, when
    // its destruction has taken effect. The Ref still points at the script object, so EqualsNull
    // is used to ask whether it is destroyed.
    Frame();
    EXPECT_TRUE(MoxelEngine::Object::EqualsNull(copy.Get())) << "the copy outlived its last holder";
}

TEST_F(Maskables, CopiesChangeOnlyWhatTheBaseMaterialHas)
{
    // The widgets' test shader has neither stencil property.
    Ref<Material> plain = NewMaterial("Plain");
    // A material without the stencil reference is refused with a log message and a null result.
    // The null material and reference 0 below return null as well, so a caller has to check the
    // result before using it.
    EXPECT_FALSE(StencilMaterial::Add(plain.Get(), 1));
    EXPECT_EQ(1u, m_Log.Count("Material Plain doesn't have stencil properties")) << m_Log.Text();
    EXPECT_FALSE(StencilMaterial::Add(nullptr, 1));
    EXPECT_FALSE(StencilMaterial::Add(m_Base.Get(), 0));

    Ref<Material> base = m_Base;
    Ref<Material> copy = StencilMaterial::Add(base.Get(), 3);
    ASSERT_TRUE(copy);
    EXPECT_EQ("Stencil 3 (Test/Stencilled)", std::string(copy->name()->ToUtf8()));
    EXPECT_EQ(3, static_cast<int32_t>(NativeFloat(copy.Get(), "_Stencil")));
    EXPECT_EQ(MoxelEngine::UI::kStencilCompareEqual, static_cast<int32_t>(NativeFloat(copy.Get(), "_StencilComp")));

    // Without a compare property only the reference changes.
    Ref<Material> referenceOnly = StencilReady("Test/ReferenceOnly", false);
    Ref<Material> referenceCopy = StencilMaterial::Add(referenceOnly.Get(), 1);
    ASSERT_TRUE(referenceCopy);
    EXPECT_EQ(1, static_cast<int32_t>(NativeFloat(referenceCopy.Get(), "_Stencil")));
    EXPECT_FALSE(referenceCopy->HasProperty(ostrac::String::Create("_StencilComp")));
    StencilMaterial::Remove(referenceCopy.Get());

    // Taken after the reference-only copy was given back and while the copy for 3 is still held.
    // The base material and null match no entry and leave the number alone, and the final Remove
    // takes it down by one.
    const int32_t entries = StencilMaterial::Entries().Count();
    StencilMaterial::Remove(base.Get());
    StencilMaterial::Remove(nullptr);
    EXPECT_EQ(entries, StencilMaterial::Entries().Count()) << "removing an unknown material changed the cache";
    StencilMaterial::Remove(copy.Get());
    EXPECT_EQ(entries - 1, StencilMaterial::Entries().Count());
}
// A mask on a maskable graphic under the canvas, a maskable child under it,
// and a notice counter on each.
class Masks : public Maskables
{
protected:
    // The mask is enabled from the start and the child is already under it, so each test begins
    // with a child at depth 1. Inside this class the name Masks means the class and hides the
    // chain helper of Maskables.
    Masks()
    {
        m_MaskObject = Element("MaskObject", m_Canvas->gameObject().Get(), "CanvasRenderer");
        m_MaskGraphic = m_MaskObject->AddComponent<MaskableGraphic>();
        m_MaskGraphic->set_material(m_Base.Get());
        m_OwnCounter = m_MaskObject->AddComponent<NoticeCounter>();
        m_Mask = m_MaskObject->AddComponent<MoxelEngine::UI::Mask>();
        m_Child = AddMaskable(m_MaskObject.Get());
        m_ChildCounter = m_Child->gameObject()->AddComponent<NoticeCounter>();
    }
    bool RendererIsMask() { return NativeOf<UI::CanvasRenderer>(m_MaskGraphic->canvasRenderer().Get())->IsMask(); }

    Ref<GameObject> m_MaskObject;
    Ref<MaskableGraphic> m_MaskGraphic;
    Ref<NoticeCounter> m_OwnCounter;
    Ref<MoxelEngine::UI::Mask> m_Mask;
    Ref<MaskableGraphic> m_Child;
    Ref<NoticeCounter> m_ChildCounter;
};

int s_MaterialMarks = 0;
void CountMaterialMark() { ++s_MaterialMarks; }

TEST_F(Masks, TheMaskGraphicDrawsThroughACopyWithColourWritesOnOrOff)
{
    EXPECT_TRUE(RendererIsMask());
    Ref<Material> shown = m_MaskGraphic->materialForRendering();
    EXPECT_EQ("Mask  (Test/Stencilled)", std::string(shown->name()->ToUtf8()));
    EXPECT_EQ(MoxelEngine::UI::kColorMaskAll, static_cast<int32_t>(NativeFloat(shown.Get(), "_ColorMask")));
    EXPECT_EQ(1, m_Child->GetStencilForGraphic());

    using Action = MoxelEngine::Events::MoxelAction<>;
    Ref<Action> counting = Action::Create(&CountMaterialMark);
    m_MaskGraphic->RegisterDirtyMaterialCallback(counting.Get());
    s_MaterialMarks = 0;
    // A new mask already shows its graphic, so setting true is no change and must not mark the
    // material; setting false afterwards marks it once.
    m_Mask->set_showMaskGraphic(true);
    EXPECT_EQ(0, s_MaterialMarks) << "the same value marked the material";
    m_Mask->set_showMaskGraphic(false);
    EXPECT_EQ(1, s_MaterialMarks);
    Ref<Material> hidden = m_MaskGraphic->materialForRendering();
    EXPECT_EQ(MoxelEngine::UI::kColorMaskNone, static_cast<int32_t>(NativeFloat(hidden.Get(), "_ColorMask")));
    EXPECT_TRUE(m_Mask->MaskEnabled()) << "an invisible mask still clips";

    // Without a colour mask the copy draws unchanged, with a warning.
    m_MaskGraphic->set_material(NewMaterial("Plain").Get());
    m_MaskGraphic->materialForRendering();
    EXPECT_EQ(1u, m_Log.Count("doesn't have color mask")) << m_Log.Text();
}

TEST_F(Masks, DisablingTheMaskClearsItsFlagAndCopyAndTellsOnlyItsDescendants)
{
    Ref<Material> copy = m_MaskGraphic->materialForRendering();
    const int ownBefore = m_OwnCounter->notices;
    const int childBefore = m_ChildCounter->notices;
    m_Mask->set_enabled(false);
    EXPECT_FALSE(RendererIsMask());
    EXPECT_EQ(childBefore + 1, m_ChildCounter->notices);
    EXPECT_EQ(ownBefore, m_OwnCounter->notices) << "a maskable on the mask's own object was told";
    // No notice by hand is needed here: the Mask component tells its children, and the child has
    // already dropped to depth 0 and its base material.
    EXPECT_EQ(0, m_Child->GetStencilForGraphic());
    EXPECT_EQ(m_Base.Get(), m_Child->material().Get());
    Frame();
    EXPECT_TRUE(MoxelEngine::Object::EqualsNull(copy.Get())) << "the disabled mask kept its copy";
}

TEST_F(Masks, PointsOutsideTheMaskAreRefusedForEveryGraphicUnderIt)
{
    const Vector2 inside(0, 0);
    const Vector2 outside(200, 0);
    EXPECT_TRUE(m_Child->Raycast(inside, nullptr));
    EXPECT_FALSE(m_Child->Raycast(outside, nullptr));
    // The same point is tried again with the mask off. The refusal of points does not depend on
    // the mask being enabled, unlike the stencil depth, which falls to 0.
    m_Mask->set_enabled(false);
    EXPECT_FALSE(m_Child->Raycast(outside, nullptr)) << "a disabled mask let an outside point through";
}
}  // namespace
}  // namespace maskabletest
