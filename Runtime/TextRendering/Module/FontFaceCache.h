// The FreeType faces dynamic fonts draw their glyphs from: each font's cache
// of opened faces by family and style, the process-wide map of installed
// font files by family and style, the default fallback families, and the
// order in which faces are searched for a character.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

struct FT_FaceRec_;
class Font;

using FaceName = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFontId>>;

// Ordered by the name's bytes, then the style (FontStyle bits).
struct FaceKey
{
    FaceName name;
    int32_t style = 0;

    bool operator<(const FaceKey& other) const { return name != other.name ? name < other.name : style < other.style; }
};

// A font's opened faces; a key whose face did not open maps to null and is
// not tried again. The cache closes its faces.
class FaceCache
{
public:
    FaceCache() = default;
    FaceCache(const FaceCache&) = delete;
    FaceCache& operator=(const FaceCache&) = delete;
    ~FaceCache() { Clear(); }

    bool Empty() const { return m_Faces.empty(); }
    // True with the entry (which may be null) when the key is cached.
    bool Find(const FaceKey& key, FT_FaceRec_*& face) const;
    void Store(const FaceKey& key, FT_FaceRec_* face);
    // Closes every face.
    void Clear();

private:
    std::map<FaceKey, FT_FaceRec_*, std::less<FaceKey>,
             stl_allocator<std::pair<const FaceKey, FT_FaceRec_*>, kMemFontId>>
        m_Faces;
    // The font system the faces were opened under; faces of an older one
    // went with its library.
    int m_Generation = 0;
};

using FontNames = std::vector<FaceName, stl_allocator<FaceName, kMemFontId>>;

// Where an installed face lives.
struct SystemFontEntry
{
    FaceName path;
    int32_t faceIndex = 0;
    bool operator==(const SystemFontEntry& other) const = default;
};

// FontStyle bits of the face's own bold and italic.
int32_t StyleOfFace(const FT_FaceRec_& face);

// The font class's initialise and cleanup callbacks: the FreeType library,
// the installed-font map and the fallback names.
void InitFontSystem();
void CleanupFontSystem();

// "Arial", "Arial Unicode MS", ... in search order.
const FontNames& DefaultFallbackFontNames();
// A new key is entered; a key mapped elsewhere is taken over only by a face
// whose style name is the key's canonical one ("Regular", "Bold", "Italic",
// "Bold Italic").
void AddSystemFont(const FaceKey& key, const SystemFontEntry& entry, const char* styleName);
// Enters every scalable face of the file under its family and style.
void RegisterSystemFontFile(const char* path);
// The installed face of a key, or null.
const SystemFontEntry* FindSystemFont(const FaceKey& key);
// The key's installed face, opened and stored in the cache (null stored
// when it does not open); null without storing when nothing is installed
// under the key.
FT_FaceRec_* LoadSystemFace(FaceCache& cache, const FaceKey& key);

// The key in the cache, then in the cache of each of the font's fallback
// fonts, then installed.
FT_FaceRec_* FindFace(FaceCache& cache, const FaceKey& key, const Font& font);
// The key's face when it has a glyph for the code, else the plain style's.
FT_FaceRec_* FindFaceWithCharacter(FaceCache& cache, const FaceKey& key, const Font& font, uint32_t code);
// Through the font's names (and the key each name gives with " Bold" and
// " Italic" taken out as style bits), then the default fallback names.
FT_FaceRec_* FindFaceForCharacter(FaceCache& cache, const FontNames& names, const Font& font, int32_t style,
                                  uint32_t code);
