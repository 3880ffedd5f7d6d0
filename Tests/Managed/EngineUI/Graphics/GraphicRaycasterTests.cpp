// The graphic raycaster over an overlay canvas: hits top-most first, what
// it never reports, the viewport's edges, and what it reports with a hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/RaycastResult.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/GraphicRaycaster.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace graphicraycastertest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector2;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::EventSystems::RaycastResult;
using MoxelEngine::UI::Graphic;
using MoxelEngine::UI::GraphicRaycaster;
using ostrac::Ref;
using ResultList = ostrac::List<RaycastResult>;

class GraphicRaycasting : public UIElementTest
{
protected:
    GraphicRaycasting()
    {
        ScriptFor(ostrac::ClassOf<Graphic>());
        ScriptFor(ostrac::ClassOf<GraphicRaycaster>());
        m_Canvas = AddCanvas("Overlay");
        NativeOf<UI::Canvas>(m_Canvas.Get())
            ->SetRenderMode(static_cast<int>(MoxelEngine::RenderMode::ScreenSpaceOverlay));
        m_Raycaster = m_Canvas->gameObject()->AddComponent<GraphicRaycaster>();
    }

    // A drawn graphic of that size centred at (x, y) of the overlay canvas (screen pixels).
    Ref<Graphic> AddGraphic(const char* name, float x, float y, Vector2 size = {100, 100})
    {
        Ref<GameObject> go = Element(name, m_Canvas->gameObject().Get(), "CanvasRenderer", size);
        RectOf(go.Get())->set_anchoredPosition(Vector2(x, y));
        return go->AddComponent<Graphic>();
    }
    // After the graphics rebuilt and the canvas batched them, as before it draws.
    Ref<ResultList> Cast(Vector2 position)
    {
        RenderCanvases();
        NativeOf<UI::Canvas>(m_Canvas.Get())->UpdateBatches();
        Ref<PointerEventData> data = ostrac::New<PointerEventData>(nullptr);
        data->position = position;
        Ref<ResultList> hits = ResultList::Create();
        m_Raycaster->Raycast(data.Get(), hits.Get());
        return hits;
    }
    static std::vector<std::string> Names(ResultList& hits)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < hits.Count(); ++i)
            names.push_back(ostrac::Utf8(hits[i].gameObject()->name()));
        return names;
    }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<GraphicRaycaster> m_Raycaster;
};

TEST_F(GraphicRaycasting, TheLaterDrawnOfTwoOverlappingGraphicsComesFirst)
{
    AddGraphic("Under", 300, 300);
    AddGraphic("Over", 320, 300);
    Ref<ResultList> hits = Cast(Vector2(310, 300));
    EXPECT_EQ((std::vector<std::string>{"Over", "Under"}), Names(*hits));
    ASSERT_EQ(2, hits->Count());
    EXPECT_GT((*hits)[0].depth, (*hits)[1].depth);
    for (int32_t i = 0; i < hits->Count(); ++i)
    {
        EXPECT_EQ(0.0f, (*hits)[i].distance) << "an overlay hit has no distance";
        EXPECT_EQ(static_cast<float>(i), (*hits)[i].index);
        EXPECT_EQ(m_Raycaster.Get(), (*hits)[i].module.Get());
        EXPECT_EQ(m_Canvas->sortingOrder(), (*hits)[i].sortingOrder);
    }
    EXPECT_EQ(m_Canvas->sortingOrder(), m_Raycaster->sortOrderPriority());
    EXPECT_EQ(m_Canvas->renderOrder(), m_Raycaster->renderOrderPriority());
    EXPECT_FALSE(m_Raycaster->eventCamera());
}

TEST_F(GraphicRaycasting, UndrawnGraphicsAndGraphicsThatLeftTheCanvasAreNeverHit)
{
    // Without a renderer a graphic is not drawn: depth -1.
    Ref<GameObject> bare = Element("Bare", m_Canvas->gameObject().Get(), nullptr);
    RectOf(bare.Get())->set_anchoredPosition(Vector2(300, 300));
    bare->AddComponent<Graphic>();
    Ref<Graphic> moved = AddGraphic("Moved", 300, 300);
    EXPECT_EQ((std::vector<std::string>{"Moved"}), Names(*Cast(Vector2(300, 300))));

    moved->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(Names(*Cast(Vector2(300, 300))).empty()) << "a graphic outside every canvas was hit";
}

TEST_F(GraphicRaycasting, TheViewportEdgesCountAsInside)
{
    const float right = static_cast<float>(kScreenWidth);
    AddGraphic("Edge", right, 300);
    EXPECT_EQ(1, Cast(Vector2(right, 300))->Count()) << "viewport x exactly 1";
    EXPECT_EQ(0, Cast(Vector2(right * 1.0001f, 300))->Count()) << "viewport x 1.0001";
    EXPECT_EQ(0, Cast(Vector2(300, -0.5f))->Count()) << "below the viewport";
}
}  // namespace
}  // namespace graphicraycastertest
