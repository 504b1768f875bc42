#pragma once
// Phrase tables of the local writer. The texts live in phrases_*.cpp, apart from the code
// that draws from them, so they can be reviewed and edited on their own.
//
// Placeholders: {field} (a ContentArgs field name, e.g. {region}, {symptom}) in the pools of
// the full-structure composer, the summary blocks and the contact endings ({company},
// {phone}); the diversity pass uses its own cleaned names ({r}, {r_alt}, {jobv}, ...).

#include <QString>
#include <QStringList>

namespace brevanta::phrases {

// Full-structure composer: paragraph pools.
extern const QStringList OPENING_POOL;   // 12
extern const QStringList STORY_OPENINGS; // 2
extern const QStringList SITUATION_POOL; // 8
extern const QStringList CHECK_POOL;     // 10
extern const QStringList COMPARE_POOL;   // 4
extern const QStringList WORK_POOL;      // 8
extern const QStringList PHOTO_POOL;     // 5
extern const QStringList AFTER_POOL;     // 6
extern const QStringList COST_POOL;      // 5
extern const QStringList CLOSING_POOL;   // 5
extern const QStringList QA_POOL;        // 6
extern const QStringList CONSULT_POOL;   // 3
extern const QStringList COLUMN_POOL;    // 2

// Full-structure composer: heading lines.
extern const QStringList HEADINGS_SITUATION;
extern const QStringList HEADINGS_CHECK;
extern const QStringList HEADINGS_WORK;
extern const QStringList HEADINGS_AFTER;
extern const QStringList HEADINGS_PHOTO;
extern const QStringList HEADINGS_COST;
extern const QStringList HEADINGS_CLOSING;
extern const QStringList HEADINGS_COMPARE;
extern const QStringList HEADINGS_SUMMARY;
extern const QStringList HEADINGS_CONSULT;
extern const QStringList HEADINGS_COLUMN;

// Toolkit: the four contact endings and the seven summary blocks.
extern const QStringList CONTACT_ENDINGS;
extern const QStringList SUMMARY_VARIANTS;

// Diversity pass.
extern const QStringList DIVERSE_OPENINGS;         // 5
extern const QStringList DIVERSE_SITUATION_BLOCKS; // 3
extern const QStringList DIVERSE_PROCESS_BLOCKS;   // 4
extern const QStringList DIVERSE_GUIDE_BLOCKS;     // 4
extern const QStringList DIVERSE_SUMMARY_BLOCKS;   // 3
extern const QStringList DIVERSE_LONG_EXTRAS;      // 2
extern const QStringList DIVERSE_FAQ;              // 4
extern const QStringList DIVERSE_TITLE_PATTERNS;   // 10
extern const QString DIVERSE_CONTACT;

// The sentence tables of a post told as one job are in phrases_story.cpp (job_story.h).
extern const QStringList REGION_CHOICE_PROVINCES;

} // namespace brevanta::phrases
