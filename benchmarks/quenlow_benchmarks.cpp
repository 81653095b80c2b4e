// How long the measuring tool takes to read and show the largest model the
// element grid can get (3,000 elements, some of 150 bytes, 1,000 nodes), and
// to filter its rows; and how long the model picture takes to draw the most
// nodes a count gives (32,767); and how long the folder summary of 500 such
// models takes against reading their bytes plainly.
#include "folder_summary_model.h"
#include "model_browser_window.h"
#include "model_files.h"
#include "model_picture.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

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

void ReadAndShowWorstCaseWithPicture(benchmark::State& state) {
    WorstCaseFolder sample;
    model_measure::ModelBrowserWindow window;
    window.ShowFolder(sample.folder.path());
    window.findChild<QTabWidget*>("ModelPages")->setCurrentIndex(1);
    window.show();
    for (auto _ : state) {
        window.ReadFile("worst.3dz");
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(ReadAndShowWorstCaseWithPicture)->Unit(benchmark::kMillisecond);

// 32,767 nodes spread over the whole coordinate range, in the picture's place
// in the window.
std::vector<model_measure::NodeRecord> MostNodes() {
    std::vector<model_measure::NodeRecord> nodes;
    const auto spread = [](std::int64_t i, std::int64_t prime) { return static_cast<std::int16_t>((i * prime) % 65536 - 32768); };
    for (std::int64_t i = 0; i < 32767; ++i) nodes.push_back({spread(i, 7919), spread(i, 104729), spread(i, 1299709)});
    return nodes;
}

void PictureWorstCase(benchmark::State& state) {
    model_measure::ModelPicture picture;
    picture.resize(769, 650);
    const std::vector<model_measure::NodeRecord> nodes = MostNodes();
    for (auto _ : state) {
        picture.SetNodes(nodes);
        benchmark::DoNotOptimize(picture.grab());
    }
}
BENCHMARK(PictureWorstCase)->Unit(benchmark::kMillisecond);

// The same points with one bare drawPoints into an image of the pane's size:
// what drawing them cannot beat, so that the picture's cost reads as a ratio.
void PictureBareDrawPoints(benchmark::State& state) {
    const QSize pane(769, 650);
    std::vector<QPointF> points;
    for (const model_measure::NodeRecord& node : MostNodes()) {
        points.emplace_back((node.X + 32768) * (pane.width() - 1) / 65535.0, (node.Y + 32768) * (pane.height() - 1) / 65535.0);
    }
    QImage image(pane, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap));
        painter.drawPoints(points.data(), static_cast<int>(points.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PictureBareDrawPoints)->Unit(benchmark::kMillisecond);

void PictureSelectionChange(benchmark::State& state) {
    model_measure::ModelPicture picture;
    picture.resize(769, 650);
    picture.SetNodes(MostNodes());
    benchmark::DoNotOptimize(picture.grab());
    int node = 0;
    for (auto _ : state) {
        picture.SetSelectedNode(node++ % 32767);
        benchmark::DoNotOptimize(picture.grab());
    }
}
BENCHMARK(PictureSelectionChange)->Unit(benchmark::kMillisecond);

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

// 500 worst-case models in one folder.
struct WorstCaseFolder500 {
    QTemporaryDir folder;
    QStringList names;
    WorstCaseFolder500() {
        const std::string bytes = samples::WorstCaseModel();
        for (int i = 0; i < 500; ++i) {
            names << QStringLiteral("model%1.3dz").arg(i, 3, 10, QLatin1Char('0'));
            QFile file(folder.filePath(names.back()));
            if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
    }
};

// The folder summary of 500 models: each read, measured and put into the table model.
void FolderSummary500(benchmark::State& state) {
    WorstCaseFolder500 sample;
    model_measure::FolderSummaryModel summary;
    for (auto _ : state) summary.Fill(sample.folder.path(), sample.names);
}
BENCHMARK(FolderSummary500)->Unit(benchmark::kMillisecond);

// The same files read plainly, each whole into a buffer: what the summary cannot beat.
void BareReadModels500(benchmark::State& state) {
    WorstCaseFolder500 sample;
    const QDir folder(sample.folder.path());
    for (auto _ : state) {
        for (const QString& name : sample.names) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(file.readAll());
        }
    }
}
BENCHMARK(BareReadModels500)->Unit(benchmark::kMillisecond);

}  // namespace
