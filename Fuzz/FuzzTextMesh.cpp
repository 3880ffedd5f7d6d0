// Fuzz target: a text mesh's stored form read from a serialized file by the
// plain, byte-swapped and converting readers (through the file's type tree),
// then laid out into its own mesh with whatever text, anchor, sizes and
// spacing were read, with a static font standing in for the built-in one.
// The seeds are files the tools' writer makes of a text mesh with markup,
// in both byte orders and with and without type trees; the first byte picks
// the seed, the rest is laid over it. The owned mesh never holds more
// vertices than the layout's cut allows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Tests/Runtime/TextRendering/Module/StoredFont.h"
#include "Tests/Runtime/TextRendering/Module/StoredTextMesh.h"

namespace
{
constexpr int kTextMeshFileVersion = 15;
constexpr int kVerticesPerQuad = 4;

std::vector<DynamicArray<uint8_t>>* g_TextMeshSeeds = nullptr;
Font* g_TextMeshFont = nullptr;

void AddTextMeshSeed(StoredTextMesh& value, bool bigEndian, bool typeTrees)
{
    SerializedFileWriter writer(kTextMeshFileVersion, bigEndian);
    writer.SetTypeTreesEnabled(typeTrees);
    writer.AddObject(value, static_cast<uint16_t>(TextMesh::kClassID));
    g_TextMeshSeeds->emplace_back();
    writer.Write(g_TextMeshSeeds->back());
}

// A static font with the printable ASCII characters, one Thai letter and a kerning pair.
Font* MakeTextMeshFont()
{
    Font* font = ProduceObject<Font>();
    for (uint32_t code = 32; code < 127; ++code)
        font->GetCharacterRects().push_back(MakeCharacter(code, 6.0f));
    font->GetCharacterRects().push_back(MakeCharacter(0x0E01, 9.0f));
    font->GetKerningValues().entries.push_back({{0x41, 0x56}, -1.0f});
    font->AwakeFromLoad(0);
    return font;
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Mesh>();
    RegisterClassCallbacksOf<Font>();
    RegisterClassCallbacksOf<TextMesh>();
    StartObjectModel();
    g_TextMeshFont = MakeTextMeshFont();
    Font::SetBuiltinFontLoader([] { return g_TextMeshFont; });
    g_TextMeshSeeds = new std::vector<DynamicArray<uint8_t>>();
    StoredTextMesh marked;
    marked.m_Text = "A<color=#f00>V</color>\tB\n<size=40>\xE0\xB8\x81</size><material=1>x</material>";
    marked.m_RichText = true;
    for (bool bigEndian : {false, true})
        for (bool typeTrees : {false, true})
            AddTextMeshSeed(marked, bigEndian, typeTrees);
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_TextMeshSeeds, input);
    TextMesh mesh(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, mesh, [&mesh] {
        mesh.AwakeFromLoad(0);
        mesh.SyncToMesh();
        const int vertices = mesh.GetMesh()->GetVertexCount();
        FuzzCheck(vertices >= 0 && vertices <= kVerticesPerQuad * (TextLayout::kMaxCharacters + 2));
        mesh.CleanupBeforeDestroy();
    });
    FlushTextMeshGenerators();
}
