// Meshes drawn on Mesa through a camera into a 64 x 64 target: a mesh of two
// sub-meshes with two materials, the same mesh stored compressed at levels 1
// and 2, and a mesh whose colours come from its additional-streams mesh,
// each read back from its stored form first. Pixels are checked against the
// materials' colours and written as PNG.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Renderers/CameraSceneDrawing.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
constexpr int kSize = 64;
constexpr int kTolerance = 2;
constexpr int kFileVersion = 15;

const char* const kColorShader =
    "Shader \"Test/Color\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) }"
    " SubShader { Pass { Cull Off ZTest Always Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n"
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform mediump vec4 _Color;\nout vec4 color;\n"
    "void main() { color = _Color; }\n#endif\n\" } } } } }";
const char* const kVertexColorShader =
    "Shader \"Test/VertexColor\" { SubShader { Pass { Cull Off ZTest Always Program \"vp\" { SubProgram \"gles3 \" "
    "{ \"!!GLES3\n"
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\nout lowp vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; tint = _glesColor; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin lowp vec4 tint;\nout vec4 color;\n"
    "void main() { color = tint; }\n#endif\n\" } } } } }";

struct Rgba
{
    int r, g, b, a;
};

class MeshDrawingGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-mesh-drawing-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        SetCachesFolderPath(m_Folder.c_str());
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        m_ContextMade = true;
        m_Device = CreateGfxDeviceGLES(kGLESLevel30);
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        CreateRenderBufferManager();
        m_Target = ProduceObject<RenderTexture>(0, kMemTextureId);
        ASSERT_NE(nullptr, m_Target);
        m_Target->Reset();
        m_Target->SetWidth(kSize);
        m_Target->SetHeight(kSize);
        ASSERT_TRUE(m_Target->Create());
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target->GetColorSurface(), nullptr));
        m_Device->SetActiveRenderTexture(m_Target);
        GetRenderManager().SetWindowRect({0, 0, kSize, kSize});
    }

    void TearDown() override
    {
        GrabPass::EndOfFrame();
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        if (m_Target != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Target->Release();
            DestroySingleObject(m_Target);
        }
        DestroyRenderBufferManager();
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
        if (m_ContextMade)
            DestroyMasterGLESContext();
        CreateNullGfxDevice();
        SetCachesFolderPath(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    template <class T> T& Keep(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    Material& MakeMaterial(const char* shaderText, float r, float g, float b)
    {
        Shader& shader = Keep(ProduceObject<Shader>());
        ScopedShaderGlobals::SetShaderText(shader, shaderText);
        return MakeMaterial(shader, r, g, b);
    }

    // Materials of one shader, as a scene's materials share theirs.
    Material& MakeMaterial(Shader& shader, float r, float g, float b)
    {
        Material& material = Keep(Material::CreateMaterial(&shader, 0));
        material.SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf(r, g, b, 1.0f));
        return material;
    }

    // Two quads over the left and the right half of the view, one sub-mesh each.
    Mesh& MakeTwoHalves()
    {
        Mesh& mesh = Keep(ProduceObject<Mesh>());
        mesh.SetName("Halves");
        const Vector3f positions[] = {{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0},
                                      {0, -1, 0},  {0, 1, 0},  {1, 1, 0}, {1, -1, 0}};
        mesh.SetVertices(positions, 8);
        mesh.SetSubMeshCount(2, false);
        const uint16_t left[] = {0, 1, 2, 0, 2, 3};
        const uint16_t right[] = {4, 5, 6, 4, 6, 7};
        mesh.SetTriangles(left, 6, 0);
        mesh.SetTriangles(right, 6, 1);
        return mesh;
    }

    // The mesh written into a file and read back into a new mesh, which is woken as loading does.
    Mesh& StoreAndLoad(Mesh& written)
    {
        SerializedFileWriter writer(kFileVersion, false);
        writer.AddObject(written, static_cast<uint16_t>(Mesh::kClassID));
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        Mesh& read = Keep(ProduceObject<Mesh>());
        SerializedFile* file = SerializedFile::Create();
        EXPECT_EQ(SerializedFile::kOpened, file->OpenFromMemory(bytes, 0u));
        ObjectReadTarget target(read);
        for (const SerializedObjectEntry& entry : file->GetObjects())
            EXPECT_TRUE(file->ReadObject(entry.pathID, 0, true, target, nullptr, nullptr));
        file->Release();
        read.AwakeFromLoad(0);
        return read;
    }

    // An orthographic camera over x and y from -1 to 1, looking down +z.
    Camera& MakeCamera(RendererObject& holder)
    {
        auto& camera = *static_cast<Camera*>(AddComponentToGameObject(holder.GameObject(), Camera::kClassID, nullptr));
        holder.GetTransform().SetLocalPosition(Vector3f(0, 0, -1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        return camera;
    }

    Image DrawAndRead(Camera& camera, const std::string& pngName)
    {
        Renderer::ProcessPendingSceneUpdates();
        // The camera's cull and matrices, drawn by the render loop into this
        // test's target.
        m_Device->SetViewport({0, 0, kSize, kSize});
        const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
        m_Device->SetViewMatrix(camera.GetWorldToCameraMatrix());
        m_Device->SetProjectionMatrix(camera.GetProjectionMatrix());
        CullResults results;
        camera.Cull(results);
        DrawVisibleRenderers(camera, results, GetDefaultPassContext(), 0);
        Image image(kSize, kSize, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = kSize;
        png.height = kSize;
        png.format = PNG_FORMAT_RGBA;
        const std::string path = m_Folder + "/" + pngName;
        EXPECT_NE(0, png_image_write_to_file(&png, path.c_str(), 0, image.GetImageData(), -kSize * 4, nullptr));
        if (const char* keep = std::getenv("MOXEL_TEST_PNG_FOLDER"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + pngName,
                                       std::filesystem::copy_options::overwrite_existing);
        return image;
    }

    static void ExpectPixel(const Image& image, int x, int y, const Rgba& expected)
    {
        const uint8_t* p = image.GetRowPtr(y) + x * 4;
        const int actual[4] = {p[0], p[1], p[2], p[3]};
        const int wanted[4] = {expected.r, expected.g, expected.b, expected.a};
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_LE(std::abs(actual[channel] - wanted[channel]), kTolerance)
                << "at (" << x << ", " << y << ") channel " << channel;
    }

    GfxDevice* m_Device = nullptr;
    RenderTexture* m_Target = nullptr;
    std::vector<int32_t> m_Made;
    std::string m_Folder;
    bool m_ContextMade = false;
};
}  // namespace

TEST_F(MeshDrawingGLESTest, EachSubMeshDrawsWithItsMaterialPlainAndCompressed)
{
    Material& red = MakeMaterial(kColorShader, 1, 0, 0);
    Material& green = MakeMaterial(*red.GetShader(), 0, 1, 0);
    for (int level : {0, 1, 2})
    {
        SCOPED_TRACE(level);
        Mesh& written = MakeTwoHalves();
        written.SetMeshCompression(static_cast<uint8_t>(level));
        Mesh& loaded = StoreAndLoad(written);
        ASSERT_EQ(8, loaded.GetVertexCount());
        RendererObject drawn;
        drawn.Renderer().SetSharedMesh(loaded.GetInstanceID());
        drawn.Renderer().SetMaterialCount(2);
        drawn.Renderer().SetMaterialAt(red.GetInstanceID(), 0);
        drawn.Renderer().SetMaterialAt(green.GetInstanceID(), 1);
        RendererObject viewer;
        Camera& camera = MakeCamera(viewer);
        const Image image = DrawAndRead(camera, "halves-level" + std::to_string(level) + ".png");
        for (int y : {8, 32, 56})
        {
            ExpectPixel(image, 16, y, {255, 0, 0, 255});
            ExpectPixel(image, 48, y, {0, 255, 0, 255});
        }
    }
}

TEST_F(MeshDrawingGLESTest, ChannelsTheMeshLacksComeFromItsAdditionalStreams)
{
    Material& tinted = MakeMaterial(kVertexColorShader, 1, 1, 1);
    Mesh& shape = StoreAndLoad(MakeTwoHalves());
    // The streams of the second mesh stand in for the first's where both
    // have a channel, so it holds the same positions.
    Mesh& colours = Keep(ProduceObject<Mesh>());
    std::vector<Vector3f> positions(8);
    shape.GetVertices(positions.data());
    colours.SetVertices(positions.data(), 8);
    const std::vector<ColorRGBA32> blue(8, ColorRGBA32(0, 0, 255, 255));
    colours.SetColors32(blue.data(), 8);
    colours.AwakeFromLoad(0);
    RendererObject drawn;
    drawn.Renderer().SetSharedMesh(shape.GetInstanceID());
    drawn.Renderer().SetAdditionalVertexStreams(colours.GetInstanceID());
    drawn.Renderer().SetMaterialCount(2);
    drawn.Renderer().SetMaterialAt(tinted.GetInstanceID(), 0);
    drawn.Renderer().SetMaterialAt(tinted.GetInstanceID(), 1);
    RendererObject viewer;
    Camera& camera = MakeCamera(viewer);
    const Image image = DrawAndRead(camera, "additional-streams.png");
    ExpectPixel(image, 16, 32, {0, 0, 255, 255});
    ExpectPixel(image, 48, 32, {0, 0, 255, 255});
}
