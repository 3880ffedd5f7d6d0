// The memory hub's texts: the out-of-memory report and the allocator overview.
#include <new>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryHub.h"

namespace
{
// The report's own text is allocated; a failure while building it must not
// report again on the same thread.
thread_local bool t_ReportingOutOfMemory = false;

class ReportGuard
{
public:
    ReportGuard() { t_ReportingOutOfMemory = true; }
    ~ReportGuard() { t_ReportingOutOfMemory = false; }
    ReportGuard(const ReportGuard&) = delete;
    ReportGuard& operator=(const ReportGuard&) = delete;
};

constexpr const char* kOutOfMemoryHeadline = "Could not allocate memory: System out of memory!\n";
}

void MemoryHub::ReportOutOfMemory(size_t size, size_t alignment, MemLabelIdentifier label, int line, const char* file)
{
    if (t_ReportingOutOfMemory)
        return;
    ReportGuard guard;
    try
    {
        TempString text;
        text.reserve(kOutOfMemoryReportReserve);
        text += kOutOfMemoryHeadline;
        text += FormatString("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                             static_cast<int>(alignment), GetMemoryLabelName(label))
                    .c_str();
        text += FormatString("Allocation happend at: Line:%d in %s\n", line, file != nullptr ? file : "").c_str();
        AppendMemoryOverview(text);
        PrintConsole("%s", text.c_str());
        LogMessage(text.c_str(), 0, "", __LINE__, kLogModeFatal);
    }
    catch (const std::bad_alloc&)
    {
        // Not even the report's text could be had: say the one thing that fits.
        PrintConsole("%s", kOutOfMemoryHeadline);
    }
}

void MemoryHub::AppendMemoryOverview(TempString& text)
{
    text += "Memory overview\n\n";
    for (int index = 0; index < m_RegisteredCount; ++index)
    {
        const BaseAllocator* allocator = m_Registered[index];
        if (allocator == nullptr)
            continue;
        text += FormatString("[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                             allocator->GetUsedBytes(), allocator->GetPeakUsedBytes(), allocator->GetReservedBytes())
                    .c_str();
    }
}
