// How long the record table takes to show a folder of 1,000 TModXYZ.dat files,
// and the comparison window an original and two mods of as many, or of files of
// every kind, against reading the same files plainly.
#include "folder_table.h"
#include "mod_folders.h"
#include "record_compare_window.h"
#include "scripted_file_dialog.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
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

// An original folder of 1,000 record files and two mods of all of them, each
// changing three values of every file, one of them in both differently.
struct Folders1000x3 {
    QTemporaryDir root;
    QStringList folders;
    QStringList read;
    Folders1000x3() {
        for (const char* name : {"original", "mod_a", "mod_b"}) folders << root.filePath(name);
        for (int f = 0; f < 3; ++f) {
            QDir().mkpath(folders[f]);
            for (int i = 0; i < 1000; ++i) {
                std::string bytes(120, '\0');
                for (std::size_t c = 0; c < bytes.size(); ++c) bytes[c] = static_cast<char>(i + c * 7);
                if (f > 0) {
                    bytes[4 + 8] = static_cast<char>(f);         // Armor: a conflict
                    bytes[4 + 10 + f] = static_cast<char>(100);  // PeopleCount or RandomChance
                    bytes[4 + 20] = static_cast<char>(50);       // Score: the same change
                }
                read << QDir(folders[f]).filePath(QStringLiteral("TMod%1.dat").arg(i, 3, 10, QLatin1Char('0')));
                QFile file(read.back());
                if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
            }
        }
    }
};

// The sample folders of compare_vs_cat: an original of 1,000 records, 5 full
// string tables and 200 worst-case models, and two mods of 300 records, 2
// tables and 20 models each; and every file a comparison of them reads (each
// mod's, and the original's of the same paths).
struct FoldersAllKinds {
    QTemporaryDir root;
    QStringList folders;
    QStringList read;
    FoldersAllKinds() {
        samples::MakeLargeModFolders(root.path().toStdString());
        for (const char* name : {"original", "mod_a", "mod_b"}) folders << root.filePath(name);
        QSet<QString> paths;
        for (const QString& mod : {folders[1], folders[2]}) {
            QDirIterator files(mod, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                paths << path << QDir(folders[0]).filePath(QDir(mod).relativeFilePath(path));
            }
        }
        read = paths.values();
    }
};

// Pairing, reading and comparing the folders' files (their contents told
// apart), and filling the window's table under its view.
template <typename Sample>
void CompareInWindow(benchmark::State& state) {
    Sample sample;
    ScriptedFileDialog dialog;
    target_model::RecordCompareWindow window(dialog, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(window.Open(sample.folders));
}

// Reading every file the comparison reads, whole, and nothing else.
template <typename Sample>
void ReadPlainly(benchmark::State& state) {
    Sample sample;
    for (auto _ : state) {
        for (const QString& path : sample.read) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(file.readAll());
        }
    }
}

BENCHMARK_TEMPLATE(CompareInWindow, Folders1000x3)->Name("CompareFolders1000x3")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ReadPlainly, Folders1000x3)->Name("BareRead3000")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(CompareInWindow, FoldersAllKinds)->Name("CompareFolderAllKinds")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ReadPlainly, FoldersAllKinds)->Name("BareReadAllKinds")->Unit(benchmark::kMillisecond);

}  // namespace
