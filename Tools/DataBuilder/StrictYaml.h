// Loads content text with the YAML library, refusing what the library
// accepts silently but content must not hold: duplicate keys (the library
// keeps one), a second document (it keeps the first), anchors, aliases and
// tags (a value must mean what it says where it stands), but for the binary
// tag of a scalar, in which a block of bytes (a font file) is one text.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

inline constexpr const char* kBinaryTag = "tag:yaml.org,2002:binary";

// False, with every problem reported at its place, when the text is not
// YAML or holds any of the refused forms.
bool LoadStrictYaml(const std::string& fileName, const std::string& text, YAML::Node& root);
