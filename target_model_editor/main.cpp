#include "program_start.h"
#include "target_model_window.h"

int main(int argc, char* argv[]) {
    return window_controls::RunWindowProgram<TargetModelWindow>(
        {.name = QStringLiteral("grelmont"),
         .summary = QStringLiteral("Shows and edits the target-model record of a TModXYZ.dat file."),
         .pathName = QStringLiteral("FILE"),
         .pathHelp = QStringLiteral("A TModXYZ.dat file to read at start; the Tartypes.txt beside it is read too.")},
        argc, argv);
}
