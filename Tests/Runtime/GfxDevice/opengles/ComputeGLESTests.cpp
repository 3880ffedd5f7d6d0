// Compute on the GLES device at the ES 3.1 level: programs, buffers, uniforms,
// random-write targets and the barriers ordering compute writes before later
// uses, checked through the GL calls they make and the data read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ComputeKernelDescription.h"
#include "Runtime/GfxDevice/opengles/ComputeBuffersGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Images/RenderTextureLookup.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/OffscreenDrawGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Doubles every element of one buffer into another.
const char* const kDoubleKernel = "#version 310 es\n"
                                  "layout(local_size_x = 4) in;\n"
                                  "layout(std430, binding = 0) readonly buffer Source { uint src[]; };\n"
                                  "layout(std430, binding = 1) writeonly buffer Result { uint dst[]; };\n"
                                  "void main() { dst[gl_GlobalInvocationID.x] = src[gl_GlobalInvocationID.x] * 2u; }\n";
// Compiles, but a compute shader without a work-group size does not link.
const char* const kUnlinkableKernel = "#version 310 es\nvoid main() {}\n";
// The undeclared name `nonsense` stops this one at the compile stage, so the link step is not
// reached with it.
const char* const kUncompilableKernel = "#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() { nonsense; }\n";
// Both array elements are copied to a storage buffer so that the linker keeps `values` active. An
// unused uniform may be dropped, and its location would then be -1. The kernel is not dispatched;
// its uniforms are read back from the program.
const char* const kUniformKernel = "#version 310 es\n"
                                   "layout(local_size_x = 1) in;\n"
                                   "uniform vec4 values[2];\n"
                                   "layout(std430, binding = 0) writeonly buffer Result { vec4 dst[]; };\n"
                                   "void main() { dst[0] = values[0]; dst[1] = values[1]; }\n";

// The caller picks compute buffer handles and the device looks buffers up by them, so handles used
// in one test have to differ.
constexpr ComputeBufferID kSource = 101;
constexpr ComputeBufferID kResult = 102;
// Equal to local_size_x of the doubling kernel, so one 1x1x1 dispatch runs four invocations, with
// indices 0 to 3, and covers a whole buffer. Change the two together.
constexpr int kElements = 4;
// The three bits stand for three ways to use a buffer after a write: as shader storage, through
// buffer calls such as a read back, and as the source of indirect draw arguments.
constexpr uint32_t kStorageBit = GL_SHADER_STORAGE_BARRIER_BIT;
constexpr uint32_t kBufferUpdateBit = GL_BUFFER_UPDATE_BARRIER_BIT;
constexpr uint32_t kCommandBit = GL_COMMAND_BARRIER_BIT;

// Formats the expected call with GLCall, so that it can be compared as text with what the recorder
// kept.
std::string BarrierCall(uint32_t bits) { return GLCall("glMemoryBarrier", bits); }
}  // namespace

