// A frame of 10,000 pass applications on Mesa's surfaceless context, the
// keyword set and a colour property changing every draw, so each draw
// switches between the pass's two program variants and sends new values.
// "Pass" applies through Pass::Apply (variant choice from the cache, values
// prepared from the property sheets, state objects of the pass); "Direct"
// makes the same programs current and sends the same uniform and the same
// state objects straight through the GL state cache; the floor applies
// already prepared values and the state objects alone. Run with the shader
// cache off; rows warm up before measuring.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int kDrawsPerFrame = 10000;
// Change and the floor benchmark pick the variant with draw & 1, so a larger count would leave the
// extra variants undrawn.
constexpr int kVariants = 2;
constexpr double kWarmUpSeconds = 0.5;

// The vertex stages differ in one operator, yet both read _Color for gl_Position, so neither
// linker can drop the uniform and each program has a location for it. The entry at index 1 becomes
// the keyword variant.
const char* const kVariantTexts[kVariants] = {
    "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp vec4 _Color;\n"
    "void main() { gl_Position = _glesVertex * _Color; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
    "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp vec4 _Color;\n"
    "void main() { gl_Position = _glesVertex + _Color; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(0.5); }\n#endif\n",
};

struct Scene : HeadlessGLES
{
    // Each early return leaves ready false, and RunDraws then skips the benchmark instead of
    // touching half-built members.
    Scene()
    {
        // As the player's main thread runs: with its temporary allocator.
        StartRuntime();
        if (!Start())
            return;
        InitializeShaderGlobals();
        context = &GetDefaultPassContext();
        color = GetPropertyNameIndex("_Color");
        keyword = ShaderKeywordRegistry::GetOrCreate("BENCH_VARIANT");
        pass = LabelNewObject<Shadrix::Pass>(kMemShaderId, Shadrix::kPassNormal);
        // These values are filled in before CreateStateObjects runs below, as that call builds the
        // objects SetStates later reads from stateCache[0].
        Shadrix::PassState& passState = pass->state;
        passState.blend[Shadrix::kBlendSrc] = {1.0f, -1};
        passState.blend[Shadrix::kBlendSrcAlpha] = {1.0f, -1};
        passState.blend[Shadrix::kBlendColorMask] = {15.0f, -1};
        passState.depth[Shadrix::kDepthTest] = {4.0f, -1};
        passState.raster[Shadrix::kRasterCull] = {2.0f, -1};
        for (int group : {Shadrix::kStencilBoth, Shadrix::kStencilFront, Shadrix::kStencilBack})
            passState.stencil[group] = {8.0f, -1};
        auto* program = LabelNewObject<Shadrix::Program>(kMemShaderId, kVariants, kShaderStageVertex);
        for (int i = 0; i < kVariants; ++i)
        {
            auto* variant = LabelNewObject<Shadrix::SubProgram>(kMemShaderId, kVariantTexts[i], &pass->usedProperties);
            // Index 1 needs the keyword and index 0 has none, matching the index Change returns,
            // so Pass::Apply and the direct path draw with the same program.
            if (i == 1)
                variant->keywords.Enable(keyword);
            variant->EnsureGpuProgram();
            program->AddSubProgram(variant);
        }
        Shadrix::AttachProgram(passState, kShaderStageVertex, program);
        // Gives up the creating reference once the program is attached; from here on it is reached
        // through passState.programs.
        program->Release();
        passState.CreateStateObjects(0, nullptr, *context);
        sheet.SetVector(color, Vector4f(1, 1, 1, 1));
        for (int i = 0; i < kVariants; ++i)
        {
            Shadrix::SubProgram* variant = passState.programs[kShaderStageVertex]->subPrograms[i];
            variants[i] = static_cast<GlslGpuProgramGLES*>(variant->GetProgram());
            if (variants[i] == nullptr)
                return;
            parameters[i] = variant->GetParameters();
            // MakeReady comes before the size query, and the buffer gets its full size before
            // PrepareValues writes into it.
            parameters[i]->MakeReady();
            prepared[i].resize(static_cast<size_t>(parameters[i]->GetValueSize()));
            const Shadrix::PropertyResolver resolver(&device->GetBuiltinParamValues(), &sheet, &context->properties);
            parameters[i]->PrepareValues(resolver, prepared[i].data(), prepared[i].data(), nullptr, nullptr);
            // Looked up for each program, since the linker may place the same uniform at different
            // locations.
            locations[i] = device->GetDispatch().gl.glGetUniformLocation(variants[i]->GetGLProgram(), "_Color");
        }
        ready = true;
    }
    ~Scene()
    {
        // The pass is still null when Start failed. It is released, and the sheet cleared, before
        // the shader globals go away.
        if (pass != nullptr)
            pass->Release();
        sheet.Clear();
        if (device != nullptr)
            CleanupShaderGlobals();
    }

