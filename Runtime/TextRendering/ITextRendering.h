// ITextRendering: what the engine core and the immediate-mode GUI ask of
// the text-rendering module, which installs it with its create callback.
// Null while the module is not present; callers check first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

class Font;
class TextMeshGenerator;
struct TextMeshRequest;

namespace TextRendering
{
class ITextRendering
{
public:
    // The cached laid-out string of the text and settings; null without any font.
    virtual TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, size_t length,
                                                    const TextMeshRequest& request) = 0;
    // The pen before a code unit of the string placed in a rectangle.
    virtual Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) = 0;
    // The code unit under a point of the string placed in a rectangle.
    virtual int32_t GetCursorIndexAtPosition(const TextMeshGenerator& generator, const Rectf& rect, Vector2f point) = 0;
    // Destroys every cached laid-out string.
    virtual void FlushTextMeshGenerators() = 0;
    // How many code units fit into the width; -1 at a character without an advance.
    virtual int32_t GetCharacterIndexAtWidth(Font& font, const char16_t* text, int32_t count, int32_t size,
                                             int32_t style, float width) = 0;

protected:
    ~ITextRendering() = default;
};
}  // namespace TextRendering
