// Fuzz target: the readers of GPU program texts. The input is a program
// text; the selector picks the block name for the define-block extraction,
// the GL level the tag tables judge against, and whether a precision line
// is asked for. Every reader must stay inside the text; the extraction
// never returns more than it was given.
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
const char* const kBlockNames[] = {"VERTEX", "FRAGMENT", "GEOMETRY", "HULL", "DOMAIN", "V", "", "VERTEXLIGHT"};
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    GetDeviceCaps().gles.apiLevel = (input.selector >> 3) & 7;

    IsGpuProgramUnsupported(text.c_str());

    const char* name = kBlockNames[input.selector & 7];
    std::string rest;
    const std::string block = ExtractDefineBlock(name, text, &rest);
    FuzzCheck(block.size() + rest.size() <= text.size());
    FuzzCheck(block.empty() || text.find(std::string("#ifdef ") + name) != std::string::npos);
    if (block.empty())
        FuzzCheck(rest == text);

    const GlslStageTexts stages = SplitGlslStages(text);
    for (const std::string& stage : stages.texts)
        FuzzCheck(stage.size() <= 2 * text.size());

    const size_t header = FindGlslHeaderEnd(text);
    FuzzCheck(header <= text.size());
    const bool highp = (input.selector & 0x40) != 0;
    const std::string patched = InsertDefaultPrecision(text, highp);
    FuzzCheck(patched.compare(patched.size() - (text.size() - header), std::string::npos, text, header,
                              std::string::npos) == 0);

    bool endsWithZero = false;
    IsArrayUniformName(text.c_str(), static_cast<unsigned>(text.size()), input.selector, &endsWithZero);
    const char* reported = GetReportedUniformName(text.c_str());
    FuzzCheck(reported != nullptr);
}
