// Canvases, canvas groups and canvas renderers as the UI library drives
// them: the vertex limit with lists and arrays, sizes from scripts, colour,
// material and clearing, the UI vertex defaults, the will-render event
// from scripts and from the frame, and the canvas values.
#include <string>
#include <vector>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/CanvasGroup.h"
#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/Color.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/UIVertex.h"
#include "Platform/ScriptRuntime/List.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"
#include "UICanvasTestFixture.h"

namespace
{
using MoxelEngine::Canvas;
using MoxelEngine::CanvasGroup;
using MoxelEngine::CanvasRenderer;
using MoxelEngine::Color;
using MoxelEngine::RectTransform;
using MoxelEngine::UIVertex;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Array;
using ostrac::List;
using ostrac::Ref;

// Looked up in the log by the limit tests, so it has to match the wording the renderer logs,
// including the number 65535.
constexpr char kTooManyVertices[] = "Number of vertices set exceeds 65535, rendering of this element will be skipped";
constexpr int32_t kLimit = CanvasRenderer::kMaxVertices;

class CanvasScriptTest : public UICanvasTest
{
protected:
    // Makes an element with a native CanvasRenderer and returns its script-side component. Without
    // a parent the element stands under no canvas, which is enough for tests that only look at the
    // data a renderer holds.
    Ref<CanvasRenderer> Renderer(MoxelEngine::Transform* parent = nullptr)
    {
        Ref<RectTransform> element = Element("Graphic", parent, "CanvasRenderer");
        return ComponentOf<CanvasRenderer, UI::CanvasRenderer>(element.Get());
    }
    // Reads the vertices from the native renderer rather than from the script object, so a check
    // shows what really crossed the binding. It returns a reference into the renderer; read it
    // again after each send instead of keeping it.
    static const std::vector<UI::UIVertex>& Held(CanvasRenderer* renderer)
    {
        return Native<UI::CanvasRenderer>(renderer).GetVertices();
    }
    // The index goes into position.x, so the last vertex held tells where a send was cut. A float
    // holds whole numbers exactly up to 16777216, far above the 70000 used below, so these values
    // can be compared with ==.
    static UIVertex Numbered(int32_t i)
    {
        UIVertex vertex = UIVertex::simpleVert;
        vertex.position = Vector3(static_cast<float>(i), 0.0f, 0.0f);
        return vertex;
    }
    static Ref<List<UIVertex>> ListOf(int32_t count)
    {
        Ref<List<UIVertex>> list = List<UIVertex>::Create();
        for (int32_t i = 0; i < count; ++i)
            list->Add(Numbered(i));
        return list;
    }
    static Array<UIVertex> ArrayOf(int32_t count)
    {
        Array<UIVertex> array = Array<UIVertex>::Create(count);
        for (int32_t i = 0; i < count; ++i)
            array[i] = Numbered(i);
        return array;
    }
};

// Covers both sides of the limit. Exactly kLimit items are accepted without a warning and the
// script's list keeps its count. One more item makes the renderer drop what it held, log once and
// empty the caller's list as well.
TEST_F(CanvasScriptTest, AListAtTheLimitIsSentWholeAndOneOverIsEmptiedWithOneWarning)
{
    Ref<CanvasRenderer> renderer = Renderer();
    Ref<List<UIVertex>> atLimit = ListOf(kLimit);
    renderer->SetVertices(atLimit.Get());
    // Whole quads of the limit.
    const int32_t kept = kLimit - kLimit % 4;
    // With a limit of 65535, as in the warning, 65535 % 4 is 3, so 65532 vertices are kept and the
    // last one has x = 65531. The assert comes first because back() on an empty vector is
    // undefined.
    ASSERT_EQ(static_cast<size_t>(kept), Held(renderer.Get()).size());
    EXPECT_EQ(kept - 1, Held(renderer.Get()).back().position.x);
    EXPECT_EQ(kLimit, atLimit->Count());
    EXPECT_EQ(0u, m_Log.Count(kTooManyVertices));

    Ref<List<UIVertex>> overLimit = ListOf(kLimit + 1);
    renderer->SetVertices(overLimit.Get());
    EXPECT_EQ(1u, m_Log.Count(kTooManyVertices));
    EXPECT_EQ(0, overLimit->Count());
    EXPECT_TRUE(Held(renderer.Get()).empty());
}

TEST_F(CanvasScriptTest, AListSendsOnlyTheItemsInUse)
{
    Ref<CanvasRenderer> renderer = Renderer();
    Ref<List<UIVertex>> list = ListOf(5);
    list->RemoveAt(4);
    renderer->SetVertices(list.Get());
    EXPECT_EQ(4u, Held(renderer.Get()).size());
    // A null list empties the renderer instead of raising. The four vertices sent just before make
    // that change visible.
    renderer->SetVertices(static_cast<List<UIVertex>*>(nullptr));
    EXPECT_TRUE(Held(renderer.Get()).empty());
}

// An array over the limit gives the same single warning and the same empty renderer as a list, but
// the caller's array is left alone: its length stays 70000 and its last element still has x =
// 69999.
TEST_F(CanvasScriptTest, AnOversizedArraySendsNothingAndStaysAsItWas)
{
    Ref<CanvasRenderer> renderer = Renderer();
    renderer->SetVertices(ArrayOf(3), 3);
    Array<UIVertex> big = ArrayOf(70000);
    renderer->SetVertices(big, 70000);
    EXPECT_EQ(1u, m_Log.Count(kTooManyVertices));
    EXPECT_TRUE(Held(renderer.Get()).empty());
    EXPECT_EQ(70000, big.Length());
    EXPECT_EQ(69999.0f, big[69999].position.x);
}

TEST_F(CanvasScriptTest, AnArraySizeFromAScriptIsBoundedByTheArrayAndNeverNegative)
{
    struct Case
    {
        // Each row gives the length of the array sent, the size the script claims and the count
        // held afterwards. The claimed size is cut to the array length, so 12 of 8 sends 8 and 3
        // of 0 sends none. A size of 0 is valid and empties the renderer, while a negative one is
        // refused and leaves the earlier 4.
        int32_t arrayLength;
        int32_t size;
        size_t held;
    };
    // The renderer holds 4 vertices before each call; a refused size keeps them.
    const Case cases[] = {{8, 12, 8}, {8, 4, 4}, {8, 0, 0}, {0, 3, 0}, {8, -1, 4}, {8, INT32_MIN, 4}};
    Ref<CanvasRenderer> renderer = Renderer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        renderer->SetVertices(ArrayOf(4), 4);
        renderer->SetVertices(ArrayOf(c.arrayLength), c.size);
        EXPECT_EQ(c.held, Held(renderer.Get()).size());
    }
    // Two rows have a negative size, -1 and INT32_MIN, and each logs once. INT32_MIN is included
    // because it has no positive counterpart in 32 bits.
    EXPECT_EQ(2u, m_Log.Count("is negative; the vertices were not changed"));
    // A null array counts as empty even with a positive size, so the vertices left by the last row
    // are dropped.
    renderer->SetVertices(Array<UIVertex>(nullptr), 5);
    EXPECT_TRUE(Held(renderer.Get()).empty());
}

