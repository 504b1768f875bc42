/*
 * Loads the region database file into RegionsData. The raw bytes are checked in a fixed order: a
 * leading byte-order mark, then invalid UTF-8, then excessive nesting. Only after that are they
 * parsed with nlohmann ordered_json, which keeps key order. read_shapes then classifies the
 * document and turns every accepted shape into the same list of named SiteEntry values. Region
 * trees are flattened by _flatten_tree_dict into space-joined region strings. Failures before
 * classification become UserError messages that name the file, with line and column wherever a
 * byte offset is known. A well-formed document of no accepted shape yields an empty table marked
 * Unrecognised.
 */
#include "content/regions_file.h"

#include "common/errors.h"
#include "common/json_file.h"
#include "common/text.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

QString regions_shape_name(RegionsShape shape)
{
    // Unrecognised, like any value outside the enum, falls through to the shared fallback text.
    switch (shape) {
    case RegionsShape::SiteTable:
        return u"사이트 목록 (sites)"_s;
    case RegionsShape::RegionTree:
        return u"지역 트리"_s;
    case RegionsShape::NamedLists:
        return u"이름별 지역 목록"_s;
    case RegionsShape::FlatList:
        return u"지역 문자열 목록"_s;
    case RegionsShape::Unrecognised:
        break;
    }
    return u"알 수 없는 형식"_s;
}

const SiteEntry *RegionsData::site(const QString &name) const
{
    // This is a linear scan in file order, so with repeated names the first entry wins. The
    // pointer refers into sites and stays usable only while that list is unchanged.
    for (const auto &s : sites)
        if (s.first == name)
            return &s.second;
    return nullptr;
}

QStringList RegionsData::site_names() const
{
    QStringList out;
    for (const auto &s : sites)
        out.append(s.first);
    return out;
}

QStringList RegionsData::all_regions() const
{
    QStringList out;
    for (const auto &s : sites)
        out += s.second.regions;
    return out;
}

qsizetype RegionsData::region_count() const
{
    // Sums the list sizes without building the combined list that all_regions makes. The result
    // equals all_regions().size().
    qsizetype n = 0;
    for (const auto &s : sites)
        n += s.second.regions.size();
    return n;
}

namespace {

QString key_text(const std::string &key)
{
    return qs(key);
}

// Elements of a region array as text (numbers in decimal), trimmed, empty ones dropped.
QStringList array_texts(const ordered_json &arr)
{
    QStringList out;
    for (const auto &el : arr) {
        // json_to_qstring turns numbers into decimal text. Stripping happens before the empty
        // test, so an entry of only blanks is dropped.
        const QString t = py_strip(json_to_qstring(el));
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// Empty in the sense of the file: null, false, 0, "", [] and {}.
bool json_empty(const ordered_json &v)
{
    if (v.is_null())
        return true;
    if (v.is_boolean())
        return !v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 0.0;
    if (v.is_string() || v.is_array() || v.is_object())
        return v.empty();
    // Any remaining kind of value, such as a discarded or binary one, also counts as empty.
    return true;
}

QJsonObject to_qjson_object(const ordered_json &obj)
{
    // Compact dump with invalid UTF-8 replaced instead of throwing. The text is then reparsed by
    // Qt, because selectors are kept as a QJsonObject.
    const std::string text = obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size()))).object();
}

SiteEntry read_site(const ordered_json &value)
{
    SiteEntry site;
    // A site value that is not an object gives a SiteEntry with every field empty and no
    // selectors.
    if (!value.is_object())
        return site;
    // "regions" may be a plain array or a region tree. Any other kind of value leaves the list
    // empty.
    if (auto it = value.find("regions"); it != value.end()) {
        if (it->is_array())
            site.regions = array_texts(*it);
        else if (it->is_object())
            site.regions = _flatten_tree_dict(*it);
    }
    const QList<QPair<const char *, QString *>> texts = {{"login_url", &site.login_url},
                                                         {"board_url", &site.board_url},
                                                         {"user_id", &site.user_id},
                                                         {"user_pw", &site.user_pw}};
    for (const auto &[key, target] : texts) {
        auto it = value.find(key);
        // Empty values (null, false, 0, "") leave the field as an empty string, which means "none
        // given". A non-empty number is stored as its text.
        if (it != value.end() && !json_empty(*it))
            *target = json_to_qstring(*it);
    }
    // selectors is set only when the file holds an object. Otherwise the optional stays empty.
    if (auto it = value.find("selectors"); it != value.end() && it->is_object())
        site.selectors = to_qjson_object(*it);
    return site;
}

