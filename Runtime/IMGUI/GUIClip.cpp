// The clip stack's pushes, pops and balance checks, the mouse in local
// coordinates, and the repaint's projection and clip texture matrix.
#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Numerics/MatrixInversion.h"

namespace
{
// Far enough out that nothing drawn on screen lies outside it.
constexpr float kTopLevelOrigin = -10000.0f;
// With the origin above, the base region runs from -10000 to 30000 on both axes.
constexpr float kTopLevelSize = 40000.0f;
// At or below this size a w counts as zero in TransformPoint, which then does not divide by it.
constexpr float kSingularW = 1e-7f;
// The clip texture's rectangle lies on its inner 14 of 16 pixels.
constexpr float kClipTextureBorder = 0.0625f;
constexpr float kClipTextureSpan = 0.875f;
// The middle of the transparent border pixel.
constexpr float kClipTextureOutside = 0.03125f;

IGUIClipDevice* g_ClipDevice = nullptr;

GUIClipState& State() { return GetGUIState().clipState; }

// The right and bottom edges are outside, so a point on the border of two adjoining regions
// belongs to only one of them.
bool Contains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// From screen to the top region's local coordinates: undo the GUI matrix, then take off the
// region's origin and its scroll. Without a region the result is (0, 0).
Vector2f UnclipWith(const GUIClipState& state, const Vector2f& point)
{
    if (state.stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = state.stack.back();
    const Vector2f local = GUIClip::TransformPoint(state.inverseMatrix, point);
    return local - Vector2f(top.physicalRect.x, top.physicalRect.y) - top.scrollOffset;
}

// Brings the event and the visible rectangle in line with the top entry. It must run after each
// change of the stack's top or of the matrix, and it starts from the stored absolute mouse
// position, so repeated calls do not add up.
void Apply(GUIClipState& state, GUIEventData& event)
{
    MOXEL_ASSERT_MSG(!state.stack.empty(), "a clip region is applied only while the stack holds one");
    const GUIClipEntry& entry = state.stack.back();
    event.mousePosition = UnclipWith(state, state.absoluteMousePosition);
    // The test is made with the matrix undone but before the origin and scroll are taken off, the
    // space physicalRect is in.
    state.mouseInClip =
        Contains(entry.physicalRect, GUIClip::TransformPoint(state.inverseMatrix, state.absoluteMousePosition));
    // A scroll wheel's delta is an amount, not a movement of the mouse.
    if (event.type != kGUIEventScrollWheel)
        event.delta = event.mousePosition - UnclipWith(state, state.previousMousePosition);
    // The visible part in local coordinates. A region whose first 20 units are cut off by its
    // parent has a scroll offset of -20, so its visible part starts at 20.
    state.visibleRect =
        Rectf{-entry.scrollOffset.x, -entry.scrollOffset.y, entry.physicalRect.width, entry.physicalRect.height};
    if (event.type != kGUIEventRepaint)
        return;
    if (g_ClipDevice != nullptr)
        g_ClipDevice->SetUpRepaint(state, entry);
    GUIClip::SetClipTextureMatrix(state.visibleRect);
}

// Per axis: where the pushed region starts, cut by its parent, and the
// scroll offset that keeps its contents in place.
void ClipAxis(float start, float end, float parentStart, float parentEnd, float pushedScroll, float& clippedStart,
              float& size, float& scroll)
{
    if (start >= parentStart)
    {
        scroll = pushedScroll;
        clippedStart = start;
    }
    else
    {
        // Example: a parent from 0 to 100 and a child from -20 to 30 with no scroll of its own
        // give a start of 0, a scroll of -20 and a size of 30. Local x = 20 then falls on 0, where
        // it would be without the cut.
        scroll = start - parentStart + pushedScroll;
        clippedStart = parentStart;
    }
    const float clippedEnd = std::min(end, parentEnd);
    // The max keeps the size at 0, not negative, for a region wholly outside its parent.
    size = std::max(clippedEnd, clippedStart) - clippedStart;
}
}  // namespace

void SetGUIClipDevice(IGUIClipDevice* device) { g_ClipDevice = device; }

IGUIClipDevice* GetGUIClipDevice() { return g_ClipDevice; }

namespace GUIClip
{
// Starts an event from a known state: identity matrix, and any regions left over from an earlier
// event dropped. The screen mouse position is stored first, because Apply overwrites the one in
// the event.
void Begin(GUIEventData& event)
{
    GUIClipState& state = State();
    state.absoluteMousePosition = event.mousePosition;
    state.previousMousePosition = event.mousePosition - event.delta;
    state.matrix.SetIdentity();
    state.inverseMatrix.SetIdentity();
    state.stack.clear();
    GUIClipEntry top;
    top.physicalRect = Rectf{kTopLevelOrigin, kTopLevelOrigin, kTopLevelSize, kTopLevelSize};
    top.screenRect = top.physicalRect;
    // Cancels the origin of -10000, so local coordinates in the base region equal screen
    // coordinates.
    top.scrollOffset = Vector2f(-kTopLevelOrigin, -kTopLevelOrigin);
    state.stack.push_back(top);
    Apply(state, event);
}

void End(GUIEventData& event)
{
    GUIClipState& state = State();
    // One entry, the base region, is the balanced case. Used and ignored events may end with more
    // entries unreported; only one is popped here, and the next Begin clears the rest.
    const bool quiet = state.stack.size() == 1 ||
                       (!state.stack.empty() && (event.type == kGUIEventIgnore || event.type == kGUIEventUsed));
    if (!quiet)
    {
        if (state.stack.empty())
        {
            LogError("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        LogError("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    state.stack.pop_back();
    event.mousePosition = state.absoluteMousePosition;
    // The previous position was stored as position minus delta, so this gives back the delta the
    // event came with.
    event.delta = state.absoluteMousePosition - state.previousMousePosition;
}

void Push(GUIEventData& event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
          bool resetOffset)
{
    GUIClipState& state = State();
    if (state.stack.empty())
    {
        LogError("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A reference into the stack's vector, which push_back may move, so everything needed from the
    // parent is read before that call.
    const GUIClipEntry& parent = state.stack.back();
    const Rectf& p = parent.physicalRect;
    // From the parent's local coordinates to physical ones. With a parent at 50 scrolled by -10, a
    // rectangle at 5 starts at 45 and is then cut to 50.
    const float ax = screenRect.x + p.x + parent.scrollOffset.x;
    const float ay = screenRect.y + p.y + parent.scrollOffset.y;
    GUIClipEntry entry;
    entry.screenRect = screenRect;
    ClipAxis(ax, ax + screenRect.width, p.x, p.x + p.width, scrollOffset.x, entry.physicalRect.x,
             entry.physicalRect.width, entry.scrollOffset.x);
    ClipAxis(ay, ay + screenRect.height, p.y, p.y + p.height, scrollOffset.y, entry.physicalRect.y,
             entry.physicalRect.height, entry.scrollOffset.y);
    entry.accumulatedScrollOffset = entry.scrollOffset + parent.accumulatedScrollOffset;
    // With resetOffset the parent's render offset is dropped and counting starts at the region's
    // own uncut origin: physical start plus scroll gives the same value whether or not the parent
    // cut it.
    entry.renderOffset = resetOffset
                             ? entry.scrollOffset + Vector2f(entry.physicalRect.x, entry.physicalRect.y) + renderOffset
                             : parent.renderOffset + renderOffset;
    state.stack.push_back(entry);
    Apply(state, event);
}

void Pop(GUIEventData& event)
{
    GUIClipState& state = State();
    // The base region is not popped here; End removes it.
    if (state.stack.size() < 2)
    {
        LogError("Invalid GUIClip stack popping");
        return;
    }
    state.stack.pop_back();
    Apply(state, event);
}

void SetMatrix(GUIEventData& event, const Matrix4x4f& matrix)
{
    GUIClipState& state = State();
    Matrix4x4f inverse;
    // Inverted before anything is stored, so a refused matrix leaves the old pair in place. Clip
    // uses the matrix and Unclip its inverse, and the two must always match.
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        LogError("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                 "by 0 on Z-axis?");
        return;
    }
    state.matrix = matrix;
    state.inverseMatrix = inverse;
    if (!state.stack.empty())
        Apply(state, event);
}

// The visible rectangle stays as it was, which is why CutToVisible looks at the stack before using
// it.
void Clear() { State().stack.clear(); }

Vector2f Unclip(const Vector2f& point) { return UnclipWith(State(), point); }

// The reverse of Unclip while a region is open: add scroll and origin, then apply the matrix. With
// an empty stack the point comes back unchanged.
Vector2f Clip(const Vector2f& point)
{
    const GUIClipState& state = State();
    if (state.stack.empty())
        return point;
    const GUIClipEntry& top = state.stack.back();
    return TransformPoint(state.matrix, point + Vector2f(top.physicalRect.x, top.physicalRect.y) + top.scrollOffset);
}

bool CutToVisible(Rectf& rect)
{
    const GUIClipState& state = State();
    if (state.stack.empty())
        return true;
    const Rectf& visible = state.visibleRect;
    const float left = std::max(rect.x, visible.x);
    const float top = std::max(rect.y, visible.y);
    const float right = std::min(rect.x + rect.width, visible.x + visible.width);
    const float bottom = std::min(rect.y + rect.height, visible.y + visible.height);
    // Rectangles that merely touch count as not visible, and rect is left unchanged then.
    if (right <= left || bottom <= top)
        return false;
    rect = Rectf{left, top, right - left, bottom - top};
    return true;
}

Vector2f TransformPoint(const Matrix4x4f& m, const Vector2f& point)
{
    const float x = m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 3);
    const float y = m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 3);
    const float w = m.Get(3, 0) * point.x + m.Get(3, 1) * point.y + m.Get(3, 3);
    // Written as a negated comparison so that a NaN w is caught too.
    if (!(std::fabs(w) > kSingularW))
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

bool CalculateClipTextureMatrix(const Rectf& rect, Matrix4x4f& matrix)
{
    matrix.SetIdentity();
    const bool visible = rect.width > 0.0f && rect.height > 0.0f;
    if (!visible)
    {
        // No scale and an offset into the border: finite, and transparent.
        matrix.Get(0, 0) = 0.0f;
        matrix.Get(1, 1) = 0.0f;
        matrix.Get(0, 3) = kClipTextureOutside;
        matrix.Get(1, 3) = kClipTextureOutside;
    }
    else
    {
        // For a rectangle at x = 10, 100 wide, the scale is 0.00875 and the offset 0.0625 - 0.0875
        // = -0.025, so x = 10 maps to 0.0625 and x = 110 to 0.9375, the edges of the inner 14
        // pixels.
        const float sx = kClipTextureSpan / rect.width;
        const float sy = kClipTextureSpan / rect.height;
        matrix.Get(0, 0) = sx;
        matrix.Get(1, 1) = sy;
        matrix.Get(0, 3) = kClipTextureBorder - rect.x * sx;
        matrix.Get(1, 3) = kClipTextureBorder - rect.y * sy;
    }
    // (x, y, z) maps to z = 1 whatever z was.
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(2, 3) = 1.0f;
    return visible;
}

bool SetClipTextureMatrix(const Rectf& rect)
{
    static int s_MatrixIndex = -1;
    // The index is kept between calls and looked up again only while it is negative.
    if (s_MatrixIndex < 0)
        FindBuiltinMatrix("_GUIClipTextureMatrix", &s_MatrixIndex);
    Matrix4x4f matrix;
    const bool visible = CalculateClipTextureMatrix(rect, matrix);
    if (s_MatrixIndex >= 0 && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetMatrix(s_MatrixIndex, matrix);
    return visible;
}
}  // namespace GUIClip
