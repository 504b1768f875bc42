/*
 * Builds title candidates from a post's region, job, brand, type, environment, symptom, request
 * and work. title_shorthand() gathers the pieces (city forms, place, job keywords and variant
 * lists, fronts); fixed plans arrange them; one of three joiners turns each plan into text;
 * alternate_city() adds copies under other city forms; and stable_pick() chooses one from a seed,
 * so the same inputs and salt give the same title. The region preset decides the shape of the
 * fronts and of the preset plans, and the short-search and hook pickers filter by cp_len against
 * max_len before choosing.
 */
#include "titles/title_candidates.h"

#include "common/text.h"
#include "content/region_names.h"
#include "content/text_rules.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

QStringList trimmed_nonempty(const QStringList &parts)
{
    QStringList out;
    for (const QString &p : parts) {
        // Parts that are empty after stripping are dropped, so an absent piece such as an empty
        // brand leaves no double space in the join.
        const QString t = py_strip(p);
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// re.sub(r"\s+,", ",", s)
QString drop_ws_before_commas(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u',') {
            qsizetype e = out.size();
            // When a comma arrives, whitespace already written before it is trimmed away ("A  ,"
            // becomes "A,"); the scan stops at a surrogate unit instead of testing it.
            while (e > 0 && !out.at(e - 1).isSurrogate() && is_space(out.at(e - 1).unicode()))
                --e;
            out.truncate(e);
        }
        out.append(c);
    }
    return out;
}

QString replace_first(const QString &s, const QString &what, const QString &with)
{
    // Only the first occurrence is replaced; text without it comes back unchanged.
    const qsizetype at = s.indexOf(what);
    if (at < 0)
        return s;
    return s.left(at) + with + s.mid(at + what.size());
}

QStringList usable_fronts(QStringList fronts)
{
    for (QString &f : fronts)
        f = py_strip(squeeze_ws_runs(f));
    // After whitespace is squeezed and stripped, fronts that became equal collapse to their first
    // occurrence, and at most ten are kept.
    return dedupe_keep_order(fronts).mid(0, 10);
}

} // namespace

QString seed_of(const QStringList &parts)
{
    // Empty parts still take their slot between separators, so each field keeps its position in
    // the seed.
    return parts.join(u'|');
}

QString stable_pick(const QStringList &items, const QString &seed)
{
    // An empty list gives an empty string; otherwise the same seed and list always give the same
    // item.
    if (items.isEmpty())
        return QString();
    return items.at(_stable_index(seed, items.size()));
}

QString title_join(const QStringList &parts)
{
    // For parts {C, "", K, "?"} this yields "C K?": the empty part is dropped and the space before
    // '?' removed; the result is cut to TITLE_MAX_CHARS.
    QString s = py_strip(squeeze_ws_runs(trimmed_nonempty(parts).join(u' ')));
    s.replace(u" ,"_s, u","_s).replace(u" ?"_s, u"?"_s);
    return cut_rstrip(s, TITLE_MAX_CHARS);
}

QString search_join(const QStringList &parts)
{
    // Unlike title_join there is no length cut here; _pick_short_search_title filters by length
    // instead.
    QString s = drop_ws_before_commas(trimmed_nonempty(parts).join(u' '));
    s = squeeze_ws_runs(strip_blanks_commas(s));
    s.replace(u" ,"_s, u","_s).replace(u" ?"_s, u"?"_s);
    return py_strip(s);
}

QString hook_join(const QStringList &parts)
{
    // No space fix before ',' or '?' and no cut; _pick_hook_title checks the length itself.
    return strip_blanks_commas(squeeze_ws_runs(trimmed_nonempty(parts).join(u' ')));
}

