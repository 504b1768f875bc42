#pragma once
// Small building blocks shared by the two local composers: a generator seeded from the
// content and the clock, pickers over phrase pools, section and contact paragraphs, the
// summary block, the per-style section plan and the length level. Nothing here keeps state.

#include "common/random.h"
#include "content/content_args.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace brevanta {

// Which sections a writing style gets.
struct LocalStylePlan {
    bool heading = true; // sections carry a heading line
    bool story = true;   // the two story openings join the opening pool
    bool compare = false; // a comparison section is added

    bool operator==(const LocalStylePlan &) const = default;
};

// Option values that mean "nothing chosen" ("미선택", "선택안함", "없음", "브랜드무관", "-").
bool is_local_placeholder_value(const QString &value);

// A fresh generator seeded from SHA-256 of the parts joined with "|", then "|" and the
// clock in nanoseconds. The clock makes repeated calls differ unless a test fixes it.
Rng _local_rng(const QStringList &parts);
// A generator seeded from the SHA-256 of a whole text (the caller mixes in the clock).
Rng rng_from_text(const QString &seed_text);

QString _local_safe_text(const QString &value, const QString &fallback = QString());
QString _local_pick(Rng &rng, const QStringList &items, const QString &fallback = QString());
QStringList _local_many(Rng &rng, const QStringList &items, qsizetype n);
QString _local_section(Rng &rng, const QStringList &headings, const QString &body, bool use_heading = true);
// rng == nullptr draws from the process-wide generator.
QString _local_contact_line(const QString &company, const QString &phone, Rng *rng = nullptr);
QString _local_summary_variant(Rng &rng, const QString &symptom, const QString &request,
                               const QString &refrigerant, const QString &work,
                               const QString &need_time, const QString &cost, const QString &asopt,
                               const QString &floor, const QString &elev, const QString &workers);
LocalStylePlan _local_style_plan(const QString &style);
// 0 for "짧게", 1 for "중간", 2 for anything else.
int _length_profile(const QString &length);

// Replaces every {name} whose name is a key of values; other braces stay as they are.
// One pass, so braces inside inserted values are never filled again. A particle written
// right after a mark ("{work}를") takes the form that agrees with the value put in.
QString fill_placeholders(const QString &text, const QHash<QString, QString> &values);
QStringList fill_placeholders(const QStringList &texts, const QHash<QString, QString> &values);
// {job} ... {asopt}: the raw field values of the content.
QHash<QString, QString> content_placeholders(const ContentArgs &args);

} // namespace brevanta