// Runs each test on an ES 3.1 device with the property names set up. Tests create buffers under
// handles of their own; TearDown destroys those that remain, while programs are destroyed by the
// tests that made them.
class ComputeGLESTest : public GLESDeviceTest<kGLESLevel31>
{
protected:
    void SetUp() override
    {
        // Property names come up before the base set-up and go down after the base tear-down, so
        // they are there for as long as the base fixture is.
        InitializePropertyNames();
        GLESDeviceTest<kGLESLevel31>::SetUp();
    }
    GfxComputeProgram* Create(const char* source)
    {
        // The length leaves out the terminating null, so the device gets the text as a counted
        // range of bytes.
        return m_Device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(source), std::strlen(source));
    }
    DeviceStateGLES& State() { return m_Device->GetDeviceState(); }
    // Reads `elements` 32-bit values back through the device. The read may itself issue a memory
    // barrier, which the tests below count, so where it is called relative to a recorder matters.
    std::vector<uint32_t> Read(ComputeBufferID buffer, int elements)
    {
        // The filler is a value the kernels and uploads here do not produce, so a read that was
        // refused shows up as 0xDEAD and is not mistaken for zeros.
        std::vector<uint32_t> values(static_cast<size_t>(elements), 0xDEADu);
        m_Device->GetComputeBufferData(buffer, values.data(), values.size() * sizeof(uint32_t));
        return values;
    }
    // A dispatch of the doubling kernel, the result buffer as write target.
    void DispatchDouble(GfxComputeProgram* program)
    {
        // Slots 0 and 1 match the binding numbers of Source and Result in the kernel text.
        const ComputeBufferBinding read{kSource, 0, -1};
        const ComputeRandomWriteBinding write{kResult, 1, -1};
        // Resources are bound before the dispatch because binding is what makes a barrier pending
        // for an earlier write; the dispatch then issues it.
        m_Device->UpdateComputeResources(0, nullptr, 1, &read, 1, &write);
        m_Device->DispatchComputeProgram(program, 1, 1, 1);
    }
    void TearDown() override
    {
        // The device is null when set-up failed, and State() would dereference it. Buffers are
        // destroyed before the base tear-down, while the device state that lists them still
        // exists.
        if (m_Device != nullptr)
            DestroyAllComputeBuffersGLES(State());
        GLESDeviceTest<kGLESLevel31>::TearDown();
        CleanupPropertyNames();
    }
};

TEST_F(ComputeGLESTest, ProgramsAreNullAfterAFailedCompileOrLink)
{
    // The valid kernel comes first, to show that the nulls further down are due to the sources and
    // not to the device.
    GfxComputeProgram* program = Create(kDoubleKernel);
    ASSERT_NE(nullptr, program);
    EXPECT_NE(0u, program->program);
    m_Device->DestroyComputeProgram(program);
    // Destroying takes the pointer by reference and clears it, so the caller is not left with a
    // dangling one.
    EXPECT_EQ(nullptr, program);

    // The capture has to exist before the failing creations, or their messages would be missed.
    LogCapture log;
    EXPECT_EQ(nullptr, Create(kUncompilableKernel));
    EXPECT_EQ(nullptr, Create(kUnlinkableKernel));
    EXPECT_TRUE(log.Contains("ERROR: Unable to link compute shader!"));
    // A null program is ignored everywhere.
    m_Device->DispatchComputeProgram(nullptr, 1, 1, 1);
    // A named variable is needed because the destroy call writes to its argument.
    GfxComputeProgram* none = nullptr;
    m_Device->DestroyComputeProgram(none);
}

