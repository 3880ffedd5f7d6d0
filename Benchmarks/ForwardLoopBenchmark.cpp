// One camera's forward loop over 5,000 small lit meshes of 4 materials
// under one directional light and four important point lights, on Mesa's
// surfaceless context (culled before each timed frame):
// - the forward loop preparing, sorting and drawing them (a base pass per
//   object, an additive pass per point light that reaches it);
// - peer: a raw GL loop issuing the same draws with the same two programs
//   and the same uniform changes (matrices per draw, colour per material,
//   the light's values and scissor per additive draw);
// - floor: the raw GL loop issuing the draws without any uniform changes;
// - the deferred shading loop over the same scene into a render texture:
//   the G-buffer pass of every object, then one light pass per light of a
//   light shader of its own and the final copy.
// Timed on the main thread's CPU clock (llvmpipe rasterises on threads of
// its own); after the table, prints the ratios and the deferred frame
// beside the forward one.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// MakeObjects lays these out 100 to a row, and PlanRawDraws demands that all of them be visible.
// With 4 materials, each material covers 1,250 objects.
constexpr int kObjects = 5000;
constexpr int kMaterials = 4;
constexpr int kPointLights = 4;
constexpr int kSize = 256;
constexpr int kWarmUpFrames = 3;
// The manager context slot in which MakeDeferredTarget puts the scene's own graphics settings.
constexpr int kGraphicsSettingsSlot = 6;
constexpr int kDepthWithStencil = 2;

// The vertex stage shared by the three lit programs, so their passes compute the same positions.
// The normal stands to the left of _World2Object, which multiplies by the transposed inverse and
// keeps it perpendicular under uneven scale; its w of 0 drops the translation.
#define LIT_VERTEX                                                                                                     \
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\n"                         \
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\nuniform highp mat4 _World2Object;\n"   \
    "out highp vec3 n;\nout highp vec3 p;\n"                                                                           \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;"                                                    \
    " n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz); p = (_Object2World * _glesVertex).xyz; }\n"         \
    "#endif\n"
// The light's xyz is used directly as a direction towards the light, and the w of moxel_SHAr is
// added as a flat ambient term.
const char* const kBaseProgram =
    "!!GLES3\n" LIT_VERTEX "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform vec4 _Color;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n"
    "uniform vec4 moxel_SHAr;\nin highp vec3 n;\nin highp vec3 p;\nout vec4 color;\n"
    "void main() { color = _Color * (_LightColor0 * max(0.0, dot(n,"
    " _WorldSpaceLightPos0.xyz)) + moxel_SHAr.w); }\n#endif\n";
// _LightMatrix0 takes the position into the light's space, where the falloff is 1 / (1 + 25 d²): 1
// at the light and 1/26, about 0.04, at distance 1. There is no ambient term, because the base
// pass has already added it and this result is summed on top.
const char* const kAddProgram =
    "!!GLES3\n" LIT_VERTEX "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform vec4 _Color;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n"
    "uniform highp mat4 _LightMatrix0;\nin highp vec3 n;\nin highp vec3 p;\n"
    "out vec4 color;\nvoid main() { highp vec3 l = (_LightMatrix0 * vec4(p, 1.0)).xyz;"
    " float a = 1.0 / (1.0 + 25.0 * dot(l, l));"
    " color = _Color * _LightColor0 * a * max(0.0, dot(n,"
    " normalize(_WorldSpaceLightPos0.xyz - p))); }\n#endif\n";
// The G-buffer pass: albedo, nothing, the normal and the ambient as 2^-light.
const char* const kGBufferProgram =
    "!!GLES3\n" LIT_VERTEX "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform vec4 _Color;\n"
    "uniform vec4 moxel_SHAr;\nin highp vec3 n;\nin highp vec3 p;\n"
    "layout(location = 0) out vec4 g0;\nlayout(location = 1) out vec4 g1;\n"
    "layout(location = 2) out vec4 g2;\nlayout(location = 3) out vec4 g3;\n"
    "void main() { g0 = _Color; g1 = vec4(0.0); g2 = vec4(n * 0.5 + 0.5, 1.0);"
    " g3 = vec4(exp2(-_Color.rgb * moxel_SHAr.w), 1.0); }\n#endif\n";
