// Particle: one particle of the legacy particle components, a plain record
// (60 bytes) whose properties read and write its fields unchecked.
#pragma once

#include <type_traits>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Vector3.h"

namespace MoxelEngine
{
// Holds one particle's state as plain data that the engine and scripts share by layout. The
// accessors copy values in and out, so changing a returned vector or color leaves the particle
// untouched until the matching setter is called. No accessor checks or links fields: setting the
// energy, for example, does not touch the start energy.
struct Particle
{
    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Energy;
    float m_StartEnergy;
    Color m_Color;

    Vector3 position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    Vector3 velocity() const { return m_Velocity; }
    void set_velocity(Vector3 value) { m_Velocity = value; }
    float size() const { return m_Size; }
    void set_size(float value) { m_Size = value; }
    float rotation() const { return m_Rotation; }
    void set_rotation(float value) { m_Rotation = value; }
    float angularVelocity() const { return m_AngularVelocity; }
    void set_angularVelocity(float value) { m_AngularVelocity = value; }
    float energy() const { return m_Energy; }
    void set_energy(float value) { m_Energy = value; }
    float startEnergy() const { return m_StartEnergy; }
    void set_startEnergy(float value) { m_StartEnergy = value; }
    Color color() const { return m_Color; }
    void set_color(Color value) { m_Color = value; }
};

// Two 12-byte vectors, five floats and a 16-byte color make 24 + 20 + 16 = 60. Swapping fields
// would still pass this check, yet change what the engine reads.
static_assert(sizeof(Particle) == 60 && std::is_trivially_copyable_v<Particle> &&
                  std::is_standard_layout_v<Particle>,
              "the engine reads particles as 60-byte records");
}  // namespace MoxelEngine
