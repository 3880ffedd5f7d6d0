// The Metal surfaces of one display: the layer's set-up, the drawable taken
// once per frame, an optional offscreen target at the rendering size, an
// optional multisample texture and separate depth and stencil textures;
// their engine wrappers; each frame's screenshot, copy to the screen and
// present. The operations mirror the OpenGL ES ones.
#pragma once

#include "Classes/Shell/Display/DisplaySurface.h"

void CreateSystemSurfaceMTL(MoxelDisplaySurfaceMTL* surface);
void DestroySystemSurfaceMTL(MoxelDisplaySurfaceMTL* surface);
void CreateTargetSurfaceMTL(MoxelDisplaySurfaceMTL* surface);
void DestroyTargetSurfaceMTL(MoxelDisplaySurfaceMTL* surface);
void CreateDepthBufferMTL(MoxelDisplaySurfaceMTL* surface);
void DestroyDepthBufferMTL(MoxelDisplaySurfaceMTL* surface);
void CreateEngineBuffersMTL(MoxelDisplaySurfaceMTL* surface);
void StartFrameMTL(MoxelDisplaySurfaceMTL* surface);
void PreparePresentMTL(MoxelDisplaySurfaceMTL* surface);
void PresentMTL(MoxelDisplaySurfaceMTL* surface);
void EndFrameMTL(MoxelDisplaySurfaceMTL* surface);
