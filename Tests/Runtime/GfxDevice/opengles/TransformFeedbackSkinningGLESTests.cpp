// Skinning by transform feedback: pose buffers and their methods, the
// generated programs and their cache, and skinned positions read back from
// the GPU compared with the same skinning done on the CPU, and a mesh drawn
// from the skinned buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/TFMethodsGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Tests/Runtime/GfxDevice/opengles/BufferPoolTestFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/OffscreenDrawGLES.h"

namespace
{
// An absolute bound on each component, so x, y and z must each match the CPU result this closely.
constexpr float kPositionTolerance = 1e-4f;

// Four bones: translations and a scale, so each bone moves a vertex differently.
std::vector<Matrix4x4f> MakeBones(int count)
{
    std::vector<Matrix4x4f> bones(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // Bone i scales x by 1 + 0.25 * i and then translates, so bone 1 takes (1, 0, 0) to (1.35,
        // -0.2, 0.05) and bone 2 takes it to (1.7, -0.4, 0.05). Bone 0 is not the identity either:
        // it lifts z by 0.05.
        bones[static_cast<size_t>(i)].SetTRS(Vector3f(0.1f * float(i), -0.2f * float(i), 0.05f),
                                            Quaternionf(0, 0, 0, 1), Vector3f(1.0f + 0.25f * float(i), 1, 1));
    }
    return bones;
}

// One vertex's influences. The tests upload arrays of this struct as raw bytes, 32 per vertex with
// the four weights before the four indices, and also hand them to BoneIndicesFitPose, so the
// member order and types are part of the format and not free to change.
struct BoneWeights4
{
    float weights[4];
    int32_t indices[4];
};

// The positions skinned on the CPU: each vertex's bones' transforms, weighted.
std::vector<Vector3f> SkinOnCPU(const std::vector<Matrix4x4f>& bones, const std::vector<Vector3f>& positions,
                                const std::vector<BoneWeights4>& weights)
{
    std::vector<Vector3f> skinned;
    for (size_t v = 0; v < positions.size(); ++v)
    {
        Vector3f sum(0, 0, 0);
        // All four slots are summed, including those with weight zero, so an unused slot must
        // still hold an index inside the bones vector. The weights are used as given and not
        // normalised; they have to add up to 1 for a sensible position.
        for (int i = 0; i < 4; ++i)
            sum += bones[static_cast<size_t>(weights[v].indices[i])].MultiplyPoint3(positions[v]) * weights[v].weights[i];
        skinned.push_back(sum);
    }
    return skinned;
}
}  // namespace

