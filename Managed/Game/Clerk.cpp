#include "Managed/Game/Clerk.h"

#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace bookstore
{
void Clerk::Serve(int32_t counter)
{
    ostrac::Utf8String line = gameObject()->name()->ToUtf8();
    line += " serves counter ";
    line += std::to_string(counter).c_str();
    MoxelEngine::Debug::Log(line.c_str());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::Clerk, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Serve);
}
