// The clip stack's repaint set-up on the graphics device: the projection
// that puts a clip region's local GUI points on their pixels of the active
// render texture or the screen, and the clip texture the GUI shaders read.
#pragma once

#include "Runtime/IMGUI/GUIClip.h"

class Texture2D;

namespace GUIClip
{
// The projection under which local point v of the entry lands on pixel
// M(o + scrollOffset + v) of a W x H target (o the entry's rounded origin),
// y growing downwards, before any half-texel shift; false, matrix
// untouched, for a target without pixels.
bool CalculateProjection(const GUIClipState& state, const GUIClipEntry& entry, int targetWidth, int targetHeight,
                         Matrix4x4f& projection);
}  // namespace GUIClip

// Sets the current device's viewport to the whole target and its
// projection to CalculateProjection's, shifted by the device's half texel.
class GUIRendererClipDevice final : public IGUIClipDevice
{
public:
    bool SetUpRepaint(const GUIClipState& state, const GUIClipEntry& entry) override;
};

// The device the player's GUI passes use.
GUIRendererClipDevice& GetGUIRendererClipDevice();

// The 16 x 16 alpha texture "MoxelGUIClip": opaque inside a one-pixel
// transparent border, point filtered and clamped. Null when it cannot be made.
Texture2D* CreateGUIClipTexture();