// Runs each test against an ES 3.0 level device and owns what the test creates: buffers and poses
// from the helpers are recorded and deleted in TearDown, so tests never delete them. Tests may
// edit the global device caps freely, because they are put back afterwards.
class TransformFeedbackSkinningTest : public GLESDeviceTest<kGLESLevel30>
{
protected:
    void SetUp() override
    {
        GLESDeviceTest<kGLESLevel30>::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        // Copied before a test can call LimitMethods or write to the caps itself.
        m_SavedCaps = GetDeviceCaps();
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            // Programs, buffers and poses are all released while m_Device is still there, ahead of
            // the base TearDown. Releasing the programs also matters to
            // MethodChangeBuildsANewProgram, which expects exact cache counts.
            ReleaseSkinningPrograms();
            for (VertexBuffer* buffer : m_Buffers)
                m_Device->DeleteVertexBuffer(buffer);
            for (GPUSkinPoseBuffer* pose : m_Poses)
                m_Device->DeleteGPUSkinPoseBuffer(pose);
            // GetDeviceCaps returns a reference to shared state, so without this a test's lowered
            // limits would choose the methods of the tests after it.
            GetDeviceCaps() = m_SavedCaps;
        }
        GLESDeviceTest<kGLESLevel30>::TearDown();
    }
    TransformFeedbackSkinPoseBuffer* NewPose()
    {
        GPUSkinPoseBuffer* pose = m_Device->CreateGPUSkinPoseBuffer();
        m_Poses.push_back(pose);
        // The cast is unchecked: it relies on this device creating transform feedback pose
        // buffers.
        return static_cast<TransformFeedbackSkinPoseBuffer*>(pose);
    }
    VertexBuffer* NewBuffer(size_t bytes, const void* data)
    {
        // A null data pointer is used for skinning destinations, whose contents come from the GPU
        // pass and not from the CPU.
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateReplace, bytes, data, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // Forces the method choice: the uniform array holds `uniformBones` bones
    // and uniform blocks are used or not.
    void LimitMethods(int uniformBones, bool uniformBlocks)
    {
        // The inverse of the bone limit formula: three vec4 per bone plus ten others, four
        // components each. For 12 bones this gives (36 + 10) * 4 = 184, and back again (184 / 4 -
        // 10) / 3 = 12. Call it before UpdateSkinPoseBuffer, since the tests find the method
        // already chosen once that returns.
        GetDeviceCaps().gles.maxVertexUniformComponents = (uniformBones * 3 + 10) * 4;
        GetDeviceCaps().gles.useUniformBuffers = uniformBlocks;
    }
    // Skins the vertices with the pose on the GPU into a new buffer of positions.
    VertexBuffer* SkinOnGPU(TransformFeedbackSkinPoseBuffer& pose, const std::vector<Vector3f>& positions,
                            const void* boneData, size_t boneBytes, int bonesPerVertex)
    {
        const size_t bytes = positions.size() * sizeof(Vector3f);
        VertexStreamSource source;
        source.buffer = NewBuffer(bytes, positions.data());
        source.stride = sizeof(Vector3f);
        // Per-vertex bone indices, with weights when there are four bones per vertex, not the
        // matrices. Those must already be in the pose through an earlier UpdateSkinPoseBuffer.
        VertexBuffer* bones = NewBuffer(boneBytes, boneData);
        VertexBuffer* destination = NewBuffer(bytes, nullptr);
        m_Device->SkinOnGPU(source, bones, &pose, destination, static_cast<int>(positions.size()), bonesPerVertex,
                            kSkinChannelPosition, true);
        return destination;
    }
    // Skins the vertices with the pose on the GPU and reads the positions back.
    std::vector<Vector3f> SkinPositions(TransformFeedbackSkinPoseBuffer& pose, const std::vector<Vector3f>& positions,
                                        const void* boneData, size_t boneBytes, int bonesPerVertex)
    {
        const size_t bytes = positions.size() * sizeof(Vector3f);
        VertexBuffer* destination = SkinOnGPU(pose, positions, boneData, boneBytes, bonesPerVertex);
        const std::vector<uint8_t> raw =
            ReadBackDataBuffer(*static_cast<VertexBufferGLES*>(destination)->GetDataBuffer(), static_cast<int>(bytes));
        std::vector<Vector3f> skinned(positions.size());
        // The copy happens only when the read back gave exactly the expected number of bytes, so
        // memcpy cannot run past the end of raw.
        if (raw.size() == bytes)
            std::memcpy(skinned.data(), raw.data(), bytes);
        return skinned;
    }

    DeviceCaps m_SavedCaps;
    std::vector<VertexBuffer*> m_Buffers;
    std::vector<GPUSkinPoseBuffer*> m_Poses;
};

TEST_F(TransformFeedbackSkinningTest, NewPoseBufferHoldsNoBonesAndNoMethod)
{
    TransformFeedbackSkinPoseBuffer* pose = NewPose();
    ASSERT_NE(nullptr, pose);
    EXPECT_EQ(0, pose->GetBoneCount());
    EXPECT_EQ(nullptr, pose->GetMethod());
}

TEST_F(TransformFeedbackSkinningTest, BoneCountsRoundUpToEight)
{
    struct Case
    {
        int bones;
        int stored;
    };
    // The cases cover rounding up from below, an exact multiple that stays as it is, and one bone
    // past a multiple moving on to the next eight.
    for (const Case& c : {Case{5, 8}, Case{8, 8}, Case{9, 16}})
    {
        TransformFeedbackSkinPoseBuffer* pose = NewPose();
        const std::vector<Matrix4x4f> bones = MakeBones(c.bones);
        m_Device->UpdateSkinPoseBuffer(pose, bones.data(), c.bones);
        EXPECT_EQ(c.stored, pose->GetBoneCount()) << c.bones << " bones";
    }
}

