// Canvas renderers: what marks them dirty, the mask materials they derive
// and destroy, whole quads only, and moving between canvases.
#include <gtest/gtest.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/UI/CanvasManager.h"
#include "Tests/Runtime/UI/CanvasTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using UI::CanvasRenderer;

// Drives single renderers through their setters and checks what follows: dirty bits, the manager's
// pending state, derived mask materials, trimmed vertices and the lists that hold their records.
// Materials are followed by instance ID, because several tests look for them after they have been
// destroyed.
class CanvasRendererTest : public CanvasTest
{
protected:
    // Looking up by ID gives null for a destroyed material, where a kept pointer would dangle.
    static Material* MaterialOf(int32_t instanceID)
    {
        return DynamicObjectCast<Material>(Object::IDToPointer(instanceID));
    }
    static float Value(Material& material, const char* name) { return material.GetFloat(GetPropertyNameIndex(name)); }
    bool IsPending(UI::Canvas& canvas) { return UI::GetCanvasManagerPtr()->HasDirtyRenderers(canvas); }
};

// Setting the same material again is recognised and ignored, while setting the same colour still
// marks the renderer and makes its canvas pending.
TEST_F(CanvasRendererTest, AnUnchangedMaterialMarksNothingButAColourAlwaysMarks)
{
    Transform& root = CanvasNode("Canvas");
    CanvasRenderer& renderer = RendererOf(Element("E", &root));
    UI::Canvas& canvas = CanvasOn(root);
    // Element's setters have run by now; this update clears what they marked, so the checks start
    // from zero bits.
    canvas.UpdateBatches();
    ASSERT_EQ(0, renderer.GetDirtyBits());

    renderer.SetMaterial(m_Material, nullptr);
    EXPECT_EQ(0, renderer.GetDirtyBits());
    EXPECT_FALSE(IsPending(canvas));

    const ColorRGBAf same = renderer.GetColor();
    renderer.SetColor(same);
    EXPECT_EQ(CanvasRenderer::kDirtyColor, renderer.GetDirtyBits());
    EXPECT_TRUE(IsPending(canvas));
}

// The mask takes the next bit above the source's stencil value. With source 1 it reads 1, writes 2
// and refers to 1 | 2 = 3; the pop writes the same bit but reads all of 3. With source 0 the bit
// is 1 and the mask reads nothing.
TEST_F(CanvasRendererTest, TheMaskFlagMakesAndDestroysTwoStencilMaterials)
{
    struct Case
    {
        float sourceStencil;
        float maskRead, maskWrite, maskReference;
        float popRead, popWrite, popReference;
    };
    const Case cases[] = {{0, 0, 1, 1, 1, 1, 1}, {1, 1, 2, 3, 3, 2, 3}};
    for (const Case& c : cases)
    {
        // Must come before SetIsMask, which derives both materials from the value the source has
        // then.
        m_Material->SetFloat(GetPropertyNameIndex("_Stencil"), c.sourceStencil);
        Transform& root = CanvasNode("Canvas");
        Transform& node = Element("Mask", &root);
        CanvasRenderer& renderer = RendererOf(node);
        renderer.SetIsMask(true);
        Material* mask = MaterialOf(renderer.GetMaskMaterialID());
        Material* pop = MaterialOf(renderer.GetMaskPopMaterialID());
        ASSERT_NE(nullptr, mask);
        ASSERT_NE(nullptr, pop);
        EXPECT_EQ(2.0f, Value(*mask, "_StencilOp"));
        EXPECT_EQ(c.maskRead, Value(*mask, "_StencilReadMask"));
        EXPECT_EQ(c.maskWrite, Value(*mask, "_StencilWriteMask"));
        EXPECT_EQ(c.maskReference, Value(*mask, "_Stencil"));
        EXPECT_EQ(1.0f, Value(*pop, "_StencilOp"));
        EXPECT_EQ(0.0f, Value(*pop, "_ColorMask"));
        EXPECT_EQ(c.popRead, Value(*pop, "_StencilReadMask"));
        EXPECT_EQ(c.popWrite, Value(*pop, "_StencilWriteMask"));
        EXPECT_EQ(c.popReference, Value(*pop, "_Stencil"));

        // Both IDs are taken now because the two pointers are no longer valid once the flag is
        // cleared.
        const int32_t maskID = mask->GetInstanceID();
        const int32_t popID = pop->GetInstanceID();
        renderer.SetIsMask(false);
        EXPECT_EQ(nullptr, Object::IDToPointer(maskID));
        EXPECT_EQ(nullptr, Object::IDToPointer(popID));
        EXPECT_EQ(0, renderer.GetMaskMaterialID());
    }
}

