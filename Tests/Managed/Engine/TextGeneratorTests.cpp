// TextGenerator's managed logic over a recording stand-in of the engine's
// text generator: the one-entry layout cache and what breaks it, the
// preferred-size requests that change the cached settings, the overrides a
// non-dynamic font cannot honour, the result lists filled once per layout,
// and characterCountVisible.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Managed/Engine/Font.h"
#include "Managed/Engine/TextGenerator.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Tests/Support/LogCapture.h"

using MoxelEngine::Color;
using MoxelEngine::FontStyle;
using MoxelEngine::HorizontalWrapMode;
using MoxelEngine::Rect;
using MoxelEngine::TextGenerationSettings;
using MoxelEngine::TextGenerator;
using MoxelEngine::Vector2;
using MoxelEngine::VerticalWrapMode;
using ostrac::Ref;

namespace
{
constexpr char kSizeWarning[] = "Font size and style overrides are only supported for dynamic fonts.";
constexpr char kBestFitWarning[] = "BestFit is only suppoerted for dynamic fonts.";

// What the stand-in engine saw and what it answers.
struct StandInEngine
{
    int populateCalls = 0;
    int fillCalls = 0;
    int disposeCalls = 0;
    int32_t fontSize = -1;
    int32_t fontStyle = -1;
    bool bestFit = false;
    int32_t verticalOverflow = -1;
    int32_t horizontalOverflow = -1;
    bool updateBounds = false;
    bool outOfBounds = false;
    // Answers.
    bool valid = true;
    bool dynamic = true;
    int32_t vertexCount = 0;
    Rect extents{0.0f, 0.0f, 0.0f, 0.0f};
    bool throwOnDispose = false;
};
StandInEngine g_Engine;
int g_FontAddress = 0;

void StandInInit(ostrac::Object*) {}

void StandInDispose(ostrac::Object*)
{
    ++g_Engine.disposeCalls;
    if (g_Engine.throwOnDispose)
        ostrac::Raise<ostrac::InvalidOperationException>("dispose failed");
}

bool StandInPopulate(ostrac::Object*, ostrac::String*, ostrac::Object*, Color*, int32_t fontSize, float, float,
                     int32_t fontStyle, bool, bool bestFit, int32_t, int32_t, int32_t verticalOverflow,
                     int32_t horizontalOverflow, bool updateBounds, int32_t, float, float, float, float,
                     bool outOfBounds)
{
    ++g_Engine.populateCalls;
    g_Engine.fontSize = fontSize;
    g_Engine.fontStyle = fontStyle;
    g_Engine.bestFit = bestFit;
    g_Engine.verticalOverflow = verticalOverflow;
    g_Engine.horizontalOverflow = horizontalOverflow;
    g_Engine.updateBounds = updateBounds;
    g_Engine.outOfBounds = outOfBounds;
    return g_Engine.valid;
}

int32_t StandInVertexCount(ostrac::Object*) { return g_Engine.vertexCount; }
void StandInExtents(ostrac::Object*, Rect* extents) { *extents = g_Engine.extents; }
void StandInFill(ostrac::Object*, ostrac::Object*) { ++g_Engine.fillCalls; }
bool StandInDynamic(ostrac::Object*) { return g_Engine.dynamic; }

class TextGeneratorCache : public testing::Test
{
protected:
    TextGeneratorCache()
    {
        g_Engine = StandInEngine();
        ostrac::RegisterInternalCall("MoxelEngine.TextGenerator::Init()", &StandInInit);
        ostrac::RegisterInternalCall("MoxelEngine.TextGenerator::Dispose_cpp()", &StandInDispose);
        ostrac::RegisterInternalCall("MoxelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp",
                                     &StandInPopulate);
        ostrac::RegisterInternalCall("MoxelEngine.TextGenerator::get_vertexCount()", &StandInVertexCount);
        ostrac::RegisterInternalCall("MoxelEngine.TextGenerator::get_rectExtents(MoxelEngine.Rect&)", &StandInExtents);
        for (const char* name : {"MoxelEngine.TextGenerator::GetVerticesInternal(System.Object)",
                                 "MoxelEngine.TextGenerator::GetCharactersInternal(System.Object)",
                                 "MoxelEngine.TextGenerator::GetLinesInternal(System.Object)"})
            ostrac::RegisterInternalCall(name, &StandInFill);
        ostrac::RegisterInternalCall("MoxelEngine.Font::get_dynamic()", &StandInDynamic);
        m_Generator = TextGenerator::Create();
        m_Font = NewFont(1);
        m_Settings = Defaults(m_Font);
    }

