// Encode time per symbol, ours against libzint encoding the same data with
// the same settings in the same run. Each case runs in several repetitions,
// ours and zint alternating, and the table shows the median of the
// per-repetition ratios ours/zint (target: every median at or below 1.0), so
// one noisy sample cannot flip the verdict. Not a test: nothing here passes
// or fails.
#include "barcode/BarcodeEncoder.h"
#include "barcode/pdf417/Pdf417Encoder.h"

#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tessaryn;

namespace {

std::string textOf(std::size_t n)
{
    const std::string piece = "Heat-shrink tube W0042, lot 20240917: 3.2mm black/white; ";
    std::string s;
    while (s.size() < n)
        s += piece;
    s.resize(n);
    return s;
}

struct Case {
    std::string name;
    std::string type;   // ours
    int symbology;      // zint
    std::string data;
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
};

std::vector<Case> cases()
{
    std::vector<Case> c;
    c.push_back({"Code128_20", "CODE128", BARCODE_CODE128, "Cable-0042-Lot-78901"});
    c.push_back({"EAN13", "EAN13", BARCODE_EANX, "690123456789"});
    c.push_back({"Code39_10", "CODE39", BARCODE_CODE39, "CODE39-123"});
    // PDF417: zint gets the error level and column count our rules choose.
    Case pdf{"PDF417_100", "PDF417", BARCODE_PDF417, textOf(100)};
    Pdf417Encoder p;
    p.encode(pdf.data, 1.0);
    pdf.option1 = p.errorLevel();
    pdf.option2 = p.dataColumns();
    c.push_back(pdf);
    for (int n : {20, 100, 1000}) {
        // QR: level M (zint option 2), mask 1 (zint (1 + 1) << 8), binary data.
        c.push_back({"QR_" + std::to_string(n), "QR", BARCODE_QRCODE, textOf(static_cast<std::size_t>(n)), 2, 0, 2 << 8});
    }
    return c;
}

void benchOurs(benchmark::State& state, Case c)
{
    for (auto _ : state) {
        SymbolModules m = BarcodeEncoder::encode(c.type, c.data, 1.0);
        benchmark::DoNotOptimize(m.dark.data());
        if (!m.ok())
            state.SkipWithError("ours failed");
    }
}

void benchZint(benchmark::State& state, Case c)
{
    zint_symbol* s = ZBarcode_Create();
    for (auto _ : state) {
        ZBarcode_Clear(s);
        s->symbology = c.symbology;
        s->input_mode = DATA_MODE;
        s->option_1 = c.option1;
        s->option_2 = c.option2;
        s->option_3 = c.option3;
        const int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(c.data.data()),
                                        static_cast<int>(c.data.size()));
        benchmark::DoNotOptimize(s->encoded_data);
        if (err >= ZINT_ERROR)
            state.SkipWithError(s->errtxt);
    }
    ZBarcode_Delete(s);
}

constexpr int kRepetitions = 9;

// Keeps the console output and remembers the CPU time per iteration of every
// repetition, in order (CPU rather than wall time: a shared machine preempts
// the wall clock).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.str()].push_back(r.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const auto all = cases();
    // One registration per repetition, ours and zint alternating, so slow
    // spells of a shared machine fall on both sides of a ratio.
    for (const auto& c : all)
        for (int r = 0; r < kRepetitions; ++r) {
            benchmark::RegisterBenchmark(("ours/" + c.name).c_str(), benchOurs, c);
            benchmark::RegisterBenchmark(("zint/" + c.name).c_str(), benchZint, c);
        }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%d repetitions; medians\n%-12s %12s %12s %10s\n", kRepetitions, "symbol", "ours ns",
                "zint ns", "ours/zint");
    bool allMet = true;
    for (const auto& c : all) {
        const auto o = reporter.times.find("ours/" + c.name);
        const auto z = reporter.times.find("zint/" + c.name);
        if (o == reporter.times.end() || z == reporter.times.end() || o->second.size() != z->second.size())
            continue;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < o->second.size(); ++i)
            ratios.push_back(o->second[i] / z->second[i]);
        const double ratio = median(ratios);
        allMet = allMet && ratio <= 1.0;
        std::printf("%-12s %12.0f %12.0f %10.2f\n", c.name.c_str(), median(o->second), median(z->second), ratio);
    }
    std::printf("target ours/zint <= 1.0: %s\n", allMet ? "met" : "NOT met");
    benchmark::Shutdown();
    return 0;
}
