/*
 * Copies a property block into a temporary sheet, with textures looked up through a callback, and
 * hands that sheet to the device.
 */
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Texture.h"

TexEnvSource* ResolvePropertyBlockTexture(int32_t instanceID)
{
    // An ID that belongs to an object other than a texture gives null as well.
    Texture* texture = DynamicObjectCast<Texture>(Object::IDToPointer(instanceID));
    return texture != nullptr ? &texture->GetTexEnvSource() : nullptr;
}

void ApplyPropertyBlock(const ShaderPropertyBlock& block, GfxDevice& device)
{
    Shadrix::PropertySheet sheet;
    block.FillPropertySheet(sheet, &ResolvePropertyBlockTexture);
    device.ApplyShaderProperties(sheet);
}
