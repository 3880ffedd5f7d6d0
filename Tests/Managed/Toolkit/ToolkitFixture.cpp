/*
 * Stands up the engine around each toolkit test and takes it down again: script classes, a time
 * manager on a test clock, and a screen of known size. The constructor puts its time manager in
 * place of the base fixture's and saves the screen size, and the destructor gives both back. Frame
 * moves the shared clock, updates the manager and then runs the scripts, in that order. The
 * remaining helpers build shaders, materials, textures and child objects for the tests.
 */
#include "ToolkitFixture.h"

#include <string>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/ActiveAnimation.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Controls/TweenAlpha.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Controls/TweenFOV.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Controls/TweenRotation.h"
#include "Managed/Toolkit/Controls/TweenScale.h"
#include "Managed/Toolkit/Controls/TweenTransform.h"
#include "Managed/Toolkit/Controls/TweenVolume.h"
#include "Managed/Toolkit/Controls/UIPanelAlpha.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Core/UpdateManager.h"
#include "Managed/Toolkit/Tools/WispDebug.h"
#include "Managed/Toolkit/Widgets/UIAnchor.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"
#include "Managed/Toolkit/Widgets/UIStretch.h"
#include "Managed/Toolkit/Widgets/UITexture.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Bindings/EngineClassesForScripts.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Support/ManagerSlots.h"

using ostrac::Ref;

namespace
{
constexpr double kClockStart = 10.0;
// The platform clock is a plain function without a context argument, so the time lives in a file
// variable. It is shared between tests, and the constructor sets it back to kClockStart.
double g_Now = kClockStart;
double TestClock() { return g_Now; }
}  // namespace

// Lists the corners clockwise from the top right, in a unit square that hangs below and to the
// right of the origin, so the transform's scale gives the size. The three lists grow together by
// four entries, one colour and one texture coordinate to a vertex.
void TestQuad::OnFill(toolkit::BetterList<MoxelEngine::Vector3>& verts, toolkit::BetterList<MoxelEngine::Vector2>& uvs,
                      toolkit::BetterList<MoxelEngine::Color32>& cols)
{
    ++fills;
    verts.Add(MoxelEngine::Vector3(1.0f, 0.0f, 0.0f));
    verts.Add(MoxelEngine::Vector3(1.0f, -1.0f, 0.0f));
    verts.Add(MoxelEngine::Vector3(0.0f, -1.0f, 0.0f));
    verts.Add(MoxelEngine::Vector3(0.0f, 0.0f, 0.0f));
    for (int32_t i = 0; i < 4; ++i)
    {
        uvs.Add(MoxelEngine::Vector2(0.0f, 0.0f));
        cols.Add(MoxelEngine::Color32(color()));
    }
}

ToolkitTest::ToolkitTest()
{
    RegisterEngineClassesForScripts(
        {&RegisterClassInfoOf<::Mesh>, &RegisterClassInfoOf<::MeshFilter>, &RegisterClassInfoOf<::MeshRenderer>});
    // Test classes that need further components add those scripts in their own constructors, as
    // TextTest does for fonts and labels.
    for (ostrac::Class* klass : {ostrac::ClassOf<toolkit::UIPanel>(),
                                 ostrac::ClassOf<toolkit::UIDrawCall>(),
                                 ostrac::ClassOf<TestQuad>(),
                                 ostrac::ClassOf<toolkit::UITexture>(),
                                 ostrac::ClassOf<toolkit::UIRoot>(),
                                 ostrac::ClassOf<toolkit::UIAnchor>(),
                                 ostrac::ClassOf<toolkit::UIStretch>(),
                                 ostrac::ClassOf<toolkit::TweenPosition>(),
                                 ostrac::ClassOf<toolkit::TweenRotation>(),
                                 ostrac::ClassOf<toolkit::TweenScale>(),
                                 ostrac::ClassOf<toolkit::TweenTransform>(),
                                 ostrac::ClassOf<toolkit::TweenColor>(),
                                 ostrac::ClassOf<toolkit::TweenAlpha>(),
                                 ostrac::ClassOf<toolkit::TweenFOV>(),
                                 ostrac::ClassOf<toolkit::TweenVolume>(),
                                 ostrac::ClassOf<toolkit::SpringPosition>(),
                                 ostrac::ClassOf<toolkit::ActiveAnimation>(),
                                 ostrac::ClassOf<toolkit::UpdateManager>(),
                                 ostrac::ClassOf<toolkit::UIPanelAlpha>(),
                                 ostrac::ClassOf<toolkit::WispDebug>()})
        ScriptFor(klass);
    // Installed before the manager is made, so that whatever time it reads while starting is
    // already test time.
    TimeManager::SetPlatformClock(&TestClock);
    g_Now = kClockStart;
    m_Time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
    SetManagerPtrInContext(kTimeManagerSlot, m_Time);
    // A screen manager may be there already; the flag makes the destructor release it only if it
    // was made here.
    if (GetScreenManagerPtr() == nullptr)
    {
        CreateScreenManager();
        m_MadeScreenManager = true;
    }
    // Read before SetScreenSize overwrites it, for the destructor to restore.
    m_SavedScreen[0] = GetScreenManager().GetWidth();
    m_SavedScreen[1] = GetScreenManager().GetHeight();
    SetScreenSize(kScreenWidth, kScreenHeight);
}

