// Per-draw uniform changes on Mesa's surfaceless context: a frame of 2,000
// small draws of one program with eight vec4 uniforms, two of which change
// every draw. "Cached" rows go through the engine's path (PrepareValues
// into the value buffer, then ApplyProgram with its uniform cache);
// "Direct" rows send all eight with glUniform4fv, as code without a cache
// would. Run with the shader cache off; rows warm up before measuring.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/CachedDirectRatios.h"
#include "Benchmarks/HeadlessGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int kDrawsPerFrame = 2000;
constexpr int kUniforms = 8;
// Must not exceed kUniforms, since RunDraws writes into values at the indices below this count.
constexpr int kChangingUniforms = 2;
constexpr double kWarmUpSeconds = 0.5;

// Builds one text that holds both stages, split by the VERTEX and FRAGMENT guards. The loop adds
// every uniform into gl_Position, because a GLSL compiler may drop a uniform that affects no
// output, and glGetUniformLocation would then give -1 for it.
std::string ProgramText()
{
    std::string uniforms;
    std::string sum = "vec4(0.0)";
    for (int i = 0; i < kUniforms; ++i)
    {
        uniforms += "uniform highp vec4 _Value" + std::to_string(i) + ";\n";
        sum += " + _Value" + std::to_string(i);
    }
    return "!!GLES3#ifdef VERTEX\n#version 300 es\n" + uniforms + "void main() { gl_Position = " + sum +
           "; }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout vec4 c;\n"
           "void main() { c = vec4(1.0); }\n#endif\n";
}

// The draw's properties: a flat table by name ID, the first two changing.
class BenchmarkProperties : public ShaderPropertyResolver
{
public:
    // Parallel to ids: values[i] belongs to the name ids[i], the uniform "_Value" followed by i.
    std::vector<Vector4f> values = std::vector<Vector4f>(kUniforms, Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
    std::vector<int> ids;

    PropertySourceKind ResolveFloat(int nameID, float& value, const void*& source) const override
    {
        // Takes x of the vector lookup, so an unknown name gives 0 with the default kind.
        Vector4f vector(0, 0, 0, 0);
        const PropertySourceKind kind = ResolveVector(nameID, vector, source);
        value = vector.x;
        return kind;
    }
    PropertySourceKind ResolveVector(int nameID, Vector4f& value, const void*& source) const override
    {
        // Walks ids rather than values, so until Scene has filled ids a lookup falls through to
        // the default below.
        for (size_t i = 0; i < ids.size(); ++i)
        {
            if (ids[i] == nameID)
            {
                value = values[i];
                // Points into values, which is not resized after construction, so the address
                // stays good while the numbers behind it change.
                source = &values[i];
                return kPropertySourceLocal;
            }
        }
        value = Vector4f(0, 0, 0, 0);
        source = nullptr;
        return kPropertySourceDefault;
    }
    // The program declares only vec4 uniforms, so matrices, textures and buffers have nothing to
    // look up and answer with defaults.
    PropertySourceKind ResolveMatrix(int, Matrix4x4f& value, const void*& source) const override
    {
        value.SetIdentity();
        source = nullptr;
        return kPropertySourceDefault;
    }
    PropertySourceKind ResolveTexture(int, int, ResolvedTexture& texture) const override
    {
        texture = ResolvedTexture();
        return kPropertySourceDefault;
    }
    PropertySourceKind ResolveBuffer(int, uint64_t& buffer, const void*& source) const override
    {
        buffer = 0;
        source = nullptr;
        return kPropertySourceDefault;
    }
};

struct Scene : HeadlessGLES
{
    Scene()
    {
        InitializePropertyNames();
        // On failure program stays null, which RunDraws turns into a skipped row.
        if (!Start())
            return;
        program = static_cast<GlslGpuProgramGLES*>(device->CreateGpuProgram(ProgramText(), output));
        if (program == nullptr || !program->IsSupported())
            return;
        for (int i = 0; i < kUniforms; ++i)
        {
            // The same i indexes ids, locations and values, which lets the direct row pair a
            // location with its value without a search.
            const std::string name = "_Value" + std::to_string(i);
            properties.ids.push_back(GetPropertyNameIndex(name.c_str()));
            locations.push_back(device->GetDispatch().gl.glGetUniformLocation(program->GetGLProgram(), name.c_str()));
        }
        // Sized only now because the size comes from the parameters of the program created above.
        valueBuffer.resize(static_cast<size_t>(output.parameters->GetValueSize()));
    }
    ~Scene()
    {
        // Runs before the HeadlessGLES destructor, so the device and its context still exist here.
        // When Start failed, program is null and device is not touched.
        if (program != nullptr)
            device->DestroyGpuProgram(program);
    }

    GlslGpuProgramGLES* program = nullptr;
    GpuProgramCreationOutput output;
    BenchmarkProperties properties;
    std::vector<GLint> locations;
    std::vector<uint8_t> valueBuffer;
};

Scene& GetScene()
{
    // Built on first use and shared by the rows, so the property values and the value buffer carry
    // over from one row to the next.
    static Scene s_Scene;
    return s_Scene;
}

template <typename Draw>
void RunDraws(benchmark::State& state, Draw draw)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.program != nullptr, "no OpenGL ES context or program"))
        return;
    RunFrames(state, kDrawsPerFrame, [&](int i) {
        // Draw 5 sets x of _Value0 to 5 and x of _Value1 to 6. A frame ends on 1999 and 2000 and
        // the next starts again at 0 and 1, so both values differ from the previous draw's even
        // across frames.
        for (int changing = 0; changing < kChangingUniforms; ++changing)
            scene.properties.values[static_cast<size_t>(changing)].x = static_cast<float>(i + changing);
        draw(scene);
    });
}

void BM_CachedUniforms(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene) {
        GpuProgramParameters& parameters = *scene.output.parameters;
        // Has to come before ApplyProgram, which reads the value buffer this call fills.
        parameters.PrepareValues(scene.properties, scene.valueBuffer.data(), scene.valueBuffer.data(), nullptr,
                                 nullptr);
        scene.program->ApplyProgram(parameters, scene.valueBuffer.data());
    });
}

void BM_DirectUniforms(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene) {
        GLDispatchGLES& api = scene.device->GetDispatch();
        // glUniform4fv writes to the program in use, so the program is bound before the loop.
        api.UseProgram(scene.program->GetGLProgram(), false);
        for (int i = 0; i < kUniforms; ++i)
            api.gl.glUniform4fv(scene.locations[static_cast<size_t>(i)], 1,
                                &scene.properties.values[static_cast<size_t>(i)].x);
    });
}

// The two halves of the cached row: the value buffer alone, and applying
// an unchanged buffer, where the cache sends nothing.
void BM_PrepareValuesOnly(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene) {
        scene.output.parameters->PrepareValues(scene.properties, scene.valueBuffer.data(), scene.valueBuffer.data(),
                                               nullptr, nullptr);
    });
}

void BM_ApplyUnchangedValues(benchmark::State& state)
{
    // RunDraws still changes two properties, but without PrepareValues they never reach
    // valueBuffer. It keeps what an earlier row left there, or its initial zeros when this row
    // runs alone.
    RunDraws(state,
             [](Scene& scene) { scene.program->ApplyProgram(*scene.output.parameters, scene.valueBuffer.data()); });
}

BENCHMARK(BM_CachedUniforms)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_PrepareValuesOnly)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_ApplyUnchangedValues)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_DirectUniforms)->MinWarmUpTime(kWarmUpSeconds);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintCachedDirectRatios(reporter); });
}
