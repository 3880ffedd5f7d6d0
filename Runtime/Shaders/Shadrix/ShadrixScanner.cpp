// The scanner: per position, the longest text any rule of the current state
// accepts, keywords before the general rules on equal length. Characters
// are classified by one table; keywords are found by their lower-cased word
// (lowered on the stack, never allocated) in one open-addressed table whose
// slots list the word's entries in rule priority order, each naming the
// states it belongs to.
#include "Runtime/Shaders/Shadrix/ShadrixScanner.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"

namespace Shadrix
{
namespace
{
constexpr unsigned Bit(ScannerState state) { return 1u << state; }
constexpr unsigned kNormalStates =
    Bit(kScanInitial) | Bit(kScanTexGenMode) | Bit(kScanBindTarget) | Bit(kScanCompareFunc) | Bit(kScanColorMask);
constexpr unsigned kNormalNotBind = kNormalStates & ~Bit(kScanBindTarget);
constexpr unsigned kProgramStates = Bit(kScanInitial) | Bit(kScanTextureStage);
constexpr unsigned kStage = Bit(kScanTextureStage);
constexpr int kKeep = -1;

struct Keyword
{
    const char* text;
    int token;
    int value;
    int nextState;
    unsigned states;
};

// In rule priority order: the tables of the normal states, of the program
// states, of texture stages, then of the single-purpose states.
constexpr Keyword kKeywords[] = {
    {"properties", kTokenProperties, 0, kKeep, kNormalStates},
    {"range", kTokenRange, 0, kKeep, kNormalStates},
    {"bind", kTokenBind, 0, kScanBindTarget, kNormalStates},
    {"bindchannels", kTokenBindChannels, 0, kKeep, kNormalStates},
    {"tags", kTokenTags, 0, kKeep, kNormalStates},
    {"lod", kTokenLOD, 0, kKeep, kNormalStates},
    {"shader", kTokenShader, 0, kKeep, kNormalStates},
    {"subshader", kTokenSubShader, 0, kKeep, kNormalStates},
    {"category", kTokenCategory, 0, kKeep, kNormalStates},
    {"fallback", kTokenFallback, 0, kKeep, kNormalStates},
    {"dependency", kTokenDependency, 0, kKeep, kNormalStates},
    {"customeditor", kTokenCustomEditor, 0, kKeep, kNormalStates},
    {"on", kTokenOn, 0, kKeep, kNormalStates},
    {"true", kTokenOn, 0, kKeep, kNormalStates},
    {"off", kTokenOff, 0, kKeep, kNormalStates},
    {"false", kTokenOff, 0, kKeep, kNormalStates},
    {"separatespecular", kTokenSeparateSpecular, 0, kKeep, kNormalStates},
    {"offset", kTokenOffset, 0, kKeep, kNormalStates},
    {"name", kTokenName, 0, kKeep, kNormalStates},
    {"zwrite", kTokenZWrite, 0, kKeep, kNormalStates},
    {"ztest", kTokenZTest, 0, kScanCompareFunc, kNormalStates},
    {"alphatest", kTokenAlphaTest, 0, kScanCompareFunc, kNormalStates},
    {"fog", kTokenFog, 0, kScanFogBlock, kNormalStates},
    {"stencil", kTokenStencil, 0, kScanStencilBlock, kNormalStates},
    {"colormask", kTokenColorMask, 0, kScanColorMask, kNormalStates},
    {"alphatomask", kTokenAlphaToMask, 0, kKeep, kNormalStates},
    {"cull", kTokenCull, 0, kKeep, kNormalStates},
    {"front", kTokenCullMode, 1, kKeep, kNormalStates},
    {"back", kTokenCullMode, 2, kKeep, kNormalStates},
    {"material", kTokenMaterial, 0, kKeep, kNormalStates},
    {"ambient", kTokenAmbient, 0, kKeep, kNormalStates},
    {"diffuse", kTokenDiffuse, 0, kKeep, kNormalStates},
    {"specular", kTokenSpecular, 0, kKeep, kNormalStates},
    {"emission", kTokenEmission, 0, kKeep, kNormalStates},
    {"shininess", kTokenShininess, 0, kKeep, kNormalStates},
    {"blend", kTokenBlend, 0, kScanInitial, kNormalStates},
    {"zero", kTokenBlendFactor, 0, kKeep, kNormalStates},
    {"one", kTokenBlendFactor, 1, kKeep, kNormalStates},
    {"dstcolor", kTokenBlendFactor, 2, kKeep, kNormalStates},
    {"srccolor", kTokenBlendFactor, 3, kKeep, kNormalStates},
    {"oneminusdstcolor", kTokenBlendFactor, 4, kKeep, kNormalStates},
    {"srcalpha", kTokenBlendFactor, 5, kKeep, kNormalStates},
    {"oneminussrccolor", kTokenBlendFactor, 6, kKeep, kNormalStates},
    {"dstalpha", kTokenBlendFactor, 7, kKeep, kNormalStates},
    {"oneminusdstalpha", kTokenBlendFactor, 8, kKeep, kNormalStates},
    {"srcalphasaturate", kTokenBlendFactor, 9, kKeep, kNormalStates},
    {"oneminussrcalpha", kTokenBlendFactor, 10, kKeep, kNormalStates},
    {"constantcolor", kTokenBlendFactor, 1, kKeep, kNormalStates},
    {"constantalpha", kTokenBlendFactor, 1, kKeep, kNormalStates},
    {"oneminusconstantcolor", kTokenBlendFactor, 0, kKeep, kNormalStates},
    {"oneminusconstantalpha", kTokenBlendFactor, 0, kKeep, kNormalStates},
    {"blendop", kTokenBlendOp, 0, kScanInitial, kNormalStates},
    {"add", kTokenBlendOperation, 0, kKeep, kNormalStates},
    {"sub", kTokenBlendOperation, 1, kKeep, kNormalStates},
    {"revsub", kTokenBlendOperation, 2, kKeep, kNormalStates},
    {"min", kTokenBlendOperation, 3, kKeep, kNormalStates},
    {"max", kTokenBlendOperation, 4, kKeep, kNormalStates},
    {"logicalclear", kTokenBlendOperation, 5, kKeep, kNormalStates},
    {"logicalset", kTokenBlendOperation, 6, kKeep, kNormalStates},
    {"logicalcopy", kTokenBlendOperation, 7, kKeep, kNormalStates},
    {"logicalcopyinverted", kTokenBlendOperation, 8, kKeep, kNormalStates},
    {"logicalnoop", kTokenBlendOperation, 9, kKeep, kNormalStates},
    {"logicalinvert", kTokenBlendOperation, 10, kKeep, kNormalStates},
    {"logicaland", kTokenBlendOperation, 11, kKeep, kNormalStates},
    {"logicalnand", kTokenBlendOperation, 12, kKeep, kNormalStates},
    {"logicalor", kTokenBlendOperation, 13, kKeep, kNormalStates},
    {"logicalnor", kTokenBlendOperation, 14, kKeep, kNormalStates},
    {"logicalxor", kTokenBlendOperation, 15, kKeep, kNormalStates},
    {"logicalequiv", kTokenBlendOperation, 16, kKeep, kNormalStates},
    {"logicalandreverse", kTokenBlendOperation, 17, kKeep, kNormalStates},
    {"logicalandinverted", kTokenBlendOperation, 18, kKeep, kNormalStates},
    {"logicalorreverse", kTokenBlendOperation, 19, kKeep, kNormalStates},
    {"logicalorinverted", kTokenBlendOperation, 20, kKeep, kNormalStates},
    {"multiply", kTokenBlendOperation, 21, kKeep, kNormalStates},
    {"screen", kTokenBlendOperation, 22, kKeep, kNormalStates},
    {"overlay", kTokenBlendOperation, 23, kKeep, kNormalStates},
    {"darken", kTokenBlendOperation, 24, kKeep, kNormalStates},
    {"lighten", kTokenBlendOperation, 25, kKeep, kNormalStates},
    {"colordodge", kTokenBlendOperation, 26, kKeep, kNormalStates},
    {"colorburn", kTokenBlendOperation, 27, kKeep, kNormalStates},
    {"hardlight", kTokenBlendOperation, 28, kKeep, kNormalStates},
    {"softlight", kTokenBlendOperation, 29, kKeep, kNormalStates},
    {"difference", kTokenBlendOperation, 30, kKeep, kNormalStates},
    {"exclusion", kTokenBlendOperation, 31, kKeep, kNormalStates},
    {"hslhue", kTokenBlendOperation, 32, kKeep, kNormalStates},
    {"hslsaturation", kTokenBlendOperation, 33, kKeep, kNormalStates},
    {"hslcolor", kTokenBlendOperation, 34, kKeep, kNormalStates},
    {"hslluminosity", kTokenBlendOperation, 35, kKeep, kNormalStates},
    {"colormaterial", kTokenColorMaterial, 0, kScanColorMaterialMode, kNormalStates},
    {"color", kTokenColor, 0, kKeep, kNormalNotBind},
    {"lighting", kTokenLighting, 0, kKeep, kNormalStates},
    {"pass", kTokenPass, 0, kScanInitial, kNormalStates},
    {"grabpass", kTokenGrabPass, 0, kScanInitial, kNormalStates},
    {"usepass", kTokenUsePass, 0, kScanInitial, kNormalStates},
    {"program", kTokenProgram, 0, kScanInitial, kNormalStates},
    {"subprogram", kTokenSubProgram, 0, kScanInitial, kNormalStates},
    {"gpuprogramid", kTokenGpuProgramID, 0, kKeep, kNormalStates},

    {"settexture", kTokenSetTexture, 0, kScanTextureStage, kProgramStates},
    {"2d", kTokenTexDimension, 2, kScanTextureStage, kProgramStates},
    {"3d", kTokenTexDimension, 3, kScanTextureStage, kProgramStates},
    {"cube", kTokenTexDimension, 4, kScanTextureStage, kProgramStates},
    {"rect", kTokenTexDimension, 2, kScanTextureStage, kProgramStates},
    {"any", kTokenTexDimension, 5, kScanTextureStage, kProgramStates},
    {"float", kTokenFloat, 0, kKeep, kProgramStates},
    {"int", kTokenFloat, 0, kKeep, kProgramStates},
    {"vector", kTokenVector, 0, kKeep, kProgramStates},
    {"matrix", kTokenMatrix, 0, kKeep, kProgramStates},
    {"matrixhalf", kTokenMatrixHalf, 0, kKeep, kProgramStates},
    {"keywords", kTokenKeywords, 0, kKeep, kProgramStates},
    {"constbuffer", kTokenConstBuffer, 0, kKeep, kProgramStates},
    {"bindcb", kTokenBindCB, 0, kKeep, kProgramStates},
    {"setbuffer", kTokenSetBuffer, 0, kKeep, kProgramStates},
    {"vectorint", kTokenVectorInt, 0, kKeep, kProgramStates},
    {"scalarint", kTokenScalarInt, 0, kKeep, kProgramStates},
    {"vectorbool", kTokenVectorBool, 0, kKeep, kProgramStates},
    {"scalarbool", kTokenScalarBool, 0, kKeep, kProgramStates},
    {"vectorhalf", kTokenVectorHalf, 0, kKeep, kProgramStates},
    {"scalarhalf", kTokenScalarHalf, 0, kKeep, kProgramStates},
    {"vectorshort", kTokenVectorShort, 0, kKeep, kProgramStates},
    {"scalarshort", kTokenScalarShort, 0, kKeep, kProgramStates},

    {"bind", kTokenBind, 0, kKeep, kStage},
    {"constantcolor", kTokenConstantColor, 0, kKeep, kStage},
    {"combine", kTokenCombine, 0, kKeep, kStage},
    {"previous", kTokenTexSource, 0, kKeep, kStage},
    {"texture", kTokenTexSource, 1, kKeep, kStage},
    {"constant", kTokenTexSource, 2, kKeep, kStage},
    {"primary", kTokenTexSource, 3, kKeep, kStage},
    {"one", kTokenOne, 0, kKeep, kStage},
    {"quad", kTokenQuad, 0, kKeep, kStage},
    {"double", kTokenDouble, 0, kKeep, kStage},
    {"lerp", kTokenLerp, 0, kKeep, kStage},
    {"dot3", kTokenDot3, 0, kKeep, kStage},
    {"dot3rgba", kTokenDot3RGBA, 0, kKeep, kStage},
    {"lightmapmode", kTokenLightmapMode, 0, kKeep, kStage},
    {"texgen", kTokenTexGen, 0, kScanTexGenMode, kStage},

    {"spheremap", kTokenTexGenMode, 0, kScanTextureStage, Bit(kScanTexGenMode)},
    {"eyelinear", kTokenTexGenMode, 0, kScanTextureStage, Bit(kScanTexGenMode)},
    {"cubereflect", kTokenTexGenMode, 0, kScanTextureStage, Bit(kScanTexGenMode)},
    {"cubenormal", kTokenTexGenMode, 0, kScanTextureStage, Bit(kScanTexGenMode)},
    {"objectlinear", kTokenTexGenMode, 0, kScanTextureStage, Bit(kScanTexGenMode)},
    {"vertex", kTokenBindTarget, 0, kScanInitial, Bit(kScanBindTarget)},
    {"color", kTokenBindTarget, 1, kScanInitial, Bit(kScanBindTarget)},
    {"color0", kTokenBindTarget, 1, kScanInitial, Bit(kScanBindTarget)},
    {"normal", kTokenBindTarget, 2, kScanInitial, Bit(kScanBindTarget)},
    {"texcoord", kTokenBindTarget, 3, kScanInitial, Bit(kScanBindTarget)},
    {"never", kTokenCompareFunc, 1, kScanInitial, Bit(kScanCompareFunc)},
    {"less", kTokenCompareFunc, 2, kScanInitial, Bit(kScanCompareFunc)},
    {"equal", kTokenCompareFunc, 3, kScanInitial, Bit(kScanCompareFunc)},
    {"lequal", kTokenCompareFunc, 4, kScanInitial, Bit(kScanCompareFunc)},
    {"greater", kTokenCompareFunc, 5, kScanInitial, Bit(kScanCompareFunc)},
    {"notequal", kTokenCompareFunc, 6, kScanInitial, Bit(kScanCompareFunc)},
    {"gequal", kTokenCompareFunc, 7, kScanInitial, Bit(kScanCompareFunc)},
    {"always", kTokenCompareFunc, 8, kScanInitial, Bit(kScanCompareFunc)},
    {"emission", kTokenColorMaterialMode, 1, kScanInitial, Bit(kScanColorMaterialMode)},
    {"ambientanddiffuse", kTokenColorMaterialMode, 2, kScanInitial, Bit(kScanColorMaterialMode)},
    {"color", kTokenColor, 0, kKeep, Bit(kScanFogBlock)},
    {"mode", kTokenMode, 0, kKeep, Bit(kScanFogBlock)},
    {"density", kTokenDensity, 0, kKeep, Bit(kScanFogBlock)},
    {"range", kTokenRange, 0, kKeep, Bit(kScanFogBlock)},
    {"off", kTokenFogMode, 0, kKeep, Bit(kScanFogBlock)},
    {"linear", kTokenFogMode, 1, kKeep, Bit(kScanFogBlock)},
    {"exp", kTokenFogMode, 2, kKeep, Bit(kScanFogBlock)},
    {"exp2", kTokenFogMode, 3, kKeep, Bit(kScanFogBlock)},
    {"global", kTokenFogMode, -1, kKeep, Bit(kScanFogBlock)},
    {"ref", kTokenRef, 0, kKeep, Bit(kScanStencilBlock)},
    {"readmask", kTokenReadMask, 0, kKeep, Bit(kScanStencilBlock)},
    {"writemask", kTokenWriteMask, 0, kKeep, Bit(kScanStencilBlock)},
    {"comp", kTokenComp, 0, kKeep, Bit(kScanStencilBlock)},
    {"compfront", kTokenCompFront, 0, kKeep, Bit(kScanStencilBlock)},
    {"compback", kTokenCompBack, 0, kKeep, Bit(kScanStencilBlock)},
    {"never", kTokenCompareFunc, 1, kKeep, Bit(kScanStencilBlock)},
    {"less", kTokenCompareFunc, 2, kKeep, Bit(kScanStencilBlock)},
    {"equal", kTokenCompareFunc, 3, kKeep, Bit(kScanStencilBlock)},
    {"lequal", kTokenCompareFunc, 4, kKeep, Bit(kScanStencilBlock)},
    {"greater", kTokenCompareFunc, 5, kKeep, Bit(kScanStencilBlock)},
    {"notequal", kTokenCompareFunc, 6, kKeep, Bit(kScanStencilBlock)},
    {"gequal", kTokenCompareFunc, 7, kKeep, Bit(kScanStencilBlock)},
    {"always", kTokenCompareFunc, 8, kKeep, Bit(kScanStencilBlock)},
    {"pass", kTokenPassOp, 0, kKeep, Bit(kScanStencilBlock)},
    {"fail", kTokenFailOp, 0, kKeep, Bit(kScanStencilBlock)},
    {"zfail", kTokenZFailOp, 0, kKeep, Bit(kScanStencilBlock)},
    {"passfront", kTokenPassFront, 0, kKeep, Bit(kScanStencilBlock)},
    {"failfront", kTokenFailFront, 0, kKeep, Bit(kScanStencilBlock)},
    {"zfailfront", kTokenZFailFront, 0, kKeep, Bit(kScanStencilBlock)},
    {"passback", kTokenPassBack, 0, kKeep, Bit(kScanStencilBlock)},
    {"failback", kTokenFailBack, 0, kKeep, Bit(kScanStencilBlock)},
    {"zfailback", kTokenZFailBack, 0, kKeep, Bit(kScanStencilBlock)},
    {"keep", kTokenStencilOperation, 0, kKeep, Bit(kScanStencilBlock)},
    {"zero", kTokenStencilOperation, 1, kKeep, Bit(kScanStencilBlock)},
    {"replace", kTokenStencilOperation, 2, kKeep, Bit(kScanStencilBlock)},
    {"incrsat", kTokenStencilOperation, 3, kKeep, Bit(kScanStencilBlock)},
    {"decrsat", kTokenStencilOperation, 4, kKeep, Bit(kScanStencilBlock)},
    {"invert", kTokenStencilOperation, 5, kKeep, Bit(kScanStencilBlock)},
    {"incrwrap", kTokenStencilOperation, 6, kKeep, Bit(kScanStencilBlock)},
    {"decrwrap", kTokenStencilOperation, 7, kKeep, Bit(kScanStencilBlock)},
};

// The states whose "}" returns to INITIAL.
constexpr unsigned kBlockStates = Bit(kScanTextureStage) | Bit(kScanFogBlock) | Bit(kScanStencilBlock);

constexpr size_t LongestKeyword()
{
    size_t longest = 0;
    for (const Keyword& keyword : kKeywords)
        longest = std::max(longest, std::string_view(keyword.text).size());
    return longest;
}
// Longer words are never looked up.
constexpr size_t kLongestKeyword = LongestKeyword();

// FNV-1a over the lower-cased word.
uint32_t HashWord(std::string_view lowered)
{
    uint32_t hash = 2166136261u;
    for (const char c : lowered)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// Keywords by lower-cased word; a word's entries keep the priority order.
class KeywordTable
{
public:
    KeywordTable()
    {
        std::map<std::string, std::vector<const Keyword*>> byWord;
        for (const Keyword& keyword : kKeywords)
            byWord[keyword.text].push_back(&keyword);
        // The numbered bind targets: texcoord0-7 are 4-11, attr0-15 are 12-27.
        m_Numbered.reserve(kNumberedTargets);
        for (int i = 0; i < kNumberedTargets; ++i)
        {
            const std::string text = i < 8 ? FormatString("texcoord%d", i) : FormatString("attr%d", i - 8);
            m_Numbered.push_back(Keyword{nullptr, kTokenBindTarget, 4 + i, kScanInitial, Bit(kScanBindTarget)});
            byWord[text].push_back(&m_Numbered.back());
        }
        MOXEL_ASSERT_MSG(byWord.size() * 2 <= kSlotCount, "the keyword table keeps at least half its slots free");
        for (const auto& [word, entries] : byWord)
        {
            MOXEL_ASSERT(word.size() <= kLongestKeyword);
            size_t slot = HashWord(word) & (kSlotCount - 1);
            while (m_Slots[slot].count != 0)
                slot = (slot + 1) & (kSlotCount - 1);
            Slot& target = m_Slots[slot];
            target.length = static_cast<uint8_t>(word.size());
            memcpy(target.text, word.data(), word.size());
            target.first = static_cast<uint16_t>(m_Entries.size());
            target.count = static_cast<uint16_t>(entries.size());
            m_Entries.insert(m_Entries.end(), entries.begin(), entries.end());
        }
    }
    // The first entry of the lower-cased word that the state knows.
    const Keyword* Find(std::string_view lowered, ScannerState state) const
    {
        if (lowered.size() > kLongestKeyword)
            return nullptr;
        for (size_t slot = HashWord(lowered) & (kSlotCount - 1); m_Slots[slot].count != 0;
             slot = (slot + 1) & (kSlotCount - 1))
        {
            const Slot& candidate = m_Slots[slot];
            if (candidate.length != lowered.size() || memcmp(candidate.text, lowered.data(), lowered.size()) != 0)
                continue;
            for (uint16_t i = 0; i < candidate.count; ++i)
                if (m_Entries[candidate.first + i]->states & Bit(state))
                    return m_Entries[candidate.first + i];
            return nullptr;
        }
        return nullptr;
    }

private:
    static constexpr int kNumberedTargets = 24;
    static constexpr size_t kSlotCount = 512;
    struct Slot
    {
        char text[kLongestKeyword];
        uint8_t length = 0;
        uint16_t first = 0;
        uint16_t count = 0;
    };
    std::array<Slot, kSlotCount> m_Slots{};
    std::vector<const Keyword*> m_Entries;
    std::vector<Keyword> m_Numbered;
};

const KeywordTable& GetKeywordTable()
{
    static const KeywordTable table;
    return table;
}

struct Scanner
{
    std::vector<char> buffer;
    size_t position = 0;
    size_t length = 0;
    ScannerState state = kScanInitial;
    int line = 1;
    TokenValue value;
    ShaderErrors* errors = nullptr;
    StackAllocator* arena = nullptr;
    bool active = false;
};
Scanner s_Scanner;

enum CharClass : uint8_t
{
    kClassWordStart = 1,
    kClassDigit = 2,
    kClassReference = 4,
    kClassMask = 8,
    kClassBlank = 16,
};

constexpr std::array<uint8_t, 256> MakeCharClasses()
{
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        const bool wordStart = letter || c == '_' || c == '#';
        const int upper = c & ~0x20;
        uint8_t bits = 0;
        if (wordStart)
            bits |= kClassWordStart;
        if (digit)
            bits |= kClassDigit;
        if (wordStart || digit || c == ' ' || c == '.' || c == '(' || c == ')' || c == ',')
            bits |= kClassReference;
        if (c == '0' || upper == 'R' || upper == 'G' || upper == 'B' || upper == 'A')
            bits |= kClassMask;
        if (c == ' ' || c == '\t')
            bits |= kClassBlank;
        classes[static_cast<size_t>(c)] = bits;
    }
    return classes;
}
constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

bool HasClass(unsigned char c, uint8_t bits) { return (kCharClasses[c] & bits) != 0; }
bool IsDigit(unsigned char c) { return HasClass(c, kClassDigit); }
bool IsWordStart(unsigned char c) { return HasClass(c, kClassWordStart); }
bool IsWordChar(unsigned char c) { return HasClass(c, kClassWordStart | kClassDigit); }
bool IsReferenceChar(unsigned char c) { return HasClass(c, kClassReference); }
bool IsMaskChar(unsigned char c) { return HasClass(c, kClassMask); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The byte at `offset` past the position; zero past the end.
unsigned char Peek(size_t offset = 0)
{
    const size_t at = s_Scanner.position + offset;
    return at < s_Scanner.length ? static_cast<unsigned char>(s_Scanner.buffer[at]) : 0;
}

void EndInput() { s_Scanner.position = s_Scanner.length; }

// The counter saturates: "#line" may have set it to the largest int.
void CountLines(std::ptrdiff_t count)
{
    s_Scanner.line = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t(s_Scanner.line) + count));
}

int Fail(const char* message)
{
    ReportParseError(message);
    EndInput();
    return kTokenEnd;
}

void SetText(const char* start, size_t count)
{
    MOXEL_ASSERT_MSG(s_Scanner.arena != nullptr, "the parse driver installs the token-text arena");
    char* copy = static_cast<char*>(s_Scanner.arena->Allocate(count + 1, 1));
    memcpy(copy, start, count);
    copy[count] = 0;
    s_Scanner.value.text = copy;
    s_Scanner.value.textLength = count;
}

size_t MatchNumber()
{
    size_t at = 0;
    if (Peek(at) == '-')
        ++at;
    if (IsDigit(Peek(at)))
    {
        while (IsDigit(Peek(at)))
            ++at;
        if (Peek(at) == '.')
            for (++at; IsDigit(Peek(at));)
                ++at;
        return at;
    }
    if (Peek(at) == '.' && IsDigit(Peek(at + 1)))
    {
        for (at += 1; IsDigit(Peek(at));)
            ++at;
        return at;
    }
    return 0;
}

float NumberValue(const char* text, size_t count)
{
    size_t at = 0;
    const bool negative = count > 0 && text[0] == '-';
    if (negative)
        ++at;
    double value = 0.0;
    for (; at < count && IsDigit(text[at]); ++at)
        value = value * 10.0 + (text[at] - '0');
    if (at < count && text[at] == '.')
    {
        double weight = 0.1;
        for (++at; at < count; ++at, weight *= 0.1)
            value += (text[at] - '0') * weight;
    }
    return static_cast<float>(negative ? -value : value);
}

size_t MatchPropertyReference()
{
    if (Peek() != '[' || !IsWordStart(Peek(1)))
        return 0;
    size_t at = 2;
    while (IsReferenceChar(Peek(at)))
        ++at;
    return Peek(at) == ']' ? at + 1 : 0;
}

// Counts CR LF, LF CR, CR and LF as one line each; the break's length.
size_t MatchLineBreak()
{
    const unsigned char c = Peek();
    if (c != '\r' && c != '\n')
        return 0;
    const unsigned char next = Peek(1);
    return ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ? 2 : 1;
}

// The next raw byte of a comment, consumed; -1 at the end of input.
int NextCommentChar()
{
    const unsigned char c = Peek();
    if (c == 0)
        return -1;
    ++s_Scanner.position;
    return c;
}

int SkipBlockComment()
{
    int depth = 1;
    s_Scanner.position += 2;
    for (;;)
    {
        int c = NextCommentChar();
        if (c == '\n')
            CountLines(1);
        else if (c == '\r')
        {
            CountLines(1);
            c = NextCommentChar();
            if (c == '\r')
                CountLines(1);
        }
        else if (c == '*')
        {
            while (Peek() == '*')
                ++s_Scanner.position;
            c = NextCommentChar();
            if (c == '/')
            {
                if (--depth == 0)
                    return -1;
                c = NextCommentChar();
                if (c == '*')
                    ++depth;
            }
        }
        else if (c == '/')
        {
            c = NextCommentChar();
            if (c == '*')
                ++depth;
        }
        if (c == -1)
            return Fail("Block comment not closed (EOF in comment)");
    }
}

// -1 when scanning goes on.
int ReadLineDirective()
{
    int64_t value = 0;
    int digits = 0;
    for (;;)
    {
        const unsigned char c = Peek();
        if (c == 0)
            return Fail("EOF in #LINE directive");
        ++s_Scanner.position;
        if (c == ' ' || c == '\t')
            continue;
        if (!IsDigit(c) || ++digits == 256)
            break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            value = INT_MAX;
    }
    s_Scanner.line = static_cast<int>(value);
    return -1;
}

int ReadMessageDirective(bool warning)
{
    const char* failure = warning ? "#warning not terminated" : "#error not terminated";
    while (Peek() == ' ' || Peek() == '\t')
        ++s_Scanner.position;
    const size_t start = s_Scanner.position;
    for (;;)
    {
        const unsigned char c = Peek();
        if (c == 0)
            return Fail(failure);
        if (c == '\r' || c == '\n')
            break;
        ++s_Scanner.position;
    }
    if (s_Scanner.position == start)
        return Fail(failure);
    s_Scanner.errors->AddError(std::string(&s_Scanner.buffer[start], s_Scanner.position - start), s_Scanner.line,
                               warning);
    ++s_Scanner.position;
    return -1;
}

int TakeKeyword(const Keyword& keyword, size_t count)
{
    s_Scanner.position += count;
    s_Scanner.value.intValue = keyword.value;
    if (keyword.nextState != kKeep)
        s_Scanner.state = static_cast<ScannerState>(keyword.nextState);
    return keyword.token;
}

// R 8, G 4, B 2, A 1 in either case; "0" adds nothing.
int TakeColorMask(const char* text, size_t count)
{
    int bits = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const char upper = static_cast<char>(text[i] & ~0x20);
        bits |= upper == 'R' ? 8 : upper == 'G' ? 4 : upper == 'B' ? 2 : upper == 'A' ? 1 : 0;
    }
    s_Scanner.position += count;
    s_Scanner.value.intValue = bits;
    s_Scanner.state = kScanInitial;
    return kTokenColorMaskBits;
}

