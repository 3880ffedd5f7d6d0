/*
 * Skins meshes on the GPU by drawing their vertices as points through a generated vertex program
 * whose outputs are captured into the destination buffer. UpdatePoseBuffer must fill a pose first,
 * since it creates the method that stores the bone rows and SkinOnGPU queues nothing for a pose
 * without one. SkinOnGPU finds or builds the program at once but leaves the draw in a queue until
 * a call with the flush flag runs everything waiting. The program cache, the shared fragment
 * shader and the queue are file-wide state that ReleaseSkinningPrograms empties together.
 */
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

#include <algorithm>
#include <map>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TFMethodsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Matrix4x4.h"

namespace
{
constexpr int kBoneRounding = 8;
constexpr int kSkinBoneTextureUnit = 0;

// Attribute locations of the generated program.
enum SkinLocation : int
{
    kLocationPosition = 0,
    kLocationNormal = 2,
    kLocationTangent = 3,
    kLocationBoneIndices = 4,
    kLocationBoneWeights = 5,
};

// OpenGL ES links a program only when it has a fragment shader, so the skinning programs share
// this one; with rasterisation discarded it never runs.
const char* const kFragmentText =
    "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

struct ProgramEntry
{
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    // Uniform location of the bone array or sampler, but for the uniform-buffer method the index
    // of its block. It is passed to the method's Bind.
    int boneLocation = -1;
};

// The pointers own nothing: pose, buffers and program entry must stay alive until the queue has
// run or been cleared. The program is fixed when the request is queued while the method is read
// from the pose when it runs, so the pose must keep its bone count and method kind in between.
struct Request
{
    VertexStreamSource source;
    const ProgramEntry* entry;
    VertexBufferGLES* destination;
    TransformFeedbackSkinPoseBuffer* pose;
    VertexBufferGLES* boneData;
    int vertexCount;
    int bonesPerVertex;
    uint32_t channelMask;
};

// Inserting into a std::map does not move existing elements, so queued requests can keep pointers
// to entries while further programs are built.
std::map<uint64_t, ProgramEntry> g_Programs;
uint32_t g_FragmentShader = 0;
// Ordered by program, so the requests of one program run one after another.
std::multimap<int32_t, Request> g_Queue;

// Packs the four inputs into separate bit ranges: the mask below bit 16, bones per vertex from bit
// 16, kind from bit 19, bone count from bit 25. With 8 bones, 4 per vertex and mask 0x83, the
// parts besides the kind are 0x10000000 + 0x40000 + 0x83. A mask reaching bit 16 would run into
// the next range.
uint64_t ProgramKey(int boneCount, int kind, int bonesPerVertex, uint32_t channelMask)
{
    return (static_cast<uint64_t>(boneCount) << 25) + (static_cast<uint64_t>(kind) << 19) +
           (static_cast<uint64_t>(bonesPerVertex) << 16) + channelMask;
}

// The largest bone count some method holds, so a pose never asks for more.
int MaxStorableBones()
{
    // The uniform limit is exclusive in ChooseMethod, hence the minus one. A bone takes 48 bytes
    // in a uniform block: three rows of four 4-byte floats. The texture method spends one texture
    // row on each bone, so the texture size bounds it.
    const int limit = std::max({GetUniformTFMethodBoneLimit() - 1,
                                UniformBufferTFMethodCanHold(0) ? GetDeviceCaps().gles.maxUniformBlockSize / 48 : 0,
                                GetDeviceCaps().maxTextureSize});
    // Rounds down, so that a clamped count is still a multiple of 8: a limit of 1023 gives 1016.
    return limit / kBoneRounding * kBoneRounding;
}

// Tries plain uniforms, then a uniform buffer, and falls back to a texture without a check;
// UpdatePoseBuffer has already clamped the count by then. The caller owns the result and frees it
// with DestroyMethod.
TFMethod* ChooseMethod(int boneCount)
{
    if (boneCount < GetUniformTFMethodBoneLimit())
        return LabelNewObject<UniformTFMethod>(kMemGfxDeviceId);
    if (UniformBufferTFMethodCanHold(boneCount))
        return LabelNewObject<UniformBufferTFMethod>(kMemGfxDeviceId);
    return LabelNewObject<TextureTFMethod>(kMemGfxDeviceId);
}

void DestroyMethod(TFMethod*& method)
{
    if (method != nullptr)
        LabelDeleteObject(method, kMemGfxDeviceId);
    method = nullptr;
}

// Returns a cached entry or builds one, and null on a compile or link failure. Failures are not
// cached, so the next request with the same key tries again.
const ProgramEntry* FindOrBuildProgram(GLDispatchGLES& api, int boneCount, const TFMethod& method, int bonesPerVertex,
                                       uint32_t channelMask)
{
    const uint64_t key = ProgramKey(boneCount, method.GetKind(), bonesPerVertex, channelMask);
    if (auto found = g_Programs.find(key); found != g_Programs.end())
        return &found->second;
    if (g_FragmentShader == 0)
    {
        uint32_t shader = api.CompileShader(kGLShaderFragment, kFragmentText);
        if (!api.CheckShader(shader))
        {
            LogError("ERROR: Unable to compile Transform Feedback fragment shader!\n");
            return nullptr;
        }
        g_FragmentShader = shader;
    }
    const std::string text = GenerateSkinningVertexText(boneCount, method.GetKind(), bonesPerVertex, channelMask);
    ProgramEntry entry;
    entry.vertexShader = api.CompileShader(kGLShaderVertex, text.c_str());
    if (!api.CheckShader(entry.vertexShader))
    {
        LogError("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    entry.program = api.CreateProgram(entry.vertexShader, 0, 0, 0, g_FragmentShader);
    const char* outputs[3];
    GLsizei outputCount = 0;
    if (channelMask & kSkinChannelPosition)
        outputs[outputCount++] = "out_pos";
    if (channelMask & kSkinChannelNormal)
        outputs[outputCount++] = "out_normal";
    if (channelMask & kSkinChannelTangent)
        outputs[outputCount++] = "out_tangent";
    // Captured outputs must be named before the link to take effect. Interleaved, they follow the
    // order of the array: position, normal and tangent make 12 + 12 + 16 = 40 bytes per vertex,
    // which the destination's layout has to match.
    api.gl.glTransformFeedbackVaryings(entry.program, outputCount, outputs, GL_INTERLEAVED_ATTRIBS);
    api.LinkProgram(entry.program);
    if (!api.CheckProgram(entry.program))
    {
        LogError("ERROR: Unable to link Transform Feedback shader!\n");
        api.DeleteShader(entry.vertexShader);
        return nullptr;
    }
    switch (method.GetKind())
    {
        case kTFMethodUniformBuffer:
        {
            const GLuint block = api.gl.glGetUniformBlockIndex(entry.program, "MtxBlock");
            // An absent block gives GL_INVALID_INDEX, which becomes -1 here, the same value as a
            // uniform that was not found.
            entry.boneLocation = static_cast<int>(block);
            if (block != GL_INVALID_INDEX)
                api.gl.glUniformBlockBinding(entry.program, block, 0);
            break;
        }
        case kTFMethodTexture:
            entry.boneLocation = api.gl.glGetUniformLocation(entry.program, "bones");
            // glUniform1i writes to the program in use, so the program is made current first. The
            // sampler's unit then stays with the program and need not be set per draw.
            api.UseProgram(entry.program, false);
            api.gl.glUniform1i(entry.boneLocation, kSkinBoneTextureUnit);
            break;
        default: entry.boneLocation = api.gl.glGetUniformLocation(entry.program, "bones"); break;
    }
    return &g_Programs.emplace(key, entry).first->second;
}

// Expects float channels packed from the start of the source vertex: position at 0, normal at 12,
// tangent after whichever of them are present, so at 24 with a normal and at 12 without.
void SetStreamAttributes(GLDispatchGLES& api, const Request& request)
{
    const auto* source = static_cast<VertexBufferGLES*>(request.source.buffer);
    const uint32_t vertices = source->GetDataBuffer() != nullptr ? source->GetDataBuffer()->GetBuffer() : 0;
    const int stride = static_cast<int>(request.source.stride);
    api.SetVertexAttribute(kLocationPosition, vertices, kGLAttributeFloat, 3, kVertexFormatFloat, stride, 0);
    const bool normal = (request.channelMask & kSkinChannelNormal) != 0;
    if (normal)
        api.SetVertexAttribute(kLocationNormal, vertices, kGLAttributeFloat, 3, kVertexFormatFloat, stride, 12);
    if (request.channelMask & kSkinChannelTangent)
        api.SetVertexAttribute(kLocationTangent, vertices, kGLAttributeFloat, 4, kVertexFormatFloat, stride,
                               normal ? 24 : 12);

    const uint32_t bones = request.boneData->GetDataBuffer() != nullptr ? request.boneData->GetDataBuffer()->GetBuffer() : 0;
    // Weights come before indices, and both are four bytes per bone: with four bones, 16 bytes of
    // weights, then indices at 16, stride 32. A single bone has an index and no weight. Indices
    // use integer mode because the program declares them as int or ivec inputs.
    switch (request.bonesPerVertex)
    {
        case 4:
            api.SetVertexAttribute(kLocationBoneWeights, bones, kGLAttributeFloat, 4, kVertexFormatFloat, 32, 0);
            api.SetVertexAttribute(kLocationBoneIndices, bones, kGLAttributeInteger, 4, kVertexFormatUInt32, 32, 16);
            break;
        case 2:
            api.SetVertexAttribute(kLocationBoneWeights, bones, kGLAttributeFloat, 2, kVertexFormatFloat, 16, 0);
            api.SetVertexAttribute(kLocationBoneIndices, bones, kGLAttributeInteger, 2, kVertexFormatUInt32, 16, 8);
            break;
        default:
            api.SetVertexAttribute(kLocationBoneIndices, bones, kGLAttributeInteger, 1, kVertexFormatUInt32, 4, 0);
            break;
    }
}

void RunQueue(DeviceStateGLES& state)
{
    GLDispatchGLES& api = *state.dispatch;
    api.Enable(kGLCapabilityRasterizerDiscard);
    for (auto& [program, request] : g_Queue)
    {
        VertexBufferGLES& destination = *request.destination;
        // Fresh storage when a draw may still read the old.
        destination.Update(destination.GetUsage(), destination.GetMode(), destination.GetSize(), nullptr);
        // Fetched only after Update, which may have replaced the storage; a destination left
        // without a buffer skips its own request and the rest still run.
        DataBufferGLES* output = destination.GetDataBuffer();
        if (output == nullptr)
            continue;
        api.BindTransformFeedbackBuffer(0, output->GetBuffer());
        SwitchProgram(state, request.entry->program, false, 0);
        TFMethod* method = request.pose->GetMethod();
        method->Bind(request.entry->boneLocation);
        SetStreamAttributes(api, request);
        // Points send each vertex through the program once and in order, so output vertex i is
        // source vertex i. Triangles would repeat shared vertices.
        api.DrawTransformFeedback(kPrimitivePoints, request.vertexCount);
        method->Unbind();
        output->MarkUpdated();
    }
    g_Queue.clear();
    api.Disable(kGLCapabilityRasterizerDiscard);
    api.BindUniformBuffer(0, 0);
    api.BindTransformFeedbackBuffer(0, 0);
}
}  // namespace

TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer() { DestroyMethod(m_Method); }

// Null matrices or a count of zero or less leave the pose as it was.
void UpdatePoseBuffer(TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* matrices, int boneCount)
{
    if (matrices == nullptr || boneCount <= 0)
        return;
    // 13 bones become (13 + 7) / 8 * 8 = 16, and 16 stays 16. Since the bone count is part of the
    // program key, rounding lets meshes of similar size share programs.
    int rounded = (boneCount + kBoneRounding - 1) / kBoneRounding * kBoneRounding;
    const int maximum = MaxStorableBones();
    if (rounded > maximum)
    {
        LogWarning("GPU skinning: the bone count exceeds what the device holds; extra bones are dropped.");
        rounded = maximum;
    }
    // The method is kept while it can hold the new count, and replaced through ChooseMethod
    // otherwise.
    if (rounded != pose.m_BoneCount && pose.m_Method != nullptr && !pose.m_Method->CanHold(rounded))
        DestroyMethod(pose.m_Method);
    pose.m_BoneCount = rounded;
    if (pose.m_Method == nullptr)
        pose.m_Method = ChooseMethod(rounded);
    float* rows = pose.m_Method->GetWritePointer(rounded * kTFFloatsPerBone);
    if (rows == nullptr)
        return;
    // With 13 bones rounded to 16, the last three slots are not written here; after clamping, the
    // smaller rounded count keeps the loop inside the storage.
    const int written = std::min(rounded, boneCount);
    for (int bone = 0; bone < written; ++bone)
    {
        const float* m = matrices[bone].m_Data;
        for (int row = 0; row < 3; ++row)
        {
            // Transposes the column-major matrix into its top three rows: row 0 takes elements 0,
            // 4, 8 and 12, which puts the translation in the fourth component. The constant last
            // row is not stored; the vertex text adds it back.
            float* out = rows + bone * kTFFloatsPerBone + row * 4;
            out[0] = m[row];
            out[1] = m[row + 4];
            out[2] = m[row + 8];
            out[3] = m[row + 12];
        }
    }
    pose.m_Method->Upload();
}

void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, TransformFeedbackSkinPoseBuffer& pose,
               VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask, bool flush)
{
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state == nullptr || state->dispatch == nullptr)
        return;
    if (pose.GetMethod() != nullptr && source.buffer != nullptr && boneData != nullptr && destination != nullptr &&
        vertexCount > 0)
    {
        if (const ProgramEntry* entry =
                FindOrBuildProgram(*state->dispatch, pose.GetBoneCount(), *pose.GetMethod(), bonesPerVertex, channelMask))
        {
            Request request{source,
                            entry,
                            static_cast<VertexBufferGLES*>(destination),
                            &pose,
                            static_cast<VertexBufferGLES*>(boneData),
                            vertexCount,
                            bonesPerVertex,
                            channelMask};
            g_Queue.emplace(static_cast<int32_t>(entry->program), request);
        }
    }
    // Runs even if this call queued nothing, so earlier requests are not held back by a last one
    // that was dropped.
    if (flush && !g_Queue.empty())
        RunQueue(*state);
}

