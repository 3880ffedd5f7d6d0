// The TextMesh component: its stored form through every transfer kind, the
// owned mesh placed by anchor, alignment and character size, its hand-over
// to a renderer added before or after it, the text comparison, material
// tags as sub-meshes, and the regeneration after the display device is
// re-created.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Runtime/TextRendering/Module/StoredTextMesh.h"

namespace
{
// Each test sets properties on a text mesh component and reads the result from the mesh it owns.
// The layout comes from the shared cache, is scaled by the character size, mirrored to y up and
// shifted so that the anchor lies at the origin. The owned mesh and, where a slot is empty, the
// font's material then go to a renderer on the same game object. Expected numbers mostly use the
// text AB, a block 10 + 8 = 18 wide and one line high.
constexpr int kAwakeFromCode = 4;
constexpr float kAdvanceA = 10.0f;
constexpr float kAdvanceB = 8.0f;
constexpr float kTolerance = 1e-4f;

class TextMeshComponent : public FontFixture
{
protected:
    TextMeshComponent()
    {
        StoredFont stored = StaticFont({MakeCharacter(' ', 4.0f), MakeCharacter('A', kAdvanceA),
                                        MakeCharacter('B', kAdvanceB), MakeCharacter('\n', 0.0f)});
        stored.m_PixelScale = 1.0f;
        stored.m_LineSpacing = kFixtureLineHeight;
        m_Font = &Read(stored);
        m_Material = &Make<Material>();
        m_Font->SetMaterial(m_Material);
    }
    // Game objects come from Object::Produce, so the fixture lists them and destroys them itself,
    // then drops the cache entries their texts left.
    ~TextMeshComponent() override
    {
        for (Moxel::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject, false);
        FlushTextMeshGenerators();
    }

    // An active game object with a transform.
    Moxel::GameObject& MakeGameObject()
    {
        // The object is reset and awakened before it takes a component, and activated last, when
        // its transform is already attached.
        auto* gameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        gameObject->Reset();
        gameObject->AwakeFromLoad(kAwakeFromCode);
        AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
        gameObject->Activate();
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }

    template <class T>
    static T& Add(Moxel::GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponentToGameObject(gameObject, T::kClassID, nullptr));
    }

    // A text mesh with the test font on a new game object.
    TextMesh& MakeTextMesh(const char* text)
    {
        TextMesh& mesh = Add<TextMesh>(MakeGameObject());
        mesh.SetFont(m_Font);
        mesh.SetText(text);
        return mesh;
    }

    // The positions of the glyph quads, the closing quad left out.
    static std::vector<Vector3f> GlyphCorners(const Mesh& mesh)
    {
        std::vector<Vector3f> positions(static_cast<size_t>(mesh.GetVertexCount()));
        mesh.GetVertices(positions.data());
        // The closing quad is the last 4 vertices, so AB keeps 8 of 12. The mesh must hold at
        // least that quad: on an empty one the unsigned subtraction would wrap round.
        positions.resize(positions.size() - 4);
        return positions;
    }

    Font* m_Font = nullptr;
    Material* m_Material = nullptr;
    std::vector<Moxel::GameObject*> m_GameObjects;
};

// Like the three helpers after it, this needs at least one point, because the iterator found is
// dereferenced at once.
float MinX(const std::vector<Vector3f>& points)
{
    return std::min_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
}
float MaxX(const std::vector<Vector3f>& points)
{
    return std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
}
float MinY(const std::vector<Vector3f>& points)
{
    return std::min_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
}
float MaxY(const std::vector<Vector3f>& points)
{
    return std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
}

// --- Stored form ----------------------------------------------------------------

TEST_F(TextMeshComponent, TheStoredFormListsItsFieldsInOrder)
{
    TextMesh& mesh = Make<TextMesh>();
    const std::vector<std::string> lines = DescribeTypeTreeOf(mesh);
    std::vector<std::string> topLevel;
    // Indentation gives the depth: the class itself has none, its own fields one space and nested
    // fields more, so exactly one space picks the top level. The size test keeps line[1] in range.
    for (const std::string& line : lines)
        if (line.size() > 1 && line[0] == ' ' && line[1] != ' ')
            topLevel.push_back(line.substr(1));
    const std::vector<std::string> expected = {"m_GameObject PPtr<GameObject> 0x10041",
                                               "m_Text string 0 align",
                                               "m_OffsetZ float 0",
                                               "m_CharacterSize float 0",
                                               "m_LineSpacing float 0",
                                               "m_Anchor SInt16 0",
                                               "m_Alignment SInt16 0",
                                               "m_TabSize float 0",
                                               "m_FontSize int 0",
                                               "m_FontStyle int 0",
                                               "m_RichText bool 0 align",
                                               "m_Font PPtr<Font> 0",
                                               "m_Color ColorRGBA 0 v2"};
    EXPECT_EQ(expected, topLevel);
    EXPECT_NE(std::string::npos, lines[0].find(" v3")) << lines[0];
}

