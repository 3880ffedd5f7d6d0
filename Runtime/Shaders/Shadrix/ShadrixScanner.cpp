// The scanner: per position, the longest text any rule of the current state
// accepts, keywords before the general rules on equal length. Characters
// are classified by one table, and the first character of a token picks
// the rules that can match it. A word is folded to lower case in three
// machine words; keywords are found by those words in one open-addressed
// table whose slots list the word's entries in rule priority order, each
// naming the states it belongs to. Blanks and line breaks are skipped in
// one loop before a token starts.
#include "Runtime/Shaders/Shadrix/ShadrixScanner.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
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
// Keyword rows and block states hold sets of states as masks of these bits, so a state's number
// must stay below the width of unsigned.
constexpr unsigned Bit(ScannerState state) { return 1u << state; }
// These states share the general keywords. A state that waits for one operand still knows them
// all: "ZTest Off" reads "off" as kTokenOff while in the compare state, and the state then stays
// as it was.
constexpr unsigned kNormalStates =
    Bit(kScanInitial) | Bit(kScanTexGenMode) | Bit(kScanBindTarget) | Bit(kScanCompareFunc) | Bit(kScanColorMask);
// For "color" only. Its general row comes before the bind target row, and Find returns the first
// row that knows the state, so without this exclusion "Bind ... Color" could not give
// kTokenBindTarget.
constexpr unsigned kNormalNotBind = kNormalStates & ~Bit(kScanBindTarget);
// "settexture" and the texture dimension words move from the initial state to the texture stage,
// so both states must know these words.
constexpr unsigned kProgramStates = Bit(kScanInitial) | Bit(kScanTextureStage);
constexpr unsigned kStage = Bit(kScanTextureStage);
// Means that the keyword leaves the state alone. It differs from kScanInitial, which is a real
// move that ends an operand state.
constexpr int kKeep = -1;

// One meaning of a word in a set of states. A word may have several rows: "color" has one for the
// normal states, one for bind targets and one for the fog block, each with its own token or value.
struct Keyword
{
    // Lower case is required. The table groups rows by exact text but compares folded words, so a
    // second spelling would take a second slot that Find does not reach. It is null for the
    // numbered bind targets.
    const char* text;
    int token;
    // Handed to the parser as the token's intValue. Rows that share a token are told apart by it,
    // as "front" 1 and "back" 2 are.
    int value;
    // An int rather than a ScannerState, so that it can also hold kKeep.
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

// Evaluated at compile time, so a longer keyword added to the table widens FoldedWord by itself.
// The numbered bind targets are not in this table; the KeywordTable constructor asserts their
// length.
constexpr size_t LongestKeyword()
{
    size_t longest = 0;
    for (const Keyword& keyword : kKeywords)
        longest = std::max(longest, std::string_view(keyword.text).size());
    return longest;
}
// Longer words are never looked up.
constexpr size_t kLongestKeyword = LongestKeyword();
// Keywords are compared as whole blocks of eight bytes.
constexpr size_t kWordBlocks = (kLongestKeyword + 8) / 8;
// The longest keywords, such as "oneminusconstantcolor", have 21 letters, which gives (21 + 8) / 8
// = 3 blocks and 24 bytes.
constexpr size_t kWordBytes = kWordBlocks * 8;

// A word's first kLongestKeyword bytes folded, zero-padded, in blocks read
// little-endian. Folding sets bit 5 of every byte: of the word characters
// it maps each upper-case letter to its lower-case one and '_' to 0x7F, and
// leaves the others; word characters are never zero, so the padding also
// fixes the length.
struct FoldedWord
{
    // All zero by default. Free slots hold this value too, but Find stops at them by their count
    // before it compares any word.
    uint64_t blocks[kWordBlocks] = {};

