// GIDataFiles: where a scene's precomputed GI data lives and how each kind of
// file is read. A file is named after the hash of the data it holds, in a
// subfolder named by the hash's first two hex digits, with the kind as its
// extension; the kit's object kinds also carry the platform's data-layout tag
// ("iws.neo"). Every length a file states is checked against the bytes the
// file has left before anything is allocated.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/GIKit/KitDataObjects.h"
#include "Runtime/Support/Hash128.h"

class FileAccessor;

// The engine always asks for the running platform's layout.
constexpr int kRunningPlatformDataLayout = -1;

// The kit's data-layout tag of a platform index: -1 is the running platform.
const char* GetGIPlatformTag(int platformIndex);

// Extensions of the kinds; the kit's object kinds take the platform tag.
extern const char* const kGIInputWorkspaceExtension;
extern const char* const kGIVisibilityExtension;
extern const char* const kGIAlbedoWorkspaceExtension;
extern const char* const kGISystemCoreExtension;
extern const char* const kGINormalTextureExtension;
extern const char* const kGIClusterImageExtension;
extern const char* const kGIProbeSetCoreExtension;

// The optional blocks each kind's reader asks the kit for.
constexpr uint32_t kGIInputWorkspaceBlocks = 4;
constexpr uint32_t kGIAlbedoWorkspaceBlocks = 1;
constexpr uint32_t kGISystemCoreBlocks = 0;
constexpr uint32_t kGIProbeSetCoreBlocks = Enlighten::kAllOptionalBlocks;

// A system's visibility data: length bytes, 16-byte aligned, right after the record.
struct GIVisibilityData
{
    uint32_t length;
    void* bytes;
};

// One 32-bit texel per output texel, stored right after the record.
struct GINormalTexture
{
    int32_t width;
    int32_t height;
    uint32_t* texels;
};

// One cluster identifier per albedo texel; no values for an empty image.
struct GIClusterImage
{
    int32_t* values;
    int32_t width;
    int32_t height;
};

// "3f/3fa9...c2.rsc.neo": the subfolder, the 32 digits and the extension.
std::string MakeGIFileName(const Hash128& hash, const std::string& extension);

// Opens folder/name, or for a folder under "archive:/" the name in the
// "Lightmaps" folder two levels up; logs and answers false when neither opens.
bool OpenGIFile(FileAccessor& file, const std::string& folder, const std::string& name);

// Each answers null (the failure logged) when the file is missing or unreadable.
Enlighten::InputWorkspace* ReadInputWorkspace(const std::string& folder, const Hash128& hash);
GIVisibilityData* ReadVisibility(const std::string& folder, const Hash128& hash);
Enlighten::TextureAlbedoWorkspaceMaterialData* ReadAlbedoWorkspace(const std::string& folder, const Hash128& hash);
Enlighten::RadSystemCore* ReadSystemCore(const std::string& folder, const Hash128& hash);
GINormalTexture* ReadNormalTexture(const std::string& folder, const Hash128& hash);
GIClusterImage* ReadClusterImage(const std::string& folder, const Hash128& hash);
Enlighten::RadProbeSetCore* ReadProbeSetCore(const std::string& folder, const Hash128& hash);

// Null is ignored.
void ReleaseVisibility(GIVisibilityData* data);
void ReleaseNormalTexture(GINormalTexture* texture);
void ReleaseClusterImage(GIClusterImage* image);
