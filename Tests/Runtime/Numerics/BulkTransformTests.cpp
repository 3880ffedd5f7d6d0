// Transforming arrays of points and directions, packed and strided.
#include "Runtime/Numerics/BulkTransform.h"

#include <cstring>

#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
class BulkTransform : public testing::Test
{
protected:
    void SetUp() override
    {
        // A quarter turn about z with scale 2 takes (1, 0, 0) to (0, 2, 0) as a direction and,
        // with the translation, to (10, 22, 30) as a point.
        m_Matrix.SetTRS(Vector3f(10, 20, 30), AxisAngle(Vector3f(0, 0, 1), Radians(90)), Vector3f(2, 2, 2));
    }

    Matrix4x4f m_Matrix;
    const Vector3f m_Inputs[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 2, 3)};
};

TEST_F(BulkTransform, PackedDirectionsIgnoreTheTranslation)
{
    Vector3f out[3];
    TransformDirections3x3(m_Matrix, m_Inputs, out, 3);
    // Zero tolerance: the bulk form must give exactly what the single-vector form gives. The fixed
    // value afterwards guards against both being wrong in the same way.
    for (int i = 0; i < 3; ++i)
        ExpectVectorNear(m_Matrix.MultiplyVector3(m_Inputs[i]), out[i], 0.0f);
    ExpectVectorNear(Vector3f(0, 2, 0), out[0], 1e-6f);

    // Input and output are the same array, so all three components of an element must be read
    // before its result is stored. Otherwise y would be computed from the new x.
    Vector3f inPlace[3] = {m_Inputs[0], m_Inputs[1], m_Inputs[2]};
    TransformDirections3x3(m_Matrix, inPlace, inPlace, 3);
    for (int i = 0; i < 3; ++i)
        ExpectVectorNear(out[i], inPlace[i], 0.0f);
}

// Vertex layouts interleave other data and need not align the floats.
TEST_F(BulkTransform, StridedArraysSkipTheBytesBetweenValues)
{
    // Values of 12 bytes leave gaps of 5 and 1 bytes. Starting at byte 1, the inputs lie at 1, 18
    // and 35, so not all of them can be aligned for floats; hence the memcpy on both sides.
    constexpr size_t kInStride = 17, kOutStride = 13;
    unsigned char in[1 + 3 * kInStride];
    unsigned char out[1 + 3 * kOutStride];
    // Two different fill patterns tell an untouched output gap from one that received input bytes.
    std::memset(in, 0xAB, sizeof(in));
    std::memset(out, 0xCD, sizeof(out));
    for (int i = 0; i < 3; ++i)
        std::memcpy(in + 1 + i * kInStride, &m_Inputs[i], sizeof(Vector3f));

    struct Case
    {
        const char* name;
        void (*transform)(const Matrix4x4f&, const void*, size_t, void*, size_t, int);
        bool isPoint;
    } cases[] = {
        {"directions", TransformDirectionsStrided, false},
        {"points", TransformPointsStrided, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The output is not refilled between the cases. Leftover directions cannot pass as points,
        // because the translation sets them apart.
        c.transform(m_Matrix, in + 1, kInStride, out + 1, kOutStride, 3);
        for (int i = 0; i < 3; ++i)
        {
            Vector3f value;
            std::memcpy(&value, out + 1 + i * kOutStride, sizeof(value));
            const Vector3f expected =
                c.isPoint ? m_Matrix.MultiplyPoint3(m_Inputs[i]) : m_Matrix.MultiplyVector3(m_Inputs[i]);
            ExpectVectorNear(expected, value, 0.0f);
            // The gap after each value is untouched.
            if (i < 2)
            {
                // Checks bytes 13 and 26, the single gap bytes after the first two values. Storing
                // four floats instead of three would overwrite them.
                EXPECT_EQ(0xCD, out[1 + i * kOutStride + sizeof(Vector3f)]);
            }
        }
        // The byte before the first value must survive too.
        EXPECT_EQ(0xCD, out[0]);
    }
}

TEST_F(BulkTransform, MissingArraysAreReportedAndNothingIsWritten)
{
    Vector3f out[3] = {Vector3f(7, 7, 7), Vector3f(7, 7, 7), Vector3f(7, 7, 7)};
    testing::internal::CaptureStdout();
    // This call lacks the input and the next one the output. The 7s in out show that the first
    // gave up before storing anything.
    TransformPointsStrided(m_Matrix, nullptr, sizeof(Vector3f), out, sizeof(Vector3f), 3);
    TransformDirections3x3(m_Matrix, m_Inputs, nullptr, 3);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("input or output array is missing"));
    ExpectVectorNear(Vector3f(7, 7, 7), out[0], 0.0f);

    // An empty range needs no arrays.
    testing::internal::CaptureStdout();
    // The count has to be considered before the pointers; otherwise this call would print the
    // report.
    TransformDirectionsStrided(m_Matrix, nullptr, 12, nullptr, 12, 0);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}
} // namespace
