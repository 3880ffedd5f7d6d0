// Object's own state: the flag word and the binding of its managed wrapper.
#include "Runtime/Objects/Object.h"

#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/ObjectTransfers.h"

Object::Object(MemLabelIdentifier label, ObjectCreationMode)
    : m_Bits(static_cast<uint32_t>(label) & ((1u << kLabelBits) - 1))
{
}

Object::~Object() = default;

const char* Object::GetName() const { return ""; }

void Object::SetHideFlags(uint32_t flags)
{
    m_Bits = (m_Bits & ~(kHideFlagsMask << kHideFlagsShift)) | ((flags & kHideFlagsMask) << kHideFlagsShift);
}

void Object::CacheClassID()
{
    const uint32_t classID = static_cast<uint32_t>(GetClassIDVirtual());
    m_Bits = (m_Bits & ((1u << kClassIDShift) - 1)) | (classID << kClassIDShift);
}

// A wrapper bound before is let go first, so its handle is not leaked and it
// no longer points at this object.
void Object::SetCachedScriptingObject(ScriptingObject* wrapper)
{
    if (m_ScriptingObject != nullptr && m_ScriptingObject != wrapper)
    {
        ScriptingObjectSetCachedPtr(m_ScriptingObject, nullptr);
        ScriptingGCHandleFree(m_ScriptingGCHandle);
        m_ScriptingGCHandle = 0;
        m_ScriptingObject = nullptr;
    }
    if (wrapper != nullptr && m_ScriptingObject == nullptr)
    {
        m_ScriptingGCHandle = ScriptingGCHandleNew(wrapper);
        m_ScriptingObject = wrapper;
    }
}

IMPLEMENT_OBJECT_TRANSFERS(Object)
