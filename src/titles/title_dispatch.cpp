/*
 * Builds one title per named style, plus the wide, deduplicated candidate list that fresh titles
 * are picked from. _build_impact_title computes the shorthand once and branches on the style
 * string. Most styles join a fixed order of parts with title_join, while the hook, short-search
 * and mixed styles call the picks in title_candidates. _build_diverse_title_candidates runs it for
 * the chosen style and then for every listed style, adds the region preset candidates and twelve
 * extra mixes, and keeps the first 32 distinct non-empty titles. Every choice goes through
 * stable_pick with seeds built from the arguments, so the same arguments give the same titles.
 */
#include "titles/title_dispatch.h"

#include "common/text.h"
#include "content/region_names.h"
#include "content/text_rules.h"
#include "titles/title_candidates.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

const QStringList &diverse_title_style_order()
{
    // The list is built once, on first use. The chosen style is walked before this list, so it can
    // be built twice, but the second, identical title is dropped by add().
    static const QStringList order = {u"다양성강화형"_s, u"AI혼합형"_s,    u"검색형짧은형"_s, u"검색+후킹형"_s,
                                      u"후킹형"_s,       u"브랜드+증상형"_s, u"지역+질문형"_s, u"브랜드강조형"_s,
                                      u"임팩트형"_s,     u"지역키워드형"_s, u"질문형"_s};
    return order;
}

QString _build_impact_title(const QString &title_style, const QString &region, const QString &job,
                            const QString &brand, const QString &typ, const QString &envv,
                            const QString &symptom, const QString &request, const QString &work,
                            const QString &diversity_salt)
{
    // The references below alias shorthand fields, so each branch reads as a plain part list. Only
    // the first variant of each keyword pool (W0, S0, T0, Be0, Q0) is used here.
    const TitleShorthand s = title_shorthand(region, job, brand, typ, envv, symptom, request, work, diversity_salt);
    const QString &C = s.C, &L = s.L, &E = s.E, &B = s.B, &F1 = s.F1;
    const QString &W = s.W0, &S = s.S0, &T = s.T0, &Be = s.Be0, &Q = s.Q0;

    // Only the length cap varies between calls. The short-search style passes 55, and the mixed
    // style passes 32 to leave room for a hook.
    auto short_search = [&](int max_len) {
        return _pick_short_search_title(region, job, brand, typ, envv, symptom, request, work, max_len,
                                        diversity_salt);
    };
    auto hook_title = [&] {
        return _pick_hook_title(region, job, brand, typ, envv, symptom, request, work, 70, diversity_salt);
    };

    if (title_style == u"후킹형"_s)
        return hook_title();
    if (title_style == u"검색형짧은형"_s)
        return short_search(55);
    // The mixed style adds a hook chosen with the seed tag "mixhook". For example, a 30-point
    // search title, a space and a 25-point hook give 56 code points, which is at most 70, so it is
    // kept with trailing blanks and commas removed. Anything over 70 falls back to the full hook
    // title.
    if (title_style == u"검색+후킹형"_s) {
        const QString hook = stable_pick(_title_hook_variants(symptom, request, work),
                                         seed_of({region, symptom, request, work, u"mixhook"_s}));
        const QString mixed = py_strip(short_search(32) + u' ' + hook);
        if (cp_len(mixed) <= 70)
            return rstrip_blanks_commas(mixed);
        return hook_title();
    }
    if (title_style == u"지역키워드형"_s)
        return title_join({F1, L, E, B, T, S});
    if (title_style == u"질문형"_s)
        return title_join({F1, T, Q});
    if (title_style == u"지역+질문형"_s)
        return title_join({C, L, Q, W});
    if (title_style == u"임팩트형"_s)
        return title_join({F1, S + u'?', B, T, Be});
    if (title_style == u"브랜드강조형"_s)
        return title_join({F1, B, T, S + u',', W});
    if (title_style == u"브랜드+증상형"_s)
        return title_join({F1, B, S + u',', W});
    if (title_style == u"AI혼합형"_s || title_style == u"다양성강화형"_s) {
        const QStringList kws = _title_job_keywords(job, symptom, request, work);
        // Uses the second job keyword when the pool has one, else the single preferred job
        // keyword.
        const QString K2 = kws.size() > 1 ? kws.at(1) : _title_job_keyword(job);
        QStringList cands = {
            short_search(55),
            hook_title(),
            title_join({F1, B, S + u',', W}),
            title_join({F1, L, T, Be}),
            title_join({C, L, Q, W}),
            title_join({L, K2, B, T, S}),
            title_join({F1, E, T, S}),
            title_join({C, B, T, Be}),
        };
        // QString() compares equal to an empty string, so this drops every empty candidate, and
        // stable_pick cannot return a blank title while a non-empty one exists.
        cands.removeAll(QString());
        // Both AI styles share this branch, but title_style is part of the seed, so the two can
        // pick different candidates from the same list.
        const QString salt = diversity_salt.isEmpty() ? u"aimixv2"_s : diversity_salt;
        return stable_pick(cands, seed_of({region, job, brand, typ, symptom, request, work, salt, u"aimixv2"_s,
                                           title_style}));
    }
    // "기본형" and any style outside the list.
    return title_join({u"["_s + region + u"]"_s, B, typ, job, S, W});
}

