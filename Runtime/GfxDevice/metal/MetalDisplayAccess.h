// What callers outside the Metal device reach of it without naming the
// device class: the display's command queue, the open frame's command
// buffer and the placeholder texture.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MetalCommandBuffer;
class MetalCommandQueue;

// The main display's command queue, which display frames open on; null
// until the display layer makes one.
void SetMetalDisplayCommandQueue(MetalCommandQueue* queue);
// The command buffer of the frame the current Metal device records; null
// when the current device is not Metal or no frame is open.
MetalCommandBuffer* GetCurrentMetalCommandBuffer();
// The current Metal device's placeholder texture under the texture ID; nothing on another device.
void BindMetalPlaceholderTexture(TextureID texture);
