// Fuzz target: the ad folder's manifest. The selector picks the kind of ad
// looked up. An entry is either an image name that stays inside the folder,
// or a failure with an error text; never both.
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Platform/AdKit/AdKitInventory.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string manifest(reinterpret_cast<const char*>(input.bytes), input.size);
    const auto kind = static_cast<AdKitKind>(input.selector % 3);
    std::string image;
    std::string error;
    if (AdKitReadManifestEntry(manifest, kind, image, error))
        FuzzCheck(AdKitIsPlainFileName(image));
    else
        FuzzCheck(image.empty());
}
