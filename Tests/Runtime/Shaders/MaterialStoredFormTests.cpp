// The stored form of materials: property names written as sorted text and
// read back by ID, tags by text, defaults added for a material never drawn,
// every read kind giving the same material, and the earlier layout (names
// in plain lists, no keywords or tags) read by the converting read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Shaders/MaterialTestSupport.h"

namespace
{
// Writes materials to bytes, reads the bytes into other materials and compares the two. The source
// is a Material or an EarlierMaterial, which stands for the old layout; the target comes from
// Blank, so it holds none of the source's values beforehand. Some tests also search the bytes for
// the order of names, or patch them before the read. Saved values can be checked straight after a
// read, but the live sheet needs AwakeFromLoad first. The values that tests set differ from the
// defaults in this shader text, so a default cannot pass for a value read back.
constexpr char kStoredBody[] = "Properties { _Color (\"C\", Color) = (1, 1, 1, 1) _Cutoff (\"Cut\", Float) = 0.5"
                               " _MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { } }";

// The earlier layout: names as plain strings in lists, nothing but the
// shader and the saved values.
struct EarlierTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    static const char* GetTypeString() { return "TexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Texture);
        TRANSFER(m_Scale);
        TRANSFER(m_Offset);
    }
};

struct EarlierSavedProperties
{
    // A list keeps the order in which entries were pushed and can hold a name twice. The
    // material's own maps are keyed by property ID, so the read must turn each string into an ID.
    DynamicArray<std::pair<CoreString, EarlierTexEnv>> m_TexEnvs;
    DynamicArray<std::pair<CoreString, float>> m_Floats;
    DynamicArray<std::pair<CoreString, ColorRGBAf>> m_Colors;

    static const char* GetTypeString() { return "PropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_TexEnvs);
        TRANSFER(m_Floats);
        TRANSFER(m_Colors);
    }
};

// Has no render queue or lightmap flags either, so reading it also shows what a material holds for
// fields the bytes do not contain.
struct EarlierMaterial
{
    CoreString m_Name;
    PPtr<Shader> m_Shader;
    EarlierSavedProperties m_SavedProperties;

    static const char* GetTypeString() { return "Material"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Name);
        TRANSFER(m_Shader);
        TRANSFER(m_SavedProperties);
    }
};

// Gives the offset of the first match. For absent text std::search returns end(), so the result is
// bytes.size(); compare it with the size before using it as an index.
size_t PositionOf(const std::vector<uint8_t>& bytes, const std::string& text)
{
    return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) - bytes.begin());
}

class MaterialStoredForm : public MaterialTest
{
protected:
    static std::vector<uint8_t> Write(Material& material) { return WriteStored(material); }
    // Made without CreateMaterial, so no shader or values are given to it. Keep lists it for
    // TearDown, which destroys it; the reference is good until then.
    static Material& Blank()
    {
        Material* material = ProduceObject<Material>();
        Keep(*material);
        return *material;
    }
};

// IDs and names are made to sort in opposite directions, so the text order in the bytes cannot
// come from writing the ID-keyed map as it stands.
TEST_F(MaterialStoredForm, NamesAreWrittenSortedAndReadBackInIDOrder)
{
    // Registered in the opposite order of their names.
    const int zeta = ID("_StoredZeta");
    const int alpha = ID("_StoredAlpha");
    // Guards the premise: had _StoredAlpha been registered earlier by other code, ID order and
    // text order would agree and the checks below would prove nothing.
    ASSERT_LT(zeta, alpha);
    Material& written = Blank();
    written.GetSavedProperties().m_Floats = {{zeta, 1.0f}, {alpha, 2.0f}};
    const std::vector<uint8_t> bytes = Write(written);
    EXPECT_LT(PositionOf(bytes, "_StoredAlpha"), PositionOf(bytes, "_StoredZeta"));

    Material& read = Blank();
    const StoredReadResult result = ReadStored(read, bytes);
    EXPECT_FALSE(result.corrupted);
    EXPECT_TRUE(result.atEnd);
    ASSERT_EQ(2u, read.GetSavedProperties().m_Floats.size());
    // Ordered by ID again: zeta leads although its entry came second in the bytes. The 2 found
    // under alpha shows that the value moved with its name.
    EXPECT_EQ(zeta, read.GetSavedProperties().m_Floats.begin()->first);
    EXPECT_EQ(2.0f, read.GetSavedProperties().m_Floats.at(alpha));
}

