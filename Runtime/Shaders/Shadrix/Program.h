// A program stage's set of compiled variants, one per keyword combination
// the author compiled. The current keyword set chooses the best variant
// (scored by matching and missing keywords), the choice is cached per
// requested set, device programs are made on first use, and variants that
// fail are remembered and never chosen again.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Shaders/Shadrix/VariantCache.h"
#include "Runtime/Support/ThreadSharedObject.h"

class Shader;

namespace Shadrix
{
class Pass;

// GetSubProgram's status: a variant failed to become a device program.
constexpr int kSubProgramFailed = 2;

class Program : public ThreadSharedObject
{
public:
    Program(int variantCount, int stage);

    void AddSubProgram(SubProgram* variant);
    void UpdateShadowFlag();
    bool IsUsable() const { return hasVariants && !subPrograms.empty(); }
    void MarkUnsupported(const ShaderKeywordSet& keywords);
    void StripKeywordSets(const DynamicArray<ShaderKeywordSet>& sets);
    // The variant for the requested keywords (none when nothing fits);
    // `used` gets the chosen variant's keywords.
    SubProgram* GetSubProgram(const Shader* shader, const Pass* pass, const ShaderKeywordSet& requested,
                              ShaderKeywordSet& used, int& status);
    int FindBestVariant(const ShaderKeywordSet& requested) const;

    DynamicArray<SubProgram*> subPrograms{kMemDynamicArrayId};
    DynamicArray<ShaderKeywordSet> subProgramKeywords{kMemDynamicArrayId};
    VariantCache variantCache;
    int32_t gpuProgramID = -1;
    int32_t stage;
    DynamicArray<ShaderKeywordSet> unsupportedKeywords{kMemDynamicArrayId};
    bool hasVariants = false;
    bool usesShadowKeywords = false;

protected:
    ~Program() override;

private:
    bool IsUnsupported(const ShaderKeywordSet& keywords) const;
};
}  // namespace Shadrix
