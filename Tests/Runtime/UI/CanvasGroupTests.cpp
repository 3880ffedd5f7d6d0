// Canvas groups: the alpha chain between an element and its canvas and
// between canvases, the settings a group ignores or keeps, and the range
// the stored alpha is held to.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/Runtime/UI/UIHierarchy.h"

namespace
{
using UI::CanvasGroup;

class CanvasGroupTest : public UIHierarchyTest
{
protected:
    static CanvasGroup& Group(Transform& node, float alpha)
    {
        CanvasGroup& group = Get<CanvasGroup>(node);
        group.SetAlpha(alpha);
        return group;
    }
};

TEST_F(CanvasGroupTest, GroupsMultiplyUpToTheCanvasAndTheCanvasTakesTheRest)
{
    Transform& top = Node("Top", nullptr, "CanvasGroup");
    Transform& canvasNode = Node("Canvas", &top, "Canvas", "CanvasGroup");
    Transform& panel = Node("Panel", &canvasNode, "CanvasGroup");
    Transform& element = Node("Element", &panel);
    Group(top, 0.5f);
    Group(canvasNode, 0.5f);
    Group(panel, 0.5f);

    // The canvas's own group belongs to the canvas's alpha, not the element's.
    EXPECT_FLOAT_EQ(0.5f, UI::ComputeGroupAlpha(&element, &canvasNode, 1.0f));
    EXPECT_FLOAT_EQ(0.25f, Get<UI::Canvas>(canvasNode).GetAlpha());
}

TEST_F(CanvasGroupTest, IgnoringParentsEndsTheChainAndADisabledGroupIsAbsent)
{
    struct Case
    {
        const char* name;
        bool ignoreParents;
        bool innerEnabled;
        float expected;
    };
    const Case cases[] = {
        {"both", false, true, 0.25f},
        {"inner ignores its parents", true, true, 0.5f},
        {"inner disabled", false, false, 0.5f},
    };
    for (const Case& c : cases)
    {
        Transform& outer = Node("Outer", nullptr, "CanvasGroup");
        Transform& inner = Node("Inner", &outer, "CanvasGroup");
        Transform& element = Node("Element", &inner);
        Group(outer, 0.5f);
        CanvasGroup& innerGroup = Group(inner, 0.5f);
        innerGroup.SetIgnoreParentGroups(c.ignoreParents);
        innerGroup.SetEnabled(c.innerEnabled);
        // The inherited alpha (a parent canvas's) is dropped only by ignoring.
        EXPECT_FLOAT_EQ(c.expected, UI::ComputeGroupAlpha(&element, nullptr, 1.0f)) << c.name;
        EXPECT_FLOAT_EQ(c.ignoreParents ? c.expected : c.expected * 0.5f,
                        UI::ComputeGroupAlpha(&element, nullptr, 0.5f))
            << c.name;
    }
}

TEST_F(CanvasGroupTest, TheStoredAlphaIsHeldWithinZeroAndOne)
{
    const float cases[][2] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {std::nanf(""), 1.0f}};
    for (const auto& [stored, expected] : cases)
    {
        CanvasGroup& group = Group(Node("Group", nullptr, "CanvasGroup"), stored);
        group.CheckConsistency();
        EXPECT_EQ(expected, group.GetAlpha()) << stored;
    }
}
}  // namespace