    bool operator==(const FoldedWord& other) const
    {
        // Differences from all blocks are gathered and tested once, so the comparison has no
        // branch per block.
        uint64_t difference = 0;
        for (size_t i = 0; i < kWordBlocks; ++i)
            difference |= blocks[i] ^ other.blocks[i];
        return difference == 0;
    }
};

// The masks below keep a block's first bytes in its low bits.
static_assert(std::endian::native == std::endian::little, "blocks are read little-endian");

uint64_t LoadLittleEndian(const char* bytes)
{
    // The copy allows any alignment, which a cast pointer would not. The caller must make sure
    // that eight bytes can be read.
    uint64_t block;
    memcpy(&block, bytes, sizeof(block));
    return block;
}

// Folds the first min(length, kLongestKeyword) bytes of text; `readable`
// bytes from text on may be read.
FoldedWord FoldWord(const char* text, size_t length, size_t readable)
{
    // A longer text is cut here and would fold like its own prefix, so callers check the length
    // before they look a word up.
    const size_t count = std::min(length, kLongestKeyword);
    char padded[kWordBytes] = {};
    // The loop below loads whole blocks, which could run past the end of the input when fewer than
    // 24 bytes are left. In that case just the word is copied into the zeroed buffer and the loads
    // read that instead.
    if (readable < kWordBytes)
    {
        memcpy(padded, text, count);
        text = padded;
    }
    FoldedWord word;
    for (size_t i = 0; i < kWordBlocks; ++i)
    {
        // How many of the word's bytes fall in this block. For "bindchannels", 12 letters, the
        // three blocks get 8, 4 and 0.
        const size_t inBlock = count > i * 8 ? std::min<size_t>(count - i * 8, 8) : 0;
        // A full block needs its own case because shifting a 64-bit value by 64 is undefined. Four
        // bytes give the mask 0xFFFFFFFF, and none gives 0, which clears the block.
        const uint64_t keep = inBlock == 8 ? ~uint64_t(0) : (uint64_t(1) << (inBlock * 8)) - 1;
        // The mask must come after the OR. It removes both the input that follows the word and the
        // 0x20 bits the OR puts into the padding.
        word.blocks[i] = (LoadLittleEndian(text + i * 8) | 0x2020202020202020ull) & keep;
    }
    return word;
}

// Passes the text's own size as the readable count. A text shorter than 24 bytes therefore goes
// through the padded buffer, and nothing behind it is read.
FoldedWord FoldText(std::string_view text) { return FoldWord(text.data(), text.size(), text.size()); }

// Keywords by lower-cased word; a word's entries keep the priority order.
class KeywordTable
{
public:
    // Groups the rows by word first, because each word gets exactly one slot and its rows must lie
    // next to each other in m_Entries. Rows are appended in table order, and that order is what
    // decides priority in Find.
    KeywordTable()
    {
        std::map<std::string, std::vector<Keyword>> byWord;
        for (const Keyword& keyword : kKeywords)
            byWord[keyword.text].push_back(keyword);
        // The numbered bind targets: texcoord0-7 are 4-11, attr0-15 are 12-27.
        for (int i = 0; i < kNumberedTargets; ++i)
        {
            // The index runs through both families: 0 gives "texcoord0" with value 4, 8 gives
            // "attr0" with value 12, and 23 gives "attr15" with value 27.
            const std::string text = i < 8 ? FormatString("texcoord%d", i) : FormatString("attr%d", i - 8);
            // The text stays null because the string above dies with this iteration and a pointer
            // to it would dangle. Lookups use the folded word and do not need it.
            byWord[text].push_back(Keyword{nullptr, kTokenBindTarget, 4 + i, kScanInitial, Bit(kScanBindTarget)});
        }
        // Probing stops only at the word or at a free slot, so a full table would make Find loop
        // forever on an unknown word. With 512 slots up to 256 different words are allowed.
        MOXEL_ASSERT_MSG(byWord.size() * 2 <= kSlotCount, "the keyword table keeps at least half its slots free");
        for (const auto& [text, entries] : byWord)
        {
            // FoldWord would cut a longer word, and it could then equal another one.
            MOXEL_ASSERT(text.size() <= kLongestKeyword);
            const FoldedWord word = FoldText(text);
            size_t slot = SlotOf(word);
            // Linear probing: a taken slot sends the word to the next one, and the mask wraps 511
            // to 0. Find must step in the same way.
            while (m_Slots[slot].count != 0)
                slot = (slot + 1) & (kSlotCount - 1);
            Slot& target = m_Slots[slot];
            target.word = word;
            // Taken before the rows are appended, so it is the index of this word's first row.
            target.first = static_cast<uint16_t>(m_Entries.size());
            target.count = static_cast<uint16_t>(entries.size());
            m_Entries.insert(m_Entries.end(), entries.begin(), entries.end());
        }
    }
    // The first entry of the folded word that the state knows.
    const Keyword* Find(const FoldedWord& word, ScannerState state) const
    {
        // A free slot proves that the word is unknown, since insertion would have used that slot.
        // This holds because nothing is removed after construction.
        for (size_t slot = SlotOf(word); m_Slots[slot].count != 0; slot = (slot + 1) & (kSlotCount - 1))
        {
            const Slot& candidate = m_Slots[slot];
            if (!(candidate.word == word))
                continue;
            // The state picks the meaning: "one" is a blend factor in the initial state and
            // kTokenOne in a texture stage.
            for (uint16_t i = 0; i < candidate.count; ++i)
                if (m_Entries[candidate.first + i].states & Bit(state))
                    return &m_Entries[candidate.first + i];
            // The word has no second slot, so probing further is pointless. The caller then treats
            // the word as unknown here; "spheremap" in the initial state becomes an identifier.
            return nullptr;
        }
        return nullptr;
    }

private:
    // Eight "texcoord" names and sixteen "attr" names.
    static constexpr int kNumberedTargets = 24;
    static constexpr int kSlotBits = 9;
    // Must stay a power of two: the probing step wraps with a mask, and SlotOf yields exactly
    // kSlotBits bits.
    static constexpr size_t kSlotCount = size_t(1) << kSlotBits;
    struct Slot
    {
        FoldedWord word;
        uint16_t first = 0;
        // Zero marks a free slot. A stored word has at least one row, so its count is not zero.
        uint16_t count = 0;
    };
    // A multiplicative hash of the blocks; the top bits pick the slot.
    static size_t SlotOf(const FoldedWord& word)
    {
        // Each block is mixed in before a multiplication, so the order of the blocks matters as
        // well as their content.
        uint64_t hash = 0;
        for (const uint64_t block : word.blocks)
            hash = (hash ^ block) * 0x9E3779B97F4A7C15ull;
        // In a product the top bits depend on all lower bits of the factors, while the low bits do
        // not. Shifting by 55 leaves a value from 0 to 511.
        return static_cast<size_t>(hash >> (64 - kSlotBits));
    }
    std::array<Slot, kSlotCount> m_Slots{};
    // Rows of all words, one run per word. It is not changed after construction, so the pointers
    // Find returns stay valid.
    std::vector<Keyword> m_Entries;
};

const KeywordTable& GetKeywordTable()
{
    // Built on the first call and then shared. The language guarantees that this initialization
    // runs once, even when threads arrive together.
    static const KeywordTable table;
    return table;
}

// Reads the caller's bytes in place: `end` bounds every read, and a zero
// byte ends the input like the end does.
struct Scanner
{
    // The next unread byte. The matching functions only measure from here; the functions that
    // accept a token move it.
    const char* cursor = nullptr;
    const char* end = nullptr;
    ScannerState state = kScanInitial;
    // The line the cursor is on, counted from 1 unless "#line" sets it.
    int line = 1;
    // A token writes only the fields it uses. The others keep what an earlier token left, so read
    // just the field that belongs to the current token.
    TokenValue value;
    // This and the arena are set by InstallScanTargets and outlast a single scan; BeginScanBytes
    // and EndScan leave them alone.
    ShaderErrors* errors = nullptr;
    StackAllocator* arena = nullptr;
    bool active = false;
};
// The one scanner behind all functions here, without a lock. Scans can neither nest nor run side
// by side: a second BeginScanBytes drops the position of the first.
Scanner s_Scanner;

// The classes are bits, so one character can have several: "a" starts a word, may stand in a
// property reference and is a colour mask letter.
enum CharClass : uint8_t
{
    kClassWordStart = 1,
    kClassDigit = 2,
    kClassReference = 4,
    kClassMask = 8,
};

constexpr std::array<uint8_t, 256> MakeCharClasses()
{
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // "#" counts as a word character so that "#line" arrives in ScanWord as one word. An
        // unknown word such as "#foo" comes out as an identifier.
        const bool wordStart = letter || c == '_' || c == '#';
        // Clearing bit 5 maps "r" (0x72) to "R" (0x52). Bytes from 0x80 up keep their high bit and
        // cannot turn into a letter.
        const int upper = c & ~0x20;
        uint8_t bits = 0;
        if (wordStart)
            bits |= kClassWordStart;
        if (digit)
            bits |= kClassDigit;
        // What may stand between the brackets of a property reference after its first character.
        if (wordStart || digit || c == ' ' || c == '.' || c == '(' || c == ')' || c == ',')
            bits |= kClassReference;
        if (c == '0' || upper == 'R' || upper == 'G' || upper == 'B' || upper == 'A')
            bits |= kClassMask;
        classes[static_cast<size_t>(c)] = bits;
    }
    return classes;
}
constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

