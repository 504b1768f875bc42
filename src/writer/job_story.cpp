#include "writer/job_story.h"

#include "common/text.h"
#include "content/text_rules.h"
#include "quality/recent_posts.h"
#include "titles/title_keywords.h"
#include "writer/diversity_report.h"
#include "writer/local_toolkit.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

#include <vector>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;
using namespace job_tag;

namespace {

using S = StoryStep;

bool style_in(const QString &style, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names)
        if (style == QString::fromUtf16(n))
            return true;
    return false;
}

// Draws the sentences of one post: only lines that fit the job, none twice.
// Draws of one line when earlier posts are known.
constexpr int LINE_DRAWS = 16;

// Points a post makes once, each a group of the words that make it.
const QList<QList<const char16_t *>> ONCE_A_POST = {
    {u"연락 주", u"알려 주세요", u"전화 주", u"연락 부탁", u"물어봐 주세요", u"연락해 주", u"문의해 주"},
    {u"자리를 잡", u"안정됐", u"안정되었"},
    {u"재충전"},
    {u"편하게"},
    {u"미세", u"아주 조금씩 새", u"천천히 새"},
    {u"받아 보시"},
    // A review praises the clean floor once, and the gauge shown once.
    {u"바닥까지"},
    {u"추천드려요"},
    // The customer says once that they would call again.
    {u"다시 연락드리려고", u"여기부터 찾을", u"여기로 할 거예요", u"여기로 [부를", u"맡길 일이 생기면"},
    // What a customer learned, each point once: a loss means a leak; the air through a
    // clogged filter; too much gas; the 8-degree split.
    {u"새는 곳을 두고 가스만", u"엔진오일처럼", u"냉매가 줄었다는 건", u"가스가 줄었다는 건"},
    {u"열교환기가 막혀도", u"필터 먼지나"},
    {u"넘치게", u"많을수록 좋은"},
    {u"8~14도", u"8도에 못 미치면"},
    {u"게이지 숫자가", u"작업 전과 뒤의 게이지", u"게이지도 [마지막"},
    // R-410A is a blend and goes in as liquid: said once.
    {u"섞은 혼합 냉매", u"두 가지 냉매를 섞어", u"액으로 넣어야", u"액체 상태로"},
    // The reader is urged to have the pressure checked once.
    {u"압력 점검부터 받아", u"압력 점검을 먼저 받아", u"점검을 받아 보시길"},
    // The weighed amount is written down once.
    {u"작업 기록에", u"작업지에", u"달아 적어 두었"},
    // A vacuum left out is said once.
    {u"진공을 새로 잡을 일", u"진공은 잡지 않", u"진공도 필요 없"},
    // The gauge goes on once: a line that hooks it up, at the unit or at the reading.
    {u"게이지 호스를", u"게이지 [연결은", u"게이지를 [물리는 데", u"게이지를 물리는 데", u"게이지를 물리고",
     u"바로 게이지를 연결할", u"게이지를 연결했습니다", u"게이지를 {gas} 장비의", u"게이지를 [연결하니",
     u"게이지를 연결해 보니", u"게이지를 물리자"},
    // A customer learns something new once a review ("이번에 처음 알았는데" twice reads as filler).
    {u"처음 안 사실", u"이번에 알게 된", u"처음 알았", u"이번에 알았", u"처음 들었"},
    // The crew arrives once in a review.
    {u"오셔서", u"오시자마자", u"도착하시자마자", u"들어오시자마자", u"오셨어요", u"도착하셨어요"},
};

// "…대요. …래요. …대요." in a row reads as gossip: every second one of a run is told as
// what the technician said ("…다고 하셨어요").
// The run goes on across paragraphs (previous: the last sentence before text was hearsay).
QString varied_hearsay(const QString &text, bool &previous)
{
    QString out = text;
    for (qsizetype end = out.indexOf(u"요."_s); end > 0; end = out.indexOf(u"요."_s, end + 2)) {
        const QChar before = out.at(end - 1);
        const bool hearsay = before == u'대' || before == u'래';
        if (hearsay && previous) {
            out.replace(end - 1, 3, before == u'대' ? u"다고 하셨어요."_s : u"라고 하셨어요."_s);
            end += 5;
            previous = false;
            continue;
        }
        previous = hearsay;
    }
    return out;
}

// The arrival time told once already: a later line says "약속한 시간에" instead.
QString arrival_retold(QString text)
{
    text.replace(u"약속한 {arrive}에"_s, u"약속한 시간에"_s);
    text.replace(u"{arrive}에"_s, u"약속한 시간에"_s);
    text.replace(u"{arrive} "_s, u"약속한 시간에 "_s);
    return text;
}

class StoryDraw final {
public:
    StoryDraw(const Job &job, Rng &rng, const RecentPosts *known = nullptr)
        : job_(job), rng_(rng), known_(known), values_(job.values)
    {
        for (auto it = job.choices.cbegin(); it != job.choices.cend(); ++it)
            choice_marks_.append({it.key(), u'{' + it.key() + u'}'});
        // A post that names the neighbourhood keeps to it: the city alone after "권선동" reads
        // as another place.
        const QString r = values_.value(u"r"_s), r_alt = values_.value(u"r_alt"_s);
        if (names_local(r) && !names_local(r_alt))
            values_.insert(u"r_alt"_s, r);
        else if (names_local(r_alt) && !names_local(r))
            values_.insert(u"r"_s, r_alt);
        // A customer names the area as neighbours do, in its shortest form ("백석동"), never
        // the whole address.
        if (job.customer_voice) {
            const QString a = values_.value(u"r"_s), b = values_.value(u"r_alt"_s);
            QString shortest = !b.isEmpty() && b.size() < a.size() ? b : a;
            // "고양시 일산동구 백석동" is "백석동"; a bare two-syllable dong ("우동") keeps its
            // district, or it reads as another word.
            if (names_local(shortest)) {
                const QString dong = shortest.section(u' ', -1);
                shortest = dong.size() > 2 || shortest.count(u' ') == 0 ? dong : shortest.section(u' ', -2);
            }
            values_.insert(u"r"_s, shortest);
            values_.insert(u"r_alt"_s, shortest);
        }
    }

