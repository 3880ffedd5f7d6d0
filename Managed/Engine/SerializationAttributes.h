// The attributes and the callback interface with which scripts steer the
// serialization of their fields.
#pragma once

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
// A private field marked with it is serialized.
class SerializeField : public ostrac::Attribute
{
};

// Every private field of a class marked with it is serialized. Obsolete:
// tools warn with the message.
class SerializePrivateVariables : public ostrac::Attribute
{
public:
    static constexpr char kObsoleteMessage[] =
        "Use SerializeField on the private variables that you want to be serialized instead";
};

// A script implementing it (klass.Implements<ISerializationCallbackReceiver>()
// and its two methods registered) is called before its fields are written
// and after they were read.
struct ISerializationCallbackReceiver
{
};

namespace Serialization
{
// A field renamed in a script keeps the values stored under its old name.
class FormerlySerializedAsAttribute : public ostrac::Attribute
{
public:
    static ostrac::Ref<FormerlySerializedAsAttribute> Create(const char* oldName);
    ostrac::Ref<ostrac::String> m_oldName;
};
}  // namespace Serialization
}  // namespace MoxelEngine
