// The internal calls of TextGenerator.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Types the calls that set up a text generator, lay out a string with a font and read back the
// result. The generator is the first argument throughout. Vertices, lines and characters can each
// be fetched in two ways: through an object the caller passes in, or as an array that the call
// returns.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::TextGenerator
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(Object*)> Init{"MoxelEngine.TextGenerator::Init()"};
inline const DeclaredCall<void(Object*)> Dispose_cpp{"MoxelEngine.TextGenerator::Dispose_cpp()"};
// The settings arrive flattened into single arguments, in the order of the parameter list in the
// name. FontStyle and TextAnchor cross as int32_t and the colour by pointer. Four int32_t and four
// float values stand in a row, so swapped arguments still compile; check any change against the
// name.
inline const DeclaredCall<bool(Object*, String*, Object*, MoxelEngine::Color*, int32_t, float, float, int32_t, bool,
                               bool, int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float,
                               bool)>
    INTERNAL_CALL_Populate_Internal_cpp{
        "MoxelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(MoxelEngine.TextGenerator,"
        "System.String,MoxelEngine.Font,MoxelEngine.Color&,System.Int32,System.Single,System.Single,MoxelEngine."
        "FontStyle,System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
        "MoxelEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)"};
// Generator first, then the object that receives the vertices. Both are Object*, so the compiler
// does not catch a swapped pair.
inline const DeclaredCall<void(Object*, Object*)> GetVerticesInternal{
    "MoxelEngine.TextGenerator::GetVerticesInternal(System.Object)"};
inline const DeclaredCall<void(Object*, Object*)> GetLinesInternal{
    "MoxelEngine.TextGenerator::GetLinesInternal(System.Object)"};
inline const DeclaredCall<int32_t(Object*)> get_vertexCount{"MoxelEngine.TextGenerator::get_vertexCount()"};
inline const DeclaredCall<int32_t(Object*)> get_characterCount{"MoxelEngine.TextGenerator::get_characterCount()"};
inline const DeclaredCall<int32_t(Object*)> get_lineCount{"MoxelEngine.TextGenerator::get_lineCount()"};
inline const DeclaredCall<int32_t(Object*)> get_fontSizeUsedForBestFit{
    "MoxelEngine.TextGenerator::get_fontSizeUsedForBestFit()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> GetVerticesArray{"MoxelEngine.TextGenerator::GetVerticesArray()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> GetLinesArray{"MoxelEngine.TextGenerator::GetLinesArray()"};
// The box the text was placed in, at the origin.
inline const DeclaredCall<void(Object*, MoxelEngine::Rect*)> get_rectExtents{
    "MoxelEngine.TextGenerator::get_rectExtents(MoxelEngine.Rect&)"};
inline const DeclaredCall<void(Object*, Object*)> GetCharactersInternal{
    "MoxelEngine.TextGenerator::GetCharactersInternal(System.Object)"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> GetCharactersArray{
    "MoxelEngine.TextGenerator::GetCharactersArray()"};
}  // namespace MoxelEngine::Calls::TextGenerator
