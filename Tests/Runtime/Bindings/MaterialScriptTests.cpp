// Shaders and materials as script code sees them: shader lookup by name,
// property IDs, material values by name and by ID with the colour and
// main-texture shortcuts, creation from a shader or another material.
#include <gtest/gtest.h>

#include <vector>

#include "AssetScriptTest.h"
#include "Managed/Engine/Material.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

using namespace ostrac::literals;
using ostrac::Ref;
using ScriptMaterial = MoxelEngine::Material;
using ScriptShader = MoxelEngine::Shader;
using MoxelEngine::Color;
using MoxelEngine::Vector2;
using MoxelEngine::Vector4;

namespace
{
#define EXPECT_COLOR_EQ(expected, actual)      \
    do                                         \
    {                                          \
        const Color e = (expected);            \
        const Color a = (actual);              \
        EXPECT_EQ(e.r, a.r);                   \
        EXPECT_EQ(e.g, a.g);                   \
        EXPECT_EQ(e.b, a.b);                   \
        EXPECT_EQ(e.a, a.a);                   \
    } while (false)

constexpr char kShaderName[] = "Pellmora/Shelf";
constexpr char kShelfShaderText[] = "Shader \"Pellmora/Shelf\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1)"
                                    " _MainTex (\"Base\", 2D) = \"white\" {} _Shininess (\"Shininess\", Float) = 1"
                                    " _Cutoff (\"Cutoff\", Float) = 0.5 } SubShader { Pass { } } }";

class MaterialScripts : public AssetScriptTest
{
protected:
    // Without a shader: on the shelf shader, which declares the properties the tests set.
    Ref<ScriptMaterial> NewMaterial(ScriptShader* shader = nullptr)
    {
        if (shader == nullptr)
            shader = ShelfShader().Get();
        Ref<ScriptMaterial> material = ScriptMaterial::Create(shader);
        Keep(material->GetInstanceID());
        return material;
    }
    ::Shader& ProduceShelfShader()
    {
        ::Shader& shader = ProduceNamedShader(kShaderName);
        ScopedShaderGlobals::SetShaderText(shader, kShelfShaderText);
        return shader;
    }
    Ref<ScriptShader> ShelfShader()
    {
        if (m_Shelf == nullptr)
            m_Shelf = &ProduceShelfShader();
        return ScriptShader::Find(ostrac::String::Create(kShaderName).Get());
    }

    static ::Material& NativeMaterial(const ScriptMaterial* material) { return *NativeOf<::Material>(material); }
    static int ID(const char* name) { return GetPropertyNameIndex(name); }

    // For the whole suite: the natives each test keeps go before the globals.
    static void SetUpTestSuite() { s_ShaderGlobals = new ScopedShaderGlobals; }
    static void TearDownTestSuite() { delete s_ShaderGlobals; }