// The unsigned parameter matters: a plain char from 0x80 up could be negative and index before the
// table. Those bytes have no class and end up as single-character tokens.
bool HasClass(unsigned char c, uint8_t bits) { return (kCharClasses[c] & bits) != 0; }
bool IsDigit(unsigned char c) { return HasClass(c, kClassDigit); }
bool IsWordStart(unsigned char c) { return HasClass(c, kClassWordStart); }
bool IsWordChar(unsigned char c) { return HasClass(c, kClassWordStart | kClassDigit); }
bool IsReferenceChar(unsigned char c) { return HasClass(c, kClassReference); }
bool IsMaskChar(unsigned char c) { return HasClass(c, kClassMask); }

// Relies on the cursor not passing the end. Past it, the difference would wrap to a huge size and
// Peek would read outside the input.
size_t Remaining() { return static_cast<size_t>(s_Scanner.end - s_Scanner.cursor); }

// The byte at `offset` past the cursor; zero past the end.
unsigned char Peek(size_t offset = 0)
{
    // Zero has no character class, so loops that run while a class matches stop at the end without
    // a bounds check of their own.
    return offset < Remaining() ? static_cast<unsigned char>(s_Scanner.cursor[offset]) : 0;
}

// From here on Peek gives zero, so later calls of ScanToken report the end as well.
void EndInput() { s_Scanner.cursor = s_Scanner.end; }

