// A reference remap for the tests of what a transfer visits: it notes every
// reference it is shown and answers each with the next number from 1001.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Serialize/PPtrRemapTransfer.h"

class RecordingRemap : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return 1000 + static_cast<int32_t>(seen.size());
    }
    std::vector<int32_t> seen;
};
