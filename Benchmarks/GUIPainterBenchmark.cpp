// The GUI painter on Mesa (llvmpipe), headless: a screen of 500 controls
// (25 rows of 20, labels and nine-sliced buttons alternating) drawn into a
// 1136 x 640 target, each run ending with glFinish.
// - BM_PainterQuads: the quads the styles make for that screen (recorded
//   once) handed to the device's painter: batching by texture, the device's
//   immediate mode, state set-up and restore.
// - BM_RawGLQuads, its peer: the same quads as triangles in one GL buffer
//   written each frame, one draw per texture run, one program, straight GL.
// - BM_StylesDrawnThroughPainter: the whole repaint's drawing, the styles
//   laying out their text and slicing their backgrounds as well (no peer).
// After the table, prints the painter's time as a ratio of raw GL's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kTargetWidth = 1136;
constexpr int kTargetHeight = 640;
constexpr int kRows = 25;
constexpr int kColumns = 20;
constexpr int kControls = kRows * kColumns;
// Twenty columns of 56 span 1120 of the 1136 pixels and 25 rows of 25 span 625 of the 640, so the
// whole grid lies inside the target and no control is clipped.
constexpr float kCellWidth = 56.0f;
constexpr float kCellHeight = 25.0f;
constexpr int kFrameTexels = 8;
constexpr int kAwakeFromCode = 4;
constexpr int kRenderTextureRGBA32 = 0;

// Takes the quads the styles make.
class RecordingPainter : public IGUIPainter
{
public:
    // The quad is copied, but its font pointer is copied as it is, so the font has to outlive the
    // recording.
    void DrawQuad(const GUIQuad& quad) override { quads.push_back(quad); }
    // Sizes come from the inner painter, so drawing that asks for one while being recorded gets
    // the same answer as drawing to the device.
    bool GetTextureSize(int32_t textureInstanceID, int32_t& width, int32_t& height) override
    {
        return inner != nullptr && inner->GetTextureSize(textureInstanceID, width, height);
    }
    // Not owned. While it is null every size query fails.
    IGUIPainter* inner = nullptr;
    std::vector<GUIQuad> quads;
};

// The attributes carry no layout qualifier, while BM_RawGLQuads feeds position, color and texcoord
// at locations 0, 1 and 2; the linked program has to use those same locations.
const char* const kRawVertex =
    "#version 300 es\n"
    "uniform highp mat4 mvp;\n"
    "in highp vec2 position;\n"
    "in mediump vec4 color;\n"
    "in highp vec2 texcoord;\n"
    "out mediump vec4 tint;\n"
    "out highp vec2 uv;\n"
    "void main() { gl_Position = mvp * vec4(position, 0.0, 1.0); tint = color; uv = texcoord; }\n";
// One product serves both kinds of quad: the frame texture is tinted, and the white glyph texels
// take the text colour and supply only alpha.
const char* const kRawFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D image;\n"
    "in mediump vec4 tint;\n"
    "in highp vec2 uv;\n"
    "out vec4 fragmentColor;\n"
    "void main() { fragmentColor = texture(image, uv) * tint; }\n";

// Eight floats without padding, 32 bytes: position at 0, colour at 8, texture coordinates at 24.
// The attribute pointers in BM_RawGLQuads spell these offsets out as numbers, so a change of field
// order or type must be made there too.
struct RawVertex
{
    float x, y;
    float r, g, b, a;
    float u, v;
};

struct Scene : HeadlessGLES
{
    // Stays null when the GL context does not start, which is one of the things Ready tests.
    RenderSurfaceBase* target = nullptr;
    TextureID targetTexture = 0;
    ::GUIStyle label;
    ::GUIStyle button;
    Texture2D* frame = nullptr;
    std::vector<GUIContent> contents;
    // Recorded once and then only read, so the painter and its peer draw exactly the same input.
    std::vector<GUIQuad> quads;
    // The peer's own program and textures.
    GLuint program = 0;
    GLuint buffer = 0;
    GLuint frameTexture = 0;
    GLuint atlasTexture = 0;

    // The order matters. The runtime and its classes come up before any object is made, the quads
    // need the styles, and the peer copies the glyph atlas only after the text has been drawn
    // once, so glyphs added by that drawing are in the copy.
    Scene()
    {
        StartRuntime();
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        // Leaving here keeps target null and quads empty; the benchmarks then skip instead of
        // drawing.
        if (!Start())
            return;
        targetTexture = GfxDevice::CreateTextureID();
        target = device->CreateRenderColorSurface(targetTexture, kTargetWidth, kTargetHeight, 1, 1, kTextureDimension2D,
                                                  kRenderTextureRGBA32, 0);
        // No benchmark in this file sets a target of its own, so this one has to stay bound for
        // all of them.
        device->SetRenderTargets(SingleColorTargetSetup(target, nullptr));
        MakeStyles();
        RecordQuads();
        MakePeer();
    }

