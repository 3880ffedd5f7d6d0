// The GUIText screen element: its stored form (version 3) through every read
// kind, its rectangle when pixel-correct (the anchor's point on a whole
// pixel, moved by the pixel offset) and when scaled by the font's pixel
// scale, and its fonts: the font's material, else the built-in font's, and
// the message when no built-in font can be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Module/GUIText.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Support/LogCapture.h"

// Named: the test program's batches join this file with the text mesh tests.
namespace gui_text_tests
{
using TextRenderingPrivate::GUIText;

constexpr int kAwakeFromCode = 4;
constexpr float kAdvanceA = 10.0f;
constexpr float kAdvanceB = 8.0f;
// "AB": 18 × 16 font units.
constexpr float kTextWidth = kAdvanceA + kAdvanceB;
constexpr float kScreenWidth = 200.0f;
constexpr float kScreenHeight = 100.0f;
constexpr float kTolerance = 1e-3f;

// Has namespace scope so that the captureless lambda given to SetBuiltinFontLoader can return it.
// It is set just before that loader is installed, and the fixture clears the loader around each
// test, so the pointer is not read after its font's test has ended.
Font* g_BuiltinFont = nullptr;

// Gives each test a 200 × 100 window, a static font with known advances and a material on that
// font. The window rectangle and the built-in font loader are shared by the whole test program, so
// the constructor saves or clears them and the destructor puts the window back and clears the
// loader again.
class GUITextTest : public FontFixture
{
protected:
    // The old rectangle is saved in the initializer list, before the body overwrites it. Reading
    // it later would save the test's own window.
    GUITextTest() : m_PreviousWindow(GetRenderManager().GetWindowRect())
    {
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, kScreenWidth, kScreenHeight});
        StoredFont stored = StaticFont({MakeCharacter(' ', 4.0f), MakeCharacter('A', kAdvanceA),
                                        MakeCharacter('B', kAdvanceB), MakeCharacter('\n', 0.0f)});
        // One font unit per pixel instead of the 0.1 that StoredFont starts with, so the expected
        // widths are the plain advances: "AB" is 10 + 8 = 18 wide.
        stored.m_PixelScale = 1.0f;
        stored.m_LineSpacing = kFixtureLineHeight;
        m_Font = &Read(stored);
        m_Material = &Make<Material>();
        // With a material on the font, a text needs no built-in font. The test of the fallback
        // takes this material away again.
        m_Font->SetMaterial(m_Material);
        // Starts each test without a built-in font, whatever loader was set before. The test of
        // the error message depends on this.
        Font::SetBuiltinFontLoader(nullptr);
    }
    ~GUITextTest() override
    {
        // This body runs before the destructor of FontFixture, so the texts that refer to the font
        // and material are destroyed before the base class cleans up.
        for (Moxel::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject, false);
        FlushTextMeshGenerators();
        // The loader is static and would outlast the test, still handing out g_BuiltinFont after
        // the font it points to has gone.
        Font::SetBuiltinFontLoader(nullptr);
        GetRenderManager().SetWindowRect(m_PreviousWindow);
    }

    // "AB" at the viewport point with the test font.
    GUIText& MakeText(const Vector3f& position, int16_t anchor = kUpperLeft, int16_t alignment = kAlignLeft)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        gameObject->Reset();
        gameObject->AwakeFromLoad(kAwakeFromCode);
        // The Transform has to be added before the position is set below, because the result of
        // QueryTransform is used without a null check.
        AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
        gameObject->Activate();
        gameObject->QueryTransform()->SetLocalPosition(position);
        // Recorded so that the destructor can destroy it. A game object left out of this list
        // would outlive its test.
        m_GameObjects.push_back(gameObject);
        // The static_cast holds only because the class ID passed here is GUIText's own. The pixel
        // correction keeps its initial value: the centring test relies on its being on, and the
        // test of the scaled form turns it off.
        auto& text = *static_cast<GUIText*>(AddComponentToGameObject(*gameObject, GUIText::kClassID, nullptr));
        text.SetText("AB");
        text.SetFont(m_Font);
        text.SetAnchor(anchor);
        text.SetAlignment(alignment);
        return text;
    }

    // Compares the four fields one by one, so a failure shows which of them is off. The tolerance
    // allows for rounding in the products of viewport and window size.
    static void ExpectRect(const Rectf& expected, const Rectf& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, kTolerance);
        EXPECT_NEAR(expected.y, actual.y, kTolerance);
        EXPECT_NEAR(expected.width, actual.width, kTolerance);
        EXPECT_NEAR(expected.height, actual.height, kTolerance);
    }

    Font* m_Font = nullptr;
    Material* m_Material = nullptr;
    std::vector<Moxel::GameObject*> m_GameObjects;

