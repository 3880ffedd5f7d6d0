/*
 * Builds GLSL source by appending text pieces chosen by the fields of a fixed-function key. The
 * vertex half writes declarations first, then a main that computes position, texture coordinates,
 * fog and lighting; the fragment half samples one texture per unit, runs the decoded combiner
 * words over a running color, then applies fog and the alpha test. The two texts meet through
 * v_color, v_texCoord and the two fog varyings, so a change to a name, type or condition in one
 * half has to be made in the other. The helpers append to one string, so their call order is the
 * order of the GLSL.
 */
#include "Runtime/GfxDevice/opengles/FFShaderGeneratorGLES.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles/FFProgramKeyGLES.h"

namespace
{
constexpr int kFirstModernVersion = 300;
constexpr const char* kMVP = "glstate_matrix_mvp";
constexpr const char* kModelView = "glstate_matrix_modelview0";

// Combiner operations and argument sources of the decoded words.
enum CombinerOperation : int
{
    kOpReplace = 0,
    kOpModulate = 1,
    kOpAdd = 2,
    kOpSubtract = 4,
    kOpLerp = Shadrix::kCombinerLerp,
    kOpMultiplyAdd = Shadrix::kCombinerMultiplyAdd,
};
enum CombinerSource : int
{
    kSourcePrevious = 0,
    kSourceTexture = 1,
    kSourceConstant = 2,
    kSourcePrimary = 3,
};
constexpr int kModifierAlpha = 1;
constexpr int kModifierOneMinusColor = 2;
constexpr int kModifierOneMinusAlpha = 3;

enum CombinerTarget : int
{
    kTargetAll = 0,
    kTargetColor = 1,
    kTargetAlpha = 2,
};
const char* const kTargetTypes[] = {"vec4", "vec3", "float"};
const char* const kTargetSuffixes[] = {"", ".rgb", ".a"};
const char* const kAlphaSwizzles[] = {".aaaa", ".aaa", ".a"};
const char* const kColorSwizzles[] = {".rgba", ".rgb", ".a"};
static_assert(std::size(kTargetTypes) == kTargetAlpha + 1 && std::size(kTargetSuffixes) == kTargetAlpha + 1 &&
              std::size(kAlphaSwizzles) == kTargetAlpha + 1 && std::size(kColorSwizzles) == kTargetAlpha + 1);

bool IsModern(int version) { return version >= kFirstModernVersion; }
std::string Number(int value) { return std::to_string(value); }

void AppendVersion(std::string& text, int version)
{
    // GLSL ES 3 requires the directive ahead of everything else, so this is called before any
    // other append. Without a directive the text counts as version 100.
    if (IsModern(version))
        text += "#version " + Number(version) + " es\n";
}

// True when some light needs the vertex position in eye space. This gates the modelview uniform
// and the eyePosition local, while AppendLightingTerm picks its calls from lightTypes.
// kFFKeyAllLightsDirectional must therefore agree with lightTypes, or a spot or point call would
// name an undeclared eyePosition.
bool NeedsEyePosition(const FFProgramKeyGLES& key)
{
    return key.HasFlag(kFFKeyLighting) && key.lightCount > 0 && !key.HasFlag(kFFKeyAllLightsDirectional);
}

// ---- Vertex text ----

void AppendLightFunctions(std::string& text, const FFProgramKeyGLES& key, const char* diffuse)
{
    text += "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
            "    vec4 atten;\n};\n";
    text += "uniform vec4 glstate_lightmodel_ambient;\n";
    for (int i = 0; i < kFFKeyLights; ++i)
    {
        for (const char* name : {"_glesLightColor", "moxel_LightPosition", "moxel_SpotDirection", "moxel_LightAtten"})
            text += std::string("uniform vec4 ") + name + Number(i) + ";\n";
    }
    text += "uniform mat3 _glesNormalMatrix;\n";
    // Homogeneous difference: with both w at 1 it is to minus from, and with to.w at 0 it reduces
    // to to.xyz scaled by from.w, a pure direction.
    text += "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n";
    text += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
            "{\n    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    // `diffuse` is GLSL text, not a value. When it is "vertexColor" it resolves to the function
    // parameter of that name, since main's local is out of scope here.
    text += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (key.HasFlag(kFFKeySeparateSpecular))
    {
        // The half vector uses a fixed view direction of (0, 0, 1), so the viewer counts as
        // infinitely far away. The NdotL test keeps highlights off faces turned away from the
        // light.
        text += "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                "light.diffuse.rgb;\n    }\n";
    }
    text += "    return color;\n}\n";
    text += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
            "    vec3 dirToLight = light.position.xyz;\n"
            "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
    // Shared opening of the point and spot functions. Attenuation takes the squared distance
    // before dirToLight is normalised: with atten.z 0.25 and a distance of 2, distSqr is 4 and att
    // is 1 / (1 + 1) = 0.5.
    const char* attenuationHead = "{\n    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                  "    float distSqr = dot(dirToLight, dirToLight);\n"
                                  "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n";
    text += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
            "vertexColor)\n";
    text += attenuationHead;
    text += "    dirToLight *= inversesqrt(distSqr);\n"
            "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
    text += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
            "vertexColor)\n";
    text += attenuationHead;
    // The cone falls off linearly in the cosine rho: atten.x is the cosine where light begins and
    // atten.y the slope. With atten.x 0.5 and atten.y 4, rho 0.625 gives 0.5 and rho 0.75 or more
    // gives 1.
    text += "    dirToLight *= inversesqrt(distSqr);\n"
            "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
            "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
            "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
            "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
            "1.0);\n}\n";
}

