// SoundManager: the game's sound switch and the one entry every sound
// effect goes through, and the background music on the object "BGM", whose
// volume follows the switch.
#pragma once

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class SoundManager : public MonoBehaviour
{
public:
    // Plays clip on source from its start with that loop flag, cutting what
    // the source played; while the switch is off nothing changes. A missing
    // source is logged and nothing plays.
    static void PlaySound(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, bool loop);
    // The "BGM" object's source at volume 1 while the switch is on, else 0;
    // without that object or its source an error is logged, once.
    static void SetSound();
    // A missing source is logged and nothing else happens.
    static void StopSound(const Ref<AudioSource>& source);
    // After every scene load the music follows the switch again.
    void OnLevelWasLoaded(int32_t level);

    static bool soundOn;
};
}  // namespace bookstore