// The bytes are the reference: reading must consume all of them and writing must reproduce them
// exactly before the component serves as the source for the other read kinds.
TEST_F(TextMeshComponent, EveryReadKindGivesBackTheStoredFields)
{
    StoredTextMesh stored;
    stored.m_Font = PPtr<Font>(m_Font->GetInstanceID());
    const std::vector<uint8_t> bytes = WriteStored(stored);
    TextMesh& written = Make<TextMesh>();
    ASSERT_TRUE(ReadStored(written, bytes).atEnd);
    EXPECT_EQ(bytes, WriteStored(written));
    ExpectEveryReadKindGivesBack(written, [&](TextMesh& read) {
        EXPECT_EQ(bytes, WriteStored(read));
        EXPECT_EQ("Pellmora", std::string(read.GetText().c_str()));
        EXPECT_EQ(7, read.GetAnchor());
        EXPECT_EQ(2, read.GetAlignment());
        EXPECT_EQ(0.5f, read.GetCharacterSize());
        // With red 0x12 and alpha 0x78, a reversed byte order would show up as swapped ends.
        EXPECT_EQ(0x12, read.GetColor().r) << "the colour keeps its byte order in every read";
        EXPECT_EQ(0x78, read.GetColor().a);
    });
}

TEST_F(TextMeshComponent, ResetKeepsTheTextAndFontAndRestoresThePlacement)
{
    TextMesh& mesh = MakeTextMesh("AB");
    // Each placement value is given something other than what Reset restores, so a Reset that did
    // nothing would fail.
    mesh.SetAnchor(kLowerRight);
    mesh.SetAlignment(2);
    mesh.SetCharacterSize(3.0f);
    mesh.Reset();
    EXPECT_EQ(kUpperLeft, mesh.GetAnchor());
    EXPECT_EQ(0, mesh.GetAlignment());
    EXPECT_EQ(1.0f, mesh.GetCharacterSize());
    EXPECT_EQ("AB", std::string(mesh.GetText().c_str()));
    EXPECT_EQ(m_Font, mesh.GetFont());
}

// --- The owned mesh ---------------------------------------------------------------

TEST_F(TextMeshComponent, AMiddleCentredBlockIsCentredOnTheOrigin)
{
    TextMesh& mesh = MakeTextMesh("AB");
    mesh.SetAlignment(1);
    mesh.SetAnchor(kMiddleCenter);
    // The block is 18 wide, so its corners run from -9 to 9. The extents of the bounds are half
    // sizes: 9 across and half a line up.
    const float width = kAdvanceA + kAdvanceB;
    const std::vector<Vector3f> corners = GlyphCorners(*mesh.GetMesh());
    EXPECT_NEAR(-width / 2, MinX(corners), kTolerance);
    EXPECT_NEAR(width / 2, MaxX(corners), kTolerance);
    const AABB& bounds = mesh.GetMesh()->GetBounds();
    EXPECT_NEAR(0.0f, bounds.center.x, kTolerance);
    EXPECT_NEAR(0.0f, bounds.center.y, kTolerance);
    EXPECT_NEAR(width / 2, bounds.extents.x, kTolerance);
    EXPECT_NEAR(kFixtureLineHeight / 2, bounds.extents.y, kTolerance);
}

