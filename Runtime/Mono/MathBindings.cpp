// Math bindings: the engine's rotation, matrix, box and spherical-harmonics
// operations on script values passed by address, and the native gradient
// behind a script Gradient.
#include "Runtime/Mono/MonoBindings.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/InternalCalls/BoundsCalls.h"
#include "Runtime/InternalCalls/GradientCalls.h"
#include "Runtime/InternalCalls/Matrix4x4Calls.h"
#include "Runtime/InternalCalls/QuaternionCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/SphericalHarmonicsL2Calls.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Numerics/Gradient.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Numerics/RotationConstruction.h"
#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Runtime/Objects/AABB.h"

namespace
{
// The identity test's tolerance for scripts.
constexpr float kIdentityTolerance = 1e-5f;

// For example -0.2 gives 0 and 1.7 gives 1. NaN fails both comparisons and is returned unchanged.
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// --- Quaternion ------------------------------------------------------------

// The rotation turning +z onto the forward direction, for forwards that
// have no look rotation (parallel to up).
Quaternionf FromForward(const Vector3f& forward)
{
    float rows[3][3];
    // The direction is normalized here, which needs a length above zero; the caller tests that
    // against kZeroTolerance first. Up plays no part, so the roll about the forward axis is
    // whatever the shortest turn leaves.
    FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), Normalize(forward), rows);
    // FromToRotation fills a plain array while MatrixToQuaternion takes a Matrix3x3f. Copying
    // through Get(row, column) keeps this independent of how the matrix stores its elements.
    Matrix3x3f rotation;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = rows[row][column];
    Quaternionf result;
    MatrixToQuaternion(rotation, result);
    return result;
}

// Tries the full look rotation first, then the forward direction alone, then the identity. With
// forward (0, 2, 0) and up (0, 1, 0) the two are parallel and the first attempt fails; the length
// 2 is above the tolerance, so FromForward gives the quarter turn that takes +z to +y. Forward (0,
// 0, 0) logs the message and gives the identity.
void INTERNAL_CALL_LookRotation(MoxelEngine::Vector3* forward, MoxelEngine::Vector3* upwards,
                                MoxelEngine::Quaternion* result)
{
    // The inputs are copied into locals before anything is written, so the result may share an
    // address with an input. The other bindings here read and write the same way.
    const Vector3f view = ReadScriptingValue<Vector3f>(forward);
    const Vector3f up = ReadScriptingValue<Vector3f>(upwards);
    Quaternionf rotation = Quaternionf::Identity();
    if (!LookRotationToQuaternion(view, up, rotation))
    {
        if (Magnitude(view) > kZeroTolerance)
            rotation = FromForward(view);
        else
        {
            LogMessage("Look rotation viewing vector is zero", 0, "", 0, kLogModeLog);
            rotation = Quaternionf::Identity();
        }
    }
    WriteScriptingValue(result, rotation);
}

void INTERNAL_CALL_Slerp(MoxelEngine::Quaternion* from, MoxelEngine::Quaternion* to, float t,
                         MoxelEngine::Quaternion* result)
{
    const Quaternionf a = ReadScriptingValue<Quaternionf>(from);
    const Quaternionf b = ReadScriptingValue<Quaternionf>(to);
    // Clamping rules out extrapolation: a t of 1.5 gives the same rotation as 1.
    WriteScriptingValue(result, QuaternionSlerp(a, b, Clamp01(t)));
}

void INTERNAL_CALL_Inverse(MoxelEngine::Quaternion* rotation, MoxelEngine::Quaternion* result)
{
    // The conjugate is the inverse of a rotation of unit length. The length is not looked at here,
    // so a caller with a scaled quaternion has to normalize it first.
    WriteScriptingValue(result, Conjugate(ReadScriptingValue<Quaternionf>(rotation)));
}

void INTERNAL_CALL_Internal_ToEulerRad(MoxelEngine::Quaternion* rotation, MoxelEngine::Vector3* result)
{
    // Scripts can pass a quaternion of any length, while the conversion to angles is given one
    // that was normalized.
    const Quaternionf unit = NormalizeSafe(ReadScriptingValue<Quaternionf>(rotation));
    WriteScriptingValue(result, QuaternionToEuler(unit));
}

void INTERNAL_CALL_Internal_FromEulerRad(MoxelEngine::Vector3* euler, MoxelEngine::Quaternion* result)
{
    // The angles are passed on without a change of unit or order.
    WriteScriptingValue(result, EulerToQuaternion(ReadScriptingValue<Vector3f>(euler)));
}

// --- Matrix4x4 ------------------------------------------------------------------

void Matrix4x4_INTERNAL_CALL_Inverse(MoxelEngine::Matrix4x4* m, MoxelEngine::Matrix4x4* result)
{
    // One matrix serves as input and output, so it is inverted in place. The success flag is
    // dropped and the script sees just the matrix; INTERNAL_CALL_Invert is the call that also
    // reports it.
    Matrix4x4f inverse = ReadScriptingValue<Matrix4x4f>(m);
    // A singular matrix leaves the zero matrix.
    InvertMatrix4x4Full(inverse, inverse);
    WriteScriptingValue(result, inverse);
}

