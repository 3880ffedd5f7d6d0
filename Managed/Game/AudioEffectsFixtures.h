// The fixtures of the effects scene, whose sources are to be heard alone:
// one silences the title music kept from the entrance, one starts its game
// object's source at a set frame, so the sounds follow one another, and one
// is a script filter that halves what passes it.
#pragma once

#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class MusicSilencer : public MonoBehaviour
{
public:
    // Stops the source of the game object named "BGM", when there is one.
    void Awake();
};

class PlayAtFrame : public MonoBehaviour
{
public:
    void Update();

    int32_t startFrame = 0;

private:
    int32_t m_Frames = 0;
    bool m_Played = false;
};

class HalfGain : public MonoBehaviour
{
public:
    void OnAudioFilterRead(ostrac::Array<float> data, int32_t channels);
};
}  // namespace bookstore
