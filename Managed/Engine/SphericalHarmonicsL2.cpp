// SphericalHarmonicsL2's members, its internal calls and registration.
#include "Managed/Engine/SphericalHarmonicsL2.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/SphericalHarmonicsL2Calls.h"

namespace MoxelEngine::Rendering
{
namespace
{
// Treats the 27 named floats as one flat array: element access, scaling, adding, comparing and
// hashing all go through Coefficients, which points at the first of them. Clearing and adding
// lights are handed to the engine, which works on the same memory. Both depend on the fields
// staying contiguous and in red, green, blue order.
constexpr int32_t kPerChannel = 9;
constexpr int32_t kHashSeed = 17;
constexpr int32_t kHashFactor = 23;

// Position i from here is channel i / 9, coefficient i % 9, so 10 is shg1.
const float* Coefficients(const SphericalHarmonicsL2& sh) { return &sh.shr0; }
float* Coefficients(SphericalHarmonicsL2& sh) { return &sh.shr0; }

// Builds a new value from combine(i, a[i]) at each position. The index lets operator+ fetch the
// matching coefficient of its second operand; scaling ignores it.
template <class Combine>
SphericalHarmonicsL2 EachCoefficient(const SphericalHarmonicsL2& a, Combine combine)
{
    // Starts uninitialised, which is fine because the loop writes all 27 elements.
    SphericalHarmonicsL2 result;
    for (int32_t i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        Coefficients(result)[i] = combine(i, Coefficients(a)[i]);
    return result;
}
}  // namespace

float SphericalHarmonicsL2::operator()(int32_t rgb, int32_t coefficient) const
{
    // Borrows the writable form for its range check and only reads through the reference, so the
    // object is not changed.
    return const_cast<SphericalHarmonicsL2&>(*this)(rgb, coefficient);
}

float& SphericalHarmonicsL2::operator()(int32_t rgb, int32_t coefficient)
{
    // Widened to 64 bits before multiplying, so a huge rgb cannot overflow. Only the flat index is
    // checked: (1, 2) gives 11, which is shg2, while (0, 9) gives 9 and reaches shg0.
    const int64_t index = static_cast<int64_t>(rgb) * kPerChannel + coefficient;
    if (index < 0 || index >= kCoefficientCount)
        ostrac::Raise<ostrac::IndexOutOfRangeException>("Invalid index!");
    return Coefficients(*this)[index];
}

void SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh)
{
    Calls::SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(&sh);
}

void SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(Color& color, SphericalHarmonicsL2& sh)
{
    Calls::SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(&color, &sh);
}

void SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(Vector3& direction, Color& color,
                                                                     SphericalHarmonicsL2& sh)
{
    Calls::SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(&direction, &color, &sh);
}

void SphericalHarmonicsL2::Clear() { INTERNAL_CALL_ClearInternal(*this); }

void SphericalHarmonicsL2::AddAmbientLight(const Color& color)
{
    // The internal call takes a non-const reference, so it gets a local copy and the caller's
    // colour stays untouched.
    Color c = color;
    INTERNAL_CALL_AddAmbientLightInternal(c, *this);
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3& direction, const Color& color, float intensity)
{
    // An intensity of 0.5 makes the factor 1 and leaves the colour as it is.
    Color scaled = color * (2.0f * intensity);
    Vector3 d = direction;
    INTERNAL_CALL_AddDirectionalLightInternal(d, scaled, *this);
}

bool SphericalHarmonicsL2::Equals(const ostrac::Object* other) const
{
    const SphericalHarmonicsL2* sh = UnboxExactly<SphericalHarmonicsL2>(other);
    // A null from the unboxing means no value to compare, and the answer is false rather than an
    // exception.
    return sh != nullptr && *this == *sh;
}

int32_t SphericalHarmonicsL2::GetHashCode() const
{
    // Wrapping arithmetic, done unsigned.
    uint32_t hash = kHashSeed;
    // Each step multiplies before adding, so the position of a coefficient matters: the first step
    // gives 17 × 23 = 391 plus the hash of shr0.
    for (int32_t i = 0; i < kCoefficientCount; ++i)
        hash = hash * kHashFactor + static_cast<uint32_t>(FloatHash(Coefficients(*this)[i]));
    return static_cast<int32_t>(hash);
}

SphericalHarmonicsL2 operator*(const SphericalHarmonicsL2& lhs, float rhs)
{
    return EachCoefficient(lhs, [rhs](int32_t, float c) { return c * rhs; });
}

SphericalHarmonicsL2 operator*(float lhs, const SphericalHarmonicsL2& rhs) { return rhs * lhs; }

SphericalHarmonicsL2 operator+(const SphericalHarmonicsL2& lhs, const SphericalHarmonicsL2& rhs)
{
    return EachCoefficient(lhs, [&rhs](int32_t i, float c) { return c + Coefficients(rhs)[i]; });
}

bool operator==(const SphericalHarmonicsL2& lhs, const SphericalHarmonicsL2& rhs)
{
    // Stops at the first difference. Float == treats 0.0 and -0.0 as equal.
    for (int32_t i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        if (!(Coefficients(lhs)[i] == Coefficients(rhs)[i]))
            return false;
    return true;
}

bool operator!=(const SphericalHarmonicsL2& lhs, const SphericalHarmonicsL2& rhs) { return !(lhs == rhs); }
}  // namespace MoxelEngine::Rendering

OSTRAC_STRUCT_IN(::MoxelEngine::kRenderingScope, MoxelEngine::Rendering::SphericalHarmonicsL2)
{
    OSTRAC_FIELDS(shr0, shr1, shr2, shr3, shr4, shr5, shr6, shr7, shr8, shg0, shg1, shg2, shg3, shg4, shg5, shg6, shg7,
                  shg8, shb0, shb1, shb2, shb3, shb4, shb5, shb6, shb7, shb8);
}