#undef LIT_VERTEX
#define SCREEN_VERTEX                                                                                                  \
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\n"                 \
    "uniform highp mat4 glstate_matrix_mvp;\nout highp vec2 uv;\n"                                                     \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n"
// One light over the G-buffer: its colour on the albedo by the normal,
// multiplied into target 3; then target 3 decoded into the camera target.
const char* const kLightProgram =
    "!!GLES3\n" SCREEN_VERTEX "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n"
    "uniform sampler2D _CameraGBufferTexture0;\nuniform sampler2D _CameraGBufferTexture2;\n"
    "uniform vec4 _LightColor;\nuniform vec4 _LightDir;\nin highp vec2 uv;\nout vec4 color;\n"
    "void main() { vec2 at = gl_FragCoord.xy / vec2(textureSize(_CameraGBufferTexture2, 0));"
    " vec3 normal = texture(_CameraGBufferTexture2, at).xyz * 2.0 - 1.0;"
    " vec3 light = _LightColor.rgb * max(0.0, dot(normal, -_LightDir.xyz));"
    " color = vec4(exp2(-light * texture(_CameraGBufferTexture0, at).rgb), 1.0); }\n#endif\n";
// Light is stored as 2^-light, so multiplying values adds lights: ambient 1 is stored as 0.5, a
// light of 2 multiplies it by 0.25, and -log2(0.125) gives back 3. The lower bound of 1e-4 avoids
// log2(0) and caps the decoded light at about 13.3.
const char* const kFinalCopyProgram =
    "!!GLES3\n" SCREEN_VERTEX "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n"
    "uniform sampler2D _LightBuffer;\nin highp vec2 uv;\nout vec4 color;\n"
    "void main() { color = vec4(-log2(max(texture(_LightBuffer, uv).rgb, vec3(1e-4))), 1.0); }\n#endif\n";
#undef SCREEN_VERTEX

std::string ShaderProgram(const char* text)
{
    // The program sits inside a quoted string in the shader text, so a double quote in it is
    // escaped or it would end that string early. Other characters, line breaks included, pass
    // through unchanged.
    std::string quoted;
    for (const char* c = text; *c != '\0'; ++c)
        quoted += *c == '"' ? std::string("\\\"") : std::string(1, *c);
    return std::string("Program \"vp\" { SubProgram \"gles3 \" { \"") + quoted + "\" } }";
}

std::string ShaderText()
{
    // The additive pass sums onto the base pass's colour with Blend One One, and leaves depth
    // alone because the base pass has already written it for the same geometry.
    return "Shader \"Benchmark/Lit\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) } SubShader {"
           " Pass { Tags { \"LightMode\" = \"ForwardBase\" } " +
           ShaderProgram(kBaseProgram) +
           " }"
           " Pass { Tags { \"LightMode\" = \"ForwardAdd\" } Blend One One ZWrite Off " +
           ShaderProgram(kAddProgram) +
           " }"
           " Pass { Tags { \"LightMode\" = \"Deferred\" } " +
           ShaderProgram(kGBufferProgram) + " } } }";
}

// The settings' deferred shader: pass 0 one light, pass 1 the final copy.
std::string LightShaderText()
{
    // Pass 0 takes its blend factors from the two properties, so they can be changed on the
    // material without another pass. The final copy ignores depth and culling, so neither can
    // reject its geometry.
    return "Shader \"Benchmark/DeferredLights\" { Properties { _SrcBlend (\"S\", Float) = 2"
           " _DstBlend (\"D\", Float) = 0 } SubShader {"
           " Pass { ZWrite Off Blend [_SrcBlend] [_DstBlend] " +
           ShaderProgram(kLightProgram) +
           " }"
           " Pass { ZWrite Off ZTest Always Cull Off " +
           ShaderProgram(kFinalCopyProgram) + " } } }";
}

// The uniforms one raw-GL program is fed.
struct RawProgram
{
    GlslGpuProgramGLES* program = nullptr;
    GpuProgramCreationOutput output;
    // -1 is also what GL returns for a uniform the program lacks, and setting location -1 is
    // silently ignored. DrawRaw can therefore set the ambient on the additive program, which has
    // none, without a test.
    GLint mvp = -1, objectToWorld = -1, worldToObject = -1, color = -1, lightPosition = -1, lightColor = -1,
          lightMatrix = -1, ambient = -1;

