// A whole GUI frame as a script draws it: a behaviour's OnGUI lays out a
// label, a button and a text field in a vertical group drawn as a box, and
// opens a modal window; the engine's GUI repaint draws it with the built-in
// skin on a headless OpenGL ES device. The layout's rectangles are checked
// exactly, and the frame, written as PNG, is compared with the golden image
// beside this file within a tolerance. With MOXEL_UPDATE_GOLDEN set the run
// writes its frame as the new golden image (look at it before committing).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetClassesForTests.h"
#include "BindingTestFixture.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUILayout.h"
#include "Managed/Engine/GUILayoutGroup.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/TextEditor.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Bindings/DefaultGUISkin.h"
#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/IMGUI/DevicePainter/GUIDeviceTarget.h"

using ostrac::Ref;
using ostrac::String;
using ScriptGUI = MoxelEngine::GUI;
using ScriptLayout = MoxelEngine::GUILayout;
using ScriptContent = MoxelEngine::GUIContent;
using ScriptSkin = MoxelEngine::GUISkin;

namespace guiframe
{
constexpr int32_t kWindowID = 1;
const MoxelEngine::Rect kWindowRect(150.0f, 64.0f, 100.0f, 70.0f);
// In the window's own coordinates.
const MoxelEngine::Rect kWindowLabelRect(8.0f, 26.0f, 84.0f, 22.0f);
constexpr float kShelfWidth = 130.0f;

void OrderWindow(int32_t /*id*/)
{
    ScriptGUI::Label(kWindowLabelRect, String::Create("Pay now?").Get(), ScriptGUI::skin()->label().Get());
}

// The shop's counter: what a game's GUI script looks like.
class Counter : public MoxelEngine::MonoBehaviour
{
public:
    void OnGUI()
    {
        const Ref<ScriptSkin> skin = ScriptGUI::skin();
        ScriptLayout::BeginVertical(ScriptContent::get_none().Get(), skin->box().Get(),
                                    MoxelEngine::LayoutOptions({ScriptLayout::Width(kShelfWidth)}));
        ScriptLayout::Label(String::Create("Used books").Get());
        ScriptLayout::Button(String::Create("Buy").Get());
        s_Field = ScriptLayout::TextField(s_Field.Get(), skin->textField().Get());
        ScriptLayout::EndVertical();
        ScriptGUI::ModalWindow(kWindowID, kWindowRect, ScriptGUI::WindowFunction::Create(&OrderWindow).Get(),
                               String::Create("Order").Get());
    }

    static inline Ref<String> s_Field;
};
}  // namespace guiframe

OSTRAC_GAME_CLASS(guiframe::Counter, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnGUI); }