TEST_F(MaterialStoredForm, ARepeatedNameKeepsItsFirstValue)
{
    // Two entries of one name, as a hand-edited file may hold them.
    Material& written = Blank();
    written.GetSavedProperties().m_Floats = {{ID("_Twice"), 1.0f}, {ID("_TwiceB"), 2.0f}};
    std::vector<uint8_t> bytes = Write(written);
    // Finds the later entry, as _Twice sorts ahead of _TwiceB. The search cannot stop at the first
    // one, where padding and not a B follows the six characters.
    const size_t second = PositionOf(bytes, "_TwiceB");
    ASSERT_LT(second, bytes.size());
    // "_TwiceB" becomes "_Twice" with one more byte of padding: the same length.
    bytes[second - 4] = 6;
    // The byte four before the text is the low byte of its length, now 6 instead of 7. Both
    // lengths pad to 8, so the cleared B counts as padding and the value behind it stays in place.
    bytes[second + 6] = 0;

    Material& read = Blank();
    EXPECT_FALSE(ReadStored(read, bytes).corrupted);
    ASSERT_EQ(1u, read.GetSavedProperties().m_Floats.size());
    EXPECT_EQ(1.0f, read.GetSavedProperties().m_Floats.at(ID("_Twice")));
}

// StoredZ is set first, so finding StoredA ahead of it in the bytes shows sorting by text, not the
// order of the calls.
TEST_F(MaterialStoredForm, TagsAreWrittenByTextInNameOrder)
{
    Material& written = Blank();
    written.SetOwnTagValue(ShaderTagRegistry::GetID("StoredZ"), ShaderTagRegistry::GetID("Last"));
    written.SetOwnTagValue(ShaderTagRegistry::GetID("StoredA"), ShaderTagRegistry::GetID("First"));
    const std::vector<uint8_t> bytes = Write(written);
    EXPECT_LT(PositionOf(bytes, "StoredA"), PositionOf(bytes, "StoredZ"));

    Material& read = Blank();
    ReadStored(read, bytes);
    EXPECT_EQ(ShaderTagRegistry::GetID("First"), read.GetOwnTagValue(ShaderTagRegistry::GetID("StoredA")));
    EXPECT_EQ(written.GetOwnTags(), read.GetOwnTags());
}

TEST_F(MaterialStoredForm, ShaderDefaultsAreAddedOnlyForAMaterialNeverDrawn)
{
    Shader* shader = NewNamedShader("Test/Stored", kStoredBody);
    // Loaded and not yet drawn: no live sheet, and saved values missing.
    Material* loaded = NewMaterial(shader);
    // NewMaterial has already built a live sheet and filled the saved maps, so both are undone.
    // Without the sheet the material counts as never drawn; with empty maps, any default found
    // later was added by the write.
    loaded->ReleaseProperties();
    loaded->GetSavedProperties().Clear();
    Material& read = Blank();
    ReadStored(read, Write(*loaded));
    EXPECT_EQ(0.5f, read.GetSavedProperties().m_Floats.at(ID("_Cutoff")));
    EXPECT_EQ(1u, read.GetSavedProperties().m_TexEnvs.count(ID("_MainTex")));

    // With a live sheet only what the saved maps hold is written.
    Material* drawn = NewMaterial(shader);
    // Only the saved entry goes; the live sheet stays, and with it the write leaves the gap
    // unfilled.
    drawn->GetSavedProperties().m_Floats.erase(ID("_Cutoff"));
    Material& readDrawn = Blank();
    ReadStored(readDrawn, Write(*drawn));
    EXPECT_EQ(0u, readDrawn.GetSavedProperties().m_Floats.count(ID("_Cutoff")));
}

TEST_F(MaterialStoredForm, EveryReadGivesTheSameMaterial)
{
    Shader* shader = NewNamedShader("Test/Stored", kStoredBody);
    Material* source = NewMaterial(shader);
    source->SetName("Stored");
    source->SetColor(ID("_Color"), ColorRGBAf{1.0f, 0.5f, 0.25f, 1.0f});
    source->SetFloat(ID("_Cutoff"), 0.75f);
    source->SetTextureScale(ID("_MainTex"), Vector2f(2.0f, 3.0f));
    source->SetTextureOffset(ID("_MainTex"), Vector2f(0.5f, 0.25f));
    source->SetKeywordsFromString("STORED_ON");
    source->SetCustomRenderQueue(2500);
    source->SetLightmapFlags(2);
    source->SetOwnTagValue(ShaderTagRegistry::GetID("RenderType"), ShaderTagRegistry::GetID("Opaque"));

    // The saved values are checked as they were read, before AwakeFromLoad changes the material by
    // building its sheet. Pass a freshly read material each time, as both calls below do.
    auto expectSame = [&](Material& read) {
        EXPECT_STREQ("Stored", read.GetName());
        EXPECT_EQ(shader->GetInstanceID(), read.GetShaderInstanceID());
        EXPECT_STREQ("STORED_ON", read.GetKeywordsString());
        EXPECT_EQ(2500, read.GetCustomRenderQueue());
        EXPECT_EQ(2u, read.GetLightmapFlags());
        EXPECT_EQ(source->GetOwnTags(), read.GetOwnTags());
        EXPECT_EQ(0.25f, read.GetSavedProperties().m_Colors.at(ID("_Color")).b);
        EXPECT_EQ(0.75f, read.GetSavedProperties().m_Floats.at(ID("_Cutoff")));
        EXPECT_EQ(Vector2f(2.0f, 3.0f), read.GetTextureScale(ID("_MainTex")));
        EXPECT_EQ(Vector2f(0.5f, 0.25f), read.GetTextureOffset(ID("_MainTex")));
        // Waking builds the live sheet from what was read.
        read.AwakeFromLoad(0);
        EXPECT_EQ(0.75f, read.GetFloat(ID("_Cutoff")));
        EXPECT_TRUE(read.GetKeywordSet().IsEnabled(ShaderKeywordRegistry::GetOrCreate("STORED_ON")));
    };
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "swapped" : "native");
        const StoredForm form = Store(*source, bigEndian);
        Material& plain = Blank();
        const ReadResult result = bigEndian ? ReadFromBytes<SwappedBinaryReadTransfer>(plain, form.bytes)
                                            : ReadFromBytes<BinaryReadTransfer>(plain, form.bytes);
        // This read gets the bytes alone, so a field of the wrong size would shift all that
        // follows. Comparing the count catches bytes left over or read twice.
        EXPECT_EQ(form.bytes.size(), result.consumed);
        expectSame(plain);
        Material& converted = Blank();
        ReadConverting(form, converted, bigEndian);
        expectSame(converted);
    }
}

