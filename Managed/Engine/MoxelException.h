// MoxelException: the exception the engine raises in scripts for its own
// run-time errors ("Transform child out of bounds", ...).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Exception.h"

namespace MoxelEngine
{
class MoxelException : public ostrac::Exception
{
public:
    // E_POINTER, as every engine exception reports it.
    static constexpr int32_t Result = static_cast<int32_t>(0x80004003u);
    static constexpr const char kDefaultMessage[] = "A Moxel Runtime error occurred!";

    // Also the state the runtime makes an instance in, so that engine-raised
    // exceptions carry the result code as well.
    MoxelException();

    static ostrac::Ref<MoxelException> Create();
    static ostrac::Ref<MoxelException> Create(const char* message, ostrac::Exception* innerException = nullptr);

    // Kept for scripts that read it; nothing here writes it.
    ostrac::Ref<ostrac::String> moxelStackTrace;
};
}  // namespace MoxelEngine