// Runs the kernel twice with the buffers swapped, so the second pass reads what the first one
// wrote. A missing barrier shows in the recorded calls even on a driver where the data happens to
// come out right.
TEST_F(ComputeGLESTest, DispatchDoublesTheBufferAndTheNextReaderWaitsForTheStorageBarrier)
{
    GfxComputeProgram* program = Create(kDoubleKernel);
    ASSERT_NE(nullptr, program);
    // Four elements of 4 bytes give 16 bytes, the exact size of the input array below.
    m_Device->CreateComputeBuffer(kSource, kElements, 4, 0);
    m_Device->CreateComputeBuffer(kResult, kElements, 4, 0);
    const uint32_t input[kElements] = {1, 2, 3, 40};
    m_Device->SetComputeBufferData(kSource, input, sizeof(input));

    // Created after the upload, so just the calls of the binding and the dispatch are compared.
    GLCallRecorder recorder(*m_Api);
    DispatchDouble(program);
    // The CPU upload was stamped; reading it in a shader waits for the storage barrier.
    EXPECT_EQ((std::vector<std::string>{BarrierCall(kStorageBit), GLCall("glDispatchCompute", 1u, 1u, 1u)}),
              recorder.CallsTo({"glMemoryBarrier", "glDispatchCompute"}));

    // The result, written by the first dispatch, is read by the next.
    recorder.Clear();
    // The roles are swapped: the result of the first pass is now read at slot 0, and the old
    // source is overwritten at slot 1.
    const ComputeBufferBinding read{kResult, 0, -1};
    const ComputeRandomWriteBinding write{kSource, 1, -1};
    m_Device->UpdateComputeResources(0, nullptr, 1, &read, 1, &write);
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    // One barrier is enough for the pair of bindings, and it has to come before the dispatch; the
    // list compares order as well as content.
    EXPECT_EQ((std::vector<std::string>{BarrierCall(kStorageBit), GLCall("glDispatchCompute", 1u, 1u, 1u)}),
              recorder.CallsTo({"glMemoryBarrier", "glDispatchCompute"}));

    // Cleared so that the barrier checked below can come from the read back alone.
    recorder.Clear();
    // Two doublings make a factor of four: 1, 2, 3, 40 become 2, 4, 6, 80 in kResult and then 4,
    // 8, 12, 160 in kSource.
    EXPECT_EQ((std::vector<uint32_t>{4, 8, 12, 160}), Read(kSource, kElements));
    // Reading on the CPU goes through buffer calls, so it waits on the buffer-update bit; the
    // storage barrier issued earlier does not cover it.
    EXPECT_EQ(std::vector<std::string>{BarrierCall(kBufferUpdateBit)}, recorder.CallsTo("glMemoryBarrier"));
    m_Device->DestroyComputeProgram(program);
}

// An upload stamps the buffer as written just as a dispatch does, so the first read waits. That
// barrier covers the write, and a second read with no write in between issues none.
TEST_F(ComputeGLESTest, ReadingBackAfterACpuWriteWaitsOnce)
{
    m_Device->CreateComputeBuffer(kSource, kElements, 4, 0);
    const uint32_t input[kElements] = {5, 6, 7, 8};
    m_Device->SetComputeBufferData(kSource, input, sizeof(input));
    GLCallRecorder recorder(*m_Api);
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 7, 8}), Read(kSource, kElements));
    EXPECT_EQ(std::vector<std::string>{BarrierCall(kBufferUpdateBit)}, recorder.CallsTo("glMemoryBarrier"));
    recorder.Clear();
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 7, 8}), Read(kSource, kElements));
    EXPECT_EQ(0, recorder.CountOf("glMemoryBarrier"));
}

TEST_F(ComputeGLESTest, SizesBeyondTheBufferAreRefused)
{
    m_Device->CreateComputeBuffer(kSource, kElements, 4, 0);
    // Five elements are 20 bytes, one element more than the 16 bytes of the buffer.
    const uint32_t input[kElements + 1] = {1, 2, 3, 4, 5};
    LogCapture log;
    m_Device->SetComputeBufferData(kSource, input, sizeof(input));
    // An upload that is too long is refused whole, not cut to fit: none of 1, 2, 3, 4 arrives. The
    // zeros are the content a new buffer is expected to have.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0}), Read(kSource, kElements));
    std::vector<uint32_t> tooMany(kElements + 1, 0xDEADu);
    m_Device->GetComputeBufferData(kSource, tooMany.data(), tooMany.size() * sizeof(uint32_t));
    // The fillers are intact, so a refused read leaves the destination untouched, including the
    // four elements that would have fitted.
    EXPECT_EQ(std::vector<uint32_t>(kElements + 1, 0xDEADu), tooMany);
    // The source was created with flags 0 and has no counter, so this copy does nothing, even with
    // offset 16 just past the end. The count of 2 below comes from the upload and the read, and
    // this call adds no message.
    m_Device->CopyComputeBufferCount(kSource, kSource, kElements * 4);
    EXPECT_EQ(2u, log.Count("do not fit a compute buffer"));
    // Unknown handles are ignored.
    m_Device->SetComputeBufferData(999, input, 4);
    m_Device->DestroyComputeBuffer(999);
}

