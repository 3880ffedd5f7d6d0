// Which program texts the current device takes, what creation makes of
// them, and the two text routines of program sources.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class CountingProgram : public GpuProgram
{
public:
    // Applying does no work and hands back the program itself; these tests only need an object
    // that can be created and destroyed.
    GpuProgram* ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override { return this; }
};

// A device of a chosen renderer that notes what it is asked to build.
class SelectionDevice : public GfxDeviceNull
{
public:
    explicit SelectionDevice(GfxRendererType renderer) { m_Renderer = renderer; }
    // Replaces only the last step of creation. Choosing the kind and cutting the tag still run in
    // the base device, and their result is noted here. The object is destroyed through
    // DestroyGpuProgram in Creates.
    GpuProgram* CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                       GpuProgramCreationOutput&) override
    {
        lastKind = kind;
        lastSource = source;
        ++created;
        return LabelNewObject<CountingProgram>(kMemGfxDeviceId);
    }
    int created = 0;
    GpuProgramSourceKind lastKind = kGpuProgramSourceGLSL;
    std::string lastSource;
};

// The tables fill this by position: renderer, level, then the three compatibility flags. {kES3, 3,
// false, false, true} is an ES3 device at level 3 with only the ES 3.1 flag set.
struct DeviceSetup
{
    GfxRendererType renderer;
    int level;
    bool es2Compat;
    bool es3Compat;
    bool es31Compat;
};

class GpuProgramSelectionTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        // The caps are global like the device, so both are put back; otherwise the last case would
        // leak into the next test.
        GetDeviceCaps() = DeviceCaps();
    }
    SelectionDevice& Use(const DeviceSetup& setup)
    {
        SetGfxDevice(nullptr);
        auto* device = LabelNewObject<SelectionDevice>(kMemGfxDeviceId, setup.renderer);
        SetGfxDevice(device);
        DeviceCapsGLES& gles = GetDeviceCaps().gles;
        // All four fields are written on every call, so no case inherits a flag from the one
        // before it.
        gles.apiLevel = setup.level;
        gles.hasARBES2Compat = setup.es2Compat;
        gles.hasARBES3Compat = setup.es3Compat;
        gles.hasARBES31Compat = setup.es31Compat;
        return *device;
    }
    // Whether creation made a program (which is destroyed again).
    bool Creates(const std::string& text)
    {
        GpuProgramCreationOutput output;
        GpuProgram* program = GetGfxDevice().CreateGpuProgram(text, output);
        // DestroyGpuProgram accepts null, so a failed creation needs no branch of its own.
        GetGfxDevice().DestroyGpuProgram(program);
        return program != nullptr;
    }
};

constexpr GfxRendererType kES3 = kGfxRendererOpenGLES3;
}  // namespace

