/*
 * Reads, parses and writes JSON with nlohmann's ordered_json and reports failure through empty
 * optionals, false returns and an optional error string instead of exceptions. read_json_file adds
 * file checks around parse_json. write_json_file_atomic serialises with dump_json and hands the
 * bytes to write_file_atomic, which tries QSaveFile first and then a temporary file renamed over
 * the target.
 */
#include "common/json_file.h"

#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace brevanta {

std::optional<ordered_json> parse_json(const QByteArray &bytes, QString *error)
{
    try {
        return ordered_json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::parse_error &e) {
        // e.byte is the parser's byte position in the input.
        if (error)
            *error = u"JSON 형식 오류 (위치 %1): %2"_s.arg(qulonglong(e.byte)).arg(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        if (error)
            *error = u"JSON 형식 오류: %1"_s.arg(QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

std::optional<ordered_json> read_json_file(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.exists()) {
        if (error)
            *error = u"파일이 없습니다: %1"_s.arg(path);
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"파일을 열 수 없습니다: %1 (%2)"_s.arg(path, f.errorString());
        return std::nullopt;
    }
    QString why;
    auto v = parse_json(f.readAll(), &why);
    if (!v && error)
        *error = u"%1: %2"_s.arg(path, why);
    return v;
}

QByteArray dump_json(const ordered_json &value, int indent)
{
    // ensure_ascii false keeps non-ASCII text as UTF-8, and the replace handler substitutes
    // invalid UTF-8 instead of throwing.
    const std::string s = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}

bool write_file_atomic(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    // A folder at the path would defeat both write strategies, so it is reported up front.
    if (info.isDir()) {
        if (error)
            *error = u"같은 이름의 폴더가 있어 파일을 쓸 수 없습니다: %1"_s.arg(path);
        return false;
    }
    QDir().mkpath(info.absolutePath());
    {
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            // Success needs every byte written and a successful commit; any other outcome discards
            // the pending file and falls through to the second strategy.
            if (f.write(bytes) == bytes.size() && f.commit())
                return true;
        }
        f.cancelWriting();
    }
    // Fallback for file systems that refuse QSaveFile's rename over an existing file.
    QTemporaryFile tmp(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    tmp.setAutoRemove(true);
    if (!tmp.open() || tmp.write(bytes) != bytes.size() || !tmp.flush()) {
        if (error)
            *error = u"파일을 쓸 수 없습니다: %1 (%2)"_s.arg(path, tmp.errorString());
        return false;
    }
    tmp.close();
    // The old target is moved aside to path.old before the new file takes its name, and is moved
    // back if that rename fails.
    QFile::remove(path + u".old"_s);
    const bool had_old = QFile::exists(path);
    if (had_old && !QFile::rename(path, path + u".old"_s)) {
        if (error)
            *error = u"파일을 바꿀 수 없습니다: %1"_s.arg(path);
        return false;
    }
    if (!QFile::rename(tmp.fileName(), path)) {
        if (had_old)
            QFile::rename(path + u".old"_s, path);
        if (error)
            *error = u"파일을 바꿀 수 없습니다: %1"_s.arg(path);
        return false;
    }
    // After the rename the temporary name no longer exists, so auto-removal is switched off.
    tmp.setAutoRemove(false);
    QFile::remove(path + u".old"_s);
    return true;
}

bool write_json_file_atomic(const QString &path, const ordered_json &value, QString *error)
{
    return write_file_atomic(path, dump_json(value), error);
}

QString json_to_qstring(const ordered_json &v)
{
    if (v.is_string())
        return qs(v.get<std::string>());
    if (v.is_null())
        return QString();
    if (v.is_boolean())
        return v.get<bool>() ? u"True"_s : u"False"_s;
    // Numbers, arrays and objects become compact JSON text.
    return qs(v.dump());
}

QString json_str(const ordered_json &obj, const char *key, const QString &fallback)
{
    if (!obj.is_object())
        return fallback;
    auto it = obj.find(key);
    // A member that is not a string, a number for example, gives the fallback.
    if (it == obj.end() || !it->is_string())
        return fallback;
    return qs(it->get<std::string>());
}

ordered_json qstring_list_to_json(const QStringList &items)
{
    ordered_json arr = ordered_json::array();
    for (const QString &s : items)
        arr.push_back(ss(s));
    return arr;
}

} // namespace brevanta
