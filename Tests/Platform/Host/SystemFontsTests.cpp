// Font files by exact family: the machine has DejaVu and nothing called
// anything else, which fontconfig would otherwise substitute.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/SystemFonts.h"

TEST(SystemFonts, FindsAnInstalledFamilyAndNothingForAnUnknownOne)
{
    const std::string dejaVu = GetSystemFontPath("DejaVu Sans");
    EXPECT_NE(std::string::npos, dejaVu.find("DejaVuSans")) << dejaVu;
    EXPECT_EQ(dejaVu, GetSystemFontPath("dejavu sans")) << "family names ignore letter case";
    const char* unknown[] = {"Pellmora Serif Nonexistent", "", nullptr};
    for (const char* name : unknown)
        EXPECT_EQ("", GetSystemFontPath(name)) << (name != nullptr ? name : "(null)");
}
