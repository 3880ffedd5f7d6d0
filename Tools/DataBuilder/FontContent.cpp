// A font's file copied from the installed family, and its kerning order.
#include "Tools/DataBuilder/FontContent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Platform/Host/SystemFonts.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

bool IsFieldOfFontFile(const std::string& field) { return field == "m_FontData"; }

bool FillFontFromFamily(const std::string& part, const YAML::Node& fontFile, Font& font)
{
    // The map test comes first because yaml-cpp throws when a plain scalar is subscripted. A
    // scalar 'fontFile' gets a null node here instead, and is refused below like a missing or
    // empty family.
    const YAML::Node family = fontFile.IsMap() ? fontFile["family"] : YAML::Node();
    if (!family.IsDefined() || !family.IsScalar() || family.Scalar().empty())
    {
        ReportTextError(part, fontFile.Mark(), "'fontFile' names no family: write {family: \"Family Name\"}");
        return false;
    }
    if (!font.IsDynamic())
    {
        ReportTextError(part, fontFile.Mark(), "'fontFile' belongs to a dynamic font (m_ConvertCase -2)");
        return false;
    }
    const std::string path = GetFontPathForName(family.Scalar().c_str());
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadContentSourceBytes(path, bytes))
    {
        ReportTextError(part, family.Mark(),
                        FormatString("no installed font has the family '%s'", family.Scalar().c_str()));
        return false;
    }
    // The bytes must be in the font before LoadFontData, and the name check below reads what that
    // load left. A refusal from here on leaves the font already changed.
    font.SetFontData(bytes.data(), bytes.size());
    font.LoadFontData();
    // Finding a file is not enough: the loaded face must put the requested family first among the
    // font's names, so a file that opens as some other family is refused.
    if (font.GetFontNames().empty() || font.GetFontNames()[0] != FaceName(family.Scalar().c_str()))
    {
        ReportTextError(
            part, family.Mark(),
            FormatString("the file of the family '%s' does not open as that family", family.Scalar().c_str()));
        return false;
    }
    return true;
}

bool OrderFontKerning(const std::string& part, const YAML::Node& object, Font& font)
{
    auto& entries = font.GetKerningValues().entries;
    const auto before = [](const FontKerningValues::Entry& a, const FontKerningValues::Entry& b) {
        return FontKerningValues::KeyBefore(a.first, b.first);
    };
    // Sorting brings entries with equal keys side by side, so one pass over neighbours finds any
    // clash. The stable sort keeps such entries in their given order for the report.
    std::stable_sort(entries.begin(), entries.end(), before);
    // Two entries are the same key when neither sorts before the other, even if their pairs
    // differ.
    const auto same = std::adjacent_find(entries.begin(), entries.end(),
                                         [&](const auto& a, const auto& b) { return !before(a, b) && !before(b, a); });
    if (same == entries.end())
        return true;
    ReportTextError(part, object["m_KerningValues"].Mark(),
                    FormatString("font '%s' kerns (%u, %u) and (%u, %u), which its lookup cannot tell apart: their "
                                 "low bytes agree",
                                 font.GetName(), same->first.first, same->first.second, (same + 1)->first.first,
                                 (same + 1)->first.second));
    return false;
}