void AppendLightingDeclarations(std::string& text, const FFProgramKeyGLES& key, const char* diffuse)
{
    // Structures and uniforms come first because the light functions read _glesFrontMaterial. With
    // lighting on but no lights the functions are left out, and AppendLightingTerm emits just
    // emission and ambient.
    text += "struct LightModelParameters {\n    vec4 ambient;\n};\n";
    text += "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
            "    vec4 specular;\n    float shininess;\n};\n";
    text += "uniform LightModelParameters _glesLightModel;\nuniform MaterialParameters _glesFrontMaterial;\n";
    if (key.lightCount > 0)
        AppendLightFunctions(text, key, diffuse);
}

void AppendFogTerm(std::string& text, int fogMode)
{
    // Turns the exponent in _patchFog into the share of the fragment color that survives: 0 gives
    // 1.0, 1 gives 0.5, 2 gives 0.25. Alpha is forced to 1 so that fog leaves the fragment's alpha
    // alone.
    const char* const clampAndAlpha = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    switch (fogMode)
    {
        case 3:
            text += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n    _patchFog = _patchFog * _patchFog;\n";
            text += clampAndAlpha;
            break;
        case 2:
            text += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
            text += clampAndAlpha;
            break;
        case 1:
            // Linear fog: z scales the depth and w offsets it. With z -0.1 and w 1.0, depth 5
            // gives 0.5 and depth 10 or beyond gives 0.
            text += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
                    "_glesFogVar.a = 1.0;\n";
            break;
        // Fog mode 0 ends here: its uniforms and varyings are not declared, so the line after the
        // switch must not be emitted.
        default: return;
    }
    text += "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
}

void AppendLightingTerm(std::string& text, const FFProgramKeyGLES& key, const char* ambient, const char* diffuse,
                        const char* emission)
{
    text += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient +
            ".rgb * _glesLightModel.ambient.rgb;\n";
    if (key.lightCount > 0)
    {
        text += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
        const int lights = std::min<int>(key.lightCount, kFFKeyLights);
        for (int i = 0; i < lights; ++i)
        {
            const std::string light = "light" + Number(i);
            const std::string n = Number(i);
            text += "    LightSourceParameters " + light + ";\n";
            text += "    " + light + ".diffuse = _glesLightColor" + n + ";\n";
            text += "    " + light + ".position = moxel_LightPosition" + n + ";\n";
            text += "    " + light + ".spotDirection = moxel_SpotDirection" + n + ".xyz;\n";
            text += "    " + light + ".atten = moxel_LightAtten" + n + ";\n";
            // The type is four bits per light. With lightTypes 0xFFFFFF10, light 0 reads 0 and is
            // a spot light, light 1 reads 1 and is directional, and light 2 reads 15 and falls to
            // the default as a point light.
            switch (key.GetLightType(i))
            {
                case kFFLightTypeSpot:
                    text += "    color += computeSpotLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n";
                    break;
                case kFFLightTypeDirectional:
                    text += "    color += computeDirLight(" + light + ", eyeNormal, vertexColor);\n";
                    break;
                default:
                    text += "    color += computePointLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n";
                    break;
            }
        }
    }
    text += std::string("    float alpha = ") + diffuse + ".a;\n    v_color = vec4(color, alpha);\n";
}

// ---- Fragment text ----

