// Where rotations take orientations: the quarter and half turns of every
// orientation, the rotation between two orientations, and what an
// orientation outside 1..4 or an odd angle does.
#include <gtest/gtest.h>

#include <numbers>

#include "Classes/Shell/Views/OrientationMath.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// One angle with the four results it should give. The array is read at orientation - 1, so
// orientation 3 under a quarter turn looks at expected[2], which is 2.
struct TurnCase
{
    double radians;
    int expected[4];  // for orientations 1, 2, 3, 4
};

TEST(OrientationMath, TurnsMapEveryOrientationAsTheirAngleSays)
{
    // The rows agree with each other: a quarter turn takes 1 to 3 and 3 to 2, and the half turn
    // takes 1 straight to 2. The negative quarter turn undoes the positive one, taking 3 back to
    // 1.
    const TurnCase cases[] = {
        {0.0, {1, 2, 3, 4}},
        {std::numbers::pi / 2.0, {3, 4, 2, 1}},
        {-std::numbers::pi / 2.0, {4, 3, 1, 2}},
        {std::numbers::pi, {2, 1, 4, 3}},
        {-std::numbers::pi, {2, 1, 4, 3}},
        // Rounded to whole degrees: a hair off a quarter turn is a quarter turn.
        {std::numbers::pi / 2.0 + 0.001, {3, 4, 2, 1}},
    };
    for (const TurnCase& turn : cases)
        for (int orientation = 1; orientation <= 4; ++orientation)
            EXPECT_EQ(turn.expected[orientation - 1],
                      OrientationAfterTransform(orientation, RotationTransform(turn.radians)))
                << "orientation " << orientation << " turned by " << turn.radians;
}

TEST(OrientationMath, RotationBetweenOrientationsTakesTheFirstToTheSecond)
{
    // All sixteen pairs run, including from == to, where the rotation must leave the orientation
    // alone.
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to)
            EXPECT_EQ(to, OrientationAfterTransform(from, RotationBetweenOrientations(from, to)))
                << from << " to " << to;
    // Pins the sign of the angle itself, which the loop sees only through
    // OrientationAfterTransform: 1 to 3 is +90 and 1 to 4 is -90.
    EXPECT_EQ(90, TransformRotationDegrees(RotationBetweenOrientations(1, 3))) << "portrait to code 3 is a quarter turn";
    EXPECT_EQ(-90, TransformRotationDegrees(RotationBetweenOrientations(1, 4)));
}

TEST(OrientationMath, AnOrientationOutsideOneToFourIsReportedWithTheAngleAndKept)
{
    const struct
    {
        int orientation;
        double radians;
        const char* line;
    } cases[] = {
        {0, std::numbers::pi / 2.0, "rotation unhandled: 90\n"},
        {7, std::numbers::pi, "rotation unhandled: 180\n"},
        {-1, -std::numbers::pi / 2.0, "rotation unhandled: -90\n"},
    };
    for (const auto& c : cases)
    {
        // One capture per row, so Text() is compared with that row's line alone.
        LogCapture capture;
        EXPECT_EQ(c.orientation, OrientationAfterTransform(c.orientation, RotationTransform(c.radians)));
        EXPECT_EQ(c.line, capture.Text());
    }
    LogCapture unturned;
    EXPECT_EQ(0, OrientationAfterTransform(0, kZeroTransform)) << "no coordinator: no turn, nothing to report";
    EXPECT_EQ("", unturned.Text());
}

TEST(OrientationMath, AnAngleThatIsNoQuarterTurnFailsItsAssertion)
{
    // The assertion is recorded and execution goes on, so both effects can be checked: 45 degrees
    // fails the condition and orientation 3 comes back unchanged.
    ShellRecording recording;
    EXPECT_EQ(3, OrientationAfterTransform(3, RotationTransform(std::numbers::pi / 4.0)));
    EXPECT_EQ(std::vector<std::string>{"rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180"},
              RecordedAssertions());
}

TEST(OrientationMath, EngineAndSystemCodesAreTheSameNumbersUpToFour)
{
    // Codes above 4 turn into 1 in both directions, while 0 stays 0.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}, {9, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c[1], ConvertToSystemOrientation(c[0]));
        EXPECT_EQ(c[1], ConvertToEngineOrientation(c[0]));
    }
}
}  // namespace
