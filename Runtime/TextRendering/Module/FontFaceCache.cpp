// Face caches, installed fonts and the search for a face with a character.
#include "Runtime/TextRendering/Module/FontFaceCache.h"

#include <cstring>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/Host/SystemFonts.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/Module/Font.h"

namespace
{
// Finds an open FreeType face for a family name, style and character code, opening installed font
// files on demand. FindFaceForCharacter walks the candidate names; for each key FindFace asks the
// font's own cache, then its fallback fonts' caches, and last LoadSystemFace, which may register a
// file's faces before it opens one. Installed fonts, unresolved families and fallback names are
// shared by the whole process and made on first use, while an opened face belongs to the FaceCache
// that stored it.
struct FontSystemNames
{
    FontNames fallbacks;
    // Families the platform has no file for: installed fonts do not change
    // while the player runs, and asking again costs a search per glyph.
    std::set<FaceName, std::less<FaceName>, stl_allocator<FaceName, kMemFontId>> unresolvedFamilies;
    std::map<FaceKey, SystemFontEntry, std::less<FaceKey>,
             stl_allocator<std::pair<const FaceKey, SystemFontEntry>, kMemFontId>>
        systemFonts;
};

// Main thread only.
FontSystemNames*& Names()
{
    static FontSystemNames* names = nullptr;
    return names;
}

FontSystemNames& NamesMadeOnFirstUse()
{
    FontSystemNames*& names = Names();
    if (names == nullptr)
        names = LabelNewObject<FontSystemNames>(kMemFontId);
    return *names;
}

constexpr const char* kDefaultFallbackNames[] = {
    "Arial",
    "Arial Unicode MS",
    "Microsoft Sans Serif",
    "Microsoft YaHei",
    "Gulim",
    "MS Gothic",
    "Hiragino Kaku Gothic ProN",
    "Heiti TC",
    "AppleGothic",
    ".LastResort",
    "LastResort",
};

// The canonical style names, by FontStyle bits.
constexpr const char* kCanonicalStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
static_assert(std::size(kCanonicalStyleNames) == kStyleBoldAndItalic + 1, "a name for each style");

// The name with the first occurrence of the word taken out; whether there was one.
bool RemoveFirst(FaceName& name, const char* word)
{
    const size_t found = name.find(word);
    if (found == FaceName::npos)
        return false;
    name.erase(found, std::strlen(word));
    return true;
}
}  // namespace

int32_t StyleOfFace(const FT_FaceRec_& face)
{
    return ((face.style_flags & FT_STYLE_FLAG_BOLD) != 0 ? kStyleBold : 0) |
           ((face.style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? kStyleItalic : 0);
}

// The result and the face say different things: true with a null face means that the key was tried
// and did not open.
bool FaceCache::Find(const FaceKey& key, FT_FaceRec_*& face) const
{
    auto found = m_Faces.find(key);
    if (found == m_Faces.end())
        return false;
    face = found->second;
    return true;
}

void FaceCache::Store(const FaceKey& key, FT_FaceRec_* face)
{
    // The generation is taken with the first entry only, so a cache must be cleared before it is
    // filled under a new font system.
    if (m_Faces.empty())
        m_Generation = GetFontSystemGeneration();
    // A face already under the key is replaced without being closed, so callers store only after a
    // miss or into an empty cache.
    m_Faces[key] = face;
}

void FaceCache::Clear()
{
    // Closing a face whose library is gone would touch freed memory, so faces of an older
    // generation are only forgotten.
    if (m_Generation == GetFontSystemGeneration())
    {
        for (auto& [key, face] : m_Faces)
            if (face != nullptr)
                FT_Done_Face(face);
    }
    m_Faces.clear();
}

void InitFontSystem()
{
    InitFreeTypeLibrary();
    NamesMadeOnFirstUse();
}

void CleanupFontSystem()
{
    CleanupFreeTypeLibrary();
    FontSystemNames*& names = Names();
    if (names != nullptr)
        LabelDeleteObject(names, kMemFontId);
    // This is a reference to the static pointer, so nulling it lets the next use make a new
    // object.
    names = nullptr;
}

const FontNames& DefaultFallbackFontNames()
{
    FontNames& names = NamesMadeOnFirstUse().fallbacks;
    if (names.empty())
        names.assign(std::begin(kDefaultFallbackNames), std::end(kDefaultFallbackNames));
    return names;
}

void AddSystemFont(const FaceKey& key, const SystemFontEntry& entry, const char* styleName)
{
    auto& fonts = NamesMadeOnFirstUse().systemFonts;
    auto [place, inserted] = fonts.emplace(key, entry);
    if (inserted || place->second == entry)
        return;
    // Several faces of a family can share a key. For style 0 a "Light" face entered first gives
    // way to a later "Regular" one, but not the other way round. The range check keeps the style
    // inside the table.
    const bool canonical = key.style >= 0 && key.style <= kStyleBoldAndItalic && styleName != nullptr &&
                           std::strcmp(styleName, kCanonicalStyleNames[key.style]) == 0;
    if (canonical)
        place->second = entry;
}

void RegisterSystemFontFile(const char* path)
{
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return;
    // The count is known only once a face is open, so the loop starts at one and takes the real
    // number from face 0: a collection of three then runs for indices 0, 1 and 2.
    FT_Long faceCount = 1;
    for (FT_Long i = 0; i < faceCount; ++i)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, i, &face) != 0)
            continue;
        faceCount = face->num_faces;
        if (face->family_name != nullptr && FT_IS_SCALABLE(face))
        {
            FaceKey key{FaceName(face->family_name), StyleOfFace(*face)};
            SystemFontEntry entry{FaceName(path), static_cast<int32_t>(i)};
            AddSystemFont(key, entry, face->style_name != nullptr ? face->style_name : "");
        }
        FT_Done_Face(face);
    }
}

