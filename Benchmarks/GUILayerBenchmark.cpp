// The legacy GUI layer on Mesa (llvmpipe), headless: 200 nine-sliced screen
// images (20 columns of 10 rows, borders of 4 texels) drawn by a camera's
// GUI layer into a 1136 x 640 target through the player's camera services
// and the built-in GUI texture shader, each frame ended with glFinish.
// - BM_GUILayerGrids: the layer's render: the registry's flush, the sort by
//   local z, per image its rectangle, one grid through the dynamic vertex
//   buffer and one pass with the image's own sheet.
// - BM_RawGLGridsWrittenEachFrame, its peer: the same 200 grids written into
//   one GL buffer each frame and drawn with one draw each, one program.
// - BM_RawGLGridsWrittenOnce, the floor: the same draws from a buffer
//   written once.
// After the table, prints the layer's time as a ratio of both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kTargetWidth = 1136;
constexpr int kTargetHeight = 640;
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kImages = kColumns * kRows;
constexpr int kTexels = 16;
constexpr int kBorder = 4;
// A grid cell is 1136 / 20 = 56.8 pixels wide and 640 / 10 = 64 high, so images of 48 x 40 centred
// in their cells never overlap. The order in which they are drawn therefore does not change the
// picture.
constexpr float kImageWidth = 48.0f;
constexpr float kImageHeight = 40.0f;
constexpr int kAwakeFromCode = 4;
constexpr int kWarmUpFrames = 3;

// The inputs carry no layout qualifiers, yet DrawGrids feeds position, color and texcoord through
// locations 0, 1 and 2. The program has to be linked with exactly that assignment.
const char* const kRawVertex =
    "#version 300 es\n"
    "uniform highp mat4 mvp;\n"
    "in highp vec3 position;\n"
    "in lowp vec4 color;\n"
    "in highp vec2 texcoord;\n"
    "out lowp vec4 tint;\n"
    "out highp vec2 uv;\n"
    "void main() { gl_Position = mvp * vec4(position, 1.0); tint = color; uv = texcoord; }\n";
// The product is doubled, so a tint of one half in every channel leaves the texel as it is.
// WriteGrids relies on this for its neutral colour.
const char* const kRawFragment = "#version 300 es\n"
                                 "precision mediump float;\n"
                                 "uniform sampler2D image;\n"
                                 "in lowp vec4 tint;\n"
                                 "in highp vec2 uv;\n"
                                 "out vec4 fragmentColor;\n"
                                 "void main() { fragmentColor = clamp(2.0 * texture(image, uv) * tint, 0.0, 1.0); }\n";

// A file that cannot be opened gives an empty string, which MakeShader turns into a failure.
std::string ShaderText()
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/Resources/Shaders/Internal-GUITexture.shader");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Holds both sides of the comparison: the engine objects the layer renders, and the peer's raw GL
// objects built from the same rectangles and pixels.
struct Scene : HeadlessGLES
{
    GLuint renderbuffers[2] = {};
    GLuint framebuffer = 0;
    Texture2D* texture = nullptr;
    GUILayer* layer = nullptr;
    // Screen rectangles in creation order, filled by MakeImages and read by WriteGrids.
    std::vector<Rectf> rects;
    // The peer's own program, buffers and texture.
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint peerTexture = 0;
    // Memory copy of all the grids. MakePeer sizes it once, so the timed rewriting does not
    // allocate.
    std::vector<EffectVertex> vertices;
    // Stays false after any early return in the constructor, even when the device exists.
    bool ready = false;

    // The order matters. Classes are registered before objects are produced, the context exists
    // before anything touches GL, the texture exists before the images that refer to it, and the
    // peer comes last because it copies the images' rectangles and the texture's pixels.
    Scene()
    {
        StartRuntime();
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        InitializeShaderGlobals();
        if (!Start())
            return;
        Shader::InstallBuildServices(true);
        CreateDrawFramebuffer(*device, kTargetWidth, kTargetHeight, renderbuffers, framebuffer);
        // The window matches the target's size, and MakeImages asks for its rectangles at that
        // same size, so layer and peer lay the images out alike.
        GetRenderManager().SetWindowRect(
            RenderWindowRect{0, 0, static_cast<float>(kTargetWidth), static_cast<float>(kTargetHeight)});
        if (!MakeShader())
            return;
        InstallPlayerCameraServices();
        MakeTexture();
        MakeImages();
        MakePeer();
        // MakePeer changed bindings by calling GL directly, so the device must drop what it
        // remembers before the layer renders.
        device->InvalidateState();
        ready = layer != nullptr;
    }

    // The shader is registered under its name before the result is checked, so the mapper is
    // installed even when this returns false. It fails on empty text or on a shader the device
    // does not support.
    bool MakeShader()
    {
        const std::string text = ShaderText();
        Shader* shader = ProduceObject<Shader>();
        shader->SetTextAndRefresh(TextAsset::ScriptString(text.c_str(), text.size()));
        ScriptMapper* mapper = ProduceObject<ScriptMapper>();
        mapper->AddShader(*shader, "Hidden/Internal-GUITexture");
        SetManagerPtrInContext(kScriptMapperManagerSlot, mapper);
        return !text.empty() && shader->IsSupported();
    }