QStringList alternate_city(const QStringList &items, const QString &C, const QString &C2, const QString &C0)
{
    QStringList out = items;
    // Without a city there is nothing to swap and the list returns as given.
    if (C.isEmpty())
        return out;
    auto add_copies = [&](const QString &with) {
        // n is read before the pass, so copies appended in one pass are not copied again within
        // it; the C0 pass does see the C2 copies, and one that still contains C gets a C0 copy
        // too.
        const qsizetype n = out.size();
        for (qsizetype i = 0; i < n; ++i)
            if (out.at(i).contains(C))
                out.append(replace_first(out.at(i), C, with));
    };
    // Originals stay first and the copies follow: ["C K", "K"] becomes ["C K", "K", "C2 K"].
    if (!C2.isEmpty() && C2 != C)
        add_copies(C2);
    if (!C0.isEmpty() && C0 != C && C0 != C2)
        add_copies(C0);
    return out;
}

namespace {

struct CityParts {
    QString C, C2, C0, L;
};

CityParts city_parts(const QString &region, const QString &salt)
{
    const RegionKeywords rk = _region_keywords(region);
    const QStringList variants = _city_keyword_variants(rk.city, salt);
    CityParts p;
    p.C0 = rk.city;
    p.L = rk.local;
    // C is the first salt-dependent city variant, or the plain city if there are none; C2 falls
    // back to C, and C0 is always the plain city.
    p.C = variants.isEmpty() ? rk.city : variants.first();
    p.C2 = variants.size() > 1 ? variants.at(1) : p.C;
    return p;
}

} // namespace

QStringList _title_front_variants(const QString &region, const QString &job, const QString &diversity_salt)
{
    const CityParts cp = city_parts(region, diversity_salt);
    const QString &C = cp.C, &L = cp.L;
    const QStringList kws = _title_job_keywords(job);
    const QString K = nth_or_first(kws, 0), K2 = nth_or_first(kws, 1);
    const QString preset = _region_title_preset(region, diversity_salt);
    // sp keeps empty parts, so it can leave stray spaces; usable_fronts squeezes and strips them
    // later.
    auto sp = [](std::initializer_list<QString> parts) { return QStringList(parts).join(u' '); };

    QStringList f;
    // Each preset lists a spaced and an unspaced front (C + K); the guards keep fronts from being
    // built on an absent city or local part.
    if (preset == u"도시고정형"_s) {
        if (!C.isEmpty())
            f << sp({C, K}) << C + K << sp({C, K2});
        if (!L.isEmpty())
            f << (C.isEmpty() ? sp({L, K}) : sp({C, L, K})) << sp({L, K});
    } else if (preset == u"상세우선형"_s) {
        if (!L.isEmpty())
            f << sp({L, K}) << L + K << sp({L, K2});
        if (!C.isEmpty())
            f << (L.isEmpty() ? sp({C, K}) : sp({C, L, K})) << sp({C, K});
    } else if (preset == u"도시상세형"_s) {
        if (!C.isEmpty() && !L.isEmpty())
            f << sp({C, L, K}) << C + L + K << sp({C, L, K2});
        if (!C.isEmpty())
            f << sp({C, K});
        if (!L.isEmpty())
            f << sp({L, K});
    } else if (preset == u"증상선두형"_s) {
        if (!C.isEmpty())
            f << sp({C, K2}) << sp({C, K});
        if (!L.isEmpty())
            f << L + u" 에어컨가스충전"_s << (C.isEmpty() ? sp({L, K}) : sp({C, L, K}));
    } else { // 브랜드우선형, 질문섞기형
        if (!C.isEmpty())
            f << sp({C, K}) << sp({C, K2});
        if (!L.isEmpty())
            f << sp({L, K}) << (C.isEmpty() ? sp({L, K2}) : sp({C, L, K2}));
    }
    f = alternate_city(f, C, cp.C2, cp.C0);
    // The bare keyword comes after every city copy, so it is the last front tried.
    f.append(K);
    return usable_fronts(f);
}