    QString line(S step, int slot)
    {
        std::vector<const StoryLine *> fitting;
        for (const StoryLine &l : story_lines())
            if (l.step == step && l.slot == slot && tags_fit(l.tags, job_.tags) && !used_.contains(l.text)
                && !refers_to_untold(l))
                fitting.push_back(&l);
        if (fitting.empty())
            return QString();
        // A shortage since installation is judged on the unit's history: its history line says
        // since when ("설치한 첫해부터").
        if (step == S::Inquiry && slot == 1 && (job_.tags & HInstall)) {
            std::vector<const StoryLine *> dated;
            for (const StoryLine *l : fitting)
                if (QStringView(l->text).contains(u"{since}"))
                    dated.push_back(l);
            if (!dated.empty())
                fitting.swap(dated);
        }
        // A fact told once (the arrival time, the day's heat, the unit's age, the leak's place) is not
        // told again while another line fits.
        // Nor is a point made twice: a second ask to call, a second "settled", a second word
        // on top-up against recharge.
        // A morning arrival finds no roof baking in the day's heat.
        const bool morning = step == S::Arrival && values_.value(u"arrive"_s).startsWith(u"오전"_s);
        std::vector<const StoryLine *> fresh;
        for (const StoryLine *l : fitting) {
            bool repeats = morning && QStringView(l->text).contains(u"{temp_out}");
            for (const QString &m : told_)
                repeats = repeats || QStringView(l->text).contains(m);
            for (qsizetype g = 0; g < ONCE_A_POST.size() && !repeats; ++g)
                repeats = made_.contains(g) && makes_point(l->text, g);
            if (!repeats)
                fresh.push_back(l);
        }
        if (!fresh.empty())
            fitting.swap(fresh);
        // Where a mate took the indoor readings, the writer did not stand at the indoor unit
        // measuring too: the readings are told as figures.
        if (mate_indoor_ && step == S::Check && slot == 1) {
            static const QRegularExpression at_indoor(u"보니|두고|두니|놓고|재니|쟀|기다렸|대고|대 보|꽂"_s);
            std::vector<const StoryLine *> told_as_figures;
            for (const StoryLine *l : fitting)
                if (!at_indoor.match(QString::fromUtf16(l->text)).hasMatch())
                    told_as_figures.push_back(l);
            if (!told_as_figures.empty())
                fitting.swap(told_as_figures);
        }
        // With earlier posts known, a few draws of line and wording, and the first that no
        // earlier post told (else the one that repeats the fewest sentences).
        const StoryLine *picked = nullptr;
        QString told;
        int least = std::numeric_limits<int>::max();
        QHash<QString, QString> picked_values;
        const bool arrive_told = told_.contains(u"{arrive}"_s);
        for (int draw = 0; draw < (known_ ? LINE_DRAWS : 1) && least > 0; ++draw) {
            const StoryLine *l = fitting[std::size_t(rng_.index(qsizetype(fitting.size())))];
            QString tmpl = arrive_told ? arrival_retold(QString::fromUtf16(l->text)) : QString::fromUtf16(l->text);
            if (crew_told_)
                tmpl.replace(u"{tech_subj}"_s, u"{tech_again}"_s);
            // After the first draw, a sentence the job holds as a value (the request, the cost) is
            // drawn again too, unless the post has told it already.
            QHash<QString, QString> values = values_;
            if (draw > 0)
                for (const auto &[name, mark] : choice_marks_)
                    if (!fixed_.contains(name) && QStringView(l->text).contains(mark))
                        values.insert(name, draw_value(name));
            QString text = collapse_ws(fill_placeholders(pick_wording(tmpl, rng_), values));
            const int stale = known_ ? known_->told_sentences(text) + known_->retold_runs(text) : 0;
            if (stale < least) {
                least = stale;
                picked = l;
                told = std::move(text);
                picked_values = std::move(values);
            }
        }
        used_.insert(picked->text);
        crew_told_ = crew_told_ || QStringView(picked->text).contains(u"{tech_subj}");
        // A value told stays the same for the rest of the post.
        for (const auto &[name, mark] : choice_marks_)
            if (QStringView(picked->text).contains(mark)) {
                values_.insert(name, picked_values.value(name));
                fixed_.insert(name);
            }
        for (qsizetype g = 0; g < ONCE_A_POST.size(); ++g)
            if (makes_point(picked->text, g))
                made_.insert(g);
        for (const char16_t *m :
             {u"{r}", u"{arrive}", u"{temp_out}", u"{top_floor}", u"{since}", u"{leak_spot}", u"{years}",
              u"{diff_before}", u"{low_after}", u"{took}", u"{room}", u"{out_after}", u"{low_before}",
              u"{diff_after}"})
            if (QStringView(picked->text).contains(QStringView(m)))
                told_.insert(QString::fromUtf16(m));
        // A weld inside the outdoor unit is found only once its cover is off, a joint in the
        // ceiling once the hatch is open.
        if (step == S::Cause && slot == 0 && job_.leak && !told.contains(u"커버"_s)
            && job_.values.value(u"leak_spot"_s).startsWith(u"실외기 안쪽"_s))
            told.prepend(u"실외기 커버를 열고 "_s);
        // Where the hatch was not the way in, the search went there once the outdoor joints
        // were clear.
        if (step == S::Cause && slot == 0 && job_.leak && !told.contains(u"점검구"_s) && !hatch_open_
            && job_.values.value(u"leak_spot"_s).startsWith(u"천장"_s))
            told.prepend((job_.tags & LCeil) ? u"천장 점검구를 열고 "_s
                                             : u"실외기 쪽 연결부에는 이상이 없어 천장 점검구를 열고 "_s);
        mate_indoor_ = mate_indoor_ || (step == S::Arrival && slot == 2 && told.contains(u"실내기 쪽"_s));
        hatch_open_ = hatch_open_ || told.contains(u"점검구를 열"_s) || told.contains(u"점검구부터 열"_s);
        return told;
    }

    // The sentences of the given slots in order; optional slots are told with probability p
    // ("slots" is a Qt keyword, hence "order").
    QString paragraph(S step, std::initializer_list<int> order, std::initializer_list<int> optional = {},
                      double p = 0.5)
    {
        QStringList parts;
        for (const int slot : order) {
            bool skip = false;
            for (const int o : optional)
                skip = skip || (o == slot && !rng_.chance(p));
            if (skip)
                continue;
            const QString s = line(step, slot);
            if (!s.isEmpty())
                parts.append(s);
        }
        return parts.join(u' ');
    }

    // A mate took the indoor readings (told outside the tables).
    void mate_took_indoor() { mate_indoor_ = true; }
    // A fact told outside the tables counts as told.
    void mark_told(const char16_t *mark) { told_.insert(QString::fromUtf16(mark)); }
    // The post has asked the reader to call: a later line does not ask again.
    void mark_asked_to_call() { made_.insert(0); }

    // A sentence the job carries as a value, told outside the tables: with earlier posts known,
    // the draw of it that retells least of them. It stays the same for the rest of the post.
    QString value(const QString &mark)
    {
        QString text = values_.value(mark);
        if (text.isEmpty())
            return QString();
        if (known_ && !fixed_.contains(mark) && job_.choices.contains(mark)) {
            int least = known_->told_sentences(text) + known_->retold_runs(text);
            for (int draw = 1; draw < LINE_DRAWS && least > 0; ++draw) {
                QString again = draw_value(mark);
                if (const int stale = known_->told_sentences(again) + known_->retold_runs(again); stale < least) {
                    least = stale;
                    text = std::move(again);
                }
            }
            values_.insert(mark, text);
        }
        fixed_.insert(mark);
        return collapse_ws(fill_placeholders(pick_wording(text, rng_), values_));
    }

    QString heading(S step, bool seo)
    {
        QStringList options;
        for (const StoryHeading &h : story_headings()) {
            const QStringView text(h.text);
            // The place heads one paragraph and the service word two: more reads as stuffing.
            if (h.step == step && h.seo == seo && tags_fit(h.tags, job_.tags)
                && !(placed_ >= 1 && text.contains(u"{r}")) && !(serviced_ >= 2 && text.contains(u"{job}")))
                options.append(text.toString());
        }
        if (options.isEmpty() && seo)
            return heading(step, false);
        if (options.isEmpty())
            return QString();
        const QString &picked = rng_.choice(options);
        placed_ += picked.contains(u"{r}"_s) ? 1 : 0;
        serviced_ += picked.contains(u"{job}"_s) ? 1 : 0;
        return collapse_ws(fill_placeholders(pick_wording(picked, rng_), job_.values));
    }

private:
    // One more draw of a value from the sentences the job offers for it.
    QString draw_value(const QString &mark)
    {
        const QStringList &templates = *job_.choices.constFind(mark);
        const QString &t = templates.size() > 1 ? rng_.choice(templates) : templates.first();
        return fill_placeholders(pick_wording(t, rng_), values_);
    }