    // A plate: a dark rim of the border's width around a light middle.
    void MakeTexture()
    {
        texture = CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId);
        texture->InitTexture(kTexels, kTexels, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* pixels = texture->GetImageData(0);
        for (int y = 0; y < kTexels; ++y)
            for (int x = 0; x < kTexels; ++x)
            {
                // With 16 texels and a border of 4, the light middle covers 4 to 11 on both axes.
                const bool rim = x < kBorder || y < kBorder || x >= kTexels - kBorder || y >= kTexels - kBorder;
                // Four bytes per texel, row by row: x = 5, y = 2 starts at byte (2 * 16 + 5) * 4 =
                // 148.
                uint8_t* texel = pixels + (y * kTexels + x) * 4;
                texel[0] = rim ? 90 : 240;
                texel[1] = rim ? 60 : 220;
                texel[2] = rim ? 30 : 180;
                texel[3] = 255;
            }
        // MakePeer later reads the same pixels through GetImageData, so they must still be in
        // memory after this call.
        texture->Apply(false, false);
    }

    void MakeImages()
    {
        Moxel::GameObject& viewer = CreateGameObject("Camera", "Transform", nullptr);
        auto* camera = static_cast<Camera*>(AddComponent(viewer, Camera::kClassID, nullptr));
        camera->SetClearFlags(Camera::kSolidColor);
        camera->AwakeFromLoad(0);
        layer = static_cast<GUILayer*>(AddComponent(viewer, GUILayer::kClassID, nullptr));
        for (int i = 0; i < kImages; ++i)
        {
            Moxel::GameObject& holder = CreateGameObject("Plate", "Transform", nullptr);
            const float column = static_cast<float>(i % kColumns);
            const float row = static_cast<float>(i / kColumns);
            // Positions are fractions of the screen at the cell centres: image 21 is in column 1,
            // row 1, at (0.075, 0.15). The depth cycles through 0, 1 and 2, so creation order is
            // not depth order and the layer's sort has work to do.
            holder.QueryTransform()->SetLocalPosition(
                Vector3f((column + 0.5f) / kColumns, (row + 0.5f) / kRows, static_cast<float>(i % 3)));
            // With no scale in x and y, the size comes from the pixel inset alone.
            holder.QueryTransform()->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
            auto* image = static_cast<GUITexture*>(AddComponent(holder, GUITexture::kClassID, nullptr));
            image->SetTexture(texture->GetInstanceID());
            image->SetBorders(kBorder, kBorder, kBorder, kBorder);
            // Starting at minus half the size centres the image on its position.
            image->GetPixelInset() = Rectf{-kImageWidth * 0.5f, -kImageHeight * 0.5f, kImageWidth, kImageHeight};
            // Taken from the image itself, so the peer draws the very rectangles the layer does.
            rects.push_back(image->GetScreenRect(Rectf{0.0f, 0.0f, kTargetWidth, kTargetHeight}));
        }
    }

