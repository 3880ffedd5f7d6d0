// The legacy particles' frame: each active emitter emits, then its game
// object's animator and collider take their turns, and its renderer's bounds
// are queued for refreshing.
#pragma once

class ParticleEmitter;

// Does nothing below a step of 1e-4 s, as while paused.
void UpdateLegacyParticles(float deltaTime);
void UpdateEmitter(ParticleEmitter& emitter, float deltaTime);