RegionsData read_shapes(const ordered_json &doc)
{
    RegionsData data;
    const QString whole = u"전체"_s;
    if (doc.is_object()) {
        // The checks run in a fixed order: a "sites" object first, then any object-valued key,
        // then array-valued keys. A "sites" key that is not an object falls through to the later
        // checks.
        if (auto sites = doc.find("sites"); sites != doc.end() && sites->is_object()) {
            data.shape = RegionsShape::SiteTable;
            for (auto it = sites->begin(); it != sites->end(); ++it)
                data.sites.append({key_text(it.key()), read_site(it.value())});
            if (auto ds = doc.find("default_site"); ds != doc.end() && ds->is_string()) {
                const QString name = qs(ds->get<std::string>());
                // default_site is kept only when it names an existing site. This is what keeps the
                // header's promise that it is always a key of sites.
                if (data.site(name))
                    data.default_site = name;
            }
            return data;
        }
        bool any_object = false;
        // A single object value makes the whole document a tree. Array values beside it then yield
        // only "key 전체", because the flattener expands object values only.
        for (const auto &el : doc)
            any_object = any_object || el.is_object();
        if (any_object) {
            data.shape = RegionsShape::RegionTree;
            data.sites.append({whole, SiteEntry{_flatten_tree_dict(doc)}});
            data.default_site = whole;
            return data;
        }
        // Keys whose values are not arrays are skipped. If no key has an array value, sites stays
        // empty and the shape stays Unrecognised.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it->is_array())
                data.sites.append({key_text(it.key()), SiteEntry{array_texts(it.value())}});
        if (!data.sites.isEmpty())
            data.shape = RegionsShape::NamedLists;
        return data;
    }
    if (doc.is_array()) {
        bool all_strings = true;
        // An empty top-level array passes this test. It becomes a FlatList with one site "전체" and
        // no regions. A top-level string or number matches no shape.
        for (const auto &el : doc)
            all_strings = all_strings && el.is_string();
        if (all_strings) {
            data.shape = RegionsShape::FlatList;
            data.sites.append({whole, SiteEntry{array_texts(doc)}});
            data.default_site = whole;
        }
    }
    return data;
}

// Offset of the first byte that breaks UTF-8 (overlongs, surrogates and values past
// U+10FFFF included), or -1 when the whole text is valid.
qsizetype first_invalid_utf8(const QByteArray &b)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        // The lead byte fixes the sequence length, its payload bits and the smallest code point
        // that length may encode.
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            // This branch catches a continuation byte (0x80–0xBF) where a sequence should start,
            // as well as lead bytes from 0xF8 up.
            return i;
        }
        // A sequence cut off by the end of the data is reported at its lead byte.
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The overlong check works on the decoded value. For example, C0 80 decodes to 0, which is
        // below 0x80, so it is rejected. ED A0 80 decodes to 0xD800, a surrogate. The offset
        // returned is that of the lead byte.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

// 1-based line and column (in characters) of a byte offset.
QPair<qsizetype, qsizetype> line_column(const QByteArray &bytes, qsizetype offset)
{
    // The offset is clamped, so a parser position of -1 or one past the end cannot index outside
    // the data.
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    const QByteArray before = bytes.left(offset);
    // lastIndexOf returns -1 when there is no line break, which makes the line start 0.
    const qsizetype line_start = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = cp_len(QString::fromUtf8(before.mid(line_start))) + 1;
    return {line, column};
}

// Deepest nesting of arrays and objects, counted on the raw text. The reader and the
// JSON writer recurse, so absurdly deep files are refused before they are parsed.
int max_nesting(const QByteArray &b)
{
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    // Brackets inside strings are ignored. A backslash escape keeps \" from ending the string.
    // Stray closing brackets only lower depth, and the maximum seen is kept.
    for (char c : b) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

constexpr int MAX_REGIONS_NESTING = 256;

} // namespace

