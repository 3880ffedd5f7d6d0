// The story scene of the built data shows the pictures of the story the
// preference "StoryID" names: each of the eight stories its own three, and
// a story the scene holds none for its first story's, with a warning.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Screens/StoryScene.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Managed/Game/Screens/OnBuiltData/MenuScreenFixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::StoryScene;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

using StoryPictures = StartupTest;

// The names of the pictures the loaded story scene is given.
std::string PictureNamesFor(int32_t story)
{
    MoxelEngine::PlayerPrefs::SetInt(String::Create("StoryID"), story);
    LoadSceneOperation* load = LoadSceneAsync("Story", -1, false, true);
    if (load == nullptr)
        return "no load";
    load->Release();
    menutest::RunFrames(2);
    const Ref<GameObject> holder = GameObject::Find(String::Create("Story"));
    const Ref<StoryScene> scene = holder ? holder->GetComponent<StoryScene>() : nullptr;
    if (!scene || !scene->storyList)
        return "no story scene";
    std::string names;
    for (int32_t i = 0; i < scene->storyList->Count(); ++i)
        names += (i > 0 ? " " : "") + ostrac::Utf8((*scene->storyList)[i]->name());
    return names;
}

TEST_F(StoryPictures, EachStoryShowsItsOwnPicturesAndAnUnknownOneTheFirstStorys)
{
    menutest::OnBuiltData("story-pictures", [] {
        struct Case
        {
            int32_t story;
            const char* pictures;
            bool warned;
        };
        const Case cases[] = {
            {1, "Story1-1 Story1-2 Story1-3", false}, {2, "Story2-1 Story2-2 Story2-3", false},
            {5, "Story5-1 Story5-2 Story5-3", false}, {8, "Story8-1 Story8-2 Story8-3", false},
            {9, "Story1-1 Story1-2 Story1-3", true},  {0, "Story1-1 Story1-2 Story1-3", true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.story);
            LogCapture log;
            EXPECT_EQ(c.pictures, PictureNamesFor(c.story));
            const std::string warning =
                "StoryPictures: no pictures for story " + std::to_string(c.story) + "; the scene's own pictures show.";
            EXPECT_EQ(c.warned ? 1u : 0u, log.Count(warning.c_str()));
        }
    });
}
}  // namespace
