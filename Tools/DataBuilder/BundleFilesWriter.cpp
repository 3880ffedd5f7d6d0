/*
 * Copies the settings file, the device profile and the launch images from the content's bundle
 * folder into the target folder, running each through a reader before it is written. Each copy
 * loads the whole source into memory, hands those bytes to a check function and writes the same
 * bytes out, so what was checked is what lands. The steps run in a fixed order and the first
 * failure ends them, leaving the files already copied in place. The target folder must exist, as
 * nothing here creates it.
 */
#include "Tools/DataBuilder/BundleFilesWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/DeviceProfile.h"
#include "Runtime/Images/ImageLoading.h"

namespace
{
constexpr const char* kContentBundleFolder = "Bundle";
constexpr const char* kImageExtension = ".png";

// Binary mode keeps the bytes unchanged, which matters because PNG data takes this path too.
bool ReadText(const std::filesystem::path& path, std::string* text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream bytes;
    bytes << file.rdbuf();
    *text = bytes.str();
    return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// Returns false so that callers can report and return in one statement.
bool Fail(const std::filesystem::path& path, const std::string& reason)
{
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), reason.c_str());
    return false;
}

bool CopyChecked(const std::filesystem::path& source, const std::filesystem::path& target,
                 bool (*check)(const std::string& text, std::string* error))
{
    std::string text;
    if (!ReadText(source, &text))
        return Fail(source, "cannot be read");
    std::string error;
    // The check comes before the target is opened, so a refused source leaves an existing target
    // untouched.
    if (!check(text, &error))
        return Fail(source, error);
    return WriteText(target, text) || Fail(target, "cannot be written");
}

bool CheckBundleInfo(const std::string& text, std::string* error)
{
    DictionaryValue info;
    return ParseBundleInfo(text.data(), text.size(), &info, error);
}

bool CheckDeviceProfile(const std::string& text, std::string* error)
{
    const DeviceProfile profile = ParseDeviceProfile(text);
    // A 0 by 0 screen or an empty model is refused even when the text itself parses.
    if (profile.screenWidth > 0 && profile.screenHeight > 0 && !profile.model.empty())
        return true;
    *error = "needs a model and a screen size";
    return false;
}
// The splash decodes a launch image with the same decoder.
bool CheckLaunchImage(const std::string& text, std::string* error)
{
    // The decoded pixels are dropped; only the success of the decoding counts.
    Image decoded;
    if (DecodePNGImage(reinterpret_cast<const uint8_t*>(text.data()), text.size(), decoded))
        return true;
    *error = "is no PNG the splash can show";
    return false;
}

// The launch images, in name order so that a refusal is the same on every run.
bool CopyLaunchImages(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::vector<std::filesystem::path> images;
    std::error_code error;
    for (std::filesystem::directory_iterator it(source, error), end; !error && it != end; it.increment(error))
    {
        // The comparison is case-sensitive: "Default.png" is taken, "Default.PNG" is passed over.
        if (it->is_regular_file() && it->path().extension() == kImageExtension)
            images.push_back(it->path());
    }
    // A listing that broke off midway copies nothing. A folder without images is no error.
    if (error)
        return Fail(source, error.message());
    std::sort(images.begin(), images.end());
    for (const std::filesystem::path& image : images)
    {
        if (!CopyChecked(image, target / image.filename(), &CheckLaunchImage))
            return false;
    }
    return true;
}
}  // namespace

bool WriteBundleFiles(const std::string& contentFolder, const std::string& bundleFolder)
{
    const std::filesystem::path source = std::filesystem::path(contentFolder) / kContentBundleFolder;
    const std::filesystem::path target(bundleFolder);
    return CopyChecked(source / kBundleInfoFileName, target / kBundleInfoFileName, &CheckBundleInfo) &&
           CopyChecked(source / kDeviceProfileFileName, target / kDeviceProfileFileName, &CheckDeviceProfile) &&
           CopyLaunchImages(source, target);
}
