// Text generation as scripts use it, on the real engine text generator and
// a font made from DejaVu Sans: layouts and their records, wrapping by
// width, a bitmap font's size override, the result lists' errors, released
// generators, font queries, text meshes, and the texture-rebuilt
// notifications after a device reset or a full glyph texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetScriptTest.h"
#include "Managed/Engine/Font.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/TextGenerator.h"
#include "Managed/Engine/TextMesh.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextGenerator.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/TextRendering/DejaVuTestFont.h"
#include "Tests/Support/LogCapture.h"

using MoxelEngine::Color;
using MoxelEngine::HorizontalWrapMode;
using MoxelEngine::TextGenerationSettings;
using MoxelEngine::Vector2;
using MoxelEngine::VerticalWrapMode;
using ostrac::Ref;
using ScriptFont = MoxelEngine::Font;
using ScriptTextGenerator = MoxelEngine::TextGenerator;
using ScriptTextMesh = MoxelEngine::TextMesh;

namespace
{
constexpr int32_t kFontSize = 16;
constexpr int32_t kVerticesPerQuad = 4;
// Expected whenever a call needs the native generator and the script object has none, or holds a
// pointer that is not one. The whole exception is compared, class and text, so a plain null
// reference with another text fails the test.
const RaisedException kReleased{"System.NullReferenceException", "GetRef"};
// Shared by the three list getters, which have to refuse a null list with the same class and the
// same text.
const RaisedException kNullList{"System.ArgumentException", "The results list cannot be null"};

// Records the class callbacks first, then runs the registration that uses them, and last lets the
// scripting manager rebuild its table from class IDs to script classes, so the table is made when
// the text classes are registered. The result is always true and exists only so that a static
// variable can be initialised with the call.
bool RegisterTextClassesOnce()
{
    RegisterClassCallbacksOf<Font>();
    RegisterClassCallbacksOf<Mesh>();
    // A dynamic font's glyph texture, uploaded for the whole run.
    RegisterClassCallbacksOf<Texture2D>();
    // Called directly here, while TextMesh hands its own InitializeClass over with its
    // registration.
    Texture::InitializeClass();
    RegisterClassCallbacksOf<TextMesh>(&TextMesh::InitializeClass);
    Object::RunClassRegistration();
    // A run without a scripting manager has no table to rebuild, so null is accepted.
    if (ScriptingManager* manager = GetScriptingManager())
        manager->RebuildClassIDToScriptingClass();
    return true;
}

// Filled in call order by the two callbacks below, so tests can check which came first as well as
// how often. It is a global because the callbacks are plain functions without state of their own;
// the fixture empties it before a test, and tests empty it again to drop calls made during their
// preparation.
std::vector<std::string> g_Rebuilt;
// Handler for the static event, which passes the font concerned. Its name is copied into a string,
// so the record stays readable after the font is gone, and a null font is recorded as "null"
// instead of being dereferenced.
void RecordRebuilt(ScriptFont* font)
{
    g_Rebuilt.push_back(font != nullptr ? std::string(ostrac::StringToUtf8(font->name().Get()).c_str()) : "null");
}
// Handler for the callback held by a single font. It receives no argument, so it leaves a fixed
// mark that differs from the font names used here.
void RecordOwnCallback() { g_Rebuilt.push_back("own"); }

// Gives a test a null graphics device, a dynamic font and a script generator. The order matters in
// both directions: the device comes before the first font, because glyphs are uploaded to it, and
// it goes last, after the generator, the cached text meshes and the glyph textures. Fonts are
// handed to Keep, whereas their textures are tracked and destroyed here.
class TextGeneratorScript : public AssetScriptTest
{
protected:
    TextGeneratorScript()
    {
        // A function-local static is initialised once per process, so the classes are registered
        // by the first test that runs and not again by later ones.
        static const bool registered = RegisterTextClassesOnce();
        (void)registered;
        g_Rebuilt.clear();
        // Dynamic fonts upload their glyphs to a device.
        SetGfxDevice(LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId));
        // The caps are one global structure. It is copied whole before a field is changed, and the
        // destructor writes the copy back, so the size limit set here does not reach other tests.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().maxTextureSize = 4096;
        m_Font = &MakeFont("Sans", kFontSize, true);
        m_Generator = ScriptTextGenerator::Create();
    }
    ~TextGeneratorScript() override
    {
        // The event is static and outlives the test. A handler left in it would go on writing to
        // g_Rebuilt during later tests.
        ScriptFont::textureRebuilt = nullptr;
        m_Generator->Dispose();
        // The cached text meshes go with the fonts they were laid out with.
        FlushTextMeshGenerators();
        // The glyph textures go while their device is there.
        for (Texture2D* texture : m_GlyphTextures)
            DestroySingleObject(texture);
        GetDeviceCaps() = m_SavedCaps;
        SetGfxDevice(nullptr);  // deletes the device
    }

