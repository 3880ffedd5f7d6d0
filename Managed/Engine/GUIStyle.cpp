// The managed half of GUIStyle: the part wrappers, the rounding of the line
// height, the null-content check and the conversion from a name; the rest
// are internal calls by full name.
#include "Managed/Engine/GUIStyle.h"

#include <cmath>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NativeStructureRelease.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ostrac::String;

constexpr int32_t kNormalState = 0;
constexpr int32_t kMarginOffset = 1;
constexpr int32_t kPaddingOffset = 2;

Ref<GUIStyle> s_None;

ostrac::Object* Self(const GUIStyle* style) { return const_cast<GUIStyle*>(style); }

template <class T>
T Read(const GUIStyle* style, InternalCall<T(ostrac::Object*)>& call)
{
    return call(Self(style));
}
}  // namespace

bool GUIStyle::showKeyboardFocus = true;

Ref<GUIStyle> GUIStyle::Create()
{
    Ref<GUIStyle> style = ostrac::New<GUIStyle>();
    style->Init();
    return style;
}

void GUIStyle::Init()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.GUIStyle::Init()");
    call(this);
}

void GUIStyle::InternalOnAfterDeserialize()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.GUIStyle::InternalOnAfterDeserialize()");
    call(this);
}

Ref<GUIStyle> GUIStyle::Create(GUIStyle* other)
{
    Ref<GUIStyle> style = ostrac::New<GUIStyle>();
    static InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.GUIStyle::InitCopy(MoxelEngine.GUIStyle)");
    call(style.Get(), other);
    return style;
}

void GUIStyle::Finalize()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.GUIStyle::Cleanup()");
    ReleaseNativeStructure(*this, call);
}

Ref<GUIStyle> GUIStyle::none()
{
    if (!s_None)
        s_None = Create();
    return s_None;
}

Ref<String> GUIStyle::name() const
{
    static InternalCall<Ref<String>(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_name()");
    return Read(this, call);
}

void GUIStyle::set_name(String* value)
{
    static InternalCall<void(ostrac::Object*, String*)> call("MoxelEngine.GUIStyle::set_name(System.String)");
    call(this, value);
}

Ref<GUIStyleState> GUIStyle::normal()
{
    Ref<GUIStyleState> state = m_Normal.Lock();
    if (state)
        return state;
    static InternalCall<void*(ostrac::Object*, int32_t)> call("MoxelEngine.GUIStyle::GetStyleStatePtr(System.Int32)");
    state = GUIStyleState::Create(this, call(this, kNormalState));
    m_Normal = state;
    return state;
}

Ref<RectOffset> GUIStyle::OffsetWrapper(ostrac::WeakRef<RectOffset>& kept, int32_t index)
{
    Ref<RectOffset> offset = kept.Lock();
    if (offset)
        return offset;
    static InternalCall<void*(ostrac::Object*, int32_t)> call("MoxelEngine.GUIStyle::GetRectOffsetPtr(System.Int32)");
    offset = RectOffset::Create(this, call(this, index));
    kept = offset;
    return offset;
}

Ref<RectOffset> GUIStyle::margin() { return OffsetWrapper(m_Margin, kMarginOffset); }

Ref<RectOffset> GUIStyle::padding() { return OffsetWrapper(m_Padding, kPaddingOffset); }

ImagePosition GUIStyle::imagePosition() const
{
    static InternalCall<int32_t(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_imagePosition()");
    return static_cast<ImagePosition>(Read(this, call));
}

void GUIStyle::set_alignment(TextAnchor value)
{
    static InternalCall<void(ostrac::Object*, int32_t)> call(
        "MoxelEngine.GUIStyle::set_alignment(MoxelEngine.TextAnchor)");
    call(this, static_cast<int32_t>(value));
}

bool GUIStyle::wordWrap() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_wordWrap()");
    return Read(this, call);
}

void GUIStyle::set_wordWrap(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.GUIStyle::set_wordWrap(System.Boolean)");
    call(this, value);
}

void GUIStyle::set_fontSize(int32_t value)
{
    static InternalCall<void(ostrac::Object*, int32_t)> call("MoxelEngine.GUIStyle::set_fontSize(System.Int32)");
    call(this, value);
}

float GUIStyle::fixedWidth() const
{
    static InternalCall<float(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_fixedWidth()");
    return Read(this, call);
}

float GUIStyle::fixedHeight() const
{
    static InternalCall<float(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_fixedHeight()");
    return Read(this, call);
}

bool GUIStyle::stretchWidth() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_stretchWidth()");
    return Read(this, call);
}

void GUIStyle::set_stretchWidth(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.GUIStyle::set_stretchWidth(System.Boolean)");
    call(this, value);
}

bool GUIStyle::stretchHeight() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.GUIStyle::get_stretchHeight()");
    return Read(this, call);
}

void GUIStyle::set_stretchHeight(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.GUIStyle::set_stretchHeight(System.Boolean)");
    call(this, value);
}

float GUIStyle::lineHeight() const
{
    static InternalCall<float(void*)> call("MoxelEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)");
    return RoundLineHeight(call(m_Ptr));
}

bool GUIStyle::isHeightDependantOnWidth() const
{
    return fixedHeight() == 0.0f && wordWrap() && imagePosition() != ImagePosition::ImageOnly;
}

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID) { Draw(position, content, controlID, false); }

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    if (content == nullptr)
    {
        Debug::LogError("Style.Draw may not be called with GUIContent that is null.");
        return;
    }
    static InternalCall<void(void*, Rect*, ostrac::Object*, int32_t, bool)> call(
        "MoxelEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,MoxelEngine.Rect&,MoxelEngine.GUIContent,"
        "System.Int32,System.Boolean)");
    call(m_Ptr, &position, content, controlID, on);
}

Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex) const
{
    static InternalCall<void(void*, Rect*, ostrac::Object*, int32_t, Vector2*)> call(
        "MoxelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,MoxelEngine.Rect&,"
        "MoxelEngine.GUIContent,System.Int32,MoxelEngine.Vector2&)");
    Vector2 result(0.0f, 0.0f);
    call(m_Ptr, &position, content, cursorStringIndex, &result);
    return result;
}