// A buffer created with the append flag carries a separate counter buffer; one created with flags
// 0 does not. Copying the count moves that counter into another buffer at a byte offset.
TEST_F(ComputeGLESTest, CounterBuffersReadZero)
{
    constexpr ComputeBufferID kAppend = 103;
    m_Device->CreateComputeBuffer(kAppend, kElements, 4, kComputeBufferAppend);
    m_Device->CreateComputeBuffer(kResult, kElements, 4, 0);
    // Nines make the one overwritten element stand out; over zeros, a copied count of zero could
    // not be seen.
    const uint32_t filled[kElements] = {9, 9, 9, 9};
    m_Device->SetComputeBufferData(kResult, filled, sizeof(filled));
    ASSERT_NE(nullptr, FindComputeBuffer(State(), kAppend)->counter);
    EXPECT_EQ(nullptr, FindComputeBuffer(State(), kResult)->counter);
    // The offset is in bytes, so 4 addresses element 1. Nothing was appended, the count is 0, and
    // {9, 9, 9, 9} becomes {9, 0, 9, 9}.
    m_Device->CopyComputeBufferCount(kAppend, kResult, 4);
    EXPECT_EQ((std::vector<uint32_t>{9, 0, 9, 9}), Read(kResult, kElements));
}

// A write can leave several barrier bits pending. Dispatches and plain draws must leave the
// command bit pending, and the indirect draw that reads its arguments from the buffer must issue
// it.
TEST_F(ComputeGLESTest, PendingCommandBitIsIssuedOnlyByAnIndirectDraw)
{
    constexpr ComputeBufferID kArguments = 104;
    m_Device->CreateComputeBuffer(kArguments, 4, 4, kComputeBufferIndirectArguments);
    // One record as glDrawArraysIndirect reads it: 3 vertices, 1 instance, first vertex 0, and a
    // last word of 0. Four 4-byte elements hold exactly this record.
    const uint32_t arguments[4] = {3, 1, 0, 0};
    m_Device->SetComputeBufferData(kArguments, arguments, sizeof(arguments));
    GfxComputeProgram* program = Create(kDoubleKernel);
    ASSERT_NE(nullptr, program);
    // Binding the argument buffer as a kernel input is what makes the storage bit pending. The
    // kernel's output is not looked at here.
    const ComputeBufferBinding read{kArguments, 0, -1};
    m_Device->UpdateComputeResources(0, nullptr, 1, &read, 0, nullptr);

    GLCallRecorder recorder(*m_Api);
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    m_Device->DrawNullGeometry(kPrimitiveTriangles, 3, 1);
    // The dispatch issues the storage bit, and the plain draw after it adds nothing.
    EXPECT_EQ(std::vector<std::string>{BarrierCall(kStorageBit)}, recorder.CallsTo("glMemoryBarrier"));
    // The command bit is still held. Dropping it here would let the indirect draw read its
    // arguments without waiting.
    EXPECT_NE(0u, State().barriers.pendingBarriers & kCommandBit);

    recorder.Clear();
    m_Device->DrawNullGeometryIndirect(kPrimitiveTriangles, kArguments, 0);
    EXPECT_EQ(std::vector<std::string>{BarrierCall(kCommandBit)}, recorder.CallsTo("glMemoryBarrier"));
    EXPECT_EQ(1, recorder.CountOf("glDrawArraysIndirect"));
    // Issued bits are removed from the pending set, so the next use does not wait for the same
    // write again.
    EXPECT_EQ(0u, State().barriers.pendingBarriers);
    m_Device->DestroyComputeProgram(program);
}

