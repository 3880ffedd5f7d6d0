// The graphic raycaster over an overlay canvas: hits top-most first, what
// it never reports, the viewport's edges, and what it reports with a hit;
// and before a camera: a world canvas seen from behind, and colliders
// between the camera and its canvas blocking the graphics behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/RaycastResult.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/GraphicRaycaster.h"
#include "Runtime/Camera/Camera.h"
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

std::vector<std::string> Names(ResultList& hits)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < hits.Count(); ++i)
        names.push_back(ostrac::Utf8(hits[i].gameObject()->name()));
    return names;
}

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
// A pixel camera at z -10 (the screen's centre on the z axis) and one
// canvas of it, world or camera space, with a 100-unit graphic at its centre.
class CameraGraphicRaycasting : public UIElementTestOn<InputTest>
{
protected:
    CameraGraphicRaycasting()
    {
        ScriptFor(ostrac::ClassOf<Graphic>());
        ScriptFor(ostrac::ClassOf<GraphicRaycaster>());
        m_Camera = AddPixelCamera("Camera", 0.0f, ~0u)->GetComponent<MoxelEngine::Camera>();
    }

    void MakeCanvas(MoxelEngine::RenderMode mode)
    {
        m_Canvas = AddCanvas("Canvas");
        UI::Canvas* native = NativeOf<UI::Canvas>(m_Canvas.Get());
        native->SetRenderMode(static_cast<int>(mode));
        native->SetCamera(NativeOf<::Camera>(m_Camera.Get()));
        native->SetPlaneDistance(kPlaneDistance);
        RectOf(m_Canvas->gameObject().Get())->set_sizeDelta(Vector2(400, 400));
        m_Raycaster = m_Canvas->gameObject()->AddComponent<GraphicRaycaster>();
        Element("Graphic", m_Canvas->gameObject().Get(), "CanvasRenderer", Vector2(100, 100))->AddComponent<Graphic>();
    }
    // A cube of collider whose near face lies that far along the view from the camera.
    void AddBlocker(float distance)
    {
        Ref<GameObject> go = Element("Blocker", nullptr, nullptr);
        go->transform()->set_position(MoxelEngine::Vector3(0.0f, 0.0f, kCameraZ + distance + 0.5f));
        go->AddComponent<MoxelEngine::BoxCollider>()->set_size(MoxelEngine::Vector3(50.0f, 50.0f, 1.0f));
    }
    // At the screen's centre, after the canvas took its place before its
    // camera and its graphics rebuilt and batched, as before it draws.
    std::vector<std::string> HitsAtTheCentre()
    {
        NativeOf<UI::Canvas>(m_Canvas.Get())->UpdateRectTransform(true);
        RenderCanvases();
        NativeOf<UI::Canvas>(m_Canvas.Get())->UpdateBatches();
        Ref<PointerEventData> data = ostrac::New<PointerEventData>(nullptr);
        data->position = Vector2(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
        Ref<ResultList> hits = ResultList::Create();
        m_Raycaster->Raycast(data.Get(), hits.Get());
        return Names(*hits);
    }

    static constexpr float kCameraZ = -10.0f;
    static constexpr float kPlaneDistance = 5.0f;
    Ref<MoxelEngine::Camera> m_Camera;
    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<GraphicRaycaster> m_Raycaster;
};

TEST_F(CameraGraphicRaycasting, AWorldCanvasTurnedAroundIsHitOnlyWhenReversedGraphicsAreNotIgnored)
{
    MakeCanvas(MoxelEngine::RenderMode::WorldSpace);
    EXPECT_EQ(m_Camera.Get(), m_Raycaster->eventCamera().Get());
    EXPECT_EQ((std::vector<std::string>{"Graphic"}), HitsAtTheCentre()) << "facing the camera";
    m_Canvas->transform()->set_rotation(MoxelEngine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    for (const bool ignore : {true, false})
    {
        SCOPED_TRACE(ignore ? "ignoring reversed graphics" : "taking reversed graphics");
        m_Raycaster->set_ignoreReversedGraphics(ignore);
        EXPECT_EQ(ignore ? std::vector<std::string>{} : std::vector<std::string>{"Graphic"}, HitsAtTheCentre());
    }
}

TEST_F(CameraGraphicRaycasting, ACubeBeforeACameraCanvasBlocksItsGraphicsAndOneBehindItDoesNot)
{
    MakeCanvas(MoxelEngine::RenderMode::ScreenSpaceCamera);
    m_Raycaster->set_blockingObjects(GraphicRaycaster::BlockingObjects::ThreeD);
    struct Case
    {
        const char* where;
        float distance;
        bool blocked;
    };
    for (const Case c : {Case{"behind the canvas", kPlaneDistance + 3.0f, false},
                         Case{"before the canvas", kPlaneDistance - 3.0f, true}})
    {
        SCOPED_TRACE(c.where);
        AddBlocker(c.distance);
        EXPECT_EQ(c.blocked ? std::vector<std::string>{} : std::vector<std::string>{"Graphic"}, HitsAtTheCentre());
    }
    m_Raycaster->set_blockingObjects(GraphicRaycaster::BlockingObjects::None);
    EXPECT_EQ((std::vector<std::string>{"Graphic"}), HitsAtTheCentre()) << "nothing blocks";
}
}  // namespace
}  // namespace graphicraycastertest
