/*
 * Creates and frees surface records under one memory label, and turns an existing record into a
 * dummy.
 */
#include "Runtime/GfxDevice/RenderSurface.h"

#include "Runtime/Memory/LabelAllocation.h"

void ResetToDummySurface(RenderSurfaceBase& surface, bool color, const RenderSurfaceDesc& desc)
{
    // Assigning a fresh record drops the texture and native handles without freeing them, so their
    // owner must release them first.
    surface = RenderSurfaceBase();
    surface.width = static_cast<int>(desc.width);
    surface.height = static_cast<int>(desc.height);
    surface.samples = desc.samples == 0 ? 1 : static_cast<int>(desc.samples);
    surface.descFlag = desc.flag;
    surface.colorSurface = color;
    surface.flags = kSurfaceNoMemory;
}

RenderSurfaceBase* NewRenderSurface() { return LabelNewObject<RenderSurfaceBase>(kMemGfxDeviceId); }

void DeleteRenderSurface(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        LabelDeleteObject(surface, kMemGfxDeviceId);
}
