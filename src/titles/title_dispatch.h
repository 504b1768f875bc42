#pragma once
// Title style dispatch: one locally built title per title style, and the wide candidate
// list (chosen style first, then every other style, the preset's candidates and further
// mixes) that fresh titles are picked from. Pure functions of their arguments.

#include <QString>
#include <QStringList>

namespace brevanta {

// The styles step 1 of the candidate list walks after the chosen one.
const QStringList &diverse_title_style_order();

QString _build_impact_title(const QString &title_style, const QString &region, const QString &job,
                            const QString &brand, const QString &typ, const QString &envv,
                            const QString &symptom, const QString &request, const QString &work,
                            const QString &diversity_salt = QString());

QStringList _build_diverse_title_candidates(const QString &title_style, const QString &region,
                                            const QString &job, const QString &brand, const QString &typ,
                                            const QString &envv, const QString &symptom,
                                            const QString &request, const QString &work,
                                            const QString &diversity_salt = QString());

} // namespace brevanta
