// Rendering.SphericalHarmonicsL2: second-order RGB spherical-harmonics
// lighting, nine coefficients per channel (red, green, blue), laid out as
// the engine's SphericalHarmonicsL2. Clearing and adding lights are the
// engine's, through internal calls.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine::Rendering
{
struct SphericalHarmonicsL2
{
    static constexpr int32_t kCoefficientCount = 27;

    float shr0, shr1, shr2, shr3, shr4, shr5, shr6, shr7, shr8;
    float shg0, shg1, shg2, shg3, shg4, shg5, shg6, shg7, shg8;
    float shb0, shb1, shb2, shb3, shb4, shb5, shb6, shb7, shb8;

    // The coefficient at rgb × 9 + coefficient (rgb 0 red, 1 green, 2 blue);
    // a flat index outside 0..26 raises System.IndexOutOfRangeException
    // "Invalid index!".
    float operator()(int32_t rgb, int32_t coefficient) const;
    float& operator()(int32_t rgb, int32_t coefficient);

    void Clear();
    void AddAmbientLight(const Color& color);
    // The colour (alpha included) is scaled by 2 × intensity first.
    void AddDirectionalLight(const Vector3& direction, const Color& color, float intensity);

    // Exact (==), so a probe holding NaN is not equal to itself.
    bool Equals(const ostrac::Object* other) const;
    int32_t GetHashCode() const;

    // The internal calls themselves: value arguments by address, and value
    // results through the address of a zeroed local, as the engine takes them.
    static void INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh);
    static void INTERNAL_CALL_AddAmbientLightInternal(Color& color, SphericalHarmonicsL2& sh);
    static void INTERNAL_CALL_AddDirectionalLightInternal(Vector3& direction, Color& color, SphericalHarmonicsL2& sh);
};

SphericalHarmonicsL2 operator*(const SphericalHarmonicsL2& lhs, float rhs);
SphericalHarmonicsL2 operator*(float lhs, const SphericalHarmonicsL2& rhs);
SphericalHarmonicsL2 operator+(const SphericalHarmonicsL2& lhs, const SphericalHarmonicsL2& rhs);
// Every coefficient equal with plain float ==.
bool operator==(const SphericalHarmonicsL2& lhs, const SphericalHarmonicsL2& rhs);
bool operator!=(const SphericalHarmonicsL2& lhs, const SphericalHarmonicsL2& rhs);

// The engine reads and writes it in place: 27 floats, red first.
static_assert(sizeof(SphericalHarmonicsL2) == 108 && std::is_trivially_copyable_v<SphericalHarmonicsL2>);
}  // namespace MoxelEngine::Rendering
