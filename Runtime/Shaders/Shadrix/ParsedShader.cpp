// The parsed form's records, their defaults and the operations the grammar
// calls on them; the scope stack and the current shader name.
#include "Runtime/Shaders/Shadrix/ParsedShader.h"

#include <strings.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Support/FastPropertyName.h"

namespace Shadrix
{
namespace
{
// Builds the records the grammar fills while a shader is parsed: properties with their defaults,
// channel bindings, program parameters and passes. Render state is kept on a process-wide stack of
// scopes, and a pass copies the scope it is constructed from. ParserStateStack::Create has to run
// before anything is pushed, read or popped and before the shader name is set, since it allocates
// both the stack and the name. Destroy frees the two together.
struct KnownAttribute
{
    const char* text;
    int flag;
};
// Matching ignores case, and two spellings share the gamma flag. The attributes "hdr", "Foo" and
// "normal" give flags 16 | 8 = 24 and leave only "Foo" in the attribute list.
const KnownAttribute kKnownAttributes[] = {
    {"HideInInspector", kPropertyHideInInspector},
    {"PerRendererData", kPropertyPerRendererData},
    {"NoScaleOffset", kPropertyNoScaleOffset},
    {"Normal", kPropertyNormal},
    {"HDR", kPropertyHDR},
    {"Gamma", kPropertyGamma},
    {"sRGB", kPropertyGamma},
};

VectorValue LiteralVector(float x, float y, float z, float w)
{
    VectorValue vector;
    vector.components[0] = MakeLiteral(x);
    vector.components[1] = MakeLiteral(y);
    vector.components[2] = MakeLiteral(z);
    vector.components[3] = MakeLiteral(w);
    return vector;
}

// The reference points into the vector and is good only until the next append, which may move the
// elements. The callers fill in their values at once and do not keep it.
ParserProperty& AppendProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                               int type, const AttributeList& attributes)
{
    list.emplace_back();
    list.back().Init(name, description, type, attributes);
    return list.back();
}

// Both stay null outside the span between Create and Destroy, and the functions below use that to
// tell whether the parser state exists.
std::vector<std::unique_ptr<ParserState>>* s_StateStack = nullptr;
std::string* s_CurrentShaderName = nullptr;
}  // namespace

// Every field is overwritten, so a record that is initialised again carries nothing over. The
// defaults are zeroed here, and the Add functions then set just the slots their type uses.
void ParserProperty::Init(const std::string& propertyName, const std::string& propertyDescription, int propertyType,
                          const AttributeList& attributeTexts)
{
    name = propertyName;
    description = propertyDescription;
    type = propertyType;
    flags = 0;
    for (float& value : defaultValue)
        value = 0.0f;
    defaultTextureName.clear();
    textureDimension = 5;
    attributes.clear();
    for (const std::string& text : attributeTexts)
    {
        int flag = 0;
        for (const KnownAttribute& known : kKnownAttributes)
            if (strcasecmp(text.c_str(), known.text) == 0)
                flag = known.flag;
        if (flag != 0)
            flags |= flag;
        else
            attributes.push_back(text);
    }
}

void AddColorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const AttributeList& attributes, const float value[4])
{
    ParserProperty& property = AppendProperty(list, name, description, kParserPropertyColor, attributes);
    for (int i = 0; i < 4; ++i)
        property.defaultValue[i] = value[i];
}

void AddVectorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                       const AttributeList& attributes, const float value[4])
{
    ParserProperty& property = AppendProperty(list, name, description, kParserPropertyVector, attributes);
    for (int i = 0; i < 4; ++i)
        property.defaultValue[i] = value[i];
}

void AddFloatProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const AttributeList& attributes, float value)
{
    AppendProperty(list, name, description, kParserPropertyFloat, attributes).defaultValue[0] = value;
}

void AddRangeProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const AttributeList& attributes, float value, float minimum, float maximum)
{
    ParserProperty& property = AppendProperty(list, name, description, kParserPropertyRange, attributes);
    property.defaultValue[0] = value;
    property.defaultValue[1] = minimum;
    property.defaultValue[2] = maximum;
}

void AddTextureProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                        const AttributeList& attributes, const std::string& defaultTextureName, int dimension)
{
    ParserProperty& property = AppendProperty(list, name, description, kParserPropertyTexture, attributes);
    property.defaultTextureName = defaultTextureName;
    property.textureDimension = dimension;
}

