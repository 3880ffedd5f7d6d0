// SoundFixture: what the stored scenes cannot say about sound. A source
// that is to outlive its scene (the title music) is marked so when it
// awakes; on the bell, the source's clip plays once as a one-shot each
// time the ring calls the clerk to serve.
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
    // Listens to the ring of a bell on the same game object.
    void Start();
    void PlayServeSound();

    bool keepAcrossScenes = false;
};
}  // namespace bookstore
