// The scanner of the shader description language: longest match over the
// keywords of nine scanner states and the general rules (property
// references, numbers, identifiers, strings, comments, "#line", "#warning"
// and "#error"), keywords in any case, a line counter for messages. One
// scan at a time: the state is process-wide.
#pragma once

#include <cstddef>

class ShaderErrors;
class StackAllocator;

namespace Shadrix
{
// Codes past the single characters, which come back as themselves.
enum ShadrixToken : int
{
    kTokenEnd = 0,
    kTokenProperties = 258,
    kTokenRange,
    kTokenBind,
    kTokenBindChannels,
    kTokenTags,
    kTokenLOD,
    kTokenShader,
    kTokenSubShader,
    kTokenCategory,
    kTokenFallback,
    kTokenDependency,
    kTokenCustomEditor,
    kTokenOn,
    kTokenOff,
    kTokenSeparateSpecular,
    kTokenOffset,
    kTokenName,
    kTokenZWrite,
    kTokenZTest,
    kTokenAlphaTest,
    kTokenFog,
    kTokenStencil,
    kTokenColorMask,
    kTokenAlphaToMask,
    kTokenCull,
    kTokenCullMode,
    kTokenMaterial,
    kTokenAmbient,
    kTokenDiffuse,
    kTokenSpecular,
    kTokenEmission,
    kTokenShininess,
    kTokenBlend,
    kTokenBlendFactor,
    kTokenBlendOp,
    kTokenBlendOperation,
    kTokenColorMaterial,
    kTokenColor,
    kTokenLighting,
    kTokenPass,
    kTokenGrabPass,
    kTokenUsePass,
    kTokenProgram,
    kTokenSubProgram,
    kTokenGpuProgramID,
    kTokenSetTexture,
    kTokenTexDimension,
    kTokenFloat,
    kTokenVector,
    kTokenMatrix,
    kTokenMatrixHalf,
    kTokenKeywords,
    kTokenConstBuffer,
    kTokenBindCB,
    kTokenSetBuffer,
    kTokenVectorInt,
    kTokenScalarInt,
    kTokenVectorBool,
    kTokenScalarBool,
    kTokenVectorHalf,
    kTokenScalarHalf,
    kTokenVectorShort,
    kTokenScalarShort,
    kTokenConstantColor,
    kTokenCombine,
    kTokenTexSource,
    kTokenOne,
    kTokenQuad,
    kTokenDouble,
    kTokenLerp,
    kTokenDot3,
    kTokenDot3RGBA,
    kTokenLightmapMode,
    kTokenTexGen,
    kTokenTexGenMode,
    kTokenBindTarget,
    kTokenCompareFunc,
    kTokenColorMaskBits,
    kTokenColorMaterialMode,
    kTokenMode,
    kTokenDensity,
    kTokenFogMode,
    kTokenRef,
    kTokenReadMask,
    kTokenWriteMask,
    kTokenComp,
    kTokenCompFront,
    kTokenCompBack,
    kTokenPassOp,
    kTokenFailOp,
    kTokenZFailOp,
    kTokenPassFront,
    kTokenFailFront,
    kTokenZFailFront,
    kTokenPassBack,
    kTokenFailBack,
    kTokenZFailBack,
    kTokenStencilOperation,
    kTokenNumber,
    kTokenPropertyRef,
    kTokenIdentifier,
    kTokenString,
};

enum ScannerState : int
{
    kScanInitial = 0,
    kScanTextureStage,
    kScanFogBlock,
    kScanColorMaterialMode,
    kScanStencilBlock,
    kScanTexGenMode,
    kScanBindTarget,
    kScanCompareFunc,
    kScanColorMask,
    kScannerStateCount
};

// The value of the last token: an int, a float (NUMBER) or, for the three
// text tokens, a zero-terminated copy in the token-text arena that the
// reader hands back with ReleaseTokenText.
struct TokenValue
{
    int intValue = 0;
    float floatValue = 0.0f;
    char* text = nullptr;
    // The copy's length, without its terminating zero.
    size_t textLength = 0;
};

// Where messages and token texts go during the next scan.
void InstallScanTargets(ShaderErrors* errors, StackAllocator* textArena);
// The bytes are read in place: they stay unchanged until EndScan.
void BeginScanBytes(const char* text, size_t length);
// 0 at the end of input and after a failure.
int ScanToken();
void EndScan();
// Adds "Parse error: <message>" as an error at the current line.
void ReportParseError(const char* message);
int GetScanLine();
ScannerState GetScannerState();
const TokenValue& GetTokenValue();
void ReleaseTokenText(char* text);
}  // namespace Shadrix
