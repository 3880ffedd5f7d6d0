// MoxelEngine.TextGenerator: lays text out through the engine's text
// generator (m_Ptr, owned from construction to Dispose or finalisation)
// and keeps the last string, settings and result, so an unchanged request
// costs no engine call. The vertex, character and line lists are filled
// from the engine when first asked for after a layout and reused.
#pragma once

#include <cstdint>

#include "Managed/Engine/Rect.h"
#include "Managed/Engine/TextGenerationSettings.h"
#include "Managed/Engine/UICharInfo.h"
#include "Managed/Engine/UILineInfo.h"
#include "Managed/Engine/UIVertex.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class TextGenerator : public ostrac::Object
{
public:
    static constexpr int32_t kDefaultCapacity = 50;

    static ostrac::Ref<TextGenerator> Create(int32_t initialCapacity = kDefaultCapacity);

    void Dispose();
    // Run by the runtime's finaliser: Dispose, whose exception then goes on.
    void Finalize();
    // The next Populate lays out whatever it is given.
    void Invalidate() { m_HasGenerated = false; }

    // The last result when the string and settings equal the last ones,
    // else a new layout. True when the layout succeeded.
    bool Populate(const ostrac::Ref<ostrac::String>& str, const TextGenerationSettings& settings);
    float GetPreferredWidth(const ostrac::Ref<ostrac::String>& str, TextGenerationSettings settings);
    float GetPreferredHeight(const ostrac::Ref<ostrac::String>& str, TextGenerationSettings settings);

    // The same list objects every time, filled for the current layout.
    ostrac::Ref<ostrac::List<UIVertex>> verts();
    ostrac::Ref<ostrac::List<UICharInfo>> characters();
    ostrac::Ref<ostrac::List<UILineInfo>> lines();
    // Fill the caller's list; the caches stay as they are.
    void GetVertices(ostrac::Object* vertices);
    void GetCharacters(ostrac::Object* characters);
    void GetLines(ostrac::Object* lines);

    int32_t characterCountVisible();
    Rect rectExtents();
    int32_t vertexCount();
    int32_t characterCount();
    int32_t lineCount();
    int32_t fontSizeUsedForBestFit();
    ostrac::Array<UIVertex> GetVerticesArray();
    ostrac::Array<UICharInfo> GetCharactersArray();
    ostrac::Array<UILineInfo> GetLinesArray();

    void* m_Ptr = nullptr;
    ostrac::Ref<ostrac::String> m_LastString;
    TextGenerationSettings m_LastSettings{};
    bool m_HasGenerated = false;
    bool m_LastValid = false;
    ostrac::Ref<ostrac::List<UIVertex>> m_Verts;
    ostrac::Ref<ostrac::List<UICharInfo>> m_Characters;
    ostrac::Ref<ostrac::List<UILineInfo>> m_Lines;
    bool m_CachedVerts = false;
    bool m_CachedCharacters = false;
    bool m_CachedLines = false;

private:
    bool PopulateAlways(ostrac::String* str, const TextGenerationSettings& settings);
    static TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    bool Populate_Internal(ostrac::String* str, const TextGenerationSettings& settings);
    // The settings' fields as the engine layout takes them, the colour by address.
    bool Populate_Internal_cpp(ostrac::String* str, const TextGenerationSettings& settings);
    void Init();
    void Dispose_cpp();
};
}  // namespace MoxelEngine