TEST_F(TransformFeedbackSkinningTest, UniformArrayHoldsFewerBonesThanItsLimit)
{
    // 1024 components: (1024 / 4 - 10) / 3 = 82 bones.
    GetDeviceCaps().gles.maxVertexUniformComponents = 1024;
    EXPECT_EQ(82, GetUniformTFMethodBoneLimit());
    struct Case
    {
        int bones;
        bool uniformArray;
    };
    // Both counts are multiples of eight, so rounding leaves them alone and they fall either side
    // of the limit of 82. A pose of 81 bones would be stored as 88. Above the limit the test only
    // asks for some other method, not for a particular one.
    for (const Case& c : {Case{80, true}, Case{88, false}})
    {
        TransformFeedbackSkinPoseBuffer* pose = NewPose();
        const std::vector<Matrix4x4f> bones = MakeBones(c.bones);
        m_Device->UpdateSkinPoseBuffer(pose, bones.data(), c.bones);
        ASSERT_NE(nullptr, pose->GetMethod());
        EXPECT_EQ(c.uniformArray, pose->GetMethod()->GetKind() == kTFMethodUniformArray) << c.bones << " bones";
    }
}

TEST_F(TransformFeedbackSkinningTest, UniformBufferMethodReturnsEveryBufferToThePool)
{
    // A size no other test's buffer shares, so the pool's only fit is ours.
    constexpr int kOddBoneCount = 333;
    // In a process's first frames a buffer never drawn with still counts as
    // in flight; step past them so the outcome does not depend on which
    // tests ran before.
    for (uint32_t frame = 0; frame < kDataBufferFramesInFlight; ++frame)
        BufferManagerGLES::Get().EndOfFrame();
    // Used directly, without a pose or a draw, so the two uploads below are the only use its
    // buffers get.
    UniformBufferTFMethod method;
    ASSERT_NE(nullptr, method.GetWritePointer(kOddBoneCount * kTFFloatsPerBone));
    method.Upload();
    // Kept only to compare addresses; nothing reads through it once the method has given the
    // buffer up.
    const DataBufferGLES* first = method.GetBuffer();
    ASSERT_NE(nullptr, method.GetWritePointer(kOddBoneCount * kTFFloatsPerBone));
    method.Upload();
    // Never drawn with, the first buffer went back to the pool and is the one handed out again.
    EXPECT_EQ(first, method.GetBuffer());
}

TEST_F(TransformFeedbackSkinningTest, MethodChangeBuildsANewProgram)
{
    // With room for 12 bones, a pose of 8 fits the uniform array and one of 16 does not. Uniform
    // blocks are off, which leaves the texture method for the larger pose.
    LimitMethods(12, false);
    TransformFeedbackSkinPoseBuffer* pose = NewPose();
    const std::vector<Matrix4x4f> bones = MakeBones(16);
    const std::vector<Vector3f> positions = {Vector3f(1, 2, 3)};
    // With one bone per vertex the bone data is a single int for each vertex, with no weights, so
    // this one value is the whole buffer.
    const int32_t index = 0;
    m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 8);
    ASSERT_EQ(kTFMethodUniformArray, pose->GetMethod()->GetKind());
    // The positions are ignored here: the call is made because skinning is what gets the program
    // built. The exact count after it needs the cache to have been empty when the test began.
    SkinPositions(*pose, positions, &index, sizeof(index), 1);
    EXPECT_EQ(1, GetCachedSkinningProgramCount());

    // Sixteen bones no longer fit the uniform array: the texture method takes over.
    m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 16);
    ASSERT_EQ(kTFMethodTexture, pose->GetMethod()->GetKind());
    SkinPositions(*pose, positions, &index, sizeof(index), 1);
    EXPECT_EQ(2, GetCachedSkinningProgramCount());
    // Nothing is left waiting, so both skinning requests had been carried out by this point.
    EXPECT_EQ(0, GetQueuedSkinningRequestCount());
}

