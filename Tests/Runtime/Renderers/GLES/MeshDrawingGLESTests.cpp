// Meshes drawn on Mesa through a camera into a 64 x 64 target: a mesh of two
// sub-meshes with two materials, the same mesh stored compressed at levels 1
// and 2, and a mesh whose colours come from its additional-streams mesh,
// each read back from its stored form first, and small meshes drawn in one
// dynamic batch and one by one. Pixels are checked against the materials'
// colours, or against each other, and written as PNG.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"

#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"

namespace
{
constexpr int kFileVersion = 15;

const char* const kColorShader =
    "Shader \"Test/Color\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) }"
    " SubShader { Pass { Cull Off ZTest Always Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3\n"
    "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform mediump vec4 _Color;\nout vec4 color;\n"
    "void main() { color = _Color; }\n#endif\n\" } } } } }";

class MeshDrawingGLESTest : public GLESDrawingTest
{
protected:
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

TEST_F(MeshDrawingGLESTest, DynamicallyBatchedMeshesDrawTheSamePixelsAsSingleDraws)
{
    Material& tinted = MakeMaterial(kVertexColorShader, 1, 1, 1);
    // A small quad whose corners are red, green, blue and white.
    Mesh& quad = Keep(ProduceObject<Mesh>());
    const Vector3f positions[] = {{-0.2f, -0.2f, 0}, {-0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, {0.2f, -0.2f, 0}};
    quad.SetVertices(positions, 4);
    const ColorRGBA32 colours[] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                   ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    quad.SetColors32(colours, 4);
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    quad.SetTriangles(indices, 6, 0);
    quad.AwakeFromLoad(0);
    // Three placements, one of them scaled unevenly.
    const Vector3f places[] = {{-0.5f, 0.4f, 0}, {0.4f, 0.3f, 0}, {0.0f, -0.5f, 0}};
    std::vector<std::unique_ptr<RendererObject>> drawn;
    for (const Vector3f& place : places)
    {
        drawn.push_back(std::make_unique<RendererObject>());
        drawn.back()->GetTransform().SetLocalPosition(place);
        drawn.back()->Renderer().SetSharedMesh(quad.GetInstanceID());
        drawn.back()->Renderer().SetMaterialAt(tinted.GetInstanceID(), 0);
    }
    drawn[1]->GetTransform().SetLocalScale(Vector3f(2.0f, 0.5f, 1.0f));
    RendererObject viewer;
    Camera& camera = MakeCamera(viewer);

    std::vector<Image> images;
    std::vector<int> batches;
    for (bool batching : {true, false})
    {
        SetBuildEnablesDynamicBatching(batching);
        const int before = m_Device->GetFrameStats().counters.dynamicBatches.calls;
        images.push_back(DrawAndRead(camera, batching ? "batched-quads.png" : "single-quads.png"));
        batches.push_back(m_Device->GetFrameStats().counters.dynamicBatches.calls - before);
    }
    SetBuildEnablesDynamicBatching(true);
    EXPECT_EQ((std::vector<int>{1, 0}), batches);
    EXPECT_EQ(0, std::memcmp(images[0].GetImageData(), images[1].GetImageData(),
                             static_cast<size_t>(kGLESDrawingSize) * kGLESDrawingSize * 4));
}
