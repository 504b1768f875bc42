#pragma once
// Region strings as the title engine sees them: cleaning list entries down to the plain
// administrative name, splitting it into a city and a local part, the short place
// keywords titles open with, the region's title preset, and the deterministic pick that
// every choice of the title engine goes through. All pure; any text is accepted.

#include <QString>
#include <QStringList>

namespace brevanta {

// Province names that never lead a title keyword (metropolitan cities stay).
extern const QStringList TITLE_DROP_PROVINCE_TOKENS;
// City suffixes in the order they are tried.
extern const QStringList CITY_SUFFIXES;
// Endings that mark a local (district / neighbourhood / village) name.
extern const QStringList LOCAL_NAME_ENDINGS;
// The six title skeleton families, in base order.
extern const QStringList TITLE_PRESETS;
// Preferred presets for a city core name; empty when the city has no preference.
QStringList region_preset_preferences(const QString &city_core);

// MD5 of the seed's UTF-8 bytes, first 8 hex digits as an unsigned number, modulo count.
// 0 when count <= 0.
qsizetype _stable_index(const QString &seed, qsizetype count);

// Any list entry (bracketed display copy, arrow and board address, "전체") reduced to
// the plain region.
QString _clean_region_display_value(const QString &region);
QString _normalize_title_region(const QString &region);

QStringList _drop_title_province_tokens(const QStringList &tokens);
QString _strip_city_suffix_once(const QString &name);
QString _city_core_name(const QString &city);
QStringList _city_keyword_variants(const QString &city, const QString &diversity_salt = QString());

struct RegionKeywords {
    QString city;
    QString local;
    bool operator==(const RegionKeywords &) const = default;
};
RegionKeywords _region_keywords(const QString &region);

QString _region_title_preset(const QString &region, const QString &diversity_salt = QString());
QStringList _place_variants(const QString &region);

} // namespace brevanta
