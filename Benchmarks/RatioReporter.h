// The console reporter every benchmark program prints its ratios through:
// the table as the library prints it, and each run's time and counters kept
// (the median's when runs are repeated) so that after the table a program
// prints its rows as ratios of their peers' (both measured in the same
// process).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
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

    struct Measured
    {
        // In the table's unit.
        double time = 0.0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            Measured measured{run.GetAdjustedRealTime(), {}};
            for (const auto& [name, counter] : run.counters)
                measured.counters[name] = counter.value;
            m_Runs[run.run_name.function_name] = measured;
            m_Runs[run.run_name.str()] = std::move(measured);
        }
    }

    // Every run by its full name as the table shows it ("BM_Fill/64/real_time")
    // and by its function's name (the last run of that function).
    const std::map<std::string, Measured>& Runs() const { return m_Runs; }

    // A run's time, or one of its counters; 0 when the run or the counter is missing.
    double Time(const std::string& run) const
    {
        const auto found = m_Runs.find(run);
        return found != m_Runs.end() ? found->second.time : 0.0;
    }
    double Counter(const std::string& run, const std::string& counter) const
    {
        const auto found = m_Runs.find(run);
        if (found == m_Runs.end())
            return 0.0;
        const auto value = found->second.counters.find(counter);
        return value != found->second.counters.end() ? value->second : 0.0;
    }

    // "what: ratio" of our time over the peer's, for each pair whose runs both ran.
    void PrintTimeRatios(const std::vector<Pair>& pairs) const
    {
        for (const Pair& pair : pairs)
        {
            const double peer = Time(pair.peer);
            if (m_Runs.count(pair.ours) != 0 && peer > 0.0)
                std::printf("%s: %.3f\n", pair.what.c_str(), Time(pair.ours) / peer);
        }
    }

    // Runs the benchmarks the command line selects with this reporter, then
    // prints the ratios through printRatios; 1 for an argument the library
    // does not know.
    static int RunAll(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printRatios(reporter);
        benchmark::Shutdown();
        return 0;
    }
    // The same, printing the pairs' time ratios.
    static int RunAll(int argc, char** argv, const std::vector<Pair>& pairs)
    {
        return RunAll(argc, argv, [&pairs](const RatioReporter& reporter) { reporter.PrintTimeRatios(pairs); });
    }

private:
    std::map<std::string, Measured> m_Runs;
};
