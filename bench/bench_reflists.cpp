// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the shipped reference lists of the program folder: the city list (some 24,000
// cities, read on a worker thread when the main window opens) and the country list.
// Reports the time per load and the throughput in MB/s of the file.
#include "templates/reflists.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

const QString kProgram = QStringLiteral(PROGRAMDIR);
const QString kCities = kProgram + QStringLiteral("files/system/city.js");
const QString kCountries = kProgram + QStringLiteral("files/system/country.js");

template<typename List>
void loadList(benchmark::State &state, const QString &path)
{
    int count = 0;
    for (auto _ : state) {
        List list;
        if (!list.LoadFromFile(path))
            state.SkipWithError("load failed");
        count = list.Count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["entries"] = count;
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void cityList(benchmark::State &state)
{
    loadList<TcvCityList>(state, kCities);
}

void countryList(benchmark::State &state)
{
    loadList<TcvCountrylist>(state, kCountries);
}

// As the main window does it: from starting the worker to the list arriving on this thread.
void cityListInBackground(benchmark::State &state)
{
    int count = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject context;
        TcvCityList::loadInBackground(kCities, &context, [&](std::shared_ptr<TcvCityList> list) {
            count = list->Count();
            loop.quit();
        });
        loop.exec();
    }
    state.counters["entries"] = count;
    state.SetBytesProcessed(state.iterations() * QFileInfo(kCities).size());
}

} // namespace

BENCHMARK(cityList)->Unit(benchmark::kMillisecond);
BENCHMARK(countryList)->Unit(benchmark::kMicrosecond);
BENCHMARK(cityListInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the background load delivers through the event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
