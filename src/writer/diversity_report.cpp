/*
 * Measures how varied a run of generated posts is. run_diversity asks GenerationService for
 * run.count posts in a row, passing in-memory recent lists. Each post is checked against the posts
 * before it with the title and body repetition tests, and post_rule_faults collects its rule
 * faults. The report then adds the mean title similarity, the most repeated sentences and sentence
 * figures, and format_diversity_report turns it into Korean text. Quality-history writes go to a
 * discarding writer for the whole run.
 */
#include "writer/diversity_report.h"

#include "common/random.h"
#include "common/text.h"
#include "content/particles.h"
#include "content/text_rules.h"
#include "content/upper_regions.h"
#include "content/vocab.h"
#include "quality/body_forms.h"
#include "quality/penalties.h"
#include "quality/quality_history.h"
#include "quality/similarity.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"
#include "writer/generation_service.h"
#include "writer/job.h"
#include "writer/job_consistency.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// The first three limits match the figures format_diversity_report writes into its text, so
// changing one means changing that text too.
constexpr int TITLES_BEFORE = 20;
constexpr int BODIES_BEFORE = 12;
constexpr double TITLE_PENALTY_BELOW = 0.72;
constexpr int REPEATED_SENTENCES_SHOWN = 5;
// Sentences shorter than 12 code points, measured after whitespace is collapsed, are left out of
// every sentence count.
constexpr int SENTENCE_MIN_CHARS = 12;

// The private history: records posts in memory, never touches the user's file.
bool discard_history_file(const QString &, const QByteArray &, QString *)
{
    return true;
}

// Installs the discarding writer for its lifetime; the destructor sets the hook to null.
class PrivateHistoryWriter final {
public:
    PrivateHistoryWriter() { set_quality_history_writer(&discard_history_file); }
    ~PrivateHistoryWriter() { set_quality_history_writer(nullptr); }
    PrivateHistoryWriter(const PrivateHistoryWriter &) = delete;
    PrivateHistoryWriter &operator=(const PrivateHistoryWriter &) = delete;
};

// Walks backward from end and stops after n items or at the start. For example, items a,b,c,d with
// end 3 and n 2 give c,b.
QStringList last_n(const QStringList &items, qsizetype end, int n)
{
    // Newest first: items[end - 1], items[end - 2], ...
    QStringList out;
    for (qsizetype i = end - 1; i >= 0 && out.size() < n; --i)
        out.append(items.at(i));
    return out;
}

QStringList sentences_of(const QString &body)
{
    QStringList out;
    for (const QString &s : split_sentences(body)) {
        const QString t = collapse_ws(s);
        if (cp_len(t) >= SENTENCE_MIN_CHARS)
            out.append(t);
    }
    return out;
}

} // namespace

QStringList post_sentences(const QString &body)
{
    return sentences_of(body);
}

SentenceFigures sentence_figures(const QList<TitleBody> &posts)
{
    SentenceFigures f;
    QHash<QString, int> seen_in;
    for (const TitleBody &p : posts) {
        // total counts every kept sentence, repeats inside one post included, while seen_in counts
        // each sentence once per post. For example, posts [A,A,B] and [A] give total 4, distinct 2
        // and most_posts 2.
        const QStringList all = sentences_of(p.body);
        f.total += int(all.size());
        for (const QString &s : dedupe_keep_order(all))
            ++seen_in[s];
    }
    f.distinct = int(seen_in.size());
    for (auto it = seen_in.cbegin(); it != seen_in.cend(); ++it)
        f.most_posts = std::max(f.most_posts, it.value());
    return f;
}

namespace {

// Collects sentences in first-seen order and keeps only those found in more than one post. The
// stable sort by post count keeps that order among ties, and only the first five remain.
QList<RepeatedSentence> most_repeated(const QList<TitleBody> &posts)
{
    QHash<QString, int> seen_in;
    QStringList order;
    for (const TitleBody &p : posts) {
        const QStringList unique = dedupe_keep_order(sentences_of(p.body));
        for (const QString &s : unique) {
            if (!seen_in.contains(s))
                order.append(s);
            ++seen_in[s];
        }
    }
    QList<RepeatedSentence> out;
    for (const QString &s : order)
        if (seen_in.value(s) > 1)
            out.append({s, seen_in.value(s)});
    std::stable_sort(out.begin(), out.end(),
                     [](const RepeatedSentence &a, const RepeatedSentence &b) { return a.posts > b.posts; });
    return out.mid(0, REPEATED_SENTENCES_SHOWN);
}

// Compares every unordered pair once, which is n(n-1)/2 pairs for n titles. With fewer than two
// titles there are no pairs and the result is 0.
double mean_pairwise_similarity(const QStringList &titles)
{
    const std::vector<CompareText> prepared = prepare_compare_texts(titles);
    double sum = 0.0;
    qint64 pairs = 0;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        for (std::size_t j = i + 1; j < prepared.size(); ++j) {
            sum += text_similarity(prepared[i], prepared[j]);
            ++pairs;
        }
    }
    return pairs > 0 ? sum / double(pairs) : 0.0;
}