    // Returns false if the device gives no program or an unsupported one; the locations then stay
    // at -1 and the scene isn't marked ready.
    bool Create(GfxDeviceGLES& device, const char* text)
    {
        program = static_cast<GlslGpuProgramGLES*>(device.CreateGpuProgram(text, output));
        if (program == nullptr || !program->IsSupported())
            return false;
        const GLEntryPoints& gl = device.GetDispatch().gl;
        const GLuint name = program->GetGLProgram();
        mvp = gl.glGetUniformLocation(name, "glstate_matrix_mvp");
        objectToWorld = gl.glGetUniformLocation(name, "_Object2World");
        worldToObject = gl.glGetUniformLocation(name, "_World2Object");
        color = gl.glGetUniformLocation(name, "_Color");
        lightPosition = gl.glGetUniformLocation(name, "_WorldSpaceLightPos0");
        lightColor = gl.glGetUniformLocation(name, "_LightColor0");
        lightMatrix = gl.glGetUniformLocation(name, "_LightMatrix0");
        ambient = gl.glGetUniformLocation(name, "moxel_SHAr");
        return true;
    }
};

// One draw of the raw loops: the object, its material and, for an
// additive draw, the point light.
struct RawDraw
{
    int object;
    int material;
    // Index into the cull's light list, or -1 for a base draw. DrawRaw picks the program by its
    // sign.
    int light;
};

struct Scene : HeadlessGLES
{
    // The steps build on each other: registration and the job queue precede the device, the shader
    // services precede the first shader, and objects and lights precede the cull in PlanRawDraws.
    // Each early return leaves ready false, which makes RunFrames skip its benchmark.
    Scene()
    {
        ExecuteStaticInitializations();
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        InitializeShaderGlobals();
        CreateJobQueue();
        if (!Start())
            return;
        Shader::InstallBuildServices(true);
        // The deferred passes are built for a device that runs the loop.
        GetDeviceCaps().UpdateDeferredSupport(0);
        if (GetLightManager() == nullptr)
            CreateLightManager();
        MakeTarget();
        MakeObjects();
        MakeLights();
        if (!MakeDeferredTarget())
            return;
        if (!base.Create(*device, kBaseProgram) || !add.Create(*device, kAddProgram))
            return;
        MakeRawBuffers();
        // The renderers and lights made above are brought into the scene here, ahead of the cull
        // that has to find all of them.
        Renderer::ProcessPendingSceneUpdates();
        PlanRawDraws();
        // MakeRawBuffers bound its objects through GL directly, so the device must forget what it
        // believed was bound.
        device->InvalidateState();
        // PlanRawDraws leaves the list empty when the cull isn't the one it expects, so an empty
        // list means an unusable scene.
        ready = !rawDraws.empty();
    }

