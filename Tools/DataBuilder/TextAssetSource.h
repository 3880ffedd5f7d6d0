// Text assets whose text is a file of the content folder (the game's XML
// tables, templates and text sheets), in place of the inline m_Script:
//   text: {source: Config/NpcStageConfig.xml}
// The file's bytes become the asset's text as they are.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class TextAsset;

// The object key that holds the description.
inline constexpr const char* kTextAssetTextKey = "text";

// The asset's fields the description replaces.
bool IsFieldOfTextAssetText(const std::string& field);

// Reads the source into the asset; false, reported with the description's
// place in the content file, when it is not {source: path} naming a file
// inside the content folder that can be read.
bool FillTextAssetFromTextSource(const std::string& part, const YAML::Node& text, const std::string& contentFolder,
                                 TextAsset& asset);