ToolkitTest::~ToolkitTest()
{
    // The objects the toolkit makes for itself outlive scene loads, so they
    // go with the test that made them.
    for (const char* name : {toolkit::UpdateManager::kObjectName, toolkit::WispDebug::kObjectName})
    {
        // Find gives one object at a time, so the loop goes on until none of that name is left.
        // Destruction has to be immediate: an object waiting for the end of the frame could be
        // found again and again.
        while (const Ref<MoxelEngine::GameObject> left = MoxelEngine::GameObject::Find(ostrac::String::Create(name)))
            MoxelEngine::Object::DestroyImmediate(left);
    }
    // Comes before the release below, since SetScreenSize works through the screen manager.
    SetScreenSize(m_SavedScreen[0], m_SavedScreen[1]);
    if (m_MadeScreenManager)
        ReleaseScreenManager();
    // The delivery fixture puts its own manager back into the slot.
    SetManagerPtrInContext(kTimeManagerSlot, m_Calls);
    // The slot points elsewhere by now, so nothing reaches a deleted manager through it. The clock
    // is taken away last, after the manager that reads it.
    LabelDeleteObject(m_Time, kMemManagerId);
    TimeManager::SetPlatformClock(nullptr);
}

// googletest calls this once before the suite's first test and its counterpart after the last, so
// the shader globals outlive the single fixtures.
void ToolkitTest::SetUpTestSuite() { s_ShaderGlobals = new ScopedShaderGlobals; }
void ToolkitTest::TearDownTestSuite() { delete s_ShaderGlobals; }

Ref<MoxelEngine::Shader> ToolkitTest::NewShader(const char* name)
{
    ::Shader& shader = ProduceNamedShader(name);
    // The text declares a main texture and a clip sharpness, which gives materials on this shader
    // somewhere to hold both.
    const std::string text = std::string("Shader \"") + name +
                             "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {}"
                             " _ClipSharpness (\"Sharpness\", Vector) = (0, 0, 0, 0) } SubShader { Pass { } } }";
    ScopedShaderGlobals::SetShaderText(shader, text.c_str());
    return ostrac::CastTo<MoxelEngine::Shader>(GetScriptingWrapper(&shader));
}

Ref<MoxelEngine::Material> ToolkitTest::NewMaterial(const char* name, const char* shaderName)
{
    // Looks for an existing shader first, so materials that name the same shader can share it
    // instead of producing a second one.
    Ref<MoxelEngine::Shader> shader = MoxelEngine::Shader::Find(ostrac::String::Create(shaderName));
    if (!shader)
        shader = NewShader(shaderName);
    Ref<MoxelEngine::Material> material = MoxelEngine::Material::Create(shader.Get());
    material->set_name(ostrac::String::Create(name));
    Keep(material->GetInstanceID());
    return material;
}

Ref<MoxelEngine::Texture2D> ToolkitTest::NewTexture(int32_t width, int32_t height)
{
    Ref<MoxelEngine::Texture2D> texture = MoxelEngine::Texture2D::Create(width, height);
    Keep(texture->GetInstanceID());
    return texture;
}

Ref<MoxelEngine::GameObject> ToolkitTest::Child(const Ref<MoxelEngine::GameObject>& parent, const char* name)
{
    Ref<MoxelEngine::GameObject> child = Create(name);
    if (parent)
    {
        child->transform()->set_parent(parent->transform().Get());
        // The layer is copied once; a later change to the parent's layer does not follow through
        // here.
        child->set_layer(parent->layer());
    }
    return child;
}

Ref<TestQuad> ToolkitTest::AddQuad(const Ref<MoxelEngine::GameObject>& parent, const char* name,
                                   const Ref<MoxelEngine::Material>& material, int32_t depth)
{
    Ref<TestQuad> quad = Child(parent, name)->AddComponent<TestQuad>();
    quad->set_depth(depth);
    quad->set_material(material);
    return quad;
}

void ToolkitTest::SetScreenSize(int width, int height) { GetScreenManager().UpdateBackBufferSize(width, height); }

// The manager is not updated here, so its next update covers the jump as well: one second here and
// then a plain Frame make a step of about 1.033 s.
void ToolkitTest::AdvanceRealTime(double seconds) { g_Now += seconds; }

void ToolkitTest::Frame(double realSeconds)
{
    // The clock moves before the manager reads it, and the manager updates before the scripts run,
    // so they see this frame's step. RunFrame is given the fixed thirtieth even when realSeconds
    // differs.
    g_Now += realSeconds;
    m_Time->Update(60.0f);
    RunFrame(kFrameSeconds);
}

OSTRAC_GAME_CLASS(TestQuad, toolkit::UIWidget) {}
