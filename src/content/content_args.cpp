/*
 * Maps the 24 ContentArgs members to positions and names, so a post's content can be read or
 * filled by index, by name or as one list. field_names and field share one order. field_by_name
 * finds the name's position and then goes through field. values and from_values walk indices 0 to
 * 23.
 */
#include "content/content_args.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const QStringList &ContentArgs::field_names()
{
    static const QStringList names = {
        u"job"_s, u"typ"_s, u"brand"_s, u"envv"_s, u"symptom"_s, u"request"_s,
        u"refrigerant"_s, u"work"_s, u"region"_s, u"company"_s, u"phone"_s, u"length"_s,
        u"style"_s, u"title_style"_s, u"tone"_s, u"lang"_s, u"timept"_s, u"workers"_s,
        u"floor"_s, u"elev"_s, u"equip"_s, u"need_time"_s, u"cost"_s, u"asopt"_s};
    return names;
}

QString &ContentArgs::field(int i)
{
    // Rebuilt on each call. Its order must match field_names, or field_by_name would return the
    // wrong member.
    QString *const fields[FIELD_COUNT] = {&job, &typ, &brand, &envv, &symptom, &request,
                                          &refrigerant, &work, &region, &company, &phone, &length,
                                          &style, &title_style, &tone, &lang, &timept, &workers,
                                          &floor, &elev, &equip, &need_time, &cost, &asopt};
    // Clamping turns an out-of-range index into the nearest end rather than a failure: -3 gives
    // job, 99 gives asopt.
    return *fields[std::clamp(i, 0, FIELD_COUNT - 1)];
}

const QString &ContentArgs::field(int i) const
{
    return const_cast<ContentArgs *>(this)->field(i);
}

QString *ContentArgs::field_by_name(const QString &name)
{
    const qsizetype i = field_names().indexOf(name);
    return i < 0 ? nullptr : &field(int(i));
}

QStringList ContentArgs::values() const
{
    QStringList out;
    out.reserve(FIELD_COUNT);
    for (int i = 0; i < FIELD_COUNT; ++i)
        out.append(field(i));
    return out;
}

ContentArgs ContentArgs::from_values(const QStringList &values)
{
    ContentArgs a;
    // Values past the 24th are ignored. With fewer values, the remaining fields keep their default
    // empty text.
    for (int i = 0; i < FIELD_COUNT && i < values.size(); ++i)
        a.field(i) = values.at(i);
    return a;
}

} // namespace brevanta