// Textures follow the same scheme as buffers: a write stamp on the texture is compared with the
// barriers issued so far. The first half checks that an unwritten texture costs nothing, the
// second half that an image write costs one barrier for each kind of later use.
TEST_F(ComputeGLESTest, TextureBarriersFollowAComputeWriteOnly)
{
    constexpr TextureID kTexture = 7001;
    constexpr int kRGBA32Format = 0;
    GLuint name = 0;
    m_Api->gl.glGenTextures(1, &name);
    m_Api->gl.glBindTexture(GL_TEXTURE_2D, name);
    // glTexStorage2D gives immutable storage, which ES 3.1 demands of a texture bound by
    // glBindImageTexture. Storage made with glTexImage2D would make the image binding below fail.
    m_Api->gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 4, 4);
    m_Device->RegisterNativeTexture(kTexture, name);
    // This lookup takes no device, so its entry does not go away with the device. It is removed by
    // hand at the end of the test.
    SetRenderTextureForID(kTexture, nullptr, kRGBA32Format);
    const ComputeTextureBinding sampled{kTexture, 2, 0, 0};

    GLCallRecorder recorder(*m_Api);
    // Never written by compute: neither a fetch nor an update waits.
    m_Device->UpdateComputeResources(1, &sampled, 0, nullptr, 0, nullptr);
    // Called directly in place of a draw or dispatch, to issue whatever the binding above left
    // pending.
    IssuePendingMemoryBarriers(*m_Api, State().barriers);
    ImmediateMemoryBarrierCheck(*m_Api, State().barriers, FindTextureGLES(kTexture)->writeEpoch, kBarrierTextureUpdate);
    EXPECT_EQ(0, recorder.CountOf("glMemoryBarrier"));

    // Written as an image: the next fetch and the next update each wait once.
    const ComputeRandomWriteBinding image{kTexture, 0 | kComputeBindingImageBit, -1};
    // The image bit in the binding marks the target as a texture, so it is bound by
    // glBindImageTexture and not as a storage buffer.
    m_Device->UpdateComputeResources(0, nullptr, 0, nullptr, 1, &image);
    EXPECT_EQ(1, recorder.CountOf("glBindImageTexture"));
    m_Device->UpdateComputeResources(1, &sampled, 0, nullptr, 0, nullptr);
    IssuePendingMemoryBarriers(*m_Api, State().barriers);
    ImmediateMemoryBarrierCheck(*m_Api, State().barriers, FindTextureGLES(kTexture)->writeEpoch, kBarrierTextureUpdate);
    // The same check is repeated on purpose. The one before it has already covered the write, so
    // the list below holds a single texture-update barrier.
    ImmediateMemoryBarrierCheck(*m_Api, State().barriers, FindTextureGLES(kTexture)->writeEpoch, kBarrierTextureUpdate);
    // Fetch and update are separate bits and are issued separately, in the order of use: the fetch
    // barrier does not satisfy a later update.
    EXPECT_EQ((std::vector<std::string>{BarrierCall(GL_TEXTURE_FETCH_BARRIER_BIT),
                                        BarrierCall(GL_TEXTURE_UPDATE_BARRIER_BIT)}),
              recorder.CallsTo("glMemoryBarrier"));
    RemoveRenderTextureForID(kTexture);
    m_Device->DeleteTexture(kTexture);
}

TEST_F(ComputeGLESTest, RandomWriteIndicesOutsideZeroToSevenAreRefused)
{
    // A valid target is set first, so that a refused call that disturbed the state would be
    // noticed.
    m_Device->SetRandomWriteTargetTexture(2, 55);
    LogCapture log;
    // 8 is the first index past the end and -1 the first one below the start.
    for (int index : {8, -1})
    {
        m_Device->SetRandomWriteTargetTexture(index, 66);
        m_Device->SetRandomWriteTargetBuffer(index, 77);
    }
    // Two indices, each tried with a texture and with a buffer, make four messages.
    EXPECT_EQ(4u, log.Count("Random write target index out of bounds"));
    // The highest index in use stays at 2; if index 8 had been accepted it would have risen.
    EXPECT_EQ(2, State().maxRandomWriteIndex);
    for (int i = 0; i < kMaxRandomWriteTargets; ++i)
    {
        EXPECT_EQ(i == 2 ? 55 : 0, State().randomWriteTextures[i]) << i;
        EXPECT_EQ(0, State().randomWriteBuffers[i]) << i;
    }
    // A buffer replaces the texture of its index.
    m_Device->SetRandomWriteTargetBuffer(2, 77);
    EXPECT_EQ(0, State().randomWriteTextures[2]);
    m_Device->ClearRandomWriteTargets();
    // -1 stands for no target set, since 0 is a valid index.
    EXPECT_EQ(-1, State().maxRandomWriteIndex);
    EXPECT_EQ(0, State().randomWriteBuffers[2]);
}