TEST_F(TransformFeedbackSkinningTest, OneBonePerVertexDeclaresNoWeights)
{
    // The expected strings are matched character for character, including tabs and spaces, so a
    // change of formatting in the generator fails this test even when the shader means the same.
    const std::string one = GenerateSkinningVertexText(8, kTFMethodUniformArray, 1, kSkinChannelPosition);
    EXPECT_NE(std::string::npos, one.find("layout(location=4) in int in_boneIndices;\n"));
    EXPECT_NE(std::string::npos, one.find(" mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"));
    EXPECT_EQ(std::string::npos, one.find("in_boneWeights"));

    const std::string four = GenerateSkinningVertexText(16, kTFMethodUniformBuffer, 4,
                                                         kSkinChannelPosition | kSkinChannelNormal | kSkinChannelTangent);
    // Comparing with 0 requires the text to begin with this string, whereas the other checks
    // accept a match anywhere. GLSL ES 3.00 needs its version directive ahead of everything else
    // in the source.
    EXPECT_EQ(0u, four.find("#version 300 es\n\nconst int max_bone_count = 16;\n"));
    EXPECT_NE(std::string::npos, four.find("layout(location=5) in vec4  in_boneWeights;\n"));
    EXPECT_NE(std::string::npos, four.find("layout(location=3) in vec4 in_tangent;\n"));
    // Each bone takes three vec4, so 16 bones make an array of 48.
    EXPECT_NE(std::string::npos, four.find("uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"));
    // The fourth bone is added only when its weight is above zero, so an unused slot skips its
    // matrix fetch.
    EXPECT_NE(std::string::npos,
              four.find("\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * "
                        "in_boneWeights[3] ;\n "));
}

TEST_F(TransformFeedbackSkinningTest, SkinnedPositionsMatchCpuSkinningForEveryMethod)
{
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0.5f),
                                             Vector3f(-1, 2, 3)};
    // One bone, an even pair, four equal shares and an uneven pair, each adding up to 1. For the
    // second vertex, (1, 0, 0), bones 1 and 2 give (1.35, -0.2, 0.05) and (1.7, -0.4, 0.05), so
    // the expected position is (1.525, -0.3, 0.05).
    const std::vector<BoneWeights4> weights = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                               {{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}},
                                               {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}},
                                               {{0.7f, 0.3f, 0, 0}, {3, 1, 0, 0}}};
    const std::vector<Matrix4x4f> bones = MakeBones(4);
    const std::vector<Vector3f> expected = SkinOnCPU(bones, positions, weights);
    struct Method
    {
        int uniformBones;
        bool uniformBlocks;
        TFMethodKind kind;
    };
    // Four bones are stored as eight, which fits a limit of 82 but not one of 4. The last two rows
    // therefore rule out the uniform array, and the uniform block flag decides between the buffer
    // and the texture.
    for (const Method& method : {Method{82, false, kTFMethodUniformArray}, Method{4, true, kTFMethodUniformBuffer},
                                 Method{4, false, kTFMethodTexture}})
    {
        LimitMethods(method.uniformBones, method.uniformBlocks);
        TransformFeedbackSkinPoseBuffer* pose = NewPose();
        m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 4);
        // Without this check a wrong choice of method could still produce correct positions, and
        // the intended one would go untested.
        ASSERT_EQ(method.kind, pose->GetMethod()->GetKind());
        const std::vector<Vector3f> skinned =
            SkinPositions(*pose, positions, weights.data(), weights.size() * sizeof(BoneWeights4), 4);
        for (size_t v = 0; v < positions.size(); ++v)
        {
            EXPECT_NEAR(expected[v].x, skinned[v].x, kPositionTolerance) << "method " << method.kind << " vertex " << v;
            EXPECT_NEAR(expected[v].y, skinned[v].y, kPositionTolerance) << "method " << method.kind << " vertex " << v;
            EXPECT_NEAR(expected[v].z, skinned[v].z, kPositionTolerance) << "method " << method.kind << " vertex " << v;
        }
    }
}