    void MakeTarget()
    {
        CreateDrawFramebuffer(*device, kSize, kSize, renderbuffers, framebuffer);
        // The window rectangle matches the framebuffer, so the camera covers the whole target.
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, static_cast<float>(kSize), static_cast<float>(kSize)});
    }

    // A 100 x 50 grid of small quads facing the camera, in material order.
    void MakeObjects()
    {
        shader = ProduceObject<Shader>();
        const std::string text = ShaderText();
        shader->SetTextAndRefresh(TextAsset::ScriptString(text.c_str(), text.size()));
        for (int m = 0; m < kMaterials; ++m)
        {
            materials.push_back(Material::CreateMaterial(shader, 0));
            // Material 0 gets (0.2, 0.5, 1.0) and material 3 gets (0.8, 0.5, 0.4). DrawRaw
            // computes the same colours by the same formula, so the two must change together.
            materials.back()->SetColor(GetPropertyNameIndex("_Color"),
                                       ColorRGBAf(0.2f + 0.2f * m, 0.5f, 1.0f - 0.2f * m, 1.0f));
        }
        mesh = ProduceObject<Mesh>();
        mesh->SetVertices(quad, 4);
        // The normals point along -z, towards the camera at z = -10.
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh->SetNormals(normals, 4);
        mesh->SetTriangles(quadIndices, 6, 0);
        mesh->AwakeFromLoad(0);
        for (int i = 0; i < kObjects; ++i)
        {
            Moxel::GameObject& gameObject = CreateGameObject("Tile", "Transform", "MeshRenderer", nullptr);
            auto& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentExactClassID(MeshRenderer::kClassID));
            renderer.SetSharedMesh(mesh->GetInstanceID());
            // Material i % 4 goes to object i; PlanRawDraws repeats this rule to find an object's
            // material.
            renderer.SetMaterialAt(materials[static_cast<size_t>(i % kMaterials)]->GetInstanceID(), 0);
            // Each tile must remain a draw of its own, to compare with the raw loop's one
            // glDrawElements per object and pass.
            renderer.SetBatchingDisabled(true);
            // Object 0 lands at (-9.9, -4.9) and object 4999 at (9.9, 4.9). Tiles are 0.16 wide at
            // a pitch of 0.2, so they don't overlap. The positions are kept in object order
            // because DrawRaw looks them up by object number.
            positions.emplace_back(-9.9f + 0.2f * static_cast<float>(i % 100),
                                   -4.9f + 0.2f * static_cast<float>(i / 100), 0.0f);
            gameObject.QueryComponent<Transform>()->SetLocalPosition(positions.back());
        }
        Moxel::GameObject& viewer = CreateGameObject("Camera", "Transform", nullptr);
        camera = static_cast<Camera*>(AddComponent(viewer, Camera::kClassID, nullptr));
        viewer.QueryComponent<Transform>()->SetLocalPosition(Vector3f(0, 0, -10));
        camera->SetOrthographic(true);
        // The outermost tile edge lies at 9.98, within 10.5, so no tile is culled.
        camera->SetOrthographicSize(10.5f);
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetRenderingPath(Camera::kRenderPathForward);
        camera->AwakeFromLoad(0);
    }

    // The deferred loop's camera target (with depth and stencil), its
    // temporary pool and the settings' light shader.
    bool MakeDeferredTarget()
    {
        // The return value is that of the render texture's Create; on false the constructor stops
        // before the raw programs are made.
        CreateRenderBufferManager();
        InstallPlayerCameraServices();
        InitializeBuiltinTextures();
        lightShader = ProduceObject<Shader>();
        const std::string text = LightShaderText();
        lightShader->SetTextAndRefresh(TextAsset::ScriptString(text.c_str(), text.size()));
        graphicsSettings.m_Deferred.m_Shader.SetInstanceID(lightShader->GetInstanceID());
        // The context is handed the address of a member of the scene, which lives as long as the
        // function-local static in GetScene.
        SetManagerPtrInContext(kGraphicsSettingsSlot, &graphicsSettings);
        deferredTarget = ProduceObject<RenderTexture>(0, kMemTextureId);
        deferredTarget->Reset();
        deferredTarget->SetWidth(kSize);
        deferredTarget->SetHeight(kSize);
        deferredTarget->SetDepthFormat(kDepthWithStencil);
        return deferredTarget->Create();
    }

    void MakeLights()
    {
        // Returns the light so that the caller can add what only some lights need, here the range
        // of the point lights.
        const auto light = [](const Vector3f& position, LightType type) -> Light& {
            Moxel::GameObject& holder = CreateGameObject("Light", "Transform", nullptr);
            holder.QueryComponent<Transform>()->SetLocalPosition(position);
            auto& made = *static_cast<Light*>(AddComponent(holder, Light::kClassID, nullptr));
            made.SetType(type);
            made.SetRenderMode(kLightRenderModeImportant);
            return made;
        };
        // The directional light is made before the point lights; DrawRaw's light positions count
        // on it having index 0.
        light(Vector3f(0, 0, -5), kLightDirectional);
        // The point lights sit at x = -6, -2, 2 and 6, half a unit in front of the tiles. A range
        // of 1.5 therefore covers a circle of radius sqrt(1.5² - 0.5²), about 1.41, on the grid,
        // and neighbouring circles don't meet.
        for (int i = 0; i < kPointLights; ++i)
            light(Vector3f(-6.0f + 4.0f * i, 0.0f, -0.5f), kLightPoint).SetRange(1.5f);
    }

    void MakeRawBuffers()
    {
        const GLEntryPoints& gl = device->GetDispatch().gl;
        gl.glGenVertexArrays(1, &vertexArray);
        gl.glBindVertexArray(vertexArray);
        gl.glGenBuffers(2, rawBuffers);
        // The same corners as quad, with the normal interleaved: three floats of position and
        // three of normal, 24 bytes per vertex, the normal starting at byte 12.
        const float vertices[4][6] = {{-0.08f, -0.08f, 0, 0, 0, -1},
                                      {-0.08f, 0.08f, 0, 0, 0, -1},
                                      {0.08f, 0.08f, 0, 0, 0, -1},
                                      {0.08f, -0.08f, 0, 0, 0, -1}};
        gl.glBindBuffer(GL_ARRAY_BUFFER, rawBuffers[0]);
        gl.glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        // The index buffer binding is recorded in the vertex array, so DrawRaw only has to bind
        // the array. For that reason the array is unbound at the end while the index buffer is not
        // unbound before it.
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rawBuffers[1]);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
        // Slot 0 carries the position and slot 1 the normal. The shader text sets no locations, so
        // the programs must have _glesVertex and _glesNormal bound to these slots.
        gl.glEnableVertexAttribArray(0);
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        gl.glEnableVertexAttribArray(1);
        gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                 reinterpret_cast<const void*>(3 * sizeof(float)));
        gl.glBindVertexArray(0);
    }

    // The draws the loop makes, from one cull: every object's base pass in
    // material order, then an additive draw per point light on its list.
    void PlanRawDraws()
    {
        CullResults results;
        camera->Cull(results);
        // The light lists must not be read until the work behind this fence is done.
        SyncJobFence(results.perObjectLightsFence);
        const PerObjectLights& lists = results.perObjectLights;
        // All 5,000 objects must be visible, with 5,001 offsets, since node n's entries run from
        // offsets[n] up to offsets[n + 1]. Otherwise nothing is planned and the scene stays
        // unready.
        if (results.visibleRenderers.size() != static_cast<size_t>(kObjects) ||
            lists.offsets.size() != results.visibleRenderers.size() + 1)
            return;
        // Objects 0, 4, 8 and so on come first, then 1, 5, 9: the base draws change material only
        // four times.
        for (int m = 0; m < kMaterials; ++m)
            for (int i = m; i < kObjects; i += kMaterials)
                rawDraws.push_back({i, m, -1});
        // With offsets 0, 0, 2, node 0 has no lights and node 1 has entries 0 and 1. Only point
        // lights give a draw, as the directional one is part of the base pass. The node number is
        // taken as the object number, and these draws follow node order, so neighbouring ones
        // often differ in material.
        for (size_t node = 0; node < results.visibleRenderers.size(); ++node)
        {
            const int object = static_cast<int>(node);
            for (int32_t e = lists.offsets[node]; e < lists.offsets[node + 1]; ++e)
                if (results.lights.lights[static_cast<size_t>(lists.entries[static_cast<size_t>(e)].lightIndex)].type ==
                    kLightPoint)
                    rawDraws.push_back({object, object % kMaterials, lists.entries[static_cast<size_t>(e)].lightIndex});
        }
    }

    Camera* camera = nullptr;
    Shader* shader = nullptr;
    Shader* lightShader = nullptr;
    GraphicsSettings graphicsSettings{kMemManagerId, kCreateAndRegister};
    RenderTexture* deferredTarget = nullptr;
    Mesh* mesh = nullptr;
    std::vector<Material*> materials;
    std::vector<Vector3f> positions;
    const Vector3f quad[4] = {{-0.08f, -0.08f, 0}, {-0.08f, 0.08f, 0}, {0.08f, 0.08f, 0}, {0.08f, -0.08f, 0}};
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    RawProgram base;
    RawProgram add;
    std::vector<RawDraw> rawDraws;
    GLuint renderbuffers[2] = {};
    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    GLuint rawBuffers[2] = {};
    // Draw calls of the last frame that went through a RenderLoop. The forward and deferred
    // benchmarks both write it, so each reads it right after its own frames.
    int loopDraws = 0;
    bool ready = false;
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// Frames between the device's frame bracket, each after its own cull,
// timed on the main thread's CPU clock.
template <class Draw> void RunFrames(benchmark::State& state, Draw&& draw)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready, "no OpenGL ES 3 device, program or lit scene"))
        return;
    // The closing glFinish is within the timed span, but only the CPU time this thread spends
    // there counts, not time spent asleep.
    const auto frame = [&](CullResults& results) {
        scene.device->BeginFrame();
        draw(scene, results);
        scene.device->EndFrame();
        scene.device->GetDispatch().gl.glFinish();
    };
    // The first frames run untimed, so one-time work they trigger stays out of the figures.
    for (int i = 0; i < kWarmUpFrames; ++i)
    {
        CullResults results;
        scene.camera->Cull(results);
        frame(results);
    }
    double cpu = 0.0;
    for (auto _ : state)
    {
        CullResults results;
        scene.camera->Cull(results);
        // Waiting here, before the clock is read, keeps the cull's light lists out of the measured
        // time.
        SyncJobFence(results.perObjectLightsFence);
        const double start = ThreadCPUMicroseconds();
        frame(results);
        const double spent = ThreadCPUMicroseconds() - start;
        cpu += spent;
        // Google Benchmark expects seconds, while the clock gives microseconds. This value is what
        // UseManualTime reports in place of wall time.
        state.SetIterationTime(spent / 1e6);
    }
    // The raw loops change GL state directly, so the device drops its cached state before the next
    // benchmark uses it.
    scene.device->InvalidateState();
    state.counters["cpu_us_per_frame"] = cpu / static_cast<double>(state.iterations());
    state.counters["raw_draws"] = static_cast<double>(scene.rawDraws.size());
}