    // The unit's age, the onset, the room and the day's heat are introduced by the opening
    // (the inquiry, the arrival); a later line only refers back to what was introduced.
    bool refers_to_untold(const StoryLine &l) const
    {
        if (l.step == S::Inquiry || l.step == S::Arrival || l.step == S::CvInquiry)
            return false;
        const QStringView text(l.text);
        for (const char16_t *m : {u"{years}", u"{since}", u"{room}", u"{temp_out}"})
            if (text.contains(QStringView(m)) && !told_.contains(QString::fromUtf16(m)))
                return true;
        // "몇 해를 잘 쓰다" needs the unit's age or history told first.
        if ((text.contains(u"몇 해") || text.contains(u"몇 년")) && !told_.contains(u"{years}"_s)
            && !told_.contains(u"{since}"_s))
            return true;
        return false;
    }

    const Job &job_;
    Rng &rng_;
    const RecentPosts *known_ = nullptr;
    QHash<QString, QString> values_; // the job's values, with those drawn again for this post
    QList<QPair<QString, QString>> choice_marks_; // each value drawn again, and its {mark}
    QSet<QString> fixed_;            // values this post has told
    int placed_ = 0, serviced_ = 0;  // headings naming the place, the service
    QSet<const char16_t *> used_;
    QSet<QString> told_;
    QSet<qsizetype> made_; // groups of ONCE_A_POST already told
    bool crew_told_ = false; // the review has introduced the crew ("기사님 두 분이")
    bool hatch_open_ = false; // the ceiling hatch has been opened
    bool mate_indoor_ = false; // a mate took the indoor readings

    // Whether a place names a neighbourhood or a town ("권선동", "수원 권선동", "애월읍"), not a city alone.
    static bool names_local(const QString &place)
    {
        const QString last = place.section(u' ', -1);
        return last.size() >= 2
               && (last.endsWith(u'동') || last.endsWith(u'읍') || last.endsWith(u'면') || last.endsWith(u'리')
                   || (last.endsWith(u'가') && last.at(last.size() - 2).isDigit()));
    }

    static bool makes_point(const char16_t *text, qsizetype group)
    {
        for (const char16_t *key : ONCE_A_POST.at(group))
            if (QStringView(text).contains(QStringView(key)))
                return true;
        return false;
    }
};

// True when a word of two or more letters comes twice, punctuation aside ("현장, … 현장 기록").
bool repeats_a_word(const QString &title)
{
    QStringList seen;
    for (QString w : title.split(u' ', Qt::SkipEmptyParts)) {
        while (!w.isEmpty() && !w.back().isLetterOrNumber())
            w.chop(1);
        if (w.size() < 2)
            continue;
        if (seen.contains(w))
            return true;
        seen.append(w);
    }
    return false;
}

// A unit whose name ends in 에어컨 takes the service word without it: "천장형 시스템에어컨
// 가스충전", never "시스템에어컨 에어컨 가스충전".
QString no_doubled_aircon(QString title)
{
    static const QRegularExpression doubled(u"에어컨 에어컨"_s);
    return title.replace(doubled, u"에어컨"_s);
}

struct Paragraph {
    S step;
    QString text;
};

} // namespace

QString friendly_endings(const QString &text)
{
    // Only endings whose 해요체 form is certain; the rest of a sentence stays as written.
    static const QList<QPair<QString, QString>> endings = {
        // A promise is "…할게요", never the stiff "…하겠어요".
        {u"드리겠습니다"_s, u"드릴게요"_s}, {u"보겠습니다"_s, u"볼게요"_s}, {u"찾겠습니다"_s, u"찾을게요"_s},
        {u"했습니다"_s, u"했어요"_s},   {u"었습니다"_s, u"었어요"_s},   {u"았습니다"_s, u"았어요"_s},
        {u"였습니다"_s, u"였어요"_s},   {u"렸습니다"_s, u"렸어요"_s},   {u"졌습니다"_s, u"졌어요"_s},
        {u"웠습니다"_s, u"웠어요"_s},   {u"겼습니다"_s, u"겼어요"_s},   {u"왔습니다"_s, u"왔어요"_s},
        {u"봤습니다"_s, u"봤어요"_s},   {u"냈습니다"_s, u"냈어요"_s},   {u"됐습니다"_s, u"됐어요"_s},
        {u"셨습니다"_s, u"셨어요"_s},   {u"갔습니다"_s, u"갔어요"_s},   {u"났습니다"_s, u"났어요"_s},
        {u"줬습니다"_s, u"줬어요"_s},   {u"뒀습니다"_s, u"뒀어요"_s},   {u"혔습니다"_s, u"혔어요"_s},
        {u"있습니다"_s, u"있어요"_s},   {u"없습니다"_s, u"없어요"_s},   {u"좋습니다"_s, u"좋아요"_s},
        {u"합니다"_s, u"해요"_s},       {u"됩니다"_s, u"돼요"_s},       {u"드립니다"_s, u"드려요"_s},
        {u"갑니다"_s, u"가요"_s},       {u"납니다"_s, u"나요"_s},       {u"아닙니다"_s, u"아니에요"_s},
        {u"맞습니다"_s, u"맞아요"_s},   {u"낫습니다"_s, u"나아요"_s},   {u"권합니다"_s, u"권해요"_s},
        {u"마칩니다"_s, u"마쳐요"_s},   {u"많습니다"_s, u"많아요"_s},   {u"느껴집니다"_s, u"느껴져요"_s},
        {u"커집니다"_s, u"커져요"_s},   {u"빠져나갑니다"_s, u"빠져나가요"_s},
        {u"빠릅니다"_s, u"빨라요"_s},   {u"괜찮습니다"_s, u"괜찮아요"_s},   {u"넣습니다"_s, u"넣어요"_s},   {u"갈립니다"_s, u"갈려요"_s},
        {u"않습니다"_s, u"않아요"_s},   {u"봅니다"_s, u"봐요"_s},       {u"살핍니다"_s, u"살펴요"_s},
    };
    QString out = text;
    for (const auto &[from, to] : endings)
        out.replace(from + u'.', to + u'.');
    // Any past tense left: a syllable ending in ㅆ before "습니다" takes "어요" ("살폈어요").
    for (qsizetype i = out.indexOf(u"습니다."_s); i > 0; i = out.indexOf(u"습니다."_s, i + 1)) {
        const char16_t before = out.at(i - 1).unicode();
        if (before >= 0xAC00 && before <= 0xD7A3 && (before - 0xAC00) % 28 == 20)
            out.replace(i, 4, u"어요."_s);
    }
    // "입니다" after a consonant is "이에요", after a vowel "예요".
    qsizetype i = 0;
    while ((i = out.indexOf(u"입니다."_s, i)) > 0) {
        const QChar before = out.at(i - 1);
        const bool vowel = before.unicode() >= 0xAC00 && before.unicode() <= 0xD7A3
            && (before.unicode() - 0xAC00) % 28 == 0;
        out.replace(i, 4, vowel ? u"예요."_s : u"이에요."_s);
        if (vowel && before.unicode() == 0xC774) // "이" + 예요 reads as "이에요"
            out.replace(i, 3, u"에요."_s);
        i += 2;
    }
    return out;
}