ChannelAssigns::ChannelAssigns()
{
    // Source 0 is a real channel, so an unfed target has to be marked with -1 rather than zero.
    for (int& target : targets)
        target = -1;
}

// A target of -1 records that the source is used without feeding a particular input. Binding
// source 3 to target 4 sets targets[4] = 3, bit 4 of the target mask and bit 3 of the source mask.
void ChannelAssigns::Bind(int source, int target, bool check, ShaderErrors& errors)
{
    if (check && !IsValidChannelBinding(source, target, errors))
        return;
    if (target != -1)
    {
        MOXEL_ASSERT_MSG(target >= 0 && target < kTargetCount, "channel binding target out of range");
        targets[target] = source;
        targetMask |= 1u << target;
    }
    // The mask keeps the shift count between 0 and 31, as a larger or negative shift would be
    // undefined.
    sourceMask |= 1u << (source & 31);
}

// Targets the other set feeds win over the ones here, and its unfed targets leave these alone.
// Source bits come from fed targets, so a source the other set recorded with target -1 is not
// carried over.
void ChannelAssigns::MergeFrom(const ChannelAssigns& other)
{
    for (int target = 0; target < kTargetCount; ++target)
    {
        if (other.targets[target] == -1)
            continue;
        targets[target] = other.targets[target];
        targetMask |= 1u << target;
        sourceMask |= 1u << (other.targets[target] & 31);
    }
}

// Targets 12 to 27 and -1 take any source. The first three targets each accept one fixed source,
// with 1 and 2 crossed over, and targets 3 to 11 accept sources 3 to 7. So 7 to 11 passes, while 2
// to 3 is refused with an error.
bool IsValidChannelBinding(int source, int target, ShaderErrors& errors)
{
    if (target == -1 || (target >= 12 && target <= 27))
        return true;
    if ((source == 0 && target == 0) || (source == 1 && target == 2) || (source == 2 && target == 1))
        return true;
    if (target >= 3 && target <= 11 && source >= 3 && source <= 7)
        return true;
    errors.AddError(FormatString("Invalid channel binding (%d to %d)", source, target), 0, false);
    return false;
}

ParserStateValues MakeInitialStateValues()
{
    // Fields not assigned below keep the defaults of their own types.
    ParserStateValues values;
    values.depthTest = MakeLiteral(4);
    values.depthWrite = MakeLiteral(1);
    values.cullMode = MakeLiteral(2);
    values.srcBlend = MakeLiteral(1);
    values.srcBlendAlpha = MakeLiteral(1);
    values.colorMask = MakeLiteral(15);
    values.constantColor = LiteralVector(0, 0, 0, 1);
    values.materialDiffuse = LiteralVector(0, 0, 0, 1);
    values.materialAmbient = LiteralVector(0, 0, 0, 1);
    values.materialSpecular = LiteralVector(0, 0, 0, 1);
    values.materialEmission = LiteralVector(0, 0, 0, 1);
    // Covers the shared, front and back faces alike, but sets only the comparison; the three
    // operations keep their defaults.
    for (auto& face : values.stencilOps)
        face[kStencilFieldComp] = MakeLiteral(8);
    values.stencilReadMask = MakeLiteral(255);
    values.stencilWriteMask = MakeLiteral(255);
    // Unlike the literals above, the fog values name properties. The colour uses a single ID for
    // the whole vector instead of one per component.
    values.fogStart.nameID = GetPropertyNameIndex("moxel_FogStart");
    values.fogEnd.nameID = GetPropertyNameIndex("moxel_FogEnd");
    values.fogDensity.nameID = GetPropertyNameIndex("moxel_FogDensity");
    values.fogColor.vectorNameID = GetPropertyNameIndex("moxel_FogColor");
    return values;
}

VectorValue ParserTextureStage::MakeZeroVector() { return LiteralVector(0, 0, 0, 0); }

// Call order decides the owner: a parameter added before the first AddConstantBuffer stays in the
// program's own list, and later ones go to the newest buffer. Once a buffer exists, nothing added
// here reaches the own list again.
void ParserSubProgram::AddValueParam(int type, int index, int dimension, std::string name)
{
    auto& list = constantBuffers.empty() ? valueParams : constantBuffers.back().valueParams;
    list.push_back(ParserValueParam{std::move(name), type, index, dimension});
}

