/*
 * Starts the grelmont window program with an optional FILE path, or with --compare, an ORIGINAL
 * folder and one or more mod folders. checkOptions returns a message that refuses the command
 * line, or none to accept it.
 */
#include "file_names.h"
#include "program_start.h"
#include "target_model_window.h"

int main(int argc, char* argv[]) {
    const QCommandLineOption compare(QStringLiteral("compare"),
                                     QStringLiteral("Opens the comparison of ORIGINAL, the game's folder as it came, with the "
                                                    "mod folders given as the paths (MOD...), instead of a file."),
                                     QStringLiteral("ORIGINAL"));
    return window_controls::RunWindowProgram<TargetModelWindow>(
        {.name = QStringLiteral("grelmont"),
         .summary = QStringLiteral("Shows and edits the target-model record of a TModXYZ.dat file."),
         .pathName = QStringLiteral("FILE"),
         .pathHelp = QStringLiteral("A TModXYZ.dat file to read at start; the Tartypes.txt beside it is read too. With "
                                    "--compare, the mod folders."),
         .options = {compare},
         .checkOptions = [compare](const QCommandLineParser& parser) -> std::optional<QString> {
             // Without --compare no check is made here.
             if (!parser.isSet(compare)) return std::nullopt;
             if (parser.positionalArguments().isEmpty())
                 return QStringLiteral("--compare ORIGINAL takes one mod folder or more.");
             // ORIGINAL is checked first, then each positional path in order; the first one that
             // is not a folder is the message returned.
             for (const QString& folder : QStringList{parser.value(compare)} + parser.positionalArguments()) {
                 if (!file_access::IsFolder(folder)) return QStringLiteral("%1 is no folder.").arg(folder);
             }
             return std::nullopt;
         },
         .pathsOption = QStringLiteral("compare")},
        argc, argv);
}