TitleShorthand title_shorthand(const QString &region, const QString &job, const QString &brand,
                               const QString &typ, const QString &envv, const QString &symptom,
                               const QString &request, const QString &work, const QString &diversity_salt)
{
    TitleShorthand s;
    const CityParts cp = city_parts(region, diversity_salt);
    s.C = cp.C;
    s.C2 = cp.C2;
    s.C0 = cp.C0;
    s.L = cp.L;
    s.KJ = _title_job_keyword(job);
    s.B = _brand_keyword(brand);
    s.E = _env_keyword(envv);
    const QStringList types = _type_variants(typ);
    s.T0 = nth_or_first(types, 0);
    s.T1 = nth_or_first(types, 1);
    const QStringList symptoms = _symptom_variants(symptom, request);
    s.S0 = nth_or_first(symptoms, 0);
    s.S1 = nth_or_first(symptoms, 1);
    s.S2 = nth_or_first(symptoms, 2);
    const QStringList works = _compact_work_variants(work, request, symptom);
    s.W0 = nth_or_first(works, 0);
    s.W1 = nth_or_first(works, 1);
    const QStringList benefits = _title_benefit_variants(symptom, request, work);
    s.Be0 = nth_or_first(benefits, 0);
    s.Be1 = nth_or_first(benefits, 1);
    const QStringList questions = _title_question_variants(symptom, request, work);
    s.Q0 = nth_or_first(questions, 0);
    s.Q1 = nth_or_first(questions, 1);
    const QStringList hooks = _title_hook_variants(symptom, request, work);
    s.H0 = nth_or_first(hooks, 0);
    s.H1 = nth_or_first(hooks, 1);
    s.fronts = _title_front_variants(region, job, diversity_salt);
    s.F0 = nth_or_first(s.fronts, 0);
    s.F1 = nth_or_first(s.fronts, 1);
    s.F2 = nth_or_first(s.fronts, 2);
    const QStringList places = _place_variants(region);
    s.P0 = places.isEmpty() ? (!s.L.isEmpty() ? s.L : s.C) : places.first();
    s.P1 = places.size() > 1 ? places.at(1) : s.P0;
    return s;
}

QStringList _region_preset_title_candidates(const QString &region, const QString &job, const QString &brand,
                                            const QString &typ, const QString &symptom, const QString &request,
                                            const QString &work, const QString &diversity_salt)
{
    // No environment is passed; the preset plans use no E.
    const TitleShorthand s = title_shorthand(region, job, brand, typ, QString(), symptom, request, work, diversity_salt);
    const QString preset = _region_title_preset(region, diversity_salt);
    // This overload also takes symptom, request and work, so K may differ from s.KJ.
    const QStringList kws = _title_job_keywords(job, symptom, request, work);
    const QString K = nth_or_first(kws, 0), K2 = nth_or_first(kws, 1);
    // The hook seed includes neither the salt nor the job, so H stays the same across salts; the
    // "preset-hook" tag sets it apart from the hook picks elsewhere.
    const QString H = stable_pick(_title_hook_variants(symptom, request, work),
                                  seed_of({region, brand, typ, symptom, work, u"preset-hook"_s}));
    const QString &C = s.C, &L = s.L, &B = s.B, &T0 = s.T0, &S0 = s.S0, &W0 = s.W0, &Q0 = s.Q0;

    QList<QStringList> plan;
    if (preset == u"도시고정형"_s)
        plan = {{C, K, L, B, T0}, {C, K, L, S0, W0}, {C, K2, L, H}};
    else if (preset == u"상세우선형"_s)
        plan = {{L, K, B, T0}, {L, K2, S0, W0}, {C, L, K2, H}};
    else if (preset == u"도시상세형"_s)
        plan = {{C, L, K, T0, S0}, {C, L, K2, W0}, {C, L, B, H}};
    else if (preset == u"브랜드우선형"_s)
        plan = {{C, K, B, T0, W0}, {L, B, K, S0}, {C, B, T0, H}};
    else if (preset == u"증상선두형"_s)
        plan = {{C, K, S0, W0}, {L, S0, K, B}, {C, K2, Q0}};
    else // 질문섞기형
        plan = {{C, K, Q0}, {L, K2, Q0}, {C, L, K, H}};

    QStringList out;
    for (const QStringList &parts : plan)
        out.append(title_join(parts));
    // City copies can triple the list before the dedupe and the cap of eight.
    out = alternate_city(out, C, s.C2, s.C0);
    return dedupe_keep_order(out).mid(0, 8);
}

