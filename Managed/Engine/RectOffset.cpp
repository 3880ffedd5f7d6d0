// The managed half of RectOffset: internal calls by full name.
#include "Managed/Engine/RectOffset.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUIStyle.h"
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
using Getter = InternalCall<int32_t(ostrac::Object*)>;
using Setter = InternalCall<void(ostrac::Object*, int32_t)>;

ostrac::Object* Self(const RectOffset* offset) { return const_cast<RectOffset*>(offset); }
}  // namespace

Ref<RectOffset> RectOffset::Create()
{
    Ref<RectOffset> offset = ostrac::New<RectOffset>();
    offset->Init();
    return offset;
}

void RectOffset::Init()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.RectOffset::Init()");
    call(this);
}

Ref<RectOffset> RectOffset::Create(GUIStyle* sourceStyle, void* source)
{
    Ref<RectOffset> offset = ostrac::New<RectOffset>();
    offset->m_SourceStyle = sourceStyle;
    offset->m_Ptr = source;
    return offset;
}

Ref<RectOffset> RectOffset::Create(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    Ref<RectOffset> offset = Create();
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
    return offset;
}

void RectOffset::Finalize()
{
    if (m_SourceStyle)
        return;
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.RectOffset::Cleanup()");
    call(this);
}

int32_t RectOffset::left() const
{
    static Getter call("MoxelEngine.RectOffset::get_left()");
    return call(Self(this));
}

void RectOffset::set_left(int32_t value)
{
    static Setter call("MoxelEngine.RectOffset::set_left(System.Int32)");
    call(this, value);
}

int32_t RectOffset::right() const
{
    static Getter call("MoxelEngine.RectOffset::get_right()");
    return call(Self(this));
}

void RectOffset::set_right(int32_t value)
{
    static Setter call("MoxelEngine.RectOffset::set_right(System.Int32)");
    call(this, value);
}

int32_t RectOffset::top() const
{
    static Getter call("MoxelEngine.RectOffset::get_top()");
    return call(Self(this));
}

void RectOffset::set_top(int32_t value)
{
    static Setter call("MoxelEngine.RectOffset::set_top(System.Int32)");
    call(this, value);
}

int32_t RectOffset::bottom() const
{
    static Getter call("MoxelEngine.RectOffset::get_bottom()");
    return call(Self(this));
}

void RectOffset::set_bottom(int32_t value)
{
    static Setter call("MoxelEngine.RectOffset::set_bottom(System.Int32)");
    call(this, value);
}

int32_t RectOffset::horizontal() const
{
    static Getter call("MoxelEngine.RectOffset::get_horizontal()");
    return call(Self(this));
}

int32_t RectOffset::vertical() const
{
    static Getter call("MoxelEngine.RectOffset::get_vertical()");
    return call(Self(this));
}

Rect RectOffset::Remove(Rect rect) const
{
    static InternalCall<void(ostrac::Object*, Rect*, Rect*)> call(
        "MoxelEngine.RectOffset::INTERNAL_CALL_Remove(MoxelEngine.RectOffset,MoxelEngine.Rect&,MoxelEngine.Rect&)");
    Rect result(0.0f, 0.0f, 0.0f, 0.0f);
    call(Self(this), &rect, &result);
    return result;
}

Ref<ostrac::String> RectOffset::ToString() const
{
    return MoxelString::Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left(), right(), top(), bottom());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RectOffset, ostrac::Object, "RectOffset")
{
    OSTRAC_FIELD(m_Ptr).Private().NotSerialized();
    OSTRAC_FIELD(m_SourceStyle).Private().NotSerialized();
    klass.Constructor(&MoxelEngine::RectOffset::Init);
    klass.Finalizer(&MoxelEngine::RectOffset::Finalize);
}
