#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tessaryn::bench {

// The usual console output, plus each benchmark's time kept for the figures
// a benchmark prints after its runs: the median where the benchmark repeats,
// otherwise its last run. Times are in the benchmark's own unit; a benchmark
// that did not run or failed reads 0.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    // Wall clock: what a person waits, including waiting for a core.
    double realMs(const std::string& name) const { return times(name).real; }
    // This thread's CPU time: what the work costs, steady on a busy machine.
    double cpuMs(const std::string& name) const { return times(name).cpu; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const Times t{r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_median[r.run_name.function_name] = t;
            else if (r.run_type == Run::RT_Iteration)
                m_last[r.run_name.function_name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    Times times(const std::string& name) const
    {
        if (const auto median = m_median.find(name); median != m_median.end())
            return median->second;
        const auto last = m_last.find(name);
        return last == m_last.end() ? Times{} : last->second;
    }

    std::map<std::string, Times> m_median;
    std::map<std::string, Times> m_last;
};

} // namespace tessaryn::bench
