/*
 * Holds the hook record, zeroed before any dynamic initializer can run.
 */
#include "Runtime/Player/PlayerLoopCallbacks.h"

namespace
{
constinit PlayerLoopCallbacks g_PlayerLoopCallbacks = {};
}  // namespace

PlayerLoopCallbacks& GetPlayerLoopCallbacks() { return g_PlayerLoopCallbacks; }
