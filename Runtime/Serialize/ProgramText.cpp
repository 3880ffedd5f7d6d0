// The main program's read-only segments, found once from its program headers.
#include "Runtime/Serialize/ProgramText.h"

#include <link.h>

#include <cstdint>

namespace
{
struct ReadOnlySegments
{
    static constexpr int kMaxSegments = 8;
    uintptr_t begin[kMaxSegments] = {};
    uintptr_t end[kMaxSegments] = {};
    int count = 0;
};

// The first object listed is the main program; it is never unloaded.
int AddMainProgramSegments(dl_phdr_info* info, size_t, void* data)
{
    ReadOnlySegments& segments = *static_cast<ReadOnlySegments*>(data);
    for (int i = 0; i < info->dlpi_phnum && segments.count < ReadOnlySegments::kMaxSegments; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        // A writable segment (relocated read-only data included) may change.
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0)
            continue;
        segments.begin[segments.count] = info->dlpi_addr + header.p_vaddr;
        segments.end[segments.count] = info->dlpi_addr + header.p_vaddr + header.p_memsz;
        ++segments.count;
    }
    return 1;
}

const ReadOnlySegments& GetReadOnlySegments()
{
    static const ReadOnlySegments segments = [] {
        ReadOnlySegments found;
        dl_iterate_phdr(AddMainProgramSegments, &found);
        return found;
    }();
    return segments;
}
}

bool IsReadOnlyProgramText(const char* text)
{
    if (text == nullptr)
        return true;
    const ReadOnlySegments& segments = GetReadOnlySegments();
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    for (int i = 0; i < segments.count; ++i)
    {
        if (address >= segments.begin[i] && address < segments.end[i])
            return true;
    }
    return false;
}
