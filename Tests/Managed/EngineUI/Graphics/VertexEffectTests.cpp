// Vertex effects beside real graphics: the shadow and outline copies in
// their order, offsets and alphas, the stored offset limit, a disabled
// effect, and positions written to the second texture coordinates.
#include <gtest/gtest.h>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/BaseVertexEffect.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/Shadow.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace vertexeffecttest
{
namespace
{
using MoxelEngine::Color;
using MoxelEngine::Vector2;
using MoxelEngine::UI::Graphic;
using MoxelEngine::UI::Outline;
using MoxelEngine::UI::PositionAsUV1;
using MoxelEngine::UI::Shadow;
using ostrac::Ref;

// Renders a single 20 x 10 graphic under a canvas and reads back the vertices its canvas renderer
// holds. The constructor prepares the scripts and the graphic, a test adds effects to the
// graphic's object, and Drawn() renders before it hands the vertices over. A quad is four
// vertices, so the expected counts are multiples of four and index n * 4 is a quad's lower-left
// corner. A changed property is visible only after another call to Drawn().
class VertexEffects : public UIElementTest
{
protected:
    VertexEffects()
    {
        for (ostrac::Class* klass : {ostrac::ClassOf<Graphic>(), ostrac::ClassOf<Shadow>(), ostrac::ClassOf<Outline>(),
                                     ostrac::ClassOf<PositionAsUV1>()})
            ScriptFor(klass);
        m_Graphic = Element("Label", AddCanvas("Canvas")->gameObject().Get(), "CanvasRenderer", Vector2(20, 10))
                        ->AddComponent<Graphic>();
    }
    // The result is a reference, not a copy, so a test finishes reading it before it calls Drawn()
    // again.
    const std::vector<UI::UIVertex>& Drawn()
    {
        RenderCanvases();
        return NativeOf<UI::CanvasRenderer>(m_Graphic->canvasRenderer().Get())->GetVertices();
    }

    Ref<Graphic> m_Graphic;
};

// The plain quad's lower-left corner.
constexpr float kX0 = -10.0f;
// Half the 20 x 10 size from the constructor, negated, as the quad is centred on its origin. A new
// size there needs new constants here.
constexpr float kY0 = -5.0f;

TEST_F(VertexEffects, AShadowDrawsATintedOffsetCopyUnderTheQuad)
{
    Ref<Shadow> shadow = m_Graphic->gameObject()->AddComponent<Shadow>();
    const std::vector<UI::UIVertex>& drawn = Drawn();
    // Two quads: the shadow's four vertices and the graphic's own four.
    ASSERT_EQ(8u, drawn.size());
    EXPECT_FLOAT_EQ(kX0 + 1.0f, drawn[0].position.x) << "the shadow first, moved by (1, -1)";
    EXPECT_FLOAT_EQ(kY0 - 1.0f, drawn[0].position.y);
    EXPECT_EQ(0, drawn[0].color.r);
    EXPECT_EQ(127, drawn[0].color.a) << "alpha 0.5 truncates to 127, times the source's 255";
    EXPECT_FLOAT_EQ(kX0, drawn[4].position.x) << "then the untouched quad";
    EXPECT_EQ(255, drawn[4].color.a);

    // A source alpha of 100 gives 127 * 100 / 255 = 49; without the graphic's alpha, 127.
    m_Graphic->set_color(Color(1.0f, 1.0f, 1.0f, 100.0f / 255.0f));
    EXPECT_EQ(49, Drawn()[0].color.a);
    shadow->set_useGraphicAlpha(false);
    EXPECT_EQ(127, Drawn()[0].color.a);
}

TEST_F(VertexEffects, TheOffsetIsStoredWithinItsLimit)
{
    Ref<Shadow> shadow = m_Graphic->gameObject()->AddComponent<Shadow>();
    // Each axis is limited on its own and keeps its sign, so 1000 becomes 600 and -1000 becomes
    // -600.
    shadow->set_effectDistance(Vector2(1000, -1000));
    EXPECT_EQ(600.0f, shadow->effectDistance().x);
    EXPECT_EQ(-600.0f, shadow->effectDistance().y);
}

TEST_F(VertexEffects, AnOutlineDrawsFourCopiesAlongTheDiagonalsThenTheQuad)
{
    Ref<Outline> outline = m_Graphic->gameObject()->AddComponent<Outline>();
    outline->set_effectDistance(Vector2(2, 3));
    const std::vector<UI::UIVertex>& drawn = Drawn();
    ASSERT_EQ(20u, drawn.size());
    // The order is part of the check: x keeps its sign for two copies while y flips. Unequal
    // distances of 2 and 3 make swapped axes show.
    const float offsets[4][2] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
    for (int block = 0; block < 4; ++block)
    {
        // For block 1 this is vertex 4, expected at (-10 + 2, -5 - 3) = (-8, -8).
        EXPECT_FLOAT_EQ(kX0 + offsets[block][0], drawn[block * 4].position.x) << "block " << block;
        EXPECT_FLOAT_EQ(kY0 + offsets[block][1], drawn[block * 4].position.y) << "block " << block;
        EXPECT_EQ(127, drawn[block * 4].color.a) << "block " << block;
    }
    // Four copies of four vertices come first, so the untouched quad starts at index 16.
    EXPECT_FLOAT_EQ(kX0, drawn[16].position.x);
    EXPECT_EQ(255, drawn[16].color.a);
}

TEST_F(VertexEffects, ADisabledEffectLeavesTheQuadAndTogglingRebuildsIt)
{
    Ref<Shadow> shadow = m_Graphic->gameObject()->AddComponent<Shadow>();
    ASSERT_EQ(8u, Drawn().size());
    // Nothing else changes between the two draws, so the switch itself has to cause the rebuild.
    shadow->set_enabled(false);
    EXPECT_EQ(4u, Drawn().size()) << "disabling did not rebuild, or the disabled shadow still drew";
    shadow->set_enabled(true);
    EXPECT_EQ(8u, Drawn().size());
}

TEST_F(VertexEffects, PositionAsUV1AfterAnOutlineWritesEveryVertex)
{
    // The outline is added first, so the second effect has to work on the list already grown from
    // 4 to 20 vertices.
    m_Graphic->gameObject()->AddComponent<Outline>();
    m_Graphic->gameObject()->AddComponent<PositionAsUV1>();
    const std::vector<UI::UIVertex>& drawn = Drawn();
    ASSERT_EQ(20u, drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_EQ(drawn[i].position.x, drawn[i].uv1.x) << i;
        EXPECT_EQ(drawn[i].position.y, drawn[i].uv1.y) << i;
    }
}
}  // namespace
}  // namespace vertexeffecttest
