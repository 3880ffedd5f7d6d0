// The scanner: keyword case and word boundaries, the state changes around
// comparisons, colour masks, blends, texture stages and fog, property
// references, numbers, strings, nested comments and the directives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderErrorsTestSupport.h"
#include "Runtime/Shaders/Shadrix/ShadrixScanner.h"

using namespace Shadrix;

namespace
{
// A token with its value as text: the int, the float or the copied text.
struct Scanned
{
    // A kToken code, or the character itself for punctuation, as in {'{', ""}.
    int token;
    std::string value;
    bool operator==(const Scanned& other) const { return token == other.token && value == other.value; }
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Scanned. An opening brace then shows as "123:" in a failure.
void PrintTo(const Scanned& scanned, std::ostream* out) { *out << scanned.token << ":" << scanned.value; }

// Each test feeds text through Scan and compares the token list. Within one test the errors pile
// up from scan to scan, while line holds the result of the latest scan only.
class ShadrixScannerTest : public testing::Test
{
protected:
    std::vector<Scanned> Scan(const std::string& text)
    {
        // The scanner is given pointers to fixture members, so they are set before the scan begins
        // and cleared again after it ends.
        InstallScanTargets(&errors, &arena);
        BeginScanBytes(text.data(), text.size());
        std::vector<Scanned> tokens;
        // kTokenEnd is not recorded, so input that gives no tokens yields an empty list.
        for (int token = ScanToken(); token != kTokenEnd; token = ScanToken())
        {
            const TokenValue& value = GetTokenValue();
            std::string shown;
            // std::to_string writes six decimals, so 0.5 becomes "0.500000". Expected values go
            // through Float to get the same form.
            if (token == kTokenNumber)
                shown = std::to_string(value.floatValue);
            else if (token == kTokenIdentifier || token == kTokenString || token == kTokenPropertyRef)
            {
                // The text must be copied before it is released on the next line.
                shown = value.text;
                ReleaseTokenText(value.text);
            }
            else if (token >= kTokenProperties)
                shown = std::to_string(value.intValue);
            // Codes below kTokenProperties, such as single characters, keep an empty value.
            // Keywords show their int, which is "0" for a plain one like Shader.
            tokens.push_back({token, shown});
        }
        // Read while the scan is still open, so tests can check the line on which it stopped.
        line = GetScanLine();
        EndScan();
        InstallScanTargets(nullptr, nullptr);
        return tokens;
    }
    // The token codes alone.
    std::vector<int> Codes(const std::string& text)
    {
        // This runs a full Scan, so line and errors change here too.
        std::vector<int> codes;
        for (const Scanned& scanned : Scan(text))
            codes.push_back(scanned.token);
        return codes;
    }
    // Covers all scans since errors was last replaced, so a test that expects one message also
    // shows that its earlier scans reported nothing.
    std::vector<std::string> Messages() const { return ErrorMessages(errors); }

