// Property resolution in the shader system's order, texture environments'
// bindings, and the combiner word decoder.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"

namespace
{
// The IDs are named for the sheets that hold a value under them, and kNowhere is a valid ID that
// no sheet has. kUnset is negative and resolves to its own kind, apart from the default.
constexpr int kLocalOnly = 10;
constexpr int kGlobalOnly = 11;
constexpr int kBoth = 12;
constexpr int kNowhere = 13;
constexpr int kUnset = -1;
// A built-in ID is the tag combined with the index into the built-in vectors.
constexpr int kBuiltinVector = kBuiltinVectorPropertyTag | kBuiltinVectorLODFade;

// Gives every stored vector a different x, so the x that comes back names the source that
// answered. Resolvers are given the addresses of these members, so a Sheets object must outlive
// them.
struct Sheets
{
    Sheets()
    {
        InitBuiltinShaderValues(builtins);
        // Set after the initialisation, so that 7 is the value the resolver finds.
        builtins.vectors[kBuiltinVectorLODFade] = Vector4f(7, 0, 0, 0);
        local.SetVector(kLocalOnly, Vector4f(1, 0, 0, 0));
        local.SetVector(kBoth, Vector4f(2, 0, 0, 0));
        global.SetVector(kBoth, Vector4f(3, 0, 0, 0));
        global.SetVector(kGlobalOnly, Vector4f(4, 0, 0, 0));
        // A local value under a built-in ID never wins.
        local.SetVector(kBuiltinVector, Vector4f(9, 0, 0, 0));
    }
    BuiltinShaderValues builtins;
    Shadrix::PropertySheet local;
    Shadrix::PropertySheet global;
};
}  // namespace

TEST(ShaderPropertyResolution, BuiltinThenLocalThenGlobalThenDefault)
{
    Sheets sheets;
    const Shadrix::PropertyResolver resolver(&sheets.builtins, &sheets.local, &sheets.global);
    struct Case
    {
        int nameID;
        PropertySourceKind kind;
        float x;
    };
    // kBoth is the case that orders the sheets: local holds 2 and global 3, and 2 must come back.
    // The built-in ID must give 7 although the local sheet stores 9 under it.
    const Case cases[] = {{kBuiltinVector, kPropertySourceBuiltin, 7},
                          {kLocalOnly, kPropertySourceLocal, 1},
                          {kBoth, kPropertySourceLocal, 2},
                          {kGlobalOnly, kPropertySourceGlobal, 4},
                          {kNowhere, kPropertySourceDefault, 0},
                          {kUnset, kPropertySourceUnset, 0}};
    for (const Case& c : cases)
    {
        // Starts at 5 so that a result of 0 proves the resolver wrote the default and did not just
        // leave the argument alone.
        Vector4f value(5, 5, 5, 5);
        const void* source = nullptr;
        EXPECT_EQ(c.kind, resolver.ResolveVector(c.nameID, value, source)) << c.nameID;
        EXPECT_EQ(c.x, value.x) << c.nameID;
        // The source pointer is null exactly for the two kinds where nothing was found.
        EXPECT_EQ(c.kind == kPropertySourceDefault || c.kind == kPropertySourceUnset, source == nullptr);
    }
}

// All three sources are null, which the resolver must accept by falling through to the defaults.
// Each output starts at another value than its default, so that the write is visible.
TEST(ShaderPropertyResolution, DefaultsPerKind)
{
    const Shadrix::PropertyResolver resolver(nullptr, nullptr, nullptr);
    const void* source = nullptr;
    float f = 3.0f;
    EXPECT_EQ(kPropertySourceDefault, resolver.ResolveFloat(kNowhere, f, source));
    EXPECT_EQ(0.0f, f);
    Matrix4x4f m;
    m.SetZero();
    EXPECT_EQ(kPropertySourceDefault, resolver.ResolveMatrix(kNowhere, m, source));
    // A missing matrix resolves to identity and not to zero, unlike floats and vectors.
    EXPECT_TRUE(m.IsIdentity(0.0f));
    uint64_t buffer = 9;
    EXPECT_EQ(kPropertySourceUnset, resolver.ResolveBuffer(kUnset, buffer, source));
    EXPECT_EQ(0u, buffer);
}

