// Skinning by transform feedback: pose buffers and their methods, the
// generated programs and their cache, and skinned positions read back from
// the GPU compared with the same skinning done on the CPU.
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

namespace
{
constexpr float kPositionTolerance = 1e-4f;

// Four bones: translations and a scale, so each bone moves a vertex differently.
std::vector<Matrix4x4f> MakeBones(int count)
{
    std::vector<Matrix4x4f> bones(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        bones[static_cast<size_t>(i)].SetTRS(Vector3f(0.1f * float(i), -0.2f * float(i), 0.05f),
                                            Quaternionf(0, 0, 0, 1), Vector3f(1.0f + 0.25f * float(i), 1, 1));
    }
    return bones;
}

struct BoneWeights4
{
    float weights[4];
    int32_t indices[4];
};
}  // namespace

class TransformFeedbackSkinningTest : public GLESDeviceTest<kGLESLevel30>
{
protected:
    void SetUp() override
    {
        GLESDeviceTest<kGLESLevel30>::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedCaps = GetDeviceCaps();
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            ReleaseSkinningPrograms();
            for (VertexBuffer* buffer : m_Buffers)
                m_Device->DeleteVertexBuffer(buffer);
            for (GPUSkinPoseBuffer* pose : m_Poses)
                m_Device->DeleteGPUSkinPoseBuffer(pose);
            GetDeviceCaps() = m_SavedCaps;
        }
        GLESDeviceTest<kGLESLevel30>::TearDown();
    }
    TransformFeedbackSkinPoseBuffer* NewPose()
    {
        GPUSkinPoseBuffer* pose = m_Device->CreateGPUSkinPoseBuffer();
        m_Poses.push_back(pose);
        return static_cast<TransformFeedbackSkinPoseBuffer*>(pose);
    }
    VertexBuffer* NewBuffer(size_t bytes, const void* data)
    {
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(buffer, kGfxBufferUsageDynamic, 0, bytes, data, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // Forces the method choice: the uniform array holds `uniformBones` bones
    // and uniform blocks are used or not.
    void LimitMethods(int uniformBones, bool uniformBlocks)
    {
        GetDeviceCaps().gles.maxVertexUniformComponents = (uniformBones * 3 + 10) * 4;
        GetDeviceCaps().gles.useUniformBuffers = uniformBlocks;
    }
    // Skins the vertices with the pose on the GPU and reads the positions back.
    std::vector<Vector3f> SkinPositions(TransformFeedbackSkinPoseBuffer& pose, const std::vector<Vector3f>& positions,
                                        const void* boneData, size_t boneBytes, int bonesPerVertex)
    {
        const size_t bytes = positions.size() * sizeof(Vector3f);
        VertexStreamSource source;
        source.buffer = NewBuffer(bytes, positions.data());
        source.stride = sizeof(Vector3f);
        VertexBuffer* bones = NewBuffer(boneBytes, boneData);
        VertexBuffer* destination = NewBuffer(bytes, nullptr);
        m_Device->SkinOnGPU(source, bones, &pose, destination, static_cast<int>(positions.size()), bonesPerVertex,
                            kSkinChannelPosition, true);
        const std::vector<uint8_t> raw =
            ReadBackDataBuffer(*static_cast<VertexBufferGLES*>(destination)->GetDataBuffer(), static_cast<int>(bytes));
        std::vector<Vector3f> skinned(positions.size());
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
    UniformBufferTFMethod method;
    ASSERT_NE(nullptr, method.GetWritePointer(kOddBoneCount * kTFFloatsPerBone));
    method.Upload();
    const DataBufferGLES* first = method.GetBuffer();
    ASSERT_NE(nullptr, method.GetWritePointer(kOddBoneCount * kTFFloatsPerBone));
    method.Upload();
    // Never drawn with, the first buffer went back to the pool and is the one handed out again.
    EXPECT_EQ(first, method.GetBuffer());
}

TEST_F(TransformFeedbackSkinningTest, MethodChangeBuildsANewProgram)
{
    LimitMethods(12, false);
    TransformFeedbackSkinPoseBuffer* pose = NewPose();
    const std::vector<Matrix4x4f> bones = MakeBones(16);
    const std::vector<Vector3f> positions = {Vector3f(1, 2, 3)};
    const int32_t index = 0;
    m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 8);
    ASSERT_EQ(kTFMethodUniformArray, pose->GetMethod()->GetKind());
    SkinPositions(*pose, positions, &index, sizeof(index), 1);
    EXPECT_EQ(1, GetCachedSkinningProgramCount());

    // Sixteen bones no longer fit the uniform array: the texture method takes over.
    m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 16);
    ASSERT_EQ(kTFMethodTexture, pose->GetMethod()->GetKind());
    SkinPositions(*pose, positions, &index, sizeof(index), 1);
    EXPECT_EQ(2, GetCachedSkinningProgramCount());
    EXPECT_EQ(0, GetQueuedSkinningRequestCount());
}

