// The managed half of TextGenerator: the one-entry layout cache, the
// settings a non-dynamic font cannot honour, and the internal calls.
#include "Managed/Engine/TextGenerator.h"

#include <algorithm>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Font.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TextGeneratorCalls.h"

namespace MoxelEngine
{

namespace
{
// Lays out strings through an engine generator and remembers the last request. Populate answers a
// repeated request from m_LastValid; otherwise PopulateAlways records the request, drops the three
// list caches, strips what the font cannot honour and calls the engine. The list accessors then
// fill their lists on first use, while counts and extents are asked of the engine each time.
// Results therefore belong to the latest layout, including one made by the preferred size methods.
constexpr int32_t kVerticesPerCharacter = 4;
// A starting capacity for the line list, not a limit on lines.
constexpr int32_t kInitialLineCapacity = 20;

// Ordinal equality; two nulls are equal.
bool SameString(const ostrac::String* a, const ostrac::String* b)
{
    // Null and an empty string differ here, so going from one to the other makes a new layout.
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->GetLength() != b->GetLength())
        return false;
    const char16_t* x = a->GetChars();
    const char16_t* y = b->GetChars();
    for (int32_t i = 0; i < a->GetLength(); ++i)
    {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

}  // namespace

ostrac::Ref<TextGenerator> TextGenerator::Create(int32_t initialCapacity)
{
    ostrac::Ref<TextGenerator> generator = ostrac::New<TextGenerator>();
    // Room for one character beyond the capacity: the default of 50 gives 204 vertices and 51
    // characters. The lists must exist before an accessor hands them to the engine.
    generator->m_Verts = ostrac::List<UIVertex>::Create((initialCapacity + 1) * kVerticesPerCharacter);
    generator->m_Characters = ostrac::List<UICharInfo>::Create(initialCapacity + 1);
    generator->m_Lines = ostrac::List<UILineInfo>::Create(kInitialLineCapacity);
    generator->Init();
    return generator;
}

void TextGenerator::Init() { Calls::TextGenerator::Init(this); }

void TextGenerator::Dispose_cpp() { Calls::TextGenerator::Dispose_cpp(this); }

void TextGenerator::Dispose() { Dispose_cpp(); }

// The engine generator goes back even when freeing it raised; the
// exception then goes on.
void TextGenerator::Finalize()
{
    try
    {
        Dispose();
    }
    catch (...)
    {
        m_Ptr = nullptr;
        throw;
    }
    m_Ptr = nullptr;
}

bool TextGenerator::Populate(const ostrac::Ref<ostrac::String>& str, const TextGenerationSettings& settings)
{
    // The flag is tested first because m_LastString starts as null and would otherwise match a
    // first request for null with default settings. A failed layout is remembered too: repeating
    // it returns false without another attempt until Invalidate is called.
    if (m_HasGenerated && SameString(str.Get(), m_LastString.Get()) && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(str.Get(), settings);
}

bool TextGenerator::PopulateAlways(ostrac::String* str, const TextGenerationSettings& settings)
{
    m_LastString = str;
    m_HasGenerated = true;
    // Only the flags are reset; the lists keep their old contents until an accessor refills them.
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    // The settings as requested are kept, not the validated ones. With a non-dynamic font and size
    // 14, storing the validated 0 would make each repeat compare 14 with 0, lay out again and log
    // the warning again.
    m_LastSettings = settings;
    const TextGenerationSettings validated = ValidatedSettings(settings);
    m_LastValid = Populate_Internal(str, validated);
    return m_LastValid;
}

TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    // A missing font counts as non-dynamic, and Exists must come first because the font is
    // dereferenced next. The parameter is a copy, so the changes below do not reach the caller.
    if (MoxelEngine::Object::Exists(settings.font.Get()) && settings.font->dynamic())
        return settings;
    // Size 0 and the normal style mean no override, so such settings pass without a warning.
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
    {
        Debug::LogWarning("Font size and style overrides are only supported for dynamic fonts.");
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit)
    {
        Debug::LogWarning("BestFit is only suppoerted for dynamic fonts.");
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

bool TextGenerator::Populate_Internal(ostrac::String* str, const TextGenerationSettings& settings)
{
    return Populate_Internal_cpp(str, settings);
}

bool TextGenerator::Populate_Internal_cpp(ostrac::String* str, const TextGenerationSettings& settings)
{
    // The call wants a non-const address, which the const settings cannot give, so a local copy is
    // passed.
    Color color = settings.color;
    // Several neighbouring arguments share a type, so a swap would compile unnoticed; note that
    // vertical overflow goes before horizontal.
    return Calls::TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(
        this, str, settings.font.Get(), &color, settings.fontSize, settings.scaleFactor, settings.lineSpacing,
        static_cast<int32_t>(settings.fontStyle), settings.richText, settings.resizeTextForBestFit,
        settings.resizeTextMinSize, settings.resizeTextMaxSize, static_cast<int32_t>(settings.verticalOverflow),
        static_cast<int32_t>(settings.horizontalOverflow), settings.updateBounds,
        static_cast<int32_t>(settings.textAnchor), settings.generationExtents.x, settings.generationExtents.y,
        settings.pivot.x, settings.pivot.y, settings.generateOutOfBounds);
}

float TextGenerator::GetPreferredWidth(const ostrac::Ref<ostrac::String>& str, TextGenerationSettings settings)
{
    // Bounds must be requested because the result is read from rectExtents. With both overflows
    // on, the width is not held to the extents. This layout replaces the remembered one, so a
    // caller who wants vertices for its own settings must call Populate again.
    settings.updateBounds = true;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(str, settings);
    return rectExtents().m_Width;
}

float TextGenerator::GetPreferredHeight(const ostrac::Ref<ostrac::String>& str, TextGenerationSettings settings)
{
    settings.updateBounds = true;
    // Horizontal overflow stays as the caller set it, so wrapping at the given width still counts
    // towards the height. Populate's result is not passed on.
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(str, settings);
    return rectExtents().m_Height;
}

ostrac::Ref<ostrac::List<UIVertex>> TextGenerator::verts()
{
    if (!m_CachedVerts)
    {
        GetVertices(m_Verts.Get());
        // Set after the fill, so if the call raises, the next access tries again. The same pattern
        // serves characters and lines.
        m_CachedVerts = true;
    }
    return m_Verts;
}

ostrac::Ref<ostrac::List<UICharInfo>> TextGenerator::characters()
{
    if (!m_CachedCharacters)
    {
        GetCharacters(m_Characters.Get());
        m_CachedCharacters = true;
    }
    return m_Characters;
}

ostrac::Ref<ostrac::List<UILineInfo>> TextGenerator::lines()
{
    if (!m_CachedLines)
    {
        GetLines(m_Lines.Get());
        m_CachedLines = true;
    }
    return m_Lines;
}

void TextGenerator::GetVertices(ostrac::Object* vertices) { Calls::TextGenerator::GetVerticesInternal(this, vertices); }

void TextGenerator::GetCharacters(ostrac::Object* characters)
{
    // Writes to whichever list is passed, so the cached flag is left to the accessor that owns the
    // list.
    Calls::TextGenerator::GetCharactersInternal(this, characters);
}

void TextGenerator::GetLines(ostrac::Object* lines) { Calls::TextGenerator::GetLinesInternal(this, lines); }

int32_t TextGenerator::characterCountVisible()
{
    // Answers without an engine call when there is no text, which also covers a generator that has
    // not laid anything out.
    if (!m_LastString || m_LastString->GetLength() == 0)
        return 0;
    // One quad's worth of vertices is left out of the count: 24 vertices give (24 - 4) / 4 = 5
    // characters. With no vertices this is -1, which the max turns into 0, and the min keeps the
    // result within the string's length.
    const int32_t quads = (vertexCount() - kVerticesPerCharacter) / kVerticesPerCharacter;
    return std::min(m_LastString->GetLength(), std::max(0, quads));
}

Rect TextGenerator::rectExtents() { return GetValueByCall(Calls::TextGenerator::get_rectExtents, this); }

int32_t TextGenerator::vertexCount() { return Calls::TextGenerator::get_vertexCount(this); }

int32_t TextGenerator::characterCount() { return Calls::TextGenerator::get_characterCount(this); }

int32_t TextGenerator::lineCount() { return Calls::TextGenerator::get_lineCount(this); }

int32_t TextGenerator::fontSizeUsedForBestFit() { return Calls::TextGenerator::get_fontSizeUsedForBestFit(this); }

ostrac::Array<UIVertex> TextGenerator::GetVerticesArray()
{
    // Goes to the engine on every call and neither uses nor changes the cached lists.
    return ostrac::Array<UIVertex>::FromObject(Calls::TextGenerator::GetVerticesArray(this).Get());
}

ostrac::Array<UICharInfo> TextGenerator::GetCharactersArray()
{
    return ostrac::Array<UICharInfo>::FromObject(Calls::TextGenerator::GetCharactersArray(this).Get());
}

ostrac::Array<UILineInfo> TextGenerator::GetLinesArray()
{
    return ostrac::Array<UILineInfo>::FromObject(Calls::TextGenerator::GetLinesArray(this).Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextGenerator, ostrac::Object)
{
    OSTRAC_FIELDS(m_Ptr, m_LastString, m_LastSettings, m_HasGenerated, m_LastValid, m_Verts, m_Characters, m_Lines,
                  m_CachedVerts, m_CachedCharacters, m_CachedLines)
        .Private();
    klass.Implements<ostrac::IDisposable>();
    // Lets a generator that no script disposed still release its engine side when the runtime
    // finalises it.
    klass.Finalizer(&MoxelEngine::TextGenerator::Finalize);
}