    ShaderErrors errors;
    StackAllocator arena{0x8000, "ALLOC_TEMP_STRINGS"};
    int line = 0;
};

std::string Float(float value) { return std::to_string(value); }
}  // namespace

TEST_F(ShadrixScannerTest, KeywordsIgnoreCaseButNeedTheWholeWord)
{
    EXPECT_EQ((std::vector<int>{kTokenShader, kTokenShader, kTokenShader}), Codes("SHADER shader Shader"));
    // An underscore, digit or letter directly after a keyword turns the whole run into an
    // identifier, with its case kept.
    EXPECT_EQ((std::vector<Scanned>{{kTokenIdentifier, "shader_"},
                                    {kTokenIdentifier, "Shader1"},
                                    {kTokenIdentifier, "Shaderx"},
                                    {kTokenIdentifier, "Pass2"}}),
              Scan("shader_ Shader1 Shaderx Pass2"));
    // The quote ends the word, so no space is needed before the string.
    EXPECT_EQ((std::vector<Scanned>{{kTokenShader, "0"}, {kTokenString, "Name"}}), Scan("Shader\"Name\""));
    EXPECT_EQ((std::vector<Scanned>{{kTokenOn, "0"}, {kTokenOff, "0"}, {kTokenCullMode, "1"}, {kTokenCullMode, "2"}}),
              Scan("true FALSE front Back"));
}

TEST_F(ShadrixScannerTest, ComparisonsOnlyAfterZTestAndInStencilBlocks)
{
    // The comparison state is used up by one comparison: the first LEqual is function 4, the
    // second a plain identifier.
    EXPECT_EQ((std::vector<Scanned>{{kTokenZTest, "0"}, {kTokenCompareFunc, "4"}, {kTokenIdentifier, "LEqual"}}),
              Scan("ZTest LEqual LEqual"));
    // "Off" keeps the comparison state, in which "SetTexture" is a word.
    EXPECT_EQ((std::vector<Scanned>{{kTokenZTest, "0"}, {kTokenOff, "0"}, {kTokenIdentifier, "SetTexture"}}),
              Scan("ZTest Off SetTexture"));
    // Pass ends the state that Off left standing, so SetTexture is a keyword again.
    EXPECT_EQ((std::vector<Scanned>{{kTokenZTest, "0"}, {kTokenOff, "0"}, {kTokenPass, "0"}, {kTokenSetTexture, "0"}}),
              Scan("ZTest Off Pass SetTexture"));
    // Inside the braces Pass names a stencil operation slot and may be followed by Replace. The
    // closing brace leaves that state, so the last Pass is the ordinary keyword.
    EXPECT_EQ((std::vector<Scanned>{{kTokenStencil, "0"},
                                    {'{', ""},
                                    {kTokenComp, "0"},
                                    {kTokenCompareFunc, "8"},
                                    {kTokenPassOp, "0"},
                                    {kTokenStencilOperation, "2"},
                                    {'}', ""},
                                    {kTokenPass, "0"}}),
              Scan("Stencil { Comp always Pass Replace } Pass"));
}

TEST_F(ShadrixScannerTest, ColorMasksAndTheirState)
{
    struct Case
    {
        const char* text;
        std::vector<Scanned> tokens;
    };
    // Alpha is bit 1 and the three colour channels together make 14, so rgba gives 15. A literal 0
    // is a mask only while a mask is awaited: after A it is a number, but a property reference
    // keeps the state waiting. There 0.5 must come out as one number, not as a zero mask followed
    // by ".5".
    const Case cases[] = {
        {"ColorMask RGB", {{kTokenColorMask, "0"}, {kTokenColorMaskBits, "14"}}},
        {"ColorMask 0", {{kTokenColorMask, "0"}, {kTokenColorMaskBits, "0"}}},
        {"ColorMask rgba", {{kTokenColorMask, "0"}, {kTokenColorMaskBits, "15"}}},
        {"ColorMask A 0", {{kTokenColorMask, "0"}, {kTokenColorMaskBits, "1"}, {kTokenNumber, Float(0)}}},
        {"ColorMask [_M] 0", {{kTokenColorMask, "0"}, {kTokenPropertyRef, "_M"}, {kTokenColorMaskBits, "0"}}},
        {"ColorMask [_M] 0.5", {{kTokenColorMask, "0"}, {kTokenPropertyRef, "_M"}, {kTokenNumber, Float(0.5f)}}},
        {"ColorMask Back", {{kTokenColorMask, "0"}, {kTokenCullMode, "2"}}},
        {"ColorMask RGBx", {{kTokenColorMask, "0"}, {kTokenIdentifier, "RGBx"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tokens, Scan(c.text)) << c.text;
}

TEST_F(ShadrixScannerTest, BlendFactorsAndTextureStageSources)
{
    // The constant factors map onto plain values: OneMinusConstantAlpha gives 0, and ConstantColor
    // gives 1 like One. Four factors in a row show that the state does not end after a pair.
    EXPECT_EQ((std::vector<Scanned>{{kTokenBlend, "0"},
                                    {kTokenBlendFactor, "1"},
                                    {kTokenBlendFactor, "0"},
                                    {kTokenBlendFactor, "1"},
                                    {kTokenBlendFactor, "10"}}),
              Scan("Blend One OneMinusConstantAlpha ConstantColor OneMinusSrcAlpha"));
    // "primary alpha" is a single token, 7, where primary alone is 3. After the closing brace One
    // is a blend factor, while inside a texture stage it is kTokenOne.
    EXPECT_EQ((std::vector<Scanned>{{kTokenSetTexture, "0"},
                                    {kTokenPropertyRef, "_MainTex"},
                                    {'{', ""},
                                    {kTokenCombine, "0"},
                                    {kTokenTexSource, "1"},
                                    {'*', ""},
                                    {kTokenTexSource, "7"},
                                    {'}', ""},
                                    {kTokenBlendFactor, "1"}}),
              Scan("SetTexture [_MainTex] { combine texture * primary alpha } One"));
    // Only a single space joins a source with alpha. With two spaces primary stays 3 and alpha
    // becomes an identifier.
    EXPECT_EQ((std::vector<Scanned>{{kTokenSetTexture, "0"},
                                    {kTokenTexSource, "3"},
                                    {kTokenIdentifier, "alpha"},
                                    {kTokenTexSource, "4"},
                                    {kTokenTexSource, "6"},
                                    {kTokenOne, "0"}}),
              Scan("SetTexture primary  alpha PREVIOUS ALPHA Constant alpha one"));
    // A texture dimension is recognised although it starts with a digit, and the Color behind it
    // is an identifier instead of the keyword.
    EXPECT_EQ((std::vector<Scanned>{{kTokenTexDimension, "2"}, {kTokenIdentifier, "Color"}}), Scan("2D Color"));
    // Combine is still a keyword after the TexGen mode, so reading the mode leads back to the
    // texture stage words.
    EXPECT_EQ((std::vector<Scanned>{
                  {kTokenSetTexture, "0"}, {kTokenTexGen, "0"}, {kTokenTexGenMode, "0"}, {kTokenCombine, "0"}}),
              Scan("SetTexture TexGen CubeReflect Combine"));
}

TEST_F(ShadrixScannerTest, FogModesBindTargetsAndColorMaterial)
{
    // After Mode, Off is fog mode 0 and Global is -1. Once the block is closed, Off is the general
    // keyword again.
    EXPECT_EQ((std::vector<Scanned>{{kTokenFog, "0"},
                                    {'{', ""},
                                    {kTokenMode, "0"},
                                    {kTokenFogMode, "-1"},
                                    {kTokenMode, "0"},
                                    {kTokenFogMode, "0"},
                                    {kTokenColor, "0"},
                                    {'}', ""},
                                    {kTokenOff, "0"}}),
              Scan("Fog { Mode Global Mode Off Color } Off"));
    // Color counts as a bind target only after the comma. The last Color follows a finished target
    // and is the keyword.
    EXPECT_EQ((std::vector<Scanned>{{kTokenBind, "0"},
                                    {kTokenString, "normal"},
                                    {',', ""},
                                    {kTokenBindTarget, "1"},
                                    {kTokenBind, "0"},
                                    {kTokenString, "v"},
                                    {',', ""},
                                    {kTokenBindTarget, "27"},
                                    {kTokenColor, "0"}}),
              Scan("Bind \"normal\", Color Bind \"v\", attr15 Color"));
    // The stray x is dropped without a token while the mode is awaited.
    EXPECT_EQ((std::vector<Scanned>{{kTokenColorMaterial, "0"}, {kTokenColorMaterialMode, "2"}, {kTokenLighting, "0"}}),
              Scan("ColorMaterial\n  x AmbientAndDiffuse Lighting"));
    // Line breaks skipped while waiting for the mode are not counted.
    EXPECT_EQ(1, line);
}

TEST_F(ShadrixScannerTest, PropertyReferencesNumbersAndStrings)
{
    struct Case
    {
        const char* text;
        std::vector<Scanned> tokens;
    };
    // A bracket starts a property reference only if a name follows at once, so "[ _X]" and "[1]"
    // fall apart into characters. A minus joins a number it touches, a plus does not. A second dot
    // starts a new number, exponents are not read, and a backslash in a string stays as it is. A
    // quote without a partner becomes a character token, and scanning goes on behind it.
    const Case cases[] = {
        {"[_Color]", {{kTokenPropertyRef, "_Color"}}},
        {"[Enum(A, B)]", {{kTokenPropertyRef, "Enum(A, B)"}}},
        {"[ _X]", {{'[', ""}, {kTokenIdentifier, "_X"}, {']', ""}}},
        {"[1]", {{'[', ""}, {kTokenNumber, Float(1)}, {']', ""}}},
        {"-.5", {{kTokenNumber, Float(-0.5f)}}},
        {"+1", {{'+', ""}, {kTokenNumber, Float(1)}}},
        {"1.2.3", {{kTokenNumber, Float(1.2f)}, {kTokenNumber, Float(0.3f)}}},
        {"1e5", {{kTokenNumber, Float(1)}, {kTokenIdentifier, "e5"}}},
        {"- 2.", {{'-', ""}, {kTokenNumber, Float(2)}}},
        {"\"a\\b\"", {{kTokenString, "a\\b"}}},
        {"\"open", {{'"', ""}, {kTokenIdentifier, "open"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tokens, Scan(c.text)) << c.text;

    EXPECT_EQ((std::vector<Scanned>{{kTokenString, "two\nlines"}}), Scan("\"two\nlines\""));
    EXPECT_EQ(2, line);
    Scan("a\r\nb\n\rc\rd\ne");
    EXPECT_EQ(5, line);
}

TEST_F(ShadrixScannerTest, CommentsNestAndUnclosedOnesEndTheInput)
{
    EXPECT_EQ((std::vector<int>{kTokenShader}), Codes("/* a /* b */ c */ Shader // Pass\n"));
    EXPECT_EQ(2, line);
    EXPECT_TRUE(errors.IsEmpty());
    // Shader is swallowed by the open comment, so only Pass comes out.
    EXPECT_EQ((std::vector<int>{kTokenPass}), Codes("Pass /* never closed\n Shader"));
    EXPECT_EQ((std::vector<std::string>{"Parse error: Block comment not closed (EOF in comment)"}), Messages());
    EXPECT_EQ(2, errors.GetErrors().begin()->line);
}

TEST_F(ShadrixScannerTest, LineDirectives)
{
    Scan("#line 10\nShader");
    EXPECT_EQ(10, line);
    EXPECT_TRUE(errors.IsEmpty());
    // Twenty digits do not fit an int; the line must stop at INT_MAX instead of wrapping.
    Scan("#LINE 99999999999999999999\n");
    EXPECT_EQ(INT_MAX, line);
    // Found by fuzzing: the breaks after a saturated line stay saturated.
    Scan("#line 2147483647\n\r\n\"a\nb\" /* \n */");
    EXPECT_EQ(INT_MAX, line);
    // Directives need the whole word as well, so this is an identifier and adds no error.
    EXPECT_EQ((std::vector<int>{kTokenIdentifier}), Codes("#lines"));
    // The number must be followed by a line break. At the end of the input the directive is an
    // error, and Pass remains the only token.
    EXPECT_TRUE(Codes("Pass\n#line 12").size() == 1);
    EXPECT_EQ((std::vector<std::string>{"Parse error: EOF in #LINE directive"}), Messages());
}

TEST_F(ShadrixScannerTest, WarningAndErrorDirectives)
{
    EXPECT_EQ((std::vector<int>{kTokenPass}), Codes("#warning careful\nPass"));
    ASSERT_EQ(1u, errors.GetCount());
    EXPECT_EQ("careful", errors.GetErrors().begin()->message);
    // A warning counts in GetCount but does not make HasErrors true.
    EXPECT_TRUE(errors.GetErrors().begin()->warning);
    EXPECT_FALSE(errors.HasErrors());

    ShaderErrors fresh;
    // Errors gathered so far would spoil the next count. Nothing is ever scanned into fresh, so it
    // can serve for each reset.
    errors = fresh;
    // With no text before the line break the directive is reported as not terminated, and the scan
    // ends there: Pass yields no token.
    EXPECT_EQ((std::vector<int>{}), Codes("#error\nPass"));
    EXPECT_EQ((std::vector<std::string>{"Parse error: #error not terminated"}), Messages());

    errors = fresh;
    EXPECT_EQ((std::vector<int>{kTokenShader}), Codes("\n#Error  broken here\r\nShader"));
    ASSERT_EQ(1u, errors.GetCount());
    EXPECT_EQ("broken here", errors.GetErrors().begin()->message);
    EXPECT_EQ(2, errors.GetErrors().begin()->line);
    EXPECT_TRUE(errors.HasErrors());

    errors = fresh;
    EXPECT_EQ((std::vector<int>{}), Codes("#warning at the end"));
    EXPECT_EQ((std::vector<std::string>{"Parse error: #warning not terminated"}), Messages());
}
