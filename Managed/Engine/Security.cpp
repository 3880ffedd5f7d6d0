// Security: the refusal of run-time assemblies.
#include "Managed/Engine/Security.h"

namespace MoxelEngine
{
ostrac::Ref<ostrac::Object> Security::LoadAndVerifyAssembly(ostrac::ArrayBase*) { return nullptr; }
}  // namespace MoxelEngine