// y points up, so the top edge is centre plus extent. An upper anchor puts the top at 0, a middle
// one half a line above the origin and a lower one a full line; a right anchor puts the left edge
// at -18, a centred one at -9. One component goes through all the cases, so each SetAnchor must
// place the block afresh and not add to the last shift.
TEST_F(TextMeshComponent, EachAnchorPutsItsPointOfTheBlockAtTheOrigin)
{
    const float width = kAdvanceA + kAdvanceB;
    struct Case
    {
        int32_t anchor;
        float left, top;
    };
    const Case cases[] = {{kUpperLeft, 0.0f, 0.0f},
                          {kUpperRight, -width, 0.0f},
                          {kMiddleLeft, 0.0f, kFixtureLineHeight / 2},
                          {kLowerCenter, -width / 2, kFixtureLineHeight},
                          {kLowerRight, -width, kFixtureLineHeight}};
    TextMesh& mesh = MakeTextMesh("AB");
    for (const Case& c : cases)
    {
        mesh.SetAnchor(c.anchor);
        const AABB& bounds = mesh.GetMesh()->GetBounds();
        EXPECT_NEAR(c.left, bounds.center.x - bounds.extents.x, kTolerance) << "anchor " << c.anchor;
        EXPECT_NEAR(c.top, bounds.center.y + bounds.extents.y, kTolerance) << "anchor " << c.anchor;
    }
}

TEST_F(TextMeshComponent, CharacterSizeScalesFontPixelsAndTextReadsUpright)
{
    TextMesh& mesh = MakeTextMesh("A");
    // At 0.1 the A of 10 becomes 1 wide and 1 high, its quad being as tall as its advance. The
    // depth offset is not scaled with it: z stays 0.5 and does not become 0.05.
    mesh.SetCharacterSize(0.1f);
    mesh.SetOffsetZ(0.5f);
    const std::vector<Vector3f> corners = GlyphCorners(*mesh.GetMesh());
    EXPECT_NEAR(0.0f, MinX(corners), kTolerance);
    EXPECT_NEAR(0.1f * kAdvanceA, MaxX(corners), kTolerance);
    EXPECT_NEAR(0.1f * kAdvanceA, MaxY(corners) - MinY(corners), kTolerance);
    EXPECT_LE(MaxY(corners), kTolerance) << "hung below an upper-left origin, y up";
    for (const Vector3f& corner : corners)
        EXPECT_EQ(0.5f, corner.z);
    // Layout puts the glyph's first vertex at its top: after the mirror it is the highest.
    EXPECT_NEAR(MaxY(corners), corners[0].y, kTolerance);
}

TEST_F(TextMeshComponent, TwoComponentsShareOneCachedEntryButOwnTheirMeshes)
{
    TextMesh& first = MakeTextMesh("AB");
    // The count is taken after the first component and not assumed to be 1, because its setters
    // may leave entries for intermediate states. The second component goes through the same states
    // and must add none.
    const int entries = GetTextMeshGeneratorCount();
    TextMesh& second = MakeTextMesh("AB");
    EXPECT_EQ(entries, GetTextMeshGeneratorCount());
    EXPECT_NE(first.GetMesh(), second.GetMesh());
    EXPECT_EQ(first.GetMesh()->GetVertexCount(), second.GetMesh()->GetVertexCount());
    FlushTextMeshGenerators();
    EXPECT_EQ(12, first.GetMesh()->GetVertexCount()) << "the owned mesh outlives the cached one";
}

// The lengths are passed because a plain literal would end at the zero byte. A alone gives one
// glyph quad and the closing one, 8 vertices. The second text equals the first up to the zero
// byte, so SetText takes it as unchanged and keeps the old string, its final A included. AB
// differs at the second character and is laid out again.
TEST_F(TextMeshComponent, ATextDifferingOnlyAfterAZeroByteChangesNothing)
{
    TextMesh& mesh = MakeTextMesh("AB");
    const TextMesh::Text first("A\0A", 3);
    mesh.SetText(first);
    EXPECT_EQ(8, mesh.GetMesh()->GetVertexCount()) << "laid out up to the zero byte";
    mesh.SetText(TextMesh::Text("A\0B", 3));
    EXPECT_EQ(first, mesh.GetText());
    mesh.SetText("AB");
    EXPECT_EQ(12, mesh.GetMesh()->GetVertexCount());
}

TEST_F(TextMeshComponent, MaterialTagsBecomeSubMeshesOfTheRenderersMaterials)
{
    Moxel::GameObject& gameObject = MakeGameObject();
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    Material& second = Make<Material>();
    // Both slots are filled before the text mesh is added. The tag's number picks the sub-mesh: A
    // falls in 0 and B in 1, one quad of 6 indices each.
    renderer.SetMaterialCount(2);
    renderer.SetMaterialAt(m_Material->GetInstanceID(), 0);
    renderer.SetMaterialAt(second.GetInstanceID(), 1);
    TextMesh& mesh = Add<TextMesh>(gameObject);
    mesh.SetFont(m_Font);
    mesh.SetText("A<material=1>B</material>");
    const Mesh& owned = *mesh.GetMesh();
    ASSERT_EQ(2, owned.GetSubMeshCount());
    EXPECT_EQ(6u, owned.GetSubMesh(0).indexCount);
    EXPECT_EQ(6u, owned.GetSubMesh(1).indexCount);
    EXPECT_EQ(owned.GetInstanceID(), renderer.GetSharedMeshID());
    EXPECT_EQ(second.GetInstanceID(), renderer.GetMaterial(1).GetInstanceID());
}

