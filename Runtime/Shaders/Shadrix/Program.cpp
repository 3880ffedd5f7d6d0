// Program variant sets: scoring, caching, lazy creation and stripping.
#include "Runtime/Shaders/Shadrix/Program.h"

#include <bit>
#include <climits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

namespace Shadrix
{
namespace
{
// Outweighs sixteen matching keywords, so a variant compiled with a keyword the request lacks
// normally loses even to the variant with no keywords.
constexpr int kMissingKeywordPenalty = 16;

// The null renderer takes variants even where their programs report no support.
bool AcceptsEveryProgram() { return IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererNull; }

bool HasWorkingProgram(const SubProgram& variant)
{
    return variant.GetProgram() != nullptr && variant.GetProgram()->IsSupported();
}
}  // namespace

Program::Program(int variantCount, int programStage) : ThreadSharedObject(kMemShaderId), stage(programStage)
{
    // The two arrays run in parallel: entry i of one belongs to entry i of the other, so each
    // change must touch both.
    subPrograms.reserve(static_cast<size_t>(variantCount));
    subProgramKeywords.reserve(static_cast<size_t>(variantCount));
}

Program::~Program()
{
    for (SubProgram* variant : subPrograms)
        DestroySubProgram(variant);
}

void Program::AddSubProgram(SubProgram* variant)
{
    // Set even when the variant is then rejected; IsUsable also needs a variant left in
    // subPrograms. A variant without a device program is kept, since GetSubProgram makes it on
    // first use.
    hasVariants = true;
    if (variant->GetProgram() == nullptr || variant->GetProgram()->IsSupported() || AcceptsEveryProgram())
    {
        subPrograms.push_back(variant);
        subProgramKeywords.push_back(variant->keywords);
        return;
    }
    unsupportedKeywords.push_back(variant->keywords);
    DestroySubProgram(variant);
}

void Program::UpdateShadowFlag()
{
    usesShadowKeywords = false;
    for (const ShaderKeywordSet& keywords : subProgramKeywords)
        if (keywords.words[0] & kShadowKeywordMask)
            usesShadowKeywords = true;
}

bool Program::IsUnsupported(const ShaderKeywordSet& keywords) const
{
    for (const ShaderKeywordSet& unsupported : unsupportedKeywords)
        if (unsupported == keywords)
            return true;
    return false;
}

void Program::MarkUnsupported(const ShaderKeywordSet& keywords)
{
    if (!IsUnsupported(keywords))
        unsupportedKeywords.push_back(keywords);
}

int Program::FindBestVariant(const ShaderKeywordSet& requested) const
{
    const int wordCount = HasDefaultPassContext() ? GetDefaultPassContext().keywordWordCount : 1;
    int best = -1;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < subProgramKeywords.size(); ++i)
    {
        const ShaderKeywordSet& keywords = subProgramKeywords[i];
        if (IsUnsupported(keywords))
            continue;
        // With A and B requested, the variant A B scores 2, A alone 1, no keywords 0, and A C 1 -
        // 16 = -15.
        int score = 0;
        for (int word = 0; word < wordCount && word < ShaderKeywordSet::kWordCount; ++word)
            score += std::popcount(keywords.words[word] & requested.words[word]) -
                     kMissingKeywordPenalty * std::popcount(keywords.words[word] & ~requested.words[word]);
        // The strict comparison keeps the earlier of two equal variants; -1 remains when there are
        // none or all are unsupported.
        if (score > bestScore)
        {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

SubProgram* Program::GetSubProgram(const Shader* /*shader*/, const Pass* /*pass*/, const ShaderKeywordSet& requested,
                                   ShaderKeywordSet& used, int& status)
{
    status = 0;
    used = requested;
    if (gpuProgramID == -1 && subPrograms.empty())
        return nullptr;
    SubProgram* cached = nullptr;
    if (variantCache.Find(requested, cached))
    {
        // A cached null is a real answer, that nothing fits, and leaves used equal to the request.
        if (cached != nullptr)
            used = cached->keywords;
        return cached;
    }
    const int index = FindBestVariant(requested);
    SubProgram* variant = index >= 0 ? subPrograms[static_cast<size_t>(index)] : nullptr;
    if (variant != nullptr)
    {
        used = variant->keywords;
        variant->EnsureGpuProgram();
        if (!HasWorkingProgram(*variant) && !AcceptsEveryProgram())
        {
            // The failed variant is returned uncached, so the next such request scores again and
            // FindBestVariant passes over it.
            MarkUnsupported(requested);
            MarkUnsupported(used);
            status = kSubProgramFailed;
            hasVariants = true;
            return variant;
        }
    }
    variantCache.Insert(requested, variant);
    return variant;
}

void Program::StripKeywordSets(const DynamicArray<ShaderKeywordSet>& sets)
{
    // Cached choices may point at variants destroyed below, so they go first.
    variantCache.Clear();
    for (const ShaderKeywordSet& strip : sets)
    {
        size_t i = 0;
        while (i < subPrograms.size())
        {
            if (subProgramKeywords[i] != strip)
            {
                ++i;
                continue;
            }
            DestroySubProgram(subPrograms[i]);
            // The last entry fills the gap, and i stays put because that entry has not been tested
            // yet.
            subPrograms[i] = subPrograms.back();
            subProgramKeywords[i] = subProgramKeywords.back();
            subPrograms.pop_back();
            subProgramKeywords.pop_back();
        }
    }
}
}  // namespace Shadrix