void ReleaseSkinningPrograms()
{
    GLDispatchGLES* api = GetCurrentGLDispatch();
    // Requests point into g_Programs, so they have to go before the entries do.
    g_Queue.clear();
    if (api != nullptr)
    {
        for (auto& [key, entry] : g_Programs)
        {
            api->DeleteProgram(entry.program);
            api->DeleteShader(entry.vertexShader);
        }
        api->DeleteShader(g_FragmentShader);
    }
    g_Programs.clear();
    g_FragmentShader = 0;
}

// Input locations must agree with SetStreamAttributes, and the output, block and uniform names
// with the strings FindOrBuildProgram looks up.
std::string GenerateSkinningVertexText(int boneCount, int methodKind, int bonesPerVertex, uint32_t channelMask)
{
    const bool normal = (channelMask & kSkinChannelNormal) != 0;
    const bool tangent = (channelMask & kSkinChannelTangent) != 0;
    auto location = [](int value) { return "layout(location=" + std::to_string(value); };
    std::string text = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                       ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
                       "const highp float half_texel = 0.5 * max_bone_count_inv; \n" +
                       location(kLocationPosition) + ") in vec3 in_vertex;\n";
    if (normal)
        text += location(kLocationNormal) + ") in vec3 in_normal;\n";
    if (tangent)
        text += location(kLocationTangent) + ") in vec4 in_tangent;\n";
    switch (bonesPerVertex)
    {
        case 2:
            text += location(kLocationBoneIndices) + ") in ivec2 in_boneIndices;\n";
            text += location(kLocationBoneWeights) + ") in vec2  in_boneWeights;\n";
            break;
        case 4:
            text += location(kLocationBoneIndices) + ") in ivec4 in_boneIndices;\n";
            text += location(kLocationBoneWeights) + ") in vec4  in_boneWeights;\n";
            break;
        default: text += location(kLocationBoneIndices) + ") in int in_boneIndices;\n"; break;
    }
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    // Each case leaves the mat4( of GET_MATRIX open after three rows; the text appended after the
    // switch supplies the fourth row and the closing bracket.
    switch (methodKind)
    {
        case kTFMethodUniformBuffer:
            text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) "
                    "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], "
                    "Matrices.bones[int(idx)*3 + 2]";
            break;
        // The texture is three texels wide, one per row, and 0.166, 0.5 and 0.833 are the texel
        // centres. Vertically, bone 2 of 8 samples 2/8 + 1/16 = 0.3125, the centre of its row.
        case kTFMethodTexture:
            // A vertex-stage sampler is lowp unless declared otherwise, which
            // would fetch the bone rows at half precision.
            text += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4("
                    "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                    "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                    "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
            break;
        default:
            text += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) "
                    "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
            break;
    }
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    // Adds one further bone, skipping the matrix fetch when its weight is zero. The first bone is
    // added without a test because it initialises the sum.
    auto weighted = [](const char* component, int weight) {
        const std::string w = std::to_string(weight);
        return "\tif(in_boneWeights[" + w + "] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices." +
               component + ") * in_boneWeights[" + w + "] ;\n ";
    };
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        text += weighted("y", 1);
        if (bonesPerVertex == 4)
            text += weighted("z", 2) + weighted("w", 3);
    }
    else
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    // The bone rows were passed to mat4 as columns, so the vector stands on the left: each output
    // component is the dot product of the position with one row. Swapping the operands would apply
    // the transpose.
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 keeps the translation out of directions. The result's w is 0 as well, so
    // normalising the vec4 gives a unit xyz.
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    text += "}\n";
    return text;
}

