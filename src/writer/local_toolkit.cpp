/*
 * Helpers for the local composers; each drawing function takes the generator it uses. Seeding
 * turns a text into UTF-8 with lone surrogates dropped, hashes it with SHA-256 and reads the first
 * eight bytes as the seed; _local_rng appends the clock to the joined parts first. Pickers pass
 * items through _local_safe_text, which strips them, turns placeholder option values into the
 * fallback and collapses whitespace, before drawing. fill_placeholders makes one left-to-right
 * scan over {name} marks, and the pool builders fill every entry before picking, so fallbacks are
 * finished text too.
 */
#include "writer/local_toolkit.h"

#include "common/text.h"
#include "content/particles.h"
#include "writer/phrases.h"

#include <QCryptographicHash>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Python's encode("utf-8", errors="ignore"): unpaired surrogates are dropped, not replaced.
QByteArray utf8_dropping_lone_surrogates(const QString &s)
{
    // The first pass only checks: a well-formed string, where each valid pair advances by two,
    // goes straight to toUtf8 without building a copy.
    bool clean = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            clean = false;
            break;
        }
    }
    if (clean)
        return s.toUtf8();
    // Rebuild keeping pairs and ordinary characters; a high surrogate at the end or before a
    // non-low character, and any stray low surrogate, are dropped, so high surrogate followed by
    // 'a' yields just "a".
    QString kept;
    kept.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            kept.append(c);
            kept.append(s.at(++i));
        } else if (!c.isSurrogate()) {
            kept.append(c);
        }
    }
    return kept.toUtf8();
}

} // namespace

bool is_local_placeholder_value(const QString &value)
{
    static const QStringList placeholders = {u"미선택"_s, u"선택안함"_s, u"없음"_s, u"브랜드무관"_s, u"-"_s};
    return placeholders.contains(value);
}

Rng rng_from_text(const QString &seed_text)
{
    // Equal seed texts give equal generators, which is why _local_rng can vary between calls only
    // through the clock.
    const QByteArray digest =
        QCryptographicHash::hash(utf8_dropping_lone_surrogates(seed_text), QCryptographicHash::Sha256);
    // The first 16 hex digits are the first 8 bytes, read big-endian.
    std::uint64_t seed = 0;
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | std::uint8_t(digest.at(i));
    return Rng(seed);
}

Rng _local_rng(const QStringList &parts)
{
    // Parts ["a", "b"] at clock 5 give "a|b|5"; an empty parts list gives "|5".
    QString text = parts.join(u'|');
    text += u'|';
    text += QString::number(clock().now_ns());
    return rng_from_text(text);
}

QString _local_safe_text(const QString &value, const QString &fallback)
{
    // Stripping comes before the placeholder check, so a placeholder value padded with spaces also
    // falls back; whitespace runs are collapsed only in kept values.
    const QString s = py_strip(value);
    if (s.isEmpty() || is_local_placeholder_value(s))
        return fallback;
    return collapse_ws(s);
}

QString _local_pick(Rng &rng, const QStringList &items, const QString &fallback)
{
    // Each item is cleaned with an empty fallback, so blank and placeholder items are removed from
    // the draw instead of being returned.
    QStringList cleaned;
    cleaned.reserve(items.size());
    for (const QString &item : items) {
        QString c = _local_safe_text(item);
        if (!c.isEmpty())
            cleaned.append(std::move(c));
    }
    // The fallback is returned as given, without cleaning.
    if (cleaned.isEmpty())
        return fallback;
    return rng.choice(cleaned);
}

QStringList _local_many(Rng &rng, const QStringList &items, qsizetype n)
{
    if (n <= 0)
        return {};
    QStringList kept;
    for (const QString &item : items) {
        // Items are kept unstripped; only blank ones are filtered, then the rest are shuffled and
        // cut, so an n above the kept count returns all of them in random order.
        if (!py_strip(item).isEmpty())
            kept.append(item);
    }
    rng.shuffle(kept);
    if (kept.size() > n)
        kept.resize(n);
    return kept;
}

QString _local_section(Rng &rng, const QStringList &headings, const QString &body, bool use_heading)
{
    const QString text = py_strip(body);
    if (text.isEmpty())
        return QString();
    if (!use_heading)
        return text;
    // When every heading is blank or a placeholder, the default heading is used.
    return _local_pick(rng, headings, u"현장 확인 내용"_s) + u'\n' + text;
}

