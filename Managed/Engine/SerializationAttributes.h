// The attributes and the callback interface with which scripts steer the
// serialization of their fields.
#pragma once

#include "Platform/ScriptRuntime/CoreLibrary.h"

namespace MoxelEngine
{
// A private field marked with it is serialized.
class SerializeField : public ostrac::Attribute
{
};

// Every private field of a class marked with it is serialized.
class SerializePrivateVariables : public ostrac::Attribute
{
};

// A script implementing it (klass.Implements<ISerializationCallbackReceiver>()
// and its two methods registered) is called before its fields are written
// and after they were read.
struct ISerializationCallbackReceiver
{
};
}  // namespace MoxelEngine
