/*
 * Ties texture IDs to heap records by storing each record's pointer as an integer in the ID map.
 * The find and create functions hand out the pointer the map holds, so releasing or deleting an ID
 * leaves earlier pointers to its record dangling.
 */
#include "Runtime/GfxDevice/opengles/TextureGLES.h"

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

TextureGLES* FindTextureGLES(TextureID texture) { return reinterpret_cast<TextureGLES*>(TextureIdMapFind(texture)); }

TextureGLES* FindOrCreateTextureGLES(TextureID texture)
{
    if (TextureGLES* record = FindTextureGLES(texture))
        return record;
    // Allocated under the same label that ReleaseTextureGLES frees with; the two must stay paired.
    auto* record = LabelNewObject<TextureGLES>(kMemGfxDeviceId);
    TextureIdMapSet(texture, reinterpret_cast<intptr_t>(record));
    return record;
}

void ReleaseTextureGLES(TextureID texture)
{
    TextureGLES* record = FindTextureGLES(texture);
    if (record == nullptr)
        return;
    TextureIdMapRemove(texture);
    LabelDeleteObject(record, kMemGfxDeviceId);
}

void DeleteTextureGLES(GLDispatchGLES& dispatch, TextureID texture)
{
    TextureGLES* record = FindTextureGLES(texture);
    if (record == nullptr)
        return;
    // Copied out first, because the release below frees the record that holds it.
    uint32_t name = record->glName;
    ReleaseTextureGLES(texture);
    dispatch.DeleteTexture(name);
}

TextureGLES* FindOrCreateTextureWithNameGLES(GLDispatchGLES& dispatch, TextureID texture, int dimension)
{
    TextureGLES* record = FindOrCreateTextureGLES(texture);
    if (record->glName == 0)
    {
        record->glName = dispatch.CreateTexture(dimension);
        record->owned = true;
    }
    return record;
}

void RegisterNativeTextureGLES(GLDispatchGLES& dispatch, TextureID texture, uint32_t glName)
{
    TextureGLES* record = FindOrCreateTextureGLES(texture);
    // Registering the same name again deletes nothing: the texture stays alive and just passes to
    // its outside owner.
    if (record->owned && record->glName != glName)
        dispatch.DeleteTexture(record->glName);
    record->glName = glName;
    record->owned = false;
}