TEST_F(CanvasScriptTest, TheVerticesArriveByteForByte)
{
    Ref<CanvasRenderer> renderer = Renderer();
    Array<UIVertex> quad = Array<UIVertex>::Create(4);
    // The numbers 1 to 18 are all different, so a swapped or shifted field shows up as a wrong
    // value. The checks below take one component from each of the six fields, for example 9 for
    // blue and 18 for tangent.w. The other three vertices only fill up the quad.
    quad[0] = UIVertex{Vector3(1, 2, 3), Vector3(4, 5, 6), MoxelEngine::Color32(7, 8, 9, 10),
                       Vector2(11, 12),  Vector2(13, 14),  MoxelEngine::Vector4(15, 16, 17, 18)};
    renderer->SetVertices(quad, 4);
    const UI::UIVertex& held = Held(renderer.Get()).at(0);
    EXPECT_EQ(3.0f, held.position.z);
    EXPECT_EQ(6.0f, held.normal.z);
    EXPECT_EQ(9, held.color.b);
    EXPECT_EQ(12.0f, held.uv0.y);
    EXPECT_EQ(13.0f, held.uv1.x);
    EXPECT_EQ(18.0f, held.tangent.w);
}

TEST_F(CanvasScriptTest, ANewVertexStartsFromTheDefaults)
{
    const UIVertex& v = UIVertex::simpleVert;
    ExpectNear(Vector3(0, 0, 0), v.position);
    ExpectNear(Vector3(0, 0, -1), v.normal);
    EXPECT_EQ(255, v.color.r);
    EXPECT_EQ(255, v.color.a);
    ExpectNear(Vector2(0, 0), v.uv0);
    ExpectNear(Vector2(0, 0), v.uv1);
    EXPECT_EQ(1.0f, v.tangent.x);
    EXPECT_EQ(-1.0f, v.tangent.w);
    // The default vertex and the separate default tangent are two statics that have to agree; both
    // hold -1 in w.
    EXPECT_EQ(UIVertex::s_DefaultTangent.w, v.tangent.w);
}

