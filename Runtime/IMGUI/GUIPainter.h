// GUIPainter: where the GUI's drawing goes. Styles turn backgrounds and
// text into textured quads in GUI pixels (origin top left); the painter
// installed for the frame puts them on the current render target. With no
// painter installed, drawing does nothing (a GUI pass without graphics).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Rect.h"

class FontFace;

struct GUIQuad
{
    Rectf screen;
    // Texture coordinates, 0 to 1, v down.
    Rectf uv;
    ColorRGBAf color;
    // A texture's instance ID, or 0 with `font` set: the font's glyph atlas,
    // whose texels are coverage for `color`.
    int32_t textureInstanceID = 0;
    const FontFace* font = nullptr;
};

class IGUIPainter
{
public:
    virtual void DrawQuad(const GUIQuad& quad) = 0;
    // The texture's size in texels; false for a texture it cannot use.
    virtual bool GetTextureSize(int32_t textureInstanceID, int32_t& width, int32_t& height) = 0;

protected:
    ~IGUIPainter() = default;
};

// Null uninstalls.
void SetGUIPainter(IGUIPainter* painter);
IGUIPainter* GetGUIPainter();

// Puts the text's glyphs on the painter inside the rectangle, placed by the
// styles' alignment (0 to 8: upper, middle, lower rows of left, centre,
// right) and wrapped at its width when asked; one face's atlas, one colour.
void PaintGUIText(IGUIPainter& painter, FontFace& face, const Rectf& rect, std::string_view text, int32_t alignment,
                  bool wordWrap, const ColorRGBAf& color);
// The same with the bytes from `tailFrom` on in another colour (text that
// is not final yet, say), laid out as one text.
void PaintGUIText(IGUIPainter& painter, FontFace& face, const Rectf& rect, std::string_view text, int32_t alignment,
                  bool wordWrap, const ColorRGBAf& color, size_t tailFrom, const ColorRGBAf& tailColor);