TEST(ShaderPropertyResolution, TexturesComeFromTheSheetsBeforeTheBuiltins)
{
    Sheets sheets;
    Shadrix::TexEnv env;
    env.textureID = 42;
    env.dimension = 3;
    env.mipBias = 0.5f;
    sheets.global.SetTexEnv(kGlobalOnly, env);
    const Shadrix::PropertyResolver resolver(&sheets.builtins, &sheets.local, &sheets.global);
    ResolvedTexture texture;
    EXPECT_EQ(kPropertySourceGlobal, resolver.ResolveTexture(kGlobalOnly, 3, texture));
    EXPECT_EQ(42, texture.binding.textureID);
    EXPECT_EQ(3u, texture.binding.dimensionBits);
    EXPECT_EQ(0.5f, texture.binding.mipBias);
    // Reuses the result of the successful lookup, so the null environment checked next also shows
    // that the old one was cleared.
    EXPECT_EQ(kPropertySourceDefault, resolver.ResolveTexture(kNowhere, 4, texture));
    EXPECT_EQ(nullptr, texture.environment);
    // Asking for any dimension still finds the environment, whose own dimension is 3.
    resolver.ResolveTexture(kGlobalOnly, Shadrix::kTexDimAny, texture);
    // Compares pointers: the result refers to the environment the sheet itself stores.
    EXPECT_EQ(sheets.global.GetTextures().at(kGlobalOnly).texEnv, texture.environment);
}

// Dimensions 2, 3 and 4 pass through unchanged, while 0 and 5 fall back to 2. The second half
// checks how scale and offset are packed into one vector.
TEST(TexEnv, UnknownAndAnyDimensionsBindAs2D)
{
    struct Case
    {
        int dimension;
        uint32_t bits;
    };
    const Case cases[] = {{0, 2}, {5, 2}, {2, 2}, {3, 3}, {4, 4}};
    for (const Case& c : cases)
    {
        Shadrix::TexEnv env;
        env.dimension = c.dimension;
        GpuTextureBinding binding;
        env.GetTextureBinding(binding);
        EXPECT_EQ(c.bits, binding.dimensionBits) << c.dimension;
    }
    Shadrix::TexEnv env;
    env.scale[0] = 2.0f;
    env.uvScale[0] = 0.5f;
    env.scale[1] = 3.0f;
    env.offset[0] = 0.25f;
    const Vector4f scaleOffset = env.GetScaleOffset();
    // The scale is multiplied by the UV scale, 2 * 0.5 = 1. In y the UV scale was never set, so
    // the result of 3 shows that it defaults to 1. The offset follows in z without being scaled.
    EXPECT_EQ(1.0f, scaleOffset.x);
    EXPECT_EQ(3.0f, scaleOffset.y);
    EXPECT_EQ(0.25f, scaleOffset.z);
}

// The third argument exists only in the two forms with bit 15 set. For its modifier, 0x0101BE01
// has 7 in bits 10-12, so (7 & 6) + 1 = 7, and 0x00008600 has 1 there, so (1 & 6) + 1 = 1.
TEST(TextureCombiners, WordsDecodeIntoOperationSourcesModifiersAndScale)
{
    struct Case
    {
        uint32_t word;
        Shadrix::DecodedCombiner expected;
    };
    const Case cases[] = {
        // Two arguments: operation from bits 8-15.
        {0x02050C03u, {12, {1, 3, 0}, {1, 0, 0}, 2}},
        // Bit 15 with bit 13: multiply-add; third modifier (bits 10-12 & 6) + 1.
        {0x0101BE01u, {Shadrix::kCombinerMultiplyAdd, {1, 1, 2}, {0, 0, 7}, 1}},
        // Bit 15 alone: lerp.
        {0x00008600u, {Shadrix::kCombinerLerp, {0, 0, 2}, {0, 0, 1}, 0}},
    };
    for (const Case& c : cases)
    {
        const Shadrix::DecodedCombiner decoded = Shadrix::DecodeTextureCombiner(c.word);
        EXPECT_EQ(c.expected.operation, decoded.operation) << std::hex << c.word;
        EXPECT_EQ(c.expected.scale, decoded.scale) << std::hex << c.word;
        // Compares all three arguments even for the two-argument word, whose unused third source
        // and modifier must decode as 0.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(c.expected.sources[i], decoded.sources[i]) << std::hex << c.word << " argument " << i;
            EXPECT_EQ(c.expected.modifiers[i], decoded.modifiers[i]) << std::hex << c.word << " argument " << i;
        }
    }
}
