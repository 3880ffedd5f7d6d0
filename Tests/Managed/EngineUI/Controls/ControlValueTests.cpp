// The value types of the selectable controls: the default tints, blocks
// compared member by member with exact colours, and the tints, sprites and
// trigger names read back from data stored under the fields' former names.
#include <gtest/gtest.h>

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/EngineUI/AnimationTriggers.h"
#include "Managed/EngineUI/ColorBlock.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Managed/EngineUI/SpriteState.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Runtime/Mono/Serialization/ScriptFieldStreams.h"

namespace controlvaluetest
{
using MoxelEngine::Color;
using MoxelEngine::UI::AnimationTriggers;
using MoxelEngine::UI::ColorBlock;

// The block and the trigger names as earlier scripts stored them.
namespace former
{
// Every member starts at zero, and the test gives each tint, the multiplier and the fade a value
// that differs both from these zeros and from the current block's defaults. A field that fails to
// carry over therefore shows up as a mismatch.
struct ColorBlock
{
    Color normalColor{};
    Color highlightedColor{};
    Color pressedColor{};
    Color disabledColor{};
    float m_ColorMultiplier = 0.0f;
    float fadeDuration = 0.0f;
};
// The four words differ from the current class's default names, such as "Idle" against "Normal",
// so finding them after the conversion proves that they came from the stored data and not from the
// reader's own initialisers.
class AnimationTriggers : public ostrac::Object
{
public:
    ostrac::Ref<ostrac::String> normalTrigger = ostrac::String::Create("Idle");
    ostrac::Ref<ostrac::String> highlightedTrigger = ostrac::String::Create("Glow");
    ostrac::Ref<ostrac::String> pressedTrigger = ostrac::String::Create("Push");
    ostrac::Ref<ostrac::String> disabledTrigger = ostrac::String::Create("Grey");
};
}  // namespace former

// A component holding a block and trigger names in the stored form given.
template <class Block, class Triggers>
class ControlHolder : public MoxelEngine::MonoBehaviour
{
public:
    // Both instantiations use the same two member names, which leaves the differences between the
    // forms inside the block and the trigger names.
    Block m_Colors{};
    // Each holder allocates its own triggers on construction, so the tests can reach through this
    // reference without setting it first.
    ostrac::Ref<Triggers> m_AnimationTriggers = ostrac::New<Triggers>();
};
using CurrentControl = ControlHolder<ColorBlock, AnimationTriggers>;
using FormerControl = ControlHolder<former::ColorBlock, former::AnimationTriggers>;
}  // namespace controlvaluetest

OSTRAC_GAME_STRUCT(controlvaluetest::former::ColorBlock)
{
    // The two nested types are marked serializable here, while the holders further down are
    // MonoBehaviours and carry no such mark.
    klass.Serializable();
    OSTRAC_FIELDS(normalColor, highlightedColor, pressedColor, disabledColor, m_ColorMultiplier, fadeDuration);
}
OSTRAC_GAME_CLASS(controlvaluetest::former::AnimationTriggers, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(normalTrigger, highlightedTrigger, pressedTrigger, disabledTrigger);
}
// The alias is needed as well as shorter: written out, ControlHolder<ColorBlock,
// AnimationTriggers> holds a comma outside parentheses, which the preprocessor would take as the
// end of the macro's first argument.
OSTRAC_GAME_CLASS(controlvaluetest::CurrentControl, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(m_Colors, m_AnimationTriggers);
}
OSTRAC_GAME_CLASS(controlvaluetest::FormerControl, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(m_Colors, m_AnimationTriggers);
}

namespace controlvaluetest
{
namespace
{
using MoxelEngine::Color32;
using MoxelEngine::UI::SetPropertyUtility;

// Compares the channels one at a time with plain float equality, with no tolerance. A failure then
// tells which channel is off, and the caller's word tells which tint.
void ExpectColor(Color expected, Color actual, const char* what)
{
    EXPECT_EQ(expected.r, actual.r) << what;
    EXPECT_EQ(expected.g, actual.g) << what;
    EXPECT_EQ(expected.b, actual.b) << what;
    EXPECT_EQ(expected.a, actual.a) << what;
}

TEST(ControlValues, TheDefaultTintsAreEightBitColoursOverAFadeOfATenthOfASecond)
{
    const ColorBlock block = ColorBlock::defaultColorBlock();
    ExpectColor(Color(1, 1, 1, 1), block.normalColor(), "normal");
    // The expected value is the same float division an 8-bit channel gives: 245 / 255 is about
    // 0.9608 and 200 / 255 about 0.7843. The disabled alpha of 128 / 255 is about 0.50196, so a
    // tint written as a plain 0.5 would fail.
    ExpectColor(Color(245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1), block.highlightedColor(), "highlighted");
    ExpectColor(Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1), block.pressedColor(), "pressed");
    ExpectColor(Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f), block.disabledColor(), "disabled");
    EXPECT_EQ(1.0f, block.colorMultiplier());
    // The f suffix matters under exact comparison, because the double 0.1 is not equal to the
    // float 0.1f.
    EXPECT_EQ(0.1f, block.fadeDuration());