// The counter saturates: "#line" may have set it to the largest int.
void CountLines(std::ptrdiff_t count)
{
    // The sum is made in 64 bits, because adding to INT_MAX in an int would overflow.
    s_Scanner.line = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t(s_Scanner.line) + count));
}

int Fail(const char* message)
{
    // Goes to the error list with the current line. The parser itself sees nothing but the end of
    // the input.
    ReportParseError(message);
    EndInput();
    return kTokenEnd;
}

// Copies the token's bytes into the arena with a closing zero, so the text stays usable after the
// input is gone. The caller hands it back through ReleaseTokenText.
void SetText(const char* start, size_t count)
{
    StackAllocator* arena = s_Scanner.arena;
    MOXEL_ASSERT_MSG(arena != nullptr, "the parse driver installs the token-text arena");
    void* block = arena->AllocateInBlock(count + 1, 1);
    // AllocateInBlock may decline with null, and the general allocation then takes over.
    // ReleaseTokenText tries the same two ways in the same order.
    char* copy = static_cast<char*>(block != nullptr ? block : arena->Allocate(count + 1, 1));
    memcpy(copy, start, count);
    copy[count] = 0;
    s_Scanner.value.text = copy;
    // Without the closing zero.
    s_Scanner.value.textLength = count;
}

// Returns the length of a number at the cursor, or 0, and moves nothing. "-2.5" gives 4, "7."
// gives 2 and "-.5" gives 3; a lone "-" or "." gives 0. There is no exponent form: "1e5" matches
// just the "1".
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
    // Without digits in front, the point needs one behind it. Otherwise "." is left to become a
    // character token.
    if (Peek(at) == '.' && IsDigit(Peek(at + 1)))
    {
        for (at += 1; IsDigit(Peek(at));)
            ++at;
        return at;
    }
    return 0;
}

// Takes a length because the text lies in the input without a closing zero. "-2.25" is built as 2,
// then 2 * 0.1 and 5 * 0.01 are added, and the sign comes last. The sum is kept in double and
// narrowed once.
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
        // Everything after the point is taken as a digit without a test, so the text must have the
        // form that MatchNumber accepts.
        for (++at; at < count; ++at, weight *= 0.1)
            value += (text[at] - '0') * weight;
    }
    return static_cast<float>(negative ? -value : value);
}

// Returns the length with both brackets, 8 for "[_Color]", or 0. The first character must start a
// word, so "[0]" does not match and its "[" becomes a token by itself.
size_t MatchPropertyReference()
{
    if (Peek() != '[' || !IsWordStart(Peek(1)))
        return 0;
    size_t at = 2;
    while (IsReferenceChar(Peek(at)))
        ++at;
    // Any character outside the class ends the run, and the match holds only if that character is
    // the closing bracket.
    return Peek(at) == ']' ? at + 1 : 0;
}

