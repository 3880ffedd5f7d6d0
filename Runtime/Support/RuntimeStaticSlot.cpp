// Name handling shared by every runtime static slot.
#include "Runtime/Support/RuntimeStaticSlot.h"

#include <cstring>

void CopyRuntimeStaticName(char (&destination)[kRuntimeStaticNameSize], const char* name)
{
    size_t length = name != nullptr ? strnlen(name, kRuntimeStaticNameSize - 1) : 0;
    if (length > 0)
        memcpy(destination, name, length);
    destination[length] = '\0';
}
