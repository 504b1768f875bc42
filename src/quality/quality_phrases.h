#pragma once
// Fixed texts of the finishing pass: contact labels, forbidden promises and their softer
// replacements, the suffixes that make a reused title unique, and the warnings shown to
// the user. Kept apart from the logic so they can be reviewed and edited on their own.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace brevanta {

// A line or phrase starting with one of these and a colon (":" or "：") is contact data.
const QStringList &contact_labels();
// (phrase, replacement), applied in this order.
const QList<QPair<QString, QString>> &forbidden_promise_replacements();
// Tried in this order when a reused title needs a distinguishing suffix.
const QStringList &unique_title_suffixes();

QString reused_title_warning();
// "{dropped}" replaced by the number of paragraphs dropped.
QString repeated_paragraphs_warning(int dropped);
QString similar_body_warning();
// The notes are "{kw}({count}회)" entries.
QString keyword_overuse_warning(const QStringList &notes);
QString keyword_overuse_note(const QString &keyword, int count);

} // namespace brevanta
