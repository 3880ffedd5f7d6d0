// Font files by exact family: the machine has DejaVu and nothing called
// anything else, which fontconfig would otherwise substitute.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/SystemFonts.h"

TEST(SystemFonts, FindsAnInstalledFamilyAndNothingForAnUnknownOne)
{
    const std::string dejaVu = GetFontPathForName("DejaVu Sans");
    EXPECT_NE(std::string::npos, dejaVu.find("DejaVuSans")) << dejaVu;
    EXPECT_EQ(dejaVu, GetFontPathForName("dejavu sans")) << "family names ignore letter case";
    // The fallback families fonts name by default are not installed here.
    const char* unknown[] = {"Pellmora Serif Nonexistent", "Arial", "Arial Unicode MS", "", nullptr};
    for (const char* name : unknown)
        EXPECT_EQ("", GetFontPathForName(name)) << (name != nullptr ? name : "(null)");
}
