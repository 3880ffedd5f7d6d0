// Destroys the built-in textures a test made and forgets them, so the next
// use creates them again on the device current then.
#pragma once

#include <cstring>

#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"

inline void DestroyBuiltinTextures()
{
    InstanceIDList ids;
    Object::FindAllDerivedObjectIDs(Texture::kClassID, &ids, false);
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        if (object != nullptr && object->GetHideFlags() == 61 && std::strncmp(object->GetName(), "Moxel", 5) == 0)
            DestroySingleObject(object);
    }
    ResetBuiltinTextureState();
}
