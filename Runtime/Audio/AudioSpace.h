// What the source and the listener share about space: vectors for the kit,
// the velocity of a move over a step, the rigid body a game object moves
// with and its velocity at a point, and the reverb room level of a send.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Numerics/Vector3.h"

class Object;
namespace Moxel
{
class GameObject;
}

// Degrees of the full circle: cone angles and spread.
constexpr float kAudioFullCircle = 360.0f;

inline FMOD_VECTOR ToKitVector(const Vector3f& v) { return FMOD_VECTOR{v.x, v.y, v.z}; }

// v scaled to unit length; the zero vector when its length is at most 0.00001.
Vector3f UnitOrZero(const Vector3f& v);

// (position − last) ÷ Δt; zero when Δt is 0 or no finite number (a paused
// game), so no Doppler shift becomes infinite.
Vector3f VelocityFromMove(const Vector3f& position, const Vector3f& last, float deltaTime);

// The nearest Rigidbody (exact class) on the game object or up its hierarchy; null for none.
Object* FindRigidbodyInHierarchy(const Moxel::GameObject& gameObject);
// The physics module's velocity of the body at the world point; zero without the module.
Vector3f RigidbodyPointVelocity(Object& body, const Vector3f& point);

// The reverb send's room level in millibels: (mix − 1) × 10000 above 1,
// log10(mix) × 2000 up to 1, −10000 at 0 and below, held within
// −10000 … 1000 so that the conversion to an integer is defined.
int ReverbRoomLevel(float mix);
