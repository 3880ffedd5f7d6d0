#include "Runtime/GfxDevice/TextureIdMap.h"

#include <unordered_map>

namespace
{
constexpr size_t kInitialBuckets = 32;

std::unordered_map<TextureID, intptr_t>& Map()
{
    static std::unordered_map<TextureID, intptr_t> s_Map;
    return s_Map;
}
}  // namespace

void CreateTextureIdMap()
{
    Map().clear();
    Map().rehash(kInitialBuckets);
}

void DestroyTextureIdMap() { std::unordered_map<TextureID, intptr_t>().swap(Map()); }

void TextureIdMapSet(TextureID texture, intptr_t value) { Map()[texture] = value; }

void TextureIdMapRemove(TextureID texture) { Map().erase(texture); }

intptr_t TextureIdMapFind(TextureID texture)
{
    const auto found = Map().find(texture);
    return found != Map().end() ? found->second : 0;
}
