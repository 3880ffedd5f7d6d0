// The managed half of RectOffset: its internal calls.
#include "Managed/Engine/RectOffset.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/RectOffsetCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;

// Gives scripts access to a native offset, reading and writing its edges through internal calls
// that take the managed object itself. A wrapper either owns its native offset, made by Init, or
// borrows one from a style; m_SourceStyle records which, and Finalize goes by it. Self drops the
// const so that const getters can make the same calls.
ostrac::Object* Self(const RectOffset* offset) { return const_cast<RectOffset*>(offset); }
}  // namespace

Ref<RectOffset> RectOffset::Create()
{
    Ref<RectOffset> offset = ostrac::New<RectOffset>();
    // Init supplies the native offset, so it has to run before any edge is read or written.
    offset->Init();
    return offset;
}

void RectOffset::Init()
{
    Calls::RectOffset::Init(this);
}

Ref<RectOffset> RectOffset::Create(GUIStyle* sourceStyle, void* source)
{
    Ref<RectOffset> offset = ostrac::New<RectOffset>();
    // Init is not run, because source already is the native offset. sourceStyle must not be null:
    // without it Finalize would take the borrowed offset for its own and clean it up.
    offset->m_SourceStyle = sourceStyle;
    offset->m_Ptr = source;
    return offset;
}

Ref<RectOffset> RectOffset::Create(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Starts from the zeroed offset, so the setters have a native object to write to.
    Ref<RectOffset> offset = Create();
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
    return offset;
}

void RectOffset::Finalize()
{
    // A borrowed offset is still in use by its style, which frees it.
    if (m_SourceStyle)
        return;
    Calls::RectOffset::Cleanup(this);
}

int32_t RectOffset::left() const
{
    return Calls::RectOffset::get_left(Self(this));
}

void RectOffset::set_left(int32_t value)
{
    Calls::RectOffset::set_left(this, value);
}

int32_t RectOffset::right() const
{
    return Calls::RectOffset::get_right(Self(this));
}

void RectOffset::set_right(int32_t value)
{
    Calls::RectOffset::set_right(this, value);
}

int32_t RectOffset::top() const
{
    return Calls::RectOffset::get_top(Self(this));
}

void RectOffset::set_top(int32_t value)
{
    Calls::RectOffset::set_top(this, value);
}

int32_t RectOffset::bottom() const
{
    return Calls::RectOffset::get_bottom(Self(this));
}

void RectOffset::set_bottom(int32_t value)
{
    Calls::RectOffset::set_bottom(this, value);
}

int32_t RectOffset::horizontal() const
{
    return Calls::RectOffset::get_horizontal(Self(this));
}

int32_t RectOffset::vertical() const
{
    return Calls::RectOffset::get_vertical(Self(this));
}

Rect RectOffset::Remove(Rect rect) const
{
    // The call writes its answer through the last address. rect is this method's own copy, so the
    // caller's rectangle is not touched.
    Rect result(0.0f, 0.0f, 0.0f, 0.0f);
    Calls::RectOffset::INTERNAL_CALL_Remove(Self(this), &rect, &result);
    return result;
}

Ref<ostrac::String> RectOffset::ToString() const
{
    return MoxelString::Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left(), right(), top(), bottom());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RectOffset, ostrac::Object)
{
    // A native address means nothing outside the running process, so neither field is serialized.
    OSTRAC_FIELDS(m_Ptr, m_SourceStyle).Private().NotSerialized();
    klass.Constructor(&MoxelEngine::RectOffset::Init);
    klass.Finalizer(&MoxelEngine::RectOffset::Finalize);
}