bool has_contact_detail(const QString &text, const ContentArgs &a)
{
    // A phone-number pattern or either literal marker is enough; the options' company and phone
    // are checked only when neither is found.
    static const QRegularExpression phone(u"0\\d{1,2}[-.)\\s]*\\d{3,4}[-.\\s]*\\d{4}"_s);
    if (phone.match(text).hasMatch() || text.contains(u"업체명"_s) || text.contains(u"문의전화"_s))
        return true;
    const QString company = py_strip(a.company);
    const QString digits = QString(a.phone).remove(QRegularExpression(u"\\D"_s));
    if (!company.isEmpty() && text.contains(company))
        return true;
    // The phone needs at least 7 digits, and both sides lose every non-digit first. For example,
    // "010-1234-5678" in the options matches "010 1234 5678" in the text.
    return digits.size() >= 7 && QString(text).remove(QRegularExpression(u"\\D"_s)).contains(digits);
}

// Gathers every non-empty stripped option field plus the region's title place candidates,
// deduplicated in first-seen order. These are the words particle_disagreements checks.
QStringList option_values(const ContentArgs &a)
{
    QStringList values;
    for (int i = 0; i < ContentArgs::FIELD_COUNT; ++i) {
        const QString v = py_strip(a.field(i));
        if (!v.isEmpty())
            values.append(v);
    }
    values.append(title_place_candidates(a.region));
    return dedupe_keep_order(values);
}

} // namespace

// Builds every run of 1 to 4 consecutive words joined without spaces, keeping runs of at least 2
// code points. It returns true when two runs that do not overlap are equal. Example: "서울청소 서울 청소"
// has "서울청소" at word 0 and again across words 1 and 2.
bool has_repeated_phrase(const QString &title)
{
    constexpr qsizetype MAX_SPAN = 4;
    const QStringList words = split_ws(title);
    struct Span {
        qsizetype from, to;
        QString compact;
    };
    QList<Span> spans;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString compact;
        for (qsizetype n = 1; n <= MAX_SPAN && i + n <= words.size(); ++n) {
            compact += words.at(i + n - 1);
            if (cp_len(compact) >= 2)
                spans.append({i, i + n, compact});
        }
    }
    // The to <= from test keeps overlapping runs apart, so a run is never matched against itself
    // or a run that shares words with it.
    for (qsizetype x = 0; x < spans.size(); ++x)
        for (qsizetype y = x + 1; y < spans.size(); ++y)
            if (spans.at(x).to <= spans.at(y).from && spans.at(x).compact == spans.at(y).compact)
                return true;
    return false;
}

QStringList post_rule_faults(const TitleBody &post, const ContentArgs &a, bool strict_title_keyword)
{
    QStringList faults;
    const QString compact_title = remove_ws(post.title);
    bool place_first = false;
    // place_first holds when the compact title starts with any candidate. It is then cleared if
    // the title starts with an upper region name, even when a candidate also matched.
    for (const QString &c : title_place_candidates(a.region))
        place_first = place_first || compact_title.startsWith(remove_ws(c));
    for (const QString &name : upper_region_names())
        if (compact_title.startsWith(name))
            place_first = false;
    if (!place_first)
        faults.append(u"제목이 지역 키워드로 시작하지 않음: "_s + post.title);
    const QString keyword = _title_job_keyword(a.job);
    // The keyword check runs only under the strict rule and only when the job has a non-empty
    // keyword.
    if (strict_title_keyword && !keyword.isEmpty() && !compact_title.contains(keyword))
        faults.append(u"제목에 서비스 키워드 없음: "_s + post.title);
    if (cp_len(post.title) > TITLE_MAX_CHARS)
        faults.append(u"제목이 70자를 넘음: "_s + post.title);
    if (has_repeated_phrase(post.title))
        faults.append(u"제목에 같은 말이 두 번: "_s + post.title);

    // Title and body are checked together for contact details, braces and "전체", so a hit in either
    // part adds one fault.
    const QString both = post.title + u'\n' + post.body;
    if (has_contact_detail(both, a))
        faults.append(u"연락처가 남음"_s);
    if (both.contains(u'{') || both.contains(u'}'))
        faults.append(u"채워지지 않은 자리표시"_s);
    if (both.contains(u"전체"_s))
        faults.append(u"\"전체\"가 남음"_s);
    const QStringList wrong = particle_disagreements(both, option_values(a));
    if (!wrong.isEmpty())
        faults.append(u"조사가 맞지 않음: "_s + dedupe_keep_order(wrong).join(u", "_s));
    for (const QString &f : job_consistency(post.title, post.body, a))
        faults.append(u"옵션과 어긋남: "_s + f);
    return faults;
}

