// The on-screen keyboard drawn over the game: before the main display
// presents, while the keyboard is up, its panel, the toolbar with the
// one-line field and Done and Cancel (or the multi-line text view) are
// painted over the frame in the system framebuffer through the GUI painter,
// text with the built-in font. Nothing is drawn while it is down.
#pragma once

#include <string>

#include "Classes/Shell/Keyboard/KeyboardOverlay.h"

class IGUIPainter;
struct MoxelDisplaySurfaceGLES;

// What the panel says; the host's own keyboard does the typing.
inline constexpr const char* kKeyboardPanelLabel = "Type on your keyboard";
// Each character of secure text is shown as this bullet.
inline constexpr const char* kSecureTextBullet = "\xE2\x80\xA2";

// The text the field or view shows for its text: bullets for secure entry.
std::string KeyboardShownText(const KeyboardControl& control, const std::string& text);

// Paints the layout into the painter, `scaleX` and `scaleY` pixels per point.
void PaintKeyboardOverlay(IGUIPainter& painter, const KeyboardOverlayLayout& layout, float scaleX, float scaleY);

// False when the keyboard is down or the surface cannot be drawn on.
bool DrawKeyboardOverSurfaceGLES(MoxelDisplaySurfaceGLES& surface);
