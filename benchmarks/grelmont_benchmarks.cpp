// How long the record table takes to show a folder of 1,000 TModXYZ.dat files,
// against reading the same files plainly.
#include "folder_table.h"
#include "scripted_file_dialog.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Folder1000 {
    QTemporaryDir folder;
    QStringList names;
    Folder1000() {
        std::string bytes(120, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        for (int i = 0; i < 1000; ++i) {
            names << QStringLiteral("TMod%1.dat").arg(i, 3, 10, QLatin1Char('0'));
            QFile file(folder.filePath(names.back()));
            if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
        QFile types(folder.filePath("Tartypes.txt"));
        if (types.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < 1000; ++i) types.write(QStringLiteral("Target %1\r\n").arg(i).toLatin1());
        }
    }
};

// Listing the folder, reading each file's 74 bytes and the type list, and
// filling the table model under its view.
void FolderTable1000(benchmark::State& state) {
    Folder1000 sample;
    ScriptedFileDialog dialog;
    target_model::FolderTableWindow table(dialog, nullptr);
    for (auto _ : state) table.OpenFolder(sample.folder.path(), std::nullopt);
}
BENCHMARK(FolderTable1000)->Unit(benchmark::kMillisecond);

void BareRead1000(benchmark::State& state) {
    Folder1000 sample;
    const QDir folder(sample.folder.path());
    for (auto _ : state) {
        for (const QString& name : sample.names) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(file.read(74));
        }
    }
}
BENCHMARK(BareRead1000)->Unit(benchmark::kMillisecond);

}  // namespace