    static Ref<MoxelEngine::Font> NewFont(int32_t instanceID)
    {
        Ref<MoxelEngine::Font> font = ostrac::New<MoxelEngine::Font>();
        font->m_InstanceID = instanceID;
        font->m_CachedPtr = &g_FontAddress;
        return font;
    }

    static TextGenerationSettings Defaults(const Ref<MoxelEngine::Font>& font)
    {
        TextGenerationSettings settings{};
        settings.font = font;
        settings.color = Color(0.2f, 0.2f, 0.2f, 1.0f);
        settings.fontSize = 14;
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.generationExtents = Vector2(100.0f, 40.0f);
        settings.pivot = Vector2(0.5f, 0.5f);
        return settings;
    }

    static Ref<ostrac::String> Text(const char* text) { return ostrac::String::Create(text); }

    Ref<TextGenerator> m_Generator;
    Ref<MoxelEngine::Font> m_Font;
    TextGenerationSettings m_Settings;
};

TEST_F(TextGeneratorCache, EqualStringAndSettingsCallTheEngineOnceAndReturnTheFirstResult)
{
    g_Engine.valid = false;
    EXPECT_FALSE(m_Generator->Populate(Text("abc").Get(), m_Settings));
    g_Engine.valid = true;
    // Another string object with the same text still hits the cache.
    EXPECT_FALSE(m_Generator->Populate(Text("abc").Get(), m_Settings));
    EXPECT_EQ(1, g_Engine.populateCalls);

    EXPECT_TRUE(m_Generator->Populate(Text("abd").Get(), m_Settings));
    EXPECT_EQ(2, g_Engine.populateCalls);
    EXPECT_TRUE(m_Generator->Populate(nullptr, m_Settings));
    EXPECT_TRUE(m_Generator->Populate(nullptr, m_Settings));
    EXPECT_EQ(3, g_Engine.populateCalls) << "two null strings are equal";

    m_Generator->Invalidate();
    m_Generator->Populate(nullptr, m_Settings);
    EXPECT_EQ(4, g_Engine.populateCalls);
}

TEST_F(TextGeneratorCache, OnlyChangesTheLayoutDependsOnBreakTheCache)
{
    struct Case
    {
        const char* name;
        std::function<void(TextGenerationSettings&)> change;
        bool laysOutAgain;
    };
    const Case cases[] = {
        {"colour below 1/255 per channel", [](auto& s) { s.color.r += 0.003f; s.color.b += 0.003f; }, false},
        {"colour by a step of 1/255", [](auto& s) { s.color.g += 0.004f; }, true},
        {"extents within Approximately", [](auto& s) { s.generationExtents.x += 1e-6f; }, false},
        {"extents by a pixel", [](auto& s) { s.generationExtents.y += 1.0f; }, true},
        {"pivot", [](auto& s) { s.pivot.x = 0.0f; }, true},
        {"line spacing within Approximately", [](auto& s) { s.lineSpacing += 1e-7f; }, false},
        {"line spacing", [](auto& s) { s.lineSpacing = 1.5f; }, true},
        {"scale factor", [](auto& s) { s.scaleFactor = 2.0f; }, true},
        {"font size", [](auto& s) { s.fontSize = 15; }, true},
        {"font style", [](auto& s) { s.fontStyle = FontStyle::Bold; }, true},
        {"rich text", [](auto& s) { s.richText = true; }, true},
        {"anchor", [](auto& s) { s.textAnchor = MoxelEngine::TextAnchor::LowerRight; }, true},
        {"best fit", [](auto& s) { s.resizeTextForBestFit = true; }, true},
        {"best-fit minimum", [](auto& s) { s.resizeTextMinSize = 3; }, true},
        {"best-fit maximum", [](auto& s) { s.resizeTextMaxSize = 30; }, true},
        {"bounds update", [](auto& s) { s.updateBounds = true; }, true},
        {"vertical overflow", [](auto& s) { s.verticalOverflow = VerticalWrapMode::Overflow; }, true},
        {"horizontal overflow", [](auto& s) { s.horizontalOverflow = HorizontalWrapMode::Overflow; }, true},
        {"out-of-bounds generation", [](auto& s) { s.generateOutOfBounds = true; }, true},
        {"another font", [](auto& s) { s.font = NewFont(2); }, true},
        {"another wrapper of the same font", [](auto& s) { s.font = NewFont(1); }, false},
        {"no font", [](auto& s) { s.font = nullptr; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<TextGenerator> generator = TextGenerator::Create();
        g_Engine.populateCalls = 0;
        generator->Populate(Text("text").Get(), m_Settings);
        TextGenerationSettings changed = m_Settings;
        c.change(changed);
        EXPECT_EQ(!c.laysOutAgain, changed.Equals(m_Settings));
        generator->Populate(Text("text").Get(), changed);
        EXPECT_EQ(c.laysOutAgain ? 2 : 1, g_Engine.populateCalls);
    }
}

TEST_F(TextGeneratorCache, PreferredSizesLayOutWithOverflowAndLeaveThoseSettingsCached)
{
    g_Engine.extents = Rect(-3.0f, 4.0f, 42.5f, 17.0f);
    EXPECT_EQ(42.5f, m_Generator->GetPreferredWidth(Text("wide").Get(), m_Settings));
    EXPECT_EQ(1, g_Engine.populateCalls);
    EXPECT_TRUE(g_Engine.updateBounds);
    EXPECT_EQ(1, g_Engine.horizontalOverflow);
    EXPECT_EQ(1, g_Engine.verticalOverflow);
    // The cache holds the changed settings, not the caller's.
    m_Generator->Populate(Text("wide").Get(), m_Settings);
    EXPECT_EQ(2, g_Engine.populateCalls);

    TextGenerationSettings alreadyOverflowing = m_Settings;
    alreadyOverflowing.updateBounds = true;
    alreadyOverflowing.horizontalOverflow = HorizontalWrapMode::Overflow;
    alreadyOverflowing.verticalOverflow = VerticalWrapMode::Overflow;
    m_Generator->GetPreferredWidth(Text("wide").Get(), alreadyOverflowing);
    m_Generator->Populate(Text("wide").Get(), alreadyOverflowing);
    EXPECT_EQ(3, g_Engine.populateCalls);

    EXPECT_EQ(17.0f, m_Generator->GetPreferredHeight(Text("tall").Get(), m_Settings));
    EXPECT_TRUE(g_Engine.updateBounds);
    EXPECT_EQ(0, g_Engine.horizontalOverflow) << "the horizontal mode is left as the caller set it";
    EXPECT_EQ(1, g_Engine.verticalOverflow);
}

TEST_F(TextGeneratorCache, ANonDynamicFontDropsSizeStyleAndBestFitWithAWarningPerLayout)
{
    LogCapture log;
    g_Engine.dynamic = false;
    m_Settings.fontSize = 20;
    m_Settings.fontStyle = FontStyle::Italic;
    m_Settings.resizeTextForBestFit = true;
    m_Generator->Populate(Text("bitmap").Get(), m_Settings);
    EXPECT_EQ(0, g_Engine.fontSize);
    EXPECT_EQ(0, g_Engine.fontStyle);
    EXPECT_FALSE(g_Engine.bestFit);
    EXPECT_EQ(1u, log.Count(kSizeWarning));
    EXPECT_EQ(1u, log.Count(kBestFitWarning));
    // A cache hit is no layout and logs nothing.
    m_Generator->Populate(Text("bitmap").Get(), m_Settings);
    EXPECT_EQ(1u, log.Count(kSizeWarning));
    m_Generator->Invalidate();
    m_Generator->Populate(Text("bitmap").Get(), m_Settings);
    EXPECT_EQ(2u, log.Count(kSizeWarning));
}

TEST_F(TextGeneratorCache, DynamicFontsKeepTheOverridesAndMissingFontsLoseThem)
{
    LogCapture log;
    m_Settings.fontSize = 20;
    m_Settings.resizeTextForBestFit = true;
    m_Generator->Populate(Text("dynamic").Get(), m_Settings);
    EXPECT_EQ(20, g_Engine.fontSize);
    EXPECT_TRUE(g_Engine.bestFit);
    EXPECT_FALSE(log.Contains(kSizeWarning));

    const struct
    {
        const char* name;
        Ref<MoxelEngine::Font> font;
    } missing[] = {{"null", nullptr}, {"destroyed", NewFont(3)}};
    missing[1].font->m_CachedPtr = nullptr;
    for (const auto& c : missing)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        m_Settings.font = c.font;
        // A destroyed font equals null, so the second request would hit the cache.
        m_Generator->Invalidate();
        m_Generator->Populate(Text("dynamic").Get(), m_Settings);
        EXPECT_EQ(0, g_Engine.fontSize);
        EXPECT_EQ(1u, log.Count(kSizeWarning));
        EXPECT_EQ(1u, log.Count(kBestFitWarning));
    }
}

TEST_F(TextGeneratorCache, TheSettingsAreCachedAsPassedSoACorrectedRequestStillHits)
{
    LogCapture log;
    g_Engine.dynamic = false;
    m_Settings.fontSize = 20;
    m_Generator->Populate(Text("bitmap").Get(), m_Settings);
    TextGenerationSettings corrected = m_Settings;
    corrected.fontSize = 0;
    m_Generator->Populate(Text("bitmap").Get(), corrected);
    EXPECT_EQ(2, g_Engine.populateCalls);
}

TEST_F(TextGeneratorCache, ResultListsAreFilledOncePerLayoutAndReused)
{
    m_Generator->Populate(Text("abc").Get(), m_Settings);
    auto verts = m_Generator->verts();
    EXPECT_EQ(verts.Get(), m_Generator->verts().Get());
    m_Generator->characters();
    m_Generator->characters();
    m_Generator->lines();
    EXPECT_EQ(3, g_Engine.fillCalls);
    // A cache hit keeps the lists; a new layout makes them stale.
    m_Generator->Populate(Text("abc").Get(), m_Settings);
    m_Generator->verts();
    EXPECT_EQ(3, g_Engine.fillCalls);
    m_Generator->Populate(Text("abcd").Get(), m_Settings);
    EXPECT_EQ(verts.Get(), m_Generator->verts().Get());
    EXPECT_EQ(4, g_Engine.fillCalls);
    // The caller's own list never touches the caches.
    Ref<ostrac::List<MoxelEngine::UICharInfo>> mine = ostrac::List<MoxelEngine::UICharInfo>::Create();
    m_Generator->GetCharacters(mine.Get());
    m_Generator->characters();
    EXPECT_EQ(6, g_Engine.fillCalls);
}

TEST_F(TextGeneratorCache, CharacterCountVisibleCountsQuadsAfterTheFirstUpToTheLength)
{
    const struct
    {
        const char* text;
        int32_t vertexCount;
        int32_t expected;
    } cases[] = {
        {"abc", 12, 2}, {"abc", 0, 0}, {"abc", 4, 0}, {"abc", 7, 0}, {"abc", 40, 3}, {"", 12, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.vertexCount) + " vertices");
        g_Engine.vertexCount = c.vertexCount;
        m_Generator->Invalidate();
        m_Generator->Populate(Text(c.text).Get(), m_Settings);
        EXPECT_EQ(c.expected, m_Generator->characterCountVisible());
    }
    m_Generator->Populate(nullptr, m_Settings);
    EXPECT_EQ(0, m_Generator->characterCountVisible());
}

TEST_F(TextGeneratorCache, ListsStartWithRoomForTheInitialCapacity)
{
    const struct
    {
        int32_t capacity;
        int32_t vertices;
        int32_t characters;
    } cases[] = {{TextGenerator::kDefaultCapacity, 204, 51}, {10, 44, 11}, {0, 4, 1}};
    for (const auto& c : cases)
    {
        Ref<TextGenerator> generator = TextGenerator::Create(c.capacity);
        EXPECT_EQ(c.vertices, generator->m_Verts->Capacity());
        EXPECT_EQ(c.characters, generator->m_Characters->Capacity());
        EXPECT_EQ(20, generator->m_Lines->Capacity());
    }
}

TEST_F(TextGeneratorCache, FinalisingDisposesAndForgetsThePointerEvenWhenDisposeRaises)
{
    int engineGenerator = 0;
    {
        Ref<TextGenerator> generator = TextGenerator::Create();
        generator->m_Ptr = &engineGenerator;
        g_Engine.throwOnDispose = true;
        EXPECT_THROW(generator->Finalize(), ostrac::ThrownException);
        EXPECT_EQ(nullptr, generator->m_Ptr);
    }
    g_Engine.throwOnDispose = false;
    m_Generator->Dispose();
    EXPECT_LE(2, g_Engine.disposeCalls);
}
}  // namespace