int ScanColorMaterialMode()
{
    const KeywordTable& table = GetKeywordTable();
    for (;;)
    {
        if (Peek() == 0)
            return kTokenEnd;
        size_t word = 0;
        while (IsWordChar(Peek(word)))
            ++word;
        if (word > 0)
        {
            // The mode words match as prefixes: nothing else is a rule here.
            const char* text = &s_Scanner.buffer[s_Scanner.position];
            for (const char* mode : {"ambientanddiffuse", "emission"})
            {
                const size_t modeLength = strlen(mode);
                if (word >= modeLength && strncasecmp(text, mode, modeLength) == 0)
                    return TakeKeyword(*table.Find(mode, kScanColorMaterialMode), modeLength);
            }
        }
        ++s_Scanner.position;
    }
}

// -1 when the text matched is skipped.
int ScanOne()
{
    const ScannerState state = s_Scanner.state;
    const char* text = s_Scanner.buffer.data() + s_Scanner.position;
    const unsigned char c = Peek();
    if (c == 0)
        return kTokenEnd;
    if (state == kScanColorMaterialMode)
        return ScanColorMaterialMode();
    // No other rule starts with a blank or a line break, so they go first.
    if (HasClass(c, kClassBlank))
    {
        const char* end = text + 1;
        // The buffer ends in a zero byte, which is no blank.
        while (HasClass(static_cast<unsigned char>(*end), kClassBlank))
            ++end;
        s_Scanner.position += static_cast<size_t>(end - text);
        return -1;
    }
    if (const size_t lineBreak = MatchLineBreak())
    {
        s_Scanner.position += lineBreak;
        CountLines(1);
        return -1;
    }

    const KeywordTable& table = GetKeywordTable();
    if (IsWordChar(c))
    {
        // Only words no longer than the longest keyword are lowered; the
        // rest are never keywords nor directives.
        char loweredText[kLongestKeyword];
        size_t word = 0;
        for (; IsWordChar(static_cast<unsigned char>(text[word])); ++word)
            if (word < kLongestKeyword)
                loweredText[word] = Lower(text[word]);
        const std::string_view lowered(loweredText, std::min(word, kLongestKeyword));
        const bool lookedUp = word <= kLongestKeyword;
        if (IsWordStart(c))
        {
            if (state == kScanTextureStage && Peek(word) == ' ' && word <= 8)
            {
                static const char* const kAlphaSources[] = {"previous", "texture", "constant", "primary"};
                const char* after = text + word + 1;
                const bool alphaFollows =
                    s_Scanner.position + word + 6 <= s_Scanner.length && strncasecmp(after, "alpha", 5) == 0;
                for (int source = 0; source < 4 && alphaFollows; ++source)
                    if (lowered == kAlphaSources[source])
                    {
                        s_Scanner.position += word + 6;
                        s_Scanner.value.intValue = 4 + source;
                        return kTokenTexSource;
                    }
            }
            const Keyword* keyword = lookedUp ? table.Find(lowered, state) : nullptr;
            if (keyword != nullptr)
                return TakeKeyword(*keyword, word);
            if (state == kScanColorMask)
            {
                size_t mask = 0;
                while (IsMaskChar(Peek(mask)))
                    ++mask;
                if (mask == word)
                    return TakeColorMask(text, mask);
            }
            if (lookedUp && lowered == "#line")
            {
                s_Scanner.position += word;
                return ReadLineDirective();
            }
            if (lookedUp && (lowered == "#warning" || lowered == "#error"))
            {
                s_Scanner.position += word;
                return ReadMessageDirective(lowered == "#warning");
            }
            SetText(text, word);
            s_Scanner.position += word;
            return kTokenIdentifier;
        }
        // A digit: "2D"/"3D", a colour mask of zeros, or a number.
        if (word >= 2 && (state == kScanInitial || state == kScanTextureStage))
            if (const Keyword* keyword = table.Find(std::string_view(loweredText, 2), state))
                return TakeKeyword(*keyword, 2);
    }
    const size_t number = MatchNumber();
    if (state == kScanColorMask && c == '0')
    {
        size_t mask = 0;
        while (IsMaskChar(Peek(mask)))
            ++mask;
        if (mask >= number)
            return TakeColorMask(text, mask);
    }
    if (number > 0)
    {
        s_Scanner.value.floatValue = NumberValue(text, number);
        s_Scanner.position += number;
        return kTokenNumber;
    }
    if (const size_t reference = MatchPropertyReference())
    {
        SetText(text + 1, reference - 2);
        s_Scanner.position += reference;
        return kTokenPropertyRef;
    }
    if (c == '"')
    {
        // The buffer ends in a zero byte, which also ends a string.
        const char* close = text + 1 + strcspn(text + 1, "\"");
        if (*close == '"')
        {
            const size_t count = static_cast<size_t>(close - text - 1);
            SetText(text + 1, count);
            CountLines(std::count(text + 1, close, '\n'));
            s_Scanner.position += count + 2;
            return kTokenString;
        }
    }
    if (c == '/' && Peek(1) == '/')
    {
        while (Peek() != 0 && Peek() != '\r' && Peek() != '\n')
            ++s_Scanner.position;
        return -1;
    }
    if (c == '/' && Peek(1) == '*')
        return SkipBlockComment();
    ++s_Scanner.position;
    if (c == '}' && (kBlockStates & Bit(state)))
        s_Scanner.state = kScanInitial;
    return c;
}
}  // namespace

