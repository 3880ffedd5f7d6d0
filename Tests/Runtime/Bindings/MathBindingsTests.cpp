// The math value types through their internal calls, as script code calls
// them: look rotations, interpolation, Euler angles, inversion and the
// other matrix builders, the box queries, spherical-harmonics lights and
// the native gradient behind a script Gradient.
#include <gtest/gtest.h>

#include <cmath>

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/NativeWrappers.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/SphericalHarmonicsL2.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Gradient.h"
#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Bounds;
using MoxelEngine::Color;
using MoxelEngine::Matrix4x4;
using MoxelEngine::Quaternion;
using MoxelEngine::Vector3;

template <class T>
bool Same(const T& expected, const T& actual)
{
    return actual.Equals(ostrac::BoxValue(ostrac::ClassOf<T>(), &expected).Get());
}

constexpr char kZeroViewMessage[] = "Look rotation viewing vector is zero";

TEST(QuaternionBindings, LookRotationTurnsForwardAndFallsBackForDegenerateViews)
{
    LogCapture log(LogCaptureHooks::kConsole);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3(1, 0, 0)) * Vector3(0, 0, 1) == Vector3(1, 0, 0));
    EXPECT_FALSE(log.Contains(kZeroViewMessage));

    // Parallel to up: no look rotation, but still the turn from +z onto forward.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3(0, 2, 0)) * Vector3(0, 0, 1) == Vector3(0, 1, 0));
    EXPECT_FALSE(log.Contains(kZeroViewMessage));

    EXPECT_TRUE(Same(Quaternion::identity(), Quaternion::LookRotation(Vector3(0, 0, 0))));
    EXPECT_EQ(1u, log.Count(kZeroViewMessage));
    EXPECT_TRUE(Same(Quaternion::identity(), Quaternion::LookRotation(Vector3(1e-6f, 0, 0), Vector3(0, 1, 0))));
    EXPECT_EQ(2u, log.Count(kZeroViewMessage));
}

TEST(QuaternionBindings, SlerpClampsTheFactor)
{
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Same(Quaternion::Slerp(from, to, 1), Quaternion::Slerp(from, to, 2)));
    EXPECT_TRUE(Same(Quaternion::Slerp(from, to, 0), Quaternion::Slerp(from, to, -1)));
    EXPECT_TRUE(Quaternion::Slerp(from, to, 0.5f) == Quaternion::Euler(0, 45, 0));
}

TEST(QuaternionBindings, InverseIsTheConjugateWithoutNormalising)
{
    EXPECT_TRUE(Same(Quaternion(-1, -2, -3, 4), Quaternion::Inverse(Quaternion(1, 2, 3, 4))));
    const Quaternion turn = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(turn * Quaternion::Inverse(turn) == Quaternion::identity());
}

TEST(QuaternionBindings, EulerAnglesReadBackWrappedIntoOneTurn)
{
    struct Case
    {
        Vector3 degrees;
        Vector3 readBack;
    };
    const Case kCases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, 0, 370}, {0, 0, 10}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(ostrac::StringToUtf8(c.degrees.ToString().Get()).c_str());
        const Vector3 angles = Quaternion::Euler(c.degrees).eulerAngles();
        EXPECT_NEAR(c.readBack.x, angles.x, 1e-3f);
        EXPECT_NEAR(c.readBack.y, angles.y, 1e-3f);
        EXPECT_NEAR(c.readBack.z, angles.z, 1e-3f);
    }
    // A quaternion too short to normalise reads as the identity; a long one is normalised first.
    EXPECT_TRUE(Same(Vector3(0, 0, 0), Quaternion(0, 0, 0, 0).eulerAngles()));
    EXPECT_NEAR(90.0f, Quaternion(0, 3, 0, 3).eulerAngles().y, 1e-3f);
}

TEST(MatrixBindings, SingularMatricesInvertToZeroAndInvertSaysSo)
{
    EXPECT_TRUE(Same(Matrix4x4::zero(), Matrix4x4::Inverse(Matrix4x4::zero())));
    Matrix4x4 dest = Matrix4x4::identity();
    EXPECT_FALSE(Matrix4x4::Invert(Matrix4x4::zero(), dest));
    EXPECT_TRUE(Same(Matrix4x4::zero(), dest));

    const Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(2, 2, 2));
    EXPECT_TRUE(Matrix4x4::Invert(trs, dest));
    EXPECT_TRUE(trs * dest == Matrix4x4::identity());
    EXPECT_TRUE(trs.inverse() * trs == Matrix4x4::identity());
}

