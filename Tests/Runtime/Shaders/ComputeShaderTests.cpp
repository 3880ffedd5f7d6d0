// Compute shader assets: the variant a device gets, the binding tables and
// constant-buffer block built from it, the device objects given back exactly
// once, and the limits of the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Puts the captured messages into one string, each closed by a newline, so that a test can search
// the whole log with a single find and print it when the find fails.
std::string JoinedMessages(const LogCapture& log)
{
    std::string text;
    for (const std::string& message : log.Messages())
        text += message + "\n";
    return text;
}

// Counts what the shader asks for and gives back. Creating adds to a live count and destroying
// subtracts, so a count of 0 after a release means that everything was returned, while a second
// release of the same objects would push it below 0.
class ComputeTestDevice : public ShaderTestDevice
{
public:
    explicit ComputeTestDevice(GfxRendererType renderer, bool makesPrograms) : m_MakesPrograms(makesPrograms)
    {
        m_Renderer = renderer;
    }

    GfxComputeProgram* CreateComputeProgram(const uint8_t* source, size_t size) override
    {
        // The source is recorded before the decision to refuse, so a test can see that a program
        // was asked for even when null is returned.
        sources.emplace_back(reinterpret_cast<const char*>(source), size);
        if (!m_MakesPrograms)
            return nullptr;
        ++liveProgramCount;
        // The value is the number of sources so far, so the first program holds 1 and the next one
        // 2.
        return new GfxComputeProgram{static_cast<uint32_t>(sources.size())};
    }
    void DestroyComputeProgram(GfxComputeProgram*& program) override
    {
        // The count drops whatever the pointer is. Deleting null does nothing, but a release of a
        // program that was never made would still show as -1.
        --liveProgramCount;
        delete program;
        // The pointer comes by reference, so the caller's own copy becomes null here and cannot be
        // used for a second delete.
        program = nullptr;
    }
    void CreateComputeConstantBuffers(int count, const int* sizes, ComputeConstantBufferHandle* buffers) override
    {
        for (int i = 0; i < count; ++i)
        {
            createdSizes.push_back(sizes[i]);
            // A handle only has to be non-null here. The address of the size list serves for every
            // buffer, and nothing reads through it.
            buffers[i] = &createdSizes;
        }
        liveBufferCount += count;
    }
    // The handles are checked but not cleared, so a repeated release passes the null check and
    // shows only in the live count.
    void DestroyComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers) override
    {
        for (int i = 0; i < count; ++i)
            EXPECT_NE(nullptr, buffers[i]) << "buffer " << i << " was never made";
        liveBufferCount -= count;
    }

    std::vector<std::string> sources;
    // Sizes gather over all create calls on this device, in the order given. A test that runs
    // several cases on one device has to clear the list between them.
    std::vector<int> createdSizes;
    int liveProgramCount = 0;
    int liveBufferCount = 0;

private:
    // When false, CreateComputeProgram records the source and then returns null.
    bool m_MakesPrograms;
};

class ComputeShaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_HadDevice = IsGfxDevice();
        // The caps are copied before UseDevice overwrites the API level in them, and TearDown
        // writes this copy back.
        m_SavedCaps = GetDeviceCaps();
        UseDevice(kGfxRendererOpenGLES3, 3, true);
    }
    void TearDown() override
    {
        // The shaders go first, while the test device is still set, so that whatever they release
        // reaches the device's counts. Only then is the device taken away and the caps put back.
        for (ComputeShader* shader : m_Made)
            DestroySingleObject(shader);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
        if (m_HadDevice)
            CreateNullGfxDevice();
    }

    // Makes a fresh device current, with empty records and zero counts, and from then on Device()
    // answers that one. The level is kept in the global caps and not in the device, so it is
    // written separately and a test may change it later without a new device.
    ComputeTestDevice& UseDevice(GfxRendererType renderer, int level, bool makesPrograms)
    {
        m_Device = new ComputeTestDevice(renderer, makesPrograms);
        SetGfxDevice(m_Device);
        GetDeviceCaps().gles.apiLevel = level;
        return *m_Device;
    }
    ComputeTestDevice& Device() { return *m_Device; }

    // The fixture owns the shader through m_Made and destroys it in TearDown, so a test must not
    // destroy it itself.
    ComputeShader* NewShader()
    {
        ComputeShader* shader = ProduceObject<ComputeShader>();
        m_Made.push_back(shader);
        return shader;
    }
    // The reference points into m_Variants. Adding another variant to the same shader may move the
    // elements, so finish with one variant before adding the next. GetVariant can append too.
    static ComputeShaderVariant& AddVariant(ComputeShader& shader, int renderer, int level)
    {
        ComputeShaderVariant& variant = shader.m_Variants.emplace_back();
        variant.targetRenderer = renderer;
        variant.targetLevel = level;
        return variant;
    }
    static ComputeShaderKernel& AddKernel(ComputeShaderVariant& variant, const char* name, const std::string& code)
    {
        ComputeShaderKernel& kernel = variant.kernels.emplace_back();
        kernel.name = GetPropertyNameIndex(name);
        // The bytes are copied without a closing zero: "abc" is stored as exactly three bytes,
        // which the round-trip test relies on.
        kernel.code.assign(code.begin(), code.end());
        return kernel;
    }
    static void AddBuffer(ComputeShaderVariant& variant, const char* name, int byteSize)
    {
        ComputeShaderCB& buffer = variant.constantBuffers.emplace_back();
        buffer.name = GetPropertyNameIndex(name);
        buffer.byteSize = byteSize;
    }
    // Only the name and the two bind points are set; everything else keeps its default. That is
    // why the tables test finds a texture dimension of 2 and an output buffer kind of 2 that it
    // never wrote.
    static ComputeShaderResource Resource(const char* name, int bindPoint, int secondary = 0)
    {
        ComputeShaderResource resource;
        resource.name = GetPropertyNameIndex(name);
        resource.bindPoint = bindPoint;
        resource.secondaryBindPoint = secondary;
        return resource;
    }

private:
    ComputeTestDevice* m_Device = nullptr;
    std::vector<ComputeShader*> m_Made;
    DeviceCaps m_SavedCaps;
    bool m_HadDevice = false;
};

TEST_F(ComputeShaderTest, TheDeviceGetsItsLevelOrTheHighestLowerOne)
{
    const struct
    {
        // Pairs of renderer and level, in stored order. The order matters, because of two equal
        // candidates the first is expected.
        std::vector<std::pair<int, int>> variants;
        int deviceRenderer;
        int deviceLevel;
        // An index equal to the number of variants means that none fits and an empty one is
        // appended. In the first row level 3 is above the device's 2, so level 1 at index 0 is
        // taken; in the last row the renderer differs, so index 1 is the appended one.
        int expectedIndex;
    } cases[] = {
        {{{11, 1}, {11, 3}}, 11, 2, 0},
        {{{11, 1}, {11, 2}, {11, 2}}, 11, 2, 1},
        {{{11, 2}, {11, 1}, {11, 1}}, 11, 3, 0},
        {{{11, 1}, {11, 1}}, 11, 3, 0},
        {{{11, 9}, {11, 1}}, 11, 3, 1},
        {{{16, 0}, {16, 5}}, 16, 0, 0},
        {{{11, 3}}, 11, 2, 1},
        {{{8, 1}}, 11, 2, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "device " << c.deviceRenderer << " level " << c.deviceLevel);
        UseDevice(static_cast<GfxRendererType>(c.deviceRenderer), c.deviceLevel, false);
        ComputeShader* shader = NewShader();
        for (const auto& [renderer, level] : c.variants)
            AddVariant(*shader, renderer, level);
        // With kCurrentDeviceRenderer the level comes from the device and the 0 is not matched:
        // the first row would otherwise find nothing at or below 0.
        ComputeShaderVariant& chosen = shader->GetVariant(ComputeShader::kCurrentDeviceRenderer, 0);
        // Checked after GetVariant, which may have grown the list. Without it, a row that expects
        // an appended variant would index past the end when none was added.
        ASSERT_LT(static_cast<size_t>(c.expectedIndex), shader->m_Variants.size());
        EXPECT_EQ(&shader->m_Variants[static_cast<size_t>(c.expectedIndex)], &chosen);
        if (static_cast<size_t>(c.expectedIndex) == c.variants.size())
        {
            // Appended empty for the device.
            EXPECT_EQ(c.deviceRenderer, chosen.targetRenderer);
            EXPECT_EQ(c.deviceLevel, chosen.targetLevel);
            EXPECT_TRUE(chosen.kernels.empty());
        }
    }
}