    ::Font& MakeFont(const char* name, int32_t size, bool dynamic)
    {
        // The glyph texture is made here rather than by the font, and the font only gets a pointer
        // to it. It is put in m_GlyphTextures so that the destructor can destroy it while the
        // device still exists.
        Texture2D* texture = ProduceObject<Texture2D>();
        m_GlyphTextures.push_back(texture);
        ::Font& font = ProduceDejaVuFont(name, size, dynamic, texture);
        Keep(font.GetInstanceID());
        return font;
    }

    // Goes from the native font to its script wrapper, so tests can set up the native object and
    // then call it the way a script does.
    static Ref<ScriptFont> ScriptOf(::Font& font) { return ostrac::CastTo<ScriptFont>(GetScriptingWrapper(&font)); }

    // The braces zero the fields not set here: fontSize 0 asks for the font's own size,
    // updateBounds stays off, and the extents are empty. Both overflow modes are set to Overflow
    // and out-of-bounds generation is on, so the empty extents do not cut the text. Tests change
    // only the fields they are about.
    TextGenerationSettings Settings(::Font& font) const
    {
        TextGenerationSettings settings{};
        settings.font = ScriptOf(font);
        settings.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        settings.lineSpacing = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        settings.generateOutOfBounds = true;
        return settings;
    }

    // The returned Ref is a temporary that lives to the end of the full expression, so
    // Text("abc").Get() can be passed straight to a call but must not be stored as a bare pointer.
    static Ref<ostrac::String> Text(const char* text) { return ostrac::String::Create(text); }

    DeviceCaps m_SavedCaps;
    std::vector<Texture2D*> m_GlyphTextures;
    ::Font* m_Font = nullptr;
    Ref<ScriptTextGenerator> m_Generator;
};

// For "abc" there are three code units and a closing record, so 4 characters and 4 * 4 = 16
// vertices. The visible count leaves the closing record out and is 3. Lists and arrays are two
// ways of reading the same layout and have to agree on these counts.
TEST_F(TextGeneratorScript, ALayoutReachesScriptsAsCountsListsAndArrays)
{
    TextGenerationSettings settings = Settings(*m_Font);
    // The half-strength green shows how channels are converted: 0.5 * 255 = 127.5 has to become
    // 128, where cutting off the fraction would give 127.
    settings.color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    ASSERT_TRUE(m_Generator->Populate(Text("abc").Get(), settings));
    // A quad per code unit and the closing one.
    EXPECT_EQ(4 * kVerticesPerQuad, m_Generator->vertexCount());
    EXPECT_EQ(4, m_Generator->characterCount());
    EXPECT_EQ(1, m_Generator->lineCount());
    EXPECT_EQ(3, m_Generator->characterCountVisible());
    EXPECT_EQ(0, m_Generator->fontSizeUsedForBestFit()) << "size 0 is the font's own";

    auto verts = m_Generator->verts();
    ASSERT_EQ(16, verts->Count());
    EXPECT_EQ(255, (*verts)[0].color.r);
    EXPECT_EQ(128, (*verts)[0].color.g) << "rounded to 8 bits per channel";
    EXPECT_EQ(-1.0f, (*verts)[0].tangent.w);
    EXPECT_EQ(4, m_Generator->characters()->Count());
    EXPECT_EQ(1, m_Generator->lines()->Count());
    EXPECT_EQ(16, m_Generator->GetVerticesArray().Length());
    EXPECT_EQ(4, m_Generator->GetCharactersArray().Length());
    EXPECT_EQ(1, m_Generator->GetLinesArray().Length());
    // A list too small for the records gets a larger items array.
    Ref<ostrac::List<MoxelEngine::UIVertex>> small = ostrac::List<MoxelEngine::UIVertex>::Create(1);
    m_Generator->GetVertices(small.Get());
    EXPECT_EQ(16, small->Count());
    // Only a lower bound, because a list may reserve more room than it needs; Count is the exact
    // number of records.
    EXPECT_LE(16, small->Capacity());
}

