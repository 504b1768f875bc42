#include "quality/penalties.h"

#include "common/text.h"
#include "quality/body_forms.h"
#include "quality/similarity.h"

#include <algorithm>
#include <vector>

namespace brevanta {

namespace {

struct Spread {
    double max = 0.0;
    double mean = 0.0;
};

// Maximum and mean of the similarities of one prepared text to each of the others;
// no others counts as the single value 0.0. The mean adds in list order.
Spread spread_against(const CompareText &text, const std::vector<CompareText> &others)
{
    if (others.empty())
        return {};
    Spread s;
    double sum = 0.0;
    bool first = true;
    for (const CompareText &o : others) {
        const double v = text_similarity(text, o);
        s.max = first ? v : std::max(s.max, v);
        first = false;
        sum += v;
    }
    s.mean = sum / double(others.size());
    return s;
}

std::vector<CompareText> prepare_first(const QStringList &items, int cap)
{
    return prepare_compare_texts(clean_recent_list(items).mid(0, cap));
}

struct BodySpread {
    Spread opening;
    Spread body;
    double penalty() const
    {
        return 0.32 * opening.max + 0.08 * opening.mean + 0.46 * body.max + 0.14 * body.mean;
    }
};

BodySpread body_spread(const QString &body, const QStringList &recent_bodies,
                       const QStringList &recent_openings)
{
    BodySpread b;
    const CompareText opening(_extract_body_opening(body));
    const CompareText signature(_extract_body_signature(body));
    b.opening = spread_against(opening, prepare_first(recent_openings, RECENT_BODIES_CONSIDERED));
    b.body = spread_against(signature, prepare_first(recent_bodies, RECENT_BODIES_CONSIDERED));
    return b;
}

} // namespace

double _title_similarity_penalty(const QString &title, const QStringList &recent_titles)
{
    if (py_strip(title).isEmpty())
        return 0.0;
    const std::vector<CompareText> recent = prepare_first(recent_titles, RECENT_TITLES_CONSIDERED);
    if (recent.empty())
        return 0.0;
    const Spread s = spread_against(CompareText(title), recent);
    return 0.72 * s.max + 0.28 * s.mean;
}

double _body_similarity_penalty(const QString &body, const QStringList &recent_bodies,
                                const QStringList &recent_openings)
{
    return body_spread(body, recent_bodies, recent_openings).penalty();
}

bool _is_too_similar_body(const QString &body, const QStringList &recent_bodies,
                          const QStringList &recent_openings)
{
    const BodySpread b = body_spread(body, recent_bodies, recent_openings);
    return b.opening.max >= 0.78 || b.body.max >= 0.68 || b.penalty() >= 0.61;
}

double _combined_diversity_penalty(const QString &title, const QString &body,
                                   const QStringList &recent_titles,
                                   const QStringList &recent_openings,
                                   const QStringList &recent_bodies)
{
    return 0.42 * _title_similarity_penalty(title, recent_titles)
        + 0.58 * _body_similarity_penalty(body, recent_bodies, recent_openings);
}

QString _pick_diverse_title(const QStringList &candidates, const QStringList &recent_titles)
{
    QStringList pool;
    for (const QString &c : candidates) {
        const QString t = py_strip(collapse_space_runs(c));
        if (!t.isEmpty() && !pool.contains(t))
            pool.append(t);
    }
    if (pool.isEmpty())
        return QString();
    const std::vector<CompareText> recent = prepare_first(recent_titles, RECENT_TITLES_CONSIDERED);
    QString best;
    double best_score = 999.0;
    for (const QString &entry : pool) {
        const Spread s = spread_against(CompareText(entry), recent);
        double score = 0.75 * s.max + 0.25 * s.mean;
        const qsizetype len = cp_len(entry);
        if (len < 16 || len > 50)
            score += 0.06;
        if (score < best_score) {
            best_score = score;
            best = entry;
        }
    }
    return best;
}

double _title_reuse_score(const QString &title, const QStringList &recent_titles)
{
    if (py_strip(title).isEmpty())
        return 0.0;
    const QStringList recent = clean_recent_list(recent_titles);
    if (recent.isEmpty())
        return 0.0;
    const CompareText t(title);
    double best = 0.0;
    for (const QString &r : recent) {
        const CompareText rt(r);
        if (!t.empty() && t.normalized() == rt.normalized())
            return 1.0;
        best = std::max(best, text_similarity(t, rt));
    }
    return best;
}

} // namespace brevanta
