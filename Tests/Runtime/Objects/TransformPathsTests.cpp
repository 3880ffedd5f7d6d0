// Finding transforms by path, writing paths, sibling order, depth, and the
// nesting limit of the search.
#include <gtest/gtest.h>

#include "Runtime/Objects/TransformPaths.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
// Names repeat across levels and among siblings, so the tests compare pointers to tell which of
// several equal names was found. The order of the Make calls is the sibling order: under Root the
// first A is at 0, the second A at 1 and B at 2.
class TransformPaths : public TestScene
{
protected:
    // Root ( A ( C ), A ( B ), B ), Other ( Root ( B ) )
    void SetUp() override
    {
        TestScene::SetUp();
        root = &Make("Root");
        firstA = &Make("A", root);
        // Gives the first A a child that is not B, so a search for "A/B" has to go on to the
        // second A.
        Make("C", firstA);
        secondA = &Make("A", root);
        deepB = &Make("B", secondA);
        sibling = &Make("B", root);
        other = &Make("Other");
        nestedRoot = &Make("Root", other);
        nestedB = &Make("B", nestedRoot);
    }

    static Transform* T(GameObject* gameObject) { return gameObject->QueryTransform(); }

    GameObject *root, *firstA, *secondA, *deepB, *sibling, *other, *nestedRoot, *nestedB;
};
}  // namespace

TEST_F(TransformPaths, RelativePaths)
{
    struct Case
    {
        const char* path;
        Transform* expected;
    };
    // All start at the first A. "A/" fails because it has no child A, and ".hidden" must not be
    // taken for a step up.
    const Case cases[] = {
        {"", T(firstA)},           {"..", T(root)},         {"../B", T(sibling)}, {"A/", nullptr},
        {"C", T(firstA)->GetChild(0)}, {"missing", nullptr}, {".hidden", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindRelativeTransformWithPath(*T(firstA), c.path, false), c.expected) << c.path;
    // The B under the first A that has one.
    EXPECT_EQ(FindRelativeTransformWithPath(*T(root), "A/B", false), T(deepB));
    EXPECT_EQ(FindRelativeTransformWithPath(*T(root), "A", false), T(firstA));
    // A trailing slash after a match is ignored.
    EXPECT_EQ(FindRelativeTransformWithPath(*T(root), "A/", false), T(firstA));
    EXPECT_EQ(FindRelativeTransformWithPath(*T(root), "..", false), nullptr);

    // With true, inactive objects are passed over: the second A drops out and the first has no B.
    secondA->SetActive(false);
    EXPECT_EQ(FindRelativeTransformWithPath(*T(root), "A/B", true), nullptr);
}

TEST_F(TransformPaths, AbsolutePaths)
{
    // The first name is matched against roots only, so this is not the B below Other. The leading
    // slash is optional, as the next line shows.
    EXPECT_EQ(FindTransformWithAbsolutePath("/Root/B"), T(sibling));
    EXPECT_EQ(FindTransformWithAbsolutePath("Other/Root/B"), T(nestedB));
    EXPECT_EQ(FindTransformWithAbsolutePath("/Root/A/B"), T(deepB));
    EXPECT_EQ(FindTransformWithAbsolutePath("/"), nullptr);
    EXPECT_EQ(FindTransformWithAbsolutePath("/Roo"), nullptr);
    // A leading slash makes even a relative search start at the roots.
    EXPECT_EQ(FindRelativeTransformWithPath(*T(deepB), "/Other", false), T(other));
}

TEST_F(TransformPaths, PathsAndDepth)
{
    EXPECT_EQ(CalculateTransformPath(T(deepB), T(root)), "A/B");
    EXPECT_EQ(CalculateTransformPath(T(deepB), nullptr), "Root/A/B");
    // Other is no ancestor of this B, so the path runs up to the root, as it does for null.
    EXPECT_EQ(CalculateTransformPath(T(deepB), T(other)), "Root/A/B");
    EXPECT_EQ(CalculateTransformPath(T(root), T(root)), "");
    EXPECT_EQ(GetHierarchyDepth(*T(deepB)), 2);
    EXPECT_EQ(GetHierarchyDepth(*T(root)), 0);
}

TEST_F(TransformPaths, SiblingOrder)
{
    Transform& parent = *T(root);
    struct Case
    {
        int index;
        int expectedPosition;
    };
    // The cases build on each other, each starting where the last left B. An index past the end
    // and -1 both mean the last place, 2.
    const Case cases[] = {{0, 0}, {10, 2}, {-1, 2}, {1, 1}};
    for (const Case& c : cases)
    {
        SetSiblingIndex(*T(sibling), c.index, true);
        EXPECT_EQ(parent.GetChild(c.expectedPosition), T(sibling)) << c.index;
        EXPECT_EQ(parent.GetChildrenCount(), 3);
    }
    SetSiblingIndex(*T(root), 0, true);  // a root stays
}

TEST_F(TransformPaths, TheSearchStopsBeyondTheNestingLimit)
{
    GameObject* parent = &Make("Level");
    GameObject* top = parent;
    std::string path;
    for (int depth = 0; depth < 2001; ++depth)
    {
        parent = &Make("L", parent);
        path += depth == 0 ? "L" : "/L";
    }
    EXPECT_EQ(FindRelativeTransformWithPath(*T(top), path.c_str(), false), nullptr);
    // The path has 2001 names; cutting four characters removes "/L/L" and leaves 1999, which is
    // still found.
    const std::string shorter = path.substr(0, path.size() - 4);
    EXPECT_NE(FindRelativeTransformWithPath(*T(top), shorter.c_str(), false), nullptr);
}
