// Toolkit scripts on the real engine: game objects, meshes, materials,
// shaders found through a script mapper and renderers, with frames run as
// the player runs them and real time on a test clock a thirtieth of a
// second a frame. TestQuad is the smallest widget: one quad of its colour,
// counting its fills.
#pragma once

#include <cstdint>

#include "Managed/Engine/Material.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Tests/Runtime/Bindings/AssetScriptTest.h"

class TimeManager;
class ScopedShaderGlobals;

class TestQuad : public toolkit::UIWidget
{
public:
    int32_t fills = 0;

protected:
    void OnFill(toolkit::BetterList<MoxelEngine::Vector3>& verts, toolkit::BetterList<MoxelEngine::Vector2>& uvs,
                toolkit::BetterList<MoxelEngine::Color32>& cols) override;
};

class ToolkitTest : public AssetScriptTest
{
protected:
    ToolkitTest();
    ~ToolkitTest() override;

    // The test screen the fixture sets, in pixels.
    static constexpr int kScreenWidth = 1136;
    static constexpr int kScreenHeight = 640;

    // A shader of that name, found by Shader.Find, with a main texture.
    ostrac::Ref<MoxelEngine::Shader> NewShader(const char* name);
    // A material on a new shader of that name (the widgets' by default).
    ostrac::Ref<MoxelEngine::Material> NewMaterial(const char* name, const char* shaderName = kWidgetShader);
    ostrac::Ref<MoxelEngine::Texture2D> NewTexture(int32_t width, int32_t height);
    // A child of parent (none: at the root) on its layer.
    ostrac::Ref<MoxelEngine::GameObject> Child(const ostrac::Ref<MoxelEngine::GameObject>& parent, const char* name);
    // A quad widget of the material on a new child of parent.
    ostrac::Ref<TestQuad> AddQuad(const ostrac::Ref<MoxelEngine::GameObject>& parent, const char* name,
                                  const ostrac::Ref<MoxelEngine::Material>& material, int32_t depth = 0);
    // One frame, real time advancing a thirtieth of a second unless told otherwise.
    void Frame(double realSeconds = kFrameSeconds);
    // Moves real time without a frame.
    void AdvanceRealTime(double seconds);
    // The screen's size in pixels; 1136 by 640 until a test sets another.
    static void SetScreenSize(int width, int height);

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static constexpr char kWidgetShader[] = "Unlit/Transparent Colored";
    static constexpr double kFrameSeconds = 1.0 / 30.0;

private:
    TimeManager* m_Time = nullptr;
    bool m_MadeScreenManager = false;
    int m_SavedScreen[2] = {};
    static inline ScopedShaderGlobals* s_ShaderGlobals = nullptr;
};