TEST_F(ComputeShaderTest, AnExactRequestTakesNoLowerLevel)
{
    // Level 1 would do for a level 2 device, but a request that names its renderer wants the level
    // itself. The stored variant is passed over and an empty one for level 2 is added behind it.
    ComputeShader* shader = NewShader();
    AddVariant(*shader, 11, 1);
    ComputeShaderVariant& chosen = shader->GetVariant(11, 2);
    EXPECT_EQ(2u, shader->m_Variants.size());
    EXPECT_EQ(2, chosen.targetLevel);
}

TEST_F(ComputeShaderTest, TablesAndConstantBlockFollowTheVariant)
{
    ComputeShader* shader = NewShader();
    ComputeShaderVariant& variant = AddVariant(*shader, 11, 3);
    AddBuffer(variant, "CBFirst", 16);
    AddBuffer(variant, "CBSecond", 48);
    AddBuffer(variant, "CBThird", 4);
    ComputeShaderKernel& kernel = AddKernel(variant, "CSMain", "#version 310 es\nvoid main() {}\n");
    // Buffers are matched by name, and the table slot is the buffer's index in the variant.
    // CBThird is third, so its bind point 5 goes to slot 2. CBUnknown names no buffer of the
    // variant, so its 7 must not turn up in slots 0 or 1, which stay at -1.
    kernel.cbs = {Resource("CBThird", 5), Resource("CBUnknown", 7)};
    kernel.textures = {Resource("_Input", 3)};
    ComputeShaderBuiltinSampler sampler;
    sampler.sampler = 3;
    sampler.bindPoint = 1;
    kernel.builtinSamplers = {sampler};
    kernel.inBuffers = {Resource("_In", 2, 4)};
    kernel.outBuffers = {Resource("_Out", 6, 8)};
    shader->AwakeFromLoad(0);

    ASSERT_EQ(1u, shader->GetKernelTables().size());
    const ComputeKernelTable& table = shader->GetKernelTables()[0];
    EXPECT_NE(nullptr, table.program);
    EXPECT_EQ(-1, table.constantBufferBindPoints[0]);
    EXPECT_EQ(-1, table.constantBufferBindPoints[1]);
    EXPECT_EQ(5, table.constantBufferBindPoints[2]);
    EXPECT_EQ(3, table.textureBindPoints[0]);
    EXPECT_EQ(2, table.textureDimensions[0]);
    // The sampler is in the upper 16 bits and the bind point in the lower: 3 and 1 give
    // 0x00030001.
    EXPECT_EQ(0x00030001u, table.builtinSamplers[0]);
    EXPECT_EQ(2, table.inBufferBindPoints[0]);
    EXPECT_EQ(4, table.inBufferSecondaryBindPoints[0]);
    EXPECT_EQ(6, table.outBufferBindPoints[0]);
    EXPECT_EQ(8, table.outBufferSecondaryBindPoints[0]);
    EXPECT_EQ(2, table.outBufferKinds[0]);
    EXPECT_EQ(0, table.outBufferKinds[1]);

    EXPECT_EQ(3, shader->GetConstantBufferCount());
    // The buffers lie end to end with no padding. Sizes 16, 48 and 4 give the offsets 0, 16 and 64
    // and a zeroed block of 68 bytes.
    EXPECT_EQ(0, shader->GetConstantBufferOffset(0));
    EXPECT_EQ(16, shader->GetConstantBufferOffset(1));
    EXPECT_EQ(64, shader->GetConstantBufferOffset(2));
    EXPECT_EQ(std::vector<uint8_t>(68, 0), shader->GetConstantData());
    EXPECT_EQ((std::vector<int>{16, 48, 4}), Device().createdSizes);
    EXPECT_EQ(1, Device().liveProgramCount);
    EXPECT_EQ(3, Device().liveBufferCount);

    // Called directly, so that the counts can be read while the device is still there.
    shader->CleanupBeforeDestroy();
    EXPECT_EQ(0, Device().liveProgramCount);
    EXPECT_EQ(0, Device().liveBufferCount);
}