QString formal_endings(const QString &text)
{
    static const QList<QPair<QString, QString>> endings = {
        {u"시더라고요."_s, u"셨습니다."_s}, {u"거였대요."_s, u"것이었다고 합니다."_s},
        {u"거래요."_s, u"것이라고 합니다."_s}, {u"래요."_s, u"라고 합니다."_s},
        {u"대요."_s, u"다고 합니다."_s},   {u"둬요."_s, u"둡니다."_s},
        {u"드려요."_s, u"드립니다."_s},    {u"같아요."_s, u"같습니다."_s},
        {u"거예요."_s, u"것입니다."_s},      {u"려고요."_s, u"려고 합니다."_s},
        {u"보세요."_s, u"보시기 바랍니다."_s},
    };
    QString out = text;
    for (const auto &[from, to] : endings)
        out.replace(from, to);
    // A past tense (a syllable ending in ㅆ) before "어요" takes "습니다" ("주셨어요", "했어요").
    for (qsizetype i = out.indexOf(u"어요."_s); i > 0; i = out.indexOf(u"어요."_s, i + 1)) {
        const char16_t before = out.at(i - 1).unicode();
        if (before >= 0xAC00 && before <= 0xD7A3 && (before - 0xAC00) % 28 == 20)
            out.replace(i, 3, u"습니다."_s);
    }
    return out;
}

