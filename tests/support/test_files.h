/*
 * Writes a test file's raw bytes over any old content, and reads a file back whole as a
 * std::string of raw bytes for comparison.
 */
#pragma once
// Small helpers for tests that read and write real files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

inline void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline std::string ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads back empty, as a file with no bytes does.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}