// CR LF, LF CR, CR and LF count as one line each.
void SkipBlanksAndLineBreaks()
{
    const char* at = s_Scanner.cursor;
    const char* const end = s_Scanner.end;
    std::ptrdiff_t lines = 0;
    while (at < end)
    {
        const char c = *at;
        if (c == ' ' || c == '\t')
            ++at;
        else if (c == '\n' || c == '\r')
        {
            // Two different break characters in a row form one line break, while two equal ones
            // are two lines. The bounds test comes first because a break may be the last byte.
            const bool pair = at + 1 < end && ((c == '\r' && at[1] == '\n') || (c == '\n' && at[1] == '\r'));
            at += pair ? 2 : 1;
            ++lines;
        }
        else
            break;
    }
    // Written back once, after the loop has worked on local copies. A zero byte also ends the loop
    // and is left for ScanOne to report.
    s_Scanner.cursor = at;
    if (lines != 0)
        CountLines(lines);
}

// The next raw byte of a comment, consumed; -1 at the end of input.
int NextCommentChar()
{
    // Peek gives zero for a zero byte and for the end alike. The cursor stays in front of it, so
    // repeated calls go on returning -1.
    const unsigned char c = Peek();
    if (c == 0)
        return -1;
    ++s_Scanner.cursor;
    // An unsigned byte widened to int, so 0xFF is 255 and is not mistaken for the -1 that means
    // the end.
    return c;
}

// Comments nest: each inner opening raises the depth, and only the close that brings it to 0 ends
// the skip. Returns -1 so that scanning goes on, or the end token when the input runs out first.
int SkipBlockComment()
{
    int depth = 1;
    // Steps over the opening pair, which ScanOne has already seen; the depth of 1 stands for it.
    s_Scanner.cursor += 2;
    for (;;)
    {
        int c = NextCommentChar();
        if (c == '\n')
            CountLines(1);
        else if (c == '\r')
        {
            CountLines(1);
            // Reads the line feed of a CR LF pair here, so the pair counts as one line.
            c = NextCommentChar();
            if (c == '\r')
                CountLines(1);
        }
        else if (c == '*')
        {
            while (Peek() == '*')
                ++s_Scanner.cursor;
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
        // The reads above all store into c, so this one test catches the end of input on every
        // path.
        if (c == -1)
            return Fail("Block comment not closed (EOF in comment)");
    }
}

// -1 when scanning goes on.
int ReadLineDirective()
{
    // 64 bits wide, so that INT_MAX * 10 + 9 still fits before the value is cut back to INT_MAX.
    int64_t value = 0;
    int digits = 0;
    for (;;)
    {
        const unsigned char c = Peek();
        if (c == 0)
            return Fail("EOF in #LINE directive");
        ++s_Scanner.cursor;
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

// The message runs from the first non-blank byte to the line break. An empty message, or input
// that ends before the break, fails and ends the scan.
int ReadMessageDirective(bool warning)
{
    const char* failure = warning ? "#warning not terminated" : "#error not terminated";
    while (Peek() == ' ' || Peek() == '\t')
        ++s_Scanner.cursor;
    const char* start = s_Scanner.cursor;
    for (;;)
    {
        const unsigned char c = Peek();
        if (c == 0)
            return Fail(failure);
        if (c == '\r' || c == '\n')
            break;
        ++s_Scanner.cursor;
    }
    if (s_Scanner.cursor == start)
        return Fail(failure);
    // Even "#error" only adds to the error list: scanning continues, so later messages are
    // collected too. The bytes are copied into a string because they have no closing zero in the
    // input.
    s_Scanner.errors->AddError(std::string(start, s_Scanner.cursor), s_Scanner.line, warning);
    ++s_Scanner.cursor;
    return -1;
}

// The length is passed in because the row cannot supply it: numbered bind targets have no text.
int TakeKeyword(const Keyword& keyword, size_t count)
{
    s_Scanner.cursor += count;
    s_Scanner.value.intValue = keyword.value;
    // This is how one keyword changes how the next is read. "ZTest" enters the compare state,
    // where "Less" gives kTokenCompareFunc with value 2 and returns to the initial state.
    if (keyword.nextState != kKeep)
        s_Scanner.state = static_cast<ScannerState>(keyword.nextState);
    return keyword.token;
}

// R 8, G 4, B 2, A 1 in either case; "0" adds nothing.
int TakeColorMask(const char* text, size_t count)
{
    // The bits are combined by OR, so order and repeats do not matter: "RGB" gives 8 + 4 + 2 = 14,
    // and "rr" gives 8.
    int bits = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const char upper = static_cast<char>(text[i] & ~0x20);
        bits |= upper == 'R' ? 8 : upper == 'G' ? 4 : upper == 'B' ? 2 : upper == 'A' ? 1 : 0;
    }
    s_Scanner.cursor += count;
    s_Scanner.value.intValue = bits;
    // One mask per command: after it the same letters are ordinary words again.
    s_Scanner.state = kScanInitial;
    return kTokenColorMaskBits;
}

// Measures the run of mask characters, which can be shorter than the word. "gray" gives 3, for
// "gra", so callers compare the result with the length of the other match.
size_t MatchMask()
{
    size_t mask = 0;
    while (IsMaskChar(Peek(mask)))
        ++mask;
    return mask;
}

int ScanColorMaterialMode()
{
    // The results of Find are dereferenced below without a test. Both mode words must therefore
    // keep their rows for this state in kKeywords.
    const KeywordTable& table = GetKeywordTable();
    for (;;)
    {
        if (Peek() == 0)
            return kTokenEnd;
        // Measured again at every byte, since the cursor may stand in the middle of a word.
        size_t word = 0;
        while (IsWordChar(Peek(word)))
            ++word;
        if (word > 0)
        {
            // The mode words match as prefixes: nothing else is a rule here.
            for (const std::string_view mode : {std::string_view("ambientanddiffuse"), std::string_view("emission")})
                if (word >= mode.size() && strncasecmp(s_Scanner.cursor, mode.data(), mode.size()) == 0)
                    return TakeKeyword(*table.Find(FoldText(mode), kScanColorMaterialMode), mode.size());
        }
        // Text that is no mode word is passed over one byte at a time, so a mode is also found
        // inside a longer word: "xemission" matches from its second letter.
        ++s_Scanner.cursor;
    }
}

// A word: a keyword of the state, a texture stage's two-word alpha source,
// a colour mask, a directive or an identifier. -1 when a directive was read.
int ScanWord(const char* text, size_t word)
{
    const ScannerState state = s_Scanner.state;
    // Only words no longer than the longest keyword are folded; the rest
    // are never keywords nor directives.
    const bool lookedUp = word <= kLongestKeyword;
    // The all-zero word for a longer text is not looked up. The alpha source test below accepts at
    // most 8 characters and so always has a real folded word.
    const FoldedWord folded = lookedUp ? FoldWord(text, word, Remaining()) : FoldedWord();
    // Must come before the keyword lookup. "texture" alone is a keyword in this state and would
    // otherwise win over the longer "texture alpha". The longest source words have 8 letters, and
    // exactly one space must follow.
    if (state == kScanTextureStage && word <= 8 && Peek(word) == ' ')
    {
        static const char* const kAlphaSources[] = {"previous", "texture", "constant", "primary"};
        // Six more bytes are needed, the space and "alpha". The size test comes first so that the
        // comparison stays inside the input.
        const bool alphaFollows = Remaining() >= word + 6 && strncasecmp(text + word + 1, "alpha", 5) == 0;
        for (int source = 0; source < 4 && alphaFollows; ++source)
            if (folded == FoldText(kAlphaSources[source]))
            {
                s_Scanner.cursor += word + 6;
                // The alpha forms follow the plain ones, which have values 0 to 3: "texture" is 1
                // and "texture alpha" is 5.
                s_Scanner.value.intValue = 4 + source;
                return kTokenTexSource;
            }
    }
    if (const Keyword* keyword = lookedUp ? GetKeywordTable().Find(folded, state) : nullptr)
        return TakeKeyword(*keyword, word);
    // The whole word must consist of mask characters. "RGB" is a mask, while "gray" goes on to
    // become an identifier.
    if (state == kScanColorMask && MatchMask() == word)
        return TakeColorMask(text, word);
    if (lookedUp && text[0] == '#')
    {
        if (folded == FoldText("#line"))
        {
            // The directive readers start at the cursor, so it must be past the word first.
            s_Scanner.cursor += word;
            return ReadLineDirective();
        }
        const bool warning = folded == FoldText("#warning");
        if (warning || folded == FoldText("#error"))
        {
            s_Scanner.cursor += word;
            return ReadMessageDirective(warning);
        }
    }
    // The identifier keeps the spelling of the input; folding is for comparison only. The scanner
    // state does not change.
    SetText(text, word);
    s_Scanner.cursor += word;
    return kTokenIdentifier;
}

// A number, or in the colour mask state a mask starting with "0"; 0 when
// neither matches.
int ScanNumber(const char* text)
{
    const size_t number = MatchNumber();
    // The longer match wins, and a tie goes to the mask. After "ColorMask", "0" has length 1 both
    // ways and is a mask, while "0.5" is a number because 3 is more than 1.
    if (s_Scanner.state == kScanColorMask && text[0] == '0')
    {
        const size_t mask = MatchMask();
        if (mask >= number)
            return TakeColorMask(text, mask);
    }
    if (number == 0)
        return 0;
    s_Scanner.value.floatValue = NumberValue(text, number);
    s_Scanner.cursor += number;
    return kTokenNumber;
}

// Whether any of the eight bytes is a quote, a zero or a line feed; may
// also answer yes for a byte after one that is.
bool MayStopString(uint64_t block)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    auto hasByte = [](uint64_t bytes, uint8_t value) {
        // A byte equal to the value becomes zero, which turns the search into a test for zero
        // bytes.
        const uint64_t matched = bytes ^ (kOnes * value);
        // Subtracting 1 from a zero byte borrows and sets its high bit, and the complement drops
        // bytes whose high bit was already set. The borrow can reach the next byte, so a 0x01
        // there is reported as well.
        return (matched - kOnes) & ~matched & kHighs;
    };
    return (hasByte(block, '"') | hasByte(block, 0) | hasByte(block, '\n')) != 0;
}

// A string, when its closing quote comes before the end and before any
// zero byte; 0 otherwise. Eight bytes are passed over at a time while none
// of them can end the string or a line.
int ScanString(const char* text)
{
    const char* body = text + 1;
    const char* const end = s_Scanner.end;
    const char* at = body;
    std::ptrdiff_t lines = 0;
    for (;;)
    {
        // Only whole blocks are loaded, so no read passes the end. After a false alarm the code
        // below steps one byte and this loop tries again.
        while (end - at >= 8 && !MayStopString(LoadLittleEndian(at)))
            at += 8;
        // Nothing has been changed yet, neither the cursor nor the line count. An unclosed quote
        // thus becomes a character token, and the text after it is scanned normally.
        if (at == end || *at == 0)
            return 0;
        if (*at == '"')
            break;
        // Only line feeds count inside a string, so CR LF counts once.
        lines += *at == '\n';
        ++at;
    }
    // There are no escapes: a backslash is an ordinary byte, and the first quote ends the string.
    // An empty string gives a text of length 0.
    const size_t count = static_cast<size_t>(at - body);
    SetText(body, count);
    CountLines(lines);
    // The 2 stands for the two quotes, which are not part of the text.
    s_Scanner.cursor += count + 2;
    return kTokenString;
}

// A single character as its own token; "}" ends a block state.
int TakeCharacter(unsigned char c)
{
    ++s_Scanner.cursor;
    // There is no brace depth, so the first "}" ends the block state. A dimension word such as
    // "2D" also enters the texture stage, and it is the next "}" that leaves it.
    if (c == '}' && (kBlockStates & Bit(s_Scanner.state)))
        s_Scanner.state = kScanInitial;
    return c;
}

// A token at the cursor, which is on neither a blank nor a line break; -1
// when the text matched is skipped. The first character picks the only
// rules that can match.
int ScanOne()
{
    const ScannerState state = s_Scanner.state;
    const char* text = s_Scanner.cursor;
    const unsigned char c = Peek();
    // The cursor is not moved, so each further call finds the end again.
    if (c == 0)
        return kTokenEnd;
    if (IsWordChar(c))
    {
        const char* wordEnd = text + 1;
        while (wordEnd < s_Scanner.end && IsWordChar(static_cast<unsigned char>(*wordEnd)))
            ++wordEnd;
        const size_t word = static_cast<size_t>(wordEnd - text);
        if (IsWordStart(c))
            return ScanWord(text, word);
        // A digit: "2D"/"3D", a colour mask of zeros, or a number.
        if (word >= 2 && (state == kScanInitial || state == kScanTextureStage))
            if (const Keyword* keyword = GetKeywordTable().Find(FoldWord(text, 2, Remaining()), state))
                return TakeKeyword(*keyword, 2);
    }
    // Zero means that no rule has matched; the character is then taken as a token by itself.
    int token = 0;
    if (IsDigit(c))
        token = ScanNumber(text);
    switch (c)
    {
    case '-':
    case '.':
        token = ScanNumber(text);
        break;
    case '[':
        if (const size_t reference = MatchPropertyReference())
        {
            // Drops the brackets: "[_Color]" has length 8 and yields the 6 characters "_Color".
            SetText(text + 1, reference - 2);
            s_Scanner.cursor += reference;
            token = kTokenPropertyRef;
        }
        break;
    case '"':
        token = ScanString(text);
        break;
    case '/':
        if (Peek(1) == '/')
        {
            // Stops in front of the line break, so that the next SkipBlanksAndLineBreaks counts
            // it.
            while (Peek() != 0 && Peek() != '\r' && Peek() != '\n')
                ++s_Scanner.cursor;
            return -1;
        }
        if (Peek(1) == '*')
            return SkipBlockComment();
        break;
    default:
        break;
    }
    return token != 0 ? token : TakeCharacter(c);
}
}  // namespace

