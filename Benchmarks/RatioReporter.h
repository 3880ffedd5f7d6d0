// A console reporter that, after the table, prints each named run's time as
// a ratio of its peer's time (both measured in the same process).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Pair
    {
        std::string what;
        std::string ours;
        std::string peer;
    };

    explicit RatioReporter(std::vector<Pair> pairs) : m_Pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Pair& pair : m_Pairs)
        {
            const auto a = m_Times.find(pair.ours);
            const auto b = m_Times.find(pair.peer);
            if (a != m_Times.end() && b != m_Times.end() && b->second > 0.0)
                std::printf("%s: %.3f\n", pair.what.c_str(), a->second / b->second);
        }
    }

    // Runs the benchmarks the command line selects with this reporter.
    static int RunAll(int argc, char** argv, std::vector<Pair> pairs)
    {
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter(std::move(pairs));
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    std::vector<Pair> m_Pairs;
    std::map<std::string, double> m_Times;
};