void ParserSubProgram::AddMatrixParam(int type, int index, int rows, std::string name)
{
    auto& list = constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
    list.push_back(ParserMatrixParam{std::move(name), type, index, rows});
}

void ParserSubProgram::AddTextureParam(int unit, std::string name, int dimension, int sampler)
{
    // The record stores the sampler before the dimension, the reverse of the argument order. Both
    // are ints, so swapping them would still compile.
    textureParams.push_back(ParserTextureParam{std::move(name), unit, sampler, dimension});
}

void ParserSubProgram::AddBufferParam(int index, std::string name)
{
    bufferParams.push_back(ParserBufferParam{std::move(name), index});
}

// The new buffer also becomes the destination of the value and matrix parameters that follow, so
// it must be added before its members.
void ParserSubProgram::AddConstantBuffer(std::string name, int size)
{
    ParserConstantBuffer buffer;
    buffer.name = std::move(name);
    buffer.size = size;
    constantBuffers.push_back(std::move(buffer));
}

void ParserSubProgram::AddConstantBufferBinding(std::string name, int index)
{
    constantBufferBindings.push_back(ParserConstantBufferBinding{std::move(name), index});
}

void ParserSubProgram::SetKeywords(const std::vector<std::string>& texts)
{
    // Starts from an empty set, so a call replaces earlier keywords rather than adding to them.
    keywords = ShaderKeywordSet();
    for (const std::string& text : texts)
        keywords.Enable(ShaderKeywordRegistry::GetOrCreate(text.c_str()));
}

// The pass takes its own copy of the state values, so it can outlive the scope, and later changes
// to that scope do not alter it. Texture stages and programs start empty.
ParserPass::ParserPass(const ParserState& scope)
    : ParserBasePass(kParserPassNormal, scope.name), state(scope.values), tags(scope.tags), lod(scope.lod)
{}

namespace ParserStateStack
{
// Each pointer is tested on its own, so a repeated call keeps the existing stack and name.
void Create()
{
    if (s_StateStack == nullptr)
        s_StateStack = new std::vector<std::unique_ptr<ParserState>>();
    if (s_CurrentShaderName == nullptr)
        s_CurrentShaderName = new std::string();
}

// Deleting the stack also frees any scopes still on it. Resetting the pointers makes a second call
// harmless and lets Create run again.
void Destroy()
{
    delete s_StateStack;
    s_StateStack = nullptr;
    delete s_CurrentShaderName;
    s_CurrentShaderName = nullptr;
}

bool IsCreated() { return s_StateStack != nullptr; }

void Push(const ParserState& state)
{
    MOXEL_ASSERT_MSG(s_StateStack != nullptr, "the parser state stack is made at start-up");
    // The copy is made before the vector changes, which is why PushCopy can pass a reference to
    // the current top.
    s_StateStack->push_back(std::make_unique<ParserState>(state));
}

void PushCopy() { Push(Top()); }

// Scopes are separate heap objects, so the reference survives further pushes, though not the pop
// of its own scope. The stack must not be empty.
ParserState& Top()
{
    MOXEL_ASSERT_MSG(s_StateStack != nullptr && !s_StateStack->empty(), "no parser state to read");
    return *s_StateStack->back();
}

void Pop()
{
    MOXEL_ASSERT_MSG(s_StateStack != nullptr && !s_StateStack->empty(), "no parser state to pop");
    s_StateStack->pop_back();
}

// Zero can mean either an empty stack or one that has not been created.
size_t GetDepth() { return s_StateStack != nullptr ? s_StateStack->size() : 0; }

// Frees the scopes but keeps the stack itself, so pushing can go on without another Create.
void Clear()
{
    if (s_StateStack != nullptr)
        s_StateStack->clear();
}
}  // namespace ParserStateStack

const std::string& GetCurrentShaderName()
{
    // Stands in while no name is allocated, so that the function can return a reference at any
    // time.
    static const std::string kEmpty;
    return s_CurrentShaderName != nullptr ? *s_CurrentShaderName : kEmpty;
}

// Overwrites the string Create allocated, so references obtained earlier from GetCurrentShaderName
// see the new name.
void SetCurrentShaderName(const std::string& name)
{
    MOXEL_ASSERT_MSG(s_CurrentShaderName != nullptr, "the current shader name is made at start-up");
    *s_CurrentShaderName = name;
}
}  // namespace Shadrix