QStringList _build_diverse_title_candidates(const QString &title_style, const QString &region,
                                            const QString &job, const QString &brand, const QString &typ,
                                            const QString &envv, const QString &symptom,
                                            const QString &request, const QString &work,
                                            const QString &diversity_salt)
{
    QStringList out;
    // Keeps first-seen order and skips empties, so the chosen style's title, when non-empty,
    // always takes the first slot.
    auto add = [&out](const QString &t) {
        if (!t.isEmpty() && !out.contains(t))
            out.append(t);
    };
    for (const QString &style : QStringList{title_style} + diverse_title_style_order()) {
        // A style that throws is skipped, and the walk continues with the next one.
        try {
            add(_build_impact_title(style, region, job, brand, typ, envv, symptom, request, work, diversity_salt));
        } catch (const std::exception &) {
            // One style that cannot be built must not cost the others.
        }
    }

    const TitleShorthand s = title_shorthand(region, job, brand, typ, envv, symptom, request, work, diversity_salt);
    // The C and L below come from _region_keywords, not from the shorthand's C and L. Fr and Fr2
    // fall back to the first front when only one exists.
    const RegionKeywords rk = _region_keywords(region);
    const QString &C = rk.city, &L = rk.local;
    const QString Fr = nth_or_first(s.fronts, 0), Fr2 = nth_or_first(s.fronts, 1);
    const QString &B = s.B, &T = s.T0, &S = s.S0, &W = s.W0;
    const QString salt_or = diversity_salt;
    // When no salt is given, each pool gets its own tag ("hook", "q", "benefit"), so the hook,
    // question and benefit seeds still differ.
    auto salted = [&](const QString &fallback) { return salt_or.isEmpty() ? fallback : salt_or; };
    const QString H = stable_pick(_title_hook_variants(symptom, request, work),
                                  seed_of({region, symptom, work, salted(u"hook"_s)}));

    // Preset candidates come after all style titles and before the mixes, so they keep their slots
    // when the cap cuts the tail.
    for (const QString &c :
         _region_preset_title_candidates(region, job, brand, typ, symptom, request, work, diversity_salt))
        add(c);

    const QString Qx = stable_pick(_title_question_variants(symptom, request, work),
                                   seed_of({region, symptom, request, salted(u"q"_s)}));
    const QString Bx = stable_pick(_title_benefit_variants(symptom, request, work),
                                   seed_of({region, work, salted(u"benefit"_s)}));
    const QList<QStringList> mixes = {
        {Fr, L, B, T, H},    {C, L, S + u',', W}, {Fr2, B, S, W},      {L, Fr, T, W},
        {Fr, T, S + u'?'},   {C, B, T, H},        {L, B, S + u',', W}, {Fr, S, H},
        {C, Qx, W},          {L, Qx},             {Fr2, Bx, T},        {C, L, Bx, W},
    };
    for (const QStringList &parts : mixes)
        add(title_join(parts));
    // Caps the list at 32 entries. A shorter list is returned whole.
    return out.mid(0, 32);
}

} // namespace brevanta
