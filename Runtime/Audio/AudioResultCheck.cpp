/*
 * Passes a kit result through unchanged and logs an error when it is not FMOD_OK, so a call can be
 * wrapped without altering its flow.
 */
#include "Runtime/Audio/AudioResultCheck.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

FMOD_RESULT CheckFMODCall(FMOD_RESULT result, const char* sourcePath, int line, const char* callText)
{
    if (result == FMOD_OK)
        return result;
    const std::string message =
        FormatString("%s(%d) : Error executing %s (%s)", sourcePath, line, callText, FMOD_ErrorString(result));
    LogMessage(message.c_str(), 0, sourcePath, line, kLogModeError);
    return result;
}
