// PPtr<Texture>'s stored type name, for references to textures held by areas
// that do not see the texture classes.
#pragma once

#include "Runtime/Serialize/PPtr.h"

class Texture;
template <> inline const char* PPtr<Texture>::GetTypeString() { return "PPtr<Texture>"; }
