// How long the measuring tool takes to read and show the largest model the
// element grid can get (3,000 elements, some of 150 bytes, 1,000 nodes), and
// to filter its rows.
#include "model_browser_window.h"
#include "model_files.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


namespace {

struct WorstCaseFolder {
    QTemporaryDir folder;
    WorstCaseFolder() {
        QFile file(folder.filePath("worst.3dz"));
        const std::string bytes = samples::WorstCaseModel();
        if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

void ReadAndShowWorstCase(benchmark::State& state) {
    WorstCaseFolder sample;
    model_measure::ModelBrowserWindow window;
    window.ShowFolder(sample.folder.path());
    window.show();
    for (auto _ : state) {
        window.ReadFile("worst.3dz");
        benchmark::DoNotOptimize(window.grab());  // draws the counts, columns, bounds and the grid's visible cells
    }
}
BENCHMARK(ReadAndShowWorstCase)->Unit(benchmark::kMillisecond);

void ShowOnlyOverWorstCase(benchmark::State& state) {
    WorstCaseFolder sample;
    model_measure::ModelBrowserWindow window;
    window.ShowFolder(sample.folder.path());
    window.show();
    window.ReadFile("worst.3dz");
    window.findChild<QLineEdit*>("Text1")->setText("7");
    auto* grid = window.findChild<QTableView*>("G");
    for (auto _ : state) {
        window.ShowOnly();
        benchmark::DoNotOptimize(grid->grab());  // the grid redrawn with the rows kept
        window.ShowAll();
    }
}
BENCHMARK(ShowOnlyOverWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
