// The installed video texture interface.
#include "Runtime/Audio/VideoTextureHooks.h"

namespace
{
IVideoTextures* g_VideoTextures = nullptr;
}  // namespace

void SetVideoTextureHooks(IVideoTextures* videoTextures) { g_VideoTextures = videoTextures; }

IVideoTextures* GetVideoTextureHooks() { return g_VideoTextures; }
