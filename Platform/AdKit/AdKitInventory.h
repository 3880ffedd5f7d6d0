// AdKitInventory: the ads the configured folder offers. The folder holds
// "ads.json", which names per kind of ad ("banner", "mediumRectangle",
// "interstitial") either the image file to show ({"image": "name.png"}) or
// the error its load fails with ({"error": "text"}), and under "networks"
// what the ad networks' layers answer (which network holds which ad, how a
// shown one ends). Without a folder, a manifest or an entry, a load fails
// with kAdKitNoInventory and no network holds an ad. Image names
// are plain file names inside the folder; the manifest cannot reach other
// paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum AdKitKind
{
    kAdKitBanner = 0,
    kAdKitMediumRectangle = 1,
    kAdKitInterstitial = 2,
};

extern const char* const kAdKitManifestName;
extern const char* const kAdKitNoInventory;

// One served ad: its image (RGBA32, rows top to bottom) when loaded, else
// the reason it failed.
struct AdKitAd
{
    bool loaded = false;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Empty: no ads. The first use without a configured folder reads
// PELLMORA_AD_FOLDER from the environment.
void AdKitSetFolder(const std::string& folder);
std::string AdKitGetFolder();

// Reads the manifest and the ad's image now (callers post the answer).
AdKitAd AdKitLoadAd(AdKitKind kind);

// What the manifest text says of one kind of ad: true with the image's file
// name, or false with the error its load fails with.
bool AdKitReadManifestEntry(const std::string& manifest, AdKitKind kind, std::string& image, std::string& error);

// The manifest's "networks" object as JSON text, or empty when the folder,
// the manifest or the entry is missing (or the entry is no object).
std::string AdKitLoadNetworks();
std::string AdKitReadNetworksEntry(const std::string& manifest);

// Whether the manifest's image name stays inside the folder.
bool AdKitIsPlainFileName(const std::string& name);