// The device works out how many floats a uniform needs and compares that with the byte size it is
// given. Too few are refused outright, and too many are cut to the expected number.
TEST_F(ComputeGLESTest, UniformDataCountsAreChecked)
{
    GfxComputeProgram* program = Create(kUniformKernel);
    ASSERT_NE(nullptr, program);
    ComputeUniformDescription uniform;
    uniform.location = m_Api->gl.glGetUniformLocation(program->program, "values");
    // Two elements of four rows make the 8 floats that the messages below mention.
    uniform.arraySize = 2;
    uniform.rows = 4;
    ASSERT_GE(uniform.location, 0);
    // A uniform query returns one array element, so the two are read by name, 4 floats each. The
    // -1 filler would show a query that wrote nothing.
    auto readBack = [&] {
        std::vector<float> values(8, -1.0f);
        ReadUniform(*m_Api, program->program, "values[0]", values.data());
        ReadUniform(*m_Api, program->program, "values[1]", values.data() + 4);
        return values;
    };
    const float data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    {
        LogCapture log;
        // 16 bytes are 4 floats, half of what is needed, so not even values[0] may be set.
        m_Device->SetComputeUniform(program, uniform, 16, data);
        EXPECT_TRUE(log.Contains("ComputeShader: Trying to set uniform with 4 elements whereas 8 were expected. "
                                 "Could not set uniform."));
        // GL sets uniforms to zero when a program is linked, so zeros mean that nothing was
        // written.
        EXPECT_EQ(std::vector<float>(8, 0.0f), readBack());
    }
    {
        LogCapture log;
        // The 40 bytes of the array are 10 floats; the first 8 are used, and 9 and 10 are dropped.
        m_Device->SetComputeUniform(program, uniform, sizeof(data), data);
        EXPECT_TRUE(log.Contains("ComputeShader: Trying to set uniform with 10 elements whereas only 8 were "
                                 "expected. The excess data is being discarded."));
        EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}), readBack());
    }
    m_Device->DestroyComputeProgram(program);
}

