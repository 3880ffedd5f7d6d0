/*
 * Cuts one story's run of textures out of a list that holds the stories back to back and puts it
 * in place of storyList in the StoryScene on the same object. Each failed check returns before
 * that swap, so the scene's own list stays whole.
 */
#include "Managed/Game/Screens/StoryPictures.h"

#include <string>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Screens/StoryScene.h"

namespace bookstore
{
void StoryPictures::Awake()
{
    const Ref<StoryScene> scene = GetComponent<StoryScene>();
    if (!Object::Exists(scene.Get()))
    {
        Debug::LogError(Str("StoryPictures: there is no StoryScene on the object; its pictures stay unused.").Get(),
                        this);
        return;
    }
    const int32_t story = PlayerPrefs::GetInt(Str("StoryID"), 0);
    // With 4 pictures per story, story 3 starts at (3 - 1) * 4 = 8 and needs a list of at least
    // 12; the 64-bit product keeps a large StoryID from overflowing.
    const int64_t first = (static_cast<int64_t>(story) - 1) * picturesPerStory;
    const int32_t count = pictures ? pictures->Count() : 0;
    if (story < 1 || picturesPerStory < 1 || first + picturesPerStory > count)
    {
        Debug::LogWarning(
            Str("StoryPictures: no pictures for story " + std::to_string(story) + "; the scene's own pictures show.")
                .Get(),
            this);
        return;
    }
    const Ref<List<Texture*>> chosen = List<Texture*>::Create();
    for (int32_t i = 0; i < picturesPerStory; ++i)
        chosen->Add((*pictures)[static_cast<int32_t>(first) + i].Get());
    scene->storyList = chosen;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StoryPictures, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(pictures, picturesPerStory); }
