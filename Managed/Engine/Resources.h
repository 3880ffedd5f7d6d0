// MoxelEngine.Resources: assets of the build's resources folder by path.
//
//   ostrac::Ref<TextAsset> table = CastTo<TextAsset>(Resources::Load("texts/welcome"_str, TypeOf<TextAsset>()));
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class Resources
{
public:
    // The first asset stored under the path (letter case ignored) that is
    // an Object; null when there is none.
    static ostrac::Ref<Object> Load(const ostrac::Ref<ostrac::String>& path);
    // The first that is of the type or derives from it, or, stored as a game
    // object, its first component of the type; null when none. A null type
    // raises the null-reference exception.
    static ostrac::Ref<Object> Load(const ostrac::Ref<ostrac::String>& path, ostrac::Object* systemTypeInstance);
    // Every engine object of the type, loaded assets included.
    static ostrac::Ref<ostrac::ArrayBase> FindObjectsOfTypeAll(ostrac::Object* type);
};
}  // namespace MoxelEngine
