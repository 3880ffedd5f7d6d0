// Screen elements as scripts see them: a GUITexture's colour, pixel inset
// and texture, and the GUI layer's hit test (topmost element, layers the
// camera draws, the camera's viewport, no camera).
#include <gtest/gtest.h>

#include "AssetClassesForTests.h"
#include "BindingTestFixture.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GUILayer.h"
#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElementRegistry.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"

using MoxelEngine::Color;
using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;

namespace
{
constexpr float kScreenWidth = 200.0f;
constexpr float kScreenHeight = 100.0f;
constexpr int32_t kHiddenLayer = 9;

// A 200 × 100 screen; the previous one comes back.
class GUIElementScriptTest : public BindingTest
{
protected:
    GUIElementScriptTest() : m_PreviousWindow(GetRenderManager().GetWindowRect())
    {
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, kScreenWidth, kScreenHeight});
    }
    ~GUIElementScriptTest() override { GetRenderManager().SetWindowRect(m_PreviousWindow); }

    // An image centred at the viewport point, sized by the scale (viewport units).
    Ref<MoxelEngine::GUITexture> MakeImage(const char* name, Vector3 position, Vector3 scale)
    {
        Ref<MoxelEngine::GameObject> holder = Create(name);
        holder->transform()->set_position(position);
        holder->transform()->set_localScale(scale);
        return holder->AddComponent<MoxelEngine::GUITexture>();
    }
    Ref<MoxelEngine::GUILayer> MakeLayerWithCamera()
    {
        Ref<MoxelEngine::GameObject> holder = Create("Camera");
        m_Camera = holder->AddComponent<MoxelEngine::Camera>();
        return holder->AddComponent<MoxelEngine::GUILayer>();
    }

    Ref<MoxelEngine::Camera> m_Camera;

private:
    RenderWindowRect m_PreviousWindow;
};

TEST_F(GUIElementScriptTest, AGUITextureKeepsItsColourInsetAndTexture)
{
    Ref<MoxelEngine::GUITexture> image = MakeImage("Image", Vector3(0.5f, 0.5f, 0), Vector3(1, 1, 1));
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 0.5f) == image->color());
    image->set_color(Color(1, 0, 0.5f, 1));
    EXPECT_TRUE(Color(1, 0, 0.5f, 1) == image->color());
    image->set_pixelInset(Rect(-4, 2, 8, 16));
    EXPECT_TRUE(Rect(-4, 2, 8, 16) == image->pixelInset());

    // A destroyed texture clears it.
    RegisterAssetClassesForTests();
    Ref<MoxelEngine::Texture2D> texture = MoxelEngine::Texture2D::Create(2, 2);
    image->set_texture(texture.Get());
    EXPECT_EQ(texture->GetInstanceID(), NativeOf<::GUITexture>(image.Get())->GetTexture());
    MoxelEngine::Object::DestroyImmediate(texture);
    image->set_texture(texture.Get());
    EXPECT_EQ(0, NativeOf<::GUITexture>(image.Get())->GetTexture());
}

TEST_F(GUIElementScriptTest, HitTestFindsTheTopmostElementUnderThePoint)
{
    Ref<MoxelEngine::GUILayer> layer = MakeLayerWithCamera();
    // Back covers the left half of the screen; Front a 20 × 20 square
    // centred at (50, 50) in front of it; Hidden sits on a layer the
    // camera does not draw, in front of both.
    Ref<MoxelEngine::GUITexture> back = MakeImage("Back", Vector3(0.25f, 0.5f, 0), Vector3(0.5f, 1, 1));
    Ref<MoxelEngine::GUITexture> front = MakeImage("Front", Vector3(0.25f, 0.5f, 1), Vector3(0.1f, 0.2f, 1));
    Ref<MoxelEngine::GUITexture> hidden = MakeImage("Hidden", Vector3(0.25f, 0.5f, 2), Vector3(1, 1, 1));
    hidden->gameObject()->set_layer(kHiddenLayer);
    const int32_t allButHidden = ~(1 << kHiddenLayer);
    NativeOf<::Camera>(m_Camera.Get())->SetCullingMask(static_cast<uint32_t>(allButHidden));
    // Elements are listed when a GUI layer renders.
    GetGUIElementRegistry().Flush();

    struct Case
    {
        const char* name;
        Vector3 point;
        MoxelEngine::GUITexture* expected;
    };
    const Case kCases[] = {
        {"inside both: the one in front", Vector3(50, 50, 0), front.Get()},
        {"the front one's left edge is inside", Vector3(40, 50, 0), front.Get()},
        {"its right edge is not", Vector3(60, 50, 0), back.Get()},
        {"only the back one", Vector3(5, 95, 0), back.Get()},
        {"right half: nothing", Vector3(150, 50, 0), nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<MoxelEngine::GUIElement*>(c.expected), layer->HitTest(c.point).Get());
    }

    // The inset moves the element in pixels.
    front->set_pixelInset(Rect(100, 0, 0, 0));
    EXPECT_EQ(back.Get(), static_cast<MoxelEngine::GUITexture*>(layer->HitTest(Vector3(50, 50, 0)).Get()));
    EXPECT_EQ(front.Get(), static_cast<MoxelEngine::GUITexture*>(layer->HitTest(Vector3(150, 50, 0)).Get()));

    // A disabled element is not hit once the layer rendered.
    front->set_enabled(false);
    GetGUIElementRegistry().Flush();
    EXPECT_EQ(nullptr, layer->HitTest(Vector3(150, 50, 0)).Get());
}

TEST_F(GUIElementScriptTest, HitTestFollowsTheCamerasViewport)
{
    Ref<MoxelEngine::GUILayer> layer = MakeLayerWithCamera();
    m_Camera->set_rect(Rect(0.5f, 0, 0.5f, 1));
    // The whole viewport: the right half of the screen.
    Ref<MoxelEngine::GUITexture> image = MakeImage("Image", Vector3(0.5f, 0.5f, 0), Vector3(1, 1, 1));
    GetGUIElementRegistry().Flush();
    EXPECT_EQ(nullptr, layer->HitTest(Vector3(50, 50, 0)).Get());
    // Viewport (0.25, 0.5), measured in the 200 × 100 window: (50, 50).
    EXPECT_EQ(image.Get(), static_cast<MoxelEngine::GUITexture*>(layer->HitTest(Vector3(125, 50, 0)).Get()));
}

TEST_F(GUIElementScriptTest, ADestroyedLayerRaises)
{
    Ref<MoxelEngine::GUILayer> layer = MakeLayerWithCamera();
    MoxelEngine::Object::DestroyImmediate(layer);
    EXPECT_EQ(kNullReference, RaisedBy([&] { layer->HitTest(Vector3(100, 50, 0)); }));
}
}  // namespace
