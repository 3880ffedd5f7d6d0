// StoryPictures: the pictures of every story for the one story scene. On
// waking it gives the scene's StoryScene the pictures of the story the
// preference "StoryID" names, before the story starts showing them.
#pragma once

#include "Managed/Engine/Texture.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StoryPictures : public MonoBehaviour
{
public:
    // Replaces the StoryScene's pictures on this object by story n's:
    // pictures (n - 1) * picturesPerStory to n * picturesPerStory - 1. A
    // story the list holds no pictures for keeps the scene's own, with a
    // warning naming it.
    void Awake();

    Ref<List<Texture*>> pictures = List<Texture*>::Create();
    int32_t picturesPerStory = 0;
};
}  // namespace bookstore
