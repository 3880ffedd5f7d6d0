/*
 * Holds the two process-wide callback tables, hands out references to them, and logs an error
 * naming a list that is full and dropped a registration.
 */
#include "Runtime/Camera/GlobalCallbacks.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// Constant-initialised, so a registration from any static initialiser finds it zeroed.
constinit GlobalCallbacks g_GlobalCallbacks;
constinit VRReinitializeCallbacks g_VRReinitializeCallbacks;
}  // namespace

GlobalCallbacks& GetGlobalCallbacks() { return g_GlobalCallbacks; }

VRReinitializeCallbacks& GetVRReinitializeCallbacks() { return g_VRReinitializeCallbacks; }

void ReportCallbackListFull(const char* listName)
{
    // The capacity comes from the list type without arguments, whatever signature the full list
    // has.
    LogError(FormatString("The callback list %s is full (%d entries): a registration was dropped", listName,
                          CallbackArray<>::kCapacity)
                 .c_str());
}
