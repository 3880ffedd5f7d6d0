// The messages of an error list in its order, for comparing in tests.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Shaders/Shadrix/ShaderErrors.h"

inline std::vector<std::string> ErrorMessages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const ShaderError& error : errors.GetErrors())
        messages.push_back(error.message);
    return messages;
}
