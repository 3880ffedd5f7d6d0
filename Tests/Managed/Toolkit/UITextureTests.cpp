// The texture widget: its private material made once on demand and given up
// for a shared one, its pixel size from the texture and rectangle, its quad,
// and a rectangle set to the value it holds changing nothing.
#include <gtest/gtest.h>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UITexture.h"
#include "ToolkitFixture.h"

using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIPanel;
using toolkit::UITexture;

namespace
{
// Every test starts from its own panel, default shader and widget, as gtest builds a new fixture
// object for each test. The widget has no texture yet, so a test decides when the private material
// comes into being.
class UITextureTest : public ToolkitTest
{
protected:
    UITextureTest()
    {
        m_Panel = Child(Create("UI Root"), "Panel")->AddComponent<UIPanel>();
        // Made under the name the widget uses for its default shader, and before the widget
        // exists. The first test compares the private material's shader with this very object.
        m_Default = NewShader(UITexture::kDefaultShaderName);
        m_Widget = Child(m_Panel->gameObject(), "Picture")->AddComponent<UITexture>();
    }

    Ref<UIPanel> m_Panel;
    Ref<MoxelEngine::Shader> m_Default;
    Ref<UITexture> m_Widget;
};

TEST_F(UITextureTest, ATextureGetsOnePrivateMaterialOnItsDefaultShader)
{
    // Asking for the material is not enough to make one: without a texture the getter yields
    // nothing alive.
    EXPECT_FALSE(toolkit::Alive(m_Widget->material()));
    EXPECT_FALSE(m_Widget->hasDynamicMaterial());

    const Ref<MoxelEngine::Texture2D> picture = NewTexture(64, 32);
    m_Widget->set_mainTexture(picture);
    const Ref<MoxelEngine::Material> made = m_Widget->material();
    ASSERT_TRUE(toolkit::Alive(made));
    Keep(made->GetInstanceID());
    EXPECT_TRUE(m_Widget->hasDynamicMaterial());
    // A getter that built a new material on each call would fail here, so the ids of two reads are
    // compared.
    EXPECT_EQ(made->GetInstanceID(), m_Widget->material()->GetInstanceID());
    EXPECT_EQ(m_Default->GetInstanceID(), made->shader()->GetInstanceID());
    EXPECT_EQ(picture->GetInstanceID(), made->mainTexture()->GetInstanceID());
    Frame();
    EXPECT_EQ(1, m_Panel->drawCalls().size);

    // Another texture keeps the material and changes its picture.
    const Ref<MoxelEngine::Texture2D> other = NewTexture(16, 16);
    m_Widget->set_mainTexture(other);
    EXPECT_EQ(made->GetInstanceID(), m_Widget->material()->GetInstanceID());
    EXPECT_EQ(other->GetInstanceID(), made->mainTexture()->GetInstanceID());
}

TEST_F(UITextureTest, ASharedMaterialReplacesThePrivateOne)
{
    m_Widget->set_mainTexture(NewTexture(64, 32));
    // Held before the swap, because afterwards the widget returns only the shared material and the
    // old one could no longer be checked.
    const Ref<MoxelEngine::Material> made = m_Widget->material();
    Keep(made->GetInstanceID());
    const Ref<MoxelEngine::Material> shared = NewMaterial("Shared");
    m_Widget->set_material(shared);
    EXPECT_FALSE(m_Widget->hasDynamicMaterial());
    EXPECT_EQ(shared->GetInstanceID(), m_Widget->material()->GetInstanceID());
    // The old material is looked at only after a frame, so its destruction may be put off until
    // then.
    Frame();
    EXPECT_FALSE(toolkit::Alive(made));
}

TEST_F(UITextureTest, TheMaterialOutlivesDisabling)
{
    m_Widget->set_mainTexture(NewTexture(8, 8));
    const int32_t made = m_Widget->material()->GetInstanceID();
    Keep(made);
    m_Widget->set_enabled(false);
    m_Widget->set_enabled(true);
    EXPECT_EQ(made, m_Widget->material()->GetInstanceID());
}

TEST_F(UITextureTest, PixelPerfectSizeIsTheTexturesShareOfItsRectangle)
{
    m_Widget->set_mainTexture(NewTexture(256, 128));
    m_Widget->set_uvRect(Rect(0, 0, 0.5f, 1));
    m_Widget->transform()->set_localPosition(Vector3(0.4f, 0.6f, 0));
    m_Widget->MakePixelPerfect();
    // Half of 256 pixels wide is 128, and the full 128 high stays 128. The position goes to whole
    // pixels, 0.4 to 0 and 0.6 to 1.
    EXPECT_EQ(Vector3(128, 128, 1), m_Widget->transform()->localScale());
    EXPECT_EQ(Vector3(0, 1, 0), m_Widget->transform()->localPosition());
}

TEST_F(UITextureTest, TheQuadShowsTheRectangleAndAnEqualOneChangesNothing)
{
    m_Widget->set_mainTexture(NewTexture(64, 64));
    m_Widget->set_uvRect(Rect(0.25f, 0, 0.5f, 1));
    Frame();
    const toolkit::UIGeometry& geometry = m_Widget->geometry();
    ASSERT_EQ(4, geometry.uvs.size);
    // The first corner is the rectangle's far one, x 0.25 + 0.5 = 0.75 and y 0 + 1 = 1; the corner
    // two further on is its origin.
    EXPECT_EQ(MoxelEngine::Vector2(0.75f, 1), geometry.uvs[0]);
    EXPECT_EQ(MoxelEngine::Vector2(0.25f, 0), geometry.uvs[2]);
    // A frame with nothing changed brings the panel to rest. Without it, the check after the equal
    // rectangle could pick up the change made by the first one.
    Frame();
    EXPECT_FALSE(m_Panel->changedLastFrame());

    m_Widget->set_uvRect(Rect(0.25f, 0, 0.5f, 1));
    Frame();
    EXPECT_FALSE(m_Panel->changedLastFrame());
    // The counterpart: a rectangle that differs does mark the panel as changed, so the false
    // results above do not come from a flag that is never set.
    m_Widget->set_uvRect(Rect(0, 0, 1, 1));
    Frame();
    EXPECT_TRUE(m_Panel->changedLastFrame());
}
}  // namespace