    // The grids as the layer writes them.
    void WriteGrids()
    {
        const ColorRGBA32 neutral = ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f}.ToRGBA32();
        // WriteGUIGrid also writes indices, but they are the same for every frame. These are
        // thrown away, as the peer's index buffer is filled once in MakePeer.
        uint16_t indices[kGUIGridIndexCount];
        for (size_t i = 0; i < rects.size(); ++i)
        {
            GUIGridLines lines;
            MakeGUITextureGridLines(rects[i], kBorder, kBorder, kBorder, kBorder, kTexels, kTexels, lines);
            // Grid i owns the vertices from i * kGUIGridVertexCount on, so the vector must already
            // have its full size.
            WriteGUIGrid(lines, neutral, vertices.data() + i * kGUIGridVertexCount, indices);
        }
    }

    void MakePeer()
    {
        const GLEntryPoints& gl = device->GetDispatch().gl;
        program = CreateQuadPeerProgram(gl, kRawVertex, kRawFragment);
        vertices.resize(static_cast<size_t>(kImages) * kGUIGridVertexCount);
        // Each grid's indices, counted from its own first vertex.
        std::vector<uint16_t> indices(static_cast<size_t>(kImages) * kGUIGridIndexCount);
        // Only the indices of this grid are kept, so the values of its lines do not matter.
        GUIGridLines unused{};
        std::vector<EffectVertex> scratch(kGUIGridVertexCount);
        WriteGUIGrid(unused, ColorRGBA32(0, 0, 0, 0), scratch.data(), indices.data());
        // Copies the first grid's indices and shifts them to each later grid's vertices. The
        // results must fit 16 bits: with 200 grids that allows at most 327 vertices per grid
        // before the cast would wrap.
        for (int i = 1; i < kImages; ++i)
            for (uint32_t k = 0; k < kGUIGridIndexCount; ++k)
                indices[i * kGUIGridIndexCount + k] = static_cast<uint16_t>(indices[k] + i * kGUIGridVertexCount);
        gl.glGenBuffers(1, &vertexBuffer);
        gl.glGenBuffers(1, &indexBuffer);
        // The element buffer binding belongs to the vertex array object, so the default one is
        // bound first, here and in DrawGrids.
        gl.glBindVertexArray(0);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                        indices.data(), GL_STATIC_DRAW);
        peerTexture = CreateBoundPeerTexture(gl);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexels, kTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->GetImageData(0));
        // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps. Without
        // this line the texture would be incomplete and sample as black.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Filled once here, so the written-once run has its data even when it is the only
        // benchmark selected.
        WriteGrids();
        UploadGrids();
    }

    void UploadGrids() const
    {
        const GLEntryPoints& gl = device->GetDispatch().gl;
        gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // Respecifying the whole store lets the driver hand out fresh memory instead of waiting
        // for draws that still read the old contents.
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                        vertices.data(), GL_STREAM_DRAW);
    }

    // The peer's frame: its state, then one draw per grid.
    void DrawGrids() const
    {
        const GLEntryPoints& gl = device->GetDispatch().gl;
        // Column by column, this maps pixels to clip space with the origin at the bottom left: x =
        // 0 gives -1, x = 568 gives 0 and x = 1136 gives 1. z is only negated.
        const float mvp[16] = {2.0f / kTargetWidth, 0, 0, 0, 0, 2.0f / kTargetHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        gl.glBindVertexArray(0);
        gl.glViewport(0, 0, kTargetWidth, kTargetHeight);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glEnable(GL_BLEND);
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.glUseProgram(program);
        // The uniform calls act on the program in use, so they follow glUseProgram. The lookups by
        // name are repeated, and so timed, in every frame.
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "mvp"), 1, GL_FALSE, mvp);
        gl.glUniform1i(gl.glGetUniformLocation(program, "image"), 0);
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, peerTexture);
        gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gl.glEnableVertexAttribArray(0);
        gl.glEnableVertexAttribArray(1);
        gl.glEnableVertexAttribArray(2);
        // The pointers are offsets into the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call. Position takes bytes 0 to 11, colour 12 to 15 and texture coordinates 16 to 23.
        // The colour bytes are normalised to the range 0 to 1.
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
        gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex), reinterpret_cast<void*>(12));
        gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(16));
        // The last argument is a byte offset into the index buffer, hence the factor of 2 for
        // 16-bit indices. Grid 3 starts after 3 * kGUIGridIndexCount indices.
        for (int i = 0; i < kImages; ++i)
            gl.glDrawElements(GL_TRIANGLES, kGUIGridIndexCount, GL_UNSIGNED_SHORT,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i) * kGUIGridIndexCount * 2));
    }
};

// This catches a change of size only; reordering the fields would pass and still break the offsets
// in DrawGrids.
static_assert(sizeof(EffectVertex) == 24, "the peer's attribute offsets");

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// The device alone is not enough, because it can exist while the shader failed to load. In that
// case layer is null and the peer's buffers were never made.
bool Ready(benchmark::State& state, const Scene& scene)
{
    return SkipUnlessReady(state, scene.device != nullptr && scene.ready, "no OpenGL ES context or GUI shader");
}

void BM_GUILayerGrids(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!Ready(state, scene))
        return;
    RunTimedFrames(state, *scene.device, kWarmUpFrames, kImages, [&] { scene.layer->RenderGUILayer(); });
}

void BM_RawGLGridsWrittenEachFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!Ready(state, scene))
        return;
    // Writing, uploading and drawing are all timed, as the layer too produces its vertices in
    // every frame.
    RunTimedFrames(state, *scene.device, kWarmUpFrames, kImages, [&] {
        scene.WriteGrids();
        scene.UploadGrids();
        scene.DrawGrids();
    });
}

void BM_RawGLGridsWrittenOnce(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!Ready(state, scene))
        return;
    // The other raw run rewrites the buffer with identical values, so the result does not depend
    // on which benchmark ran first.
    RunTimedFrames(state, *scene.device, kWarmUpFrames, kImages, [&] { scene.DrawGrids(); });
}

BENCHMARK(BM_GUILayerGrids)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGLGridsWrittenEachFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGLGridsWrittenOnce)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The strings must match the registered function names. The layer is the first name of both
    // pairs, so a ratio above 1 means it took longer than that peer.
    return RatioReporter::RunAll(
        argc, argv,
        {{"GUI layer grids, layer / raw GL written each frame", "BM_GUILayerGrids", "BM_RawGLGridsWrittenEachFrame"},
         {"GUI layer grids, layer / raw GL written once (floor)", "BM_GUILayerGrids", "BM_RawGLGridsWrittenOnce"}});
}
