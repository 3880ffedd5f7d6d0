/*
 * PlayAnimation fades into the talking clip, then queues the standing one, in that order so that
 * standing waits for the talk to finish; without an animation neither call is made.
 */
#include "Managed/Game/LevelPlay/ZidiTutorial.h"

namespace bookstore
{
void ZidiTutorial::PlayAnimation()
{
    if (!Object::Exists(zidi.Get()))
    {
        Debug::LogError("ZidiTutorial: no animation is set in 'zidi'; the character does not talk.");
        return;
    }
    zidi->CrossFade(String::Create("talk"), kTalkFadeSeconds);
    zidi->PlayQueued(String::Create("stand2"));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ZidiTutorial, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(zidi);
    OSTRAC_METHOD(PlayAnimation);
}