// Only the first four levels are expanded. For example, {"경기":{"수원시":["장안구"]}} gives "경기 전체", "경기
// 수원시 전체", "경기 수원시 장안구". Below a third-level key, only an array is read. A second-level value that
// is a string or number yields only its "전체" line.
QStringList _flatten_tree_dict(const ordered_json &tree)
{
    QStringList out;
    if (!tree.is_object())
        return out;
    const QString whole = u"전체"_s;
    for (auto a = tree.begin(); a != tree.end(); ++a) {
        const QString A = key_text(a.key());
        out.append(A + u' ' + whole);
        if (!a->is_object())
            continue;
        for (auto b = a->begin(); b != a->end(); ++b) {
            const QString B = key_text(b.key());
            out.append(A + u' ' + B + u' ' + whole);
            if (b->is_array()) {
                for (const QString &c : array_texts(*b))
                    out.append(A + u' ' + B + u' ' + c);
            } else if (b->is_object()) {
                for (auto c = b->begin(); c != b->end(); ++c) {
                    const QString C = key_text(c.key());
                    out.append(A + u' ' + B + u' ' + C);
                    if (c->is_array())
                        for (const QString &d : array_texts(*c))
                            out.append(A + u' ' + B + u' ' + C + u' ' + d);
                }
            }
        }
    }
    // Repeated strings are removed and the first occurrence kept, so a branch listed twice adds
    // nothing.
    return dedupe_keep_order(out, false);
}

RegionsData load_regions_json_bytes(const QByteArray &bytes, const QString &name)
{
    // A byte-order mark is refused rather than skipped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw UserError(u"지역 파일이 바이트 순서 표시(BOM)로 시작합니다. BOM 없는 UTF-8로 저장해 주세요: %1"_s.arg(name));
    // Encoding is checked before parsing so that the message can point to the exact line and
    // column.
    if (const qsizetype bad = first_invalid_utf8(bytes); bad >= 0) {
        const auto [line, column] = line_column(bytes, bad);
        throw UserError(u"지역 파일이 UTF-8 텍스트가 아닙니다: %1 (줄 %2, 열 %3)"_s.arg(name).arg(line).arg(column));
    }
    // The nesting check runs before parse because parsing recurses once per level.
    if (max_nesting(bytes) > MAX_REGIONS_NESTING)
        throw UserError(u"지역 파일의 JSON 중첩이 너무 깊습니다 (%1단계 초과): %2"_s.arg(MAX_REGIONS_NESTING).arg(name));
    ordered_json doc;
    try {
        doc = ordered_json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::parse_error &e) {
        // The parser's byte counts one past the offending byte.
        const auto [line, column] = line_column(bytes, qsizetype(e.byte) - 1);
        throw UserError(u"지역 파일의 JSON 형식이 잘못되었습니다: %1 (줄 %2, 열 %3): %4"_s.arg(name)
                            .arg(line)
                            .arg(column)
                            .arg(QString::fromUtf8(e.what())));
    } catch (const std::exception &e) {
        // Other parser exceptions carry no position, so the message gives only the parser's text.
        throw UserError(u"지역 파일의 JSON 형식이 잘못되었습니다: %1: %2"_s.arg(name, QString::fromUtf8(e.what())));
    }
    return read_shapes(doc);
}

RegionsData load_regions_json_any(const QString &path)
{
    QFile f(path);
    // A missing path or a directory is reported as absent before any open is attempted.
    if (!QFileInfo(path).isFile())
        throw UserError(u"지역 파일이 없습니다: %1"_s.arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw UserError(u"지역 파일을 열 수 없습니다: %1 (%2)"_s.arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll can return partial data, so the device error is checked afterwards.
    if (f.error() != QFileDevice::NoError)
        throw UserError(u"지역 파일을 읽을 수 없습니다: %1 (%2)"_s.arg(path, f.errorString()));
    return load_regions_json_bytes(bytes, path);
}

QString _norm_url(const QString &address)
{
    if (address.isEmpty())
        return address;
    const QString t = py_strip(address);
    if (t.isEmpty())
        return QString();
    if (t.startsWith(u"http://"_s) || t.startsWith(u"https://"_s))
        return t;
    return u"http://"_s + t;
}

} // namespace brevanta
