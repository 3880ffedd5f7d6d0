/*
 * Paints the keyboard layout over the finished surface with the engine's GUI painter.
 * DrawKeyboardOverSurfaceGLES takes the current layout, binds the system framebuffer in the
 * surface's context, works out the pixels per point of each axis, and binds the engine's own
 * target again afterwards. PaintKeyboardOverlay in between paints back to front, so later parts
 * cover earlier ones. Layout values stay in points until the Painting helper turns them into whole
 * pixels.
 */
#include "Classes/Shell/Keyboard/KeyboardOverlayGLES.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Classes/Shell/Views/GameViewSize.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUITextLayout.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"

namespace
{
const ColorRGBAf kPanelColor{0.82f, 0.84f, 0.87f, 1.0f};
const ColorRGBAf kBarColor{0.96f, 0.96f, 0.97f, 1.0f};
const ColorRGBAf kFieldBorderColor{0.70f, 0.70f, 0.74f, 1.0f};
const ColorRGBAf kFieldColor{1.0f, 1.0f, 1.0f, 1.0f};
const ColorRGBAf kTextColor{0.0f, 0.0f, 0.0f, 1.0f};
const ColorRGBAf kPlaceholderColor{0.55f, 0.55f, 0.58f, 1.0f};
// The input method's pending text: another colour, underlined.
const ColorRGBAf kCompositionColor{0.0f, 0.35f, 0.85f, 1.0f};
const ColorRGBAf kButtonColor{0.0f, 0.48f, 1.0f, 1.0f};
const ColorRGBAf kLabelColor{0.35f, 0.35f, 0.38f, 1.0f};

// Points.
constexpr float kFieldBorder = 1.0f;
constexpr float kTextInset = 6.0f;
constexpr float kButtonFontSize = 17.0f;
constexpr float kLabelFontSize = 15.0f;
constexpr float kUnderlineGap = 2.0f;
// The styles' alignments.
constexpr int32_t kMiddleLeft = 3;
constexpr int32_t kMiddleCenter = 4;
constexpr int32_t kUpperLeft = 0;

// The painter, scales and fill texture of one painting pass. It holds the painter by reference, so
// it must not outlive the call that made it. A `white` of 0 means there is no fill texture.
struct Painting
{
    IGUIPainter& painter;
    float scaleX;
    float scaleY;
    int32_t white;