TEST_F(MaterialStoredForm, TheEarlierLayoutIsReadByTheConvertingRead)
{
    Shader* shader = NewNamedShader("Test/Stored", kStoredBody);
    EarlierMaterial earlier;
    earlier.m_Name = "Earlier";
    earlier.m_Shader.SetInstanceID(shader->GetInstanceID());
    EarlierTexEnv texEnv;
    texEnv.m_Scale = Vector2f(2.0f, 3.0f);
    texEnv.m_Offset = Vector2f(0.5f, 0.25f);
    earlier.m_SavedProperties.m_TexEnvs.push_back({CoreString("_MainTex"), texEnv});
    earlier.m_SavedProperties.m_Floats.push_back({CoreString("_Cutoff"), 0.75f});
    earlier.m_SavedProperties.m_Colors.push_back({CoreString("_Color"), ColorRGBAf{1.0f, 0.5f, 0.25f, 1.0f}});

    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "swapped" : "native");
        const StoredForm form = Store(earlier, bigEndian);
        Material& read = Blank();
        ReadConverting(form, read, bigEndian);
        EXPECT_STREQ("Earlier", read.GetName());
        EXPECT_EQ(shader->GetInstanceID(), read.GetShaderInstanceID());
        // The bytes hold no queue or flags, so the blank material keeps its starting values; -1
        // means no queue override.
        EXPECT_EQ(-1, read.GetCustomRenderQueue());
        EXPECT_EQ(Material::kDefaultLightmapFlags, read.GetLightmapFlags());
        EXPECT_EQ(0.75f, read.GetSavedProperties().m_Floats.at(ID("_Cutoff")));
        EXPECT_EQ(0.25f, read.GetSavedProperties().m_Colors.at(ID("_Color")).b);
        EXPECT_EQ(Vector2f(2.0f, 3.0f), read.GetTextureScale(ID("_MainTex")));
        EXPECT_EQ(Vector2f(0.5f, 0.25f), read.GetTextureOffset(ID("_MainTex")));
    }
}

// The values scripts set survive a write and a read, and resolve by
// property ID in the read material's live sheet.
TEST_F(MaterialStoredForm, ColoursFloatsAndTextureScaleAndOffsetSurviveARoundTrip)
{
    const int color = GetPropertyNameIndex("_Color");
    const int cutoff = GetPropertyNameIndex("_Cutoff");
    const int mainTex = GetPropertyNameIndex("_MainTex");
    Shader* shader = NewNamedShader("Test/Stored", kStoredBody);
    Material& written = *NewMaterial(shader);
    written.SetColor(color, ColorRGBAf{1.0f, 0.5f, 0.25f, 1.0f});
    written.SetFloat(cutoff, 0.75f);
    written.SetTextureScale(mainTex, Vector2f(2.0f, 3.0f));
    written.SetTextureOffset(mainTex, Vector2f(0.5f, 0.25f));

    Material& read = Blank();
    const StoredReadResult result = ReadStored(read, Write(written));
    EXPECT_FALSE(result.corrupted);
    EXPECT_TRUE(result.atEnd);
    // Builds the live sheet, which the FindFloat checks at the end search directly.
    read.AwakeFromLoad(0);

    EXPECT_EQ(0.25f, read.GetColor(color).b);
    EXPECT_EQ(0.75f, read.GetFloat(cutoff));
    EXPECT_EQ(Vector2f(2.0f, 3.0f), read.GetTextureScale(mainTex));
    EXPECT_EQ(Vector2f(0.5f, 0.25f), read.GetTextureOffset(mainTex));
    ASSERT_NE(nullptr, read.GetPropertySheet().FindFloat(cutoff));
    EXPECT_EQ(0.75f, *read.GetPropertySheet().FindFloat(cutoff));
}
}  // namespace