// Resolving queries the linked program and fills the description lists. With the last argument
// true the lists are taken as given and just their bindings are refreshed.
TEST_F(ComputeGLESTest, ResolvedResourcesFillAndUpdateTheKernel)
{
    // Holds one resource of each sort, and main uses them all, since a linker may drop unused ones
    // and the counts below would then fail. The explicit bindings 3, 2 and 5 differ, so a mix-up
    // between lists would show.
    const char* source = "#version 310 es\n"
                         "layout(local_size_x = 1) in;\n"
                         "uniform sampler2D _Input;\n"
                         "layout(rgba8, binding = 3) writeonly uniform highp image2D _Output;\n"
                         "layout(std140, binding = 2) uniform Params { vec4 _Scale; };\n"
                         "layout(std430, binding = 5) buffer Data { vec4 items[]; };\n"
                         "uniform float _Bias;\n"
                         "void main() { vec4 v = texture(_Input, vec2(0.5)) * _Scale + _Bias;\n"
                         "  items[0] = v; imageStore(_Output, ivec2(0), v); }\n";
    GfxComputeProgram* program = Create(source);
    ASSERT_NE(nullptr, program);
    Shadrix::ComputeKernelDescription kernel;
    std::vector<Shadrix::ComputeConstantBufferDescription> constantBuffers;
    std::vector<ValueParameter> parameters;
    m_Device->ResolveComputeProgramResources(program, kernel, constantBuffers, parameters, false);
    ASSERT_EQ(1u, kernel.textures.size());
    EXPECT_EQ(std::vector<int32_t>{4}, kernel.samplers);
    ASSERT_EQ(1u, kernel.buffers.size());
    // Storage buffers and images report the binding written in the shader: 5 for Data and 3 for
    // _Output.
    EXPECT_EQ(5, kernel.buffers[0].binding);
    ASSERT_EQ(1u, kernel.randomWrites.size());
    EXPECT_EQ(3, kernel.randomWrites[0].binding);
    ASSERT_EQ(1u, kernel.constantBuffers.size());
    // One vec4 takes 16 bytes in the std140 layout.
    EXPECT_EQ(16, kernel.constantBuffers[0].byteSize);
    ASSERT_EQ(1u, constantBuffers.size());
    EXPECT_EQ(1u, constantBuffers[0].members.size());
    // The loose uniform _Bias is the one plain value. The sampler, the image and the member of the
    // uniform block are not counted here.
    EXPECT_EQ(1u, parameters.size());

    // Resolving again with existing lists keeps them, updating bindings in place.
    kernel.buffers[0].binding = 99;
    // Both entries are changed to values that the first pass did not give, to tell what the second
    // pass rewrites from what it keeps.
    kernel.samplers[0] = 1;
    m_Device->ResolveComputeProgramResources(program, kernel, constantBuffers, parameters, true);
    EXPECT_EQ(5, kernel.buffers[0].binding);
    // The buffer binding goes from 99 back to 5, but the sampler entry keeps the 1 set by hand.
    EXPECT_EQ(std::vector<int32_t>{1}, kernel.samplers);
    EXPECT_EQ(1u, kernel.constantBuffers.size());
    m_Device->DestroyComputeProgram(program);
}

using ComputeGLES30Test = GLESDeviceTest<kGLESLevel30>;

// At the ES 3.0 level, compute calls give null or do nothing, so callers can go by the results
// without asking for the level first.
TEST_F(ComputeGLES30Test, NothingIsCreatedWithoutComputeSupport)
{
    const char* source = kDoubleKernel;
    EXPECT_EQ(nullptr, m_Device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(source), std::strlen(source)));
    m_Device->CreateComputeBuffer(kSource, kElements, 4, 0);
    EXPECT_EQ(nullptr, FindComputeBuffer(m_Device->GetDeviceState(), kSource));
    const int sizes[2] = {16, 32};
    // The handles start as non-null addresses, so the nulls checked below must have been written
    // by the call.
    ComputeConstantBufferHandle buffers[2] = {&buffers, &buffers};
    m_Device->CreateComputeConstantBuffers(2, sizes, buffers);
    EXPECT_EQ(nullptr, buffers[0]);
    EXPECT_EQ(nullptr, buffers[1]);
}

namespace
{
// Equal to the local size of the kernel in both directions, so one work group fills the 8 by 8
// image.
constexpr int kImageSize = 8;
// Texels whose x + y is even become red and the others blue: (0, 0) is red, (1, 0) is blue. With
// an even height, an image flipped vertically has the colours exchanged, so the test would catch
// that too.
const char* const kCheckerKernel = "#version 310 es\n"
                                   "layout(local_size_x = 8, local_size_y = 8) in;\n"
                                   "layout(rgba8, binding = 0) writeonly uniform highp image2D _Result;\n"
                                   "void main() {\n"
                                   "  ivec2 p = ivec2(gl_GlobalInvocationID.xy);\n"
                                   "  imageStore(_Result, p, ((p.x + p.y) & 1) == 0 ? vec4(1, 0, 0, 1) : vec4(0, 0, 1, 1));\n"
                                   "}\n";
// A full-target triangle sampling unit 0 texel for texel.
const char* const kSampleVertex = "#version 300 es\n"
                                  "void main() { vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                                  "  gl_Position = vec4(p, 0.0, 1.0); }\n";
