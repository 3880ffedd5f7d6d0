// Records the "OnParticleCollision" messages particle renderers receive in
// the particle tests (the renderer is the test's receiving component), and
// runs a test's reaction to each.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Moxel
{
class GameObject;
}  // namespace Moxel

struct ParticleCollisionMessage
{
    std::string receiver;
    std::string other;
};

std::vector<ParticleCollisionMessage>& ParticleCollisionMessages();
// Called with the receiver after each recorded message; empty by default.
std::function<void(Moxel::GameObject& receiver)>& OnParticleCollisionReceived();
// The renderer's class callback in the particle tests: its own handlers and
// the recorder.
void InitializeRendererWithCollisionRecorder();
