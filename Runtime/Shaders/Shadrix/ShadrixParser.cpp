// The grammar as recursive descent with one token of look-ahead. Every
// production returns false once the parse has failed; the failure is
// reported where it is found. Nesting is bounded like a generated parser's
// stack: past its entry limit the parse ends with "memory exhausted".
#include "Runtime/Shaders/Shadrix/ShadrixParser.h"

#include <cmath>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Shaders/Shadrix/ShadrixScanner.h"
#include "Runtime/Support/FastPropertyName.h"

namespace Shadrix
{
namespace
{
// A generated parser's stack limit, and what one nesting level costs it.
constexpr int kMaxStackEntries = 10000;
constexpr int kEntriesPerScope = 5;

// Works on a by-value copy, byte by byte, and changes nothing but ASCII a to z, so digits,
// punctuation and the bytes of non-ASCII characters pass through. Pass names go through it both
// here and in grab passes, which makes "Base" and "BASE" the same name.
std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

// Packs one combiner into 32 bits: scale in the top byte, then first source, operation and second
// source. Scale 2, sources 2 and 3 and operation 1 give 0x02020103. The lower three fields are
// masked to a byte so that none can spill into its neighbour.
uint32_t CombinerWord(int scale, int first, int operation, int second)
{
    return (uint32_t(scale) << 24) | (uint32_t(first & 0xFF) << 16) | (uint32_t(operation & 0xFF) << 8) |
           uint32_t(second & 0xFF);
}

// Holds exactly one token of look-ahead in m_Token, with its values beside it. A production is
// entered with its first token current and leaves with the token after it current. When one
// returns false, m_Result already holds the reason, and its callers have nothing to do but pass
// the false on.
class Parser
{
public:
    explicit Parser(const ParseContext& context)
        : m_Context(context), m_Shader(*context.shader), m_Errors(*context.errors)
    {}
    // The last token scanned can still own a text copy, for instance when the parse stops at a
    // string, so it is given back here.
    ~Parser() { ReleaseText(); }
    // A copied parser would hold the same m_TextCopy pointer and release that text a second time.
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    int Run()
    {
        // The productions test m_Token before they read anything, so the first token has to be
        // loaded before the first one runs.
        Advance();
        // Requiring the end token rejects text after the shader's closing brace. On either failure
        // m_Result is no longer kParseSucceeded, because a false return comes from SyntaxError or
        // EnterScope, and both set it.
        if (!ParseShader() || !Expect(kTokenEnd))
            return m_Result;
        return kParseSucceeded;
    }

private:
    // The next token. A text token's copy stays in the arena, read through
    // m_Text, until the parser moves past the token.
    void Advance()
    {
        // This ends the life of the previous token's text, so whatever is wanted from m_Text,
        // m_TextCopy, m_Int or m_Float has to be taken before Advance is called.
        ReleaseText();
        m_Token = ScanToken();
        const TokenValue& value = GetTokenValue();
        m_Int = value.intValue;
        m_Float = value.floatValue;
        // These three token kinds come with a text copy that the parser must release. For other
        // tokens m_TextCopy stays null and m_Text empty, as ReleaseText left them.
        if (m_Token == kTokenIdentifier || m_Token == kTokenString || m_Token == kTokenPropertyRef)
        {
            m_TextCopy = value.text;
            m_Text = std::string_view(value.text, value.textLength);
        }
    }
    // Can be called repeatedly: the pointer is cleared after the release, so a second call does
    // nothing. The view is cleared with it because it points into the same text.
    void ReleaseText()
    {
        if (m_TextCopy != nullptr)
            ReleaseTokenText(m_TextCopy);
        m_TextCopy = nullptr;
        m_Text = std::string_view();
    }
    // Returns false so that a production can fail with "return SyntaxError()". The error is
    // reported for the first failure alone; once m_Result is set, by an earlier syntax error or by
    // EnterScope, later calls keep that result and stay silent.
    bool SyntaxError()
    {
        if (m_Result == kParseSucceeded)
        {
            ReportParseError("syntax error");
            m_Result = kParseSyntaxError;
        }
        return false;
    }
    bool Expect(int token)
    {
        if (m_Token != token)
            return SyntaxError();
        Advance();
        return true;
    }
    // Takes a text token's text.
    bool ExpectText(int token, std::string& text)
    {
        if (m_Token != token)
            return SyntaxError();
        // The text is copied out before Advance, which releases the arena copy that m_Text looks
        // at.
        text.assign(m_Text);
        Advance();
        return true;
    }
    // Takes a string token naming a vertex channel.
    bool ExpectChannel(int& channel)
    {
        if (m_Token != kTokenString)
            return SyntaxError();
        // Any string is accepted as far as the grammar goes. An unknown channel name is not a
        // syntax error here; whatever the lookup returns is passed on to Bind together with the
        // error list.
        channel = GetShaderChannelFromName(m_Text);
        Advance();
        return true;
    }
    bool ExpectNumber(float& number)
    {
        if (m_Token != kTokenNumber)
            return SyntaxError();
        number = m_Float;
        Advance();
        return true;
    }
    // Takes the integer the scanner attached to an enumerated token, such as a fog mode or a bind
    // target. The value is written on success alone, so a caller's default survives a failure.
    bool ExpectValue(int token, int& value)
    {
        if (m_Token != token)
            return SyntaxError();
        value = m_Int;
        Advance();
        return true;
    }
    // Called for nested categories, the one construct here that recurses without a natural bound.
    // The count starts at 5 and grows by 5, so 1999 levels reach exactly 10000 and pass, while the
    // next makes 10005 and ends the parse. The result is set directly, which also keeps
    // SyntaxError from adding a second message.
    bool EnterScope()
    {
        m_StackEntries += kEntriesPerScope;
        if (m_StackEntries <= kMaxStackEntries)
            return true;
        ReportParseError("memory exhausted");
        m_Result = kParseMemoryExhausted;
        return false;
    }
    void LeaveScope() { m_StackEntries -= kEntriesPerScope; }
    // The last argument marks the entry as a warning. Neither Warn nor Error touches m_Result, so
    // the parse goes on after both. The line comes from the scanner, which has by then read the
    // look-ahead token as well.
    void Warn(const std::string& message) { m_Errors.AddError(message, GetScanLine(), true); }
    void Error(const std::string& message) { m_Errors.AddError(message, GetScanLine(), false); }