QStringList _search_title_candidates(const QString &region, const QString &job, const QString &brand,
                                     const QString &typ, const QString &envv, const QString &symptom,
                                     const QString &request, const QString &work, const QString &diversity_salt)
{
    const TitleShorthand s = title_shorthand(region, job, brand, typ, envv, symptom, request, work, diversity_salt);
    const QString &C = s.C, &P0 = s.P0, &P1 = s.P1, &B = s.B, &E = s.E, &KJ = s.KJ;
    const QString &F0 = s.F0, &F1 = s.F1, &F2 = s.F2, &T0 = s.T0, &T1 = s.T1;
    const QString &S0 = s.S0, &S1 = s.S1, &S2 = s.S2, &W0 = s.W0, &W1 = s.W1;
    const QString &Be0 = s.Be0, &Be1 = s.Be1, &Q0 = s.Q0, &Q1 = s.Q1, &H0 = s.H0, &H1 = s.H1;
    // In plans that begin with C, P1 is left out when it would repeat the city, and it is always
    // left out when C is empty.
    const QString P1_unless_C = (!C.isEmpty() && P1 != C) ? P1 : QString();
    // The place is dropped when it equals the city.
    const QString P0_unless_C = P0 != C ? P0 : QString();

    // Plan order matters: a later duplicate is dropped, and ties in the short-title ranking keep
    // this order.
    const QList<QStringList> plan = {
        {F0, P1, B, T0, S0},              // 1
        {F1, P0, T1, W0},                 // 2
        {F0, B, T0, W0},                  // 3
        {F0, P0, S0, W1},                 // 4
        {F0, P0, B, H0},                  // 5
        {F1, B, T1, Be0},                 // 6
        {F0, E, T0, S1},                  // 7
        {P0, KJ, B, T0, S0},              // 8
        {P0, B, T1, W0},                  // 9
        {C, P1_unless_C, B, T0, H1},      // 10
        {C, B, T0, S0 + u'?', W0},        // 11
        {C, P0_unless_C, Q0, W0},         // 12
        {F2, S0, Be0},                    // 13
        {F0, Q1, T1},                     // 14
        {F0, P0, B, T1, Be1},             // 15
        {F1, E, B, W1},                   // 16
        {C, T1, S2, W0},                  // 17
        {F0, P0, E, S0},                  // 18
        {F1, B, S1, H0},                  // 19
        {P0, T0, S0, W0},                 // 20
        {F0, P0, S0 + u',', Be0},         // 21
        {F1, T1, Q0},                     // 22
        {F0, B, Be1},                     // 23
        {C, P0_unless_C, T1, W1},         // 24
        {F0, P0, H1},                     // 25
        {F1, B, T0, S2},                  // 26
        // extras
        {F0, S0},
        {F1, W0},
        {P0, B, W0},
        {C, Q0},
        {F0, Be0},
    };
    QStringList out;
    for (const QStringList &parts : plan) {
        const QString c = search_join(parts);
        // Candidates empty after joining are skipped, and each text is kept once.
        if (!c.isEmpty() && !out.contains(c))
            out.append(c);
    }
    return out;
}

int short_search_score_tenths(const QString &c, int max_len)
{
    const qsizetype len = cp_len(c);
    int score = 0;
    // The full bonus needs 20 to max_len units; 16 to max_len + 2 earns half. A 22-unit candidate
    // with max_len 28, a space and 에어컨가스충전 scores 40 + 12 + 4 + 6 = 62, because that word also
    // contains 가스.
    if (len >= 20 && len <= max_len)
        score += 40;
    else if (len >= 16 && len <= qsizetype(max_len) + 2)
        score += 20;
    if (c.contains(u'?') || c.contains(u'!'))
        score += 7;
    if (c.contains(u"에어컨가스충전"_s))
        score += 12;
    if (c.contains(u' '))
        score += 4;
    if (contains_any(c, {u"가스"_s, u"냉매"_s, u"냉방"_s, u"실외기"_s, u"누설"_s, u"점검"_s, u"압력"_s, u"온도"_s, u"원인"_s}))
        score += 6;
    if (contains_any(c, {u"LG"_s, u"삼성"_s, u"캐리어"_s, u"귀뚜라미"_s}))
        score += 3;
    return score;
}

