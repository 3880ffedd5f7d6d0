// GUIPainter: where the GUI's drawing goes. Styles turn backgrounds and
// text into textured quads in GUI pixels (origin top left); the painter
// installed for the frame puts them on the current render target. With no
// painter installed, drawing does nothing (a GUI pass without graphics).
#pragma once

#include <cstdint>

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
