// Loads content text with the YAML library, refusing what the library
// accepts silently but content must not hold: duplicate keys (the library
// keeps one), a second document (it keeps the first), anchors, aliases and
// tags (a value must mean what it says where it stands).
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

// False, with every problem reported at its place, when the text is not
// YAML or holds any of the refused forms.
bool LoadStrictYaml(const std::string& fileName, const std::string& text, YAML::Node& root);