void InstallScanTargets(ShaderErrors* errors, StackAllocator* textArena)
{
    // Both pointers are borrowed and stay set after EndScan, so errors can still be reported and
    // token texts released once a scan is over. Install them before the first token is read.
    s_Scanner.errors = errors;
    s_Scanner.arena = textArena;
}

void BeginScanBytes(const char* text, size_t length)
{
    MOXEL_ASSERT_MSG(text != nullptr || length == 0, "bytes to scan");
    // The bytes are not copied, so the caller must keep them alive and unchanged until EndScan.
    s_Scanner.cursor = text;
    s_Scanner.end = text + length;
    s_Scanner.line = 1;
    s_Scanner.state = kScanInitial;
    s_Scanner.value = TokenValue();
    s_Scanner.active = true;
}

int ScanToken()
{
    // Outside a BeginScanBytes and EndScan pair the answer is the end token, and the cursor is not
    // touched.
    if (!s_Scanner.active)
        return kTokenEnd;
    for (;;)
    {
        // No other rule starts with a blank or a line break, and the colour
        // material state has rules of its own.
        if (s_Scanner.state == kScanColorMaterialMode)
            return ScanColorMaterialMode();
        // ScanOne depends on this step: it would return a blank or a line break as a character
        // token, and the line would go uncounted.
        SkipBlanksAndLineBreaks();
        const int token = ScanOne();
        if (token != -1)
            return token;
    }
}