// A plain TEST without the device fixture, as the check runs on CPU arrays alone. The arguments
// after the data are the vertex count, the bones per vertex and the pose's bone count.
TEST(TransformFeedbackSkinning, BoneIndicesBeyondThePoseAreRefused)
{
    // The highest index is 7, so the data fits a pose of 8 bones but not one of 7: an index must
    // be below the count, not equal to it.
    const int32_t single[3] = {0, 7, 3};
    EXPECT_TRUE(BoneIndicesFitPose(single, 3, 1, 8));
    EXPECT_FALSE(BoneIndicesFitPose(single, 3, 1, 7));
    const int32_t negative[1] = {-1};
    EXPECT_FALSE(BoneIndicesFitPose(negative, 1, 1, 8));
    // The index 9 sits in a slot of weight zero and is refused all the same, so the weights do not
    // excuse a bad index. With a vertex count of 1 the second entry is not considered and the data
    // passes.
    const BoneWeights4 four[2] = {{{1, 0, 0, 0}, {0, 1, 2, 3}}, {{1, 0, 0, 0}, {0, 1, 2, 9}}};
    EXPECT_TRUE(BoneIndicesFitPose(four, 1, 4, 4));
    EXPECT_FALSE(BoneIndicesFitPose(four, 2, 4, 4));
    EXPECT_FALSE(BoneIndicesFitPose(nullptr, 1, 4, 4));
}

namespace
{
constexpr int kSkinImageSize = 32;
// Positions pass through unchanged with w = 1, so mesh coordinates are clip coordinates and
// StripCoversAround can compare them with pixels directly.
const char* const kFlatVertex = "#version 300 es\n"
                                "layout(location=0) in vec3 in_vertex;\n"
                                "void main() { gl_Position = vec4(in_vertex, 1.0); }\n";
const char* const kFlatFragment = "#version 300 es\n"
                                  "precision mediump float;\n"
                                  "out vec4 color;\n"
                                  "void main() { color = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// Whether a point lies in one of a triangle strip's triangles (edges included).
bool StripCovers(const std::vector<Vector3f>& strip, float x, float y)
{
    // The cross product of the edge a to b with the vector from a to the point: positive on the
    // left of the edge, negative on the right and zero on its line. Only x and y count.
    const auto side = [x, y](const Vector3f& a, const Vector3f& b) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    // Each vertex from the third on closes a triangle with the two before it, so six vertices make
    // four triangles and fewer than three cover nothing.
    for (size_t i = 2; i < strip.size(); ++i)
    {
        const float ab = side(strip[i - 2], strip[i - 1]);
        const float bc = side(strip[i - 1], strip[i]);
        const float ca = side(strip[i], strip[i - 2]);
        // Both sign patterns are accepted because the winding alternates from one strip triangle
        // to the next.
        if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0))
            return true;
    }
    return false;
}

// Covered or not at the pixel's centre and one pixel either way, so pixels on
// an edge, where rasterisation rules decide, are left out: +1 all covered,
// -1 none, 0 mixed.
int StripCoversAround(const std::vector<Vector3f>& strip, int px, int py)
{
    // The image spans -1 to 1, so a pixel is 2 / 32 = 0.0625 wide and the centre of pixel 0 lies
    // at -0.96875. Row 0 is the lowest y, which the rows read back from the target must match.
    const float pixel = 2.0f / float(kSkinImageSize);
    const float cx = -1.0f + (float(px) + 0.5f) * pixel;
    const float cy = -1.0f + (float(py) + 0.5f) * pixel;
    int covered = 0;
    const float offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets)
        covered += StripCovers(strip, cx + offset[0] * pixel, cy + offset[1] * pixel) ? 1 : 0;
    return covered == 5 ? 1 : (covered == 0 ? -1 : 0);
}
}  // namespace