    void MakeStyles()
    {
        frame = CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId);
        frame->InitTexture(kFrameTexels, kFrameTexels, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* pixels = frame->GetImageData(0);
        for (int i = 0; i < kFrameTexels * kFrameTexels; ++i)
        {
            // Index i runs row by row through the 8 x 8 texels. With i = 15 the remainder is 7,
            // the right column, so the texel is dark (30); i = 9 is row 1, column 1, and gets 74.
            // The first and last rows are i below 8 and i from 56 up.
            const bool edge = i % kFrameTexels == 0 || i % kFrameTexels == kFrameTexels - 1 || i < kFrameTexels ||
                              i >= kFrameTexels * (kFrameTexels - 1);
            const uint8_t value = edge ? 30 : 74;
            pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = value;
            pixels[i * 4 + 3] = 255;
        }
        label.padding = RectOffset{2, 2, 3, 3};
        button.padding = RectOffset{6, 6, 3, 3};
        // Three texels on each side of eight leave a 2 x 2 middle. The dark one-texel rim falls
        // wholly in the corner and side slices, so stretching the middle does not smear it.
        button.border = RectOffset{3, 3, 3, 3};
        button.alignment = 4;
        // Every state gets the same look, so the result does not depend on which one Draw selects.
        for (int state = 0; state < ::GUIStyle::kStateCount; ++state)
        {
            label.states[state].textColor = ColorRGBAf{0.9f, 0.9f, 0.9f, 1.0f};
            button.states[state].textColor = ColorRGBAf{0.9f, 0.9f, 0.9f, 1.0f};
            button.states[state].background.instanceID = frame->GetInstanceID();
        }
        for (int i = 0; i < kControls; ++i)
        {
            GUIContent content;
            content.text = ("Title " + std::to_string(i)).c_str();
            contents.push_back(content);
        }
    }

    // Index 47 is column 7 of row 2, so its cell starts at (392, 50). The size is 54 x 23, two
    // pixels short of the pitch each way, which keeps neighbours from touching.
    Rectf CellOf(int index) const
    {
        return Rectf{static_cast<float>(index % kColumns) * kCellWidth,
                     static_cast<float>(index / kColumns) * kCellHeight, kCellWidth - 2.0f, kCellHeight - 2.0f};
    }

    // Draws to whichever painter is installed at the time: the recorder in RecordQuads, the
    // device's painter under GUIDevicePaintScope. As a row holds an even number of controls,
    // labels and buttons form whole columns.
    void DrawStyles() const
    {
        for (int i = 0; i < kControls; ++i)
            (i % 2 == 0 ? label : button).Draw(CellOf(i), contents[static_cast<size_t>(i)], 0, false);
    }

    void RecordQuads()
    {
        RecordingPainter recording;
        // The device's painter is asked for sizes only; no quad reaches it during the recording.
        recording.inner = GetGUIDevicePainter();
        SetGUIPainter(&recording);
        DrawStyles();
        // The recorder is a local, so it must be uninstalled before this method returns or the
        // global painter would point at a dead object.
        SetGUIPainter(nullptr);
        quads = recording.quads;
    }

    // The peer's GL objects: its program, a buffer, the frame texture and a
    // copy of the glyph atlas as the painter uploads it.
    void MakePeer()
    {
        const GLEntryPoints& gl = device->GetDispatch().gl;
        program = CreateQuadPeerProgram(gl, kRawVertex, kRawFragment);
        gl.glGenBuffers(1, &buffer);
        frameTexture = UploadRGBA(frame->GetImageData(0), kFrameTexels, kFrameTexels);
        const GlyphAtlas& atlas = GetBuiltinFontFace().GetAtlas();
        // The atlas holds one coverage byte per texel. It becomes the alpha of a white texel, so
        // coverage 128 under a text colour of 0.9 gives colour 0.9 at about half alpha.
        std::vector<uint8_t> rgba(static_cast<size_t>(atlas.GetWidth()) * atlas.GetHeight() * 4, 0xFF);
        for (size_t i = 0; i < rgba.size() / 4; ++i)
            rgba[i * 4 + 3] = atlas.GetPixels()[i];
        atlasTexture = UploadRGBA(rgba.data(), atlas.GetWidth(), atlas.GetHeight());
        // The calls above went straight to GL, behind the device's back, so whatever it remembers
        // of the GL state no longer holds.
        device->InvalidateState();
    }

    // Returns a new texture name that the caller keeps, and leaves that texture bound on the
    // active unit.
    GLuint UploadRGBA(const uint8_t* pixels, int width, int height) const
    {
        const GLEntryPoints& gl = device->GetDispatch().gl;
        GLuint texture = 0;
        gl.glGenTextures(1, &texture);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Only level 0 is uploaded. GL's default minifying filter reads mipmaps, and without them
        // the texture would be incomplete, so a filter that needs none is set.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return texture;
    }
};

// Built by the first benchmark that asks, ahead of its timed loop, and shared by the later ones.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

bool Ready(benchmark::State& state, const Scene& scene)
{
    return SkipUnlessReady(state, scene.device != nullptr && scene.target != nullptr && !scene.quads.empty());
}