private:
    RenderWindowRect m_PreviousWindow;
};

TEST_F(GUITextTest, TheStoredFormListsItsFieldsInOrder)
{
    GUIText& text = Make<GUIText>();
    const std::vector<std::string> lines = DescribeTypeTreeOf(text);
    std::vector<std::string> topLevel;
    // Keeps the lines indented by exactly one space, which are the direct fields of the type, and
    // drops that space. Lines of nested fields start with two spaces and are skipped. The size
    // check comes first because line[1] is read.
    for (const std::string& line : lines)
        if (line.size() > 1 && line[0] == ' ' && line[1] != ' ')
            topLevel.push_back(line.substr(1));
    // The order of this list is the order in the stored form, so a field that is moved, added or
    // given other flags fails the comparison.
    const std::vector<std::string> expected = {"m_GameObject PPtr<GameObject> 0x10041",
                                               "m_Enabled UInt8 0x101 align",
                                               "m_Text string 0x800 align",
                                               "m_Anchor SInt16 0x800",
                                               "m_Alignment SInt16 0x800",
                                               "m_PixelOffset Vector2f 0x200000",
                                               "m_LineSpacing float 0",
                                               "m_TabSize float 0",
                                               "m_Font PPtr<Font> 0",
                                               "m_Material PPtr<Material> 0",
                                               "m_FontSize int 0",
                                               "m_FontStyle int 0",
                                               "m_Color ColorRGBA 0 v2",
                                               "m_PixelCorrect bool 0",
                                               "m_RichText bool 0"};
    EXPECT_EQ(expected, topLevel);
    // The version stands on the type's own line, the first one, which is not among the field lines
    // gathered above.
    EXPECT_NE(std::string::npos, lines[0].find(" v3")) << lines[0];
}

TEST_F(GUITextTest, EveryReadKindGivesBackTheStoredFields)
{
    // Made without a game object, since only the stored fields matter here. Reset comes before the
    // setters so that it cannot undo them.
    GUIText& written = Make<GUIText>();
    written.Reset();
    written.SetText("Open 9:00");
    written.SetAnchor(kMiddleCenter);
    written.SetAlignment(kAlignRight);
    written.SetPixelOffset(Vector2f(10.0f, -5.0f));
    written.SetFontSize(14);
    written.SetColor(ColorRGBA32(0x12, 0x34, 0x56, 0x78));
    written.SetPixelCorrect(false);
    // Comparing whole byte strings also covers the fields this test never sets, such as the tab
    // size. The text is compared once more by itself, through its getter.
    const std::vector<uint8_t> bytes = WriteStored(written);
    ExpectEveryReadKindGivesBack(written, [&](GUIText& read) {
        EXPECT_EQ(bytes, WriteStored(read));
        EXPECT_EQ("Open 9:00", std::string(read.GetText().c_str()));
    });
}