    // The draw's changes: the keyword on every other draw, a new colour.
    int Change(int draw)
    {
        // Draw 6 gives variant 0 with the keyword off, draw 7 gives variant 1 with it on.
        const int variant = draw & 1;
        if (variant != 0)
            context->keywords.Enable(keyword);
        else
            context->keywords.Disable(keyword);
        // The draw number is the red component, so neighbouring draws never share a colour; values
        // below 10,000 are exact in a float.
        sheet.SetVector(color, Vector4f(static_cast<float>(draw), 1, 1, 1));
        return variant;
    }

    void SetStates()
    {
        const Shadrix::StateCacheEntry& entry = pass->state.stateCache[0];
        device->SetBlendState(entry.blend, 0.0f);
        device->SetDepthState(entry.depth);
        device->SetRasterState(entry.raster);
        device->SetStencilState(entry.stencil, 0);
    }

    // Set on the constructor's last line, once both variants have a program, prepared values and a
    // location.
    bool ready = false;
    ShaderPassContext* context = nullptr;
    Shadrix::Pass* pass = nullptr;
    Shadrix::PropertySheet sheet;
    int color = -1;
    int keyword = -1;
    // Borrowed from the subprograms of the pass, so they are used only while the pass is alive.
    GlslGpuProgramGLES* variants[kVariants] = {};
    GpuProgramParameters* parameters[kVariants] = {};
    // One buffer per variant, sized by that variant's own parameters.
    std::vector<uint8_t> prepared[kVariants];
    GLint locations[kVariants] = {};
};

Scene& GetScene()
{
    // Built on the first call and shared by all three benchmarks. Keyword and colour carry over
    // between them, which is harmless because Change sets both on every draw.
    static Scene s_Scene;
    return s_Scene;
}

template <typename Draw> void RunDraws(benchmark::State& state, Draw draw)
{
    // Fetching the scene before RunFrames keeps its construction out of the frames being run.
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready, "no OpenGL ES context or program"))
        return;
    RunFrames(state, kDrawsPerFrame, [&](int i) { draw(scene, i); });
}

void BM_PassApply(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene, int i) {
        scene.Change(i);
        // The result is otherwise unused; DoNotOptimize makes the compiler treat it as needed.
        benchmark::DoNotOptimize(Shadrix::Pass::Apply(*scene.pass, 0, &scene.sheet, *scene.context, nullptr, 0));
    });
}

void BM_DirectProgramAndStates(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene, int i) {
        const int variant = scene.Change(i);
        GLDispatchGLES& api = scene.device->GetDispatch();
        // Must come before the upload, because glUniform4fv writes to whichever program is
        // current.
        api.UseProgram(scene.variants[variant]->GetGLProgram(), false);
        // Passes the address of x so that GL reads four consecutive floats. The lookup finds the
        // colour because Change has just stored it.
        api.gl.glUniform4fv(scene.locations[variant], 1, &scene.sheet.FindVector(scene.color)->x);
        scene.SetStates();
    });
}

// Change is not called here, so no keyword or sheet is written. Programs still alternate, but each
// variant resends the values prepared once from the colour (1, 1, 1, 1).
void BM_PreparedValuesAndStatesOnly(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene, int i) {
        const int variant = i & 1;
        scene.variants[variant]->ApplyProgram(*scene.parameters[variant], scene.prepared[variant].data());
        scene.SetStates();
    });
}

BENCHMARK(BM_PassApply)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_DirectProgramAndStates)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_PreparedValuesAndStatesOnly)->MinWarmUpTime(kWarmUpSeconds);
}  // namespace

int main(int argc, char** argv)
{
    // Each row holds a label, the measured benchmark and the one it is divided by. The names are
    // matched as text, so renaming a benchmark function means changing them here too.
    return RatioReporter::RunAll(argc, argv,
                                 {{"pass application / straight to GL", "BM_PassApply", "BM_DirectProgramAndStates"},
                                  {"prepared values and states (floor) / straight to GL",
                                   "BM_PreparedValuesAndStatesOnly", "BM_DirectProgramAndStates"}});
}
