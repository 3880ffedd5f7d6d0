/*
 * Serves ads and network settings from a local folder described by a JSON manifest. AdKitLoadAd
 * goes from the folder to the manifest entry, then to the image's bytes and decoded pixels, and
 * turns a failure at any step into an ad with an error text. AdKitLoadNetworks reads the same
 * manifest for its "networks" object. The folder setting is the state shared between calls, kept
 * under a mutex; the manifest is read afresh on each load, so a changed file takes effect at the
 * next one.
 */
#include "Platform/AdKit/AdKitInventory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Host/BoundedFileRead.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageLoading.h"

const char* const kAdKitManifestName = "ads.json";
const char* const kAdKitNoInventory = "No ad inventory";

namespace
{
// Larger files are not ads: refused before they are read whole.
constexpr size_t kMaxAdManifestBytes = 64 * 1024;
constexpr size_t kMaxAdImageBytes = 16 * 1024 * 1024;
// Ads are small pictures; a bigger one is refused from its header.
constexpr int kMaxAdImageDimension = 4096;

// Indexed by AdKitKind, so the order must follow the enum. The assertion ties the count to the
// last kind's value: 2 + 1 = 3 keys.
const char* const kAdKindKeys[] = {"banner", "mediumRectangle", "interstitial"};
static_assert(std::size(kAdKindKeys) == kAdKitInterstitial + 1);

// A file of the ad folder by its plain name. A link there may point
// anywhere, so it is refused (named by `what`, never by the outside name);
// the bounded read opens without following one, so a link put in place
// after the check is refused too.
bool ReadFolderFile(const std::string& folder, const std::string& name, size_t limit, const char* what,
                    std::string& bytes)
{
    const std::string path = folder + "/" + name;
    struct stat info;
    // Asks about the link itself, where stat would describe its target. If the query fails, for
    // example on a missing file, the read below decides the result.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    {
        LogError(FormatString("Ad folder %s: %s is a link; only the folder's own files are read", folder.c_str(), what)
                     .c_str());
        return false;
    }
    return ReadFileUpTo(path, limit, bytes, FileLinks::kRefuse);
}

// Guards the two values below. The flag tells a folder set to empty, which means no ads, from one
// not configured yet, which makes the first AdKitGetFolder read the environment.
std::mutex g_AdFolderMutex;
bool g_AdFolderSet = false;
std::string g_AdFolder;

AdKitAd FailedAd(const std::string& error)
{
    AdKitAd ad;
    ad.error = error;
    return ad;
}
}  // namespace

void AdKitSetFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_AdFolderMutex);
    g_AdFolder = folder;
    g_AdFolderSet = true;
}

// Returns a copy, so the lock is not held while files are read. The environment is asked once at
// most, and not at all if AdKitSetFolder came first.
std::string AdKitGetFolder()
{
    std::lock_guard<std::mutex> lock(g_AdFolderMutex);
    if (!g_AdFolderSet)
    {
        const char* configured = std::getenv("PELLMORA_AD_FOLDER");
        g_AdFolder = configured != nullptr ? configured : "";
        g_AdFolderSet = true;
    }
    return g_AdFolder;
}

// Refuses separators of both kinds and the two directory names, while dots inside a name are fine:
// "a..b.png" passes, "x/a.png" does not. A zero character is refused because the path is later
// used as a C string, which would end there.
bool AdKitIsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

