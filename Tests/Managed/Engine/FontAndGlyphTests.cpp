// Glyph records and font notifications as scripts see them: CharacterInfo's
// derived metrics and flipped texture corners, the order of the rebuild
// notifications (the static event, then the font's own callback), a null
// font, and the UI vertex defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/CharacterInfo.h"
#include "Managed/Engine/Font.h"
#include "Managed/Engine/UIVertex.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

using MoxelEngine::CharacterInfo;
using MoxelEngine::Font;
using MoxelEngine::Rect;
using MoxelEngine::Vector2;
using ostrac::Ref;

namespace
{
// Exact equality works here because the texture coordinates used are sums of binary fractions,
// such as 0.25 + 0.125 = 0.375, which floats hold without rounding.
void ExpectVector(Vector2 expected, Vector2 actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
}

// Builds a glyph whose vert has a negative height: it runs from y 9.9 down to -2.5, and from x
// -1.7 to 4.9. The fractions make truncating, flooring and rounding give different integers.
CharacterInfo Glyph(bool flipped)
{
    CharacterInfo info{};
    info.uv = Rect(0.25f, 0.5f, 0.125f, 0.0625f);
    info.vert = Rect(-1.7f, 9.9f, 6.6f, -12.4f);
    info.width = 7.9f;
    info.ascent = 11;
    info.flipped = flipped;
    return info;
}

TEST(CharacterInfo, MetricsTruncateTowardsZero)
{
    const CharacterInfo info = Glyph(false);
    EXPECT_EQ(7, info.advance());
    EXPECT_EQ(6, info.glyphWidth());
    // The stored height is -12.4, so it is negated before it is cut to 12.
    EXPECT_EQ(12, info.glyphHeight());
    // Truncation gives -1 where flooring -1.7 would give -2.
    EXPECT_EQ(-1, info.bearing());
    EXPECT_EQ(-1, info.minX());
    // The sum is taken before the cut: 4.9 becomes 4, while cutting the parts first would give -1
    // + 6 = 5.
    EXPECT_EQ(4, info.maxX());       // (int)(−1.7 + 6.6)
    // The same order matters here: -2.5 becomes -2, while 9 - 12 would give -3.
    EXPECT_EQ(11 - 2, info.minY());  // ascent + (int)(9.9 − 12.4)
    EXPECT_EQ(11 + 9, info.maxY());  // ascent + (int)9.9
}

TEST(CharacterInfo, FlippedSwapsBottomRightAndTopLeftOnly)
{
    const Vector2 bottomLeft(0.25f, 0.5f);
    const Vector2 bottomRight(0.375f, 0.5f);
    const Vector2 topRight(0.375f, 0.5625f);
    const Vector2 topLeft(0.25f, 0.5625f);
    const CharacterInfo upright = Glyph(false);
    ExpectVector(bottomLeft, upright.uvBottomLeft());
    ExpectVector(bottomRight, upright.uvBottomRight());
    ExpectVector(topRight, upright.uvTopRight());
    ExpectVector(topLeft, upright.uvTopLeft());

    const CharacterInfo flipped = Glyph(true);
    ExpectVector(bottomLeft, flipped.uvBottomLeft());
    // The getters trade places, so bottom right now returns (0.25, 0.5625), the upright top left.
    ExpectVector(topLeft, flipped.uvBottomRight());
    ExpectVector(topRight, flipped.uvTopRight());
    ExpectVector(bottomRight, flipped.uvTopLeft());
    // The unflipped corners stay as stored.
    ExpectVector(bottomRight, flipped.uvBottomRightUnFlipped());
    ExpectVector(topLeft, flipped.uvTopLeftUnFlipped());
}

// Global because the handlers are plain functions and have no test object to write to.
std::vector<std::string> g_Rebuilds;

// Records whether a font was passed, so that the null test can check the argument as well as the
// call.
void OnRebuiltFirst(Font* font) { g_Rebuilds.push_back(font != nullptr ? "first" : "first(null)"); }
void OnRebuiltSecond(Font*) { g_Rebuilds.push_back("second"); }
void OnOwnCallback() { g_Rebuilds.push_back("own"); }

class FontNotifications : public testing::Test
{
protected:
    FontNotifications() { g_Rebuilds.clear(); }
    // The event is static and would carry its handlers into the next test. A destructor clears it
    // even when an assertion ends the test early.
    ~FontNotifications() override { Font::textureRebuilt = nullptr; }
};

TEST_F(FontNotifications, TheStaticEventRunsBeforeTheFontsOwnCallback)
{
    Ref<Font> font = ostrac::New<Font>();
    font->m_FontTextureRebuildCallback = Font::FontTextureRebuildCallback::Create(&OnOwnCallback);
    Font::add_textureRebuilt(Font::TextureRebuiltHandler::Create(&OnRebuiltFirst).Get());
    Font::add_textureRebuilt(Font::TextureRebuiltHandler::Create(&OnRebuiltSecond).Get());
    Font::InvokeTextureRebuilt_Internal(font.Get());
    EXPECT_EQ((std::vector<std::string>{"first", "second", "own"}), g_Rebuilds);

    g_Rebuilds.clear();
    // The delegate passed here is newly created, not the one that was added; removal therefore has
    // to match on the function it wraps.
    Font::remove_textureRebuilt(Font::TextureRebuiltHandler::Create(&OnRebuiltFirst).Get());
    // This font has no callback of its own, which must be skipped without raising.
    Ref<Font> plain = ostrac::New<Font>();
    Font::InvokeTextureRebuilt_Internal(plain.Get());
    EXPECT_EQ((std::vector<std::string>{"second"}), g_Rebuilds);
}

TEST_F(FontNotifications, ANullFontRaisesAfterTheStaticEventRan)
{
    Font::add_textureRebuilt(Font::TextureRebuiltHandler::Create(&OnRebuiltFirst).Get());
    // The static event is raised first and hands the null on to its handlers; the exception comes
    // only when the font's own callback is needed. The log below confirms that the handler had
    // already run.
    EXPECT_THROW(Font::InvokeTextureRebuilt_Internal(nullptr), ostrac::ThrownException);
    EXPECT_EQ((std::vector<std::string>{"first(null)"}), g_Rebuilds);
}

TEST(UIVertex, TheSimpleVertexIsWhiteAtTheOriginFacingBack)
{
    const MoxelEngine::UIVertex& v = MoxelEngine::UIVertex::simpleVert;
    EXPECT_EQ(0.0f, v.position.x);
    EXPECT_EQ(-1.0f, v.normal.z);
    EXPECT_EQ(255, v.color.r);
    EXPECT_EQ(255, v.color.a);
    EXPECT_EQ(1.0f, v.tangent.x);
    EXPECT_EQ(-1.0f, v.tangent.w);
    EXPECT_EQ(0.0f, v.uv0.x);
    EXPECT_EQ(0.0f, v.uv1.y);
}
}  // namespace