QString _pick_short_search_title(const QString &region, const QString &job, const QString &brand,
                                 const QString &typ, const QString &envv, const QString &symptom,
                                 const QString &request, const QString &work, int max_len,
                                 const QString &diversity_salt)
{
    const QStringList cands =
        _search_title_candidates(region, job, brand, typ, envv, symptom, request, work, diversity_salt);
    struct Ranked {
        QString text;
        int score;
        qsizetype len;
    };
    QList<Ranked> ranked;
    for (const QString &c : cands)
        ranked.append({c, short_search_score_tenths(c, max_len), cp_len(c)});
    // Higher scores come first, then shorter texts; a stable sort keeps plan order among full
    // ties.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.len < b.len;
    });
    QStringList usable;
    // Only candidates within max_len are kept; if none is, the ten best are cut to fit instead.
    for (const Ranked &r : ranked)
        if (r.len <= max_len)
            usable.append(r.text);
    if (usable.isEmpty())
        for (qsizetype i = 0; i < ranked.size() && i < 10; ++i)
            usable.append(cut_rstrip(ranked.at(i).text, max_len));
    // The pick is made among the top twelve; it is empty only when there are no candidates at all.
    const QStringList pool = usable.mid(0, 12);
    const QString salt = diversity_salt.isEmpty() ? u"shortdiverse"_s : diversity_salt;
    return stable_pick(pool, seed_of({region, job, brand, typ, envv, symptom, request, work, salt, u"shortdiverse"_s}));
}

QString _pick_hook_title(const QString &region, const QString &job, const QString &brand, const QString &typ,
                         const QString &envv, const QString &symptom, const QString &request,
                         const QString &work, int max_len, const QString &diversity_salt)
{
    const TitleShorthand s = title_shorthand(region, job, brand, typ, envv, symptom, request, work, diversity_salt);
    const QString &C = s.C, &L = s.L, &E = s.E, &B = s.B, &T = s.T1;
    const QStringList hooks = _title_hook_variants(symptom, request, work);
    // H and H2 come from different field sets with no salt, so they may coincide and do not change
    // with the salt.
    const QString H = stable_pick(hooks, seed_of({region, symptom, request, work}));
    const QString H2 = stable_pick(hooks, seed_of({region, typ, brand, work, u"alt"_s}));
    const QString Fa = nth_or_first(s.fronts, 1), Fb = nth_or_first(s.fronts, 0);
    const QStringList kws = _title_job_keywords(job, symptom, request, work);
    // With a single keyword, K2 falls back to the shorthand's job keyword.
    const QString K2 = kws.size() > 1 ? kws.at(1) : s.KJ;

    const QList<QStringList> plan = {{Fa, L, B, T, H}, {Fb, L, T, H},  {Fa, B, T, H},  {Fa, L, E, H},
                                     {C, L, B, H2},    {Fb, L, H2},    {L, K2, B, H}};
    QStringList all, usable;
    for (const QStringList &parts : plan) {
        const QString c = hook_join(parts);
        all.append(c);
        // Only non-empty joins that fit max_len can be picked.
        if (!c.isEmpty() && cp_len(c) <= max_len)
            usable.append(c);
    }
    if (!usable.isEmpty()) {
        const QString salt = diversity_salt.isEmpty() ? u"hook"_s : diversity_salt;
        return stable_pick(usable, seed_of({region, job, brand, typ, envv, symptom, request, work, salt, u"hook"_s}));
    }
    // all always holds seven entries, so first() is valid; the first plan is cut down to fit.
    return cut_rstrip(all.first(), max_len);
}

} // namespace brevanta