// Clearing destroys the derived materials but leaves the mask flag set, so the renderer is a mask
// without materials until it is given a source again.
TEST_F(CanvasRendererTest, DestroyingAMaskDestroysItsMaterialsAndClearingDropsThem)
{
    Transform& root = CanvasNode("Canvas");
    Transform& node = Element("Mask", &root, true);
    const int32_t maskID = RendererOf(node).GetMaskMaterialID();
    ASSERT_NE(nullptr, MaterialOf(maskID));
    RendererOf(node).Clear();
    EXPECT_TRUE(RendererOf(node).IsMask());
    EXPECT_EQ(nullptr, Object::IDToPointer(maskID));
    EXPECT_EQ(0, RendererOf(node).GetMaskMaterialID());

    // No second SetIsMask is needed: the flag survived, and a new material alone brings the mask
    // materials back.
    RendererOf(node).SetMaterial(m_Material, nullptr);
    const int32_t again = RendererOf(node).GetMaskPopMaterialID();
    ASSERT_NE(nullptr, MaterialOf(again));
    DestroyObjectWithChecks(&node.GetGameObject(), false);
    EXPECT_EQ(nullptr, Object::IDToPointer(again));
}

TEST_F(CanvasRendererTest, VerticesAreKeptInWholeQuadsWithOneWarning)
{
    // Without a parent there is no canvas, so the trimming has to happen in the setter and not in
    // an update.
    CanvasRenderer& renderer = RendererOf(Element("Ragged", nullptr));
    std::vector<UIVertex> six = Quad(1.0f);
    // Four vertices and two more make six: one whole quad is kept and the last two are dropped.
    six.push_back(six[0]);
    six.push_back(six[1]);
    // Starts before the first call, so that a warning from either call would be counted.
    LogCapture log;
    renderer.SetVertices(six.data(), 6);
    renderer.SetVertices(six.data(), 6);
    EXPECT_EQ(4u, renderer.GetVertices().size());
    EXPECT_EQ(1u, log.Count("CanvasRenderer 'Ragged' was given 6 vertices"));
}

TEST_F(CanvasRendererTest, MovingUnderAnotherCanvasMovesTheRecords)
{
    Transform& first = CanvasNode("First");
    Transform& second = CanvasNode("Second");
    Transform& node = Element("E", &first);
    ASSERT_EQ((std::vector<std::string>{"E"}), RecordNames(CanvasOn(first), {&node}));
    SetParent(node, &second, false);
    // Both flags are read before RecordNames, whose update would rebuild the lists.
    EXPECT_TRUE(CanvasOn(first).GetElementList().hierarchyDirty);
    EXPECT_TRUE(CanvasOn(second).GetElementList().hierarchyDirty);
    // The names are sized by the number of records, so a stale record would show as "?" and fail
    // the comparison with an empty list.
    EXPECT_EQ((std::vector<std::string>{}), RecordNames(CanvasOn(first), {&node}));
    EXPECT_EQ((std::vector<std::string>{"E"}), RecordNames(CanvasOn(second), {&node}));
}
}  // namespace
