#pragma once

// What the core's benchmarks share: each run's figure the fastest of its repetitions, and the
// reporter that keeps those figures by name for the tables printed after the runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace benchtable {

// The fastest of the repetitions, which the table takes.
inline void fastest(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });
    b->Unit(benchmark::kMillisecond);
}

// Keeps each run's time in milliseconds by name, the fastest of its repetitions, for the table:
// the floors and ours take the same figure, and the machine's other work adds to none of them.
class tablereporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || fastest))
                ms[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    double get(const std::string& name, int lines) const {
        const auto found = ms.find(name + "/" + std::to_string(lines));
        return found == ms.end() ? 0 : found->second;
    }
};

} // namespace benchtable
