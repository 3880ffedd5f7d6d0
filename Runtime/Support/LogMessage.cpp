/*
 * Prints a message to the console with its file and line, and the error number when nonzero;
 * unnamed parameters are ignored.
 */
#include "Runtime/Support/LogMessage.h"

#include "Runtime/Support/ConsoleOutput.h"

void LogMessage(const char* message, int errorNumber, const char* file, int line, int, int, int, int64_t)
{
    if (errorNumber != 0)
        PrintConsole("%s\n \n(Error: %i Filename: %s Line: %i)\n\n", message, errorNumber, file, line);
    else
        PrintConsole("%s\n \n(Filename: %s Line: %i)\n\n", message, file, line);
}
