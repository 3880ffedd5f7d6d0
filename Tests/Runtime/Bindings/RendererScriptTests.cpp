// Renderers as script code sees them: the renderer's own material instance,
// the shared material slots (a destroyed material becomes an empty slot, a
// null array raises), the sorting values, and a skinned renderer's bones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetClassesForTests.h"
#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/MeshRenderer.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/SkinnedMeshRenderer.h"
#include "Managed/Engine/Transform.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

using ostrac::Array;
using ostrac::Ref;
using ScriptMaterial = MoxelEngine::Material;
using ScriptMeshRenderer = MoxelEngine::MeshRenderer;
using ScriptSkinnedMeshRenderer = MoxelEngine::SkinnedMeshRenderer;
using ScriptTransform = MoxelEngine::Transform;

namespace
{
// The fixture makes renderers and materials through the script classes, while the checks often
// look at the native objects behind them. Natives to be destroyed at the end are remembered by
// instance ID.
class RendererScripts : public BindingTest
{
protected:
    RendererScripts()
    {
        // The classes are registered in the constructor because the tests create objects of them
        // straight away.
        RegisterAssetClassesForTests();
        RegisterEngineClassesForScripts(
            {&RegisterClassInfoOf<::MeshRenderer>, &RegisterClassInfoOf<::SkinnedMeshRenderer>});
    }
    ~RendererScripts() override
    {
        // Looking each ID up again lets a test destroy a material itself, as the one with the
        // glass does: the ID then leads to no object and is skipped. A stored pointer would dangle
        // in that case.
        for (int32_t id : m_Materials)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
    }

    // On a shader that declares the glossiness the tests set.
    Ref<ScriptMaterial> NewMaterial(const char* name)
    {
        ::Shader* shader = ProduceObject<::Shader>();
        m_Materials.push_back(shader->GetInstanceID());
        // The property defaults to 0, so a later reading of 0.5 on an instance can only be a value
        // copied from the shared material.
        ScopedShaderGlobals::SetShaderText(
            *shader, "Shader \"Brass\" { Properties { _Glossiness (\"G\", Float) = 0 } SubShader { Pass { } } }");
        Ref<ScriptMaterial> material =
            ScriptMaterial::Create(ostrac::CastTo<MoxelEngine::Shader>(GetScriptingWrapper(shader)).Get());
        // The name matters to the tests: a renderer's instance is called after its source, so
        // "Brass" leads to "Brass (Instance)".
        NativeOf<::Material>(material.Get())->SetName(name);
        m_Materials.push_back(material->GetInstanceID());
        return material;
    }
    Ref<ScriptMeshRenderer> NewRenderer() { return Create("Till")->AddComponent<ScriptMeshRenderer>(); }

    // Slots follow the order of the arguments, and a null pointer becomes an empty reference in
    // its place instead of being left out.
    static Array<Ref<ScriptMaterial>> MaterialsOf(std::initializer_list<ScriptMaterial*> materials)
    {
        Array<Ref<ScriptMaterial>> array = Array<Ref<ScriptMaterial>>::Create(static_cast<int32_t>(materials.size()));
        int32_t i = 0;
        for (ScriptMaterial* material : materials)
            array[i++] = Ref<ScriptMaterial>(material);
        return array;
    }

    // For the whole suite: the natives each test keeps go before the globals.
    static void SetUpTestSuite() { s_ShaderGlobals = new ScopedShaderGlobals; }
    static void TearDownTestSuite() { delete s_ShaderGlobals; }