TEST_F(GpuProgramSelectionTest, TagTablesPerLevel)
{
    // The two answers are separate questions and can differ. "!!GLES" on ES3 with the ES2 flag is
    // reported unsupported and yet builds, while "agal_vs" is not reported and still builds
    // nothing. Neighboring rows pin the limits: "!!GLES31AEP" fails at level 3 and passes at level
    // 4, or at 3 with the ES 3.1 flag; "!!GL4x" fails at 11 and passes at 12.
    struct Case
    {
        const char* text;
        DeviceSetup device;
        bool unsupported;
        bool created;
    } const cases[] = {
        {"!!GLES31AEP#version 310 es", {kES3, 3, false, false, false}, true, false},
        {"!!GLES31AEP#version 310 es", {kES3, 4, false, false, false}, false, true},
        {"!!GLES31AEP#version 310 es", {kES3, 3, false, false, true}, false, true},
        {"!!GLES31#version 310 es", {kGfxRendererOpenGLCore, 7, false, false, true}, false, true},
        {"!!GLES31#version 310 es", {kES3, 2, false, false, false}, true, false},
        {"!!GLES3#version 300 es", {kES3, 2, false, false, false}, false, true},
        {"!!GLES3#version 300 es", {kGfxRendererOpenGLES2, 1, false, false, false}, true, false},
        {"!!GLES#version 100", {kGfxRendererOpenGLES2, 1, false, false, false}, false, true},
        {"!!GLES#version 100", {kES3, 2, false, false, false}, true, false},
        {"!!GLES#version 100", {kES3, 2, true, false, false}, true, true},
        {"!!GL4x#version 410", {kGfxRendererOpenGLCore, 11, false, false, false}, true, false},
        {"!!GL4x#version 410", {kGfxRendererOpenGLCore, 12, false, false, false}, false, true},
        {"!!GL3x#version 150", {kGfxRendererOpenGLCore, 7, false, false, false}, false, true},
        {"!!GL2x#version 120", {kGfxRendererOpenGLCore, 7, false, false, false}, false, true},
        {"!!GLSL#version 100", {kES3, 2, false, false, false}, true, false},
        {"vs_4_0 code", {kES3, 2, false, false, false}, true, false},
        {"agal_vs code", {kES3, 2, false, false, false}, false, false},
        {"metal_fs code", {kES3, 2, false, false, false}, true, false},
        {"!!GLES3#version 300 es", {kGfxRendererMetal, 0, false, false, false}, true, false},
        // The null renderer takes every text and builds each (into a program
        // that runs nothing), but not the error marker.
        {"!!GLES3#version 300 es", {kGfxRendererNull, 2, false, false, false}, false, true},
        {"vs_4_0 code", {kGfxRendererNull, 2, false, false, false}, false, true},
        {"!!error", {kGfxRendererNull, 2, false, false, false}, false, false},
    };
    for (const Case& c : cases)
    {
        // Has to come first, since both checks below ask the current device and its caps. Each
        // case gets a new device, so its count starts at 0.
        SelectionDevice& device = Use(c.device);
        EXPECT_EQ(c.unsupported, IsGpuProgramUnsupported(c.text)) << c.text << " level " << c.device.level;
        EXPECT_EQ(c.created, Creates(c.text)) << c.text << " level " << c.device.level;
        // A refused text must not reach the native step at all, and an accepted one must reach it
        // exactly once.
        EXPECT_EQ(c.created ? 1 : 0, device.created) << c.text;
    }
}

TEST_F(GpuProgramSelectionTest, CreationHandsOverTheTextAfterItsTag)
{
    SelectionDevice& gles = Use({kES3, 4, false, false, false});
    // The tags are prefixes of one another, so the longest must win. Matching "!!GLES3" first
    // would hand over "1AEPbody" instead of "body".
    EXPECT_TRUE(Creates("!!GLES31AEPbody"));
    EXPECT_EQ("body", gles.lastSource);
    EXPECT_TRUE(Creates("!!GLES3body3"));
    EXPECT_EQ("body3", gles.lastSource);

    SelectionDevice& metal = Use({kGfxRendererMetal, 0, false, false, false});
    EXPECT_FALSE(IsGpuProgramUnsupported("metal_fs code"));
    EXPECT_TRUE(Creates("metal_fs code"));
    EXPECT_EQ(kGpuProgramSourceMetal, metal.lastKind);
    // For Metal the prefix is not cut off; the native step gets the whole text.
    EXPECT_EQ("metal_fs code", metal.lastSource);
}

TEST_F(GpuProgramSelectionTest, UnusableTextsWarnOrPrint)
{
    Use({kES3, 2, false, false, false});
    struct Case
    {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"!!error", "Shader had programs with errors, disabling subshader\n"},
        {"", "GpuProgram creation error: empty shader string"},
        {"abc", "Failed to create a shader variant (starts with 'abc'). You probably have precompiled shader asset "
                "from an old Moxel version."},
        {"!!ARBvp1.0 and then some more text", "(starts with '!!ARBvp1.0')"},
        {"0123456789abcdefghijklmno", "(starts with '0123456789')"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each text, so a message from an earlier case cannot satisfy this one.
        LogCapture capture;
        EXPECT_FALSE(Creates(c.text)) << c.text;
        EXPECT_TRUE(capture.Contains(c.expected)) << c.text << "\n" << capture.Text();
    }
    // Texts shorter than every tag are judged without reading past them.
    EXPECT_FALSE(IsGpuProgramUnsupported("!!"));
    // Neither text is called unsupported, although creating a program from the empty one fails
    // with its own message.
    EXPECT_FALSE(IsGpuProgramUnsupported(""));
}