QString _local_contact_line(const QString &company, const QString &phone, Rng *rng)
{
    QString c = py_strip(company);
    QString p = py_strip(phone);
    // A missing company or phone shows as the unregistered marker in the ending rather than as an
    // empty field.
    if (c.isEmpty())
        c = u"미등록"_s;
    if (p.isEmpty())
        p = u"미등록"_s;
    const QStringList endings =
        fill_placeholders(phrases::CONTACT_ENDINGS, {{u"company"_s, c}, {u"phone"_s, p}});
    if (rng)
        return _local_pick(*rng, endings, endings.first());
    return SharedRng::instance().with([&](Rng &r) { return _local_pick(r, endings, endings.first()); });
}

QString _local_summary_variant(Rng &rng, const QString &symptom, const QString &request,
                               const QString &refrigerant, const QString &work,
                               const QString &need_time, const QString &cost, const QString &asopt,
                               const QString &floor, const QString &elev, const QString &workers)
{
    const QHash<QString, QString> values = {
        {u"symptom"_s, symptom}, {u"request"_s, request}, {u"refrigerant"_s, refrigerant},
        {u"work"_s, work},       {u"need_time"_s, need_time}, {u"cost"_s, cost},
        {u"asopt"_s, asopt},     {u"floor"_s, floor},     {u"elev"_s, elev},
        {u"workers"_s, workers}};
    return _local_pick(rng, fill_placeholders(phrases::SUMMARY_VARIANTS, values));
}

LocalStylePlan _local_style_plan(const QString &style)
{
    // Fields in order heading, story, compare: FAQ and the information styles get headings without
    // story openings or comparison.
    if (style == u"FAQ형"_s)
        return {true, false, false};
    if (style == u"칼럼형"_s || style == u"가이드형"_s || style == u"SEO정보형"_s || style == u"정보형"_s)
        return {true, false, false};
    if (style == u"사례형"_s || style == u"후기형"_s)
        return {false, true, false};
    if (style == u"비교설명형"_s)
        return {true, false, true};
    return {true, true, false}; // 문제해결형, 광고형, 상담유도형, AI혼합형 and anything else
}

int _length_profile(const QString &length)
{
    if (length == u"짧게"_s)
        return 0;
    if (length == u"중간"_s)
        return 1;
    return 2;
}

QString fill_placeholders(const QString &text, const QHash<QString, QString> &values)
{
    // Fast path: text with no '{' is returned unchanged.
    if (!text.contains(u'{'))
        return text;
    QString out;
    out.reserve(text.size() + 64);
    const QStringView view(text);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Plain text up to the next mark goes over in one piece.
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0) {
            out += view.mid(i);
            break;
        }
        out += view.mid(i, open - i);
        i = open;
        // The search starts after the '{', so a found '}' is always past it; a '{' with no later
        // '}' is copied as a plain character.
        const qsizetype close = text.indexOf(u'}', i + 1);
        if (close > i) {
            const auto it = values.constFind(text.mid(i + 1, close - i - 1));
            if (it != values.constEnd()) {
                // A particle written right after the mark agrees with the value.
                qsizetype consumed = 0;
                // consumed counts the particle characters taken from after the mark, so they are
                // skipped below and not copied twice.
                out += value_with_following_particle(it.value(), view.mid(close + 1), &consumed);
                i = close + 1 + consumed;
                continue;
            }
        }
        // An unknown name copies only the '{' and rescans from the next character, so in "{a{b}"
        // the inner "{b}" can still be filled.
        out += text.at(i);
        ++i;
    }
    return out;
}

QStringList fill_placeholders(const QStringList &texts, const QHash<QString, QString> &values)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out.append(fill_placeholders(t, values));
    return out;
}

QHash<QString, QString> content_placeholders(const ContentArgs &args)
{
    QHash<QString, QString> values;
    const QStringList &names = ContentArgs::field_names();
    // Field i is paired with names.at(i), so the keys are the field names and the values the raw
    // field texts.
    for (int i = 0; i < ContentArgs::FIELD_COUNT; ++i)
        values.insert(names.at(i), args.field(i));
    return values;
}

} // namespace brevanta