// The data must hold vertexCount full strides, as no length is passed in. Zero vertices pass, and
// indices with zero weight are checked like the others.
bool BoneIndicesFitPose(const void* boneData, int vertexCount, int bonesPerVertex, int boneCount)
{
    if (boneData == nullptr || vertexCount < 0)
        return false;
    // Stride and index offset of each layout, in 32-bit words.
    int strideWords = 1;
    int indexOffset = 0;
    int indices = 1;
    if (bonesPerVertex == 4)
    {
        strideWords = 8;
        indexOffset = 4;
        indices = 4;
    }
    else if (bonesPerVertex == 2)
    {
        strideWords = 4;
        indexOffset = 2;
        indices = 2;
    }
    const auto* words = static_cast<const int32_t*>(boneData);
    for (int vertex = 0; vertex < vertexCount; ++vertex)
    {
        for (int i = 0; i < indices; ++i)
        {
            // For four bones, index 2 of vertex 3 is word 3 * 8 + 4 + 2 = 30. An unsigned index of
            // 2^31 or more reads as negative and fails the test below.
            const int32_t index = words[vertex * strideWords + indexOffset + i];
            if (index < 0 || index >= boneCount)
                return false;
        }
    }
    return true;
}

int GetQueuedSkinningRequestCount() { return static_cast<int>(g_Queue.size()); }
int GetCachedSkinningProgramCount() { return static_cast<int>(g_Programs.size()); }