TEST_F(GUITextTest, APixelCorrectCentredTextIsCentredOnTheScreen)
{
    GUIText& text = MakeText(Vector3f(0.5f, 0.5f, 0.0f), kMiddleCenter, kAlignCenter);
    // The point (0.5, 0.5) of the 200 × 100 window is pixel (100, 50). Half of 18 and half of 16
    // are taken off, so the rectangle starts at (91, 42).
    ExpectRect(Rectf{100.0f - kTextWidth / 2, 50.0f - kFixtureLineHeight / 2, kTextWidth, kFixtureLineHeight},
               text.GetScreenRect(Rectf{}));
    // The pixel offset moves it 10 pixels right and 5 down.
    text.SetPixelOffset(Vector2f(10.0f, -5.0f));
    ExpectRect(Rectf{110.0f - kTextWidth / 2, 45.0f - kFixtureLineHeight / 2, kTextWidth, kFixtureLineHeight},
               text.GetScreenRect(Rectf{}));
}

TEST_F(GUITextTest, WithoutPixelCorrectionOneFontUnitIsAFifthOfAPixelScaleOfTheViewport)
{
    GUIText& text = MakeText(Vector3f(0.25f, 0.5f, 0.0f));
    text.SetPixelCorrect(false);
    // Scale 1 and pixel scale 1: a font unit is 0.05 of the 200 × 100 screen.
    const Rectf rect = text.GetScreenRect(Rectf{});
    // The width is 200 × 18 × 0.05 = 180 and the height 100 × 16 × 0.05 = 80. The window's own
    // size enters each product, so the text stretches with the window.
    EXPECT_NEAR(kScreenWidth * kTextWidth * 0.05f, rect.width, kTolerance);
    EXPECT_NEAR(kScreenHeight * kFixtureLineHeight * 0.05f, rect.height, kTolerance);
    EXPECT_NEAR(kScreenWidth * 0.25f, rect.x, kTolerance) << "the upper left corner at the point";
    // Y points up and the anchor is the upper left corner, so the top edge, y + height, is what
    // meets the point: the rectangle runs from 50 - 80 = -30 up to 50.
    EXPECT_NEAR(kScreenHeight * 0.5f, rect.y + rect.height, kTolerance);
}

TEST_F(GUITextTest, AFontWithoutMaterialUsesTheBuiltinFontsMaterial)
{
    StoredFont stored = StaticFont({MakeCharacter('A', kAdvanceA)});
    Font& builtin = Read(stored);
    Material& builtinMaterial = Make<Material>();
    builtin.SetMaterial(&builtinMaterial);
    g_BuiltinFont = &builtin;
    Font::SetBuiltinFontLoader([] { return g_BuiltinFont; });
    GUIText& text = MakeText(Vector3f(0.5f, 0.5f, 0.0f));
    // Taken away only after the text has been made, so the text still has a font, but one without
    // a material. The result mixes two sources: the font stays the text's own and only the
    // material comes from the built-in font.
    m_Font->SetMaterial(nullptr);
    Font* font = nullptr;
    Material* material = nullptr;
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(m_Font, font);
    EXPECT_EQ(&builtinMaterial, material);
    // Its own material wins.
    text.SetMaterial(m_Material);
    // Asked again while the font still lacks a material, which shows that the text's own material
    // is preferred to the built-in font's.
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(m_Material, material);
}

TEST_F(GUITextTest, WithoutTheBuiltinFontATextWithoutFontHasNothingAndSaysSo)
{
    GUIText& text = MakeText(Vector3f(0.5f, 0.5f, 0.0f));
    text.SetFont(nullptr);
    // Has to exist before the call below, as the message is logged during that call.
    LogCapture log;
    // Both start out non-null, so the null results prove that GetFontAndMaterial clears them and
    // does not merely leave them untouched.
    Font* font = m_Font;
    Material* material = m_Material;
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(nullptr, font);
    EXPECT_EQ(nullptr, material);
    EXPECT_TRUE(log.Contains("Couldn't load default font!"));
    // Without a font there is nothing to measure, and the rectangle is empty instead of the call
    // failing.
    ExpectRect(Rectf{}, text.GetScreenRect(Rectf{}));
}
}  // namespace gui_text_tests
