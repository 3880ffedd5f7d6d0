// The LayerMask bindings over the tag manager.
#include "Runtime/Player/PlayerBindings.h"

#include "Runtime/InternalCalls/LayerMaskCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Objects/TagManager.h"

namespace
{
constexpr int32_t kNoLayer = -1;

// A layer outside 0..31 logs "Layer index out of bounds" and gives "".
ScriptingStringRef LayerToName(int32_t layer)
{
    const TagManager* tags = GetTagManager();
    return CreateScriptingString(tags != nullptr ? tags->LayerToString(layer) : "");
}

int32_t NameToLayer(ScriptingStringPtr layerName)
{
    const TagManager* tags = GetTagManager();
    return tags != nullptr ? tags->StringToLayer(ICallString{layerName}.ToUTF8().c_str()) : kNoLayer;
}
}  // namespace

void RegisterLayerMaskBindings()
{
    RegisterBinding(Calls::LayerMask::LayerToName, &LayerToName);
    RegisterBinding(Calls::LayerMask::NameToLayer, &NameToLayer);
}