// --- Renderer hand-over -------------------------------------------------------------

TEST_F(TextMeshComponent, ARendererAddedLaterGetsTheMeshAndTheFontsMaterial)
{
    Moxel::GameObject& gameObject = MakeGameObject();
    // The text mesh comes first here, so no renderer exists while its text is set and it depends
    // on being told of one later.
    TextMesh& mesh = Add<TextMesh>(gameObject);
    mesh.SetFont(m_Font);
    mesh.SetText("AB");
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    EXPECT_EQ(mesh.GetMesh()->GetInstanceID(), renderer.GetSharedMeshID()) << "the component-added message";
    // The new renderer's empty slot is made after the message reached the text mesh.
    ASSERT_EQ(1, renderer.GetMaterialCount());
    // Applying again finds one slot without a material and puts the font's there.
    mesh.ApplyToMeshRenderer();
    EXPECT_EQ(m_Material->GetInstanceID(), renderer.GetMaterial(0).GetInstanceID());

    renderer.SetMaterialCount(0);
    mesh.ApplyToMeshRenderer();
    EXPECT_EQ(0, renderer.GetMaterialCount()) << "a renderer without slots gets none";
    renderer.SetMaterialCount(1);
    Material& own = Make<Material>();
    renderer.SetMaterialAt(own.GetInstanceID(), 0);
    mesh.ApplyToMeshRenderer();
    EXPECT_EQ(own.GetInstanceID(), renderer.GetMaterial(0).GetInstanceID()) << "a loadable material stays";
}

TEST_F(TextMeshComponent, WithoutAnyFontTheMeshStaysEmptyAndTheSlotAlone)
{
    // With no loader an unset font has nothing to fall back on. The fixture's m_Font exists but is
    // not assigned to this component, so GetFont gives null.
    Font::SetBuiltinFontLoader(nullptr);
    Moxel::GameObject& gameObject = MakeGameObject();
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    renderer.SetMaterialCount(1);
    TextMesh& mesh = Add<TextMesh>(gameObject);
    mesh.SetText("AB");
    EXPECT_EQ(nullptr, mesh.GetFont());
    // Not even the closing quad is written, yet the component still has a mesh to ask.
    EXPECT_EQ(0, mesh.GetMesh()->GetVertexCount());
    EXPECT_EQ(0, renderer.GetMaterial(0).GetInstanceID());
    EXPECT_EQ(0, GetTextMeshGeneratorCount());
}

// --- Regeneration -----------------------------------------------------------------

TEST_F(TextMeshComponent, TheVRDevicesReinitialisationEmptiesTheCacheAndLaysEveryTextOutAgain)
{
    InitializeTextRenderingModule();
    TextMesh& mesh = MakeTextMesh("AB");
    // SetFont and SetText may each leave an entry; flushing and then laying out once brings the
    // count to exactly 1.
    FlushTextMeshGenerators();
    mesh.SyncToMesh();
    ASSERT_EQ(1, GetTextMeshGeneratorCount());
    GetVRReinitializeCallbacks().beforeVRReinitialize.Invoke();
    EXPECT_EQ(0, GetTextMeshGeneratorCount());
    // Cleared by hand, so the 12 vertices found later must come from a new layout and not from the
    // old contents.
    mesh.GetMesh()->Clear(true);
    GetVRReinitializeCallbacks().afterVRReinitialize.Invoke();
    EXPECT_EQ(1, GetTextMeshGeneratorCount());
    EXPECT_EQ(12, mesh.GetMesh()->GetVertexCount());

    CleanupTextRenderingModule();
    // The clean-up flushed the cache, so this makes one entry again; with the hook gone, the
    // callback leaves it in place.
    mesh.SyncToMesh();
    GetVRReinitializeCallbacks().beforeVRReinitialize.Invoke();
    EXPECT_EQ(1, GetTextMeshGeneratorCount()) << "the clean-up takes the hooks back";
}
}  // namespace
