// The ad folder's manifest and images are read from outside the data: a
// FIFO, an endless device, a folder or an oversized file in their place
// fails the load at once and is logged.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "Platform/AdKit/AdKitInventory.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PlantedFiles.h"

TEST(AdKitInventory, APlantedFileInPlaceOfTheManifestOrImageFailsTheLoadAtOnce)
{
    const std::filesystem::path root = MakeFreshFolder("pellmora-ad-reads");
    struct Target
    {
        const char* name;
        const char* fileName;
        // Past the largest manifest and the largest ad image the folder serves.
        size_t limit;
    };
    const Target targets[] = {{"the manifest", kAdKitManifestName, size_t{64} << 10},
                              {"an ad's image", "banner.png", size_t{16} << 20}};
    int number = 0;
    for (const Target& target : targets)
        for (const PlantedFileCase& special : kPlantedFileCases)
        {
            const std::filesystem::path folder = root / std::to_string(number++);
            std::filesystem::create_directories(folder);
            std::ofstream(folder / kAdKitManifestName) << R"({"banner": {"image": "banner.png"}})";
            const std::string path = (folder / target.fileName).string();
            ASSERT_TRUE(PlacePlantedFile(path, special.kind, target.limit)) << special.name;
            AdKitSetFolder(folder.string());
            LogCapture log;
            AdKitAd ad;
            ad.loaded = true;
            EXPECT_TRUE(FinishesWithin(
                std::chrono::seconds(1), [&] { ad = AdKitLoadAd(kAdKitBanner); }, [&] { UnblockFifoReader(path); }))
                << target.name << ", " << special.name;
            EXPECT_FALSE(ad.loaded) << target.name << ", " << special.name;
            // A link in the folder is the ad kit's own refusal, before any read.
            const std::string refusal = special.kind == PlantedFile::kLinkToDevZero
                                            ? std::string(target.name) + " is a link"
                                            : "The file '" + path + "' is not read";
            EXPECT_TRUE(log.Contains(refusal))
                << target.name << ", " << special.name << ":\n"
                << log.Text();
        }
    AdKitSetFolder("");
    std::filesystem::remove_all(root);
}