Vector2 GUIStyle::CalcSize(GUIContent* content) const
{
    static InternalCall<void(void*, ostrac::Object*, Vector2*)> call(
        "MoxelEngine.GUIStyle::Internal_CalcSize(System.IntPtr,MoxelEngine.GUIContent,MoxelEngine.Vector2&)");
    Vector2 result(0.0f, 0.0f);
    call(m_Ptr, content, &result);
    return result;
}

float GUIStyle::CalcHeight(GUIContent* content, float width) const
{
    static InternalCall<float(void*, ostrac::Object*, float)> call(
        "MoxelEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,MoxelEngine.GUIContent,System.Single)");
    return call(m_Ptr, content, width);
}

void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth) const
{
    static InternalCall<void(void*, ostrac::Object*, float*, float*)> call(
        "MoxelEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,MoxelEngine.GUIContent,System.Single&,"
        "System.Single&)");
    call(m_Ptr, content, minWidth, maxWidth);
}

void GUIStyle::SetDefaultFont(ostrac::Object* font)
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.GUIStyle::SetDefaultFont(MoxelEngine.Font)");
    call(font);
}

Ref<String> GUIStyle::ToString() const { return MoxelString::Format("GUIStyle '{0}'", name()); }

Ref<GUIStyle> GUIStyle::op_Implicit(String* str)
{
    if (!MoxelEngine::Object::Exists(GUISkin::current.Get()))
    {
        Debug::LogError(
            "Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle "
            "initialization code to OnGUI");
        return GUISkin::error();
    }
    return GUISkin::current->GetStyle(str);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIStyle, ostrac::Object, "GUIStyle")
{
    OSTRAC_FIELD(m_Ptr).Private().NotSerialized();
    OSTRAC_STATIC_FIELD(showKeyboardFocus);
    klass.Constructor(&MoxelEngine::GUIStyle::Init);
    klass.Finalizer(&MoxelEngine::GUIStyle::Finalize);
    OSTRAC_METHOD(InternalOnAfterDeserialize);
}
OSTRAC_ENUM(MoxelEngine::ImagePosition, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "ImagePosition");