TEST_F(ComputeShaderTest, DevicesWithoutComputeBuildTheTablesAlone)
{
    for (const int level : {1, 2})
    {
        SCOPED_TRACE(level);
        ComputeTestDevice& device = UseDevice(kGfxRendererOpenGLES3, level, false);
        ComputeShader* shader = NewShader();
        ComputeShaderVariant& variant = AddVariant(*shader, 11, level);
        AddKernel(variant, "CSMain", "code").textures = {Resource("_Input", 3)};
        shader->AwakeFromLoad(0);
        ASSERT_EQ(1u, shader->GetKernelTables().size());
        // A refused program does not stop the build: the kernel keeps its table and bind points,
        // with null for the program. The one recorded source shows that the device was asked once.
        EXPECT_EQ(nullptr, shader->GetKernelTables()[0].program);
        EXPECT_EQ(3, shader->GetKernelTables()[0].textureBindPoints[0]);
        EXPECT_EQ(1u, device.sources.size());
        EXPECT_EQ(0, device.liveProgramCount);
    }
}

TEST_F(ComputeShaderTest, RuntimeDataIsGivenBackOnceAfterTheDeviceChanged)
{
    ComputeShader* shader = NewShader();
    ComputeShaderVariant& variant = AddVariant(*shader, 11, 3);
    AddBuffer(variant, "CBFirst", 16);
    AddBuffer(variant, "CBSecond", 16);
    AddKernel(variant, "CSMain", "code");
    shader->AwakeFromLoad(0);
    ASSERT_EQ(2, Device().liveBufferCount);
    // The device now reports another level, whose variant has no buffers.
    GetDeviceCaps().gles.apiLevel = 2;
    // The release has to go by what was created, not by the variant for the current level. At
    // level 2 the level 3 variant no longer fits, and looking one up would append an empty
    // variant, which the final size check rules out. The second call finds nothing left, so the
    // counts stay at 0.
    shader->DestroyRuntimeData();
    shader->DestroyRuntimeData();
    EXPECT_EQ(0, Device().liveBufferCount);
    EXPECT_EQ(0, Device().liveProgramCount);
    EXPECT_EQ(1u, shader->m_Variants.size());
}

TEST_F(ComputeShaderTest, ALostContextRecreatesTheRuntimeData)
{
    ComputeShader* shader = NewShader();
    ComputeShaderVariant& variant = AddVariant(*shader, 11, 3);
    AddBuffer(variant, "CBFirst", 16);
    AddKernel(variant, "CSMain", "code");
    shader->AwakeFromLoad(0);
    // The test only runs the hooks and never calls the shader again, so loading must have tied it
    // to them. The release hooks give everything back, and the restore hooks send the same source
    // to the device a second time.
    RunGfxDeviceReleaseHooks();
    EXPECT_EQ(0, Device().liveProgramCount);
    EXPECT_EQ(0, Device().liveBufferCount);
    RunGfxDeviceRestoreHooks();
    EXPECT_EQ(1, Device().liveProgramCount);
    EXPECT_EQ(1, Device().liveBufferCount);
    EXPECT_EQ(2u, Device().sources.size());
}

TEST_F(ComputeShaderTest, EntriesPastTheTablesAreRefusedWithAnError)
{
    ComputeShader* shader = NewShader();
    shader->SetName("Crowded");
    ComputeShaderVariant& variant = AddVariant(*shader, 11, 3);
    for (int j = 0; j < 17; ++j)
        AddBuffer(variant, ("CB" + std::to_string(j)).c_str(), 4);
    ComputeShaderKernel& kernel = AddKernel(variant, "CSCrowded", "code");
    // CB16 has index 16, one past the last of the 16 slots, and is dropped. CB15 comes after it in
    // the list and still has to reach slot 15 with its bind point 2.
    kernel.cbs = {Resource("CB16", 1), Resource("CB15", 2)};
    for (int i = 0; i < 17; ++i)
    {
        // Each list gets its own hundred, so a value tells which list and entry it came from: 115
        // in texture slot 15 is entry 15. The first 16 are kept in order and the entry with 116 is
        // refused.
        kernel.textures.push_back(Resource("_Tex", i + 100));
        kernel.inBuffers.push_back(Resource("_In", i + 200));
        kernel.outBuffers.push_back(Resource("_Out", i + 300));
        kernel.builtinSamplers.push_back(ComputeShaderBuiltinSampler{1, i});
    }
    LogCapture log;
    shader->AwakeFromLoad(0);
    const ComputeKernelTable& table = shader->GetKernelTables()[0];
    EXPECT_EQ(2, table.constantBufferBindPoints[15]);
    EXPECT_EQ(115, table.textureBindPoints[15]);
    EXPECT_EQ(215, table.inBufferBindPoints[15]);
    EXPECT_EQ(315, table.outBufferBindPoints[15]);
    // Too many buffers cost only the extra one, and the first 16 are still created. Bad sizes, by
    // contrast, leave the shader with none.
    EXPECT_EQ(16, shader->GetConstantBufferCount());
    EXPECT_EQ(16u, Device().createdSizes.size());
    const std::string text = JoinedMessages(log);
    for (const char* expected :
         {"Compute shader 'Crowded': kernel 'CSCrowded' has 17 textures", "kernel 'CSCrowded' has 17 built-in samplers",
          "kernel 'CSCrowded' has 17 input buffers", "kernel 'CSCrowded' has 17 output buffers",
          "Compute shader 'Crowded' has 17 constant buffers"})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << " in " << text;
}

