// SoundFixture: what the stored scenes cannot say about sound. A source
// that is to outlive its scene (the title music) is marked so when it
// awakes; on the bell, the ring's stored call plays the source's clip once
// as a one-shot each time it calls the clerk to serve.
#pragma once

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class SoundFixture : public MonoBehaviour
{
public:
    void Awake();
    void PlayServeSound();

    bool keepAcrossScenes = false;
};
}  // namespace bookstore
