// The canvas update registry run by the canvases' will-render event: one
// rebuild per stage for an element queued twice, layout nearest the root
// first, elements queued during the stages, the two refusals and a
// throwing rebuild.
#include <gtest/gtest.h>

#include <functional>

#include "EventSystemFixture.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"

using MoxelEngine::GameObject;
using MoxelEngine::UI::CanvasUpdate;
using MoxelEngine::UI::CanvasUpdateRegistry;
using MoxelEngine::UI::ICanvasElement;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
// An element on a transform that writes "Name:stage" for each rebuild and
// runs a test's action in the stage it names.
class RecordingElement : public ostrac::Object, public ICanvasElement
{
public:
    // The line is written before the action runs, so a stage whose action throws still appears in
    // the log. The stage is logged as its number: 0 to 2 are layout, 3 and 4 graphics.
    void Rebuild(CanvasUpdate executing) override
    {
        EventLog::s_Log.push_back(label + ":" + std::to_string(static_cast<int>(executing)));
        if (action && executing == actionStage)
            action();
    }
    // The registry orders layout by how deep this transform lies in its hierarchy, so the owner
    // decides an element's place in the queue.
    Ref<MoxelEngine::Transform> transform() const override { return owner ? owner->transform() : nullptr; }
    // These elements always count as alive, so the registry has no reason to skip one as
    // destroyed.
    bool IsDestroyed() const override { return false; }

    std::string label;
    Ref<GameObject> owner;
    // The default stage has no effect on its own, since Rebuild() looks for an action first.
    CanvasUpdate actionStage = CanvasUpdate::Prelayout;
    std::function<void()> action;
};

// Tests queue elements with the registry, then render the canvases, whose event makes the registry
// call Rebuild() stage by stage. Heard() returns the lines loged since it was last called.
class CanvasRebuilds : public EventSystemTest
{
protected:
    // An element on a new object that many levels under a new root.
    Ref<RecordingElement> Element(const char* label, int depth = 0)
    {
        // A depth of 3 creates four objects in a chain, and the element belongs to the lowest. All
        // of them carry the same label.
        Ref<GameObject> go = Create(label);
        for (int i = 0; i < depth; ++i)
            go = Child(label, go.Get());
        Ref<RecordingElement> element = ostrac::New<RecordingElement>();
        element->label = label;
        element->owner = go;
        return element;
    }
    // Forcing the update raises the will-render event at once, so a test can run the stages
    // without going through a frame.
    static void RenderCanvases() { MoxelEngine::Canvas::ForceUpdateCanvases(); }
    static std::vector<std::string> Stages(const char* label, std::initializer_list<int> stages)
    {
        std::vector<std::string> lines;
        for (int stage : stages)
            lines.push_back(std::string(label) + ":" + std::to_string(stage));
        return lines;
    }
};

TEST_F(CanvasRebuilds, AnElementQueuedTwiceIsRebuiltOncePerStage)
{
    Ref<RecordingElement> element = Element("Panel");
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element.Get());
    RenderCanvases();
    // Each queue holds the element once despite the double registration. The layout queue supplies
    // stages 0 to 2 and the graphic queue stages 3 and 4.
    EXPECT_EQ(Stages("Panel", {0, 1, 2, 3, 4}), Heard());
    // A second render finds both queues empty: a rebuild has to be asked for again each time.
    RenderCanvases();
    EXPECT_TRUE(Heard().empty());
    // The flags must fall back after the run, or later registrations would be refused as if the
    // stages were still going.
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingGraphics());
}

TEST_F(CanvasRebuilds, LayoutRunsNearestTheRootFirstInEveryStage)
{
    Ref<RecordingElement> deep = Element("Deep", 3);
    Ref<RecordingElement> shallow = Element("Shallow", 1);
    // The deep element is queued first on purpose, so plain queue order would give the wrong
    // result.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(deep.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(shallow.Get());
    RenderCanvases();
    // Every element finishes a stage before the next stage starts, so the order by depth shows
    // three times over.
    EXPECT_EQ((std::vector<std::string>{"Shallow:0", "Deep:0", "Shallow:1", "Deep:1", "Shallow:2", "Deep:2"}), Heard());
}

