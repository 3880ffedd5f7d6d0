// EngineWrapper: the C++ base of the script class that stands for engine
// objects (MoxelEngine.Object). Its first two fields after the header are
// the native object's instance ID and address (0 and null while unbound).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class EngineWrapper : public Object
{
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};

constexpr int32_t kEngineWrapperInstanceIDOffset = 16;
constexpr int32_t kEngineWrapperCachedPtrOffset = 24;
// After the 16-byte header, in declaration order: the instance ID at 16 and
// (pointer-aligned) the address at 24, which makes the object 32 bytes.
static_assert(sizeof(EngineWrapper) == kEngineWrapperCachedPtrOffset + sizeof(void*),
              "an engine wrapper is the header, m_InstanceID and m_CachedPtr");

} // namespace ostrac
