/*
 * Loads one text asset by its resource path and hands back its text, or raises instead of
 * returning when no such asset exists.
 */
#include "Managed/Game/Data/TextResource.h"

#include <string>

#include "Managed/Engine/Resources.h"
#include "Managed/Engine/TextAsset.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace bookstore
{
Ref<String> ReadTextResource(const Ref<String>& path)
{
    const Ref<TextAsset> asset = ostrac::CastTo<TextAsset>(Resources::Load(path, ostrac::TypeOf<TextAsset>()));
    // This test must precede text(), because asset may be null here.
    if (!MoxelEngine::Object::Exists(asset.Get()))
    {
        const std::string message = "The text resource '" + ostrac::Utf8(path) + "' is missing";
        ostrac::Raise<ostrac::FileNotFoundException>(message.c_str());
    }
    return asset->text();
}
}  // namespace bookstore