void InstallScanTargets(ShaderErrors* errors, StackAllocator* textArena)
{
    s_Scanner.errors = errors;
    s_Scanner.arena = textArena;
}

void BeginScanBytes(const char* text, size_t length)
{
    s_Scanner.buffer.assign(length + 2, 0);
    if (length > 0)
        memcpy(s_Scanner.buffer.data(), text, length);
    s_Scanner.length = length;
    s_Scanner.position = 0;
    s_Scanner.line = 1;
    s_Scanner.state = kScanInitial;
    s_Scanner.value = TokenValue();
    s_Scanner.active = true;
}

int ScanToken()
{
    if (!s_Scanner.active)
        return kTokenEnd;
    for (;;)
    {
        const int token = ScanOne();
        if (token != -1)
            return token;
    }
}

void EndScan()
{
    std::vector<char>().swap(s_Scanner.buffer);
    s_Scanner.position = 0;
    s_Scanner.length = 0;
    s_Scanner.state = kScanInitial;
    s_Scanner.value = TokenValue();
    s_Scanner.active = false;
}

void ReportParseError(const char* message)
{
    MOXEL_ASSERT_MSG(s_Scanner.errors != nullptr, "the parse driver installs the error list");
    s_Scanner.errors->AddError(FormatString("Parse error: %s", message), s_Scanner.line, false);
}

int GetScanLine() { return s_Scanner.line; }
ScannerState GetScannerState() { return s_Scanner.state; }
const TokenValue& GetTokenValue() { return s_Scanner.value; }

void ReleaseTokenText(char* text)
{
    if (text != nullptr && s_Scanner.arena != nullptr)
        s_Scanner.arena->Deallocate(text);
}
}  // namespace Shadrix
