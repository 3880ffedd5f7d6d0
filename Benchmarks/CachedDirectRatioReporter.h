// A console reporter for benchmarks whose "BM_Cached..." rows each have a
// "BM_Direct..." twin: after the table it prints each pair's items per
// second (the median when runs are repeated) and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>
class CachedDirectRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto counter = run.counters.find("items_per_second");
            if (counter != run.counters.end())
                m_ItemsPerSecond[run.run_name.function_name] = counter->second.value;
        }
    }

    void PrintRatios() const
    {
        const std::string cached = "BM_Cached";
        for (const auto& [name, speed] : m_ItemsPerSecond)
        {
            if (name.compare(0, cached.size(), cached) != 0)
                continue;
            const auto twin = m_ItemsPerSecond.find("BM_Direct" + name.substr(cached.size()));
            if (twin == m_ItemsPerSecond.end() || twin->second <= 0)
                continue;
            std::printf("%s: cached %.1f M draws/s, straight to GL %.1f M draws/s: ratio %.2f\n",
                        name.substr(cached.size()).c_str(), speed / 1e6, twin->second / 1e6, speed / twin->second);
        }
    }

private:
    std::map<std::string, double> m_ItemsPerSecond;
};