std::string CombinerArgument(int stage, int target, int source, int modifier)
{
    // The parentheses make the swizzle apply to the whole difference. Stage 1, color target,
    // constant source and modifier 3 give (vec4(1.0) - _glesTextureEnvColor1).aaa.
    std::string text = "(";
    if (modifier == kModifierOneMinusColor || modifier == kModifierOneMinusAlpha)
        text += "vec4(1.0) - ";
    switch (source)
    {
        case kSourcePrevious: text += "prev"; break;
        case kSourceTexture: text += "texture"; break;
        case kSourceConstant: text += "_glesTextureEnvColor" + Number(stage); break;
        case kSourcePrimary: text += "v_color"; break;
        default:
            LogError(FormatString("Error: Unsupported combiner source %d\n", source).c_str());
            text += "vec4(1.0)";
            break;
    }
    text += ")";
    if (modifier == kModifierAlpha || modifier == kModifierOneMinusAlpha)
        text += kAlphaSwizzles[target];
    else if (modifier >= 0 && modifier <= kModifierOneMinusAlpha)
        text += kColorSwizzles[target];
    return text;
}

void AppendCombinerStatement(std::string& text, int stage, int target, uint32_t word)
{
    const Shadrix::DecodedCombiner combiner = Shadrix::DecodeTextureCombiner(word);
    auto argument = [&](int index, int argumentTarget) {
        return CombinerArgument(stage, argumentTarget, combiner.sources[index], combiner.modifiers[index]);
    };
    text += std::string("        color") + kTargetSuffixes[target] + " = ";
    switch (combiner.operation)
    {
        case kOpReplace: text += argument(0, target); break;
        case kOpModulate: text += argument(0, target) + " * " + argument(1, target); break;
        case kOpAdd: text += "(" + argument(0, target) + " + " + argument(1, target) + ")"; break;
        case kOpSubtract: text += "(" + argument(0, target) + " - " + argument(1, target) + ")"; break;
        // GLSL's mix weights its second operand, so argument 0 goes second: the result is arg0 * a
        // + arg1 * (1 - a). The weight is read with the alpha target, which makes it a scalar for
        // color targets too.
        case kOpLerp:
            text += "mix(" + argument(1, target) + ", " + argument(0, target) + ", " + argument(2, kTargetAlpha) + ")";
            break;
        case kOpMultiplyAdd:
            text += "(" + argument(0, target) + " * " + argument(2, target) + " + " + argument(1, target) + ")";
            break;
        default:
            LogError(FormatString("Error: Unknown combiner operation %d\n", combiner.operation).c_str());
            text += std::string(kTargetTypes[target]) + "(1.0)";
            break;
    }
    // The sums above are parenthesised so that this factor multiplies the whole result; a scale of
    // 2 appends * float(2.0).
    if (combiner.scale != 1)
        text += " * float(" + Number(combiner.scale) + ".0)";
    text += ";\n";
}

// "Never" up to "greater-equal": no test for 0, "always" or a value that
// names no function.
bool IsAlphaTestActive(const FFProgramKeyGLES& key)
{
    return key.alphaTestFunc >= kFFAlphaTestNever && key.alphaTestFunc < kFFAlphaTestAlways;
}

// The negation of each engine compare function from "less" (2) to "greater-equal" (7).
const char* DiscardComparison(int function)
{
    static const char* const kComparisons[] = {">=", "!=", ">", "<=", "==", "<"};
    constexpr int kFirst = 2;
    // Valid for 2 to 7. The caller handles "never" (1) itself, since it would index before the
    // table; "greater" (5) picks index 3, which is <=.
    return kComparisons[function - kFirst];
}
}  // namespace

std::string GenerateVertexProgram(const FFProgramKeyGLES& key, int glslVersion)
{
    return GenerateVertexProgram(key, glslVersion, GetDeviceCaps().gles.useUniformBuffers);
}

// Reads the lights, cube mask, unit count, fog mode and flags of the key. Combiners and the alpha
// test must stay unread here, because the vertex shader cache treats keys that differ in those as
// equal.
std::string GenerateVertexProgram(const FFProgramKeyGLES& key, int glslVersion, bool useUniformBuffers)
{
    const bool modern = IsModern(glslVersion);
    const std::string attribute = modern ? "in " : "attribute ";
    const std::string output = modern ? "out " : "varying ";
    const bool lighting = key.HasFlag(kFFKeyLighting);
    const bool eyePosition = NeedsEyePosition(key);
    const bool noVertexColor = key.HasFlag(kFFKeyNoVertexColor);
    const char* ambient = key.HasFlag(kFFKeyColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* diffuse = key.HasFlag(kFFKeyColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* emission = key.HasFlag(kFFKeyColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";

    std::string text;
    AppendVersion(text, glslVersion);
    // Inside a block the members drop the uniform keyword. GLSL ES 1.00 has no uniform blocks, so
    // this choice needs version 300 or above.
    if (useUniformBuffers)
        text += "uniform _ffTransform {\n";
    const std::string member = std::string("    ") + (useUniformBuffers ? " " : "uniform ") + "highp mat4 ";
    text += member + kMVP + ";\n";
    if (eyePosition)
        text += member + kModelView + ";\n";
    if (useUniformBuffers)
        text += "};\n";

    text += attribute + "highp vec4 _glesVertex;\n";
    text += attribute + "mediump vec3 _glesNormal;\n";
    text += noVertexColor ? std::string("uniform lowp vec4 _glesFFColor;\n") : attribute + "lowp vec4 _glesColor;\n";
    text += output + "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
    {
        text += "uniform highp vec4 _glesFogParams;\nuniform lowp vec4 _glesFogColor;\n";
        text += output + "lowp vec4 _glesFogColorPreMul;\n" + output + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const std::string n = Number(i);
        text += attribute + "mediump vec4 _glesMultiTexCoord" + n + ";\n";
        text += "uniform highp vec4 _glesTextureST" + n + ";\n";
        text += output + (key.IsCube(i) ? "highp vec3 v_texCoord" : "mediump vec2 v_texCoord") + n + ";\n";
    }
    if (lighting)
        AppendLightingDeclarations(text, key, diffuse);

    // gl_Position is written first because the fog term reads gl_Position.z.
    text += std::string("\nvoid main()\n{\n    gl_Position = ") + kMVP + " * _glesVertex;\n    gl_PointSize = 1.0;\n";
    text += noVertexColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eyePosition)
        text += std::string("    highp vec4 eyePosition  = ") + kModelView + " * _glesVertex;\n";
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const std::string n = Number(i);
        if (key.IsCube(i))
            text += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xyz;\n";
        else
            text += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy * _glesTextureST" + n +
                    ".xy + _glesTextureST" + n + ".zw;\n";
    }
    AppendFogTerm(text, key.fogMode);
    if (lighting)
        AppendLightingTerm(text, key, ambient, diffuse, emission);
    else
        text += "    v_color = vertexColor;\n";
    text += "}\n";
    return text;
}

// Reads the cube mask, unit count, fog mode, alpha test and combiners. Lighting must not be
// consulted, as FFProgramKeyLessFragment lets keys with different lights share a shader.
std::string GenerateFragmentProgram(const FFProgramKeyGLES& key, int glslVersion)
{
    const bool modern = IsModern(glslVersion);
    const std::string input = modern ? "in " : "varying ";
    const char* fragColor = modern ? "_glesFragColor" : "gl_FragColor";
    const bool alphaTest = IsAlphaTestActive(key);

    std::string text;
    AppendVersion(text, glslVersion);
    text += input + "lowp vec4 v_color;\n";
    if (alphaTest)
        text += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
        text += input + "lowp vec4 _glesFogColorPreMul;\n" + input + "lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const std::string n = Number(i);
        if (key.IsCube(i))
            text += input + "highp vec3 v_texCoord" + n + ";\nuniform samplerCube u_sampler" + n + ";\n";
        else
            text += input + "mediump vec2 v_texCoord" + n + ";\nuniform sampler2D u_sampler" + n + ";\n";
        text += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (modern)
        text += "out lowp vec4 _glesFragColor;\n";

    text += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const std::string n = Number(i);
        const char* sample = modern ? "texture" : (key.IsCube(i) ? "textureCube" : "texture2D");
        // A stage has its own block because the local named texture hides the ES 3 built-in
        // function of that name once declared; closing the block makes the function callable again
        // for the next stage.
        text += "    {\n        /* Combiner " + n + " */\n";
        text += std::string("        lowp vec4 texture = ") + sample + "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        // prev is a copy taken before color is written, so the alpha statement of a split stage
        // still sees the previous stage's result after color.rgb has changed.
        text += std::string("        lowp vec4 prev = ") + (i == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiners[i] == key.alphaCombiners[i])
            AppendCombinerStatement(text, i, kTargetAll, key.colorCombiners[i]);
        else
        {
            AppendCombinerStatement(text, i, kTargetColor, key.colorCombiners[i]);
            AppendCombinerStatement(text, i, kTargetAlpha, key.alphaCombiners[i]);
        }
        text += "    }\n";
    }
    if (key.fogMode > 0)
        text += std::string("    ") + fragColor + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        text += std::string("    ") + fragColor + " = color;\n";
    // The test reads color.a, which fog leaves as it was. For "never" the if line is omitted and
    // the discard stands unconditionally.
    if (alphaTest)
    {
        if (key.alphaTestFunc != kFFAlphaTestNever)
            text += std::string("    if (color.a ") + DiscardComparison(key.alphaTestFunc) + "_glesAlphaTestReference)\n";
        text += "        discard;\n";
    }
    text += "}\n";
    return text;
}