QString compose_job_body(const Job &job, const ContentArgs &a, Rng &rng, const QString &contact,
                         const RecentPosts *known)
{
    StoryDraw d(job, rng, known);
    // A sentence the job carries as a value, its wordings picked and its marks filled.
    const auto value = [&](const char16_t *name) { return d.value(QString::fromUtf16(name)); };
    const QString style = a.style;
    const QString length = a.length;
    const bool is_short = length.contains(u"짧"_s) || length.contains(u"간단"_s)
        || length.contains(u"short"_s, Qt::CaseInsensitive);
    const bool is_long = length == u"길게"_s || length.contains(u"긴"_s) || length.contains(u"상세"_s)
        || length.contains(u"long"_s, Qt::CaseInsensitive);
    const bool seo = style == u"SEO정보형"_s;
    bool headings = style_in(style, {u"정보형", u"SEO정보형", u"가이드형", u"칼럼형", u"비교설명형", u"문제해결형"});
    if (style == u"AI혼합형"_s || style.isEmpty())
        headings = rng.chance(0.5);

    // A crew of two or three shows where the unit was reached, with what the others did.
    const auto with_crew = [&](const QString &arrival) {
        static const QStringList crew_words = {u"동료"_s, u"한 명"_s, u"두 명"_s, u"세 명"_s, u"둘이"_s, u"셋이"_s};
        if (job.crew < 2)
            return arrival;
        if (std::any_of(crew_words.begin(), crew_words.end(), [&](const QString &w) { return arrival.contains(w); })) {
            // Two of a crew of three are told there: the third has the indoor unit.
            if (job.crew >= 3 && !arrival.contains(u"두 명"_s) && !arrival.contains(u"세 명"_s)
                && !arrival.contains(u"셋이"_s)) {
                d.mate_took_indoor();
                return collapse_ws(arrival + u' '
                                   + pick_wording(u"[나머지 한 명은|남은 한 명은] 실내기 쪽에서 [필터와 바람 온도를 살폈습니다|바람 온도를 재 두었습니다]."_s, rng));
            }
            return arrival;
        }
        const quint64 access = job.tags & job_tag::ACCESS;
        QString others = job.values.value(u"mates"_s);
        const char16_t last = others.isEmpty() ? u'a' : others.back().unicode();
        others += last >= 0xAC00 && last <= 0xD7A3 && (last - 0xAC00) % 28 != 0 ? u"은"_s : u"는"_s;
        const QString line = access == ALadder ? u"%1 아래에서 사다리를 붙잡고 공구를 건네주었습니다."_s
                           : access == AHigh   ? u"%1 아래에서 줄로 장비를 올려 주었습니다."_s
                                               : u"제가 실외기를 보는 동안 %1 실내기 쪽 필터와 바람 온도를 살폈습니다."_s;
        if (access != ALadder && access != AHigh)
            d.mate_took_indoor();
        return collapse_ws(arrival + u' ' + line.arg(others));
    };

    QList<Paragraph> paras;
    // The recommending tone recommends before the last word, the consulting one invites a
    // question.
    const auto tone_close = [&](QStringList &closing) {
        if (a.tone == u"권유형"_s)
            closing.append(d.line(S::Recommend, 0));
        // The consulting tone invites a question even after a "call us if it weakens".
        if (a.tone == u"상담형"_s) {
            closing.append(pick_wording(
                u"[궁금한 점은|더 궁금하신 점은|작업 전에 궁금한 점은] [전화로 편하게 물어봐 주세요|편하게 전화 주세요|전화로 언제든 물어봐 주세요]."_s,
                rng));
            d.mark_asked_to_call();
        }
    };
    const auto add = [&](S step, QString text) {
        // A paragraph opens on its own, never with "그다음" or "이어서".
        for (const QString &joiner : {u"그다음 "_s, u"이어서 "_s})
            if (text.startsWith(joiner))
                text = text.mid(joiner.size());
        if (!py_strip(text).isEmpty())
            paras.append({step, text});
    };

    // A review is the customer's own words whatever the style; the FAQ is the business speaking.
    if (style == u"FAQ형"_s && !job.customer_voice) {
        // The opening tells where the unit stood and how it was reached before the questions.
        add(S::Inquiry, collapse_ws(QStringList{job.leak ? d.paragraph(S::Inquiry, {0, 1, 2}, {1}) : d.paragraph(S::Inquiry, {0, 1, 2}),
                                                value(u"home_roof"),
                                                with_crew(d.paragraph(S::Arrival, {0, 1, 2}))}
                                        .join(u' ')));
        const auto qa = [&](S question, QString answer) {
            // An answer opens on its own, never with "그다음" or "이어서".
            for (const QString &joiner : {u"그다음 "_s, u"이어서 "_s})
                if (answer.startsWith(joiner))
                    answer = answer.mid(joiner.size());
            const QString q = d.line(question, 0);
            // A yes/no question gets its yes or no first.
            if (q.contains(u"새는 곳이 있었나요"_s))
                answer = (job.leak                         ? u"네, 있었습니다. "_s
                          : (job.tags & HSlow) != 0 ? u"그날 찾은 곳은 없었지만, 미세한 누설일 수 있어 다시 재 보기로 했습니다. "_s
                                                    : u"아니요, 새는 곳은 없었습니다. "_s)
                    + answer;
            // A question about the cause gets the cause first, then how it was found (the place
            // of the leak with the finding, after the measurement).
            const QString in_order = pick_wording(u"[찾아낸 순서대로 말씀드리면|확인한 순서대로 적으면|순서대로 보면], "_s, rng);
            if (job.leak && q.contains(u"왜 부족"_s))
                answer = pick_wording(u"배관 한 곳에서 냉매가 [조금씩 새고 있었기|새어 나가고 있었기] 때문입니다. "_s, rng)
                    + in_order + answer;
            else if (job.leak && q.contains(u"원인"_s))
                answer = pick_wording(u"[냉매가 새면서 양이 줄어든 것이|새는 곳으로 냉매가 빠져나간 것이] 원인이었습니다. "_s, rng)
                    + in_order + answer;
            if (q.contains(u"진공 작업 없이"_s))
                answer = u"네, 이번처럼 새는 곳이 없어 배관을 열지 않았다면 진공 없이 모자란 양만 보충해도 괜찮습니다. "_s
                    + answer;
            if (!q.isEmpty() && !answer.isEmpty())
                add(question, q + u"\nA. "_s + answer);
        };
        qa(S::FaqCause, QStringList{value(u"valve_check"), d.line(S::Check, 0), value(u"dis_check"), d.line(S::Cause, 0),
                                    d.line(S::Cause, 1)}
                            .join(u' '));
        QString work;
        if (job.leak)
            work = QStringList{d.line(S::Repair, 0), d.line(S::Repair, 1), d.line(S::Nitrogen, 0),
                               d.line(S::Nitrogen, 1), d.line(S::Vacuum, 0), d.line(S::Vacuum, 1), d.line(S::Charge, 0),
                               value(u"pipe_extra_line")}
                       .join(u' ');
        else
            work = QStringList{d.line(S::Cause, 1), d.line(S::Charge, 0)}.join(u' ');
        qa(S::FaqWork, py_strip(collapse_ws(work)));
        // A change is told with both ends: the figures before the work come first.
        const QString before = u"작업 전에는 저압이 %1kgf/cm², 실내기로 들어가는 공기와 나오는 바람의 온도 차가 %2도였습니다."_s.arg(
            job.values.value(u"low_before"_s), job.values.value(u"diff_before"_s));
        qa(S::FaqResult, collapse_ws(QStringList{before, d.line(S::Charge, 1), d.line(S::TestRun, 0), value(u"dis_result"),
                                                 job.values.value(u"sym_after"_s)}
                                         .join(u' ')));
        // The cost answer ends on the cost; the after-service and the last word close the post.
        // A long FAQ explains why the work went as it did.
        qa(S::FaqCost, d.line(S::Closing, 0));
        if (is_long)
            add(S::Explain, d.paragraph(S::Explain, {0, 1}));
        QStringList closing = {d.line(S::Closing, 1)};
        tone_close(closing);
        closing.append(d.line(S::Closing, 2));
        add(S::Closing, py_strip(closing.join(u' ')));
    } else if (job.customer_voice) {
        // The customer names the symptom once: in the opening line or right after it.
        const QString opening = d.line(S::CvInquiry, 0);
        const bool told = opening.contains(job.values.value(u"sym_says"_s));
        const QString hardship = rng.chance(is_long ? 1.0 : 0.4) ? d.line(S::CvInquiry, 2) : QString();
        add(S::CvInquiry, collapse_ws(QStringList{opening, hardship, value(u"where_cv"),
                                                  d.line(S::CvInquiry, told ? 3 : 1)}
                                          .join(u' ')));
        // How the unit was reached and who did what opens the work: the customer saw that much.
        // A unit up a ladder or at height is reached before anything is measured on it.
        const quint64 access = job.tags & job_tag::ACCESS;
        const QString reach = value(u"reach_cv");
        const bool up_first = access == ALadder || access == AHigh;
        // The crew arrives before it climbs.
        // (A braced list draws its sentences in order; "+" does not promise one.)
        add(S::CvVisit, collapse_ws(QStringList{up_first ? d.line(S::CvVisit, 3) : QString(), up_first ? reach : QString(),
                                                d.paragraph(S::CvVisit, {0, 1}), value(u"valve_check_cv"),
                                                value(u"dis_check_cv")}
                                        .join(u' ')));
        add(S::CvWork, collapse_ws((up_first ? QString() : reach + u' ') + d.paragraph(S::CvWork, {0, 1, 2})));
        // The result, then the time, the cost and what was agreed for afterwards.
        d.mark_told(u"{took}");
        add(S::CvResult,
            collapse_ws(QStringList{d.line(S::CvResult, 0), value(u"dis_result_cv"), job.values.value(u"sym_after_cv"_s),
                                    is_short ? QString() : d.line(S::CvResult, 1),
                                    is_long ? d.line(S::CvResult, 1) : QString(), job.values.value(u"took_cv"_s),
                                    value(u"as_cv")}
                            .join(u' ')));
        // The style shows in a review too: what the customer asked, learned or compared.
        if (style == u"FAQ형"_s)
            // Each line holds a question and its answer; the answer starts its own line.
            add(S::CvFaq, d.paragraph(S::CvFaq, {0, 1}).replace(u"? A. "_s, u"?\nA. "_s).replace(u". Q. "_s, u".\n\nQ. "_s));
        // A long review is longer than a short one: it tells what the customer learned too.
        if (style_in(style, {u"칼럼형", u"가이드형", u"정보형", u"SEO정보형"}) || is_long)
            add(S::CvExplain, is_short ? d.line(S::CvExplain, 0)
                              : is_long ? d.paragraph(S::CvExplain, {0, 0, 1}) : d.paragraph(S::CvExplain, {0, 1}));
        if (style == u"비교설명형"_s || is_long)
            add(S::CvCompare, d.paragraph(S::CvCompare, {0, 1}));
        if (!is_short)
            add(S::CvTip, d.paragraph(S::CvTip, {0, 1}, {0}, is_long ? 1.0 : 0.5));
        // A review that leads to a call ends on the call alone.
        QString close = style == u"상담유도형"_s ? d.line(S::CvCall, 0) : d.paragraph(S::CvClose, {0});
        // An ad sells, and a long review says why the customer would call again.
        if (style == u"광고형"_s || (is_long && style != u"상담유도형"_s))
            close += u' ' + d.line(S::CvPitch, 0);
        // The consulting tone invites the reader to ask, in the customer's words.
        if (a.tone == u"상담형"_s && style != u"상담유도형"_s && !close.contains(u"보세요"_s))
            close += u' ' + d.line(S::CvCall, 0);
        // The recommending tone recommends in the customer's words too.
        if (a.tone == u"권유형"_s && !close.contains(u"보세요"_s))
            close += u' '
                + pick_wording(rng.choice(QStringList{
                                   u"[바람이 예전 같지 않다면|냉방이 약해졌다면] 가스부터 넣지 마시고 압력부터 재 주는 곳에 [먼저 맡겨 보세요|꼭 물어보세요]."_s,
                                   u"[에어컨 바람이 예전만 못하다면|냉방이 시원찮다면] 충전부터 해 달라고 하기보다 [새는 곳이 있는지부터 봐 주는 곳을|점검부터 해 주는 곳을] 찾아보세요."_s,
                                   u"저처럼 [가스만 넣으면 될 줄 아셨던 분이라면|충전만 하면 되는 줄 아셨던 분이라면], 압력과 온도부터 재 보는 곳에 맡겨 보세요."_s}),
                               rng);
        add(S::CvClose, py_strip(close));
    } else {
        // A column opens on the question it explains, then tells the job as its case (a lead
        // has no heading of its own, hence the step without one).
        if (style == u"칼럼형"_s)
            add(S::Recommend, fill_placeholders(
                                pick_wording(job.leak
                                                 ? u"[냉방이 약해졌을 때|에어컨 바람이 미지근해졌을 때] 가스만 채우면 [왜 금방 다시 약해지는지|왜 해결이 안 되는지], {r}에서 [있었던|다녀온] 작업을 예로 [풀어 보겠습니다|정리해 보겠습니다]."_s
                                                 : u"새는 곳이 없는데도 [냉방이 약할 수 있는지|냉매가 모자랄 수 있는지], {r}에서 [있었던|다녀온] 작업을 예로 [풀어 보겠습니다|정리해 보겠습니다]."_s,
                                             rng),
                                job.values));
        // The length sets how much of each step is told, never which facts of the job: a short
        // post still says where the unit stood, how it was reached and who went.
        // The request is always told: it is what the customer ordered.
        // A top-up's verdict rests on the unit's history: that job always tells it.
        add(S::Inquiry, collapse_ws(QStringList{job.leak ? d.paragraph(S::Inquiry, {0, 1, 2}, {1}, is_short ? 0.3 : is_long ? 1.0 : 0.4)
                                                         : d.paragraph(S::Inquiry, {0, 1, 2}),
                                                value(u"home_roof")}
                                        .join(u' ')));
        add(S::Arrival, with_crew(is_short ? d.paragraph(S::Arrival, {0, 1}) : d.paragraph(S::Arrival, {0, 1, 2})));
        // The discharge line is read with the other readings, before the judgement on them.
        add(S::Check, collapse_ws(QStringList{value(u"valve_check"), d.paragraph(S::Check, {0, 1}), value(u"dis_check"),
                                              d.paragraph(S::Check, {2}, {2}, is_short ? 0.0 : is_long ? 1.0 : 0.3)}
                                      .join(u' ')));
        add(S::Cause, d.paragraph(S::Cause, {0, 1, 2}, {2}, is_short ? 0.0 : is_long ? 0.8 : 0.2));
        if (job.leak && is_short) {
            // A short post tells the pressure test in one sentence.
            const QString nitrogen = fill_placeholders(
                pick_wording(u"수리한 배관에 질소를 {n2}kgf/cm²까지 [채우고|넣고] {hold} 동안 [지켜봤지만|두고 봤지만] 압력은 [그대로였습니다|조금도 떨어지지 않았습니다]."_s, rng),
                job.values);
            add(S::Work, QStringList{d.line(S::Repair, 0), d.line(S::Repair, 1), nitrogen, d.line(S::Vacuum, 0),
                                     d.line(S::Charge, 0), value(u"pipe_extra_line"), d.line(S::Charge, 1)}
                             .join(u' '));
        } else if (job.leak) {
            // The pipe is never opened with refrigerant still in it.
            add(S::Repair, d.paragraph(S::Repair, {0, 1}));
            add(S::Nitrogen, d.paragraph(S::Nitrogen, {0, 1}));
            if (is_long) {
                // The vacuum is told with the reading it reached and held.
                add(S::Vacuum, d.paragraph(S::Vacuum, {0, 1}));
                add(S::Charge, QStringList{d.line(S::Charge, 0), value(u"pipe_extra_line"), d.line(S::Charge, 1)}
                                   .join(u' '));
            } else {
                add(S::VacCharge, QStringList{d.line(S::Vacuum, 0), d.line(S::Vacuum, 1), d.line(S::Charge, 0),
                                              value(u"pipe_extra_line"),
                                              d.line(S::Charge, 1)}
                                      .join(u' '));
            }
        } else {
            add(S::Charge, d.paragraph(S::Charge, {0, 1}));
        }
        QString test = d.paragraph(S::TestRun, {0, 1}, {1}, is_short ? 0.0 : is_long ? 1.0 : 0.3);
        if (const QString after = job.values.value(u"sym_after"_s); !after.isEmpty())
            test += u' ' + after;
        // The expert's summary of before and after, unless the test run just said it.
        if (a.tone == u"전문가"_s && !is_short && !test.contains(job.values.value(u"diff_after"_s) + u"도"_s)) {
            static const QStringList summaries = {
                u"작업 전후를 정리하면 저압은 %1kgf/cm²에서 %2kgf/cm²로, 온도 차는 %3도에서 %4도로 바뀌었습니다."_s,
                u"수치로 보면 저압 %1kgf/cm²가 %2kgf/cm²가 됐고, %3도에 그치던 온도 차는 %4도까지 벌어졌습니다."_s,
                u"처음 잰 저압 %1kgf/cm²와 온도 차 %3도가, 작업 뒤에는 각각 %2kgf/cm²와 %4도로 정상 범위에 들었습니다."_s,
                u"저압은 %1에서 %2kgf/cm²로 올라왔고, 온도 차도 %3도에서 %4도로 제자리를 찾았습니다."_s,
                u"처음에 %1kgf/cm²이던 저압은 %2kgf/cm²로, %3도뿐이던 온도 차는 %4도로 올라섰습니다."_s,
                u"게이지와 온도계로 본 결과만 적으면 저압은 %1에서 %2kgf/cm², 온도 차는 %3도에서 %4도입니다."_s,
            };
            test += u' '
                + rng.choice(summaries)
                      .arg(job.values.value(u"low_before"_s), job.values.value(u"low_after"_s),
                           job.values.value(u"diff_before"_s), job.values.value(u"diff_after"_s));
        }
        if (const QString dis = value(u"dis_result"); !dis.isEmpty())
            test += u' ' + dis;
        // A short informing post has no paragraph to spare: its explanation closes the result.
        if (is_short && style_in(style, {u"정보형", u"SEO정보형", u"가이드형"}))
            test += u' ' + d.line(S::Explain, 0);
        add(S::TestRun, test);
        if (style == u"비교설명형"_s)
            // The comparison is the style's point: two lines even in a short post.
            add(S::Compare, d.paragraph(S::Compare, {0, 1}));
        // A long post explains why the work went as it did; a column always does, and an
        // informing style unless the post is short (its eight paragraphs are the job's).
        const bool informs = style == u"칼럼형"_s
            || (!is_short && style_in(style, {u"정보형", u"SEO정보형", u"가이드형"}));
        // The length shows: a long post explains in full, a medium one in a line unless
        // explaining is the style's point (a column, an informing post).
        if (informs || (is_long && style != u"비교설명형"_s))
            add(S::Explain, is_long || (informs && !is_short) ? d.paragraph(S::Explain, {0, 1}) : d.line(S::Explain, 0));
        if (!is_short)
            add(S::Advice, d.paragraph(S::Advice, {0, 1}, {0}, a.tone == u"권유형"_s || is_long ? 1.0 : 0.2));
        if (style == u"상담유도형"_s)
            add(S::CallLead, is_short ? d.line(S::CallLead, 0) : d.paragraph(S::CallLead, {0, 1}));
        if (style == u"광고형"_s)
            add(S::Pitch, is_short ? d.line(S::Pitch, 0) : d.paragraph(S::Pitch, {0, 1}));
        // The last word stays last: a recommendation or an invitation comes before it.
        // The after-service ordered is always told.
        QStringList closing = {d.paragraph(S::Closing, {0, 1})};
        tone_close(closing);
        closing.append(d.line(S::Closing, 2));
        add(S::Closing, py_strip(closing.join(u' ')));
    }

    // A review names the refrigerant the technician found, where the visit is told.
    if (job.customer_voice && !job.gas.isEmpty()
        && std::none_of(paras.begin(), paras.end(), [&](const Paragraph &p) { return p.text.contains(job.gas); }))
        for (Paragraph &p : paras)
            if (p.step == S::CvVisit) {
                p.text += u' '
                    + pick_wording(u"[실외기 명판에 적힌 대로|명판에도 적혀 있듯] 저희 에어컨은 %1 냉매를 쓰는 제품이라고도 알려 주셨어요."_s, rng)
                          .arg(job.gas);
                break;
            }

    // The technician's post says where the refrigerant it names came from when the order left
    // it open: the nameplate is read before the gas is first named.
    if (!job.customer_voice && !job.gas.isEmpty() && refrigerant_named_by(a.refrigerant).isEmpty())
        for (Paragraph &p : paras) {
            const qsizetype at = p.text.indexOf(job.gas);
            if (at < 0)
                continue;
            if (!p.text.left(at).contains(u"명판"_s)) {
                const QString read = pick_wording(rng.choice(QStringList{
                    u"[실외기 명판을 보니|먼저 실외기 명판부터 확인하니] %1 냉매를 쓰는 제품이었습니다. "_s,
                    u"[측정에 앞서|게이지를 고르기 전에] 실외기 옆면의 명판에서 냉매 종류가 %1인 것을 확인했습니다. "_s,
                    u"명판에 적힌 냉매는 %1였고, [게이지도|게이지와 냉매통도] 그에 맞춰 골랐습니다. "_s,
                    u"이 제품에 들어가는 냉매는 명판으로 보니 %1였습니다. "_s}), rng).arg(job.gas);
                // Right before the sentence that names it; a question keeps its line.
                qsizetype put = std::max(p.text.lastIndexOf(u". "_s, at), p.text.lastIndexOf(u"\n"_s, at));
                put = put < 0 ? 0 : put + (p.text.at(put) == u'\n' ? 1 : 2);
                if (p.text.mid(put).startsWith(u"Q. "_s)) {
                    const qsizetype answer = p.text.indexOf(u"A. "_s, put);
                    put = answer >= 0 && answer < at ? answer + 3 : -1;
                }
                // Unless that sentence identifies it itself ("R-32 냉매가 들어간 장비였고").
                const QString named = put >= 0 ? p.text.mid(put, p.text.indexOf(u". "_s, at) - put) : QString();
                if (put >= 0 && !named.contains(u"들어간 장비"_s) && !named.contains(u"인 것을 확인"_s))
                    p.text.insert(put, read);
            }
            break;
        }

    // A post that reads the compressor's discharge line calls the indoor unit's outlet by
    // another name, so that "토출" means one thing.
    if (job.values.contains(u"dis_check"_s))
        for (Paragraph &p : paras)
            p.text.replace(u"토출구"_s, u"송풍구"_s);

    // "저희 집" at most twice in a review; after that the place goes by its plain name.
    const QString mine = job.values.value(u"my_place"_s);
    if (const qsizetype own = mine.startsWith(u"저희 "_s) ? 3 : mine.startsWith(u"제 "_s) ? 2 : 0;
        job.customer_voice && own > 0) {
        int seen = 0;
        for (Paragraph &p : paras)
            for (qsizetype at = p.text.indexOf(mine); at >= 0; at = p.text.indexOf(mine, at + 1))
                if (++seen > 2)
                    p.text.remove(at, own);
    }

    bool hearsay = false;
    if (job.customer_voice)
        for (Paragraph &p : paras) {
            // One customer speaks as "제" where the place is theirs alone (a one-room flat).
            if (mine.startsWith(u"제 "_s))
                for (const auto &[plural, single] :
                     {std::pair{u"저희 "_s, u"제 "_s}, {u"저희는"_s, u"저는"_s}, {u"저희가"_s, u"제가"_s},
                      {u"저희도"_s, u"저도"_s}, {u"저희를"_s, u"저를"_s}, {u"저희한테"_s, u"저한테"_s}})
                    p.text.replace(plural, single);
            p.text = varied_hearsay(p.text, hearsay);
        }

    QStringList out;
    for (const Paragraph &p : paras) {
        QString text = p.text;
        if (a.tone == u"친근체"_s && !job.customer_voice)
            text = friendly_endings(text);
        if (a.tone == u"격식체"_s && job.customer_voice)
            text = formal_endings(text);
        if (headings && style != u"FAQ형"_s) {
            const QString h = d.heading(p.step, seo);
            if (!h.isEmpty())
                text = h + u'\n' + text;
        }
        out.append(text);
    }
    if (!contact.isEmpty())
        out.append(contact);
    return out.join(u"\n\n"_s);
}