    Rectf Pixels(const Rectf& points) const
    {
        return Rectf{std::round(points.x * scaleX), std::round(points.y * scaleY), std::round(points.width * scaleX),
                     std::round(points.height * scaleY)};
    }
    FontFace& Font(double points) const
    {
        // Scales by height alone and never asks for a size below one pixel: 17 points at a scale
        // of 2 give a 34-pixel face.
        return GetBuiltinFontFace(std::max(1, static_cast<int32_t>(std::lround(points * scaleY))));
    }
    void Fill(const Rectf& pixels, const ColorRGBAf& color) const
    {
        // Without the white texture the fills are skipped while the text is still painted.
        if (white == 0 || pixels.width <= 0.0f || pixels.height <= 0.0f)
            return;
        GUIQuad quad;
        quad.screen = pixels;
        quad.uv = Rectf{0.0f, 0.0f, 1.0f, 1.0f};
        quad.color = color;
        quad.textureInstanceID = white;
        painter.DrawQuad(quad);
    }
    void Label(const Rectf& points, std::string_view text, double fontSize, const ColorRGBAf& color) const
    {
        PaintGUIText(painter, Font(fontSize), Pixels(points), text, kMiddleCenter, false, color);
    }
};

float TextWidth(FontFace& face, std::string_view text) { return GUITextLayout(face, text, 0.0f).GetWidth(); }

// Where the text's longest tail that fits the width begins, so the field
// shows the end being typed, as a scrolled field would.
size_t TailThatFits(FontFace& face, std::string_view text, float width)
{
    // Adds up glyph advances from the end, one whole UTF-8 sequence at a time, so the result never
    // splits a character. With five one-byte letters of advance 10 and a width of 35, three fit
    // (30), a fourth would make 40, and the result is 2.
    float used = 0.0f;
    size_t start = text.size();
    while (start > 0)
    {
        size_t previous = start - 1;
        while (previous > 0 && (static_cast<unsigned char>(text[previous]) & 0xC0) == 0x80)
            --previous;
        // NextCodePoint moves the cursor it is given, so it gets a copy and `previous` keeps the
        // start of the character.
        size_t cursor = previous;
        const Glyph* glyph = face.GetGlyph(NextCodePoint(text, cursor));
        // A character without a glyph counts as zero width and does not stop the walk.
        const float advance = glyph != nullptr ? glyph->advance : 0.0f;
        if (used + advance > width)
            break;
        used += advance;
        start = previous;
    }
    return start;
}

void PaintField(const Painting& paint, const Rectf& frame, const KeyboardControl& field)
{
    const Rectf outer = paint.Pixels(frame);
    // A scale below a half would round the border away, so one pixel is the least.
    const float borderX = std::max(1.0f, std::round(kFieldBorder * paint.scaleX));
    const float borderY = std::max(1.0f, std::round(kFieldBorder * paint.scaleY));
    paint.Fill(outer, kFieldBorderColor);
    // Painted over the border colour and inset on each side, which leaves just the outline
    // showing.
    paint.Fill(Rectf{outer.x + borderX, outer.y + borderY, outer.width - 2.0f * borderX, outer.height - 2.0f * borderY},
               kFieldColor);
    const Rectf inner = paint.Pixels(
        Rectf{frame.x + kTextInset, frame.y, std::max(0.0f, frame.width - 2.0f * kTextInset), frame.height});
    FontFace& face = paint.Font(field.fontSize);
    // Text still being composed also replaces the placeholder, even before anything is committed.
    if (field.text.empty() && field.markedText.empty())
    {
        PaintGUIText(paint.painter, face, inner, field.placeholder, kMiddleLeft, false, kPlaceholderColor);
        return;
    }
    const std::string shown = KeyboardShownText(field, field.text);
    const std::string marked = KeyboardShownText(field, field.markedText);
    const std::string all = shown + marked;
    // Measured over committed and pending text together, so the end of the composition is what
    // stays in view.
    const size_t start = TailThatFits(face, all, inner.width);
    const std::string_view visible = std::string_view(all).substr(start);
    // Byte offset in the visible part where the pending text begins. With 10 committed bytes and a
    // start of 4 it is 6; with a start of 12 the committed text has scrolled out and it is 0.
    const size_t markedFrom = std::max(shown.size(), start) - start;
    PaintGUIText(paint.painter, face, inner, visible, kMiddleLeft, false, kTextColor, markedFrom, kCompositionColor);
    // With no pending text the offset equals the visible length, so no underline is drawn.
    if (markedFrom >= visible.size())
        return;
    // The pending text is underlined as far as it runs.
    const float left = inner.x + TextWidth(face, visible.substr(0, markedFrom));
    const float width = TextWidth(face, visible.substr(markedFrom));
    // Repeats the vertical centring to find the baseline. In a box 30 high, a line height of 20
    // and an ascent of 16 put the baseline at 5 + 16 = 21, and at a scale of 1 the underline
    // starts at 23.
    const float lineTop = inner.y + std::floor((inner.height - face.GetLineHeight()) * 0.5f);
    const float baseline = std::round(lineTop + face.GetAscent());
    paint.Fill(Rectf{std::round(left), baseline + std::round(kUnderlineGap * paint.scaleY), std::round(width),
                     std::max(1.0f, std::round(paint.scaleY))},
               kCompositionColor);
}

void PaintTextView(const Painting& paint, const Rectf& frame, const KeyboardControl& view)
{
    paint.Fill(paint.Pixels(frame), kFieldColor);
    const Rectf inner = paint.Pixels(Rectf{frame.x + kTextInset, frame.y + kTextInset,
                                           std::max(0.0f, frame.width - 2.0f * kTextInset),
                                           std::max(0.0f, frame.height - 2.0f * kTextInset)});
    const std::string shown = KeyboardShownText(view, view.text);
    const std::string all = shown + KeyboardShownText(view, view.markedText);
    // The byte length of the committed part marks where the pending colour takes over. It is taken
    // after bullets have replaced the text, so the offset also fits a secure control.
    PaintGUIText(paint.painter, paint.Font(view.fontSize), inner, all, kUpperLeft, true, kTextColor, shown.size(),
                 kCompositionColor);
}

// The game view's size in points, when it has one.
bool GameViewSize(float& width, float& height)
{
    // The size is used as a divisor for the scales, so a zero width or height has to be refused
    // here.
    return GetGameViewSize(width, height) && width > 0.0f && height > 0.0f;
}
}  // namespace