namespace
{
constexpr int kWidth = 256;
constexpr int kHeight = 160;
// A pixel differs when a channel is further off than this; the frame
// matches while no more than a few stray pixels differ (a changed word
// alone changes dozens).
constexpr int kChannelTolerance = 8;
constexpr int kDifferingPixels = 8;

std::string GoldenPath() { return std::string(GUI_GOLDEN_FOLDER) + "/GUIFrame.golden.png"; }

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const DynamicArray<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class GUIFrameScripts : public BindingTest
{
protected:
    GUIFrameScripts()
    {
        RegisterIMGUIBindings();
        RegisterAssetClassesForTests();  // the skin's backgrounds are textures
        ScriptFor(ostrac::ClassOf<MoxelEngine::GUISkin>());
        if (GetScreenManagerPtr() == nullptr)
        {
            CreateScreenManager();
            m_MadeScreenManager = true;
        }
        m_SavedScreen[0] = GetScreenManager().GetWidth();
        m_SavedScreen[1] = GetScreenManager().GetHeight();
        GetScreenManager().UpdateBackBufferSize(kWidth, kHeight);
        CreateGUIManager();
        InstallGUIPassCallbacks();
        SetGUIEvent(m_Event);
        guiframe::Counter::s_Field = String::Create("Pellmora");
        m_FirstControlID = GetNextGUIControlID();
    }
    ~GUIFrameScripts() override
    {
        ReleaseTextEditors();
        guiframe::Counter::s_Field = nullptr;
        MoxelEngine::GUI::s_Skin = nullptr;
        MoxelEngine::GUISkin::current = nullptr;
        GUIWindows::Clear();
        DestroyDefaultGUISkin();
        DestroyGUIManager();
        ForgetGUIEvent(m_Event);
        m_Saved.Restore();
        GetScreenManager().UpdateBackBufferSize(m_SavedScreen[0], m_SavedScreen[1]);
        if (m_MadeScreenManager)
            ReleaseScreenManager();
    }

    // One frame's GUI as the player renders it: the repaint (a Layout
    // event first) through the device's painter over a cleared target.
    void RenderFrame()
    {
        m_Target.Clear(0.16f, 0.24f, 0.2f);
        PlayerRenderGUI();
    }

    Rectf LayoutRect(MonoBehaviour& behaviour, std::initializer_list<int> path)
    {
        const auto& layouts = *MoxelEngine::GUILayoutUtility::storedLayouts;
        Ref<MoxelEngine::GUILayoutUtility::LayoutCache> cache;
        EXPECT_TRUE(layouts.TryGetValue(behaviour.GetInstanceID(), cache));
        if (!cache)
            return Rectf{};
        MoxelEngine::GUILayoutEntry* entry = cache->topLevel.Get();
        for (int index : path)
            entry = (*static_cast<MoxelEngine::GUILayoutGroup*>(entry)->entries)[index].Get();
        return Rectf{entry->rect.x(), entry->rect.y(), entry->rect.width(), entry->rect.height()};
    }

    // A text field's editor is kept for the run and holds the field's style,
    // whose native half would outlive the skin: the editors of this test's
    // controls let go of it.
    void ReleaseTextEditors()
    {
        const int32_t last = GetNextGUIControlID();
        for (int32_t id = m_FirstControlID; id < last; ++id)
        {
            const auto editor = ostrac::CastTo<MoxelEngine::TextEditor>(
                MoxelEngine::GUIUtility::GetStateObject(ostrac::TypeOf<MoxelEngine::TextEditor>(), id));
            editor->style = MoxelEngine::GUIStyle::none();
            editor->content = MoxelEngine::GUIContent::Create();
        }
    }

    GUIDeviceTarget m_Target;
    GUIEventData m_Event;
    int32_t m_FirstControlID = 0;
    SavedGUIState m_Saved = SavedGUIState::Save();
    int m_SavedScreen[2] = {};
    bool m_MadeScreenManager = false;
};

TEST_F(GUIFrameScripts, AGUIFrameIsLaidOutAndDrawnAsTheGoldenImage)
{
    ASSERT_TRUE(m_Target.Open(kWidth, kHeight));
    MonoBehaviour& counter = AddScript<guiframe::Counter>(MakeGameObject("Counter"));
    ASSERT_TRUE(counter.GetUseGUILayout());
    RenderFrame();
    RenderFrame();  // warm-up: programs built, glyphs rasterised
    RenderFrame();
    const Image frame = m_Target.ReadImage();
    const std::vector<uint8_t> pixels = m_Target.Read();

    DynamicArray<uint8_t> png(kMemTextureId);
    ASSERT_TRUE(EncodeImageToPNG(frame, png));
    // Kept for a person to look at when the frame does not match.
    const std::string written =
        (std::filesystem::temp_directory_path() / ("moxel-gui-frame-" + std::to_string(getpid()) + ".png")).string();
    WriteFile(written, png);
    if (std::getenv("MOXEL_UPDATE_GOLDEN") != nullptr)
        WriteFile(GoldenPath(), png);

    // The layout: the style-less top level takes its child's margins, so
    // the shelf sits at the origin; its controls are stacked inside the
    // box's 4-pixel padding, 4 pixels apart (their margins), each one line
    // of 16 pixels plus its 3 + 3 of padding tall.
    EXPECT_EQ((Rectf{0, 0, guiframe::kShelfWidth, 82}), LayoutRect(counter, {0}));
    EXPECT_EQ((Rectf{4, 4, 122, 22}), LayoutRect(counter, {0, 0}));
    EXPECT_EQ((Rectf{4, 30, 122, 22}), LayoutRect(counter, {0, 1}));
    EXPECT_EQ((Rectf{4, 56, 122, 22}), LayoutRect(counter, {0, 2}));

    const std::vector<uint8_t> goldenBytes = ReadFile(GoldenPath());
    ASSERT_FALSE(goldenBytes.empty()) << "no golden image at " << GoldenPath();
    Image golden;
    ASSERT_TRUE(DecodePNGImage(goldenBytes.data(), goldenBytes.size(), golden));
    ASSERT_EQ(kWidth, golden.GetWidth());
    ASSERT_EQ(kHeight, golden.GetHeight());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        const uint8_t* expected = golden.GetRowPtr(y);
        for (int x = 0; x < kWidth; ++x)
        {
            const uint8_t* actual = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
            for (int channel = 0; channel < 4; ++channel)
            {
                if (std::abs(static_cast<int>(actual[channel]) - static_cast<int>(expected[x * 4 + channel])) >
                    kChannelTolerance)
                {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_LE(differing, kDifferingPixels) << "the frame at " << written << " differs from " << GoldenPath();
    if (!HasFailure())
        std::filesystem::remove(written);
}
}  // namespace
