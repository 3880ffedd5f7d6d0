// The "OnParticleCollision" messages at the end of the frame's particle
// update: each listed system that records collision events tells its game
// object about every collider its particles hit, and each such collider's
// game object about the system, once per collider and update.
#pragma once

class ParticleSystem;
class ParticleSystemManager;

// Takes the system's filled event list out of its buffer and sends the
// messages; the handlers may deactivate or destroy the system or a
// collider, which ends the walk or skips that collider.
void SendCollisionMessages(ParticleSystem& system);
// SendCollisionMessages for every listed system whose game object is
// active and whose collision module asks for messages.
void SendListedCollisionMessages(const ParticleSystemManager& manager);
