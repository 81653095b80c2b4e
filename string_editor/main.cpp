/*
 * Starts the string editor window through the shared window-program runner, adding a code-page
 * option and a comparison option. A check refuses an unaccepted --code-page value before the
 * window opens.
 */
#include "code_page.h"
#include "pnameform.h"
#include "program_start.h"

int main(int argc, char* argv[]) {
    const QCommandLineOption codePage(QStringLiteral("code-page"),
                                      QStringLiteral("The code page bytes 128 to 255 are shown, typed, found, and written to "
                                                     "CSV and PO files in: 1252 (Western), 1250 (Central European) or 1251 "
                                                     "(Cyrillic). It is remembered, as the Code page menu's choice is."),
                                      QStringLiteral("NUMBER"));
    const QCommandLineOption compare(QStringLiteral("compare"),
                                     QStringLiteral("Compares the list read with OTHER, a string table or text list, in the "
                                                    "comparison pane, from the start."),
                                     QStringLiteral("OTHER"));
    return window_controls::RunWindowProgram<string_editor::Pnameform>(
        {.name = QStringLiteral("lunvarre"),
         .summary = QStringLiteral("Edits a *.str string table, or a text file of one string per line."),
         .pathName = QStringLiteral("FILE"),
         .pathHelp = QStringLiteral("A *.str string file or a text file to read at start."),
         .options = {codePage, compare},
         .checkOptions = [codePage](const QCommandLineParser& parser) -> std::optional<QString> {
             // The check yields no message when the option is absent or CodePageNumbered accepts
             // its number, and otherwise yields the refusal text. A value that is no number reads
             // as 0 through toInt.
             if (!parser.isSet(codePage) || common::CodePageNumbered(parser.value(codePage).toInt())) return std::nullopt;
             return QStringLiteral("--code-page takes 1252, 1250 or 1251.");
         }},
        argc, argv);
}
