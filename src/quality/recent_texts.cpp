/*
 * Keeps the recent titles, openings and bodies cleaned and prepared as CompareText, so each check
 * can match against them without re-preparing. The constructor only forwards to update(), which
 * refreshes each list with its own cap; refresh() carries over entries whose text it has seen
 * before, and first() gives a bounded view of a prepared list.
 */
#include "quality/recent_texts.h"

#include "quality/body_forms.h"

#include <QHash>

namespace brevanta {

RecentTexts::RecentTexts(const QStringList &titles, const QStringList &openings, const QStringList &bodies)
{
    update(titles, openings, bodies);
}

void RecentTexts::update(const QStringList &titles, const QStringList &openings, const QStringList &bodies)
{
    // A cap of -1 keeps every title so all_titles() sees them all; titles() bounds them only when
    // read, through first().
    refresh(titles_, titles, -1);
    refresh(openings_, openings, RECENT_BODIES_CONSIDERED);
    refresh(bodies_, bodies, RECENT_BODIES_CONSIDERED);
}

void RecentTexts::refresh(List &list, const QStringList &items, int cap)
{
    QStringList cleaned = clean_recent_list(items);
    if (cap >= 0 && cleaned.size() > cap)
        cleaned.resize(cap);
    // An unchanged list costs one comparison and leaves every prepared text in place.
    if (cleaned == list.sources)
        return;
    // A new post shifts the lists by one: most entries were prepared before, so they move
    // over; a repeated entry is prepared again rather than copied.
    QHash<QString, qsizetype> old_at;
    old_at.reserve(list.sources.size());
    // Walking backwards makes a repeated text map to its lowest index, since a later insert
    // overwrites: sources [x, y, x] give x → 0.
    for (qsizetype k = list.sources.size() - 1; k >= 0; --k)
        old_at.insert(list.sources.at(k), k);
    std::vector<bool> taken(list.prepared.size(), false);
    std::vector<CompareText> prepared;
    prepared.reserve(std::size_t(cleaned.size()));
    for (const QString &text : cleaned) {
        const auto it = old_at.constFind(text);
        // taken keeps one prepared entry from being moved out twice; a second copy of a repeated
        // text is built anew.
        if (it != old_at.cend() && !taken[std::size_t(*it)]) {
            taken[std::size_t(*it)] = true;
            prepared.push_back(std::move(list.prepared[std::size_t(*it)]));
        } else {
            prepared.emplace_back(text);
        }
    }
    // sources and prepared stay paired index by index, which the next refresh relies on.
    list.sources = std::move(cleaned);
    list.prepared = std::move(prepared);
}

std::span<const CompareText> RecentTexts::first(const List &list, int cap)
{
    // With 30 titles and cap 20 the view holds 20; with 5 it holds all 5.
    const std::size_t n = std::min(list.prepared.size(), std::size_t(cap));
    return std::span<const CompareText>(list.prepared.data(), n);
}

} // namespace brevanta
