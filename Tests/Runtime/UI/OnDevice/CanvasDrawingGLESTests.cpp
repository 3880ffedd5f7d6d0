// Overlay canvases drawn on Mesa through the content's "UI/Default" shader
// into a 64 x 64 target with a stencil: a plain element's pixels without
// the depth test, passes of other light modes left out, and a mask whose
// child is cut at the mask's edges by the stencil the mask's derived
// material writes and its pop material clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"

namespace
{
// Returned by TargetDepthFormat(), so the target gets the stencil that the mask test writes to and
// compares against.
constexpr int kCanvasDepthWithStencil = 2;
constexpr int kCanvasAwakeFromCode = 4;
// The stencil comparison "equal".
constexpr float kStencilEqual = 3.0f;

// Reads the whole file by streaming its buffer into a string. A file that can't be opened gives an
// empty string and no error here, so a wrong content folder only shows later, when the shader is
// used.
std::string ContentShader(const char* file)
{
    std::ifstream stream(std::string(MOXEL_CONTENT_FOLDER) + "/Shaders/UI/" + file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The corners run round the rectangle's edge, (x0, y0), (x0, y1), (x1, y1), (x1, y0); swapping two
// of them would fold the quad over itself. The other vertex fields keep the same initial values at
// all four corners, which is enough for a texture of one texel.
std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1, ColorRGBA32 color)
{
    std::vector<UIVertex> vertices(4, UIVertex{});
    const Vector3f corners[4] = {Vector3f(x0, y0, 0), Vector3f(x0, y1, 0), Vector3f(x1, y1, 0), Vector3f(x1, y0, 0)};
    for (int i = 0; i < 4; ++i)
    {
        vertices[static_cast<size_t>(i)].position = corners[i];
        vertices[static_cast<size_t>(i)].color = color;
    }
    return vertices;
}

class CanvasDrawingGLESTest : public GLESDrawingTest
{
protected:
    int TargetDepthFormat() const override { return kCanvasDepthWithStencil; }

    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        Shader& shader = Keep(ProduceObject<Shader>());
        ScopedShaderGlobals::SetShaderText(shader, ContentShader("UIDefault.shader"));
        m_Material = &MakeMaterial(shader, 1.0f, 1.0f, 1.0f);
        m_White = &Keep(CreateTexture2DFromCode(kCanvasAwakeFromCode, kMemTextureId));
        ASSERT_TRUE(m_White->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, 0));
        // Four bytes are one RGBA32 texel. With every channel at 255 the texture leaves the vertex
        // colours as they are, which the exact pixel comparisons rely on.
        std::fill_n(m_White->GetImageData(0), 4, uint8_t{255});
        m_White->ApplyWithMipRebuild();
        m_Canvas = &Hold(CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr));
        UI::Canvas& canvas = *m_Canvas->QueryComponent<UI::Canvas>();
        // The mode changes while the canvas is off, so it is already an overlay canvas when it is
        // enabled.
        canvas.SetEnabled(false);
        canvas.SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        canvas.SetEnabled(true);
    }

    void TearDown() override
    {
        // Goes from the newest object to the oldest, so elements are destroyed before the canvas
        // they hang under. Looking each one up by its ID lets the null check skip an object that
        // is already gone.
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
                DestroyObjectWithChecks(gameObject, false);
        // The base comes last because the elements above still refer to materials and a texture
        // that were made through it.
        GLESDrawingTest::TearDown();
    }

    // Everything a test creates has to pass through here, or TearDown() won't destroy it.
    Moxel::GameObject& Hold(Moxel::GameObject& gameObject)
    {
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // Builds one drawable element under the parent and returns its renderer, so that a test can go
    // on to make it a mask.
    UI::CanvasRenderer& Element(const char* name, Transform& parent, const std::vector<UIVertex>& quad,
                                Material& material)
    {
        Moxel::GameObject& element = Hold(CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr));
        SetParent(*element.QueryTransform(), &parent, false);
        auto& renderer = *element.QueryComponent<UI::CanvasRenderer>();
        renderer.SetVertices(quad.data(), static_cast<int>(quad.size()));
        // The texture reaches the draw through the batch's property block.
        renderer.SetMaterial(&material, m_White);
        return renderer;
    }

    // Clears to opaque black with stencil 0, draws the overlays and reads back the full target.
    // Stencil 0 matters to the mask test: pixels the mask never touched must differ from the
    // reference 1. The readback is checked with EXPECT because ASSERT can't be used in a function
    // that returns a value.
    Image DrawOverlays()
    {
        const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, background, 1.0f, 0);
        UI::GetCanvasManagerPtr()->RenderOverlayCanvases();
        Image image(kGLESDrawingSize, kGLESDrawingSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kGLESDrawingSize, kGLESDrawingSize, 0, 0));
        return image;
    }

    Transform& CanvasTransform() { return *m_Canvas->QueryTransform(); }

    Material* m_Material = nullptr;
    Texture2D* m_White = nullptr;
    Moxel::GameObject* m_Canvas = nullptr;
    // Instance IDs in creation order, which TearDown() walks backwards.
    std::vector<int32_t> m_GameObjects;
};