TEST_F(TextGeneratorScript, TextWrapsAtTheExtentsWidth)
{
    TextGenerationSettings settings = Settings(*m_Font);
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    // The height of 0 takes nothing away, since the vertical mode is still Overflow; only the
    // width of 60 limits the layout.
    settings.generationExtents = Vector2(60.0f, 0.0f);
    const char text[] = "stock the shelves before noon";
    ASSERT_TRUE(m_Generator->Populate(Text(text).Get(), settings));
    // Checked with an assertion because the loop over the line starts would not run at all for a
    // single line, and the test would then pass without having seen a wrap.
    ASSERT_LT(1, m_Generator->lineCount());
    auto characters = m_Generator->characters();
    // The last record is the closing one and stands for no character of the text, so the loop
    // stops before it. The 29 characters here give 30 records, and i runs from 0 to 28.
    for (int32_t i = 0; i + 1 < characters->Count(); ++i)
    {
        // Spaces are left out because the one at which a line breaks may reach past the width.
        if (text[i] != ' ')
        {
            EXPECT_LE((*characters)[i].cursorPos.x + (*characters)[i].charWidth, 60.0f + 1e-3f) << i;
        }
    }
    auto lines = m_Generator->lines();
    // Starts at 1: the first line begins at index 0 and has no character before it to look at.
    for (int32_t l = 1; l < lines->Count(); ++l)
        EXPECT_EQ(' ', text[(*lines)[l].startCharIdx - 1]) << "line " << l << " starts after a space";

    // The same settings are passed, still with Wrap and a width of 60, to show that neither limits
    // the preferred width.
    const float width = m_Generator->GetPreferredWidth(Text(text).Get(), settings);
    EXPECT_GT(width, 60.0f) << "the preferred width is the unwrapped one";
}

TEST_F(TextGeneratorScript, ABitmapFontLaysOutAtItsOwnSizeWithTheWarning)
{
    ::Font& bitmap = MakeFont("Pixel", kFontSize, false);
    TextGenerationSettings settings = Settings(bitmap);
    // Differs from the 16 the font was made with, so it counts as an override.
    settings.fontSize = 20;
    // The bounds have to be asked for, since the width is read from rectExtents afterwards.
    settings.updateBounds = true;
    LogCapture log(LogCaptureHooks::kConsole);
    ASSERT_TRUE(m_Generator->Populate(Text("ab").Get(), settings));
    EXPECT_EQ(1u, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_EQ(0, m_Generator->fontSizeUsedForBestFit()) << "the override was dropped";
    const float bitmapWidth = m_Generator->rectExtents().m_Width;

    // A second generator lays the same text out with size 0, the font's own. If 20 had been used
    // for the first layout, its width would be larger than this one and the comparison would fail.
    Ref<ScriptTextGenerator> own = ScriptTextGenerator::Create();
    TextGenerationSettings ownSize = Settings(bitmap);
    ownSize.updateBounds = true;
    ASSERT_TRUE(own->Populate(Text("ab").Get(), ownSize));
    EXPECT_FLOAT_EQ(own->rectExtents().m_Width, bitmapWidth);
    // The fixture disposes of m_Generator only, so a generator made in a test is released by the
    // test.
    own->Dispose();
}

TEST_F(TextGeneratorScript, AMissingFontGivesAnInvalidEmptyLayout)
{
    TextGenerationSettings settings = Settings(*m_Font);
    // A good layout comes first, so that the failing one has old results to clear. Without it the
    // zero counts below would prove nothing.
    ASSERT_TRUE(m_Generator->Populate(Text("abc").Get(), settings));
    settings.font = nullptr;
    LogCapture log(LogCaptureHooks::kConsole);
    EXPECT_FALSE(m_Generator->Populate(Text("abc").Get(), settings));
    EXPECT_EQ(0, m_Generator->vertexCount());
    EXPECT_EQ(0, m_Generator->characterCount());
    EXPECT_EQ(0, m_Generator->GetVerticesArray().Length());
    // The two forms differ after a failure: the array form reports the empty layout, while the
    // list form still holds the 16 vertices of "abc".
    EXPECT_EQ(4 * kVerticesPerQuad, m_Generator->verts()->Count()) << "the list form keeps the last vertices";
    // There is no closing record to leave out in this case, and the count has to stay at 0 instead
    // of dropping to -1.
    EXPECT_EQ(0, m_Generator->characterCountVisible());
}

TEST_F(TextGeneratorScript, ResultListsMustBeListsOfTheRecordsAskedFor)
{
    ASSERT_TRUE(m_Generator->Populate(Text("abc").Get(), Settings(*m_Font)));
    EXPECT_EQ(kNullList, RaisedBy([&] { m_Generator->GetVertices(nullptr); }));
    EXPECT_EQ(kNullList, RaisedBy([&] { m_Generator->GetCharacters(nullptr); }));
    EXPECT_EQ(kNullList, RaisedBy([&] { m_Generator->GetLines(nullptr); }));
    // A list of another record would be overrun by the engine's copy.
    Ref<ostrac::List<MoxelEngine::Vector3>> points = ostrac::List<MoxelEngine::Vector3>::Create();
    // Only the class of the exception is compared, so its text may change without breaking the
    // test. The check that follows makes sure that the refused list was not written to.
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { m_Generator->GetVertices(points.Get()); }).className);
    EXPECT_EQ(0, points->Count());
    Ref<ostrac::List<MoxelEngine::UILineInfo>> lines = ostrac::List<MoxelEngine::UILineInfo>::Create();
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { m_Generator->GetCharacters(lines.Get()); }).className);
    // Passes an object that is not a list at all; the two calls before it pass lists whose records
    // are of the wrong type.
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { m_Generator->GetLines(m_Generator.Get()); }).className);
}

