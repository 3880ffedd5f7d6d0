// The parsed form of a shader description: its properties, subshaders,
// passes with their render state, texture stages and program texts, and the
// stack of render-state scopes the parser keeps. The build turns this form
// into a runtime shader and then deletes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"

namespace Shadrix
{
// A render-state value that names no property.
inline FloatValue MakeLiteral(float value) { return FloatValue{value, -1}; }

enum ParserPropertyType : int
{
    kParserPropertyColor = 0,
    kParserPropertyVector,
    kParserPropertyFloat,
    kParserPropertyRange,
    kParserPropertyTexture,
};

enum ParserPropertyFlag : int
{
    kPropertyHideInInspector = 1,
    kPropertyPerRendererData = 2,
    kPropertyNoScaleOffset = 4,
    kPropertyNormal = 8,
    kPropertyHDR = 16,
    kPropertyGamma = 32,
};

using AttributeList = std::vector<std::string>;

struct ParserProperty
{
    std::string name;
    std::string description;
    AttributeList attributes;
    int type = kParserPropertyFloat;
    int flags = 0;
    float defaultValue[4] = {};
    std::string defaultTextureName;
    int textureDimension = 5;

    // Known attributes set flags; the rest are kept in order.
    void Init(const std::string& propertyName, const std::string& propertyDescription, int propertyType,
              const AttributeList& attributeTexts);
};

using ParserPropertyList = std::vector<ParserProperty>;

void AddColorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const AttributeList& attributes, const float value[4]);
void AddVectorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                       const AttributeList& attributes, const float value[4]);
void AddFloatProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const AttributeList& attributes, float value);
void AddRangeProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const AttributeList& attributes, float value, float minimum, float maximum);
void AddTextureProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                        const AttributeList& attributes, const std::string& defaultTextureName, int dimension);

// Shader inputs by target (0 Vertex, 1 Color, 2 Normal, 3 TexCoord, 4-11
// TexCoord0-7, 12-27 Attr0-15), each fed by a source channel or -1.
struct ChannelAssigns
{
    static constexpr int kTargetCount = 28;

    ChannelAssigns();

    // With `check`, a pair IsValidChannelBinding refuses changes nothing.
    void Bind(int source, int target, bool check, ShaderErrors& errors);
    void MergeFrom(const ChannelAssigns& other);

    int targets[kTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
};

// Adds "Invalid channel binding (%d to %d)" at line 0 when refusing.
bool IsValidChannelBinding(int source, int target, ShaderErrors& errors);

struct ParserStateValues
{
    FloatValue depthTest;
    FloatValue depthWrite;
    FloatValue alphaTestFunction;
    FloatValue alphaTestReference;
    FloatValue shininess;
    FloatValue cullMode;
    FloatValue offsetFactor;
    FloatValue offsetUnits;
    bool lighting = false;
    FloatValue alphaToMask;
    FloatValue srcBlend;
    FloatValue destBlend;
    FloatValue srcBlendAlpha;
    FloatValue destBlendAlpha;
    FloatValue blendOp;
    FloatValue blendOpAlpha;
    FloatValue colorMask;
    VectorValue constantColor;
    VectorValue materialDiffuse;
    VectorValue materialAmbient;
    VectorValue materialSpecular;
    VectorValue materialEmission;
    bool separateSpecular = false;
    // Pass, fail, depth-fail, comparison; both faces, front, back.
    FloatValue stencilOps[3][4];
    FloatValue stencilReadMask;
    FloatValue stencilWriteMask;
    FloatValue stencilRef;
    FloatValue fogStart;
    FloatValue fogEnd;
    FloatValue fogDensity;
    VectorValue fogColor;
    int fogMode = -1;
    int gpuProgramID = -1;
    int colorMaterialMode = 0;
    ChannelAssigns channels;
};

enum StencilFace : int
{
    kStencilFaceBoth = 0,
    kStencilFaceFront,
    kStencilFaceBack,
};
enum StencilOpField : int
{
    kStencilFieldPass = 0,
    kStencilFieldFail,
    kStencilFieldZFail,
    kStencilFieldComp,
};

// The render state the parse starts from and every scope inherits.
ParserStateValues MakeInitialStateValues();

struct ParserState
{
    std::string name;
    ParserStateValues values;
    TagMap tags;
    int lod = 0;
};

struct ParserTextureStage
{
    int32_t textureNameID = -1;
    uint32_t colorCombiner = kDefaultColorCombiner;
    uint32_t alphaCombiner = kDefaultAlphaCombiner;
    VectorValue constantColor = MakeZeroVector();
    bool hasConstantColor = false;
    bool usesLightmapMatrix = false;