const SystemFontEntry* FindSystemFont(const FaceKey& key)
{
    auto& fonts = NamesMadeOnFirstUse().systemFonts;
    auto found = fonts.find(key);
    return found != fonts.end() ? &found->second : nullptr;
}

FT_FaceRec_* LoadSystemFace(FaceCache& cache, const FaceKey& key)
{
    const SystemFontEntry* entry = FindSystemFont(key);
    auto& unresolved = NamesMadeOnFirstUse().unresolvedFamilies;
    // The unresolved set holds family names without a style, so one failed platform search answers
    // for each style of that family.
    if (entry == nullptr && unresolved.count(key.name) == 0)
    {
        const std::string path = GetFontPathForName(key.name.c_str());
        if (path.empty())
            unresolved.insert(key.name);
        else
            RegisterSystemFontFile(path.c_str());
        entry = FindSystemFont(key);
    }
    if (entry == nullptr)
        return nullptr;
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, entry->path.c_str(), entry->faceIndex, &face) != 0)
        face = nullptr;
    cache.Store(key, face);
    return face;
}

FT_FaceRec_* FindFace(FaceCache& cache, const FaceKey& key, const Font& font)
{
    FT_FaceRec_* face = nullptr;
    if (cache.Find(key, face))
        return face;
    // Fallback fonts are only asked for faces they already have open. The first cache that knows
    // the key decides, even with a null entry. The face still belongs to the fallback's cache;
    // storing it in this one as well would close it twice.
    for (const PPtr<Font>& reference : font.GetFallbackFonts())
    {
        Font* fallback = GetFontByReference(reference);
        if (fallback != nullptr && fallback != &font && fallback->GetFaceCache().Find(key, face))
            return face;
    }
    return LoadSystemFace(cache, key);
}

FT_FaceRec_* FindFaceWithCharacter(FaceCache& cache, const FaceKey& key, const Font& font, uint32_t code)
{
    FT_FaceRec_* face = FindFace(cache, key, font);
    // FreeType gives glyph index 0 for a character the face does not map, so an open face alone is
    // not enough.
    if (face != nullptr && FT_Get_Char_Index(face, code) != 0)
        return face;
    if (key.style == 0)
        return nullptr;
    face = FindFace(cache, FaceKey{key.name, 0}, font);
    return face != nullptr && FT_Get_Char_Index(face, code) != 0 ? face : nullptr;
}

FT_FaceRec_* FindFaceForCharacter(FaceCache& cache, const FontNames& names, const Font& font, int32_t style,
                                  uint32_t code)
{
    for (const FaceName& name : names)
    {
        if (FT_FaceRec_* face = FindFaceWithCharacter(cache, FaceKey{name, style}, font, code))
            return face;
        // With style 0, "Arial Bold Italic" is first searched as a family of that name, then as
        // "Arial" with both style bits set. Bits the caller asked for stay set.
        FaceKey derived{name, style};
        if (RemoveFirst(derived.name, " Bold"))
            derived.style |= kStyleBold;
        if (RemoveFirst(derived.name, " Italic"))
            derived.style |= kStyleItalic;
        if (FT_FaceRec_* face = FindFaceWithCharacter(cache, derived, font, code))
            return face;
    }
    for (const FaceName& name : DefaultFallbackFontNames())
        if (FT_FaceRec_* face = FindFaceWithCharacter(cache, FaceKey{name, style}, font, code))
            return face;
    return nullptr;
}
