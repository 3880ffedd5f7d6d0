// A supersampled screenshot renders the on-screen cameras once per sub-pixel
// offset, each time with its projection shifted by that offset, and gives
// them back their viewport and automatic projection afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CameraFixture.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Player/Screenshot.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using CameraCapture = CameraTest;

TEST_F(CameraCapture, ASupersampledCaptureShiftsEachCameraAndRestoresIt)
{
    char folder[] = "/tmp/cameracaptureXXXXXX";
    // mkdtemp overwrites the X characters in place, so the template must be a writable array and
    // not a string literal.
    ASSERT_NE(nullptr, mkdtemp(folder));
    SetDocumentsFolderPath(folder);
    GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, 100, 50});
    Camera& perspective = MakeCamera("Perspective");
    // Depth 1 draws this camera after the perspective one at depth 0. The hook below relies on
    // that order.
    Camera& orthographic = MakeCamera("Orthographic", 1.0f);
    orthographic.SetOrthographic(true);
    const Rectf viewport{0.0f, 0.0f, 0.5f, 1.0f};
    orthographic.SetNormalizedViewportRect(viewport);
    const Matrix4x4f perspectiveProjection = perspective.GetProjectionMatrix();
    const Matrix4x4f orthographicProjection = orthographic.GetProjectionMatrix();

    struct Shift
    {
        float perspectiveX, perspectiveY, orthographicX, orthographicY;
    };
    std::vector<Shift> shifts;
    // The perspective camera opens a record and the orthographic one completes it through back(),
    // so an orthographic draw that came first would touch an empty vector.
    OnRenderLoop() = [&](Camera& drawn) {
        const Matrix4x4f& p = drawn.GetProjectionMatrix();
        if (&drawn == &perspective)
            shifts.push_back(Shift{p.Get(0, 2) - perspectiveProjection.Get(0, 2),
                                   p.Get(1, 2) - perspectiveProjection.Get(1, 2), 0, 0});
        else
        {
            // An orthographic w stays 1, so its shift sits in the translation column. The
            // perspective shift sits in column 2, where it is multiplied by view z and divided by
            // w = -z, which is why the expected signs are opposite.
            shifts.back().orthographicX = p.Get(0, 3) - orthographicProjection.Get(0, 3);
            shifts.back().orthographicY = p.Get(1, 3) - orthographicProjection.Get(1, 3);
        }
    };
    LogCapture log;
    ASSERT_TRUE(RequestScreenshot("shifted.png", 2));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();

    // Offsets of -1/2 and 0 pixels: the perspective camera is 100 × 50, the
    // orthographic one 50 × 50.
    const float k = 0.5f;
    // A pixel spans 2 / size in clip space: 2 / 100 = 1 / 50 across the full window and 2 / 50 = 1
    // / 25 for the height and the half-width viewport. The x offset varies fastest.
    const Shift expected[] = {
        {-k / 50, -k / 25, k / 25, k / 25},
        {0, -k / 25, 0, k / 25},
        {-k / 50, 0, k / 25, 0},
        {0, 0, 0, 0},
    };
    ASSERT_EQ(4u, shifts.size());
    for (size_t render = 0; render < 4; ++render)
    {
        SCOPED_TRACE(render);
        EXPECT_NEAR(expected[render].perspectiveX, shifts[render].perspectiveX, 1e-6f);
        EXPECT_NEAR(expected[render].perspectiveY, shifts[render].perspectiveY, 1e-6f);
        EXPECT_NEAR(expected[render].orthographicX, shifts[render].orthographicX, 1e-6f);
        EXPECT_NEAR(expected[render].orthographicY, shifts[render].orthographicY, 1e-6f);
    }
    EXPECT_TRUE(perspective.IsProjectionImplicit());
    EXPECT_TRUE(orthographic.IsProjectionImplicit());
    EXPECT_EQ(viewport, orthographic.GetNormalizedViewportRect());
    std::system((std::string("rm -rf '") + folder + "'").c_str());
}
}  // namespace