void BM_ForwardLoop(benchmark::State& state)
{
    ShaderPassContext context;
    RunFrames(state, [&context](Scene& scene, CullResults& results) {
        RenderLoop loop(*scene.camera);
        // Resetting just before the loop makes the count cover this loop alone. Reported beside
        // raw_draws, it shows whether both sides issue the same number of draws.
        scene.device->ResetFrameStats();
        loop.DoRenderLoop(kRenderLoopForward, results, context, 0);
        scene.loopDraws = scene.device->GetFrameStats().counters.drawCalls;
    });
    state.counters["loop_draws"] = GetScene().loopDraws;
}
BENCHMARK(BM_ForwardLoop)->UseManualTime();

// The raw loop; with uniforms off, only the programs and the draws.
void DrawRaw(Scene& scene, bool uniforms)
{
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    gl.glViewport(0, 0, kSize, kSize);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glBindVertexArray(scene.vertexArray);
    Matrix4x4f world;
    world.SetIdentity();
    const Matrix4x4f viewProjection = scene.camera->GetWorldToClipMatrix();
    const float white[4] = {1, 1, 1, 1};
    // Points along -z like the tiles' normals, so the diffuse term of the base pass is 1.
    const float towardsLight[4] = {0, 0, -1, 0};
    int material = -1;
    const RawProgram* current = nullptr;
    for (const RawDraw& draw : scene.rawDraws)
    {
        const RawProgram& program = draw.light < 0 ? scene.base : scene.add;
        // The plan lists base draws first and additive ones after, so the program changes once per
        // frame, and blending with depth writes off is set up at that single switch.
        if (&program != current)
        {
            current = &program;
            gl.glUseProgram(program.program->GetGLProgram());
            if (draw.light >= 0)
            {
                gl.glEnable(GL_BLEND);
                gl.glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
                gl.glDepthMask(GL_FALSE);
            }
            // Uniform values belong to a program, so the new one needs its colour even if the
            // material number hasn't changed.
            material = -1;
        }
        if (uniforms)
        {
            const Vector3f& position = scene.positions[static_cast<size_t>(draw.object)];
            world.SetTranslate(position);
            const Matrix4x4f mvp = viewProjection * world;
            // The tiles are only translated, so the inverse is the opposite translation and no
            // general inversion is needed.
            Matrix4x4f inverse;
            inverse.SetTranslate(-position);
            gl.glUniformMatrix4fv(program.mvp, 1, GL_FALSE, mvp.m_Data);
            gl.glUniformMatrix4fv(program.objectToWorld, 1, GL_FALSE, world.m_Data);
            gl.glUniformMatrix4fv(program.worldToObject, 1, GL_FALSE, inverse.m_Data);
            if (draw.material != material)
            {
                material = draw.material;
                const float color[4] = {0.2f + 0.2f * material, 0.5f, 1.0f - 0.2f * material, 1.0f};
                gl.glUniform4fv(program.color, 1, color);
                gl.glUniform4fv(program.lightColor, 1, white);
                gl.glUniform4fv(program.lightPosition, 1, towardsLight);
                gl.glUniform4fv(program.ambient, 1, white);
            }
            // This block must follow the material block, which writes the directional light into
            // the same lightPosition uniform; in the other order a material change would undo the
            // point light's position.
            if (draw.light >= 0)
            {
                // Index 1 gives x = -6 and index 4 gives x = 6, the positions set in MakeLights.
                const float lightPosition[4] = {-6.0f + 4.0f * (draw.light - 1), 0.0f, -0.5f, 1.0f};
                Matrix4x4f lightMatrix;
                // Scaling by 1 / 1.5 maps the light's range to length 1, the unit the additive
                // program's falloff works in.
                lightMatrix.SetScale(Vector3f(1 / 1.5f, 1 / 1.5f, 1 / 1.5f));
                gl.glUniform4fv(program.lightPosition, 1, lightPosition);
                gl.glUniform4fv(program.lightColor, 1, white);
                gl.glUniformMatrix4fv(program.lightMatrix, 1, GL_FALSE, lightMatrix.m_Data);
                gl.glEnable(GL_SCISSOR_TEST);
                gl.glScissor(0, 0, kSize / 2, kSize / 2);
            }
        }
        gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        // The scissor also limits glClear, so leaving it on would restrict the next frame's clear
        // to this rectangle.
        if (uniforms && draw.light >= 0)
            gl.glDisable(GL_SCISSOR_TEST);
    }
    // The depth mask has to be back on before the next frame, since glClear leaves the depth
    // buffer untouched while it is off. Blending likewise must not carry over into the next base
    // draws.
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glBindVertexArray(0);
}

