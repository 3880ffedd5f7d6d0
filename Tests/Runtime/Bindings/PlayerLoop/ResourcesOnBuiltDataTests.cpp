// A script reading assets of the built data by path, in its own letter
// case, as the game reads its tables: the resource manager comes from the
// data folder the builder made from the content. The shop's crate is a
// game object with components, stored beside its mesh, material, texture
// and sprite.
#include <gtest/gtest.h>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Resources.h"
#include "Managed/Engine/Sprite.h"
#include "Managed/Engine/TextAsset.h"
#include "Managed/Engine/Transform.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Tests/Support/StartupTestSupport.h"

using namespace ostrac::literals;
using MoxelEngine::Resources;

namespace
{
using ResourcesOnBuiltData = StartupTest;

// The asset is asked for by a path relative to the resource folder, without an extension, and with
// its type. A path that climbs out of that folder to the scene data has to give null, not an
// object.
TEST_F(ResourcesOnBuiltData, LoadReadsATextAssetOfTheResourceFolder)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The reference is cleared before StopEngine, so no script reference to the asset outlives the
    // engine.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        ostrac::Ref<MoxelEngine::TextAsset> welcome = ostrac::CastTo<MoxelEngine::TextAsset>(
            MoxelEngine::Resources::Load("Texts/Welcome"_str.Get(), ostrac::TypeOf<MoxelEngine::TextAsset>()));
        ASSERT_TRUE(welcome);
        EXPECT_STREQ("Welcome to the bookstore!", ostrac::StringToUtf8(welcome->text().Get()).c_str());
        EXPECT_FALSE(MoxelEngine::Resources::Load("../Data/mainData"_str.Get()));
        welcome = nullptr;
        StopEngine();
    });
}

// An empty reference gives "(none)", so a load that failed shows up as a name mismatch in the
// comparison instead of a call on null.
std::string NameOf(const ostrac::Ref<MoxelEngine::Object>& object)
{
    // The result owns its characters, so it stays valid after the converted text is gone.
    return object ? std::string(ostrac::StringToUtf8(object->name().Get()).c_str()) : std::string("(none)");
}

// One path gives different objects by the type asked for: none gives the game object, Transform
// gives that object's own component, checked by comparing pointers, and Material gives null, since
// the crate's material is not one of its components. "Props/Crate" and "props/crate" find the same
// object, so letter case does not matter. The material, its main texture and the sprite's texture
// all answer to "wood".
TEST_F(ResourcesOnBuiltData, TheCratesPathGivesItsGameObjectOrItsComponentAndItsAssetsLoadByType)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The inner block ends before StopEngine, so the references to the crate, its transform, the
    // material and the sprite are released while the engine still runs.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        {
            ostrac::Ref<MoxelEngine::Object> crate = Resources::Load("Props/Crate"_str.Get());
            EXPECT_TRUE(ostrac::CastTo<MoxelEngine::GameObject>(crate));
            ostrac::Ref<MoxelEngine::Transform> transform = ostrac::CastTo<MoxelEngine::Transform>(
                Resources::Load("props/crate"_str.Get(), ostrac::TypeOf<MoxelEngine::Transform>()));
            ASSERT_TRUE(transform);
            EXPECT_EQ(crate.Get(), static_cast<MoxelEngine::Object*>(transform->gameObject().Get()));
            EXPECT_FALSE(Resources::Load("props/crate"_str.Get(), ostrac::TypeOf<MoxelEngine::Material>()));

            ostrac::Ref<MoxelEngine::Material> wood = ostrac::CastTo<MoxelEngine::Material>(
                Resources::Load("Materials/Wood"_str.Get(), ostrac::TypeOf<MoxelEngine::Material>()));
            ASSERT_TRUE(wood);
            EXPECT_EQ("wood", NameOf(wood));
            EXPECT_EQ("wood", NameOf(wood->mainTexture()));
            EXPECT_EQ("wood", NameOf(Resources::Load("textures/wood"_str.Get(), ostrac::TypeOf<MoxelEngine::Texture>())));
            ostrac::Ref<MoxelEngine::Sprite> tag = ostrac::CastTo<MoxelEngine::Sprite>(
                Resources::Load("Sprites/Price Tag"_str.Get(), ostrac::TypeOf<MoxelEngine::Sprite>()));
            ASSERT_TRUE(tag);
            EXPECT_EQ(32.0f, tag->rect().width());
            EXPECT_EQ("wood", NameOf(tag->texture()));
        }
        StopEngine();
    });
}
}  // namespace