TEST_F(TransformFeedbackSkinningTest, OneBonePerVertexDeclaresNoWeights)
{
    const std::string one = GenerateSkinningVertexText(8, kTFMethodUniformArray, 1, kSkinChannelPosition);
    EXPECT_NE(std::string::npos, one.find("layout(location=4) in int in_boneIndices;\n"));
    EXPECT_NE(std::string::npos, one.find(" mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"));
    EXPECT_EQ(std::string::npos, one.find("in_boneWeights"));

    const std::string four = GenerateSkinningVertexText(16, kTFMethodUniformBuffer, 4,
                                                         kSkinChannelPosition | kSkinChannelNormal | kSkinChannelTangent);
    EXPECT_EQ(0u, four.find("#version 300 es\n\nconst int max_bone_count = 16;\n"));
    EXPECT_NE(std::string::npos, four.find("layout(location=5) in vec4  in_boneWeights;\n"));
    EXPECT_NE(std::string::npos, four.find("layout(location=3) in vec4 in_tangent;\n"));
    EXPECT_NE(std::string::npos, four.find("uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"));
    EXPECT_NE(std::string::npos,
              four.find("\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * "
                        "in_boneWeights[3] ;\n "));
}

TEST_F(TransformFeedbackSkinningTest, SkinnedPositionsMatchCpuSkinningForEveryMethod)
{
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0.5f),
                                             Vector3f(-1, 2, 3)};
    const std::vector<BoneWeights4> weights = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                               {{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}},
                                               {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}},
                                               {{0.7f, 0.3f, 0, 0}, {3, 1, 0, 0}}};
    const std::vector<Matrix4x4f> bones = MakeBones(4);
    std::vector<Vector3f> expected;
    for (size_t v = 0; v < positions.size(); ++v)
    {
        Vector3f sum(0, 0, 0);
        for (int i = 0; i < 4; ++i)
            sum += bones[static_cast<size_t>(weights[v].indices[i])].MultiplyPoint3(positions[v]) * weights[v].weights[i];
        expected.push_back(sum);
    }
    struct Method
    {
        int uniformBones;
        bool uniformBlocks;
        TFMethodKind kind;
    };
    for (const Method& method : {Method{82, false, kTFMethodUniformArray}, Method{4, true, kTFMethodUniformBuffer},
                                 Method{4, false, kTFMethodTexture}})
    {
        LimitMethods(method.uniformBones, method.uniformBlocks);
        TransformFeedbackSkinPoseBuffer* pose = NewPose();
        m_Device->UpdateSkinPoseBuffer(pose, bones.data(), 4);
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

TEST(TransformFeedbackSkinning, BoneIndicesBeyondThePoseAreRefused)
{
    const int32_t single[3] = {0, 7, 3};
    EXPECT_TRUE(BoneIndicesFitPose(single, 3, 1, 8));
    EXPECT_FALSE(BoneIndicesFitPose(single, 3, 1, 7));
    const int32_t negative[1] = {-1};
    EXPECT_FALSE(BoneIndicesFitPose(negative, 1, 1, 8));
    const BoneWeights4 four[2] = {{{1, 0, 0, 0}, {0, 1, 2, 3}}, {{1, 0, 0, 0}, {0, 1, 2, 9}}};
    EXPECT_TRUE(BoneIndicesFitPose(four, 1, 4, 4));
    EXPECT_FALSE(BoneIndicesFitPose(four, 2, 4, 4));
    EXPECT_FALSE(BoneIndicesFitPose(nullptr, 1, 4, 4));
}