    static inline ScopedShaderGlobals* s_ShaderGlobals = nullptr;
    ::Shader* m_Shelf = nullptr;
};

TEST_F(MaterialScripts, ShaderFindReturnsTheShaderOfThatNameOrNull)
{
    ::Shader& shader = ProduceNamedShader(kShaderName);
    Ref<ScriptShader> found = ScriptShader::Find(ostrac::String::Create(kShaderName).Get());
    ASSERT_TRUE(found);
    EXPECT_EQ(shader.GetInstanceID(), found->GetInstanceID());
    EXPECT_FALSE(ScriptShader::Find("Pellmora/Missing"_str.Get()));
    EXPECT_FALSE(ScriptShader::Find(nullptr));
}

// Older content asks for built-in shaders by former names; a shader that
// has the name itself still wins.
TEST_F(MaterialScripts, ShaderFindTriesAFormerNameOnceUnderItsCurrentName)
{
    ::Shader& specular = ProduceNamedShader("Legacy Shaders/Specular");
    ProduceNamedShader("Skybox/6 Sided");
    ::Shader& oldSkybox = ProduceNamedShader("RenderFX/Skybox");
    struct Case
    {
        const char* requested;
        const ::Shader* expected;
    };
    const Case kCases[] = {
        {" Glossy", &specular},
        {"Alpha/Glossy", nullptr},
        {"RenderFX/Skybox", &oldSkybox},
        {"Glossy", nullptr},
        {"Legacy Shaders/Specular", &specular},
    };
    for (const Case& c : kCases)
    {
        Ref<ScriptShader> found = ScriptShader::Find(ostrac::String::Create(c.requested).Get());
        EXPECT_EQ(c.expected != nullptr ? c.expected->GetInstanceID() : 0, found ? found->GetInstanceID() : 0)
            << c.requested;
    }
}

TEST_F(MaterialScripts, PropertyToIDGivesOneIDPerName)
{
    const int32_t color = ScriptShader::PropertyToID("_Color"_str.Get());
    EXPECT_EQ(color, ScriptShader::PropertyToID("_Color"_str.Get()));
    EXPECT_EQ(ID("_Color"), color);
    EXPECT_NE(color, ScriptShader::PropertyToID("_MainTex"_str.Get()));
    EXPECT_EQ(-1, ScriptShader::PropertyToID(nullptr));
}

TEST_F(MaterialScripts, SetIntHasTheEffectOfSetFloat)
{
    Ref<ScriptMaterial> byInt = NewMaterial();
    Ref<ScriptMaterial> byFloat = NewMaterial();
    byInt->SetInt("_Shininess"_str.Get(), 3);
    byFloat->SetFloat("_Shininess"_str.Get(), 3.0f);
    EXPECT_EQ(3.0f, NativeMaterial(byFloat.Get()).GetFloat(ID("_Shininess")));
    EXPECT_EQ(NativeMaterial(byFloat.Get()).GetFloat(ID("_Shininess")),
              NativeMaterial(byInt.Get()).GetFloat(ID("_Shininess")));
    EXPECT_TRUE(byInt->HasProperty("_Shininess"_str.Get()));
}

TEST_F(MaterialScripts, SetVectorOfColorChangesTheColor)
{
    Ref<ScriptMaterial> material = NewMaterial();
    material->SetVector("_Color"_str.Get(), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_COLOR_EQ(Color(1.0f, 0.0f, 0.0f, 1.0f), material->color());
    material->set_color(Color(0.0f, 0.5f, 1.0f, 0.25f));
    EXPECT_COLOR_EQ(Color(0.0f, 0.5f, 1.0f, 0.25f), material->GetColor("_Color"_str.Get()));
    const Vector4f live = *NativeMaterial(material.Get()).GetPropertySheet().FindVector(ID("_Color"));
    EXPECT_EQ(0.25f, live.w);
}

// Names and IDs reach the same property; what was never set reads as absent.
TEST_F(MaterialScripts, AbsentPropertiesReadAsZeroNullAndFalse)
{
    Ref<ScriptMaterial> material = NewMaterial();
    EXPECT_COLOR_EQ(Color(0.0f, 0.0f, 0.0f, 0.0f), material->GetColor(ID("_TintColor")));
    EXPECT_FALSE(material->GetTexture("_BumpMap"_str.Get()));
    EXPECT_FALSE(material->HasProperty(ID("_BumpMap")));
    EXPECT_FALSE(material->HasProperty(FastPropertyName::kNotInitialized));
}

TEST_F(MaterialScripts, AnIDOfNoPropertyNameIsRefusedAndStoresNothing)
{
    Ref<ScriptMaterial> material = NewMaterial();
    constexpr int32_t kUnregisteredID = 0x3FFFFFF0;
    material->SetFloat(kUnregisteredID, 2.0f);
    EXPECT_FALSE(material->HasProperty(kUnregisteredID));
    EXPECT_EQ(nullptr, NativeMaterial(material.Get()).GetPropertySheet().FindFloat(kUnregisteredID));
}

TEST_F(MaterialScripts, MainTextureWithItsOffsetAndScale)
{
    Texture2D& native = Produce<Texture2D>("Shelf");
    Ref<ScriptMaterial> material = NewMaterial();
    Ref<MoxelEngine::Texture> texture = ostrac::CastTo<MoxelEngine::Texture>(GetScriptingWrapper(&native));
    ASSERT_TRUE(texture);

    material->set_mainTexture(texture.Get());
    material->set_mainTextureOffset(Vector2(0.25f, 0.5f));
    material->set_mainTextureScale(Vector2(2.0f, 4.0f));

    EXPECT_EQ(texture.Get(), material->mainTexture().Get());
    EXPECT_EQ(texture.Get(), material->GetTexture("_MainTex"_str.Get()).Get());
    ::Material& stored = NativeMaterial(material.Get());
    EXPECT_EQ(Vector2f(0.25f, 0.5f), stored.GetTextureOffset(ID("_MainTex")));
    EXPECT_EQ(Vector2f(2.0f, 4.0f), stored.GetTextureScale(ID("_MainTex")));
    const Shadrix::TexEnv& live = *stored.GetPropertySheet().FindTexEnv(ID("_MainTex"));
    EXPECT_EQ(4.0f, live.scale[1]);
    EXPECT_EQ(0.25f, live.offset[0]);

    material->SetTexture(ID("_MainTex"), nullptr);
    EXPECT_FALSE(material->mainTexture());
}

TEST_F(MaterialScripts, ACopyTakesTheSourcesShaderAndValues)
{
    Ref<ScriptShader> scriptShader = ShelfShader();
    ::Shader& shader = *m_Shelf;
    Ref<ScriptMaterial> source = NewMaterial(scriptShader.Get());
    source->SetFloat("_Cutoff"_str.Get(), 0.5f);

    Ref<ScriptMaterial> copy = ScriptMaterial::Create(source.Get());
    Keep(copy->GetInstanceID());
    source->SetFloat("_Cutoff"_str.Get(), 0.75f);

    EXPECT_EQ(shader.GetInstanceID(), copy->shader()->GetInstanceID());
    EXPECT_EQ(0.5f, NativeMaterial(copy.Get()).GetFloat(ID("_Cutoff")));
    EXPECT_STREQ(kShaderName, NativeMaterial(copy.Get()).GetName());
    EXPECT_EQ(kNullReference, RaisedBy([] { ScriptMaterial::Create(static_cast<ScriptMaterial*>(nullptr)); }));
}

TEST_F(MaterialScripts, SettingANullShaderClearsIt)
{
    ProduceNamedShader(kShaderName);
    Ref<ScriptShader> shader = ScriptShader::Find(ostrac::String::Create(kShaderName).Get());
    Ref<ScriptMaterial> material = NewMaterial(shader.Get());
    material->set_shader(nullptr);
    EXPECT_EQ(nullptr, NativeMaterial(material.Get()).GetShader());
}
}  // namespace
