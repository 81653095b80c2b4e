// How long the string-file editor takes to read, show and save a string file of
// 13,107 strings, the most the format can count, and to search such a table.
#include "pnameform.h"
#include "scripted_file_dialog.h"
#include "str_format.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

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

// A text that no row holds, without "Match case", over 13,107 strings of 60
// bytes (a text file: a string file of that count holds only empty strings).
void FindAcrossLargestTable(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("largest.txt");
    std::string text;
    for (int i = 0; i < 13107; ++i) text += "Mission " + std::to_string(i) + ": attack the airfield at dawn, then escort\r\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    ScriptedFileDialog dialog;
    string_editor::Pnameform window(&dialog);
    dialog.Answer(path);
    window.LoadPnames();
    window.findChild<QLineEdit*>("FindText")->setText("airfield at dusk");
    for (auto _ : state) window.Find(string_editor::FindDirection::Next);
}
BENCHMARK(FindAcrossLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace
