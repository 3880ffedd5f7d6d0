// The managed half of GUIStyle: the part wrappers, the rounding of the line
// height, the null-content check and the conversion from a name; the rest
// are internal calls.
#include "Managed/Engine/GUIStyle.h"

#include <cmath>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NativeStructureRelease.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GUIStyleCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

// The state index and the two offset indices are separate numberings, each passed to its own
// internal call, which must agree on them.
constexpr int32_t kNormalState = 0;
constexpr int32_t kMarginOffset = 1;
constexpr int32_t kPaddingOffset = 2;

// Lets const getters pass the style to internal calls that take a non-const object.
ostrac::Object* Self(const GUIStyle* style) { return const_cast<GUIStyle*>(style); }
}  // namespace

bool GUIStyle::showKeyboardFocus = true;
Ref<GUIStyle> GUIStyle::s_None;

Ref<GUIStyle> GUIStyle::Create()
{
    Ref<GUIStyle> style = ostrac::New<GUIStyle>();
    style->Init();
    return style;
}

// Also registered below as the runtime's constructor, so a style made by a script is set up the
// same way as one from Create.
void GUIStyle::Init()
{
    Calls::GUIStyle::Init(this);
}

void GUIStyle::InternalOnAfterDeserialize()
{
    Calls::GUIStyle::InternalOnAfterDeserialize(this);
}

// InitCopy takes the place of Init here; the two are not run one after the other.
Ref<GUIStyle> GUIStyle::Create(GUIStyle* other)
{
    Ref<GUIStyle> style = ostrac::New<GUIStyle>();
    Calls::GUIStyle::InitCopy(style.Get(), other);
    return style;
}

void GUIStyle::Finalize()
{
    ReleaseNativeStructure(*this, Calls::GUIStyle::Cleanup);
}

// One shared object, so a change made to it shows wherever this style is used.
Ref<GUIStyle> GUIStyle::none()
{
    if (!s_None)
        s_None = Create();
    return s_None;
}

Ref<String> GUIStyle::name() const
{
    return Calls::GUIStyle::get_name(Self(this));
}

void GUIStyle::set_name(const Ref<String>& value)
{
    Calls::GUIStyle::set_name(this, value.Get());
}

// The style holds its wrapper only weakly. While someone keeps it, callers get the same object;
// once it is gone, the next call makes another from the pointer the internal call gives. The local
// strong reference keeps a new wrapper alive until it is returned.
Ref<GUIStyleState> GUIStyle::normal()
{
    Ref<GUIStyleState> state = m_Normal.Lock();
    if (state)
        return state;
    state = GUIStyleState::Create(this, Calls::GUIStyle::GetStyleStatePtr(this, kNormalState));
    m_Normal = state;
    return state;
}

// Works like normal(), with the weak slot passed in. Slot and index must belong together: a margin
// slot with the padding index would go on returning the padding for as long as that wrapper lives.
Ref<RectOffset> GUIStyle::OffsetWrapper(ostrac::WeakRef<RectOffset>& kept, int32_t index)
{
    Ref<RectOffset> offset = kept.Lock();
    if (offset)
        return offset;
    offset = RectOffset::Create(this, Calls::GUIStyle::GetRectOffsetPtr(this, index));
    kept = offset;
    return offset;
}

Ref<RectOffset> GUIStyle::margin() { return OffsetWrapper(m_Margin, kMarginOffset); }

Ref<RectOffset> GUIStyle::padding() { return OffsetWrapper(m_Padding, kPaddingOffset); }

ImagePosition GUIStyle::imagePosition() const
{
    return static_cast<ImagePosition>(Calls::GUIStyle::get_imagePosition(Self(this)));
}

void GUIStyle::set_alignment(TextAnchor value)
{
    Calls::GUIStyle::set_alignment(this, static_cast<int32_t>(value));
}

void GUIStyle::set_fontSize(int32_t value)
{
    Calls::GUIStyle::set_fontSize(this, value);
}

float GUIStyle::lineHeight() const
{
    return RoundLineHeight(Calls::GUIStyle::Internal_GetLineHeight(m_Ptr));
}

// A fixed height of 0 means none is set. With 20 the height is known whatever the width, so the
// answer is false even with word wrap on; an image alone has no text to wrap.
bool GUIStyle::isHeightDependantOnWidth() const
{
    return fixedHeight() == 0.0f && wordWrap() && imagePosition() != ImagePosition::ImageOnly;
}

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID) { Draw(position, content, controlID, false); }

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // Stopped here with a logged error, so a null never reaches the internal call and nothing is
    // drawn.
    if (content == nullptr)
    {
        Debug::LogError("Style.Draw may not be called with GUIContent that is null.");
        return;
    }
    // Internal calls take structures by address. This is the method's own copy, so the caller's
    // rectangle cannot change.
    Calls::GUIStyle::INTERNAL_CALL_Internal_Draw2(m_Ptr, &position, content, controlID, on);
}

Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex) const
{
    // The result comes back through the last argument, as in CalcSize.
    Vector2 result(0.0f, 0.0f);
    Calls::GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, &position, content, cursorStringIndex,
                                                                   &result);
    return result;
}

Vector2 GUIStyle::CalcSize(GUIContent* content) const
{
    Vector2 result(0.0f, 0.0f);
    Calls::GUIStyle::Internal_CalcSize(m_Ptr, content, &result);
    return result;
}

float GUIStyle::CalcHeight(GUIContent* content, float width) const
{
    return Calls::GUIStyle::Internal_CalcHeight(m_Ptr, content, width);
}

// Both results are written by the internal call straight through the caller's pointers.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth) const
{
    Calls::GUIStyle::Internal_CalcMinMaxWidth(m_Ptr, content, minWidth, maxWidth);
}

void GUIStyle::SetDefaultFont(ostrac::Object* font)
{
    Calls::GUIStyle::SetDefaultFont(font);
}

Ref<String> GUIStyle::ToString() const { return MoxelString::Format("GUIStyle '{0}'", name()); }

// The name is resolved once, against the skin current at that moment; a style obtained earlier
// does not follow a later change of skin. With no live skin an error is logged, and with an
// unknown name GetStyle logs a warning; both give the shared error style rather than null.
Ref<GUIStyle> GUIStyle::op_Implicit(const Ref<String>& str)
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

MOXEL_ENGINE_CLASS(MoxelEngine::GUIStyle, ostrac::Object)
{
    // Holds a native address, which means nothing outside the running process, so it is kept out
    // of serialized data.
    OSTRAC_FIELDS(m_Ptr).Private().NotSerialized();
    OSTRAC_STATIC_FIELD(showKeyboardFocus);
    OSTRAC_STATIC_FIELD(s_None).Private();
    klass.Constructor(&MoxelEngine::GUIStyle::Init);
    klass.Finalizer(&MoxelEngine::GUIStyle::Finalize);
    OSTRAC_METHOD(InternalOnAfterDeserialize);
}
MOXEL_ENGINE_ENUM(MoxelEngine::ImagePosition);
