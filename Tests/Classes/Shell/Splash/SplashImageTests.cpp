// Launch images read from the bundle: a FIFO, an endless device, a folder
// or an oversized file in place of the image is refused at once, logged,
// and leaves the splash without an image.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "Classes/Shell/Splash/SplashImage.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PlantedFiles.h"

TEST(SplashImage, APlantedFileInPlaceOfTheImageIsRefusedAtOnce)
{
    const std::filesystem::path folder = MakeFreshFolder("pellmora-splash");
    // Past the largest launch image the shell reads.
    const size_t largestImage = size_t{32} << 20;
    int number = 0;
    for (const PlantedFileCase& special : kPlantedFileCases)
    {
        const std::string path = (folder / ("Default-" + std::to_string(number++) + ".png")).string();
        ASSERT_TRUE(PlacePlantedFile(path, special.kind, largestImage)) << special.name;
        LogCapture log;
        SplashImage image;
        bool loaded = true;
        EXPECT_TRUE(FinishesWithin(
            std::chrono::seconds(1), [&] { loaded = LoadSplashImage(path, image); }, [&] { UnblockFifoReader(path); }))
            << special.name;
        EXPECT_FALSE(loaded) << special.name;
        EXPECT_TRUE(image.rgba.empty()) << special.name;
        EXPECT_TRUE(log.Contains("The file '" + path + "' is not read")) << special.name << ":\n" << log.Text();
    }
    std::filesystem::remove_all(folder);
}