TEST_F(ComputeShaderTest, BadConstantBufferSizesCreateNoBuffers)
{
    // 16 and -4 add up to a harmless-looking 12, so checking the total alone would miss the
    // negative size. 0x7FFFFFF0 plus 0x20 is 0x80000010, which no longer fits a signed 32-bit int.
    const std::vector<std::vector<int>> cases = {{16, -4}, {0x7FFFFFF0, 0x20}};
    for (const std::vector<int>& sizes : cases)
    {
        SCOPED_TRACE(sizes[1]);
        ComputeShader* shader = NewShader();
        ComputeShaderVariant& variant = AddVariant(*shader, 11, 3);
        for (size_t j = 0; j < sizes.size(); ++j)
            AddBuffer(variant, ("CBSize" + std::to_string(j)).c_str(), sizes[j]);
        LogCapture log;
        shader->AwakeFromLoad(0);
        EXPECT_EQ(0, shader->GetConstantBufferCount());
        EXPECT_TRUE(shader->GetConstantData().empty());
        EXPECT_TRUE(Device().createdSizes.empty());
        EXPECT_NE(std::string::npos, JoinedMessages(log).find("constant buffer sizes are negative or too large"));
        // Both cases share one device, so sizes wrongly created in the first would otherwise fail
        // the second as well.
        Device().createdSizes.clear();
    }
}

TEST_F(ComputeShaderTest, StoredFormRoundTripsNamesAsText)
{
    ComputeShader* shader = NewShader();
    ComputeShaderVariant& variant = AddVariant(*shader, 11, 3);
    AddBuffer(variant, "CBStored", 12);
    ComputeShaderKernel& kernel = AddKernel(variant, "CSStored", "abc");
    kernel.cbs = {Resource("CBStored", 1)};
    variant.resourcesResolved = true;
    const std::vector<uint8_t> bytes = WriteStored(*shader);
    ComputeShader* read = NewShader();
    const StoredReadResult result = ReadStored(*read, bytes);
    EXPECT_FALSE(result.corrupted);
    // Reading has to use up exactly the bytes that were written, so a field handled on one side
    // only would show here.
    EXPECT_TRUE(result.atEnd);
    ASSERT_EQ(1u, read->m_Variants.size());
    const ComputeShaderVariant& back = read->m_Variants[0];
    EXPECT_EQ(3, back.targetLevel);
    EXPECT_TRUE(back.resourcesResolved);
    ASSERT_EQ(1u, back.kernels.size());
    // In memory a name is an index, so the text read back must lead to the same index again.
    EXPECT_EQ(GetPropertyNameIndex("CSStored"), back.kernels[0].name);
    EXPECT_EQ((std::vector<uint8_t>{'a', 'b', 'c'}), back.kernels[0].code);
    EXPECT_EQ(GetPropertyNameIndex("CBStored"), back.kernels[0].cbs[0].name);
    EXPECT_EQ(12, back.constantBuffers[0].byteSize);
    const std::vector<std::string> tree = DescribeTypeTreeOf(*shader);
    std::string joined;
    for (const std::string& line : tree)
        joined += line + "\n";
    EXPECT_NE(std::string::npos, joined.find("name FastPropertyName"));
    EXPECT_NE(std::string::npos, joined.find("code vector 0x1"));
}
}  // namespace
