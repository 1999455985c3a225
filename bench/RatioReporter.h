#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The console report, then the ratio of named pairs of benchmarks (real time per
// iteration), each with its target, so that one run prints every figure that matters. A
// benchmark run several times (repetitions) counts with its median, which a busy moment of the
// machine moves least.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        std::string label;
        std::string numerator;
        std::string denominator;
        double target = 0; // 0: reported, no target
    };

    explicit RatioReporter(std::vector<Ratio> ratios)
        : m_ratios(std::move(ratios))
    {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (real time):\n");
        for (const Ratio& ratio : m_ratios) {
            const auto n = m_times.find(ratio.numerator), d = m_times.find(ratio.denominator);
            if (n == m_times.end() || d == m_times.end() || median(d->second) <= 0) {
                std::printf("  %-58s not run\n", ratio.label.c_str());
                continue;
            }
            const double value = median(n->second) / median(d->second);
            if (ratio.target > 0) {
                std::printf("  %-58s %6.2f  (target <= %.2f: %s)\n", ratio.label.c_str(), value,
                            ratio.target, value <= ratio.target ? "met" : "MISSED");
            } else {
                std::printf("  %-58s %6.2f\n", ratio.label.c_str(), value);
            }
        }
        std::fflush(stdout);
    }

private:
    static double median(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        const size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }

    std::vector<Ratio> m_ratios;
    std::map<std::string, std::vector<double>> m_times;
};
