#pragma once
// The region database file (regions.json): five accepted shapes turned into one table of
// named sites, each with its region strings, plus an optional default site. Also the small
// address normaliser the site and posting code applies to board and login addresses.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace brevanta {

struct SiteEntry {
    QStringList regions;                   // trimmed, non-empty, in file order
    QString login_url;                     // empty when the file gives none
    QString board_url;
    QString user_id;
    QString user_pw;                       // never logged, never written back
    std::optional<QJsonObject> selectors;  // present only when the file has an object

    bool operator==(const SiteEntry &) const = default;
};

// Which of the accepted shapes the file had.
enum class RegionsShape { SiteTable, RegionTree, NamedLists, FlatList, Unrecognised };
QString regions_shape_name(RegionsShape shape); // Korean description for messages

struct RegionsData {
    QList<QPair<QString, SiteEntry>> sites; // file order
    std::optional<QString> default_site;    // always a key of sites when set
    RegionsShape shape = RegionsShape::Unrecognised;

    const SiteEntry *site(const QString &name) const;
    QStringList site_names() const;
    QStringList all_regions() const; // every site's regions, in order
    qsizetype region_count() const;
};

// Reads a regions file. Throws UserError (message names the file and the problem, with
// line and column for malformed JSON) when the file is missing or unreadable, is not
// UTF-8, starts with a byte-order mark, or is not valid JSON. A well-formed file of an
// unrecognised shape gives an empty table.
RegionsData load_regions_json_any(const QString &path);
// The same on bytes already in memory; `name` stands for the file in messages.
RegionsData load_regions_json_bytes(const QByteArray &bytes, const QString &name);

// The region strings of a region tree, in order, without repeats.
QStringList _flatten_tree_dict(const nlohmann::ordered_json &tree);

// Trimmed; "http://" put in front unless it starts with "http://" or "https://".
QString _norm_url(const QString &address);

} // namespace brevanta
