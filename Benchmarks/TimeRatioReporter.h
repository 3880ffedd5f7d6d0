// A console reporter that, after the table, prints for each named pair of
// benchmarks the first one's time as a ratio of its peer's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class TimeRatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Pair
    {
        const char* what;
        const char* ours;
        const char* peer;
    };
    explicit TimeRatioReporter(std::initializer_list<Pair> pairs) : m_Pairs(pairs) {}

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
                std::printf("%s: %.3f\n", pair.what, a->second / b->second);
        }
    }

private:
    std::vector<Pair> m_Pairs;
    std::map<std::string, double> m_Times;
};

// Runs the program's benchmarks with the reporter.
inline int RunWithTimeRatios(int argc, char** argv, std::initializer_list<TimeRatioReporter::Pair> pairs)
{
    benchmark::Initialize(&argc, argv);
    TimeRatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
