// Which program texts run on the current device, and the program creation
// from them that devices deriving from the null device share. Tags are
// compared as case-sensitive prefixes, longer GLES tags before the shorter
// ones they start with.
#include <cstring>
#include <string>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"

namespace
{
// Direct3D, console and AGAL tags; no device here runs them.
const char* const kForeignProgramTags[] = {
    "vs_2_0",     "vs_3_0",     "ps_2_0",      "ps_3_0",      "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0",     "vs_5_0",     "ps_dx11",     "ps_4_0",      "ps_5_0",         "gs_4_0",         "gs_5_0",
    "hs_5_0",     "ds_5_0",     "vs_360",      "ps_360",      "sce_vp_rsx",     "sce_fp_rsx",     "sce_vp_psp2",
    "sce_fp_psp2", "sce_vp_psm", "sce_fp_psm", "sce_vs",      "sce_ps",         "sce_hs",         "sce_ds",
    "sce_gs"};
const char* const kAgalProgramTags[] = {"agal_vs", "agal_ps"};
const char* const kArbProgramTags[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0"};
const char* const kMetalProgramTags[] = {"metal_vs", "metal_fs"};

// Desktop GL levels from which "!!GL3x"/"!!GL2x" and "!!GL4x" texts run.
constexpr int kGLLevelGL3x = 7;
constexpr int kGLLevelGL4x = 12;
// The characters of an unknown text its warning quotes.
constexpr size_t kUnknownTextQuoteLength = 10;

// strncmp stops at the text's end, so a text shorter than the tag never matches.
bool HasTag(const char* text, const char* tag) { return std::strncmp(text, tag, std::strlen(tag)) == 0; }

template <size_t N>
bool HasAnyTag(const char* text, const char* const (&tags)[N])
{
    for (const char* tag : tags)
    {
        if (HasTag(text, tag))
            return true;
    }
    return false;
}

bool IsOpenGLESRenderer(GfxRendererType renderer)
{
    return renderer == kGfxRendererOpenGLES2 || renderer == kGfxRendererOpenGLES3 ||
           renderer == kGfxRendererOpenGLCore;
}

bool LevelIn(int level, int lowest, int highest) { return level >= lowest && level <= highest; }

// One GLES tag row: the levels that run it natively and the compatibility
// flag that lets a desktop level run it.
struct GlesTagRow
{
    const char* tag;
    int lowestLevel;
    int highestLevel;
    bool DeviceCapsGLES::*compatibility;
};

const GlesTagRow kGlesTagRows[] = {
    {"!!GLES31AEP", 4, 5, &DeviceCapsGLES::hasARBES31Compat},
    {"!!GLES31", 3, 5, &DeviceCapsGLES::hasARBES31Compat},
    {"!!GLES3", 2, 5, &DeviceCapsGLES::hasARBES3Compat},
    {"!!GLES", 1, 1, &DeviceCapsGLES::hasARBES2Compat},
};

const GlesTagRow* FindGlesRow(const char* text)
{
    for (const GlesTagRow& row : kGlesTagRows)
    {
        if (HasTag(text, row.tag))
            return &row;
    }
    return nullptr;
}
}  // namespace

bool IsGpuProgramUnsupported(const char* text)
{
    const GfxRendererType renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererUnset;
    if (renderer == kGfxRendererNull)
        return false;
    if (HasTag(text, "!!GLSL"))
        return true;
    const bool gl = IsOpenGLESRenderer(renderer);
    const DeviceCapsGLES& gles = GetDeviceCaps().gles;
    if (const GlesTagRow* row = FindGlesRow(text))
    {
        if (!gl)
            return true;
        if (LevelIn(gles.apiLevel, row->lowestLevel, row->highestLevel))
            return false;
        // ES 2 texts are never taken on the ES 3 family's levels, whatever
        // the driver could do; creation is more lenient.
        if (row->lowestLevel == 1)
            return true;
        return !(gles.*row->compatibility);
    }
    if (HasTag(text, "!!GL3x"))
        return !gl || gles.apiLevel < kGLLevelGL3x;
    if (HasTag(text, "!!GL4x"))
        return !gl || gles.apiLevel < kGLLevelGL4x;
    if (HasAnyTag(text, kForeignProgramTags))
        return true;
    if (HasAnyTag(text, kMetalProgramTags))
        return renderer != kGfxRendererMetal;
    return HasAnyTag(text, kArbProgramTags);
}

GpuProgram* GfxDeviceNull::CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output)
{
    GfxDevice& real = GetRealGfxDevice() != nullptr ? *GetRealGfxDevice() : *this;
    const GfxRendererType renderer = real.GetRenderer();
    const bool gl = IsOpenGLESRenderer(renderer);
    const DeviceCapsGLES& gles = GetDeviceCaps().gles;
    const char* source = text.c_str();
    // The null device takes every text that names a program: it runs none,
    // and the shader above it works as on a device that runs them.
    if (renderer == kGfxRendererNull && !text.empty() && text != "!!error")
        return real.CreateNativeGpuProgram(kGpuProgramSourceGLSL, text, output);
    const auto glsl = [&](size_t tagLength, bool usable) -> GpuProgram* {
        if (!gl || !usable)
            return nullptr;
        return real.CreateNativeGpuProgram(kGpuProgramSourceGLSL, text.substr(tagLength), output);
    };

    if (HasTag(source, "!!GLSL"))
        return nullptr;
    if (const GlesTagRow* row = FindGlesRow(source))
    {
        const bool usable =
            LevelIn(gles.apiLevel, row->lowestLevel, row->highestLevel) || gles.*row->compatibility;
        return glsl(std::strlen(row->tag), usable);
    }
    if (HasTag(source, "!!GL3x") || HasTag(source, "!!GL2x"))
        return glsl(std::strlen("!!GL3x"), gles.apiLevel >= kGLLevelGL3x);
    if (HasTag(source, "!!GL4x"))
        return glsl(std::strlen("!!GL4x"), gles.apiLevel >= kGLLevelGL4x);
    if (HasAnyTag(source, kForeignProgramTags) || HasAnyTag(source, kAgalProgramTags))
        return nullptr;
    if (HasAnyTag(source, kMetalProgramTags))
        return renderer == kGfxRendererMetal ? real.CreateNativeGpuProgram(kGpuProgramSourceMetal, text, output)
                                             : nullptr;
    if (text == "!!error")
    {
        PrintConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (text.empty())
    {
        LogWarning("GpuProgram creation error: empty shader string");
        return nullptr;
    }
    const std::string quoted = text.substr(0, kUnknownTextQuoteLength);
    LogWarning(FormatString("Failed to create a shader variant (starts with '%s'). You probably have precompiled "
                            "shader asset from an old Moxel version.",
                            quoted.c_str())
                   .c_str());
    return nullptr;
}