    bool ParseShader();
    bool ParseShaderItems();
    bool ParseCategory();
    bool ParseSubShader();
    bool ParsePassBlock(std::vector<std::unique_ptr<ParserBasePass>>& passes);
    bool ParsePass(std::vector<std::unique_ptr<ParserBasePass>>& passes);
    bool ParseGrabPass(std::vector<std::unique_ptr<ParserBasePass>>& passes);
    bool ParseTagList(TagMap& tags);
    bool ParseProperties();
    bool ParseProperty(ParserPropertyList& list);
    bool ParseDefaultVector(float value[4]);
    bool ParseTexturePropertyOptions();
    bool ParseStateCommands();
    bool ParseStateCommand(ParserState& state);
    bool ParseBindChannels(ParserState& state);
    bool ParseFog(ParserState& state);
    bool ParseMaterial(ParserState& state);
    bool ParseStencil(ParserState& state);
    bool ParseBlend(ParserState& state);
    bool ParseProgram();
    bool ParseSubProgramBody(ParserSubProgram* record);
    bool ParseSubProgramItem(ParserSubProgram* record);
    bool ParseTextureStage(std::vector<ParserTextureStage>& stages);
    bool ParseCombiner(uint32_t& word);
    bool ParseCombinerSource(int& source);

    bool ParseFloatValue(FloatValue& value);
    // A literal enumerated token of the kind, or a reference.
    bool ParseEnumValue(int token, FloatValue& value);
    bool ParseSwitchValue(FloatValue& value);
    bool ParseOnOff(bool& flag);
    bool ParseVectorValue(VectorValue& value);

    bool IsStateCommandStart() const;
    bool CheckRange(ParserSubProgram* record, const char* what, int value, int low, int high, const std::string& name);

