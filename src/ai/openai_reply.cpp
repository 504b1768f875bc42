/*
 * Reads values out of OpenAI reply JSON without throwing on missing or wrongly typed fields.
 * _openai_obj_get supplies a default for anything absent, and _coerce_openai_text turns a field
 * into trimmed text. _extract_openai_response_text gathers a Responses reply's text together with
 * a diagnostic meta line, written in Python-style forms (None, True/False, quoted lists).
 * _extract_image_b64 serves the Images caller.
 */
#include "ai/openai_reply.h"

#include "common/text.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

QString plain_text(const ordered_json &v)
{
    // Null gives empty text and booleans spell True or False; numbers, arrays and objects are
    // dumped compactly, with invalid UTF-8 replaced rather than throwing.
    if (v.is_null())
        return {};
    if (v.is_string())
        return py_strip(qs(v.get<std::string>()));
    if (v.is_boolean())
        return v.get<bool>() ? u"True"_s : u"False"_s;
    return py_strip(qs(v.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace)));
}

// How one meta value is written: None when absent, plain text for strings, compact JSON else.
QString meta_value(const ordered_json &v)
{
    if (v.is_null())
        return u"None"_s;
    if (v.is_string())
        return qs(v.get<std::string>());
    // Unlike plain_text, strings are not trimmed here, so the meta shows values exactly as sent.
    return qs(v.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

// Items are quoted without escaping, so "a" and "b" print as ['a', 'b'].
QString py_list(const QStringList &items)
{
    QStringList quoted;
    for (const QString &s : items)
        quoted << u"'"_s + s + u"'"_s;
    return u"["_s + quoted.join(u", "_s) + u"]"_s;
}

// A value that should be a list: absent is empty, a single value is a list of one.
QList<ordered_json> as_list(const ordered_json &v)
{
    QList<ordered_json> out;
    if (v.is_null())
        return out;
    if (v.is_array()) {
        for (const auto &e : v)
            out.append(e);
    } else {
        out.append(v);
    }
    return out;
}

} // namespace

ordered_json _openai_obj_get(const ordered_json &value, const char *key, const ordered_json &default_value)
{
    if (!value.is_object())
        return default_value;
    const auto it = value.find(key);
    // A null field is treated like a missing one, so callers only see null when it is the default.
    if (it == value.end() || it->is_null())
        return default_value;
    return *it;
}

QString _coerce_openai_text(const ordered_json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return py_strip(qs(value.get<std::string>()));
    if (value.is_object()) {
        // An object such as {"value": " hi "} gives "hi"; an empty value falls back to the
        // object's text field.
        QString text = plain_text(_openai_obj_get(value, "value"));
        if (text.isEmpty())
            text = plain_text(_openai_obj_get(value, "text"));
        return text;
    }
    return plain_text(value);
}

QPair<QString, QString> _extract_openai_response_text(const ordered_json &reply)
{
    // The meta head is built before the text search, so it is reported whichever source supplies
    // the text.
    const QString head = u"status=%1 error=%2 incomplete=%3"_s.arg(
        meta_value(_openai_obj_get(reply, "status")), meta_value(_openai_obj_get(reply, "error")),
        meta_value(_openai_obj_get(reply, "incomplete_details")));

    const QString direct = _coerce_openai_text(_openai_obj_get(reply, "output_text"));
    // A non-empty top-level output_text wins, and the output items are not scanned.
    if (!direct.isEmpty())
        return {direct, head + u" source=output_text"_s};

    QStringList candidates;
    QStringList item_types;
    QStringList content_types;
    // as_list lets output be a single object as well as an array. Each item contributes its own
    // text first, then, for each content part, its text, output_text and value fields in that
    // order.
    for (const ordered_json &item : as_list(_openai_obj_get(reply, "output"))) {
        const QString type = _coerce_openai_text(_openai_obj_get(item, "type"));
        if (!type.isEmpty())
            item_types << type;
        const QString item_text = _coerce_openai_text(_openai_obj_get(item, "text"));
        if (!item_text.isEmpty())
            candidates << item_text;
        for (const ordered_json &part : as_list(_openai_obj_get(item, "content"))) {
            const QString part_type = _coerce_openai_text(_openai_obj_get(part, "type"));
            if (!part_type.isEmpty())
                content_types << part_type;
            for (const char *field : {"text", "output_text", "value"}) {
                const QString t = _coerce_openai_text(_openai_obj_get(part, field));
                if (!t.isEmpty())
                    candidates << t;
            }
        }
    }
    const QString text = py_strip(candidates.join(u"\n\n"_s));
    // Only the first 8 item types and the first 12 content types go into the meta, which keeps the
    // log line short.
    const QString meta = head + u" output_item_types="_s + py_list(item_types.mid(0, 8))
        + u" content_types="_s + py_list(content_types.mid(0, 12));
    return {text, meta};
}

std::optional<QString> _extract_image_b64(const ordered_json &item)
{
    const ordered_json v = _openai_obj_get(item, "b64_json");
    if (!v.is_string())
        return std::nullopt;
    const QString text = qs(v.get<std::string>());
    // An empty string counts as absent, so the caller reports a missing picture instead of
    // decoding nothing.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace brevanta