TEST_F(TransformFeedbackSkinningTest, SkinnedBufferDrawsTheBentMesh)
{
    // A vertical strip of three rows: the lowest row stays on bone 0, the top
    // row follows bone 1 to the right and the middle row is shared half and half.
    const std::vector<Vector3f> positions = {Vector3f(-0.6f, -0.8f, 0), Vector3f(-0.1f, -0.8f, 0),
                                             Vector3f(-0.6f, 0.0f, 0),  Vector3f(-0.1f, 0.0f, 0),
                                             Vector3f(-0.6f, 0.8f, 0),  Vector3f(-0.1f, 0.8f, 0)};
    // Each row has one set of weights for its two vertices. The left middle vertex (-0.6, 0) goes
    // half to itself and half to (0.7, -0.1), ending at (0.05, -0.05). The right top vertex ends
    // at (1.2, 0.7), beyond the image's right edge, so part of the mesh is clipped.
    const BoneWeights4 lower{{1, 0, 0, 0}, {0, 0, 0, 0}};
    const BoneWeights4 middle{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    const BoneWeights4 upper{{1, 0, 0, 0}, {1, 0, 0, 0}};
    const std::vector<BoneWeights4> weights = {lower, lower, middle, middle, upper, upper};
    std::vector<Matrix4x4f> bones(2);
    bones[0].SetIdentity();
    bones[1].SetTRS(Vector3f(1.3f, -0.1f, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    const std::vector<Vector3f> cpuSkinned = SkinOnCPU(bones, positions, weights);

    TransformFeedbackSkinPoseBuffer* pose = NewPose();
    // LimitMethods is not called in this test, so the device's own caps choose the method.
    m_Device->UpdateSkinPoseBuffer(pose, bones.data(), static_cast<int>(bones.size()));
    VertexBuffer* skinned = SkinOnGPU(*pose, positions, weights.data(), weights.size() * sizeof(BoneWeights4), 4);

    OffscreenDrawGLES target(*m_Api, kSkinImageSize);
    const uint32_t program = target.BuildProgram(kFlatVertex, kFlatFragment);
    ASSERT_NE(0u, program);
    // The transform feedback output is the draw's vertex buffer, on the
    // context's own vertex array as the device's draws are.
    m_Api->SetVertexAttribute(0, static_cast<VertexBufferGLES*>(skinned)->GetDataBuffer()->GetBuffer(),
                              kGLAttributeFloat, 3, kVertexFormatFloat, sizeof(Vector3f), 0);
    m_Api->UseProgram(program, false);
    m_Api->SetCullMode(0);
    target.SetViewport();
    // Green is zero in the background and full in kFlatFragment, so that one channel tells mesh
    // from background.
    const float black[4] = {0, 0, 0, 1};
    m_Api->Clear(GL_COLOR_BUFFER_BIT, black, 0, 1.0f);
    m_Api->DrawArrays(kPrimitiveTriangleStrip, 0, static_cast<int>(positions.size()), 1);

    const std::vector<uint8_t> pixels = target.ReadBack("moxel-skinned-mesh.png");
    bool bindPoseUncovered = false;
    for (int y = 0; y < kSkinImageSize; ++y)
    {
        for (int x = 0; x < kSkinImageSize; ++x)
        {
            const int expected = StripCoversAround(cpuSkinned, x, y);
            // Pixels near an edge may go either way under the rasterisation rules, so they are not
            // compared at all.
            if (expected == 0)
                continue;
            // Where the bind pose lay and the skinned mesh does not, the background shows.
            bindPoseUncovered |= expected < 0 && StripCoversAround(positions, x, y) > 0;
            // Four bytes per pixel, row by row, with green second: pixel (3, 2) is at (2 * 32 + 3)
            // * 4 + 1 = 269.
            const uint8_t green = pixels[static_cast<size_t>((y * kSkinImageSize + x) * 4) + 1];
            EXPECT_EQ(expected > 0 ? 255 : 0, green) << x << "," << y;
        }
    }
    // Worked out from the CPU positions alone, not from the image. It checks that the chosen pose
    // can tell a skinned mesh from one drawn in its bind pose.
    EXPECT_TRUE(bindPoseUncovered) << "the pose must move the mesh off part of its bind pose";
}