    // The context and the two objects behind it are held by reference, so they must outlive the
    // parser. ParseShadrix keeps to this by making the parser a local of the call.
    const ParseContext& m_Context;
    ParsedShader& m_Shader;
    ShaderErrors& m_Errors;
    int m_Token = kTokenEnd;
    int m_Int = 0;
    float m_Float = 0.0f;
    // The current text token's zero-terminated copy, and its text.
    char* m_TextCopy = nullptr;
    std::string_view m_Text;
    // The texts of the Keywords block being read; kept to reuse their room.
    std::vector<std::string> m_KeywordTexts;
    int m_Result = kParseSucceeded;
    int m_StackEntries = kEntriesPerScope;
    // One slot for each program kind. ParseProgram fills the slots while a pass's state commands
    // are read, and ParsePass then moves them into the finished pass.
    std::unique_ptr<ParserSubProgramList> m_Programs[kParserProgramKindCount];
    bool m_SkipSubProgram = false;
};

bool Parser::ParseShader()
{
    std::string name;
    if (!Expect(kTokenShader) || !ExpectText(kTokenString, name))
        return false;
    // The name is stored and announced before the body is parsed, so both are in place when the
    // body turns out to be broken.
    m_Shader.name = name;
    SetCurrentShaderName(name);
    if (!Expect('{') || !ParseProperties() || !ParseShaderItems())
        return false;
    return Expect('}');
}

// Reads items until a token that starts none of them and returns true there. The caller then
// expects its own closing brace, which turns an unknown token into a syntax error. It serves both
// the shader body and the inside of a category, and an empty list is accepted.
bool Parser::ParseShaderItems()
{
    for (;;)
    {
        std::string text;
        switch (m_Token)
        {
        case kTokenCategory:
            if (!ParseCategory())
                return false;
            break;
        case kTokenSubShader:
            if (!ParseSubShader())
                return false;
            break;
        case kTokenFallback:
            Advance();
            if (m_Token == kTokenOff)
            {
                Advance();
                m_Shader.fallbackOff = true;
                break;
            }
            if (!ExpectText(kTokenString, text))
                return false;
            m_Shader.fallbackName = text;
            if (m_Token == ',')
            {
                // A number may follow the fallback name after a comma. It is part of the grammar
                // and must be there once the comma is, but its value is dropped.
                float ignored;
                Advance();
                if (!ExpectNumber(ignored))
                    return false;
            }
            break;
        case kTokenDependency: {
            std::string shaderName;
            Advance();
            if (!ExpectText(kTokenString, text) || !Expect('=') || !ExpectText(kTokenString, shaderName))
                return false;
            m_Shader.dependencies.emplace_back(text, shaderName);
            break;
        }
        case kTokenCustomEditor:
            Advance();
            if (!ExpectText(kTokenString, text))
                return false;
            m_Shader.customEditorName = text;
            break;
        default:
            return true;
        }
    }
}

bool Parser::ParseCategory()
{
    Advance();
    // Both checks come before PushCopy, so returning here leaves the state stack as it was.
    if (!Expect('{') || !EnterScope())
        return false;
    ParserStateStack::PushCopy();
    // The outcome is kept in a variable instead of returning early, because Pop and LeaveScope
    // must run after a failure too. State commands come first in a category; once the first
    // subshader or nested category has begun, another one is a syntax error.
    const bool parsed = ParseStateCommands() && ParseShaderItems() && Expect('}');
    ParserStateStack::Pop();
    LeaveScope();
    return parsed;
}

// The copied state stays on top for the whole block, so a command written between two passes holds
// for the passes after it and not for those before. Each pass pushes its own copy, which keeps its
// commands from reaching its siblings.
bool Parser::ParseSubShader()
{
    Advance();
    if (!Expect('{'))
        return false;
    ParserStateStack::PushCopy();
    auto subShader = std::make_unique<ParserSubShader>();
    bool parsed = true;
    // The body runs at least once and ends in ParsePassBlock, so a subshader without a pass is a
    // syntax error. So are state commands after the last pass, since the loop would then want one
    // more pass.
    do
    {
        parsed = ParseStateCommands() && ParsePassBlock(subShader->passes);
    } while (parsed && m_Token != '}');
    parsed = parsed && Expect('}');
    if (parsed)
    {
        // Tags and LOD are read from the state at the end of the block and before Pop, so they
        // include what enclosing categories set. The subshader joins the shader after its closing
        // brace has been accepted, so a broken one is not added.
        subShader->tags = ParserStateStack::Top().tags;
        subShader->lod = ParserStateStack::Top().lod;
        m_Shader.subshaders.push_back(std::move(subShader));
    }
    ParserStateStack::Pop();
    return parsed;
}

bool Parser::ParsePassBlock(std::vector<std::unique_ptr<ParserBasePass>>& passes)
{
    switch (m_Token)
    {
    case kTokenPass:
        return ParsePass(passes);
    case kTokenGrabPass:
        return ParseGrabPass(passes);
    case kTokenUsePass: {
        std::string path;
        Advance();
        if (!ExpectText(kTokenString, path))
            return false;
        // The path is stored as written; finding the pass it names is not part of parsing.
        passes.push_back(std::make_unique<ParserUsePass>(path));
        return true;
    }
    default:
        return SyntaxError();
    }
}

bool Parser::ParsePass(std::vector<std::unique_ptr<ParserBasePass>>& passes)
{
    Advance();
    if (!Expect('{'))
        return false;
    ParserStateStack::PushCopy();
    // A program block is a state command, so one may also have been read in the category or
    // subshader around this pass. Emptying the slots keeps it out of this pass, and also keeps it
    // from being reported as a duplicate of the pass's own program.
    for (auto& slot : m_Programs)
        slot.reset();
    std::vector<ParserTextureStage> stages;
    bool parsed = ParseStateCommands();
    // Texture stages come after the state commands. Once the first SetTexture has been read, a
    // state command no longer fits and the closing brace check fails.
    while (parsed && m_Token == kTokenSetTexture)
        parsed = ParseTextureStage(stages);
    parsed = parsed && Expect('}');
    if (parsed)
    {
        // The pass takes the state while this pass's entry is still on the stack. The Pop below
        // then discards the entry whether or not the pass was built.
        auto pass = std::make_unique<ParserPass>(ParserStateStack::Top());
        for (int kind = 0; kind < kParserProgramKindCount; ++kind)
            pass->programs[kind] = std::move(m_Programs[kind]);
        pass->textureStages = std::move(stages);
        passes.push_back(std::move(pass));
    }
    ParserStateStack::Pop();
    return parsed;
}

bool Parser::ParseGrabPass(std::vector<std::unique_ptr<ParserBasePass>>& passes)
{
    Advance();
    if (!Expect('{'))
        return false;
    auto grab = std::make_unique<ParserGrabPass>();
    for (;;)
    {
        std::string text;
        if (m_Token == kTokenTags)
        {
            TagMap tags;
            Advance();
            if (!Expect('{') || !ParseTagList(tags) || !Expect('}'))
                return false;
            grab->tags.insert(tags.begin(), tags.end());
        }
        else if (m_Token == kTokenName)
        {
            Advance();
            if (!ExpectText(kTokenString, text))
                return false;
            grab->name = UpperCase(text);
        }
        else if (m_Token == kTokenString)
        {
            // The result can be ignored because the token was just found to be a string. When
            // several texture names are given, the last one stays.
            ExpectText(kTokenString, grab->textureName);
        }
        else
            break;
    }
    if (!Expect('}'))
        return false;
    passes.push_back(std::move(grab));
    return true;
}

bool Parser::ParseTagList(TagMap& tags)
{
    while (m_Token == kTokenIdentifier || m_Token == kTokenString)
    {
        // Key and value must be the same kind of token, both identifiers or both strings. An
        // identifier followed by = and a quoted value is a syntax error.
        const int kind = m_Token;
        std::string key;
        std::string value;
        if (!ExpectText(kind, key) || !Expect('=') || !ExpectText(kind, value))
            return false;
        const int valueID = ShaderTagRegistry::GetID(value.c_str());
        const int keyID = ShaderTagRegistry::GetID(key.c_str());
        // Assignment lets a later entry with the same key replace an earlier one within this list.
        tags[keyID] = valueID;
    }
    return true;
}

// The block is optional, and its absence counts as success. Properties collect in a local list
// that is moved into the shader after the closing brace, so a failed block leaves the shader's own
// list untouched.
bool Parser::ParseProperties()
{
    if (m_Token != kTokenProperties)
        return true;
    Advance();
    if (!Expect('{'))
        return false;
    ParserPropertyList list;
    while (m_Token == kTokenPropertyRef || m_Token == kTokenIdentifier)
        if (!ParseProperty(list))
            return false;
    if (!Expect('}'))
        return false;
    m_Shader.properties = std::move(list);
    return true;
}

bool Parser::ParseProperty(ParserPropertyList& list)
{
    AttributeList attributes;
    // Attributes arrive as the same token kind as property references, and any number of them may
    // stand before the name. The text is copied into the list before Advance releases it.
    while (m_Token == kTokenPropertyRef)
    {
        attributes.emplace_back(m_Text);
        Advance();
    }
    std::string name;
    std::string description;
    if (!ExpectText(kTokenIdentifier, name) || !Expect('(') || !ExpectText(kTokenString, description) || !Expect(','))
        return false;
    float value[4] = {};
    switch (m_Token)
    {
    case kTokenColor:
    case kTokenVector: {
        // Colours and vectors share one syntax. Which of the two it is must be remembered now,
        // because Advance replaces m_Token.
        const bool color = m_Token == kTokenColor;
        Advance();
        if (!Expect(')') || !Expect('=') || !ParseDefaultVector(value))
            return false;
        if (color)
            AddColorProperty(list, name, description, attributes, value);
        else
            AddVectorProperty(list, name, description, attributes, value);
        return true;
    }
    case kTokenFloat:
        Advance();
        if (!Expect(')') || !Expect('='))
            return false;
        // A float declaration whose default is a parenthesised list is accepted and becomes a
        // vector property, not a float.
        if (m_Token == '(')
        {
            if (!ParseDefaultVector(value))
                return false;
            AddVectorProperty(list, name, description, attributes, value);
            return true;
        }
        if (!ExpectNumber(value[0]))
            return false;
        AddFloatProperty(list, name, description, attributes, value[0]);
        return true;
    case kTokenRange:
        Advance();
        // The default goes to value[0] and the limits to value[1] and value[2], although the
        // limits are written first. Limits 0 and 10 with default 5 give {5, 0, 10}. The first
        // closing parenthesis ends the limits, the second the declaration. The default is not
        // compared with the limits here.
        if (!Expect('(') || !ExpectNumber(value[1]) || !Expect(',') || !ExpectNumber(value[2]) || !Expect(')') ||
            !Expect(')') || !Expect('=') || !ExpectNumber(value[0]))
            return false;
        AddRangeProperty(list, name, description, attributes, value[0], value[1], value[2]);
        return true;
    case kTokenTexDimension: {
        // The dimension sits in m_Int, which the next Advance overwrites.
        const int dimension = m_Int;
        std::string defaultName;
        Advance();
        if (!Expect(')') || !Expect('=') || !ExpectText(kTokenString, defaultName))
            return false;
        if (m_Token == '{')
        {
            Advance();
            if (!ParseTexturePropertyOptions() || !Expect('}'))
                return false;
        }
        AddTextureProperty(list, name, description, attributes, defaultName, dimension);
        return true;
    }
    default:
        return SyntaxError();
    }
}

bool Parser::ParseDefaultVector(float value[4])
{
    if (!Expect('(') || !ExpectNumber(value[0]) || !Expect(',') || !ExpectNumber(value[1]) || !Expect(',') ||
        !ExpectNumber(value[2]))
        return false;
    // The fourth component is optional and defaults to 1, so (0.5, 0.25, 0) is read as (0.5, 0.25,
    // 0, 1).
    value[3] = 1.0f;
    if (m_Token == ',')
    {
        Advance();
        if (!ExpectNumber(value[3]))
            return false;
    }
    return Expect(')');
}

// Accepts the fixed-function options inside a texture's braces and keeps none of them. Dimensions
// and lightmap modes are passed over silently, while texture generation and matrices leave a
// warning. The first token that is none of these ends the list, and the caller checks the brace.
bool Parser::ParseTexturePropertyOptions()
{
    for (;;)
    {
        std::string text;
        switch (m_Token)
        {
        case kTokenTexDimension:
        case kTokenLightmapMode:
            Advance();
            break;
        case kTokenTexGen:
            Advance();
            if (!Expect(kTokenTexGenMode))
                return false;
            Warn("Fixed function TexGen used; it doesn't do anything now");
            break;
        case kTokenMatrix:
            Advance();
            if (!ExpectText(kTokenPropertyRef, text))
                return false;
            Warn(FormatString("Fixed function texture matrix '%s' used; they don't do anything now", text.c_str()));
            break;
        default:
            return true;
        }
    }
}

// Must list the same tokens as the switch in ParseStateCommand. A token listed here without a case
// there runs into the assert, and a case that is missing here is never reached, since
// ParseStateCommands stops in front of it.
bool Parser::IsStateCommandStart() const
{
    switch (m_Token)
    {
    case kTokenLOD:
    case kTokenName:
    case kTokenTags:
    case kTokenBindChannels:
    case kTokenMaterial:
    case kTokenFog:
    case kTokenStencil:
    case kTokenColor:
    case kTokenLighting:
    case kTokenSeparateSpecular:
    case kTokenAlphaToMask:
    case kTokenZWrite:
    case kTokenZTest:
    case kTokenColorMaterial:
    case kTokenColorMask:
    case kTokenAlphaTest:
    case kTokenCull:
    case kTokenBlend:
    case kTokenBlendOp:
    case kTokenOffset:
    case kTokenGpuProgramID:
    case kTokenProgram:
        return true;
    default:
        return false;
    }
}

bool Parser::ParseStateCommands()
{
    // Top is fetched anew for each command. None of the commands pushes or pops an entry, so the
    // reference stays on the same state while one command is parsed.
    while (IsStateCommandStart())
        if (!ParseStateCommand(ParserStateStack::Top()))
            return false;
    return true;
}

bool Parser::ParseStateCommand(ParserState& state)
{
    ParserStateValues& values = state.values;
    // The command is saved and stepped over here, so the cases and the productions they call start
    // at the token after the keyword. Color, for example, goes straight to its value.
    const int command = m_Token;
    Advance();
    float number = 0.0f;
    std::string text;
    switch (command)
    {
    case kTokenLOD:
        if (!ExpectNumber(number))
            return false;
        state.lod = ClampNumberToInt(number);
        return true;
    case kTokenGpuProgramID:
        if (!ExpectNumber(number))
            return false;
        values.gpuProgramID = ClampNumberToInt(number);
        return true;
    case kTokenName:
        if (!ExpectText(kTokenString, text))
            return false;
        state.name = UpperCase(text);
        return true;
    case kTokenTags: {
        TagMap tags;
        if (!Expect('{') || !ParseTagList(tags) || !Expect('}'))
            return false;
        state.tags.insert(tags.begin(), tags.end());
        return true;
    }
    case kTokenBindChannels:
        return ParseBindChannels(state);
    case kTokenMaterial:
        return ParseMaterial(state);
    case kTokenFog:
        return ParseFog(state);
    case kTokenStencil:
        return ParseStencil(state);
    case kTokenColor:
        return ParseVectorValue(values.constantColor);
    case kTokenLighting:
        return ParseOnOff(values.lighting);
    case kTokenSeparateSpecular:
        return ParseOnOff(values.separateSpecular);
    case kTokenAlphaToMask:
        return ParseSwitchValue(values.alphaToMask);
    case kTokenZWrite:
        return ParseSwitchValue(values.depthWrite);
    case kTokenZTest:
        if (m_Token == kTokenOn || m_Token == kTokenOff)
        {
            // On and Off are shorthands for the literals 4 and 0. Other comparisons, and property
            // references, go through ParseEnumValue below.
            values.depthTest = MakeLiteral(m_Token == kTokenOn ? 4.0f : 0.0f);
            Advance();
            return true;
        }
        return ParseEnumValue(kTokenCompareFunc, values.depthTest);
    case kTokenColorMaterial:
        return ExpectValue(kTokenColorMaterialMode, values.colorMaterialMode);
    case kTokenColorMask:
        if (m_Token == kTokenOff)
        {
            Advance();
            values.colorMask = MakeLiteral(0);
            return true;
        }
        return ParseEnumValue(kTokenColorMaskBits, values.colorMask);
    case kTokenAlphaTest:
        // Off stands alone and leaves the reference value as it was. On, which means the literal
        // 4, and the named comparisons must be followed by a reference value.
        if (m_Token == kTokenOff)
        {
            Advance();
            values.alphaTestFunction = MakeLiteral(0);
            return true;
        }
        if (m_Token == kTokenOn)
        {
            Advance();
            values.alphaTestFunction = MakeLiteral(4);
        }
        else if (!ParseEnumValue(kTokenCompareFunc, values.alphaTestFunction))
            return false;
        return ParseFloatValue(values.alphaTestReference);
    case kTokenCull:
        if (m_Token == kTokenOff)
        {
            Advance();
            values.cullMode = MakeLiteral(0);
            return true;
        }
        return ParseEnumValue(kTokenCullMode, values.cullMode);
    case kTokenBlend:
        return ParseBlend(state);
    case kTokenBlendOp:
        if (!ParseEnumValue(kTokenBlendOperation, values.blendOp))
            return false;
        // One operation serves both colour and alpha. A second one after a comma then overwrites
        // the alpha half.
        values.blendOpAlpha = values.blendOp;
        if (m_Token != ',')
            return true;
        Advance();
        return ParseEnumValue(kTokenBlendOperation, values.blendOpAlpha);
    case kTokenOffset:
        return ParseFloatValue(values.offsetFactor) && Expect(',') && ParseFloatValue(values.offsetUnits);
    case kTokenProgram:
        return ParseProgram();
    default:
        MOXEL_ASSERT_MSG(false, "a state command without a production");
        return SyntaxError();
    }
}

// Accepts Off, two factors, or two pairs separated by a comma. Two factors are used for colour and
// alpha alike; the second pair replaces the alpha factors. With factors A B, C D the colour keeps
// A and B while alpha ends with C and D.
bool Parser::ParseBlend(ParserState& state)
{
    ParserStateValues& values = state.values;
    if (m_Token == kTokenOff)
    {
        Advance();
        values.srcBlend = values.srcBlendAlpha = MakeLiteral(1);
        values.destBlend = values.destBlendAlpha = MakeLiteral(0);
        return true;
    }
    // Both colour factors are read into locals first, so the state does not change when the second
    // one fails to parse.
    FloatValue source;
    FloatValue destination;
    if (!ParseEnumValue(kTokenBlendFactor, source) || !ParseEnumValue(kTokenBlendFactor, destination))
        return false;
    values.srcBlend = values.srcBlendAlpha = source;
    values.destBlend = values.destBlendAlpha = destination;
    if (m_Token != ',')
        return true;
    Advance();
    return ParseEnumValue(kTokenBlendFactor, values.srcBlendAlpha) &&
           ParseEnumValue(kTokenBlendFactor, values.destBlendAlpha);
}

bool Parser::ParseBindChannels(ParserState& state)
{
    if (!Expect('{'))
        return false;
    // The bindings are gathered in a block of their own and merged into the state after the
    // closing brace. Merging, not assigning, lets them join the bindings already in the copied
    // state. The do loop demands at least one binding.
    ChannelAssigns block;
    do
    {
        int source = kShaderChannelNone;
        int target = 0;
        if (!Expect(kTokenBind) || !ExpectChannel(source) || !Expect(',') || !ExpectValue(kTokenBindTarget, target))
            return false;
        block.Bind(source, target, true, m_Errors);
    } while (m_Token == kTokenBind);
    if (!Expect('}'))
        return false;
    state.values.channels.MergeFrom(block);
    return true;
}

// Values go directly into the state as they are read. The entries may come in any order and
// repeat, in which case the last one counts, and an empty block changes nothing.
bool Parser::ParseFog(ParserState& state)
{
    ParserStateValues& values = state.values;
    if (!Expect('{'))
        return false;
    for (;;)
    {
        switch (m_Token)
        {
        case kTokenColor:
            Advance();
            if (!ParseVectorValue(values.fogColor))
                return false;
            break;
        case kTokenMode:
            Advance();
            if (!ExpectValue(kTokenFogMode, values.fogMode))
                return false;
            break;
        case kTokenDensity:
            Advance();
            if (!ParseFloatValue(values.fogDensity))
                return false;
            break;
        case kTokenRange:
            Advance();
            if (!ParseFloatValue(values.fogStart) || !Expect(',') || !ParseFloatValue(values.fogEnd))
                return false;
            break;
        default:
            return Expect('}');
        }
    }
}

bool Parser::ParseMaterial(ParserState& state)
{
    ParserStateValues& values = state.values;
    if (!Expect('{'))
        return false;
    for (;;)
    {
        // The four colour entries differ in their target alone, so the switch picks the field and
        // the code after it reads the value.
        VectorValue* colour = nullptr;
        switch (m_Token)
        {
        case kTokenAmbient:
            colour = &values.materialAmbient;
            break;
        case kTokenDiffuse:
            colour = &values.materialDiffuse;
            break;
        case kTokenSpecular:
            colour = &values.materialSpecular;
            break;
        case kTokenEmission:
            colour = &values.materialEmission;
            break;
        case kTokenShininess:
            Advance();
            if (!ParseFloatValue(values.shininess))
                return false;
            // Shininess is a single number that has been read already. Continuing the loop skips
            // the colour code below, which would dereference a null pointer.
            continue;
        default:
            return Expect('}');
        }
        Advance();
        if (!ParseVectorValue(*colour))
            return false;
    }
}

// The stencil commands that take a comparison or an operation: the face
// and the field they set.
struct StencilCommand
{
    int token;
    int face;
    int field;
};
// Twelve rows: four fields for each of the three face settings. The commands for both faces have a
// row of their own in stencilOps and are not copied to the front and back rows here. A new stencil
// command needs a new row and no new code.
const StencilCommand kStencilCommands[] = {
    {kTokenComp, kStencilFaceBoth, kStencilFieldComp},         {kTokenCompFront, kStencilFaceFront, kStencilFieldComp},
    {kTokenCompBack, kStencilFaceBack, kStencilFieldComp},     {kTokenPassOp, kStencilFaceBoth, kStencilFieldPass},
    {kTokenFailOp, kStencilFaceBoth, kStencilFieldFail},       {kTokenZFailOp, kStencilFaceBoth, kStencilFieldZFail},
    {kTokenPassFront, kStencilFaceFront, kStencilFieldPass},   {kTokenFailFront, kStencilFaceFront, kStencilFieldFail},
    {kTokenZFailFront, kStencilFaceFront, kStencilFieldZFail}, {kTokenPassBack, kStencilFaceBack, kStencilFieldPass},
    {kTokenFailBack, kStencilFaceBack, kStencilFieldFail},     {kTokenZFailBack, kStencilFaceBack, kStencilFieldZFail},
};

bool Parser::ParseStencil(ParserState& state)
{
    ParserStateValues& values = state.values;
    if (!Expect('{'))
        return false;
    for (;;)
    {
        // A token is either one of three plain numbers, a row of the table, or the end of the
        // block. At most one of number and command is set, so the choice after Advance needs to
        // test just one of them.
        FloatValue* number = m_Token == kTokenRef         ? &values.stencilRef
                             : m_Token == kTokenReadMask  ? &values.stencilReadMask
                             : m_Token == kTokenWriteMask ? &values.stencilWriteMask
                                                          : nullptr;
        const StencilCommand* command = nullptr;
        for (const StencilCommand& candidate : kStencilCommands)
            if (candidate.token == m_Token)
                command = &candidate;
        if (number == nullptr && command == nullptr)
            return Expect('}');
        Advance();
        const bool parsed =
            number != nullptr
                ? ParseFloatValue(*number)
                : ParseEnumValue(command->field == kStencilFieldComp ? kTokenCompareFunc : kTokenStencilOperation,
                                 values.stencilOps[command->face][command->field]);
        if (!parsed)
            return false;
    }
}

bool Parser::ParseFloatValue(FloatValue& value)
{
    if (m_Token == kTokenNumber)
    {
        value = MakeLiteral(m_Float);
        Advance();
        return true;
    }
    if (m_Token != kTokenPropertyRef)
        return SyntaxError();
    // A reference keeps the property's name index next to a zero literal. The index is looked up
    // before Advance, while the zero-terminated copy still exists.
    value = FloatValue{0.0f, GetPropertyNameIndex(m_TextCopy)};
    Advance();
    return true;
}

bool Parser::ParseEnumValue(int token, FloatValue& value)
{
    if (m_Token == token)
    {
        value = MakeLiteral(static_cast<float>(m_Int));
        Advance();
        return true;
    }
    // ParseFloatValue would also accept a plain number. The check limits it to references, so an
    // enumerated value has to be written by its name or taken from a property.
    if (m_Token != kTokenPropertyRef)
        return SyntaxError();
    return ParseFloatValue(value);
}

bool Parser::ParseSwitchValue(FloatValue& value)
{
    if (m_Token == kTokenOn || m_Token == kTokenOff)
    {
        value = MakeLiteral(m_Token == kTokenOn ? 1.0f : 0.0f);
        Advance();
        return true;
    }
    if (m_Token != kTokenPropertyRef)
        return SyntaxError();
    return ParseFloatValue(value);
}

bool Parser::ParseOnOff(bool& flag)
{
    if (m_Token != kTokenOn && m_Token != kTokenOff)
        return SyntaxError();
    flag = m_Token == kTokenOn;
    Advance();
    return true;
}

bool Parser::ParseVectorValue(VectorValue& value)
{
    if (m_Token == kTokenPropertyRef)
    {
        // Starts from a fresh value so that no component from an inherited state stays behind the
        // vector's name.
        value = VectorValue();
        value.vectorNameID = GetPropertyNameIndex(m_TextCopy);
        Advance();
        return true;
    }
    // Each component may be a number or a property reference of its own, and the fourth defaults
    // to the literal 1. Everything is read into a local, so value keeps its old content unless the
    // closing parenthesis is reached.
    VectorValue parsed;
    if (!Expect('(') || !ParseFloatValue(parsed.components[0]) || !Expect(',') ||
        !ParseFloatValue(parsed.components[1]) || !Expect(',') || !ParseFloatValue(parsed.components[2]))
        return false;
    parsed.components[3] = MakeLiteral(1.0f);
    if (m_Token == ',')
    {
        Advance();
        if (!ParseFloatValue(parsed.components[3]))
            return false;
    }
    if (!Expect(')'))
        return false;
    value = parsed;
    return true;
}

// Reads the kind, then a list of sub-programs, and files the list in m_Programs for the enclosing
// pass. Syntax errors end the parse; an unknown or repeated kind is an ordinary error, after which
// the parse continues.
bool Parser::ParseProgram()
{
    std::string kindText;
    if (!ExpectText(kTokenString, kindText) || !Expect('{'))
        return false;
    auto list = std::make_unique<ParserSubProgramList>();
    while (m_Token == kTokenSubProgram)
    {
        Advance();
        m_SkipSubProgram = false;
        if (m_Token == kTokenString)
        {
            // The optional string names a platform, which is checked against the renderer before
            // Advance releases it. Without the string the sub-program is kept.
            m_SkipSubProgram = IsSubProgramPlatformSkipped(m_Context.rendererCode, m_TextCopy);
            Advance();
        }
        if (!Expect('{'))
            return false;
        // Every member has its own initializer; value-initialization would
        // clear the whole record first.
        auto record = m_SkipSubProgram ? nullptr : std::make_unique_for_overwrite<ParserSubProgram>();
        if (!ParseSubProgramBody(record.get()) || !Expect('}'))
            return false;
        if (record != nullptr)
            list->push_back(std::move(record));
        m_SkipSubProgram = false;
    }
    if (!Expect('}'))
        return false;
    static const char* const kKindTexts[kParserProgramKindCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
    int kind = kParserProgramNone;
    // Starts at 1 because entry 0 is null and a string must not be compared with a null pointer.
    // The kind is checked after the whole block has been read, so an unknown one leaves the parser
    // at a sound place to continue.
    for (int i = 1; i < kParserProgramKindCount; ++i)
        if (kindText == kKindTexts[i])
            kind = i;
    if (kind == kParserProgramNone)
    {
        Error("Shader program had errors");
        return true;
    }
    // A repeated kind is reported, and the later list still replaces the earlier one.
    if (m_Programs[kind] != nullptr)
        Error(FormatString("Shader program of type '%s' already exists", kindText.c_str()));
    m_Programs[kind] = std::move(list);
    return true;
}

// The token list has to match the switch in ParseSubProgramItem. A token that is missing here ends
// the body early, and the caller then fails on its closing brace. The items may come in any order.
bool Parser::ParseSubProgramBody(ParserSubProgram* record)
{
    for (;;)
    {
        switch (m_Token)
        {
        case kTokenString:
        case kTokenBind:
        case kTokenFloat:
        case kTokenVector:
        case kTokenScalarInt:
        case kTokenScalarBool:
        case kTokenScalarHalf:
        case kTokenScalarShort:
        case kTokenVectorInt:
        case kTokenVectorBool:
        case kTokenVectorHalf:
        case kTokenVectorShort:
        case kTokenMatrix:
        case kTokenMatrixHalf:
        case kTokenSetTexture:
        case kTokenKeywords:
        case kTokenConstBuffer:
        case kTokenBindCB:
        case kTokenSetBuffer:
            if (!ParseSubProgramItem(record))
                return false;
            break;
        default:
            return true;
        }
    }
}

bool Parser::CheckRange(ParserSubProgram* record, const char* what, int value, int low, int high,
                        const std::string& name)
{
    // A skipped sub-program passes the check without a message. True therefore does not mean that
    // a record exists, and callers test the pointer as well before they store anything. Both
    // bounds are inclusive.
    if (record == nullptr || (value >= low && value <= high))
        return true;
    Error(FormatString("Invalid %s in sub-program for '%s' (%d)", what, name.c_str(), value));
    return false;
}

// Parses one item in full before deciding whether to store it. An item with a value out of range
// is reported and dropped but still returns true, so the rest of the sub-program is read. False is
// kept for syntax errors.
bool Parser::ParseSubProgramItem(ParserSubProgram* record)
{
    const SubProgramLimits& limits = m_Context.limits;
    const int item = m_Token;
    // The source text goes from the token straight into the record, and this must happen before
    // the Advance below releases it. If there are several strings, the last one is kept.
    if (item == kTokenString && record != nullptr)
        record->source.assign(m_Text);
    Advance();
    std::string name;
    float first = 0.0f;
    float last = 0.0f;
    switch (item)
    {
    case kTokenString:
        return true;
    case kTokenBind: {
        int source = kShaderChannelNone;
        int target = 0;
        if (!ExpectChannel(source) || !ExpectValue(kTokenBindTarget, target))
            return false;
        if (record != nullptr)
            record->channels.Bind(source, target, false, m_Errors);
        return true;
    }
    case kTokenFloat:
    case kTokenVector:
    case kTokenScalarInt:
    case kTokenScalarBool:
    case kTokenScalarHalf:
    case kTokenScalarShort:
    case kTokenVectorInt:
    case kTokenVectorBool:
    case kTokenVectorHalf:
    case kTokenVectorShort:
    case kTokenMatrix:
    case kTokenMatrixHalf: {
        if (!ExpectNumber(first) || !ExpectText(kTokenPropertyRef, name))
            return false;
        const bool vector = item == kTokenVector || item == kTokenVectorInt || item == kTokenVectorBool ||
                            item == kTokenVectorHalf || item == kTokenVectorShort;
        const bool matrix = item == kTokenMatrix || item == kTokenMatrixHalf;
        // Scalars have size 1 and take no size. The plain vector and the matrices may give one
        // after the name and default to 4, while the int, bool, half and short vectors must give
        // one. For a matrix the size is its row count.
        const bool sizeRequired = vector && item != kTokenVector;
        const bool sizeAllowed = vector || matrix;
        int size = vector || matrix ? 4 : 1;
        if (sizeRequired || (sizeAllowed && m_Token == kTokenNumber))
        {
            if (!ExpectNumber(last))
                return false;
            size = ClampNumberToInt(last);
        }
        int type = kParserValueFloat;
        if (item == kTokenScalarInt || item == kTokenVectorInt)
            type = kParserValueInt;
        else if (item == kTokenScalarBool || item == kTokenVectorBool)
            type = kParserValueBool;
        else if (item == kTokenScalarHalf || item == kTokenVectorHalf || item == kTokenMatrixHalf)
            type = kParserValueHalf;
        else if (item == kTokenScalarShort || item == kTokenVectorShort)
            type = kParserValueShort;
        const int index = ClampNumberToInt(first);
        // Checks stop at the first failure, so one item yields one message at most. With a
        // parameterIndexCount of 256, indices 0 to 255 pass. The null test comes last and ends the
        // item quietly for a skipped sub-program.
        if (!CheckRange(record, "index", index, 0, limits.parameterIndexCount - 1, name) ||
            !CheckRange(record, matrix ? "row count" : "dimension", size, 1, 4, name) || record == nullptr)
            return true;
        if (matrix)
            record->AddMatrixParam(type, index, size, std::move(name));
        else
            record->AddValueParam(type, index, size, std::move(name));
        return true;
    }
    case kTokenSetTexture: {
        int dimension = 0;
        // Without an explicit number, unit and sampler are the count of textures recorded so far,
        // so the third texture gets 2. A texture dropped by a range check is not counted. A
        // skipped sub-program uses 0, which goes nowhere.
        int unit = record != nullptr ? static_cast<int>(record->textureParams.size()) : 0;
        int sampler = unit;
        if (m_Token == kTokenNumber)
        {
            // A leading number sets both the unit and the sampler. A second number after the
            // dimension then replaces the sampler alone: 3, a name, a dimension and 5 give unit 3
            // and sampler 5.
            unit = sampler = ClampNumberToInt(m_Float);
            Advance();
            if (!ExpectText(kTokenPropertyRef, name) || !ExpectValue(kTokenTexDimension, dimension))
                return false;
            if (m_Token == kTokenNumber)
            {
                sampler = ClampNumberToInt(m_Float);
                Advance();
            }
        }
        else if (!ExpectText(kTokenPropertyRef, name) || !ExpectValue(kTokenTexDimension, dimension))
            return false;
        if (CheckRange(record, "texture unit", unit, 0, limits.textureUnitCount - 1, name) &&
            CheckRange(record, "sampler", sampler, 0, limits.samplerCount - 1, name) && record != nullptr)
            record->AddTextureParam(unit, std::move(name), dimension, sampler);
        return true;
    }
    case kTokenKeywords: {
        // The vector is shared by the sub-programs, so the texts of the previous block must go
        // first. An empty block then hands over an empty list.
        m_KeywordTexts.clear();
        if (!Expect('{'))
            return false;
        while (m_Token == kTokenString)
        {
            m_KeywordTexts.emplace_back(m_Text);
            Advance();
        }
        if (!Expect('}'))
            return false;
        if (record != nullptr)
            record->SetKeywords(m_KeywordTexts);
        return true;
    }
    case kTokenConstBuffer:
    case kTokenBindCB: {
        if (!ExpectText(kTokenString, name) || !ExpectNumber(first))
            return false;
        const int value = ClampNumberToInt(first);
        if (item == kTokenConstBuffer)
        {
            // A size may equal the limit, so this bound is inclusive, whereas the counts used
            // elsewhere have 1 subtracted because they bound indices.
            if (CheckRange(record, "constant buffer size", value, 0, limits.constantBufferSize, name) &&
                record != nullptr)
                record->AddConstantBuffer(std::move(name), value);
        }
        else if (CheckRange(record, "bind index", value, -1, limits.bindingPointCount - 1, name) && record != nullptr)
            record->AddConstantBufferBinding(std::move(name), value);
        return true;
    }
    case kTokenSetBuffer: {
        if (!ExpectNumber(first) || !ExpectText(kTokenPropertyRef, name))
            return false;
        const int index = ClampNumberToInt(first);
        if (CheckRange(record, "buffer index", index, 0, limits.bufferIndexCount - 1, name) && record != nullptr)
            record->AddBufferParam(index, std::move(name));
        return true;
    }
    default:
        MOXEL_ASSERT_MSG(false, "a sub-program item without a production");
        return SyntaxError();
    }
}

// Reads one SetTexture: a property name and an optional block of settings. The stage is built in a
// local and added after the block has closed. A combiner given twice leaves the later one.
bool Parser::ParseTextureStage(std::vector<ParserTextureStage>& stages)
{
    Advance();
    std::string name;
    if (!ExpectText(kTokenPropertyRef, name))
        return false;
    ParserTextureStage stage;
    stage.textureNameID = GetPropertyNameIndex(name.c_str());
    if (m_Token == '{')
    {
        Advance();
        for (bool more = true; more;)
        {
            std::string matrix;
            switch (m_Token)
            {
            case kTokenConstantColor:
                Advance();
                if (!ParseVectorValue(stage.constantColor))
                    return false;
                stage.hasConstantColor = true;
                break;
            case kTokenCombine: {
                Advance();
                uint32_t colour = 0;
                if (!ParseCombiner(colour))
                    return false;
                // A single combiner serves colour and alpha with the same word. The alpha word is
                // replaced if a second combiner follows the comma.
                stage.colorCombiner = stage.alphaCombiner = colour;
                if (m_Token == ',')
                {
                    Advance();
                    uint32_t alpha = 0;
                    if (!ParseCombiner(alpha))
                        return false;
                    // Sets the bit of value 4 in both source bytes of a separate alpha combiner.
                    // Sources 1 and 2 with operation 1 and scale 1 pack to 0x01010102 and become
                    // 0x01050106. A shared combiner does not get these bits.
                    stage.alphaCombiner = alpha | 0x00040004u;
                }
                break;
            }
            case kTokenMatrix:
                Advance();
                if (!ExpectText(kTokenPropertyRef, matrix))
                    return false;
                // This one matrix is recorded as a flag on the stage. Other names are accepted
                // with a warning and have no effect on it.
                if (matrix == "moxel_LightmapMatrix")
                    stage.usesLightmapMatrix = true;
                else
                    Warn(FormatString("Fixed function texture matrix '%s' used; they don't do anything now",
                                      matrix.c_str()));
                break;
            default:
                more = false;
            }
        }
        if (!Expect('}'))
            return false;
    }
    stages.push_back(stage);
    return true;
}

bool Parser::ParseCombinerSource(int& source)
{
    if (m_Token == kTokenOne)
    {
        Advance();
        if (!Expect('-') || !ExpectValue(kTokenTexSource, source))
            return false;
        // Adding 8 marks the inverted form, one minus the source, so source 2 becomes 10 and still
        // fits the source byte.
        source += 8;
        return true;
    }
    return ExpectValue(kTokenTexSource, source);
}

// Reads a first source, an optional operator with its further sources, and an optional scale, then
// packs them into one word. A lone source leaves operation and second source at 0. Operators
// marked as removed produce a warning and are still encoded, so the shader keeps parsing.
bool Parser::ParseCombiner(uint32_t& word)
{
    int first = 0;
    int second = 0;
    int operation = 0;
    if (!ParseCombinerSource(first))
        return false;
    switch (m_Token)
    {
    case '*':
        Advance();
        if (!ParseCombinerSource(second))
            return false;
        operation = 1;
        if (m_Token == '+' || m_Token == '-')
        {
            // The sign is saved because Advance replaces m_Token, and the next token may itself be
            // a minus.
            const int sign = m_Token;
            Advance();
            if (sign == '+' && m_Token == '-')
            {
                Advance();
                Warn("Support for SetTexture combiner *+- has been removed");
            }
            else if (sign == '-')
                Warn("Support for SetTexture combiner *- has been removed");
            // With three sources the second factor moves into the operation byte, and second is
            // read again for the last operand. Sources 1, 2 and 3 in 1 * 2 + 3 give operation 0xA2
            // and the word 0x0101A203. This has to happen before the next source is read, which
            // overwrites second. The forms with a minus are encoded the same way.
            operation = 0xA0 + second;
            if (!ParseCombinerSource(second))
                return false;
        }
        break;
    case '+':
        Advance();
        operation = 2;
        if (m_Token == '-')
        {
            Advance();
            Warn("Support for SetTexture combiner +- has been removed");
        }
        if (!ParseCombinerSource(second))
            return false;
        break;
    case '-':
    case kTokenDot3:
    case kTokenDot3RGBA:
        // Chosen before Advance, while the operator is still the current token. Subtraction gets
        // 4; both dot3 forms get 2, the code that addition uses.
        operation = m_Token == '-' ? 4 : 2;
        if (m_Token == kTokenDot3)
            Warn("Support for SetTexture combiner dot3 has been removed");
        else if (m_Token == kTokenDot3RGBA)
            Warn("Support for SetTexture combiner dot3rgba has been removed");
        Advance();
        if (!ParseCombinerSource(second))
            return false;
        break;
    case kTokenLerp: {
        int by = 0;
        Advance();
        // The source in parentheses is read directly as a texture source, so it cannot take the
        // one-minus form that the two outer sources allow. It is stored in the operation byte:
        // source 3 gives 0x83.
        if (!Expect('(') || !ExpectValue(kTokenTexSource, by) || !Expect(')') || !ParseCombinerSource(second))
            return false;
        operation = 0x80 + by;
        break;
    }
    default:
        break;
    }
    // The scale applies to the whole combiner and is written last. It is stored as the factor
    // itself, 1, 2 or 4.
    int scale = 1;
    if (m_Token == kTokenDouble || m_Token == kTokenQuad)
    {
        scale = m_Token == kTokenDouble ? 2 : 4;
        Advance();
    }
    word = CombinerWord(scale, first, operation, second);
    return true;
}
}  // namespace

// Converting a float that is out of an int's range, or not a number, is undefined in C++, so those
// cases are settled before the cast. Other values lose their fraction toward zero: 3.9 gives 3 and
// -1.5 gives -1.
int ClampNumberToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // 2147483520 is the largest float below 2 to the power 31, as floats of that size are 128
    // apart. It and everything above, infinity included, become INT_MAX.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

// Returns the parse result code. Success means that the grammar was satisfied; errors such as an
// index out of range are in the context's error list and do not change the code. After a failure
// the shader may be partly filled. The text is not a parameter: tokens come from the scanner,
// which has to be set up for it before the call.
int ParseShadrix(const ParseContext& context)
{
    MOXEL_ASSERT_MSG(context.shader != nullptr && context.errors != nullptr, "a parse needs a shader and errors");
    Parser parser(context);
    return parser.Run();
}
}  // namespace Shadrix
