// A frame's worth of mostly redundant GL binding calls (10,000 draws) made
// through the GLES state cache beside the same calls made straight to GL, on
// Mesa's surfaceless context. Each "Cached" row has a "Direct" twin; after the
// table the cached rows' speed is printed as a ratio of their twins'.
// Per draw: four texture units (the textures change every 50 draws), the
// program (changes every 100 draws) and the draw framebuffer (changes every
// 1,000 draws).
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/CachedDirectRatios.h"
#include "Benchmarks/HeadlessGLES.h"

namespace
{
// Each interval below splits the 10,000 draws into an even number of runs: 200 for textures, 100
// for programs and 10 for framebuffers. A frame therefore ends on the second object of a pair, and
// the next frame opens with a real change back to the first.
constexpr int kDrawsPerFrame = 10000;
constexpr int kUnits = 4;
constexpr int kTextureChangeEvery = 50;
constexpr int kProgramChangeEvery = 100;
constexpr int kFramebufferChangeEvery = 1000;

const char* const kVertexShader = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
const char* const kFragmentShader =
    "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";

// The caller owns the returned program. Both stages are trivial because the programs are only
// bound, and nothing is drawn with them.
GLuint MakeProgram(const GLEntryPoints& gl)
{
    auto compile = [&](GLenum stage, const char* source) {
        const GLuint shader = gl.glCreateShader(stage);
        // The null length array tells GL that the source is null-terminated.
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        return shader;
    };
    const GLuint program = gl.glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    // Deleting an attached shader only marks it, so the linked program stays usable and GL frees
    // the shaders along with it.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    return program;
}

// Made once for the process: the device and the objects bound.
struct Scene : HeadlessGLES
{
    Scene()
    {
        // On failure all the object names stay zero, and RunBinds skips every row because there is
        // no device.
        if (!Start())
            return;
        GLDispatchGLES& api = device->GetDispatch();
        for (auto& set : textures)
        {
            for (GLuint& texture : set)
            {
                texture = api.CreateTexture(kGLTextureTarget2D);
                // glTexImage2D works on the currently bound texture, so each one is bound before
                // its storage is made. The null pixels leave the contents undefined, which is
                // harmless as nothing samples them.
                api.BindTextureOnUnit(0, texture, kGLTextureTarget2D);
                api.gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            }
        }
        for (GLuint& program : programs)
            program = MakeProgram(api.gl);
        // This only reserves the names; GL creates each framebuffer object when it is first bound.
        // They have no attachments, which is enough for binding but not for drawing.
        for (GLuint& framebuffer : framebuffers)
            api.gl.glGenFramebuffers(1, &framebuffer);
    }

    GLuint textures[2][kUnits] = {};
    GLuint programs[2] = {};
    GLuint framebuffers[2] = {};
};

Scene& GetScene()
{
    // Built by the first benchmark that asks for it, before that benchmark's frames start, so the
    // setup stays out of the measured loop.
    static Scene s_Scene;
    return s_Scene;
}

// Cached and direct rows share this loop, so its overhead falls on both alike. The bind callback
// may use scene.device unchecked, since it runs only when the device exists.
template <typename Bind>
void RunBinds(benchmark::State& state, Bind bind)
{
    Scene& scene = GetScene();
    if (SkipUnlessReady(state, scene.device != nullptr))
        RunFrames(state, kDrawsPerFrame, [&](int draw) { bind(scene, draw); });
}

void BM_CachedTextureUnits(benchmark::State& state)
{
    RunBinds(state, [](Scene& scene, int draw) {
        GLDispatchGLES& api = scene.device->GetDispatch();
        // Integer division holds one set for 50 draws: draws 0 to 49 give 0, draws 50 to 99 give
        // 1, and draw 100 gives 2 % 2 = 0 again.
        const GLuint* set = scene.textures[(draw / kTextureChangeEvery) % 2];
        for (int unit = 0; unit < kUnits; ++unit)
            api.BindTextureOnUnit(unit, set[unit], kGLTextureTarget2D);
    });
}

void BM_DirectTextureUnits(benchmark::State& state)
{
    RunBinds(state, [](Scene& scene, int draw) {
        const GLEntryPoints& gl = scene.device->GetDispatch().gl;
        const GLuint* set = scene.textures[(draw / kTextureChangeEvery) % 2];
        for (int unit = 0; unit < kUnits; ++unit)
        {
            // glBindTexture acts on the active unit, so the unit has to be selected first. That
            // makes eight GL calls a draw, or 80,000 a frame.
            gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            gl.glBindTexture(GL_TEXTURE_2D, set[unit]);
        }
    });
}

void BM_CachedProgram(benchmark::State& state)
{
    RunBinds(state, [](Scene& scene, int draw) {
        // The program differs from the previous draw's once in 100 draws; the other 99 calls
        // repeat what is already bound.
        scene.device->GetDispatch().UseProgram(scene.programs[(draw / kProgramChangeEvery) % 2], false);
    });
}

void BM_DirectProgram(benchmark::State& state)
{
    RunBinds(state, [](Scene& scene, int draw) {
        scene.device->GetDispatch().gl.glUseProgram(scene.programs[(draw / kProgramChangeEvery) % 2]);
    });
}

void BM_CachedFramebuffer(benchmark::State& state)
{
    RunBinds(state, [](Scene& scene, int draw) {
        scene.device->GetDispatch().BindFramebuffer(kGLDrawFramebuffer,
                                                    scene.framebuffers[(draw / kFramebufferChangeEvery) % 2]);
    });
}

void BM_DirectFramebuffer(benchmark::State& state)
{
    RunBinds(state, [](Scene& scene, int draw) {
        // Only the draw binding is set, so the read framebuffer keeps whatever was bound to it.
        scene.device->GetDispatch().gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                                                         scene.framebuffers[(draw / kFramebufferChangeEvery) % 2]);
    });
}

BENCHMARK(BM_CachedTextureUnits);
BENCHMARK(BM_DirectTextureUnits);
BENCHMARK(BM_CachedProgram);
BENCHMARK(BM_DirectProgram);
BENCHMARK(BM_CachedFramebuffer);
BENCHMARK(BM_DirectFramebuffer);

}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintCachedDirectRatios(reporter); });
}