TEST_F(CanvasScriptTest, ColourMaterialMaskAndClear)
{
    Ref<CanvasRenderer> renderer = Renderer();
    UI::CanvasRenderer& native = Native<UI::CanvasRenderer>(renderer.Get());
    EXPECT_TRUE(Color(1, 1, 1, 1) == renderer->GetColor());
    // These parts are exact in binary floating point, so == can be used. A trip through 8-bit
    // colour would be noticed, since 0.25 * 255 is 63.75 and would be rounded.
    renderer->SetColor(Color(0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_TRUE(Color(0.25f, 0.5f, 0.75f, 0.5f) == renderer->GetColor());
    renderer->set_isMask(true);
    EXPECT_TRUE(native.IsMask());

    Ref<MoxelEngine::Material> material = Canvas::GetDefaultCanvasMaterial();
    renderer->SetMaterial(material.Get(), nullptr);
    // The native side keeps the material as an instance ID. If there is no default material, the
    // expected ID is 0, the same value that Clear leaves behind.
    EXPECT_EQ(material ? static_cast<::Object*>(material->GetCachedPtr())->GetInstanceID() : 0, native.GetMaterialID());
    renderer->SetVertices(ArrayOf(4), 4);

    renderer->Clear();
    EXPECT_TRUE(Color(1, 1, 1, 1) == renderer->GetColor());
    EXPECT_TRUE(Held(renderer.Get()).empty());
    EXPECT_EQ(0, native.GetMaterialID());
    // Clear resets the colour to white, the vertices and the material, but not the mask flag,
    // which was set to true above and has to stay so.
    EXPECT_TRUE(native.IsMask());
    // The default material lives for the run; the test that made it ends it,
    // so that the test program ends with no object left behind.
    MoxelEngine::Object::DestroyImmediate(material.Get());
}

TEST_F(CanvasScriptTest, ADestroyedRendererRaises)
{
    Ref<CanvasRenderer> renderer = Renderer();
    // Only the native object goes away here. The Ref still holds the script object, so the calls
    // below reach the binding and have to raise there. A find result of 0 means that the raised
    // text begins with the exception's name.
    MoxelEngine::Object::DestroyImmediate(renderer.Get());
    for (const std::string& raised : {valuetests::Raised([&] { renderer->SetVertices(ArrayOf(1), 1); }),
                                      valuetests::Raised([&] { renderer->GetColor(); })})
        EXPECT_EQ(0u, raised.find("NullReferenceException")) << raised;
}

// The delegate is made from a plain function that can carry no state, so the count is a global.
// The fixture below sets it to zero for each test.
int g_WillRenderCalls = 0;
void CountWillRender() { ++g_WillRenderCalls; }

class WillRenderCanvasesTest : public CanvasScriptTest
{
protected:
    WillRenderCanvasesTest() { g_WillRenderCalls = 0; }
    // The event is static and outlives a test. Clearing it here keeps a handler that a test leaves
    // attached, as the frame step test does, from being counted in later tests.
    ~WillRenderCanvasesTest() override { Canvas::willRenderCanvases = nullptr; }
};

TEST_F(WillRenderCanvasesTest, ForcingAnUpdateRunsTheHandlerOnceAndNothingWithoutOne)
{
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(0, g_WillRenderCalls);
    // The Ref is kept so that the remove call below passes the same delegate that was added. The
    // count goes 0, 1, 1: no handler, one call, and no further call after removal.
    Ref<Canvas::WillRenderCanvases> handler = Canvas::WillRenderCanvases::Create(&CountWillRender);
    Canvas::add_willRenderCanvases(handler.Get());
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(1, g_WillRenderCalls);
    Canvas::remove_willRenderCanvases(handler.Get());
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(1, g_WillRenderCalls);
}

TEST_F(WillRenderCanvasesTest, TheFramesCanvasStepTellsTheScripts)
{
    PlayerLoopCallbacks::Function step = GetPlayerLoopCallbacks().CanvasSendWillRender;
    // The step is a function pointer that the bindings have to fill in. The assert ends the test
    // here instead of calling through null.
    ASSERT_NE(nullptr, step);
    // The temporary Ref ends with this statement, so the event itself has to keep the delegate
    // alive until step() runs.
    Canvas::add_willRenderCanvases(Canvas::WillRenderCanvases::Create(&CountWillRender).Get());
    step();
    EXPECT_EQ(1, g_WillRenderCalls);
}

TEST_F(CanvasScriptTest, CanvasValuesComeFromTheRootCanvas)
{
    Ref<RectTransform> rootRect = Element("Root", nullptr, "Canvas");
    Ref<RectTransform> nestedRect = Element("Nested", rootRect.Get(), "Canvas");
    Ref<Canvas> root = ComponentOf<Canvas, UI::Canvas>(rootRect.Get());
    Ref<Canvas> nested = ComponentOf<Canvas, UI::Canvas>(nestedRect.Get());

    EXPECT_TRUE(root->isRootCanvas());
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(MoxelEngine::RenderMode::WorldSpace, nested->renderMode());
    // A camera mode without a camera counts as overlay.
    Native<UI::Canvas>(root.Get()).SetRenderMode(UI::Canvas::kScreenSpaceCamera);
    // The mode was set on the root but is read through the nested canvas, which reports the root's
    // values. The result is overlay, not camera, because no camera is assigned.
    EXPECT_EQ(MoxelEngine::RenderMode::ScreenSpaceOverlay, nested->renderMode());
    EXPECT_EQ(nullptr, nested->worldCamera().Get());

    // Writing through the nested canvas changes the root as well, so the scale can be set from
    // either one. Zero and negative values are raised to kMinimumScale: 0 for the scale factor and
    // -3 for the pixels per unit both end there.
    nested->set_scaleFactor(2.0f);
    EXPECT_EQ(2.0f, root->scaleFactor());
    root->set_scaleFactor(0.0f);
    EXPECT_EQ(UI::Canvas::kMinimumScale, nested->scaleFactor());
    EXPECT_EQ(100.0f, root->referencePixelsPerUnit());
    nested->set_referencePixelsPerUnit(-3.0f);
    EXPECT_EQ(UI::Canvas::kMinimumScale, root->referencePixelsPerUnit());

    Native<UI::Canvas>(root.Get()).SetPixelPerfect(true);
    EXPECT_TRUE(nested->pixelPerfect());
    // Until it overrides the setting, the nested canvas follows the root's true. With the override
    // its own flag counts, and that was never set, so the answer turns false.
    Native<UI::Canvas>(nested.Get()).SetOverridePixelPerfect(true);
    EXPECT_FALSE(nested->pixelPerfect());

    EXPECT_EQ(0, nested->sortingOrder());
    EXPECT_EQ(0, nested->cachedSortingLayerValue());
}

TEST_F(CanvasScriptTest, OverlayCanvasesAreOrderedBySortingOrder)
{
    std::vector<Ref<Canvas>> canvases;
    for (int order : {5, -1, 5})
    {
        Moxel::GameObject& gameObject = CreateGameObject("Overlay", "RectTransform", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        // The object is inactive while the canvas is added and set up, so the canvas first becomes
        // active with its mode and sorting order already in place.
        gameObject.SetActive(false);
        AddComponent(gameObject, UI::Canvas::kClassID, nullptr);
        UI::Canvas& native = *gameObject.QueryComponent<UI::Canvas>();
        native.SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        native.SetSortingOrder(order);
        gameObject.SetActive(true);
        canvases.push_back(Script<Canvas>(&native));
    }
    // Sorted by order, -1 comes first and gets 0. The two canvases with 5 tie and keep the order
    // in which they were made, giving 1 and 2.
    EXPECT_EQ(1, canvases[0]->renderOrder());
    EXPECT_EQ(0, canvases[1]->renderOrder());
    EXPECT_EQ(2, canvases[2]->renderOrder());
}

TEST_F(CanvasScriptTest, ARendererIsCountedDepthFirstWithinItsCanvas)
{
    Ref<CanvasRenderer> outside = Renderer();
    EXPECT_EQ(-1, outside->absoluteDepth());

    Ref<RectTransform> canvasRect = Element("Canvas", nullptr, "Canvas");
    Ref<CanvasRenderer> first = Renderer(canvasRect.Get());
    Ref<MoxelEngine::Transform> firstTransform =
        Script<MoxelEngine::Transform>(Native<UI::CanvasRenderer>(first.Get()).GetGameObject().QueryTransform());
    // Placed under the first renderer to tell the two ways of counting apart. Depth first gives
    // first 0, inner 1, second 2; counting level by level would give second 1 and inner 2.
    Ref<CanvasRenderer> inner = Renderer(firstTransform.Get());
    Ref<CanvasRenderer> second = Renderer(canvasRect.Get());
    // Depths are numbered when the canvas brings its elements up to date.
    EXPECT_EQ(-1, first->absoluteDepth());
    // No frame runs in this test, so the canvas is updated by hand. Before that its renderers
    // report -1, like a renderer outside any canvas.
    Native<UI::Canvas>(ComponentOf<Canvas, UI::Canvas>(canvasRect.Get()).Get()).UpdateBatches();
    EXPECT_EQ(0, first->absoluteDepth());
    EXPECT_EQ(1, inner->absoluteDepth());
    EXPECT_EQ(2, second->absoluteDepth());
}

TEST_F(CanvasScriptTest, AGroupReportsItsSettingsAndBlocksRaycastsEverywhere)
{
    Ref<RectTransform> element = Element("Group", nullptr, "CanvasGroup");
    Ref<CanvasGroup> group = ComponentOf<CanvasGroup, UI::CanvasGroup>(element.Get());
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_FALSE(group->ignoreParentGroups());
    UI::CanvasGroup& native = Native<UI::CanvasGroup>(group.Get());
    for (bool blocks : {true, false})
    {
        native.SetBlocksRaycasts(blocks);
        // The answer depends on the flag alone. The points include one far off to the left, and no
        // camera is passed, yet the result is the same for each.
        for (Vector2 point : {Vector2(0, 0), Vector2(-1e6f, 3), Vector2(99, 99)})
            EXPECT_EQ(blocks, group->IsRaycastLocationValid(point, nullptr));
    }
    native.SetAlpha(1.7f);
    // After the consistency check alpha lies within 0 to 1, so 1.7 becomes 1 and -0.2 becomes 0.
    native.CheckConsistency();
    EXPECT_EQ(1.0f, native.GetAlpha());
    native.SetAlpha(-0.2f);
    native.CheckConsistency();
    EXPECT_EQ(0.0f, native.GetAlpha());
}
}  // namespace