TEST_F(TextGeneratorScript, AReleasedOrForgedGeneratorRaisesGetRef)
{
    Ref<ScriptTextGenerator> generator = ScriptTextGenerator::Create();
    generator->Dispose();
    // Dispose clears the pointer, and the second call depends on that to find nothing to free.
    EXPECT_EQ(nullptr, generator->m_Ptr);
    generator->Dispose();  // nothing left to free
    EXPECT_EQ(kReleased, RaisedBy([&] { generator->Populate(Text("a").Get(), Settings(*m_Font)); }));
    EXPECT_EQ(kReleased, RaisedBy([&] { generator->vertexCount(); }));
    EXPECT_EQ(kReleased, RaisedBy([&] { generator->GetLinesArray(); }));
    // The address of a local integer stands in for a pointer that is not null and is no generator
    // either. A check for null alone would let it through.
    int forged = 0;
    generator->m_Ptr = &forged;
    EXPECT_EQ(kReleased, RaisedBy([&] { generator->rectExtents(); }));
    // Takes the address of the local away again, so that nothing done with the object later can
    // mistake it for a native generator.
    generator->m_Ptr = nullptr;
}

TEST_F(TextGeneratorScript, FontsAnswerForTheirFaceSizeDataAndMaterial)
{
    Ref<ScriptFont> font = ScriptOf(*m_Font);
    EXPECT_TRUE(font->HasCharacter(u'A'));
    EXPECT_TRUE(font->HasCharacter(u'\u00e9'));
    EXPECT_TRUE(font->HasCharacter(u'\ue000')) << "a dynamic font answers without looking for the glyph";
    EXPECT_FALSE(font->HasCharacter(u'\t')) << "nor for control codes";
    EXPECT_TRUE(font->dynamic());
    EXPECT_EQ(kFontSize, font->fontSize());
    // No material has been set yet, and the script side gets an empty reference.
    EXPECT_FALSE(font->material());

    Material* material = ProduceObject<Material>();
    Keep(material->GetInstanceID());
    m_Font->SetMaterial(material);
    ASSERT_TRUE(font->material());
    // Compared by instance ID because one side is a native object and the other its script
    // wrapper, so their addresses differ by nature.
    EXPECT_EQ(material->GetInstanceID(), font->material()->GetInstanceID());

    // Bytes that are no font: the failure logged, the text laid out with the fallback fonts.
    LogCapture log(LogCaptureHooks::kConsole);
    ::Font& broken = MakeFont("Broken", kFontSize, true);
    const uint8_t junk[] = {1, 2, 3, 4};
    // The bytes are only handed over here; LoadFontData on the next line is what tries to read
    // them as a font.
    broken.SetFontData(junk, sizeof(junk));
    broken.LoadFontData();
    EXPECT_TRUE(m_Generator->Populate(Text("A").Get(), Settings(broken)));
    // At least one message is asked for and not an exact number, so trying the load again during
    // the layout does not fail the test.
    EXPECT_LE(1u, log.Count("Failed to load font from memory"));
}