    static VectorValue MakeZeroVector();
};

enum ParserValueType : int
{
    kParserValueFloat = 0,
    kParserValueInt,
    kParserValueBool,
    kParserValueHalf,
    kParserValueShort,
};

struct ParserValueParam
{
    std::string name;
    int type = kParserValueFloat;
    int index = 0;
    int dimension = 1;
};
struct ParserMatrixParam
{
    std::string name;
    int type = kParserValueFloat;
    int index = 0;
    int rowCount = 4;
};
struct ParserTextureParam
{
    std::string name;
    int unit = 0;
    int samplerIndex = 0;
    int dimension = 5;
};
struct ParserBufferParam
{
    std::string name;
    int index = 0;
};
struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserValueParam> valueParams;
    int size = 0;
};
struct ParserConstantBufferBinding
{
    std::string name;
    int bindIndex = 0;
};

struct ParserSubProgram
{
    // Into the last constant buffer, or the own list while there is none.
    void AddValueParam(int type, int index, int dimension, std::string name);
    void AddMatrixParam(int type, int index, int rows, std::string name);
    void AddTextureParam(int unit, std::string name, int dimension, int sampler);
    void AddBufferParam(int index, std::string name);
    void AddConstantBuffer(std::string name, int size);
    void AddConstantBufferBinding(std::string name, int index);
    void SetKeywords(const std::vector<std::string>& texts);

    std::string source;
    ChannelAssigns channels;
    ShaderKeywordSet keywords;
    std::vector<ParserValueParam> valueParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;
};

using ParserSubProgramList = std::vector<std::unique_ptr<ParserSubProgram>>;

enum ParserProgramKind : int
{
    kParserProgramNone = 0,
    kParserProgramVertex,
    kParserProgramFragment,
    kParserProgramGeometry,
    kParserProgramHull,
    kParserProgramDomain,
    kParserProgramKindCount
};

enum ParserPassKind : int
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

class ParserBasePass
{
public:
    ParserBasePass(int passKind, std::string passName) : kind(passKind), name(std::move(passName)) {}
    virtual ~ParserBasePass() = default;

    int kind;
    std::string name;
};

class ParserPass : public ParserBasePass
{
public:
    explicit ParserPass(const ParserState& scope);

    ParserStateValues state;
    TagMap tags;
    int lod = 0;
    std::vector<ParserTextureStage> textureStages;
    std::unique_ptr<ParserSubProgramList> programs[kParserProgramKindCount];
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(std::string path) : ParserBasePass(kParserPassUse, std::move(path)) {}
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab, std::string()) {}

    std::string textureName;
    TagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    TagMap tags;
    int lod = 0;
};

struct ParsedShader
{
    ParserPropertyList properties;
    std::vector<std::unique_ptr<ParserSubShader>> subshaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

// The process-wide stack of render-state scopes of the parse under way.
namespace ParserStateStack
{
void Create();
void Destroy();
// False before the shader language started and after it stopped.
bool IsCreated();
// Pushes the given state; the parse driver starts with the initial one.
void Push(const ParserState& state);
void PushCopy();
ParserState& Top();
void Pop();
size_t GetDepth();
void Clear();
}  // namespace ParserStateStack

// The name of the shader being parsed or built, for messages.
const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);
}  // namespace Shadrix