void INTERNAL_CALL_Transpose(MoxelEngine::Matrix4x4* m, MoxelEngine::Matrix4x4* result)
{
    // Transposing works in place on the local copy, and the script's matrix m changes only if
    // result is the same address.
    Matrix4x4f transposed = ReadScriptingValue<Matrix4x4f>(m);
    transposed.Transpose();
    WriteScriptingValue(result, transposed);
}

bool INTERNAL_CALL_Invert(MoxelEngine::Matrix4x4* inMatrix, MoxelEngine::Matrix4x4* dest)
{
    Matrix4x4f inverse;
    // The destination is written on failure too, so a script must go by the returned flag and
    // cannot count on dest keeping its former content.
    const bool inverted = InvertMatrix4x4Full(ReadScriptingValue<Matrix4x4f>(inMatrix), inverse);
    WriteScriptingValue(dest, inverse);
    return inverted;
}

bool get_isIdentity(MoxelEngine::Matrix4x4* self)
{
    // Exact equality would fail on rounding, for instance for a matrix multiplied by its own
    // inverse, so small differences count as identity.
    return ReadScriptingValue<Matrix4x4f>(self).IsIdentity(kIdentityTolerance);
}

void INTERNAL_CALL_TRS(MoxelEngine::Vector3* pos, MoxelEngine::Quaternion* q, MoxelEngine::Vector3* s,
                       MoxelEngine::Matrix4x4* result)
{
    Matrix4x4f trs;
    // The rotation is passed as the script gave it, without normalizing, unlike in the conversion
    // to Euler angles.
    trs.SetTRS(ReadScriptingValue<Vector3f>(pos), ReadScriptingValue<Quaternionf>(q), ReadScriptingValue<Vector3f>(s));
    WriteScriptingValue(result, trs);
}

void Ortho(float left, float right, float bottom, float top, float zNear, float zFar, MoxelEngine::Matrix4x4* result)
{
    Matrix4x4f ortho;
    // The six planes go through unchecked. Equal values for a pair, such as left and right, leave
    // a range of zero width, so callers should keep each pair apart.
    ortho.SetOrtho(left, right, bottom, top, zNear, zFar);
    WriteScriptingValue(result, ortho);
}

void Perspective(float fov, float aspect, float zNear, float zFar, MoxelEngine::Matrix4x4* result)
{
    Matrix4x4f perspective;
    // The angle, the aspect and both distances reach SetPerspective unchanged; nothing here limits
    // their range.
    perspective.SetPerspective(fov, aspect, zNear, zFar);
    WriteScriptingValue(result, perspective);
}

// --- Bounds -----------------------------------------------------------------------

bool INTERNAL_CALL_Internal_Contains(MoxelEngine::Bounds* bounds, MoxelEngine::Vector3* point)
{
    return IsInsideAABB(ReadScriptingValue<AABB>(bounds), ReadScriptingValue<Vector3f>(point));
}

float INTERNAL_CALL_Internal_SqrDistance(MoxelEngine::Bounds* bounds, MoxelEngine::Vector3* point)
{
    // The point comes first here, whereas IsInsideAABB above takes the box first.
    return SqrDistancePointAABB(ReadScriptingValue<Vector3f>(point), ReadScriptingValue<AABB>(bounds));
}

bool INTERNAL_CALL_Internal_IntersectRay(MoxelEngine::Ray* ray, MoxelEngine::Bounds* bounds, float* distance)
{
    // The distance is written back on a miss as well. Starting from 0 gives the script a defined
    // number even when the test leaves entry alone.
    float entry = 0.0f;
    const bool hit = IntersectRayAABB(ReadScriptingValue<Ray>(ray), ReadScriptingValue<AABB>(bounds), &entry);
    WriteScriptingValue(distance, entry);
    return hit;
}

void INTERNAL_CALL_Internal_GetClosestPoint(MoxelEngine::Bounds* bounds, MoxelEngine::Vector3* point,
                                            MoxelEngine::Vector3* result)
{
    Vector3f closest;
    // ClosestPointOnAABB needs a place for the squared distance too. It is dropped here, as
    // scripts ask for it through INTERNAL_CALL_Internal_SqrDistance.
    float sqrDistance;
    ClosestPointOnAABB(ReadScriptingValue<Vector3f>(point), ReadScriptingValue<AABB>(bounds), closest, sqrDistance);
    WriteScriptingValue(result, closest);
}

// --- Rendering.SphericalHarmonicsL2 -------------------------------------------------

void INTERNAL_CALL_ClearInternal(MoxelEngine::Rendering::SphericalHarmonicsL2* sh)
{
    // The probe is changed as a local copy and then written back whole, as in the two calls below.
    SphericalHarmonicsL2 probe = ReadScriptingValue<SphericalHarmonicsL2>(sh);
    probe.SetZero();
    WriteScriptingValue(sh, probe);
}

