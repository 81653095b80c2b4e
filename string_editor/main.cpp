#include "pnameform.h"
#include "program_start.h"

int main(int argc, char* argv[]) {
    return window_controls::RunWindowProgram<string_editor::Pnameform>(
        {.name = QStringLiteral("lunvarre"),
         .summary = QStringLiteral("Edits a *.str string table, or a text file of one string per line."),
         .pathName = QStringLiteral("FILE"),
         .pathHelp = QStringLiteral("A *.str string file or a text file to read at start.")},
        argc, argv);
}
