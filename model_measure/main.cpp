/*
 * Starts the window program with ModelBrowserWindow, passing it the program's name, a one-line
 * summary and the help for its FILE or FOLDER argument.
 */
#include "model_browser_window.h"
#include "program_start.h"

int main(int argc, char* argv[]) {
    return window_controls::RunWindowProgram<model_measure::ModelBrowserWindow>(
        {.name = QStringLiteral("quenlow"),
         .summary = QStringLiteral("Measures the 3DZ models of a folder: counts, node coordinates, bounds and bytes."),
         .pathName = QStringLiteral("FILE|FOLDER"),
         .pathHelp = QStringLiteral("A folder to show, or a *.3dz model to show in its folder.")},
        argc, argv);
}
