// wartime-files convert: a string list between the string file form, the text
// form, lunvarre's CSV and PO files for translators, read and saved as lunvarre
// reads and saves them, letters through a code page.

#include "code_page.h"
#include "command_line.h"
#include "commands.h"
#include "file_kinds.h"
#include "str_format.h"
#include "string_files.h"

#include <QFileInfo>

namespace batch {
namespace {

using string_editor::StringList;

// Picks the CSV form by the file's name alone, through the shared rule for kinds by name.
bool IsCsvName(const QString& path) { return file_access::KindOfName(path) == file_access::FileKind::Csv; }

QString PageName(common::CodePage page) { return QString::fromStdString(common::CodePageName(page)); }

// The list a file gives; a PO file read against its original, where one is given.
file_access::FileResult<StringList> ReadList(const QString& path, common::CodePage page,
                                             const std::optional<StringList>& original = std::nullopt,
                                             const QString& originalName = {}) {
    // The reader is chosen by the name: CSV first, then PO, and any other name goes to
    // ReadStringListFile.
    if (IsCsvName(path)) {
        auto imported = string_editor::ImportStringsCsv(path, page);
        if (auto* error = std::get_if<file_access::FileError>(&imported)) return std::move(*error);
        auto& strings = std::get<string_editor::ImportedStrings>(imported);
        // A CSV that is not UTF-8 is still read through the given page; the message only warns.
        if (strings.readAsCodePage) {
            PrintError(QStringLiteral("%1 is not UTF-8: read as %2, as a spreadsheet on Windows saves plain CSV.")
                           .arg(path, PageName(page)));
        }
        return std::move(strings.strings);
    }
    if (string_editor::IsPoFileName(path)) {
        // The original goes as a pointer, null when no --source list was read, with its name for
        // the report.
        auto imported = string_editor::ImportPoFile(path, page, original ? &*original : nullptr, originalName);
        if (auto* error = std::get_if<file_access::FileError>(&imported)) return std::move(*error);
        auto& po = std::get<string_editor::ImportedPo>(imported);
        // Reports the PO's counts on standard error; untranslated and fuzzy rows take the original
        // text, as the message says.
        PrintError(QStringLiteral("%1: %2 rows, %3 translated, %4 untranslated and %5 fuzzy (these two give the original).")
                       .arg(path)
                       .arg(po.strings.size())
                       .arg(po.translated)
                       .arg(po.untranslated)
                       .arg(po.fuzzy));
        // An empty report means no stale rows, and nothing is printed.
        if (const QString stale = string_editor::StaleRowsReport(po); !stale.isEmpty())
            PrintError(QStringLiteral("%1: %2").arg(path, stale));
        return std::move(po.strings);
    }
    auto read = string_editor::ReadStringListFile(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    auto& file = std::get<string_editor::StringListFile>(read);
    // Only a warning: the strings are kept as read, each LF inside its string.
    if (file.lfLineEndsOnly) {
        PrintError(QStringLiteral("%1: its lines end in LF only, and the text form ends a line at CR, so each LF stays "
                                  "inside its string.")
                       .arg(path));
    }
    return std::move(file.strings);
}

// Why the list cannot go whole into the file's form, naming the rows; or nothing.
std::optional<QString> Refusal(const StringList& list, const QString& out) {
    // A string file OUT has its own refusal rule; CSV and PO OUTs are never refused here.
    if (string_editor::IsStringFileName(out)) {
        return string_editor::StringFileRefusal(list);
    }
    if (IsCsvName(out) || string_editor::IsPoFileName(out)) return std::nullopt;
    // Every other OUT is the text form, which ends a line at CR, so each row holding a CR is
    // collected to be named. Example: two such rows give "rows ... hold a CR ... each would
    // split".
    std::vector<std::size_t> withCr;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (list[row].find('\r') != std::string::npos) withCr.push_back(row);
    }
    if (withCr.empty()) return std::nullopt;
    return QStringLiteral(
               "Not saved: %1 %2 %3 a CR, which the text form reads as a line end; read back, %4 would split into "
               "more strings. Convert to .csv or .str to keep them whole.")
        .arg(withCr.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
             QString::fromStdString(string_editor::RowNumbers(withCr)),
             withCr.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"),
             withCr.size() == 1 ? QStringLiteral("it") : QStringLiteral("each"));
}

struct Output {
    QString path;
    // The code page for writing CSV and PO files.
    common::CodePage page;
    std::optional<StringList> original;  // for a translation's PO file
    QString source;                      // the strings' file, for a PO file's header
};

// The form is chosen by OUT's name in the order of Refusal: a string file, then CSV, then PO, and
// the text form for any other name.
file_access::FileResult<std::size_t> SaveList(const Output& out, const StringList& list) {
    if (string_editor::IsStringFileName(out.path)) return string_editor::SaveStringFile(out.path, list);
    if (IsCsvName(out.path)) return string_editor::ExportStringsCsv(out.path, list, out.page);
    if (string_editor::IsPoFileName(out.path)) {
        // The generator line joins the program's name and the TOOLS_VERSION macro by
        // string-literal concatenation.
        return string_editor::ExportPoFile(out.path, list, out.original, out.source,
                                           QStringLiteral("wartime-files " TOOLS_VERSION), out.page);
    }
    return string_editor::SaveTextFile(out.path, list);
}

}  // namespace

int Convert(const QStringList& arguments) {
    CommandLine line(QStringLiteral("convert"),
                     QStringLiteral("Converts a string list between the string file form (a name ending in .str), lunvarre's "
                                    "CSV (.csv), a PO file for translators (.po, .pot: a template, or with --source a "
                                    "translation) and the text form (any other name), reading and saving as lunvarre does. "
                                    "A list that the form of OUT cannot hold whole is refused, and OUT is left as it was."));
    line.AddArgument(QStringLiteral("IN"), QStringLiteral("The list to read."));
    line.AddArgument(QStringLiteral("OUT"), QStringLiteral("The file to write, replaced whole."));
    const QCommandLineOption codePage(QStringLiteral("code-page"),
                                      QStringLiteral("The code page of bytes 128 to 255 in CSV and PO files: 1252 (Western, "
                                                     "the default), 1250 (Central European) or 1251 (Cyrillic)."),
                                      QStringLiteral("NUMBER"), QStringLiteral("1252"));
    const QCommandLineOption source(QStringLiteral("source"),
                                    QStringLiteral("The original list: for an OUT that is a PO file, its strings are the "
                                                   "msgids and IN's the msgstrs, row by row; for an IN that is a PO file, "
                                                   "each entry is read against its row of the original, and a row whose "
                                                   "original changed since it was translated keeps the original."),
                                    QStringLiteral("FILE"));
    line.AddOption(codePage);
    line.AddOption(source);
    // Exactly IN and OUT.
    if (const std::optional<int> done = line.Parse(arguments, 2, 2)) return *done;
    const std::optional<common::CodePage> page = common::CodePageNumbered(line.Parser().value(codePage).toInt());
    // The page is read before it is checked so that out can be built; value_or only fills the
    // field, and an unknown page is refused just below.
    Output out{line.Arguments().at(1), page.value_or(common::CodePage::Western), std::nullopt, {}};
    const QString in = line.Arguments().at(0);
    if (!page) return line.Fault(QStringLiteral("--code-page takes 1252, 1250 or 1251."));
    // Whether IN is a PO file decides the use of --source: IN is read against it, or, for a PO
    // OUT, its strings become the msgids.
    const bool readAgainstSource = string_editor::IsPoFileName(in);
    // The check for a PO OUT goes by the .po ending alone.
    if (line.Parser().isSet(source) && !readAgainstSource && !out.path.endsWith(QStringLiteral(".po"), Qt::CaseInsensitive)) {
        return line.Fault(QStringLiteral("--source goes with an OUT whose name ends in .po, or an IN that is a PO file."));
    }

    std::optional<StringList> original;
    if (line.Parser().isSet(source)) {
        // The --source list is read by the same rules as IN, without an original, so it may be in
        // any of the forms.
        auto read = ReadList(line.Parser().value(source), out.page);
        if (!ValueOrReport(read)) return Refused;
        original = std::move(std::get<StringList>(read));
    }
    // Only a PO IN is read against the original; any other IN is read alone.
    auto read = readAgainstSource ? ReadList(in, out.page, original, line.Parser().value(source)) : ReadList(in, out.page);
    const StringList* list = ValueOrReport(read);
    if (!list) return Refused;
    // The PO header names IN's file, unless the original goes into a PO OUT; then it names the
    // source list's file.
    out.source = QFileInfo(in).fileName();
    if (original && !readAgainstSource) {
        out.original = std::move(original);
        out.source = QFileInfo(line.Parser().value(source)).fileName();
    }
    // Checked before saving, so a refused list leaves OUT as it was.
    if (const std::optional<QString> refusal = Refusal(*list, out.path)) {
        PrintError(*refusal);
        return Refused;
    }
    auto written = SaveList(out, *list);
    // ValueOrReport prints any save error, and the exit code is then 1.
    return ValueOrReport(written) ? Success : Refused;
}

}  // namespace batch
