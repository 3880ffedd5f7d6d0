// Script objects for the container tests.
#pragma once

#include <string>

#include "Platform/ScriptRuntime/Ref.h"

namespace containeritems
{
class Item : public ostrac::Object
{
public:
    std::string name;
    int32_t rank = 0;
};

ostrac::Ref<Item> MakeItem(const char* name, int32_t rank = 0);
} // namespace containeritems
