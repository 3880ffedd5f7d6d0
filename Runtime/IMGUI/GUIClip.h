// GUIClip: the stack of nested clip regions GUI code places controls in (the
// screen, then each GUI window), and the GUI matrix. Applying the top region
// brings the current event's mouse into the region's local coordinates and,
// on a repaint, sets up the device projection (through the clip device
// installed from the renderer's side) and the clip texture matrix with
// which the GUI shaders cut everything outside the visible region.
#pragma once

#include <vector>

#include "Runtime/IMGUI/GUIEventData.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

inline Matrix4x4f IdentityMatrix()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// One region, in absolute GUI coordinates already cut by its parent.
struct GUIClipEntry
{
    Rectf physicalRect;
    // As pushed, in the parent's local coordinates.
    Rectf screenRect;
    // From physicalRect's origin to the local origin of the contents.
    Vector2f scrollOffset{0.0f, 0.0f};
    Vector2f accumulatedScrollOffset{0.0f, 0.0f};
    // Subtracted from physicalRect's position when mapping to device pixels.
    Vector2f renderOffset{0.0f, 0.0f};
};

struct GUIClipState
{
    // The innermost region last.
    std::vector<GUIClipEntry> stack;
    Matrix4x4f matrix = IdentityMatrix();
    Matrix4x4f inverseMatrix = IdentityMatrix();
    // The event's mouse at Begin, in screen GUI coordinates, and where it
    // was one delta before.
    Vector2f absoluteMousePosition{0.0f, 0.0f};
    Vector2f previousMousePosition{0.0f, 0.0f};
    // The top region's visible part in its local coordinates.
    Rectf visibleRect;
    bool mouseInClip = false;
};

// Where a repaint's device set-up goes. The GUI stands below the cameras
// and the render targets, so the side that draws installs one; with none,
// a repaint sets up nothing (a GUI pass without graphics).
class IGUIClipDevice
{
public:
    // Makes local points of the entry land on their pixels of the current
    // render target; false, with nothing set up, for a target without
    // pixels.
    virtual bool SetUpRepaint(const GUIClipState& state, const GUIClipEntry& entry) = 0;

protected:
    ~IGUIClipDevice() = default;
};

// Null uninstalls.
void SetGUIClipDevice(IGUIClipDevice* device);
IGUIClipDevice* GetGUIClipDevice();

namespace GUIClip
{
// Starts a pass: identity matrix, the stack holding only the screen region.
void Begin(GUIEventData& event);
// Pops the region Begin pushed, reporting unbalanced pushes and pops, and
// gives the event its screen mouse back.
void End(GUIEventData& event);
// A region at screenRect in the current local coordinates.
void Push(GUIEventData& event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
          bool resetOffset);
void Pop(GUIEventData& event);
// An invertible matrix becomes the GUI matrix; a singular one is refused.
void SetMatrix(GUIEventData& event, const Matrix4x4f& matrix);
// After an exception in GUI code.
void Clear();
// A point in screen GUI coordinates in the top region's local ones.
Vector2f Unclip(const Vector2f& point);
// The reverse: a point in the top region's local coordinates in screen GUI
// coordinates; unchanged outside a pass.
Vector2f Clip(const Vector2f& point);
// Cuts a local rectangle to the top region's visible part; false when
// nothing of it is visible. Everything passes outside a pass.
bool CutToVisible(Rectf& rect);
// A point through a (projective) matrix; a point at infinity gives (0, 0).
Vector2f TransformPoint(const Matrix4x4f& matrix, const Vector2f& point);

// The matrix that maps rect onto the opaque 14 pixels of the clip texture.
// False for an empty rect: nothing in it can show, and the matrix sends
// everything to the texture's transparent border.
bool CalculateClipTextureMatrix(const Rectf& rect, Matrix4x4f& matrix);
// Stores that matrix as the device's `_GUIClipTextureMatrix`; the answer
// is CalculateClipTextureMatrix's.
bool SetClipTextureMatrix(const Rectf& rect);
}  // namespace GUIClip
