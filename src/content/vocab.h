#pragma once
// The option vocabularies: the Korean values each content field is chosen from,
// in the order shown in the drop-downs and drawn from by the randomiser.

#include "content/content_args.h"

#include <QString>
#include <QStringList>

namespace brevanta {

struct Vocabulary {
    const char *name;        // "JOBS"
    const char *field;       // ContentArgs field name
    QString label;           // window label
    const QStringList *values;
    QString default_value;   // what the window starts with
};

extern const QStringList JOBS;
extern const QStringList TYPES;
extern const QStringList BRANDS;
extern const QStringList ENVS;
extern const QStringList SYMPTOMS;
extern const QStringList REQUESTS;
extern const QStringList REFRIGERANTS;
extern const QStringList WORKS;
extern const QStringList LENGTHS;
extern const QStringList STYLES;
extern const QStringList TITLE_STYLES;
extern const QStringList TONES;
extern const QStringList LANGS;
extern const QStringList TIMEPTS;
extern const QStringList WORKERS;
extern const QStringList FLOORS;
extern const QStringList ELEV;
extern const QStringList EQUIPS;
extern const QStringList TIMES;
extern const QStringList COSTS;
extern const QStringList AS_OPTS;
extern const QStringList MAPPING_PICK_MODES;

// All content vocabularies in the order of the table (fields 1-8 and 12-24).
const QList<Vocabulary> &vocabularies();
// The vocabulary of a ContentArgs field, or nullptr (region, company, phone).
const Vocabulary *vocabulary_for_field(const QString &field);

inline constexpr char16_t DEFAULT_COMPANY[] = u"zavudeduz";
inline constexpr char16_t DEFAULT_PHONE[] = u"010-1234-5678";

// The window's starting values: each list's default, company and phone defaults, empty region.
ContentArgs default_content_args();

} // namespace brevanta
