// The selectables' navigation on real rect transforms: the automatic
// search's scoring from the edge a direction leaves by, the axis modes,
// explicit neighbours, the candidates the search never finds, equal
// scores, a rotated control, and a move that selects through the event
// system.
#include <gtest/gtest.h>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/Selectable.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace selectablenavigationtest
{
namespace
{
using MoxelEngine::Vector3;
using MoxelEngine::EventSystems::AxisEventData;
using MoxelEngine::EventSystems::EventSystem;
using MoxelEngine::EventSystems::MoveDirection;
using MoxelEngine::UI::Navigation;
using MoxelEngine::UI::Selectable;
using ostrac::Ref;

class SelectableNavigation : public UIElementTest
{
protected:
    SelectableNavigation()
    {
        ScriptFor(ostrac::ClassOf<Selectable>());
        ScriptFor(ostrac::ClassOf<EventSystem>());
        // Every test searches from this control, which sits at the origin, so its right edge is at
        // (50, 0) and its top edge at (0, 50).
        m_From = At("From", 0, 0);
    }
    // A 100 x 50 control centred at (x, y).
    Ref<Selectable> At(const char* name, float x, float y)
    {
        Ref<MoxelEngine::GameObject> go = Element(name, nullptr, nullptr);
        go->transform()->set_localPosition(Vector3(x, y, 0));
        return go->AddComponent<Selectable>();
    }
    static void SetMode(Selectable& s, Navigation::Mode mode)
    {
        // Changes a local value and hands it back through the setter, which keeps the other
        // navigation fields as they were.
        Navigation navigation = s.navigation();
        navigation.m_Mode = mode;
        s.set_navigation(navigation);
    }

    Ref<Selectable> m_From;
};

TEST_F(SelectableNavigation, TheSearchPicksTheNearestAndTheStraightestAhead)
{
    Ref<Selectable> far = At("Far", 200, 0);
    // Created after the farther one, so being found first cannot explain the choice. From the edge
    // at x = 50 it scores 50 / 2500 = 0.02 against 150 / 22500, about 0.007.
    Ref<Selectable> near = At("Near", 100, 0);
    EXPECT_EQ(near.Get(), m_From->FindSelectableOnRight().Get()) << "the nearer of a row";

    // From the right edge (50, 0): straight 100 ahead scores 100/10000, 90 ahead and 90 up 90/16200.
    far->set_enabled(false);
    near->transform()->set_localPosition(Vector3(150, 0, 0));
    Ref<Selectable> diagonal = At("Diagonal", 140, 90);
    EXPECT_EQ(near.Get(), m_From->FindSelectableOnRight().Get()) << "straight beats diagonal";
    EXPECT_EQ(nullptr, m_From->FindSelectableOnLeft().Get()) << "nothing to the left";
}

TEST_F(SelectableNavigation, ACandidateLevelWithTheEdgeOrUnnavigableIsNeverFound)
{
    At("Level", 50, -200);  // its centre is level with the right edge: dot product 0
    EXPECT_EQ(nullptr, m_From->FindSelectableOnRight().Get());

    Ref<Selectable> unnavigable = At("Unnavigable", 100, 0);
    SetMode(*unnavigable, Navigation::Mode::None);
    // Straight above, where the upward search would find it if it were interactable.
    Ref<Selectable> locked = At("Locked", 0, 100);
    locked->set_interactable(false);
    EXPECT_EQ(nullptr, m_From->FindSelectableOnRight().Get()) << "mode None";
    EXPECT_EQ(nullptr, m_From->FindSelectableOnUp().Get()) << "not interactable";

    Navigation explicitRight = Navigation();
    explicitRight.m_Mode = Navigation::Mode::Explicit;
    // Explicit mode returns the field as it stands, without the search's filters, so a control in
    // mode None can still be reached this way.
    explicitRight.m_SelectOnRight = unnavigable;
    m_From->set_navigation(explicitRight);
    EXPECT_EQ(unnavigable.Get(), m_From->FindSelectableOnRight().Get()) << "still an explicit target";
    EXPECT_EQ(nullptr, m_From->FindSelectableOnDown().Get()) << "an empty explicit field";
}

TEST_F(SelectableNavigation, TheAxisModesSearchOnlyAlongTheirAxis)
{
    At("Right", 100, 0);
    At("Up", 0, 100);
    // There is a candidate on both axes throughout, so each null below comes from the mode and not
    // from an empty direction.
    SetMode(*m_From, Navigation::Mode::Horizontal);
    EXPECT_NE(nullptr, m_From->FindSelectableOnRight().Get());
    EXPECT_EQ(nullptr, m_From->FindSelectableOnUp().Get());
    SetMode(*m_From, Navigation::Mode::Vertical);
    EXPECT_NE(nullptr, m_From->FindSelectableOnUp().Get());
    EXPECT_EQ(nullptr, m_From->FindSelectableOnRight().Get());
}

TEST_F(SelectableNavigation, EqualScoresKeepTheFirstEnabledAndARotatedControlUsesItsOwnAxes)
{
    // Seen from (50, 0) the two controls mirror each other: both lie 50 ahead and 50 aside and
    // score 50 / 5000 = 0.01. A later candidate has to beat the best score, not just equal it.
    Ref<Selectable> first = At("First", 100, 50);
    At("Second", 100, -50);
    EXPECT_EQ(first.Get(), m_From->FindSelectableOnRight().Get());

    Ref<Selectable> above = At("Above", 0, 300);
    // The turn carries the right edge to (0, 50) and points it up. The control at (0, 300) is then
    // 250 straight ahead, the one at (100, 50) is level with the edge and scores 0, and the one at
    // (100, -50) lies behind.
    m_From->transform()->set_localRotation(MoxelEngine::Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(above.Get(), m_From->FindSelectableOnRight().Get()) << "right is world up when turned 90 degrees";
}

TEST_F(SelectableNavigation, AMoveSelectsAnActiveNeighbourOnly)
{
    Ref<MoxelEngine::GameObject> systemObject = Element("EventSystem", nullptr, nullptr);
    Ref<EventSystem> system = systemObject->AddComponent<EventSystem>();
    Ref<Selectable> hidden = At("Hidden", 100, 0);
    Ref<Selectable> shown = At("Shown", 0, -100);
    Navigation neighbours = Navigation();
    neighbours.m_Mode = Navigation::Mode::Explicit;
    neighbours.m_SelectOnRight = hidden;
    neighbours.m_SelectOnDown = shown;
    m_From->set_navigation(neighbours);
    // Deactivated after it was assigned, so the explicit field still refers to it and the move
    // itself has to turn it down.
    hidden->gameObject()->SetActive(false);
    // Selected beforehand, so that a refused move can be told by the selection staying where it
    // was.
    system->SetSelectedGameObject(m_From->gameObject().Get());

    Ref<AxisEventData> move = ostrac::New<AxisEventData>(system.Get());
    move->moveDir = MoveDirection::Right;
    m_From->OnMove(move.Get());
    EXPECT_EQ(m_From->gameObject().Get(), system->currentSelectedGameObject()) << "an inactive neighbour";
    move->moveDir = MoveDirection::Down;
    m_From->OnMove(move.Get());
    EXPECT_EQ(shown->gameObject().Get(), system->currentSelectedGameObject());
    systemObject->SetActive(false);
}
}  // namespace
}  // namespace selectablenavigationtest