void INTERNAL_CALL_AddAmbientLightInternal(MoxelEngine::Color* color, MoxelEngine::Rendering::SphericalHarmonicsL2* sh)
{
    const ColorRGBAf c = ReadScriptingValue<ColorRGBAf>(color);
    SphericalHarmonicsL2 probe = ReadScriptingValue<SphericalHarmonicsL2>(sh);
    // The light is added to what the probe already holds, so repeated calls build up until
    // ClearInternal. Alpha is not used.
    probe.AddAmbient(c.r, c.g, c.b);
    WriteScriptingValue(sh, probe);
}

void INTERNAL_CALL_AddDirectionalLightInternal(MoxelEngine::Vector3* direction, MoxelEngine::Color* color,
                                               MoxelEngine::Rendering::SphericalHarmonicsL2* sh)
{
    const Vector3f d = ReadScriptingValue<Vector3f>(direction);
    const ColorRGBAf c = ReadScriptingValue<ColorRGBAf>(color);
    SphericalHarmonicsL2 probe = ReadScriptingValue<SphericalHarmonicsL2>(sh);
    // The direction is passed on at its given length, so a script that needs a unit vector has to
    // normalize it beforehand.
    probe.AddDirectionalLight(d, c.r, c.g, c.b);
    WriteScriptingValue(sh, probe);
}

// --- Gradient -----------------------------------------------------------------------

void Gradient_Init(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    // A filled slot keeps its gradient: making another would overwrite the pointer and lose the
    // first one. Calling Init twice therefore has the effect of calling it once.
    if (slot == nullptr || *slot != nullptr)
        return;
    *slot = LabelNewObject<Gradient>(kMemDefaultId);
}

// Runs from the finalizer too: a gradient is freed once and its slot cleared.
void Gradient_Cleanup(ScriptingObjectPtr self)
{
    // Unlike Gradient_Init this does not require its argument, as raising an exception would be
    // out of place in a finalizer.
    void** slot = ScriptingObjectGetNativePointerSlot(self);
    if (slot == nullptr || *slot == nullptr)
        return;
    // The memory label has to be the one Gradient_Init allocated with.
    LabelDeleteObject(static_cast<Gradient*>(*slot), kMemDefaultId);
    *slot = nullptr;
}
}  // namespace

void RegisterMathBindings()
{
    // Each entry ties a script-side call to the function of matching parameters, so a changed
    // signature has to be changed on both sides.
    RegisterBinding(Calls::Quaternion::INTERNAL_CALL_LookRotation, &INTERNAL_CALL_LookRotation);
    RegisterBinding(Calls::Quaternion::INTERNAL_CALL_Slerp, &INTERNAL_CALL_Slerp);
    RegisterBinding(Calls::Quaternion::INTERNAL_CALL_Inverse, &INTERNAL_CALL_Inverse);
    RegisterBinding(Calls::Quaternion::INTERNAL_CALL_Internal_ToEulerRad, &INTERNAL_CALL_Internal_ToEulerRad);
    RegisterBinding(Calls::Quaternion::INTERNAL_CALL_Internal_FromEulerRad, &INTERNAL_CALL_Internal_FromEulerRad);

    // The matrix inverse carries a prefix because the quaternion's inverse has the same name in
    // this namespace.
    RegisterBinding(Calls::Matrix4x4::INTERNAL_CALL_Inverse, &Matrix4x4_INTERNAL_CALL_Inverse);
    RegisterBinding(Calls::Matrix4x4::INTERNAL_CALL_Transpose, &INTERNAL_CALL_Transpose);
    RegisterBinding(Calls::Matrix4x4::INTERNAL_CALL_Invert, &INTERNAL_CALL_Invert);
    RegisterBinding(Calls::Matrix4x4::get_isIdentity, &get_isIdentity);
    RegisterBinding(Calls::Matrix4x4::INTERNAL_CALL_TRS, &INTERNAL_CALL_TRS);
    RegisterBinding(Calls::Matrix4x4::Ortho, &Ortho);
    RegisterBinding(Calls::Matrix4x4::Perspective, &Perspective);

    RegisterBinding(Calls::Bounds::INTERNAL_CALL_Internal_Contains, &INTERNAL_CALL_Internal_Contains);
    RegisterBinding(Calls::Bounds::INTERNAL_CALL_Internal_SqrDistance, &INTERNAL_CALL_Internal_SqrDistance);
    RegisterBinding(Calls::Bounds::INTERNAL_CALL_Internal_IntersectRay, &INTERNAL_CALL_Internal_IntersectRay);
    RegisterBinding(Calls::Bounds::INTERNAL_CALL_Internal_GetClosestPoint, &INTERNAL_CALL_Internal_GetClosestPoint);

    RegisterBinding(Calls::SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal, &INTERNAL_CALL_ClearInternal);
    RegisterBinding(Calls::SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal,
                    &INTERNAL_CALL_AddAmbientLightInternal);
    RegisterBinding(Calls::SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal,
                    &INTERNAL_CALL_AddDirectionalLightInternal);

    RegisterBinding(Calls::Gradient::Init, &Gradient_Init);
    RegisterBinding(Calls::Gradient::Cleanup, &Gradient_Cleanup);
}
