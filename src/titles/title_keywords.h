#pragma once
// Short, search-friendly title keywords derived from the content fields by fixed rule
// tables: service, work, symptom, benefit words, question endings, hooks, unit type,
// brand and premises. The first entry of each list is the one titles use by default.
// All pure; any text in any field is accepted.

#include <QString>
#include <QStringList>

namespace brevanta {

QStringList _title_job_keywords(const QString &job, const QString &symptom = QString(),
                                const QString &request = QString(), const QString &work = QString());
QString _title_job_keyword(const QString &job);
QStringList _compact_work_variants(const QString &work, const QString &request,
                                   const QString &symptom = QString());
QStringList _symptom_variants(const QString &symptom, const QString &request = QString());
QString _short_symptom_keyword(const QString &symptom);
QStringList _title_benefit_variants(const QString &symptom, const QString &request, const QString &work);
QStringList _title_question_variants(const QString &symptom, const QString &request, const QString &work);
QStringList _title_hook_variants(const QString &symptom, const QString &request, const QString &work);
QString _normalize_type_keyword(const QString &typ);
QStringList _type_variants(const QString &typ);
QString _brand_keyword(const QString &brand);
QString _env_keyword(const QString &envv);

// The entry at i, or the first entry when the list is shorter; empty for an empty list.
QString nth_or_first(const QStringList &items, qsizetype i);

} // namespace brevanta
