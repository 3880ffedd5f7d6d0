// The engine exception's constructors.
#include "Managed/Engine/MoxelException.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Builds engine exceptions with a default message and result code. The constructor sets both, and
// the Create overload with arguments then replaces the message and attaches the inner exception,
// leaving the result code as it was.
MoxelException::MoxelException()
{
    m_Message = ostrac::String::Create(kDefaultMessage);
    m_HResult = Result;
}

ostrac::Ref<MoxelException> MoxelException::Create() { return ostrac::New<MoxelException>(); }

ostrac::Ref<MoxelException> MoxelException::Create(const char* message, ostrac::Exception* innerException)
{
    ostrac::Ref<MoxelException> exception = ostrac::New<MoxelException>();
    if (!exception)
        return nullptr;
    // A null message becomes empty text, not the default message set by the constructor.
    exception->m_Message = ostrac::String::Create(message != nullptr ? message : "");
    exception->m_InnerException = innerException;
    return exception;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::MoxelException, ostrac::Exception) { OSTRAC_FIELDS(moxelStackTrace).Private(); }
