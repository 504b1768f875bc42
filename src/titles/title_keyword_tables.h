#pragma once
// Rule tables behind the title keyword pools: a rule fires when one of its trigger words
// occurs in the source text and appends its phrases in order.

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta {

struct KeywordRule {
    QStringList triggers;
    QStringList phrases;
};

struct KeywordPoolTable {
    QList<KeywordRule> rules;
    QStringList fallback;
};

const KeywordPoolTable &job_keyword_table();
const KeywordPoolTable &work_keyword_table();
const KeywordPoolTable &symptom_keyword_table();   // fallback is computed, not listed
const KeywordPoolTable &benefit_keyword_table();
const KeywordPoolTable &question_keyword_table();
const KeywordPoolTable &hook_keyword_table();

// Premises words that may appear in a title, and brand values that never do.
const QStringList &title_env_words();
const QStringList &brandless_values();

} // namespace brevanta

namespace brevanta {
// Province and metropolitan names always removed from a title's body before a region
// prefix is put in front.
const QStringList &title_region_strip_names();
} // namespace brevanta
