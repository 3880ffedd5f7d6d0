// TextMeshGenerator: a laid-out string kept as a hidden Mesh with the
// settings it was made with, its text rectangle and the pen position before
// every code unit. Every engine text user asks the one cache here for the
// entry of its text and settings; an identical request gets the same entry,
// and entries no request returned for more than five frames are purged at
// the start of a frame. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/EnumNames.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

class Font;
class Mesh;

enum TextAnchor : int32_t
{
    kUpperLeft = 0,
    kUpperCenter = 1,
    kUpperRight = 2,
    kMiddleLeft = 3,
    kMiddleCenter = 4,
    kMiddleRight = 5,
    kLowerLeft = 6,
    kLowerCenter = 7,
    kLowerRight = 8,
    // In a request: any anchor matches.
    kAnyAnchor = 9,
};
// By the names scripts give the anchors.
inline constexpr ostrac::EnumValueName kTextAnchorNames[] = {
    {"UpperLeft", kUpperLeft},   {"UpperCenter", kUpperCenter},   {"UpperRight", kUpperRight},
    {"MiddleLeft", kMiddleLeft}, {"MiddleCenter", kMiddleCenter}, {"MiddleRight", kMiddleRight},
    {"LowerLeft", kLowerLeft},   {"LowerCenter", kLowerCenter},   {"LowerRight", kLowerRight}};

// In a request: the alignment of the anchor's column.
inline constexpr int32_t kAlignmentOfAnchor = 3;

struct TextMeshRequest
{
    // Null: the built-in font.
    Font* font = nullptr;
    int32_t anchor = kUpperLeft;
    int32_t alignment = 0;
    bool richText = true;
    bool pixelCorrect = false;
    ColorRGBA32 color{255, 255, 255, 255};
    // 0 is the font's own size.
    int32_t fontSize = 0;
    // 0: no wrapping.
    float wrapWidth = 0.0f;
    float tabSize = 4.0f;
    float lineSpacing = 1.0f;
    int32_t fontStyle = 0;
};

class TextMeshGenerator
{
public:
    using Text = std::basic_string<char16_t, std::char_traits<char16_t>, stl_allocator<char16_t, kMemFontId>>;
    using Positions = std::vector<Vector2f, stl_allocator<Vector2f, kMemFontId>>;

    TextMeshGenerator(const char16_t* text, size_t length, int32_t fontID, const TextMeshRequest& request);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    Mesh* GetMesh() const { return m_Mesh; }
    const Rectf& GetRect() const { return m_Rect; }
    int32_t GetFontID() const { return m_Font; }
    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    // Where the text's origin goes inside a rectangle.
    Vector2f GetTextOffset(const Rectf& rect) const;
    // The pen before a code unit (clamped to the text), placed in a rectangle.
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    // The code unit whose cursor place is nearest a point in a rectangle.
    int32_t GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const;

private:
    friend TextMeshGenerator* GetTextMeshGenerator(const char16_t*, size_t, const TextMeshRequest&);
    bool Matches(const char16_t* text, size_t length, int32_t fontID, const TextMeshRequest& request) const;
    void Generate(Font& font);

    Mesh* m_Mesh = nullptr;
    int32_t m_Font = 0;
    Rectf m_Rect;
    int32_t m_Anchor = 0;
    bool m_PixelCorrect = false;
    float m_WrapWidth = 0.0f;
    int32_t m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_RichText = true;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color;
    Text m_Text;
    Positions m_CursorPositions;
    int32_t m_LastUsedFrame = 0;
};

// The cached entry for the text and settings, made when none matches; null
// only when no font is given and the built-in font cannot be loaded.
TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, size_t length, const TextMeshRequest& request);
// Destroys the entries no request returned for more than five frames.
void PurgeTextMeshGenerators();
// Destroys every entry.
void FlushTextMeshGenerators();
int GetTextMeshGeneratorCount();
// A UTF-8 text up to its first zero byte as the cache's requests take it;
// text that is not UTF-8 becomes empty.
using TextMeshRequestText = std::vector<char16_t, stl_allocator<char16_t, kMemTempAllocId>>;
TextMeshRequestText ToRequestText(const char* utf8);

// A new empty mesh, hidden and never saved, as the cache's entries and the
// text meshes keep their text in.
Mesh* CreateHiddenTextMesh();