TEST(MatrixBindings, BuildsTransformsAndProjections)
{
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    const Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), turn, Vector3(2, 1, 1));
    EXPECT_TRUE(trs.MultiplyPoint3x4(Vector3(1, 0, 0)) == Vector3(1, 2, 3) + turn * Vector3(2, 0, 0));
    Matrix4x4 set;
    set.SetTRS(Vector3(1, 2, 3), turn, Vector3(2, 1, 1));
    EXPECT_TRUE(Same(trs, set));

    EXPECT_TRUE(Same(trs.GetRow(0), trs.transpose().GetColumn(0)));
    EXPECT_TRUE(Same(trs, Matrix4x4::Transpose(trs.transpose())));

    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
    EXPECT_TRUE(ortho.MultiplyPoint(Vector3(2, 1, -10)) == Vector3(1, 1, 1));
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 1, 1, 100);
    EXPECT_TRUE(perspective.MultiplyPoint(Vector3(1, 1, -1)) == Vector3(1, 1, -1));
    EXPECT_TRUE(perspective.MultiplyPoint(Vector3(0, 0, -100)) == Vector3(0, 0, 1));
}

TEST(MatrixBindings, IsIdentityWithinTheTolerance)
{
    struct Case
    {
        int index;
        float offset;
        bool identity;
    };
    const Case kCases[] = {{0, 0, true}, {5, 9e-6f, true}, {5, 2e-5f, false}, {12, 9e-6f, true}, {12, 2e-5f, false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.index);
        Matrix4x4 m = Matrix4x4::identity();
        m[c.index] += c.offset;
        EXPECT_EQ(c.identity, m.isIdentity());
    }
}

TEST(BoundsBindings, AnswerTheFourBoxQueries)
{
    const Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(box.Contains(Vector3(1, 0.5f, -1)));  // on a face
    EXPECT_FALSE(box.Contains(Vector3(1.001f, 0, 0)));
    EXPECT_EQ(0.0f, box.SqrDistance(Vector3(0.5f, 0, 0)));
    EXPECT_EQ(25.0f, box.SqrDistance(Vector3(4, 5, 0)));
    EXPECT_TRUE(Same(Vector3(1, 1, 0), box.ClosestPoint(Vector3(4, 5, 0))));
    EXPECT_TRUE(Same(Vector3(0.5f, 0, 0), box.ClosestPoint(Vector3(0.5f, 0, 0))));

    float distance = -1;
    EXPECT_TRUE(box.IntersectRay(MoxelEngine::Ray(Vector3(-5, 0, 0), Vector3(1, 0, 0)), distance));
    EXPECT_EQ(4.0f, distance);
    EXPECT_FALSE(box.IntersectRay(MoxelEngine::Ray(Vector3(-5, 3, 0), Vector3(1, 0, 0))));
    EXPECT_FALSE(box.IntersectRay(MoxelEngine::Ray(Vector3(5, 0, 0), Vector3(1, 0, 0))));
}

TEST(SphericalHarmonicsBindings, ClearAndAddLightsToTheCoefficients)
{
    MoxelEngine::Rendering::SphericalHarmonicsL2 probe{};
    probe.shg5 = 3;
    probe.Clear();
    EXPECT_TRUE(probe == MoxelEngine::Rendering::SphericalHarmonicsL2{});

    probe.AddAmbientLight(Color(0.25f, 0.5f, 0.75f, 0.1f));
    EXPECT_EQ(0.25f, probe.shr0);
    EXPECT_EQ(0.5f, probe.shg0);
    EXPECT_EQ(0.75f, probe.shb0);
    EXPECT_EQ(0.0f, probe.shr1);

    // The colour reaches the engine scaled by 2 × intensity.
    MoxelEngine::Rendering::SphericalHarmonicsL2 lit{};
    lit.AddDirectionalLight(Vector3(0, 1, 0), Color(1, 0.5f, 0, 1), 0.25f);
    ::SphericalHarmonicsL2 expected;
    expected.SetZero();
    expected.AddDirectionalLight(Vector3f(0, 1, 0), 0.5f, 0.25f, 0.0f);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(expected.coefficients[i], lit(0, i)) << i;
}

TEST(GradientBindings, AScriptGradientOwnsOneNativeGradientUntilCleanedUp)
{
    ostrac::Ref<MoxelEngine::Gradient> gradient = ostrac::New<MoxelEngine::Gradient>();
    ASSERT_TRUE(gradient);
    ASSERT_TRUE(ostrac::RunDefaultConstructor(gradient.Get(), nullptr));
    ASSERT_NE(nullptr, gradient->m_Ptr);
    // The engine's default gradient: white from start to end.
    const ColorRGBA32 start = static_cast<::Gradient*>(gradient->m_Ptr)->Evaluate(0);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), start);

    // Init again keeps the one it has; Cleanup frees it once.
    void* first = gradient->m_Ptr;
    gradient->Init();
    EXPECT_EQ(first, gradient->m_Ptr);
    gradient->Cleanup();
    EXPECT_EQ(nullptr, gradient->m_Ptr);
    gradient->Cleanup();
    EXPECT_EQ(nullptr, gradient->m_Ptr);
}
}  // namespace
