/*
 * Keeps one message list and one reaction for the whole test program and registers a renderer
 * handler that notes each collision message, then runs the reaction.
 */
#include "Tests/Runtime/ParticleSystem/ParticleCollisionRecorder.h"

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

std::vector<ParticleCollisionMessage>& ParticleCollisionMessages()
{
    static std::vector<ParticleCollisionMessage> messages;
    return messages;
}

std::function<void(Moxel::GameObject& receiver)>& OnParticleCollisionReceived()
{
    static std::function<void(Moxel::GameObject&)> reaction;
    return reaction;
}

void InitializeRendererWithCollisionRecorder()
{
    ParticleSystemRenderer::InitializeClass();
    Moxel::GameObject::RegisterMessageHandler(
        ParticleSystemRenderer::kClassID, kOnParticleCollision,
        [](Object* receiver, int, MessageData& data) {
            Moxel::GameObject& gameObject = static_cast<ParticleSystemRenderer*>(receiver)->GetGameObject();
            const auto* other = reinterpret_cast<const Moxel::GameObject*>(data.value);
            // A message without another object is noted with an empty name. Noting comes before
            // the reaction, so the entry is there even if the reaction deactivates the receiver.
            ParticleCollisionMessages().push_back({gameObject.GetName(), other != nullptr ? other->GetName() : ""});
            // An empty std::function throws when called, hence the test.
            if (OnParticleCollisionReceived())
                OnParticleCollisionReceived()(gameObject);
        },
        kOnParticleCollision.parameterType);
}
