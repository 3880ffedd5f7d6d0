// The toolkit's shared tools on the engine's objects: random ranges, names
// and hierarchy paths, creation of children and widgets, activation of
// subtrees, layers, pixel rounding, the interface sound volume and the
// colour symbols of label text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "ToolkitFixture.h"

using MoxelEngine::Color;
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;
using toolkit::WispTools;

namespace
{

class WispToolsTest : public ToolkitTest
{
};

TEST_F(WispToolsTest, RandomRangeIncludesBothEnds)
{
    EXPECT_EQ(3, WispTools::RandomRange(3, 3));
    std::set<int32_t> seen;
    // If both values are equally likely, 200 draws miss one of them with a chance of 2 in 2^200,
    // so the check does not fail by bad luck.
    for (int i = 0; i < 200; ++i)
        seen.insert(WispTools::RandomRange(1, 2));
    EXPECT_EQ((std::set<int32_t>{1, 2}), seen);
}

TEST_F(WispToolsTest, NamesLoseTheirPrefixAndPathsAreQuoted)
{
    // The UI prefix is dropped and the namespace is not part of the name; a name with neither,
    // like TestQuad, comes back unchanged.
    EXPECT_EQ("Panel", ostrac::Utf8(WispTools::GetName<toolkit::UIPanel>()));
    EXPECT_EQ("Camera", ostrac::Utf8(WispTools::GetName<MoxelEngine::Camera>()));
    EXPECT_EQ("TestQuad", ostrac::Utf8(WispTools::GetName<TestQuad>()));

    const Ref<GameObject> root = Create("Root");
    const Ref<GameObject> label = Child(Child(root, "Panel"), "Label");
    const std::string path = ostrac::Utf8(WispTools::GetHierarchy(label.Get()));
    EXPECT_EQ("\"Root/Panel/Label\"", path);
    // Root, Panel and Label are 14 characters, the two slashes make 16 and the two quotes 18.
    EXPECT_EQ(18u, path.size());
    EXPECT_TRUE(WispTools::IsChild(root->transform().Get(), label->transform().Get()));
    // A transform counts as its own child, so the question answered is whether the second lies in
    // the subtree of the first. A null parent gives false.
    EXPECT_TRUE(WispTools::IsChild(label->transform().Get(), label->transform().Get()));
    EXPECT_FALSE(WispTools::IsChild(label->transform().Get(), root->transform().Get()));
    EXPECT_FALSE(WispTools::IsChild(nullptr, root->transform().Get()));
}

TEST_F(WispToolsTest, AddWidgetGoesAboveTheDeepestWidgetOnTheParentsLayer)
{
    const Ref<GameObject> panel = Child(Create("UI Root"), "Panel");
    panel->AddComponent<toolkit::UIPanel>();
    panel->set_layer(10);
    EXPECT_EQ(0, WispTools::CalculateNextDepth(panel.Get()));
    const Ref<MoxelEngine::Material> material = NewMaterial("Atlas");
    AddQuad(panel, "Back", material, 0);
    AddQuad(panel, "Front", material, 4);
    // An inactive widget does not count: with it the next depth would be 10, without it the
    // highest is 4 and the new widget gets 5.
    const Ref<TestQuad> hidden = AddQuad(panel, "Hidden", material, 9);
    hidden->gameObject()->SetActive(false);

    const Ref<TestQuad> added = WispTools::AddWidget<TestQuad>(panel.Get());
    EXPECT_EQ("TestQuad", ostrac::Utf8(added->gameObject()->name()));
    EXPECT_EQ(5, added->depth());
    EXPECT_EQ(Vector3(100, 100, 1), added->transform()->localScale());
    EXPECT_EQ(Vector3(0, 0, 0), added->transform()->localPosition());
    EXPECT_EQ(10, added->gameObject()->layer());
    EXPECT_EQ(panel->GetInstanceID(), added->transform()->parent()->gameObject()->GetInstanceID());
}

TEST_F(WispToolsTest, ActivatingASubtreeWakesChildrenOnlyWhenNoneIsActive)
{
    const Ref<GameObject> root = Create("Root");
    const Ref<GameObject> child = Child(root, "Child");
    const Ref<GameObject> leaf = Child(child, "Leaf");
    // Clears each object's own flag, so a true activeSelf afterwards can come only from the call
    // under test.
    for (const Ref<GameObject>& object : {leaf, child, root})
        object->SetActive(false);
    WispTools::SetActive(root.Get(), true);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(leaf->activeSelf());

    // Child is still active from the step before, so root already has an active child. The call
    // then wakes root alone and leaves Sleeper as it was.
    const Ref<GameObject> sleeper = Child(root, "Sleeper");
    sleeper->SetActive(false);
    root->SetActive(false);
    WispTools::SetActive(root.Get(), true);
    EXPECT_FALSE(sleeper->activeSelf());

    // Changes the flags of the direct children only. Leaf keeps its own flag, yet GetActive
    // reports false for it because its parent is off.
    WispTools::SetActiveChildren(root.Get(), false);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(WispTools::GetActive(leaf.Get()));
    EXPECT_FALSE(WispTools::GetActive(nullptr));
}

TEST_F(WispToolsTest, LayersAndPixelRoundingReachTheWholeSubtree)
{
    const Ref<GameObject> root = Create("Root");
    const Ref<GameObject> child = Child(root, "Child");
    const Ref<GameObject> leaf = Child(child, "Leaf");
    WispTools::SetLayer(root.Get(), 10);
    EXPECT_EQ(10, leaf->layer());

    leaf->transform()->set_localPosition(Vector3(1.5f, -2.5f, 0.4f));
    leaf->transform()->set_localScale(Vector3(2.4f, 1, 1));
    // Halves round away from zero: 1.5 becomes 2 and -2.5 becomes -3. Truncating would give 1 and
    // -2, and rounding halves to even would give -2 for the second. The call on root has to reach
    // leaf two levels down.
    WispTools::MakePixelPerfect(root->transform().Get());
    EXPECT_EQ(Vector3(2, -3, 0), leaf->transform()->localPosition());
    EXPECT_EQ(Vector3(2, 1, 1), leaf->transform()->localScale());
}

TEST_F(WispToolsTest, TheSoundVolumeIsKeptUnderItsPreference)
{
    const Ref<String> key = String::Create(WispTools::kSoundKey);
    // The volume is a stored preference that outlives the test, so the value found here is put
    // back at the end. The checks between are EXPECT, which do not return, so the restore runs
    // even when one fails.
    const float saved = WispTools::soundVolume();
    for (float volume : {0.0f, 0.02f, 1.0f})
    {
        WispTools::set_soundVolume(volume);
        EXPECT_EQ(volume, WispTools::soundVolume());
        // The default of 1.0f would come back if nothing were stored under the key, so it is 0.0f
        // and 0.02f that prove the write.
        EXPECT_EQ(volume, MoxelEngine::PlayerPrefs::GetFloat(key, 1.0f));
    }
    // Nothing to play plays nothing, whatever the volume.
    EXPECT_FALSE(WispTools::PlaySound(nullptr));
    WispTools::set_soundVolume(saved);
}

TEST_F(WispToolsTest, ColoursEncodeAsSixDigits)
{
    // Offset 2 skips "x[" and lands on the first digit. The six digits carry no alpha, and the
    // result gets 1.
    const Color red = WispTools::ParseColor(String::Create("x[ff0000]"), 2);
    EXPECT_EQ(1.0f, red.r);
    EXPECT_EQ(0.0f, red.g);
    EXPECT_EQ(1.0f, red.a);
    EXPECT_EQ("FF0000", ostrac::Utf8(WispTools::EncodeColor(red)));
    // 10, 11 and 12 out of 255 become 0A, 0B and 0C, each padded to two digits; the alpha of 0.5
    // leaves no trace.
    EXPECT_EQ("0A0B0C", ostrac::Utf8(WispTools::EncodeColor(Color(10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 0.5f))));
}

TEST_F(WispToolsTest, ColourSymbolsPushAndPopTheColourStack)
{
    const Ref<ostrac::List<Color>> colors = ostrac::List<Color>::Create();
    // The alpha of 0.5 is there to be inherited: the colour pushed next takes its red, green and
    // blue from the symbol and its alpha from this entry.
    colors->Add(Color(1, 1, 1, 0.5f));
    // The result is the number of characters the symbol takes, here two brackets and six digits,
    // and 0 where no symbol starts. A symbol with bad digits gives 0 and leaves the stack alone.
    EXPECT_EQ(8, WispTools::ParseSymbol(String::Create("[ff0000]"), 0, colors.Get()));
    ASSERT_EQ(2, colors->Count());
    EXPECT_EQ(1.0f, (*colors)[1].r);
    EXPECT_EQ(0.0f, (*colors)[1].g);
    EXPECT_EQ(0.5f, (*colors)[1].a);
    EXPECT_EQ(0, WispTools::ParseSymbol(String::Create("[gg0000]"), 0, colors.Get()));
    EXPECT_EQ(2, colors->Count());
    EXPECT_EQ(3, WispTools::ParseSymbol(String::Create("[-]"), 0, colors.Get()));
    EXPECT_EQ(1, colors->Count());
    // The first colour stays.
    EXPECT_EQ(3, WispTools::ParseSymbol(String::Create("[-]"), 0, colors.Get()));
    EXPECT_EQ(1, colors->Count());
    EXPECT_EQ(0, WispTools::ParseSymbol(String::Create("[x]"), 0, colors.Get()));
    // Two characters with no closing bracket: the text ends before a symbol could, and this has to
    // count as plain text, not as a read past the end.
    EXPECT_EQ(0, WispTools::ParseSymbol(String::Create("[-"), 0, colors.Get()));
    // Without a stack the six characters are not checked.
    EXPECT_EQ(8, WispTools::ParseSymbol(String::Create("[hello!]"), 0, nullptr));
}

TEST_F(WispToolsTest, StripSymbolsLeavesTheText)
{
    struct Case
    {
        const char* text;
        const char* stripped;
    };
    // The text is scanned once. In "[[-]ff0000]" taking out the inner "[-]" leaves "[ff0000]",
    // which looks like a symbol but is not stripped again. A backslash followed by the letter n
    // becomes a real line break.
    const Case kCases[] = {
        {"a[ff0000]b[-]c", "abc"}, {"[hello!]x", "x"},          {"one\\ntwo", "one\ntwo"},
        {"[ab]", "[ab]"},          {"[[-]ff0000]", "[ff0000]"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.stripped, ostrac::Utf8(WispTools::StripSymbols(String::Create(c.text)))) << c.text;
    EXPECT_FALSE(WispTools::StripSymbols(nullptr));
}
}  // namespace