void EndScan()
{
    s_Scanner.cursor = nullptr;
    s_Scanner.end = nullptr;
    s_Scanner.state = kScanInitial;
    // Forgets the last token text without releasing it, so whoever still needs or must release it
    // has to have taken the pointer before. The line number is kept.
    s_Scanner.value = TokenValue();
    s_Scanner.active = false;
}

void ReportParseError(const char* message)
{
    MOXEL_ASSERT_MSG(s_Scanner.errors != nullptr, "the parse driver installs the error list");
    // The line is where the cursor stands now, which for a multi-line string is the line of its
    // closing quote.
    s_Scanner.errors->AddError(FormatString("Parse error: %s", message), s_Scanner.line, false);
}

int GetScanLine() { return s_Scanner.line; }
ScannerState GetScannerState() { return s_Scanner.state; }
// Refers to the shared value, which later tokens overwrite. Copy what is needed before the next
// ScanToken.
const TokenValue& GetTokenValue() { return s_Scanner.value; }

void ReleaseTokenText(char* text)
{
    StackAllocator* arena = s_Scanner.arena;
    // ReleaseInBlock answers whether it took the text back; if not, the text came from the general
    // allocation. The arena must be the one that was installed when the token was read.
    if (text != nullptr && arena != nullptr && !arena->ReleaseInBlock(text))
        arena->Deallocate(text);
}
}  // namespace Shadrix