TEST_F(CanvasRebuilds, ElementsQueuedDuringTheStagesRunWhereTheirQueueStillRuns)
{
    Ref<RecordingElement> late = Element("Late");
    Ref<RecordingElement> graphic = Element("Graphic");
    Ref<RecordingElement> nextFrame = Element("NextFrame");
    Ref<RecordingElement> host = Element("Host");
    host->actionStage = CanvasUpdate::Layout;
    // This runs in stage 1. The layout queue is still in use, so Late joins at once and has only
    // missed stage 0. The graphic queue hasn't started, so Graphic gets both of its stages.
    host->action = [&] {
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(late.Get());
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(graphic.Get());
    };
    Ref<RecordingElement> painter = Element("Painter");
    painter->actionStage = CanvasUpdate::PreRender;
    // By stage 3 the layout stages are over, so NextFrame is accepted but waits in the queue for
    // the next render.
    painter->action = [&] { CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(nextFrame.Get()); };
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(host.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(painter.Get());
    RenderCanvases();
    EXPECT_EQ((std::vector<std::string>{"Host:0", "Host:1", "Late:1", "Host:2", "Late:2", "Painter:3", "Graphic:3",
                                        "Painter:4", "Graphic:4"}),
              Heard());
    RenderCanvases();
    // Having waited, NextFrame goes through all the layout stages from 0, unlike Late, which
    // joined halfway.
    EXPECT_EQ(Stages("NextFrame", {0, 1, 2}), Heard());
}

TEST_F(CanvasRebuilds, ChangesRefusedWhileTheirStagesRunAreLoggedWithTheElement)
{
    Ref<RecordingElement> other = Element("Other");
    Ref<RecordingElement> painter = Element("Painter");
    painter->actionStage = CanvasUpdate::PreRender;
    // Both calls are made while the graphic queue is being walked, where adding or removing an
    // entry would change the list under the loop.
    painter->action = [&] {
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(other.Get());
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(painter.Get());
    };
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(painter.Get());
    RenderCanvases();
    // Other never appears because its registration was refused. Painter still gets stage 4 because
    // its removal was refused too.
    EXPECT_EQ(Stages("Painter", {3, 4}), Heard());
    // The messages name the element by its class, not by its label, so renaming the class means
    // changing this text.
    const std::string name = "RecordingElement";
    EXPECT_EQ(1u, m_Log.Count("Trying to add " + name +
                              " for graphic rebuild while we are already inside a graphic rebuild loop. This is "
                              "not supported."))
        << m_Log.Text();
    EXPECT_EQ(1u, m_Log.Count("Trying to remove " + name +
                              " from rebuild list while we are already inside a rebuild loop. This is not supported."));
}

TEST_F(CanvasRebuilds, AThrowingRebuildIsLoggedOnceAndTheOthersStillRebuild)
{
    Ref<RecordingElement> failing = Element("Failing");
    failing->actionStage = CanvasUpdate::Layout;
    // Raised in stage 1, after that stage's line was logged.
    failing->action = [] { ostrac::Raise<ostrac::InvalidOperationException>("layout failed"); };
    Ref<RecordingElement> steady = Element("Steady");
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(failing.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(steady.Get());
    RenderCanvases();
    std::vector<std::string> heard = Heard();
    // Both elements are at the same depth, so the test doesn't rely on their order. Sorting groups
    // the lines by name and then by stage.
    std::sort(heard.begin(), heard.end());
    // The failing element still gets stage 2: the exception costs it only the rest of the stage
    // that threw, and Steady loses nothing.
    EXPECT_EQ((std::vector<std::string>{"Failing:0", "Failing:1", "Failing:2", "Steady:0", "Steady:1", "Steady:2"}),
              heard);
    EXPECT_EQ(1u, m_Log.Count("InvalidOperationException: layout failed"));
}
}  // namespace
}  // namespace eventsystemtest

OSTRAC_GAME_CLASS(eventsystemtest::RecordingElement, ostrac::Object)
{
    // The interface is declared to the script runtime here as well as in the C++ base list; keep
    // the two in step.
    klass.Implements<MoxelEngine::UI::ICanvasElement>();
}