void BM_RawGLLoop(benchmark::State& state)
{
    RunFrames(state, [](Scene& scene, CullResults&) { DrawRaw(scene, true); });
}
BENCHMARK(BM_RawGLLoop)->UseManualTime();

void BM_RawGLLoopWithoutUniformsFloor(benchmark::State& state)
{
    // With no uniforms set, all draws of a program share whatever matrices and colours it last
    // held; the number and order of draws stay the same as in the raw loop.
    RunFrames(state, [](Scene& scene, CullResults&) { DrawRaw(scene, false); });
}
BENCHMARK(BM_RawGLLoopWithoutUniformsFloor)->UseManualTime();

// Last: it leaves the render texture, not the raw loops' framebuffer, bound.
void BM_DeferredLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    // The camera is touched only when the scene is ready, because it's still null if the device
    // failed to start.
    if (scene.ready)
        scene.camera->SetTargetTexture(scene.deferredTarget->GetInstanceID());
    ShaderPassContext& context = GetDefaultPassContext();
    RunFrames(state, [&context](Scene& scene, CullResults& results) {
        // Unlike the forward benchmark, each frame makes the camera current and sets its target
        // first, so that cost is part of the deferred time.
        GetRenderManager().SetCurrentCameraID(scene.camera->GetInstanceID());
        scene.camera->SetupRender(context, kRenderFlagSetTarget);
        RenderLoop loop(*scene.camera);
        scene.device->ResetFrameStats();
        loop.DoRenderLoop(kRenderLoopDeferred, results, context, 0);
        scene.loopDraws = scene.device->GetFrameStats().counters.drawCalls;
    });
    state.counters["loop_draws"] = scene.loopDraws;
    // Clearing the target lets a later run of the other benchmarks use the camera without the
    // render texture.
    if (scene.ready)
        scene.camera->SetTargetTexture(0);
}
BENCHMARK(BM_DeferredLoop)->UseManualTime();
}  // namespace

int main(int argc, char** argv)
{
    // Each row holds a label, then the benchmark to divide and the one to divide by, named exactly
    // as their functions are.
    return RatioReporter::RunAll(
        argc, argv,
        {{"forward loop / raw GL loop", "BM_ForwardLoop", "BM_RawGLLoop"},
         {"floor: raw GL without uniform changes / raw GL loop", "BM_RawGLLoopWithoutUniformsFloor", "BM_RawGLLoop"},
         {"deferred shading loop / forward loop", "BM_DeferredLoop", "BM_ForwardLoop"}});
}