TEST(ExtractDefineBlock, TakesWholeWordBlocksAndLeavesTheRest)
{
    // A block runs from just after the name up to its #endif, so it keeps the line break after the
    // name. The line break after #endif goes with the block, which is why "head" and "tail" end up
    // on adjacent lines.
    struct Case
    {
        const char* what;
        const char* name;
        const char* source;
        const char* block;
        const char* rest;
    } const cases[] = {
        {"one block", "VERTEX", "head\n#ifdef VERTEX\nvs\n#endif\ntail", "\nvs\n", "head\ntail"},
        {"a longer name does not match", "VERTEX", "#ifdef VERTEXLIGHT\nx\n#endif\n", "",
         "#ifdef VERTEXLIGHT\nx\n#endif\n"},
        {"longer name, then the real one", "VERTEX", "#ifdef VERTEXLIGHT\na\n#endif\n#ifdef VERTEX\nb\n#endif\n",
         "\nb\n", "#ifdef VERTEXLIGHT\na\n#endif\n"},
        {"nested #if stays inside", "FRAGMENT", "#ifdef FRAGMENT\n#if A\nx\n#endif\ny\n#endif\nz",
         "\n#if A\nx\n#endif\ny\n", "z"},
        {"missing #endif ignores the block", "VERTEX", "a\n#ifdef VERTEX\nno end", "", "a\n#ifdef VERTEX\nno end"},
        {"two blocks concatenate", "V", "1\n#ifdef V\na\n#endif\n2\n#ifdef V\nb\n#endif\n3", "\na\n\nb\n", "1\n2\n3"},
        {"name at the very end", "VERTEX", "x #ifdef VERTEX", "", "x #ifdef VERTEX"},
        {"block ends the text", "V", "#ifdef V\na\n#endif", "\na\n", ""},
    };
    for (const Case& c : cases)
    {
        // The old content must be replaced even when nothing is left over, as in the last case,
        // where the rest is empty.
        std::string rest = "stale";
        EXPECT_EQ(c.block, ExtractDefineBlock(c.name, c.source, &rest)) << c.what;
        EXPECT_EQ(c.rest, rest) << c.what;
        // The rest is optional; passing null must not change the block.
        EXPECT_EQ(c.block, ExtractDefineBlock(c.name, c.source, nullptr)) << c.what;
    }
}

TEST(IsArrayUniformName, IndexZeroSuffixOrSizeAboveOne)
{
    struct Case
    {
        const char* name;
        int arraySize;
        bool isArray;
        // A name is an array if its size is above 1 or if it ends in "[0]" with something before
        // it. A bare "[0]" has nothing before it, so it counts only through its size and never
        // sets this flag. "x[1]" does not count at size 1.
        bool endsWithZero;
    } const cases[] = {
        {"a[0]", 1, true, true}, {"[0]", 1, false, false}, {"[0]", 2, true, false},
        {"weights", 3, true, false}, {"color", 1, false, false}, {"x[1]", 1, false, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected answer, so the function has to write the flag in
        // both cases and cannot leave it alone when it is false.
        bool endsWithZero = !c.endsWithZero;
        EXPECT_EQ(c.isArray, IsArrayUniformName(c.name, static_cast<unsigned>(std::strlen(c.name)), c.arraySize,
                                                &endsWithZero))
            << c.name;
        EXPECT_EQ(c.endsWithZero, endsWithZero) << c.name;
    }
}
