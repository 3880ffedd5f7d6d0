// The stored form of a GUID: "GUID" with its four words "data[0]" to
// "data[3]", each an "unsigned int".
#pragma once

#include <cstddef>

#include "Runtime/Serialize/SerializeTraitsBase.h"
#include "Runtime/Support/Guid.h"

template <> struct SerializeTraits<GUID>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "GUID"; }

    template <class TransferFunction> static void Transfer(GUID& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.data[0], "data[0]");
        transfer.Transfer(data.data[1], "data[1]");
        transfer.Transfer(data.data[2], "data[2]");
        transfer.Transfer(data.data[3], "data[3]");
    }
};
