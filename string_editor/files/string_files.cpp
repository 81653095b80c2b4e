/*
 * Connects the string editor's files to the format code. Each reader loads the whole file's bytes,
 * hands them to a parser (string image, text form, CSV or PO), and turns a parser's refusal into a
 * FileError naming the path and the reason. Each writer builds the whole byte image first and only
 * then passes it to ReplaceWith, so a list the format refuses is turned away before any file is
 * opened. The file name alone, through KindOfName, decides which parser a read uses; the bytes are
 * not inspected.
 */
#include "string_files.h"

#include "csv.h"
#include "file_kinds.h"
#include "string_csv.h"
#include "whole_files.h"

#include <QStringList>

namespace string_editor {

bool IsStringFileName(const QString& path) { return file_access::KindOfName(path) == file_access::FileKind::Strings; }

file_access::FileResult<StringListFile> ReadStringListFile(const QString& path) {
    auto read = file_access::ReadBytes(path);
    // A failed read hands back its error unchanged, and nothing is parsed.
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    const QByteArray& bytes = std::get<QByteArray>(read);
    const std::string_view content = file_access::View(bytes);
    // Only the name decides the form, so a file not named as a string file is split into lines
    // even if it holds a string image.
    if (!IsStringFileName(path)) {
        // This needs at least one LF and no CR anywhere: the bytes "a\nb" give one string "a\nb"
        // and true, while "a\r\nb" or a file with no LF at all gives false.
        const bool lfOnly = content.find('\n') != std::string_view::npos && content.find('\r') == std::string_view::npos;
        return StringListFile{ParseTextForm(content), false, lfOnly};
    }
    std::variant<StringList, StrError> parsed = ParseStrImage(content);
    if (const auto* damaged = std::get_if<StrError>(&parsed)) {
        const QString reason = QString::fromStdString(damaged->message);
        // The parser's message is both the error's reason and, wrapped with the path, its full
        // text.
        return file_access::FileError{QStringLiteral("Could not read %1: %2.").arg(path, reason), reason};
    }
    // Only this path sets stringFileForm, and lfLineEndsOnly stays false for a string file.
    return StringListFile{std::move(std::get<StringList>(parsed)), true, false};
}

std::optional<QString> StringFileRefusal(const StringList& list) {
    // The "Not saved" prefix is added only when StrImageRefusal actually refuses, that is, when
    // the data size passes MaxDataSize.
    const std::optional<std::string> refusal = StrImageRefusal(list);
    if (!refusal) return std::nullopt;
    return QStringLiteral("Not saved: %1").arg(QString::fromStdString(*refusal));
}

namespace {

// On success the result is the length of the whole image; otherwise ReplaceWholeFile's error is
// passed on in its place.
file_access::FileResult<std::size_t> ReplaceWith(const QString& path, const std::string& bytes) {
    if (std::optional<file_access::FileError> error = file_access::ReplaceWholeFile(path, bytes)) return std::move(*error);
    return bytes.size();
}

}  // namespace

file_access::FileResult<std::size_t> SaveStringFile(const QString& path, const StringList& list) {
    std::variant<std::string, StrError> image = BuildStrImage(list);
    // A list whose data size passes MaxDataSize stops here, before ReplaceWith is called.
    if (const auto* tooLarge = std::get_if<StrError>(&image)) {
        const QString reason = QString::fromStdString(tooLarge->message);
        return file_access::FileError{QStringLiteral("Not saved: %1.").arg(reason), reason};
    }
    return ReplaceWith(path, std::get<std::string>(image));
}

file_access::FileResult<std::size_t> SaveTextFile(const QString& path, const StringList& list) {
    // The text form is built with no refusal, so writing the file is the only thing that can fail.
    return ReplaceWith(path, BuildTextForm(list));
}

file_access::FileResult<ImportedStrings> ImportStringsCsv(const QString& path, common::CodePage page) {
    auto read = file_access::ReadBytes(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    std::variant<ImportedStrings, CsvImportError> parsed = ParseStringsCsv(file_access::View(std::get<QByteArray>(read)), page);
    // A parser refusal becomes NotImported, carrying the path and the parser's own message.
    if (const auto* refused = std::get_if<CsvImportError>(&parsed)) return file_access::NotImported(path, refused->message);
    return std::move(std::get<ImportedStrings>(parsed));
}

file_access::FileResult<std::size_t> ExportStringsCsv(const QString& path, const StringList& list, common::CodePage page) {
    // The byte-order mark goes before the whole CSV text, so the count of bytes written includes
    // it.
    return ReplaceWith(path, std::string(common::Utf8ByteOrderMark) + BuildStringsCsv(list, page));
}

bool IsPoFileName(const QString& path) { return file_access::KindOfName(path) == file_access::FileKind::Po; }

file_access::FileResult<ImportedPo> ImportPoFile(const QString& path, common::CodePage page, const StringList* original,
                                                 const QString& originalName) {
    auto read = file_access::ReadBytes(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    // `original` may be null, and it is passed through to ParsePo as it is.
    std::variant<ImportedPo, PoRefusal> parsed = ParsePo(file_access::View(std::get<QByteArray>(read)), page, original);
    if (const auto* refused = std::get_if<PoRefusal>(&parsed)) {
        // Only a refusal marked notTheOriginal is reworded to name originalName; any other refusal
        // keeps the parser's message.
        if (!refused->notTheOriginal) return file_access::NotImported(path, refused->message);
        return file_access::NotImported(
            path, QStringLiteral("none of its msgids is the string of its row in %1, which is not the original it was "
                                 "translated from; nothing changed")
                      .arg(originalName)
                      .toStdString());
    }
    return std::move(std::get<ImportedPo>(parsed));
}

QString StaleRowsReport(const ImportedPo& po) {
    QStringList report;
    if (!po.stale.empty()) {
        // Singular or plural wording follows the count: one stale row at index 11 reads "1 row
        // changed since it was translated: 12; it keeps the original."
        report << QStringLiteral("%1 changed since %2 translated: %3; %4 the original.")
                      .arg(po.stale.size() == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(po.stale.size()),
                           po.stale.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"),
                           QString::fromStdString(RowNumbers(po.stale)),
                           po.stale.size() == 1 ? QStringLiteral("it keeps") : QStringLiteral("they keep"));
    }
    if (!po.beyond.empty()) {
        // This covers rows past the original's end: beyond {5, 6} with originalRows 5 reads "rows
        // 6 and 7: the original has 5 rows; not taken."
        report << QStringLiteral("%1 %2: the original has %3; not taken.")
                      .arg(po.beyond.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                           QString::fromStdString(RowNumbers(po.beyond)),
                           po.originalRows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(po.originalRows));
    }
    // The two sentences are joined by a space, and when both lists are empty the result is empty.
    return report.join(QLatin1Char(' '));
}

file_access::FileResult<std::size_t> ExportPoFile(const QString& path, const StringList& list,
                                                  const std::optional<StringList>& original, const QString& source,
                                                  const QString& program, common::CodePage page) {
    const PoHeader header{source.toStdString(), program.toStdString()};
    // With an original, the result pairs its strings with the list's as a translation; without
    // one, it is a template of the list alone.
    std::variant<std::string, PoRefusal> po =
        original ? BuildPoTranslation(*original, list, header, page) : BuildPoTemplate(list, header, page);
    // A PO refusal stops here, before ReplaceWith, worded "Not saved" as SaveStringFile's is.
    if (const auto* refused = std::get_if<PoRefusal>(&po)) {
        const QString reason = QString::fromStdString(refused->message);
        return file_access::FileError{QStringLiteral("Not saved: %1.").arg(reason), reason};
    }
    return ReplaceWith(path, std::get<std::string>(po));
}

}  // namespace string_editor