// The quad spans 8 to 56 in a 64 pixel target, so (32, 32) lies inside it, while (2, 2) and (60,
// 60) fall in the border and keep the clear colour.
TEST_F(CanvasDrawingGLESTest, AnOverlayElementCoversItsPixelsWithoutDepthTest)
{
    Element("Panel", CanvasTransform(), Quad(8, 8, 56, 56, ColorRGBA32(255, 0, 0, 255)), *m_Material);
    // A world-space pass earlier in the frame asks for the depth test.
    UI::GetCanvasManagerPtr()->SubmitWorldSpaceCanvases();
    const Image image = DrawOverlays();
    ExpectPixel(image, 32, 32, {255, 0, 0, 255});
    ExpectPixel(image, 2, 2, {0, 0, 0, 255});
    ExpectPixel(image, 60, 60, {0, 0, 0, 255});
    // Read after the overlay pass, so the value shows that this pass replaced the mode left by the
    // world-space submission.
    const float* mode = GetDefaultPassContext().properties.FindFloat(GetPropertyNameIndex(UI::kGUIZTestModeName));
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ(UI::kGUIZTestAlways, *mode);
}

TEST_F(CanvasDrawingGLESTest, PassesOfOtherLightModesDrawNothing)
{
    std::string text = ContentShader("UIDefault.shader");
    const std::string pass = "    Pass {\n";
    // Tags the first pass only. The search text includes the indentation and the line break; if
    // the shader's layout changes and it isn't found, replace() throws std::out_of_range and the
    // test fails.
    text.replace(text.find(pass), pass.size(), "    Pass {\n      Tags { \"LightMode\" = \"ForwardBase\" }\n");
    Shader& lit = Keep(ProduceObject<Shader>());
    ScopedShaderGlobals::SetShaderText(lit, text);
    // The same quad and colour as in the test above, so a black centre comes from the light mode
    // tag alone.
    Element("Panel", CanvasTransform(), Quad(8, 8, 56, 56, ColorRGBA32(255, 0, 0, 255)),
            MakeMaterial(lit, 1.0f, 1.0f, 1.0f));
    ExpectPixel(DrawOverlays(), 32, 32, {0, 0, 0, 255});
}

// The mask covers 16 to 48 both ways and the child 0 to 64 across by 24 to 40 up. They overlap at
// (32, 32), which is green; (32, 20) is mask only and stays blue; (8, 32) and (56, 32) are in the
// child but beyond the mask, so they stay black.
TEST_F(CanvasDrawingGLESTest, AMaskCutsItsChildAtTheMasksEdges)
{
    UI::CanvasRenderer& mask =
        Element("Strip", CanvasTransform(), Quad(16, 16, 48, 48, ColorRGBA32(0, 0, 255, 255)), *m_Material);
    mask.SetIsMask(true);
    // The child compares against the mask's reference, as masked graphics do.
    Material& masked = MakeMaterial(*m_Material->GetShader(), 1.0f, 1.0f, 1.0f);
    // With reference 1, read mask 1 and the comparison "equal", the child's pixels pass only where
    // the lowest stencil bit is 1.
    masked.SetFloat(GetPropertyNameIndex("_Stencil"), 1.0f);
    masked.SetFloat(GetPropertyNameIndex("_StencilReadMask"), 1.0f);
    masked.SetFloat(GetPropertyNameIndex("_StencilComp"), kStencilEqual);
    Element("Ticker", *mask.GetGameObject().QueryTransform(), Quad(0, 24, 64, 40, ColorRGBA32(0, 255, 0, 255)), masked);
    const Image image = DrawOverlays();
    ExpectPixel(image, 32, 32, {0, 255, 0, 255});
    ExpectPixel(image, 32, 20, {0, 0, 255, 255});
    ExpectPixel(image, 8, 32, {0, 0, 0, 255});
    ExpectPixel(image, 56, 32, {0, 0, 0, 255});
}
}  // namespace
