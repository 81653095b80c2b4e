// How long the string-file editor takes to read, show and save a string file of
// 13,107 strings, the most the format can count, to show one string of 60,000
// bytes, every code in turn, in the grid, to search such a table, to
// insert and delete one of its rows, to move it to and from a CSV file and
// a PO file, and to compare it with another such table.
#include "pnameform.h"
#include "scripted_file_dialog.h"
#include "str_format.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

struct SampleFile {
    QTemporaryDir folder;
    QString path = folder.filePath("sample.str");
    explicit SampleFile(const string_editor::StringList& strings) {
        const std::string image = std::get<std::string>(string_editor::BuildStrImage(strings));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(image.data(), static_cast<qint64>(image.size()));
    }
};

struct LargestFile : SampleFile {
    LargestFile() : SampleFile(string_editor::StringList(13107, "")) {}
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

// One row's cell, drawn with its stand-ins: what is wider than the grid is never laid out.
void ShowLongestString(benchmark::State& state) {
    std::string longest(60000, '\0');
    for (std::size_t i = 0; i < longest.size(); ++i) longest[i] = static_cast<char>(i % 256);
    const SampleFile sample({longest});
    ScriptedFileDialog dialog;
    string_editor::Pnameform window(&dialog);
    window.show();
    dialog.Answer(sample.path);
    window.LoadPnames();
    auto* grid = window.findChild<QTableView*>("Grid");
    for (auto _ : state) benchmark::DoNotOptimize(grid->grab());
}
BENCHMARK(ShowLongestString)->Unit(benchmark::kMillisecond);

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

// 13,107 strings of 60 bytes in a window, the row in the middle current.
struct LargestTable {
    QTemporaryDir folder;
    ScriptedFileDialog dialog;
    string_editor::Pnameform window{&dialog};
    LargestTable() {
        const QString path = folder.filePath("largest.txt");
        std::string text;
        for (int i = 0; i < 13107; ++i) text += "Mission " + std::to_string(i) + ": attack the airfield at dawn, then escort\r\n";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
        file.close();
        dialog.Answer(path);
        window.LoadPnames();
        window.show();
        window.SelectRow(6553);
    }
};

// One row inserted, with its undo step and the capacity update; undone untimed.
void InsertRowLargestTable(benchmark::State& state) {
    LargestTable table;
    for (auto _ : state) {
        table.window.InsertRow();
        state.PauseTiming();
        table.window.Document().History().undo();
        state.ResumeTiming();
    }
}
BENCHMARK(InsertRowLargestTable)->Unit(benchmark::kMillisecond);

void DeleteRowLargestTable(benchmark::State& state) {
    LargestTable table;
    for (auto _ : state) {
        table.window.SelectRow(6553);
        table.window.DeleteRows();
        state.PauseTiming();
        table.window.Document().History().undo();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteRowLargestTable)->Unit(benchmark::kMillisecond);

// The largest table and another of as many strings, 1,000 rows of them changed.
struct ComparedTables : LargestTable {
    QString other = folder.filePath("other.txt");
    ComparedTables() {
        std::string text;
        for (int i = 0; i < 13107; ++i) {
            text += "Mission " + std::to_string(i) + (i % 13 == 0 && i / 13 < 1000 ? ": strike" : ": attack") +
                    " the airfield at dawn, then escort\r\n";
        }
        QFile file(other);
        if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    }
};

// Reading the other table, comparing every row and showing the pane.
void CompareLargestTables(benchmark::State& state) {
    ComparedTables tables;
    auto* pane = tables.window.findChild<QWidget*>("StringCompare");
    for (auto _ : state) {
        tables.window.OpenComparison(tables.other);
        benchmark::DoNotOptimize(pane->grab());
    }
    state.counters["differences"] = static_cast<double>(tables.window.Comparison().Differences().size());
}
BENCHMARK(CompareLargestTables)->Unit(benchmark::kMillisecond);

// F8 from one difference to the next, across them all.
void NextDifferenceLargestTables(benchmark::State& state) {
    ComparedTables tables;
    tables.window.OpenComparison(tables.other);
    const auto* grid = tables.window.findChild<QTableView*>("Grid");
    const auto last = static_cast<int>(tables.window.Comparison().Differences().back().row);
    tables.window.SelectRow(0);
    for (auto _ : state) {
        tables.window.NextDifference();
        state.PauseTiming();
        if (grid->currentIndex().row() == last) tables.window.SelectRow(0);
        state.ResumeTiming();
    }
}
BENCHMARK(NextDifferenceLargestTables)->Unit(benchmark::kMillisecond);

// One row edited with the pane open: the pane follows it; undone untimed.
void EditWithComparisonLargestTables(benchmark::State& state) {
    ComparedTables tables;
    tables.window.OpenComparison(tables.other);
    for (auto _ : state) {
        tables.window.Document().StoreString(6553, "Mission 6553: a changed row");
        state.PauseTiming();
        tables.window.Document().History().undo();
        state.ResumeTiming();
    }
}
BENCHMARK(EditWithComparisonLargestTables)->Unit(benchmark::kMillisecond);

// Each export writes the whole list through the window's action.
void ExportLargestTable(benchmark::State& state, const char* name, void (string_editor::Pnameform::*exportAction)()) {
    LargestTable table;
    const QString target = table.folder.filePath(name);
    for (auto _ : state) {
        table.dialog.Answer(target);
        (table.window.*exportAction)();
    }
}

// Each import replaces the list (as one undo step) after the discard question.
void ImportLargestTable(benchmark::State& state, const char* name, void (string_editor::Pnameform::*exportAction)(),
                        void (string_editor::Pnameform::*importAction)()) {
    LargestTable table;
    const QString source = table.folder.filePath(name);
    table.dialog.Answer(source);
    (table.window.*exportAction)();
    for (auto _ : state) {
        table.dialog.AnswerDiscard(true);
        table.dialog.Answer(source);
        (table.window.*importAction)();
    }
}

void ExportCsvLargestTable(benchmark::State& state) {
    ExportLargestTable(state, "largest.csv", &string_editor::Pnameform::ExportCsv);
}
BENCHMARK(ExportCsvLargestTable)->Unit(benchmark::kMillisecond);

void ImportCsvLargestTable(benchmark::State& state) {
    ImportLargestTable(state, "largest.csv", &string_editor::Pnameform::ExportCsv, &string_editor::Pnameform::ImportCsv);
}
BENCHMARK(ImportCsvLargestTable)->Unit(benchmark::kMillisecond);

void ExportPoLargestTable(benchmark::State& state) {
    ExportLargestTable(state, "largest.pot", &string_editor::Pnameform::ExportPo);
}
BENCHMARK(ExportPoLargestTable)->Unit(benchmark::kMillisecond);

void ImportPoLargestTable(benchmark::State& state) {
    ImportLargestTable(state, "largest.pot", &string_editor::Pnameform::ExportPo, &string_editor::Pnameform::ImportPo);
}
BENCHMARK(ImportPoLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace
