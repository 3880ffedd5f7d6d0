// Fuzz target: shader description text through the scanner, the grammar
// and the build into a runtime shader on the null device. A selector below
// the seed count picks a seed description and the input is spliced into it;
// any other selector takes the input alone. Whatever the text, the parse
// ends with its scope stack empty and a failed parse leaves an error. The
// corpus starts with the content's shader texts (FuzzShaderText.seeds).
#include <memory>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
const char* const kSeeds[] = {
    "Shader \"Tiny\" { }",
    "Shader \"Unlit\" { Properties { _Color (\"Tint\", Color) = (1, 1, 1, 1) _MainTex (\"Tex\", 2D) = \"white\" {} }\n"
    " SubShader { Tags { \"Queue\" = \"Transparent\" } LOD 100\n"
    "  Pass { Name \"Base\" Blend SrcAlpha OneMinusSrcAlpha ZTest LEqual ColorMask RGB Cull [_Cull]\n"
    "   Stencil { Ref [_Ref] Comp Always Pass Replace }\n"
    "   SetTexture [_MainTex] { constantColor [_Color] combine texture * constant double, texture }\n"
    "  }\n"
    "  Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 1 Fog { Mode Off } }\n"
    "  GrabPass { \"_Grab\" } UsePass \"Other/BASE\" }\n"
    " Fallback \"Diffuse\" }",
    "Shader \"Programs\" { SubShader { Pass { BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord0 }\n"
    " Program \"vp\" { SubProgram \"gles3 \" { Keywords { \"SHADOWS_DEPTH\" } Bind \"vertex\" Vertex\n"
    "  Vector 0 [_Color] Matrix 4 [_M] 3 ConstBuffer \"CB\" 20 Float 16 [_F] BindCB \"CB\" 0\n"
    "  \"!!GLES3 #version 300 es\" } }\n"
    " Program \"fp\" { SubProgram { SetTexture 0 [_MainTex] 2D 0 \"!!GLES3 #version 300 es\" } } } } }",
    ("/* a /* b */ c */ Shader \"Directives\" {\n#line 10\n#warning careful\n Category { Material { Diffuse (1, [_G], "
     "0)"
     " Shininess 0.5 } SubShader { Pass { Lighting On SeparateSpecular Off ColorMaterial AmbientAndDiffuse } } } }"),
};
constexpr size_t kSeedCount = sizeof(kSeeds) / sizeof(kSeeds[0]);
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    CreateNullGfxDevice();
    InitializeShaderGlobals();
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string bytes(reinterpret_cast<const char*>(input.bytes), input.size);
    std::string text = bytes;
    if (input.selector < kSeedCount)
    {
        const std::string seed = kSeeds[input.selector];
        const size_t at = bytes.empty() ? seed.size() : static_cast<unsigned char>(bytes[0]) * seed.size() / 256;
        text = seed.substr(0, at) + bytes + seed.substr(at);
    }
    ShaderErrors errors;
    std::vector<std::string> dependencies;
    std::unique_ptr<Shadrix::ParsedShader> parsed;
    Shadrix::RuntimeShader* runtime = Shadrix::ParseAndBuildShader(text.data(), text.size(), dependencies, false,
                                                                   parsed, errors, kGfxRendererNull, nullptr);
    FuzzCheck(Shadrix::ParserStateStack::GetDepth() == 0);
    FuzzCheck(parsed != nullptr || errors.HasErrors());
    if (runtime != nullptr)
    {
        runtime->PostLoad();
        LabelDeleteObject(runtime, kMemShaderId);
    }
}