void BM_PainterQuads(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!Ready(state, scene))
        return;
    GUIDevicePainter& painter = *GetGUIDevicePainter();
    for (auto _ : state)
    {
        painter.Begin();
        for (const GUIQuad& quad : scene.quads)
            painter.DrawQuad(quad);
        painter.End();
        // GL may only queue the commands; waiting for them here puts the rasterizing inside the
        // measured time.
        scene.device->GetDispatch().gl.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.quads.size()));
}

void BM_RawGLQuads(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!Ready(state, scene))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    std::vector<RawVertex> vertices;
    vertices.reserve(scene.quads.size() * 6);
    // Column by column, as GL reads it: pixels with y downwards become clip space. x = 0 goes to
    // -1 and 1136 to 1, while y = 0 goes to 1 and 640 to -1.
    const float mvp[16] = {2.0f / kTargetWidth, 0, 0, 0, 0, -2.0f / kTargetHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    for (auto _ : state)
    {
        // Clearing keeps the capacity reserved above, six vertices a quad, so the loop does not
        // allocate.
        vertices.clear();
        for (const GUIQuad& quad : scene.quads)
        {
            const float l = quad.screen.x, t = quad.screen.y;
            const float r = l + quad.screen.width, b = t + quad.screen.height;
            const bool image = quad.font == nullptr;
            const float u0 = quad.uv.x, u1 = quad.uv.x + quad.uv.width;
            // Image quads have v turned over and glyph quads do not: an image's uv.y of 0 with
            // height 0.25 gives v0 = 1 and v1 = 0.75.
            const float v0 = image ? 1.0f - quad.uv.y : quad.uv.y;
            const float v1 = image ? 1.0f - (quad.uv.y + quad.uv.height) : quad.uv.y + quad.uv.height;
            const ColorRGBAf& c = quad.color;
            const RawVertex corners[4] = {{l, t, c.r, c.g, c.b, c.a, u0, v0},
                                          {r, t, c.r, c.g, c.b, c.a, u1, v0},
                                          {r, b, c.r, c.g, c.b, c.a, u1, v1},
                                          {l, b, c.r, c.g, c.b, c.a, u0, v1}};
            // Two triangles that share the diagonal from top left to bottom right.
            for (int corner : {0, 1, 2, 0, 2, 3})
                vertices.push_back(corners[corner]);
        }
        // The device uses the same context, so the state is set again each frame. Vertex array 0
        // comes first, or the attribute set-up below would land in an array object left bound by
        // the device.
        gl.glBindVertexArray(0);
        gl.glViewport(0, 0, kTargetWidth, kTargetHeight);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glEnable(GL_BLEND);
        // Colour blends by source alpha, while the alpha channel takes its source at full weight,
        // so that coverage accumulates in the target.
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.glUseProgram(scene.program);
        gl.glUniformMatrix4fv(gl.glGetUniformLocation(scene.program, "mvp"), 1, GL_FALSE, mvp);
        gl.glUniform1i(gl.glGetUniformLocation(scene.program, "image"), 0);
        gl.glBindBuffer(GL_ARRAY_BUFFER, scene.buffer);
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RawVertex)), vertices.data(),
                        GL_STREAM_DRAW);
        gl.glEnableVertexAttribArray(0);
        gl.glEnableVertexAttribArray(1);
        gl.glEnableVertexAttribArray(2);
        gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), nullptr);
        gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(8));
        gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(24));
        gl.glActiveTexture(GL_TEXTURE0);
        size_t first = 0;
        while (first < scene.quads.size())
        {
            size_t end = first + 1;
            const bool image = scene.quads[first].font == nullptr;
            // A run ends where image and glyph quads change over, which is enough because the
            // scene has a single frame texture and a single atlas. Runs keep the recorded order,
            // so text still lands on top of its button. A run of quads 9 to 11 draws 18 vertices
            // from vertex 54.
            while (end < scene.quads.size() && (scene.quads[end].font == nullptr) == image)
                ++end;
            gl.glBindTexture(GL_TEXTURE_2D, image ? scene.frameTexture : scene.atlasTexture);
            gl.glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
            first = end;
        }
        gl.glFinish();
    }
    // Needed before the device draws again, as this loop changed GL state without it.
    scene.device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.quads.size()));
}

void BM_StylesDrawnThroughPainter(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!Ready(state, scene))
        return;
    for (auto _ : state)
    {
        {
            // The inner block ends the scope ahead of glFinish, so work done as the scope closes
            // is waited for and timed too.
            const GUIDevicePaintScope painting;
            scene.DrawStyles();
        }
        scene.device->GetDispatch().gl.glFinish();
    }
    // Counts controls, while the other two benchmarks count quads, so the item rates are not
    // comparable.
    state.SetItemsProcessed(state.iterations() * kControls);
}

BENCHMARK(BM_PainterQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGLQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StylesDrawnThroughPainter)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The strings repeat the names of the registered functions; renaming a benchmark means
    // changing them here as well.
    return RatioReporter::RunAll(argc, argv, {{"GUI quads, painter / raw GL", "BM_PainterQuads", "BM_RawGLQuads"}});
}