// gl_FragCoord lies at pixel centres, so the conversion to integers turns 3.5 into texel 3.
// texelFetch does no filtering, and the colours arrive unchanged.
const char* const kSampleFragment = "#version 300 es\n"
                                    "precision mediump float;\n"
                                    "uniform sampler2D u_image;\n"
                                    "out vec4 color;\n"
                                    "void main() { color = texelFetch(u_image, ivec2(gl_FragCoord.xy), 0); }\n";
}  // namespace

// Follows one image from a compute write to a draw that samples it, checking the barrier in
// between as well as the pixels.
TEST_F(ComputeGLESTest, KernelFillsAnImageThatADrawThenSamples)
{
    constexpr TextureID kImage = 7002;
    constexpr int kRGBA32Format = 0;
    const GLEntryPoints& gl = m_Api->gl;
    GLuint image = 0;
    gl.glGenTextures(1, &image);
    gl.glBindTexture(GL_TEXTURE_2D, image);
    // Immutable storage again, as the image binding needs it; one level is enough for a fetch from
    // level 0.
    gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kImageSize, kImageSize);
    m_Device->RegisterNativeTexture(kImage, image);
    SetRenderTextureForID(kImage, nullptr, kRGBA32Format);

    GfxComputeProgram* kernel = Create(kCheckerKernel);
    ASSERT_NE(nullptr, kernel);
    const ComputeRandomWriteBinding target{kImage, 0 | kComputeBindingImageBit, -1};
    m_Device->UpdateComputeResources(0, nullptr, 0, nullptr, 1, &target);
    m_Device->DispatchComputeProgram(kernel, 1, 1, 1);

    // A target of the draw's own, and a program that samples the image.
    OffscreenDrawGLES drawTarget(*m_Api, kImageSize);
    const uint32_t program = drawTarget.BuildProgram(kSampleVertex, kSampleFragment);
    ASSERT_NE(0u, program);

    GLCallRecorder recorder(*m_Api);
    // Binding the image for sampling after a compute write makes the fetch barrier pending.
    m_Device->SetTexture(kShaderStageFragment, 0, 0, kImage, kTextureDimension2D, 0.0f);
    // The draw below goes straight to GL and not through the device, so the pending barrier has to
    // be issued here, before it.
    IssuePendingMemoryBarriers(*m_Api, State().barriers);
    m_Api->UseProgram(program, false);
    m_Api->SetCullMode(0);
    drawTarget.SetViewport();
    // The vertex shader derives its corners from gl_VertexID: (-1, -1), (3, -1) and (-1, 3). That
    // triangle covers the whole target, and no vertex buffer is needed.
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(std::vector<std::string>{BarrierCall(GL_TEXTURE_FETCH_BARRIER_BIT)}, recorder.CallsTo("glMemoryBarrier"));

    const std::vector<uint8_t> pixels = drawTarget.ReadBack("moxel-compute-image.png");
    for (int y = 0; y < kImageSize; ++y)
    {
        for (int x = 0; x < kImageSize; ++x)
        {
            // Four bytes per pixel, row after row: x = 2, y = 1 starts at byte (8 + 2) * 4 = 40.
            const uint8_t* pixel = &pixels[static_cast<size_t>((y * kImageSize + x) * 4)];
            // The same parity rule as in the kernel; the two have to be changed together.
            const bool red = ((x + y) & 1) == 0;
            EXPECT_EQ(red ? 255 : 0, pixel[0]) << x << "," << y;
            EXPECT_EQ(red ? 0 : 255, pixel[2]) << x << "," << y;
            EXPECT_EQ(255, pixel[3]) << x << "," << y;
        }
    }
    m_Device->DestroyComputeProgram(kernel);
    RemoveRenderTextureForID(kImage);
    m_Device->DeleteTexture(kImage);
}
