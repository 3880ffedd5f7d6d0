// ClassInfo: what the class registry records for one registered class.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/Object.h"

struct ClassInfo
{
    // Null for Object and for a class whose base was not registered first.
    const ClassInfo* base = nullptr;
    ObjectFactory factory = nullptr;
    int classID = 0;
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemBaseObjectId>> name;
    int size = 0;
    bool isAbstract = false;
    bool extraFlag = false;
};
