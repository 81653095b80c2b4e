// How long the string-file editor takes to read, show and save a string file of
// 13,107 strings, the most the format can count.
#include "pnameform.h"
#include "scripted_file_dialog.h"
#include "str_format.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


namespace {

struct LargestFile {
    QTemporaryDir folder;
    QString path = folder.filePath("largest.str");
    LargestFile() {
        const std::string image = std::get<std::string>(string_editor::BuildStrImage(string_editor::StringList(13107, "")));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(image.data(), static_cast<qint64>(image.size()));
    }
};

void ReadAndShowLargest(benchmark::State& state) {
    LargestFile sample;
    ScriptedFileDialog dialog;
    string_editor::Pnameform window(&dialog);
    window.show();
    auto* grid = window.findChild<QTableView*>("Grid");
    for (auto _ : state) {
        dialog.Answer(sample.path);
        window.LoadPnames();
        benchmark::DoNotOptimize(grid->grab());
    }
}
BENCHMARK(ReadAndShowLargest)->Unit(benchmark::kMillisecond);

void SaveLargest(benchmark::State& state) {
    LargestFile sample;
    ScriptedFileDialog dialog;
    string_editor::Pnameform window(&dialog);
    dialog.Answer(sample.path);
    window.LoadPnames();
    const QString target = sample.folder.filePath("saved.str");
    for (auto _ : state) {
        dialog.Answer(target);
        window.SavePnames();
    }
}
BENCHMARK(SaveLargest)->Unit(benchmark::kMillisecond);

}  // namespace
