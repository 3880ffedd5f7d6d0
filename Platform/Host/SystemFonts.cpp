/*
 * Turns a font family name into the path of a font file by letting fontconfig choose its best
 * match and then checking that the match really carries that family. The library is started on the
 * first call with a name, and that outcome serves all later calls. Every failure ends in empty
 * text.
 */
#include "Platform/Host/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace
{
constexpr double kDescriptorSize = 12.0;

bool HasFamily(FcPattern* font, const char* family)
{
    FcChar8* candidate = nullptr;
    // A font can list several family names, so the index runs until fontconfig reports no further
    // value. The candidate text belongs to the pattern and is not freed here.
    for (int index = 0; FcPatternGetString(font, FC_FAMILY, index, &candidate) == FcResultMatch; ++index)
        if (FcStrCmpIgnoreCase(candidate, reinterpret_cast<const FcChar8*>(family)) == 0)
            return true;
    return false;
}
}  // namespace

std::string GetFontPathForName(const char* fontName)
{
    if (fontName == nullptr || fontName[0] == '\0')
        return std::string();
    // The process's current configuration, loaded once and released at exit.
    static const bool s_Loaded = [] {
        // Runs once even when threads make the first call together. A failed start is remembered
        // too, and later calls then return empty text.
        if (!FcInit())
            return false;
        std::atexit(&FcFini);
        return true;
    }();
    if (!s_Loaded)
        return std::string();
    // Null stands for fontconfig's current configuration in the calls below.
    FcConfig* config = nullptr;
    std::string path;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fontName));
    FcPatternAddDouble(pattern, FC_SIZE, kDescriptorSize);
    // The configuration's rules and then the defaults must complete the pattern before FcFontMatch
    // compares it with the installed fonts.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (font != nullptr && HasFamily(font, fontName) && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (font != nullptr)
        FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return path;
}