std::string KeyboardShownText(const KeyboardControl& control, const std::string& text)
{
    if (!control.secureTextEntry)
        return text;
    std::string bullets;
    size_t cursor = 0;
    while (cursor < text.size())
    {
        // Called for its step alone: it moves the cursor past one code point, so there is one
        // bullet per character and not per byte. The three bytes of "a" and "é" give two bullets.
        NextCodePoint(text, cursor);
        bullets += kSecureTextBullet;
    }
    return bullets;
}

void PaintKeyboardOverlay(IGUIPainter& painter, const KeyboardOverlayLayout& layout, float scaleX, float scaleY)
{
    if (!layout.visible)
        return;
    const Texture2D* white = GetBuiltinWhiteTexture();
    const Painting paint{painter, scaleX, scaleY, white != nullptr ? white->GetInstanceID() : 0};
    // The text view reaches under the keyboard, which covers it.
    if (layout.input != nullptr && layout.textView.width > 0.0f)
        PaintTextView(paint, layout.textView, *layout.input);
    paint.Fill(paint.Pixels(layout.panel), kPanelColor);
    // Keeps the label clear of a bar lying on the panel: with the panel at y = 200 and a 48-point
    // bar on it, the label starts at 248. A one-line bar ends at the panel's top, so the label
    // starts at 200.
    const float barBottom = layout.bar.height > 0.0f ? layout.bar.y + layout.bar.height : layout.panel.y;
    const float labelTop = std::max(layout.panel.y, barBottom);
    paint.Label(Rectf{layout.panel.x, labelTop, layout.panel.width, layout.panel.y + layout.panel.height - labelTop},
                kKeyboardPanelLabel, kLabelFontSize, kLabelColor);
    // With the input hidden there is no bar, and the panel with its label is all that is painted.
    if (layout.bar.width <= 0.0f || layout.bar.height <= 0.0f)
        return;
    paint.Fill(paint.Pixels(layout.bar), kBarColor);
    if (layout.input != nullptr && layout.field.width > 0.0f)
        PaintField(paint, layout.field, *layout.input);
    paint.Label(layout.done, "Done", kButtonFontSize, kButtonColor);
    paint.Label(layout.cancel, "Cancel", kButtonFontSize, kButtonColor);
}

bool DrawKeyboardOverSurfaceGLES(MoxelDisplaySurfaceGLES& surface)
{
    const KeyboardOverlayLayout layout = LayOutKeyboardOverlay(KeyboardDelegate::Existing());
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    if (!layout.visible || GetGfxDeviceUnchecked() == nullptr || surface.systemFramebuffer == 0 ||
        !GameViewSize(viewWidth, viewHeight))
        return false;
    // The wrappers of the system framebuffer: its own when the engine draws
    // elsewhere, else the engine's, which then is the system framebuffer.
    const bool ownSystemBuffers = surface.systemColorBuffer != nullptr;
    RenderSurfaceBase* color = ownSystemBuffers ? surface.systemColorBuffer : surface.engineColorSurface;
    RenderSurfaceBase* depth = ownSystemBuffers ? surface.systemDepthBuffer : surface.engineDepthSurface;
    if (color == nullptr)
        return false;
    // Stays in force to the end of the function, so both target switches and the painting happen
    // in the surface's context.
    EAGLContextScope scope(surface.context);
    EngineBindRenderTarget(color, depth);
    bool drawn = false;
    {
        // The inner block ends the paint scope before the engine's target is bound again below.
        GUIDevicePaintScope paintScope;
        if (IGUIPainter* painter = GetGUIPainter())
        {
            // Pixels per point, taken for each axis: a surface 960 pixels wide over a view of 480
            // points gives 2.
            PaintKeyboardOverlay(*painter, layout, static_cast<float>(surface.systemSurfaceWidth) / viewWidth,
                                 static_cast<float>(surface.systemSurfaceHeight) / viewHeight);
            drawn = true;
        }
    }
    // The engine goes on drawing where it did.
    EngineBindRenderTarget(surface.engineColorSurface, surface.engineDepthSurface);
    // False when there was no painter, although the targets were switched and put back.
    return drawn;
}