QStringList job_title_candidates(const Job &job, const ContentArgs &a, Rng &rng, int count, const QString &body)
{
    // The service word once, as the job says it with its blank ("에어컨 가스충전").
    QString kw = _title_job_keyword(a.job);
    if (kw.startsWith(u"에어컨"_s) && kw.size() > 3)
        kw = u"에어컨 "_s + kw.mid(3);
    if (kw.isEmpty())
        kw = u"에어컨 가스충전"_s;
    static const QRegularExpression mark(u"\\{(\\w+)\\}(도|년)?"_s);
    QList<QStringList> topics(4); // noun phrases, clauses, words before the service word, questions
    for (const StoryLine &t : title_topics()) {
        if (!tags_fit(t.tags, job.tags))
            continue;
        const QString text = pick_wording(t.text, rng);
        // Only facts the body states (the symptom is always told, in other words).
        bool shown = true;
        auto it = mark.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(1);
            QString told = job.values.value(name);
            // A number is told with its unit: "3도" is not told by "2.9" or "13년".
            if (!m.captured(2).isEmpty())
                told += m.captured(2);
            else if (name.startsWith(u"low_"_s))
                told += u"kgf/cm²"_s;
            // The symptom is told as a clause, never by its title words.
            if (name == u"sym_title"_s)
                told = job.values.value(u"sym_says"_s);
            if (!body.contains(told))
                shown = false;
        }
        // Nor a step the body does not tell ("시운전까지 확인한 현장" needs a test run told).
        for (const QString &step : {u"시운전"_s, u"저울"_s, u"질소"_s, u"진공"_s, u"누설"_s, u"압력"_s})
            if (text.contains(step) && !body.contains(step))
                shown = false;
        // A question on a reading is answered by the normal value in the body.
        static const QRegularExpression normal_split(u"8~14도|8도 (넘게|넘는|는 넘어야|이상)|8도에 못 미치면"_s);
        if (text.contains(u"정상일까요"_s) && !normal_split.match(body).hasMatch())
            shown = false;
        if (text.contains(u"냉매 부족일까요"_s) && !body.contains(job.values.value(u"target"_s) + u"kgf/cm²"_s))
            shown = false;
        // A review's title is the customer's: no "쟀습니다", no "현장", no refrigerant's code
        // ("R-410A 스탠드").
        if (job.customer_voice && (text.endsWith(u"니다"_s) || text.contains(u"현장"_s) || text.startsWith(u"{gas}"_s)))
            shown = false;
        const QString filled = collapse_ws(fill_placeholders(text, job.values));
        // A topic that repeats the service word would stuff the title.
        if (!shown || remove_ws(filled).contains(remove_ws(kw)) || filled.contains(u"충전"_s)
            || filled.contains(u"보충"_s))
            continue;
        topics[std::clamp(t.slot, 0, 3)].append(filled);
    }
    // A question title asks one of the questions the body answers; a brand title names the
    // brand the body names; a brand and symptom title names both.
    const QString title_style = a.title_style;
    const bool asks = title_style.contains(u"질문"_s) && !topics.at(3).isEmpty();
    const QString brand = job.values.value(u"brand"_s);
    const bool brand_first = title_style.contains(u"브랜드"_s) && !brand.isEmpty();
    const bool brand_symptom = brand_first && title_style.contains(u"증상"_s);
    static const QStringList review_endings = {u"후기"_s, u"이용 후기"_s, u"맡겨 본 후기"_s, u"솔직 후기"_s};
    static const QStringList endings = {u"현장 기록"_s, u"작업 일지"_s, u"방문기"_s,   u"작업 정리"_s,
                                        u"현장 이야기"_s, u"사례"_s,      u"점검 기록"_s, u"현장 메모"_s,
                                        u"다녀왔습니다"_s, u"이렇게 했습니다"_s};
    // A hook is a finding or a question, never a plain list; a short style drops the ending.
    const bool hook = title_style.contains(u"후킹"_s) || title_style.contains(u"임팩트"_s);
    const bool short_style = title_style.contains(u"짧"_s);
    // An impact title states the change the job made, in its figures; never a question.
    QStringList impacts;
    if (title_style.contains(u"임팩트"_s))
        for (const QString &t : topics.at(1))
            if (t.startsWith(u"온도 차"_s) || t.startsWith(u"저압"_s))
                impacts.append(t);
    QStringList out;
    const QString r = job.values.value(u"r"_s), r_alt = job.values.value(u"r_alt"_s);
    for (int i = 0; i < count * 3 && out.size() < count; ++i) {
        const QString place = rng.chance(0.7) ? r : r_alt;
        const QString ending = rng.choice(job.customer_voice ? review_endings : endings);
        QString t;
        if (!impacts.isEmpty()) {
            const QString figure = rng.choice(impacts);
            t = no_doubled_aircon(collapse_ws(rng.chance(0.5) ? QString(place + u' ' + kw + u", "_s + figure)
                                                              : QString(place + u' ' + kw + u' ' + ending + u" - "_s + figure)));
            if (!has_repeated_phrase(t) && !repeats_a_word(t) && !out.contains(t))
                out.append(t);
            continue;
        }
        const bool hook_question = title_style.contains(u"후킹"_s) && !topics.at(3).isEmpty() && rng.chance(0.4);
        // A short title where one fits; else the usual forms below.
        if (const int kind = rng.chance(0.5) ? 0 : 2; short_style && !asks && !brand_first && !topics.at(kind).isEmpty()) {
            const QString topic = rng.choice(topics.at(kind));
            QString service = kw;
            if (kind == 2 && topic.endsWith(u"에어컨"_s) && kw.startsWith(u"에어컨 "_s))
                service = kw.mid(4);
            const QString short_title = no_doubled_aircon(collapse_ws(
                kind == 2 ? QString(place + u' ' + topic + u' ' + service) : QString(place + u' ' + kw + u", "_s + topic)));
            if (short_title.size() <= 30 && !(kind == 2 && topic.contains(u"냉난방기"_s))
                && !has_repeated_phrase(short_title) && !repeats_a_word(short_title)) {
                if (!out.contains(short_title))
                    out.append(short_title);
                continue;
            }
        }
        if (asks || hook_question || brand_first) {
            // "삼성 업소용 냉난방기 에어컨 가스충전" names the unit twice: the brand alone leads there.
            QString brand_short = job.values.value(u"brand_short"_s);
            if (brand_short.contains(u"냉난방기"_s))
                brand_short = brand;
            const QString lead = brand_first ? brand_short + u' ' : QString();
            if (asks || hook_question) {
                const QString q = rng.choice(topics.at(3));
                // A question with its own comma follows the service word after a dash, never a second comma.
                // The place leads the service word, never a bare question ("수원 온도 차 4도, 정상일까요?").
                t = rng.chance(0.5) && !q.contains(u',') ? QString(place + u' ' + lead + kw + u", "_s + q)
                                    : QString(place + u' ' + lead + kw + u' ' + ending + u" - "_s + q);
            } else if (brand_symptom) {
                const QString sym = job.values.value(u"sym_title"_s);
                t = rng.chance(0.5) ? QString(place + u' ' + lead + sym + u", "_s + kw + u' ' + ending)
                                    : QString(place + u' ' + lead + kw + u' ' + ending + u" - "_s + sym);
            } else {
                // A clause after the dash tells what was done; a bare noun there reads as a tag.
                QStringList nouns = topics.at(1).isEmpty() ? topics.at(0) : topics.at(1);
                if (nouns.isEmpty())
                    continue;
                t = place + u' ' + lead + kw + u' ' + ending + u" - "_s + rng.choice(nouns);
            }
            t = no_doubled_aircon(collapse_ws(t));
            if (!has_repeated_phrase(t) && !repeats_a_word(t) && !out.contains(t))
                out.append(t);
            continue;
        }
        const int kind = hook && !topics.at(1).isEmpty() ? 1 : int(rng.index(3));
        if (topics.at(kind).isEmpty())
            continue;
        const QString topic = rng.choice(topics.at(kind));
        // A clause that has its own comma follows a dash, never a second comma.
        const int form = topic.contains(u',') ? 1 : int(rng.index(2));
        QString service = kw;
        if (kind == 2) {
            // "천장형 시스템에어컨 가스충전", never "시스템에어컨 에어컨 가스충전".
            if (topic.contains(u"냉난방기"_s))
                continue;
            if (topic.endsWith(u"에어컨"_s) && kw.startsWith(u"에어컨 "_s))
                service = kw.mid(4);
        }
        const QString dashed = place + u' ' + kw + u' ' + ending + u" - "_s + topic;
        // The topic first and the service word after it reads as often as the other way; a
        // clause after the place takes "에서" ("수원에서 새던 자리 고치고…"), not a bare blank.
        const QString topic_first = place + u"에서 "_s + topic + u" - "_s + kw + u' ' + ending;
        const bool lead = rng.chance(0.4);
        if (kind == 0)
            // After a noun topic only a noun ending reads well ("… 현장 작업 후기").
            t = form == 0 ? QString(place + u' ' + kw + u", "_s + topic + u' '
                                    + (rng.chance(0.5) && !ending.endsWith(u"니다"_s) ? ending : QString()))
                          : dashed;
        else if (kind == 1)
            // "우동에서 온도 차 4도에서 13도로" stacks two "에서": that topic keeps the dash.
            t = lead && !topic.contains(u"에서"_s) ? topic_first : form == 0 ? QString(place + u' ' + kw + u", "_s + topic) : dashed;
        else
            t = place + u' ' + topic + u' ' + service + (form == 0 ? QString(u' ' + ending) : QString());
        t = no_doubled_aircon(collapse_ws(t));
        if (has_repeated_phrase(t) || repeats_a_word(t))
            continue;
        if (!out.contains(t))
            out.append(t);
    }
    // A short style keeps its short titles when it has any.
    if (short_style) {
        QStringList short_ones;
        for (const QString &t : out)
            if (t.size() <= 30)
                short_ones.append(t);
        if (short_ones.isEmpty() && !asks && !brand_first) {
            const QString unit = job.values.value(u"unit_short"_s);
            short_ones.append(no_doubled_aircon(collapse_ws((r_alt.isEmpty() || r.size() <= r_alt.size() ? r : r_alt) + u' '
                                                            + (unit.contains(u"냉난방기"_s) ? QString() : unit) + u' ' + kw)));
        }
        if (!short_ones.isEmpty())
            out = short_ones;
    }
    return out;
}

} // namespace brevanta