namespace
{
// The manifest as a JSON object; discarded (logged) when it is none.
nlohmann::json ParseManifest(const std::string& manifestText)
{
    // With exceptions turned off, bad JSON comes back as a discarded value instead of being
    // thrown.
    nlohmann::json manifest = nlohmann::json::parse(manifestText, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object())
    {
        LogError(FormatString("Ad manifest %s is not a JSON object", kAdKitManifestName).c_str());
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return manifest;
}

// The folder's manifest text, or false when there is no folder or manifest.
bool ReadManifest(const std::string& folder, std::string& manifestText)
{
    return !folder.empty() && ReadFolderFile(folder, kAdKitManifestName, kMaxAdManifestBytes, "the manifest",
                                             manifestText);
}
}  // namespace

bool AdKitReadManifestEntry(const std::string& manifestText, AdKitKind kind, std::string& image, std::string& error)
{
    // The answer for each failure below that has no text of its own. It stays set on success too,
    // so callers must go by the return value.
    error = kAdKitNoInventory;
    // The kind indexes kAdKindKeys further down, so a value outside the enum has to stop here.
    if (kind < kAdKitBanner || kind > kAdKitInterstitial)
        return false;
    const nlohmann::json manifest = ParseManifest(manifestText);
    if (manifest.is_discarded())
        return false;
    const auto entry = manifest.find(kAdKindKeys[kind]);
    if (entry == manifest.end() || !entry->is_object())
        return false;
    // An "error" wins over an "image" in the same entry. One that is not a string still fails the
    // load, with the default text.
    const auto failure = entry->find("error");
    if (failure != entry->end())
    {
        if (failure->is_string())
            error = failure->get<std::string>();
        return false;
    }
    const auto name = entry->find("image");
    if (name == entry->end() || !name->is_string() || !AdKitIsPlainFileName(name->get<std::string>()))
    {
        LogError(FormatString("Ad manifest entry \"%s\" names no image file in the ad folder", kAdKindKeys[kind]).c_str());
        return false;
    }
    image = name->get<std::string>();
    return true;
}

AdKitAd AdKitLoadAd(AdKitKind kind)
{
    const std::string folder = AdKitGetFolder();
    if (kind < kAdKitBanner || kind > kAdKitInterstitial)
        return FailedAd(kAdKitNoInventory);
    std::string manifestText;
    if (!ReadManifest(folder, manifestText))
        return FailedAd(kAdKitNoInventory);
    std::string image;
    std::string error;
    if (!AdKitReadManifestEntry(manifestText, kind, image, error))
        return FailedAd(error);
    std::string bytes;
    if (!ReadFolderFile(folder, image, kMaxAdImageBytes, "an ad's image", bytes))
        return FailedAd("Ad image could not be read");
    Image decoded;
    // The largest side is passed along because a small compressed file can unfold into a very
    // large picture.
    if (!LoadImageFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded,
                             kMaxAdImageDimension))
        return FailedAd("Ad image could not be decoded");
    AdKitAd ad;
    ad.loaded = true;
    ad.width = decoded.GetWidth();
    ad.height = decoded.GetHeight();
    for (int y = 0; y < ad.height; ++y)
    {
        const uint8_t* row = decoded.GetRowPtr(y);
        // Copies exactly four bytes per pixel for each row, so the rows follow one another without
        // gaps: 320 by 50 gives 64,000 bytes.
        ad.rgba.insert(ad.rgba.end(), row, row + static_cast<size_t>(ad.width) * 4);
    }
    return ad;
}

std::string AdKitReadNetworksEntry(const std::string& manifestText)
{
    const nlohmann::json manifest = ParseManifest(manifestText);
    if (manifest.is_discarded())
        return "";
    // A manifest without "networks" is normal and gives empty text silently; one of the wrong type
    // is logged.
    const auto entry = manifest.find("networks");
    if (entry == manifest.end())
        return "";
    if (!entry->is_object())
    {
        LogError(FormatString("Ad manifest %s: \"networks\" is not a JSON object", kAdKitManifestName).c_str());
        return "";
    }
    // Written anew from the parsed value, so spacing and key order may differ from the file. An
    // empty object gives "{}", which callers can tell from the empty text of a missing one.
    return entry->dump();
}

std::string AdKitLoadNetworks()
{
    std::string manifestText;
    return ReadManifest(AdKitGetFolder(), manifestText) ? AdKitReadNetworksEntry(manifestText) : "";
}
