// Opens a tool's window with a sample already read, for looking at it under a
// real display: window_preview grelmont|quenlow|lunvarre [FILE] [FIND], run in
// the sample folder. With FIND, lunvarre shows its find bar and finds that text
// (window_preview lunvarre FILE compare OTHER compares the list with OTHER);
// window_preview quenlow FILE NODE shows the model picture with that node selected
// (window_preview quenlow FILE summary the folder summary);
// window_preview grelmont FILE BOX=TEXT types TEXT into the box of that name,
// window_preview grelmont FILE table opens the record table of the folder, and
// window_preview grelmont FILE compare the comparison of mods/original with
// mods/flak_mod and mods/score_mod.
// PREVIEW_SCALE=2 shows the window at twice its first size.
#include "model_browser_window.h"
#include "pnameform.h"
#include "scripted_file_dialog.h"
#include "target_model_window.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <cstring>
#include <iostream>

namespace {

void Show(QWidget& window) {
    window.show();
    const double scale = qEnvironmentVariableIsSet("PREVIEW_SCALE") ? qEnvironmentVariable("PREVIEW_SCALE").toDouble() : 1.0;
    if (scale > 0) window.resize(window.size() * scale);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: window_preview grelmont|quenlow|lunvarre [FILE]\n";
        return 2;
    }
    ScriptedFileDialog dialog;
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (std::strcmp(argv[1], "grelmont") == 0) {
        TargetModelWindow window(&dialog);
        dialog.Answer(QDir::current().filePath("Tartypes.txt"));
        dialog.Answer(QDir::current().filePath(file.isEmpty() ? "TMod000.dat" : file));
        window.ReadCommand();
        Show(window);
        if (argc > 3 && std::strcmp(argv[3], "table") == 0) {
            window.OpenFolderTable();
        } else if (argc > 3 && std::strcmp(argv[3], "compare") == 0) {
            const QDir mods(QDir::current().filePath("mods"));
            window.OpenComparison({mods.filePath("original"), mods.filePath("flak_mod"), mods.filePath("score_mod")});
            if (auto* comparison = window.findChild<QWidget*>("RecordCompare")) Show(*comparison);
        } else if (argc > 3) {
            const QStringList typed = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('='));
            if (auto* box = window.findChild<QLineEdit*>(typed.front())) box->setText(typed.back());
        }
        return QApplication::exec();
    }
    if (std::strcmp(argv[1], "quenlow") == 0) {
        model_measure::ModelBrowserWindow window;
        auto* files = window.findChild<QListWidget*>("File1");
        const auto matches = files->findItems(file.isEmpty() ? "airfield_worst_case.3dz" : file, Qt::MatchExactly);
        if (!matches.isEmpty()) files->setCurrentItem(matches.front());
        if (argc > 3 && std::strcmp(argv[3], "summary") == 0) {
            window.findChild<QTabWidget*>("ModelPages")->setCurrentIndex(2);
        } else if (argc > 3) {
            window.findChild<QTabWidget*>("ModelPages")->setCurrentIndex(1);
            window.SelectNodeRow(QString::fromLocal8Bit(argv[3]).toInt());
        }
        Show(window);
        return QApplication::exec();
    }
    if (std::strcmp(argv[1], "lunvarre") == 0) {
        string_editor::Pnameform window(&dialog);
        dialog.Answer(QDir::current().filePath(file.isEmpty() ? "names.str" : file));
        window.LoadPnames();
        window.SelectRow(3);
        if (argc > 4 && std::strcmp(argv[3], "compare") == 0) {
            window.OpenComparison(QString::fromLocal8Bit(argv[4]));
        } else if (argc > 3) {
            window.ShowFindBar();
            window.findChild<QLineEdit*>("FindText")->setText(QString::fromLocal8Bit(argv[3]));
            window.Find(string_editor::FindDirection::Next);
        }
        Show(window);
        return QApplication::exec();
    }
    std::cerr << "unknown tool\n";
    return 2;
}
