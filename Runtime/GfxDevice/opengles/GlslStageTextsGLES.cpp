// Splitting a combined GLSL source into its stage texts and the default
// precision patch. Every scan stops at the end of the text.
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
// Stage texts this short hold no code and get no shared prefix.
constexpr size_t kEmptyStageLength = 2;

bool IsStageBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsStageBlank(text[first]))
        ++first;
    while (last > first && IsStageBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool IsHeaderBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

GlslStageTexts SplitGlslStages(const std::string& source)
{
    // Extraction order; each pass works on what the previous one left.
    const struct
    {
        const char* name;
        GlslStage stage;
    } kBlocks[] = {{"VERTEX", kGlslStageVertex},
                   {"FRAGMENT", kGlslStageFragment},
                   {"GEOMETRY", kGlslStageGeometry},
                   {"DOMAIN", kGlslStageDomain},
                   {"HULL", kGlslStageHull}};
    GlslStageTexts stages;
    std::string shared = source;
    for (const auto& block : kBlocks)
    {
        std::string rest;
        stages.texts[block.stage] = ExtractDefineBlock(block.name, shared, &rest);
        shared.swap(rest);
    }
    for (int stage = 0; stage < kGlslStageCount; ++stage)
    {
        std::string& text = stages.texts[stage];
        const bool alwaysPrefixed = stage == kGlslStageVertex || stage == kGlslStageFragment;
        if (alwaysPrefixed || text.size() > kEmptyStageLength)
            text = shared + text;
        text = Trim(text);
    }
    return stages;
}

size_t FindGlslHeaderEnd(const std::string& text)
{
    size_t position = 0;
    while (position < text.size())
    {
        const char c = text[position];
        if (IsHeaderBlank(c))
        {
            ++position;
            continue;
        }
        if (c != '#')
            break;
        while (position < text.size() && text[position] != '\n' && text[position] != '\r')
            ++position;
    }
    return position;
}

std::string InsertDefaultPrecision(const std::string& text, bool highp)
{
    const size_t headerEnd = FindGlslHeaderEnd(text);
    std::string patched = text.substr(0, headerEnd);
    // A "#" line that ends the text has no line break to stand on.
    if (headerEnd > 0 && patched.back() != '\n' && patched.back() != '\r')
        patched += '\n';
    patched += highp ? "precision highp float;\n" : "precision mediump float;\n";
    patched.append(text, headerEnd, std::string::npos);
    return patched;
}