    const ostrac::Ref<AnimationTriggers> triggers = ostrac::New<AnimationTriggers>();
    EXPECT_EQ("Normal", ostrac::Utf8(triggers->normalTrigger()));
    EXPECT_EQ("Highlighted", ostrac::Utf8(triggers->highlightedTrigger()));
    EXPECT_EQ("Pressed", ostrac::Utf8(triggers->pressedTrigger()));
    EXPECT_EQ("Disabled", ostrac::Utf8(triggers->disabledTrigger()));
}

TEST(ControlValues, BlocksCompareEveryTintExactly)
{
    struct Case
    {
        const char* what;
        void (*change)(ColorBlock& block);
        bool changed;
    };
    // Each row changes one member of a copy of the defaults. Near 0.78 neighbouring floats lie
    // about 0.00000006 apart, so adding 0.000001 to the pressed red moves it by some 17 steps and
    // is not lost to rounding. The disabled alpha goes from about 0.50196 to 0.5, close enough to
    // pass a loose comparison.
    const Case cases[] = {
        {"an equal block", [](ColorBlock&) {}, false},
        {"the pressed red in the sixth decimal", [](ColorBlock& b) { b.m_PressedColor.r += 0.000001f; }, true},
        {"the disabled alpha", [](ColorBlock& b) { b.m_DisabledColor.a = 0.5f; }, true},
        {"the multiplier", [](ColorBlock& b) { b.set_colorMultiplier(2.0f); }, true},
        {"the fade", [](ColorBlock& b) { b.set_fadeDuration(0.0f); }, true},
    };
    for (const Case& c : cases)
    {
        // Both blocks are made afresh for each row, so one row's change cannot reach the next.
        ColorBlock stored = ColorBlock::defaultColorBlock();
        ColorBlock next = stored;
        c.change(next);
        EXPECT_EQ(c.changed, SetPropertyUtility::SetStruct(stored, next)) << c.what;
        // For the equal block this held before the call too. For the changed ones it shows that
        // SetStruct wrote the new value as well as returning true.
        EXPECT_TRUE(stored == next) << c.what << ": the new block is stored";
    }
}

// The stored forms move through memory with the script manager the player loads.
class StoredControlValues : public testing::Test
{
protected:
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"}};
};

TEST_F(StoredControlValues, TintsAndTriggerNamesStoredUnderTheirFormerNamesAreRead)
{
    ostrac::Ref<FormerControl> stored = ostrac::New<FormerControl>();
    stored->m_Colors.normalColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    stored->m_Colors.highlightedColor = Color(0.4f, 0.5f, 0.6f, 1.0f);
    stored->m_Colors.pressedColor = Color(0.7f, 0.8f, 0.9f, 1.0f);
    stored->m_Colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    stored->m_Colors.m_ColorMultiplier = 2.0f;
    stored->m_Colors.fadeDuration = 0.25f;
    // The reader starts with the current defaults, and nothing sets it before the conversion.
    ostrac::Ref<CurrentControl> read = ostrac::New<CurrentControl>();

    ASSERT_TRUE(ConvertScriptFields(*stored, *read));
    ExpectColor(Color(0.1f, 0.2f, 0.3f, 1.0f), read->m_Colors.normalColor(), "normal");
    ExpectColor(Color(0.4f, 0.5f, 0.6f, 1.0f), read->m_Colors.highlightedColor(), "highlighted");
    ExpectColor(Color(0.7f, 0.8f, 0.9f, 1.0f), read->m_Colors.pressedColor(), "pressed");
    ExpectColor(Color(0.2f, 0.2f, 0.2f, 0.5f), read->m_Colors.disabledColor(), "disabled");
    EXPECT_EQ(2.0f, read->m_Colors.colorMultiplier());
    EXPECT_EQ(0.25f, read->m_Colors.fadeDuration());
    EXPECT_EQ("Idle", ostrac::Utf8(read->m_AnimationTriggers->normalTrigger()));
    EXPECT_EQ("Glow", ostrac::Utf8(read->m_AnimationTriggers->highlightedTrigger()));
    EXPECT_EQ("Push", ostrac::Utf8(read->m_AnimationTriggers->pressedTrigger()));
    EXPECT_EQ("Grey", ostrac::Utf8(read->m_AnimationTriggers->disabledTrigger()));
}
}  // namespace
}  // namespace controlvaluetest