DiversityReport run_diversity(const DiversityRun &run)
{
    // Held for the whole run, so every generate call below hands its history writes to the
    // discarding writer.
    const PrivateHistoryWriter private_history;
    QualityHistoryStore history;
    QStringList titles, openings, bodies, warnings;
    ToldPosts told;
    GenerationService service;

    DiversityReport report;
    QStringList all_titles, all_openings, all_bodies;
    for (int i = 0; i < run.count; ++i) {
        GenerationRequest request;
        request.args = run.random_options ? random_content_options(run.args) : run.args;
        request.strict_title_keyword = run.strict_title_keyword;
        // The same recent lists, history store and told posts are passed to every call of the
        // loop.
        const GenerationResult r =
            service.generate(request, RecentMemoryRef{titles, openings, bodies, warnings, &history, &told});
        const TitleBody post{r.title, r.body};

        // n is taken before this post is appended, so each post is measured only against posts
        // written before it: up to 20 titles and up to 12 openings and bodies.
        const qsizetype n = all_titles.size();
        if (_title_similarity_penalty(post.title, last_n(all_titles, n, TITLES_BEFORE)) < TITLE_PENALTY_BELOW)
            ++report.titles_passed;
        if (!_is_too_similar_body(post.body, last_n(all_bodies, n, BODIES_BEFORE),
                                  last_n(all_openings, n, BODIES_BEFORE)))
            ++report.bodies_passed;
        all_titles.append(post.title);
        all_openings.append(_extract_body_opening(post.body));
        all_bodies.append(_extract_body_signature(post.body));

        // Fault indexes are 1-based, matching "N번 글" in the report.
        for (const QString &f : post_rule_faults(post, request.args, run.strict_title_keyword))
            report.faults.append({i + 1, f});
        report.posts.append(post);
    }
    report.count = run.count;
    report.mean_title_similarity = mean_pairwise_similarity(all_titles);
    report.repeated_sentences = most_repeated(report.posts);
    report.sentences = sentence_figures(report.posts);
    return report;
}

// The report lists at most ten faults, though its count line covers every faulty post. The
// sentence share is 0 when no sentences were kept; for example, 30 distinct sentences out of 40
// gives 75.0.
QString format_diversity_report(const DiversityReport &r, const DiversityRun &run)
{
    QString t;
    t += u"글 %1편을 이어서 작성했습니다 (지역: %2, 옵션: %3).\n"_s.arg(r.count).arg(
        run.args.region, run.random_options ? u"매번 무작위"_s : u"고정"_s);
    t += u"제목: 반복 검사 통과 %1/%2 (직전 20개 제목 대비 벌점 0.72 미만), 제목 간 평균 유사도 %3\n"_s
             .arg(r.titles_passed)
             .arg(r.count)
             .arg(r.mean_title_similarity, 0, 'f', 3);
    t += u"본문: 반복 검사 통과 %1/%2 (직전 12개 대비 도입 0.78 미만, 본문 0.68 미만, 벌점 0.61 미만)\n"_s
             .arg(r.bodies_passed)
             .arg(r.count);
    QSet<int> faulty;
    for (const PostFault &f : r.faults)
        faulty.insert(f.index);
    t += u"규칙 위반: %1편 (옵션과 어긋난 글 포함)\n"_s.arg(faulty.size());
    for (qsizetype i = 0; i < r.faults.size() && i < 10; ++i)
        t += u"  %1번 글: %2\n"_s.arg(r.faults.at(i).index).arg(r.faults.at(i).reason);
    t += u"문장: 전체 %1개 중 서로 다른 문장 %2개 (%3%), 한 문장이 나온 글 수 최대 %4편\n"_s
             .arg(r.sentences.total)
             .arg(r.sentences.distinct)
             .arg(r.sentences.total > 0 ? 100.0 * r.sentences.distinct / r.sentences.total : 0.0, 0, 'f', 1)
             .arg(r.sentences.most_posts);
    t += u"가장 많이 반복된 문장:\n"_s;
    if (r.repeated_sentences.isEmpty())
        t += u"  (두 편 이상에 나온 문장 없음)\n"_s;
    for (const RepeatedSentence &s : r.repeated_sentences)
        t += u"  %1편: %2\n"_s.arg(s.posts).arg(s.text);
    return t;
}

} // namespace brevanta
