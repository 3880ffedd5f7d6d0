// A script reading a text asset of the built data by path, in its own letter
// case, as the game reads its tables: the resource manager comes from the
// data folder the builder made from the content.
#include <gtest/gtest.h>

#include "Managed/Engine/Resources.h"
#include "Managed/Engine/TextAsset.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Tests/Support/StartupTestSupport.h"

using namespace ostrac::literals;

namespace
{
using ResourcesOnBuiltData = StartupTest;

TEST_F(ResourcesOnBuiltData, LoadReadsATextAssetOfTheResourceFolder)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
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
}  // namespace
