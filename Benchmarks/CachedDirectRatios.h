// The ratio lines of benchmarks whose "BM_Cached..." rows each have a
// "BM_Direct..." twin: each pair's items per second and their ratio.
#pragma once

#include <cstdio>
#include <string>

#include "Benchmarks/RatioReporter.h"

inline void PrintCachedDirectRatios(const RatioReporter& reporter)
{
    const std::string cached = "BM_Cached";
    for (const auto& [name, run] : reporter.Runs())
    {
        // Function names only, so a row with arguments counts once.
        if (name.compare(0, cached.size(), cached) != 0 || name.find('/') != std::string::npos)
            continue;
        const std::string twin = "BM_Direct" + name.substr(cached.size());
        const double speed = reporter.Counter(name, "items_per_second");
        const double direct = reporter.Counter(twin, "items_per_second");
        if (speed <= 0 || direct <= 0)
            continue;
        std::printf("%s: cached %.1f M draws/s, straight to GL %.1f M draws/s: ratio %.2f\n",
                    name.substr(cached.size()).c_str(), speed / 1e6, direct / 1e6, speed / direct);
    }
}