    // Shared by the whole suite, since the fixture is built and destroyed once for each test.
    static inline ScopedShaderGlobals* s_ShaderGlobals = nullptr;
    // Holds the IDs of shaders as well as materials. An instance made by a renderer's material()
    // is not entered by NewMaterial, so a test that asks for one has to add it here.
    std::vector<int32_t> m_Materials;
};

TEST_F(RendererScripts, TheRenderersMaterialIsItsOwnInstanceMadeOnce)
{
    Ref<ScriptMeshRenderer> renderer = NewRenderer();
    ASSERT_TRUE(renderer);
    Ref<ScriptMaterial> shared = NewMaterial("Brass");
    NativeOf<::Material>(shared.Get())->SetFloat(GetPropertyNameIndex("_Glossiness"), 0.5f);
    renderer->set_sharedMaterials(MaterialsOf({shared.Get()}));

    // The first read copies the shared material and puts the copy into the renderer. The second
    // read must find that copy and return it, not copy once more, or the name and the identity
    // would change with every read.
    Ref<ScriptMaterial> first = renderer->material();
    ASSERT_TRUE(first);
    m_Materials.push_back(first->GetInstanceID());
    Ref<ScriptMaterial> second = renderer->material();

    EXPECT_NE(shared.Get(), first.Get());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_STREQ("Brass (Instance)", NativeOf<::Material>(first.Get())->GetName());
    EXPECT_EQ(0.5f, NativeOf<::Material>(first.Get())->GetFloat(GetPropertyNameIndex("_Glossiness")));
    // The instance took the shared material's slot.
    EXPECT_EQ(first.Get(), renderer->sharedMaterial().Get());
}

TEST_F(RendererScripts, ARendererWithoutMaterialsGetsAnInstanceOfTheDefault)
{
    Ref<ScriptMeshRenderer> renderer = NewRenderer();
    // Reading the shared material creates nothing, so it stays empty here. Only the material()
    // call below makes an instance.
    EXPECT_FALSE(renderer->sharedMaterial());

    Ref<ScriptMaterial> material = renderer->material();
    ASSERT_TRUE(material);
    m_Materials.push_back(material->GetInstanceID());
    // The default material, which the instance was copied from, is also put on the list for the
    // fixture to destroy.
    m_Materials.push_back(::Material::GetDefaultMaterial()->GetInstanceID());
    EXPECT_STREQ("Default-Material (Instance)", NativeOf<::Material>(material.Get())->GetName());
    EXPECT_EQ(1, renderer->sharedMaterials().Length());
}

TEST_F(RendererScripts, SharedMaterialSlotsKeepEmptySlotsForNullAndDestroyedMaterials)
{
    Ref<ScriptMeshRenderer> renderer = NewRenderer();
    Ref<ScriptMaterial> wood = NewMaterial("Wood");
    Ref<ScriptMaterial> glass = NewMaterial("Glass");
    // The native is destroyed before the array is built. The script object remains, so the third
    // entry is not a null pointer and the setter has to notice by itself that nothing stands
    // behind it.
    MoxelEngine::Object::DestroyImmediate(glass);

    renderer->set_sharedMaterials(MaterialsOf({wood.Get(), nullptr, glass.Get()}));

    const ::MeshRenderer& native = *NativeOf<::MeshRenderer>(renderer.Get());
    // Null and destroyed entries both become ID 0 but keep their places. Dropping them would shift
    // later materials onto the wrong slots.
    ASSERT_EQ(3, native.GetMaterialCount());
    EXPECT_EQ(wood->GetInstanceID(), native.GetMaterial(0).GetInstanceID());
    EXPECT_EQ(0, native.GetMaterial(1).GetInstanceID());
    EXPECT_EQ(0, native.GetMaterial(2).GetInstanceID());
    Array<Ref<ScriptMaterial>> read = renderer->sharedMaterials();
    ASSERT_EQ(3, read.Length());
    EXPECT_EQ(wood.Get(), read[0].Get());
    EXPECT_FALSE(read[1]);
    EXPECT_FALSE(read[2]);
}

TEST_F(RendererScripts, ANullMaterialArrayRaisesAndKeepsTheSlots)
{
    Ref<ScriptMeshRenderer> renderer = NewRenderer();
    Ref<ScriptMaterial> wood = NewMaterial("Wood");
    renderer->set_sharedMaterials(MaterialsOf({wood.Get()}));

    // The setter raises before it touches the renderer, so the wood material from the call above
    // is still in its slot.
    EXPECT_EQ((RaisedException{"System.NullReferenceException", "material array is null"}),
              RaisedBy([&] { renderer->set_sharedMaterials(nullptr); }));
    EXPECT_EQ(wood.Get(), renderer->sharedMaterial().Get());
}

TEST_F(RendererScripts, SortingValuesKeepTheirSign)
{
    Ref<ScriptMeshRenderer> renderer = NewRenderer();
    ::MeshRenderer& native = *NativeOf<::MeshRenderer>(renderer.Get());
    // The values are set on the native side and read through the script side. An order of -5 read
    // as an unsigned 16-bit number would come out as 65531.
    native.SetSortingOrder(-5);
    native.SetSortingLayerID(-123456);
    EXPECT_EQ(-5, renderer->sortingOrder());
    EXPECT_EQ(-123456, renderer->sortingLayerID());
}

TEST_F(RendererScripts, BonesRoundTripWithMissingBonesAsNull)
{
    Ref<MoxelEngine::GameObject> body = Create("Clerk");
    Ref<ScriptSkinnedMeshRenderer> renderer = body->AddComponent<ScriptSkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    Ref<ScriptTransform> arm = Create("Arm")->transform();
    Ref<MoxelEngine::GameObject> leg = Create("Leg");
    Ref<ScriptTransform> legTransform = leg->transform();

    // Entry 1 is never filled and stays null. Entry 2 is valid when the bones are set and loses
    // its transform only afterwards, when the leg is destroyed, so the getter has to check each
    // bone at the time of reading.
    Array<Ref<ScriptTransform>> bones = Array<Ref<ScriptTransform>>::Create(3);
    bones[0] = arm;
    bones[2] = legTransform;
    renderer->set_bones(bones);
    MoxelEngine::Object::DestroyImmediate(leg);

    Array<Ref<ScriptTransform>> read = renderer->bones();
    ASSERT_EQ(3, read.Length());
    EXPECT_EQ(arm.Get(), read[0].Get());
    EXPECT_FALSE(read[1]);
    EXPECT_FALSE(read[2]);

    // Unlike the material array, a null bone array is allowed and empties the list.
    renderer->set_bones(nullptr);
    EXPECT_EQ(0, renderer->bones().Length());
}

TEST_F(RendererScripts, ADestroyedRendererRaises)
{
    Ref<ScriptMeshRenderer> renderer = NewRenderer();
    // The script object outlives its native renderer. Each getter must raise a null reference
    // exception instead of reading through the missing native.
    MoxelEngine::Object::DestroyImmediate(renderer);
    EXPECT_EQ(kNullReference, RaisedBy([&] { renderer->material(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { renderer->sortingOrder(); }));
}
}  // namespace
