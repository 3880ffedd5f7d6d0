// MoxelEngine.RectOffset: the four edge distances of a GUI rectangle. It
// owns a native offset when made by a constructor, or stands for one of a
// style's offsets (m_SourceStyle set), which the style owns.
#pragma once

#include <cstdint>

#include "Managed/Engine/Rect.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class GUIStyle;

class RectOffset : public ostrac::Object
{
public:
    // A zeroed native offset of its own.
    static ostrac::Ref<RectOffset> Create();
    // The constructor's native half: a zeroed offset of its own.
    void Init();
    // The style's offset at `source`, kept alive by keeping the style.
    static ostrac::Ref<RectOffset> Create(GUIStyle* sourceStyle, void* source);
    static ostrac::Ref<RectOffset> Create(int32_t left, int32_t right, int32_t top, int32_t bottom);
    // Frees the native offset only when it owns it.
    void Finalize();

    int32_t left() const;
    void set_left(int32_t value);
    int32_t right() const;
    void set_right(int32_t value);
    int32_t top() const;
    void set_top(int32_t value);
    int32_t bottom() const;
    void set_bottom(int32_t value);
    int32_t horizontal() const;
    int32_t vertical() const;
    // The rectangle shrunk by the offsets.
    Rect Remove(Rect rect) const;
    // "RectOffset (l:1 r:2 t:3 b:4)"
    ostrac::Ref<ostrac::String> ToString() const;

    void* m_Ptr = nullptr;
    ostrac::Ref<GUIStyle> m_SourceStyle;
};
}  // namespace MoxelEngine
