#pragma once
// JSON files: member order kept on read and write (nlohmann::ordered_json), written as
// UTF-8 with non-ASCII text unescaped and an indent of 2, always atomically.
// Keep this header out of widely included headers: nlohmann is slow to compile.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace brevanta {

using ordered_json = nlohmann::ordered_json;

// Parses UTF-8 JSON text. On failure returns nullopt and sets *error to a short reason
// (with the parser's byte position when it has one).
std::optional<ordered_json> parse_json(const QByteArray &bytes, QString *error = nullptr);

// Reads and parses a JSON file. Missing file, unreadable file and malformed JSON are
// failures with a reason naming the file.
std::optional<ordered_json> read_json_file(const QString &path, QString *error = nullptr);

// indent 2, non-ASCII unescaped, invalid UTF-8 replaced rather than thrown on.
QByteArray dump_json(const ordered_json &value, int indent = 2);

// Writes the bytes atomically: QSaveFile, falling back to temp-file-and-rename where the
// platform refuses the direct rename. Creates missing parent folders. False + reason on failure.
bool write_file_atomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// dump_json + write_file_atomic.
bool write_json_file_atomic(const QString &path, const ordered_json &value, QString *error = nullptr);

// Small typed readers that never throw: a missing member or a wrong type gives the fallback.
QString json_str(const ordered_json &obj, const char *key, const QString &fallback = QString());
QString json_to_qstring(const ordered_json &v); // strings as is, other scalars as text, null -> ""
ordered_json qstring_list_to_json(const QStringList &items);

} // namespace brevanta
