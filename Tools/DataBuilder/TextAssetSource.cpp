/*
 * Checks a text asset's one-key description, reads the content file it names and hands the bytes
 * to the asset. The asset is touched only after both the check and the read have succeeded, so a
 * refusal leaves it as it was.
 */
#include "Tools/DataBuilder/TextAssetSource.h"

#include <cstdint>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

bool IsFieldOfTextAssetText(const std::string& field) { return field == "m_Script"; }

bool FillTextAssetFromTextSource(const std::string& part, const YAML::Node& text, const std::string& contentFolder,
                                 TextAsset& asset)
{
    auto refuse = [&](const YAML::Node& at, const std::string& message) {
        // yaml-cpp throws when an absent node is asked for its mark, so a missing key is reported
        // at the description's place.
        ReportTextError(part, at.IsDefined() ? at.Mark() : text.Mark(), message);
        return false;
    };
    if (!text.IsMap() || text.size() != 1 || !text["source"].IsDefined())
        return refuse(text, FormatString("'%s' is {source: path}", kTextAssetTextKey));
    const YAML::Node source = text["source"];
    const std::string name = source.IsScalar() ? source.Scalar() : std::string();
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ReadNamedContentSource(contentFolder, name, bytes, problem))
        return refuse(source, problem);
    // The length goes along with the pointer, so the bytes need no terminator.
    asset.SetText(TextAsset::ScriptString(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}