TEST_F(TextGeneratorScript, TextMeshTextIsSetAndItsMeshLaidOutAgain)
{
    Ref<ScriptTextMesh> mesh = Create("Sign")->AddComponent<ScriptTextMesh>();
    ASSERT_TRUE(mesh);
    ::TextMesh& native = *NativeOf<::TextMesh>(mesh.Get());
    native.SetFont(m_Font);
    // The three bytes after the space are the UTF-8 form of one check mark, which is a single
    // UTF-16 code unit. The text therefore has 6 units, not 8, and its mesh 6 * 4 + 4 = 28
    // vertices.
    mesh->set_text(Text("Open \xE2\x9C\x93").Get());
    EXPECT_EQ("Open \xE2\x9C\x93", std::string(native.GetText().c_str()));
    EXPECT_EQ(6 * kVerticesPerQuad + kVerticesPerQuad, native.GetMesh()->GetVertexCount())
        << "a quad per code unit and the closing one";
    // Null is stored as an empty text. The mesh then shrinks to the closing quad, which shows that
    // setting the text lays it out again.
    mesh->set_text(nullptr);
    EXPECT_EQ("", std::string(native.GetText().c_str()));
    EXPECT_EQ(kVerticesPerQuad, native.GetMesh()->GetVertexCount());
}

TEST_F(TextGeneratorScript, ADeviceResetDropsCachedMeshesAndRebuildsEveryFontTexture)
{
    // Started twice, the module still has one hook in each list.
    InitializeTextRenderingModule();
    InitializeTextRenderingModule();
    ScriptFont::add_textureRebuilt(ScriptFont::TextureRebuiltHandler::Create(&RecordRebuilt).Get());
    // Set beside the static event, so that one rebuild reaches both kinds of listener and their
    // order can be seen.
    ScriptOf(*m_Font)->m_FontTextureRebuildCallback = ScriptFont::FontTextureRebuildCallback::Create(&RecordOwnCallback);

    Ref<ScriptTextMesh> first = Create("First")->AddComponent<ScriptTextMesh>();
    Ref<ScriptTextMesh> second = Create("Second")->AddComponent<ScriptTextMesh>();
    // Both meshes get the same font and text, which is what lets them share a cached entry later
    // on.
    for (const auto& mesh : {first, second})
    {
        NativeOf<::TextMesh>(mesh.Get())->SetFont(m_Font);
        mesh->set_text(Text("sale").Get());
    }
    // The first layout into the fresh glyph texture told scripts already.
    g_Rebuilt.clear();
    EXPECT_LE(1, GetTextMeshGeneratorCount());

    // Release and restore are run apart to show what each does: the release only empties the
    // cache, and the restore rebuilds the textures and fills the cache again.
    RunGfxDeviceReleaseHooks();
    EXPECT_EQ(0, GetTextMeshGeneratorCount());
    RunGfxDeviceRestoreHooks();
    // The exact list shows two things: the static event comes before the font's own callback, and
    // each runs once. A hook added twice by the double start would have left more entries.
    EXPECT_EQ((std::vector<std::string>{"Sans", "own"}), g_Rebuilt);
    // Every text mesh laid out again: both share one cached entry.
    EXPECT_EQ(1, GetTextMeshGeneratorCount());
    // The four letters of "sale" and the closing quad give 5 * 4 = 20 vertices.
    EXPECT_EQ(5 * kVerticesPerQuad, NativeOf<::TextMesh>(first.Get())->GetMesh()->GetVertexCount());
    // A single clean-up has to be enough after two starts. The restore hooks are then run once
    // more, and an empty record shows that none of the module's are left.
    CleanupTextRenderingModule();
    g_Rebuilt.clear();
    RunGfxDeviceRestoreHooks();
    EXPECT_TRUE(g_Rebuilt.empty()) << "the clean-up takes the hooks back";
}

TEST_F(TextGeneratorScript, AFullGlyphTextureIsRebuiltForTheTextAndScriptsAreTold)
{
    ::Font& huge = MakeFont("Huge", 200, true);
    ScriptFont::add_textureRebuilt(ScriptFont::TextureRebuiltHandler::Create(&RecordRebuilt).Get());
    ASSERT_TRUE(m_Generator->Populate(Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ").Get(), Settings(huge)));
    // Asserted because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(g_Rebuilt.empty());
    // Only the first entry is looked at, since laying out 26 letters of size 200 may need more
    // than one rebuild.
    EXPECT_EQ("Huge", g_Rebuilt.front());
    // Text whose glyphs fit is laid out without a rebuild.
    g_Rebuilt.clear();
    ASSERT_TRUE(m_Generator->Populate(Text("AB").Get(), Settings(huge)));
    EXPECT_TRUE(g_Rebuilt.empty());
}
}  // namespace
