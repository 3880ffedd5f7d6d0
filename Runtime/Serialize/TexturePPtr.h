// PPtr<Texture>'s and PPtr<Texture2D>'s stored type names, for references to textures held by areas
// that do not see the texture classes.
#pragma once

#include "Runtime/Serialize/PPtr.h"

class Texture;
template <> inline const char* PPtr<Texture>::GetTypeString() { return "PPtr<Texture>"; }
class Texture2D;
template <>
inline const char* PPtr<Texture2D>::GetTypeString()
{
    return "PPtr<Texture2D>";
}
