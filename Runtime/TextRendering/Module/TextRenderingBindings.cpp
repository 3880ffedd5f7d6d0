// TextGenerator, Font and TextMesh bindings. A generator object owns an
// engine generator through its m_Ptr; since that field is script data, a
// binding uses it only when it names a generator this group made and has
// not freed (any other value reads as a released generator). The lists
// script code passes in are checked to be lists of the expected record
// before any record is copied into them.
#include "Runtime/TextRendering/Module/TextRenderingBindings.h"

#include <cstring>
#include <span>
#include <unordered_set>

#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/InternalCalls/FontCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/TextGeneratorCalls.h"
#include "Runtime/InternalCalls/TextMeshCalls.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextGenerator.h"
#include "Runtime/TextRendering/Module/TextMesh.h"

namespace
{
constexpr char kNullResultsListMessage[] = "The results list cannot be null";
constexpr char kWrongResultsListMessage[] = "The results list is not a list of the records asked for";

// The live engine generators, main thread only.
std::unordered_set<TextGenerator*>& LiveGenerators()
{
    // Init adds to this set and Dispose_cpp removes from it; the other generator bindings look
    // their pointer up here through GeneratorOf.
    static std::unordered_set<TextGenerator*> generators;
    return generators;
}

// A null object, an empty slot or an address that names no live generator
// raises NullReferenceException "GetRef".
TextGenerator& GeneratorOf(ScriptingObjectPtr owner)
{
    // Until the set confirms it, the value serves only as a lookup key. It must not be
    // dereferenced earlier, because script code can put any number into the field.
    auto* generator = static_cast<TextGenerator*>(ScriptingOwnerToOptionalStructure(owner));
    // The return below relies on the raise not coming back.
    if (generator == nullptr || LiveGenerators().count(generator) == 0)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    return *generator;
}

const CommonScriptingClasses* CommonClasses()
{
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Takes a pointer to member, so a binding can name its record class as a template argument while
// the class itself is looked up at call time. Null when there is no scripting manager.
ScriptingClassPtr CommonClass(ScriptingClassPtr CommonScriptingClasses::*klass)
{
    const CommonScriptingClasses* common = CommonClasses();
    return common != nullptr ? common->*klass : nullptr;
}

// Copies the records into the list's items array (a larger one when it is
// too small), sets its count and advances its version.
template <class Record>
void FillResultsList(ScriptingObjectPtr list, ScriptingClassPtr CommonScriptingClasses::*recordClass,
                     std::span<const Record> records)
{
    // Tested first, because the class lookup below needs an object.
    if (list == nullptr)
        RaiseArgumentException("%s", kNullResultsListMessage);
    const ScriptingClassPtr elementClass = CommonClass(recordClass);
    const ScriptingClassPtr listClass = ScriptingObjectGetClass(list);
    const ScriptingFieldPtr itemsField = GetListItemsField(listClass);
    const ScriptingFieldPtr sizeField = ScriptingClassGetFieldFromName(listClass, "_size");
    const ScriptingFieldPtr versionField = ScriptingClassGetFieldFromName(listClass, "_version");
    // All of this is settled before the first write, so a refused list stays as it was. The
    // element class must match exactly, since the copy below moves raw bytes: a list of line
    // records passed for vertices would have elements of another layout. Without a scripting
    // manager elementClass is null and the list is refused too.
    if (elementClass == nullptr || itemsField == nullptr || sizeField == nullptr || versionField == nullptr ||
        ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(itemsField)) != elementClass)
        RaiseArgumentException("%s", kWrongResultsListMessage);

    const int32_t count = static_cast<int32_t>(records.size());
    ScriptingArrayPtr items = nullptr;
    itemsField->GetValue(list, &items);
    // Declared outside the branch so that the reference to a new array is held until the list is
    // completely filled.
    ScriptingArrayRef larger;
    // An array with enough room is kept: 10 records go into a list with room for 16, and the slots
    // after the tenth keep their old contents outside the count. A list with room for 4 gets a new
    // array of exactly 10.
    if (items == nullptr || ScriptingArrayGetLength(items) < count)
    {
        larger = CreateScriptingArray(elementClass, count);
        items = larger.Get();
        itemsField->SetValue(list, &items);
    }
    // A raw copy, so the C++ record and the script struct must agree byte for byte. With no
    // records the span may have a null pointer, which memcpy must not be given.
    if (count > 0)
        std::memcpy(items->GetElements(), records.data(), records.size_bytes());
    // List enumerators compare this number, so a loop already running over the list notices that
    // its contents changed.
    int32_t version = 0;
    versionField->GetValue(list, &version);
    ++version;
    // Set after the items array is in place and filled, so the count never exceeds what the array
    // holds.
    sizeField->SetValue(list, &count);
    versionField->SetValue(list, &version);
}

// Makes a new array of exactly the record count on each call, where FillResultsList reuses the
// caller's storage. It needs the same byte layout on both sides.
template <class Record>
ScriptingArrayRef RecordsArray(ScriptingClassPtr CommonScriptingClasses::*recordClass, std::span<const Record> records)
{
    ScriptingArrayRef array = CreateScriptingArray(CommonClass(recordClass), static_cast<int>(records.size()));
    if (array && !records.empty())
        std::memcpy(array->GetElements(), records.data(), records.size_bytes());
    return array;
}

// --- TextGenerator ----------------------------------------------------------

void TextGenerator_Init(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    // Checked before the allocation, so the raise leaves no generator behind.
    if (slot == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    auto* generator = LabelNewObject<TextGenerator>(kMemFontId);
    // Without this entry GeneratorOf would treat the new generator as released, and Dispose_cpp
    // would not free it.
    LiveGenerators().insert(generator);
    *slot = generator;
}

// Does not raise: an empty slot, a second call or a pointer this group did not make simply
// returns.
void TextGenerator_Dispose_cpp(ScriptingObjectPtr self)
{
    auto* generator = static_cast<TextGenerator*>(ScriptingOwnerToOptionalStructure(self));
    // The erase is both the test and the removal, so a generator can be deleted only once.
    if (generator == nullptr || LiveGenerators().erase(generator) == 0)
        return;
    LabelDeleteObject(generator, kMemFontId);
    // A stale address left here could come to life again if a later generator were allocated at
    // the same place; this object would then share it and could free it.
    if (void** slot = ScriptingObjectGetNativePointerSlot(self))
        *slot = nullptr;
}

bool TextGenerator_Populate_Internal_cpp(ScriptingObjectPtr self, ScriptingStringPtr str, ScriptingObjectPtr font,
                                         MoxelEngine::Color* color, int32_t fontSize, float scaleFactor,
                                         float lineSpacing, int32_t fontStyle, bool richText,
                                         bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                         int32_t resizeTextMaxSize, int32_t verticalOverflow,
                                         int32_t horizontalOverflow, bool updateBounds, int32_t textAnchor,
                                         float extentsX, float extentsY, float pivotX, float pivotY,
                                         bool generateOutOfBounds)
{
    // Comes before the arguments are read, so a released generator raises even when the font is
    // missing too.
    TextGenerator& generator = GeneratorOf(self);
    TextLayoutSettings settings;
    // Script colours have float channels, while the layout settings take one byte per channel.
    settings.color = ReadScriptingValue<ColorRGBAf>(color).ToRGBA32();
    settings.fontSize = fontSize;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.fontStyle = fontStyle;
    settings.richText = richText;
    settings.resizeTextForBestFit = resizeTextForBestFit;
    settings.resizeTextMinSize = resizeTextMinSize;
    settings.resizeTextMaxSize = resizeTextMaxSize;
    // Zero means wrap or truncate and every other number overflow, so an integer outside the
    // script enum still becomes one of the two values.
    settings.verticalOverflow = verticalOverflow == 0 ? TextWrap::kWrapOrTruncate : TextWrap::kOverflow;
    settings.horizontalOverflow = horizontalOverflow == 0 ? TextWrap::kWrapOrTruncate : TextWrap::kOverflow;
    settings.updateBounds = updateBounds;
    settings.textAnchor = textAnchor;
    settings.generationExtents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds;

    // A missing font is not an exception here. The generator is marked invalid and the caller gets
    // false; the count and array bindings ask IsValid before they read any records.
    Font* native = ScriptingObjectToOptionalNative<Font>(font);
    if (native == nullptr)
    {
        generator.MarkInvalid();
        return false;
    }
    // The UTF-8 copy lives until Populate returns. Its size is passed along, so a zero character
    // inside the string does not end it.
    const std::string text = ICallString{str}.ToUTF8();
    return generator.Populate(*native, text.data(), text.size(), settings);
}

void TextGenerator_get_rectExtents(ScriptingObjectPtr self, MoxelEngine::Rect* value)
{
    const Vector2f extents = GeneratorOf(self).GetRectExtents();
    // Only the size comes from the generator; the position is always the origin.
    WriteScriptingValue(value, Rectf{0.0f, 0.0f, extents.x, extents.y});
}

// The getter is a template argument, so each instance is a plain function that takes just the
// script object, and the record getters share one body. An invalid generator counts 0 whatever it
// still holds.
template <class Record, std::span<const Record> (TextGenerator::*records)() const>
int32_t TextGenerator_Count(ScriptingObjectPtr self)
{
    const TextGenerator& generator = GeneratorOf(self);
    return generator.IsValid() ? static_cast<int32_t>((generator.*records)().size()) : 0;
}

template <class Record, std::span<const Record> (TextGenerator::*records)() const,
          ScriptingClassPtr CommonScriptingClasses::*recordClass>
void TextGenerator_FillList(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    // The generator is checked before the list, so when both are unusable the caller sees the null
    // reference exception and not the argument one.
    const TextGenerator& generator = GeneratorOf(self);
    FillResultsList(list, recordClass, (generator.*records)());
}

template <class Record, std::span<const Record> (TextGenerator::*records)() const,
          ScriptingClassPtr CommonScriptingClasses::*recordClass>
ScriptingArrayRef TextGenerator_Array(ScriptingObjectPtr self)
{
    const TextGenerator& generator = GeneratorOf(self);
    // An invalid generator passes an empty span, which asks for an array of length 0.
    return RecordsArray(recordClass, generator.IsValid() ? (generator.*records)() : std::span<const Record>());
}

int32_t TextGenerator_get_fontSizeUsedForBestFit(ScriptingObjectPtr self)
{
    return GeneratorOf(self).GetFontSizeUsedForBestFit();
}

// --- Font and TextMesh --------------------------------------------------------

ScriptingObjectRef Font_get_material(ScriptingObjectPtr self)
{
    // Unlike the optional lookup in Populate_Internal_cpp, this one yields a reference, so there
    // is no null font to test for here.
    return NativeToScriptingObject(ScriptingObjectToNative<Font>(self).GetMaterial());
}

// Takes one UTF-16 unit, so a character above U+FFFF, which needs two, cannot be asked about.
bool Font_HasCharacter(ScriptingObjectPtr self, char16_t c) { return ScriptingObjectToNative<Font>(self).HasCharacter(c); }

bool Font_get_dynamic(ScriptingObjectPtr self) { return ScriptingObjectToNative<Font>(self).IsDynamic(); }

int32_t Font_get_fontSize(ScriptingObjectPtr self) { return ScriptingObjectToNative<Font>(self).GetFontSize(); }

void TextMesh_set_text(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    // Converted to UTF-8 and then copied into TextMesh::Text, whose allocator makes it a different
    // type from std::string. SetText decides whether the mesh has to be laid out again.
    const std::string text = ICallString{value}.ToUTF8();
    ScriptingObjectToNative<TextMesh>(self).SetText(TextMesh::Text(text.data(), text.size()));
}
}  // namespace

// Ties each script call to its function.
void RegisterTextRenderingBindings()
{
    RegisterBinding(Calls::TextGenerator::Init, &TextGenerator_Init);
    RegisterBinding(Calls::TextGenerator::Dispose_cpp, &TextGenerator_Dispose_cpp);
    RegisterBinding(Calls::TextGenerator::INTERNAL_CALL_Populate_Internal_cpp, &TextGenerator_Populate_Internal_cpp);
    RegisterBinding(Calls::TextGenerator::get_rectExtents, &TextGenerator_get_rectExtents);
    RegisterBinding(Calls::TextGenerator::get_vertexCount, &TextGenerator_Count<UIVertex, &TextGenerator::GetVertices>);
    RegisterBinding(Calls::TextGenerator::get_characterCount,
                    &TextGenerator_Count<UICharInfo, &TextGenerator::GetCharacters>);
    RegisterBinding(Calls::TextGenerator::get_lineCount, &TextGenerator_Count<UILineInfo, &TextGenerator::GetLines>);
    // Record type, getter and script class must belong together in each of these instances: the
    // class decides which lists are accepted, and the record type how many bytes are copied into
    // their elements.
    RegisterBinding(Calls::TextGenerator::GetVerticesInternal,
                    &TextGenerator_FillList<UIVertex, &TextGenerator::GetVertices, &CommonScriptingClasses::uiVertex>);
    RegisterBinding(
        Calls::TextGenerator::GetCharactersInternal,
        &TextGenerator_FillList<UICharInfo, &TextGenerator::GetCharacters, &CommonScriptingClasses::uiCharInfo>);
    RegisterBinding(Calls::TextGenerator::GetLinesInternal,
                    &TextGenerator_FillList<UILineInfo, &TextGenerator::GetLines, &CommonScriptingClasses::uiLineInfo>);
    // The array forms need the same matching triple, but no class check stands between a wrong
    // pairing and the copy.
    RegisterBinding(Calls::TextGenerator::GetVerticesArray,
                    &TextGenerator_Array<UIVertex, &TextGenerator::GetVertices, &CommonScriptingClasses::uiVertex>);
    RegisterBinding(
        Calls::TextGenerator::GetCharactersArray,
        &TextGenerator_Array<UICharInfo, &TextGenerator::GetCharacters, &CommonScriptingClasses::uiCharInfo>);
    RegisterBinding(Calls::TextGenerator::GetLinesArray,
                    &TextGenerator_Array<UILineInfo, &TextGenerator::GetLines, &CommonScriptingClasses::uiLineInfo>);
    RegisterBinding(Calls::TextGenerator::get_fontSizeUsedForBestFit, &TextGenerator_get_fontSizeUsedForBestFit);
    RegisterBinding(Calls::Font::get_material, &Font_get_material);
    RegisterBinding(Calls::Font::HasCharacter, &Font_HasCharacter);
    RegisterBinding(Calls::Font::get_dynamic, &Font_get_dynamic);
    RegisterBinding(Calls::Font::get_fontSize, &Font_get_fontSize);
    RegisterBinding(Calls::TextMesh::set_text, &TextMesh_set_text);
}
