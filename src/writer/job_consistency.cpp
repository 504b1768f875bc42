#include "writer/job_consistency.h"

#include "common/text.h"
#include "writer/job.h"
#include "writer/local_toolkit.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

enum class SiteKind { Unknown, Home, Shop, Office, Academy, Clinic, Factory };

SiteKind site_kind(const QString &envv)
{
    const QString e = _local_safe_text(envv);
    if (e == u"아파트"_s || e == u"오피스텔"_s || e == u"원룸"_s || e == u"주택"_s)
        return SiteKind::Home;
    if (e == u"상가"_s)
        return SiteKind::Shop;
    if (e == u"사무실"_s)
        return SiteKind::Office;
    if (e.contains(u"학원"_s) && e.contains(u"병원"_s))
        return SiteKind::Unknown; // either word may be the post's
    if (e == u"학원"_s)
        return SiteKind::Academy;
    if (e == u"병원"_s)
        return SiteKind::Clinic;
    if (e.contains(u"공장"_s) || e.contains(u"창고"_s))
        return SiteKind::Factory;
    return SiteKind::Unknown;
}

// Words that belong to one kind of site only.
struct SiteWords {
    SiteKind kind;
    QStringList words;
};

const QList<SiteWords> &site_words()
{
    static const QList<SiteWords> table = {
        {SiteKind::Home, {u"세대"_s, u"안방"_s, u"아이 방"_s, u"작은방"_s, u"입주민"_s, u"저희 집"_s}},
        {SiteKind::Shop, {u"사장님"_s, u"영업시간"_s, u"매장"_s, u"손님"_s, u"가게"_s}},
        {SiteKind::Office, {u"직원분"_s, u"퇴근"_s}},
        {SiteKind::Academy, {u"수업"_s, u"강의실"_s, u"학생"_s}},
        {SiteKind::Clinic, {u"진료"_s, u"환자"_s, u"대기실"_s}},
        {SiteKind::Factory, {u"작업장"_s, u"생산 라인"_s, u"공장"_s, u"창고"_s}},
    };
    return table;
}

bool mentions_any(const QString &text, const QStringList &words, QString *which)
{
    for (const QString &w : words) {
        if (text.contains(w)) {
            *which = w;
            return true;
        }
    }
    return false;
}

// Option values that read as labels, never as prose ("찬바람 약함", "가스충전 요청",
// "사다리 필요"): found in a post with no verb ending after them, they were pasted in.
QStringList label_values(const ContentArgs &a)
{
    QStringList out;
    for (const QString &v : {a.symptom, a.request, a.elev, a.cost, a.asopt}) {
        const QString t = _local_safe_text(v);
        if (cp_len(t) < 4)
            continue;
        static const QRegularExpression label_end(u"(함|됨|음|나옴|의심|필요|요청|안내|가능|양호|확인)$"_s);
        if (label_end.match(t).hasMatch())
            out.append(t);
    }
    return out;
}

// The largest age in years a text gives the unit ("9년 된", "12년째", "13년 전 설치").
int stated_age(const QString &text)
{
    static const QRegularExpression age(u"(\\d+)년\\s*(된|째|전|쓴|쓰신|동안|만에|을 잘)"_s);
    int most = 0;
    auto it = age.globalMatch(text);
    while (it.hasNext())
        most = std::max(most, it.next().captured(1).toInt());
    return most;
}

} // namespace

QStringList trade_faults(const QString &text)
{
    QStringList faults;
    // Readers have no gauges: advice never asks them to measure the pressure.
    static const QRegularExpression measure(u"재 보시(길|면|기)|재 보세요|재 보는 (것이|게) (빠르|빠릅|좋)"_s);
    if (const QRegularExpressionMatch m = measure.match(text); m.hasMatch())
        faults.append(u"고객에게 압력 측정을 권함: "_s + m.captured(0));

    // A shortage since installation: only on a young unit that was weak from the start.
    static const QRegularExpression install(u"(설치 때|설치하면서|설치할 때)[^.]*(채우지 않|추가하지 않|모자란 상태)"_s);
    if (install.match(text).hasMatch()) {
        if (stated_age(text) >= 4)
            faults.append(u"오래 쓴 제품인데 설치 때 덜 채운 것이 원인"_s);
        QString w;
        if (mentions_any(text, {u"작년 여름부터"_s, u"지난여름부터"_s, u"올여름"_s, u"두어 해 전"_s, u"두어 달 전"_s}, &w))
            faults.append(u"최근에 약해졌는데 설치 때 덜 채운 것이 원인: "_s + w);
    }
    if (text.contains(u"설치하고 얼마 안 돼서부터"_s) && stated_age(text) >= 4)
        faults.append(u"오래 쓴 제품이 설치 직후부터 약했다고 함"_s);

    // Nor to judge numbers by feel or by weight: they tell whether the air is still as cold.
    static const QRegularExpression judge(
        u"\\d+도 안팎으로 나오는지|온도 차가 그대로인지|\\d+g가량이[^.]*다시 모자라"_s);
    if (const QRegularExpressionMatch m = judge.match(text); m.hasMatch())
        faults.append(u"고객에게 수치를 판단하게 함: "_s + m.captured(0));

    // A closing or a heading that tells a cause found, after none was found.
    static const QStringList none_found = {u"누설은 없"_s, u"새는 곳은 없"_s, u"찾지 못했"_s, u"새는 곳은 나오지 않"_s,
                                           u"반응은 없"_s, u"한 군데도 없"_s, u"흔적은 보이지"_s, u"끝내 생기지"_s,
                                           u"울리지 않았"_s, u"누설이 없"_s, u"곳은 없었"_s};
    QString none;
    if (mentions_any(text, none_found, &none)) {
        for (const QString &found : {u"원인을 찾고 마무리"_s, u"찾아낸 원인"_s})
            if (text.contains(found))
                faults.append(u"누설을 못 찾았는데 "_s + found);
    }

    // Moisture enters a system opened now, whatever its age; a detector's limit needs a detector.
    if (text.contains(u"만에 처음 연 배관"_s))
        faults.append(u"처음 연 배관이라 수분이 들었다고 함"_s);
    static const QRegularExpression equipment_limit(u"장비로는 (잡히지|안 잡힐)"_s);
    if (equipment_limit.match(text).hasMatch() && !text.contains(u"탐지기"_s))
        faults.append(u"탐지기 없이 장비로는 잡히지 않는다고 함"_s);
    // First-hand and hearsay in one sentence of a review.
    static const QRegularExpression hearsay(u"재 보니[^.]*(났대요|났다고 합니다)"_s);
    if (const QRegularExpressionMatch m = hearsay.match(text); m.hasMatch())
        faults.append(u"직접 본 일과 전해 들은 말이 섞임: "_s + m.captured(0));
    if (text.contains(u"에어컨 에어컨"_s))
        faults.append(u"에어컨이 두 번 겹침"_s);

    // Repair words follow the repair: a valve core or a weld is no "연결부".
    static const QRegularExpression core_or_weld(u"코어로 바꾼|코어를 새것|은납"_s);
    if (core_or_weld.match(text).hasMatch() && !text.contains(u"플레어"_s)
        && (text.contains(u"수리한 연결부"_s) || text.contains(u"연결부가 잘 버티"_s)))
        faults.append(u"밸브 코어나 용접 수리를 연결부라고 함"_s);
    // A system opened for the repair is not "never opened".
    if (text.contains(u"한 번도 열지 않았던"_s) && (text.contains(u"회수"_s) || text.contains(u"빼냈"_s)))
        faults.append(u"배관을 연 뒤에 한 번도 열지 않았다고 함"_s);
    return faults;
}

bool is_writer_line(const QString &sentence)
{
    static const QStringList marks = {
        u"사진을 함께 넣"_s, u"사진을 넣"_s,   u"이미지를 넣"_s, u"배치하면"_s,     u"글 흐름"_s,
        u"글이 더"_s,        u"이번 글처럼"_s, u"독자"_s,        u"상단 사진"_s,    u"중간 사진"_s,
        u"본문 중간"_s,      u"컷이"_s,        u"포스팅"_s,      u"설명을 붙이"_s,  u"안내하는 것이 좋습니다"_s,
        u"구분해 안내"_s,    u"키워드"_s,      u"상단이미지"_s,  u"중간이미지"_s,   u"작성하세요"_s,
        u"작성해 주세요"_s,  u"글을 쓸 때"_s,  u"문장을 앞뒤"_s, u"검색 노출"_s,
    };
    for (const QString &m : marks)
        if (sentence.contains(m))
            return true;
    return false;
}

QStringList job_consistency(const QString &title, const QString &body, const ContentArgs &a)
{
    QStringList faults;
    const QString text = title + u'\n' + body;

    // Refrigerant: the one the options name, and never two.
    const QString named = refrigerant_named_by(a.refrigerant);
    const QStringList gases = refrigerants_in(text);
    for (const QString &g : gases)
        if (!named.isEmpty() && g != named)
            faults.append(u"다른 냉매를 언급함: "_s + g);
    if (named.isEmpty() && gases.size() > 1)
        faults.append(u"냉매 종류가 둘 이상: "_s + gases.join(u", "_s));

    // The refrigerant is named by the first pressure reading at the latest.
    if (const qsizetype reading = body.indexOf(u"kgf/cm²"_s); reading >= 0) {
        const QStringList early = refrigerants_in(body.left(reading));
        if (early.isEmpty())
            faults.append(u"첫 압력 값까지 냉매 이름이 없음"_s);
    }

    // Time: the ordered working time is the time the post tells.
    {
        const QString need = _local_safe_text(a.need_time);
        // A short booking may run over, if the post says it did.
        if (need.startsWith(u"30분"_s) && (text.contains(u"1시간 반"_s) || text.contains(u"2시간"_s))
            && !text.contains(u"넘겨"_s))
            faults.append(u"30분~1시간 작업인데 더 오래 걸렸다고 함"_s);
        // A day's work that starts in the afternoon ends the next day.
        static const QRegularExpression afternoon(u"오후 [0-9]+시"_s);
        if (afternoon.match(text).hasMatch() && (text.contains(u"하루 걸"_s) || text.contains(u"하루가 걸"_s)))
            faults.append(u"오후에 시작한 작업이 하루 걸렸다고 함"_s);
        if (need == u"하루"_s && text.contains(u"반나절"_s))
            faults.append(u"하루 작업인데 반나절이라고 함"_s);
    }

    // Access: no ladder or work at height where the unit was easy to reach.
    if (_local_safe_text(a.elev).contains(u"양호"_s)) {
        QString w;
        if (mentions_any(text, {u"사다리"_s, u"고소 작업"_s, u"고소작업"_s, u"안전대"_s, u"스카이"_s}, &w))
            faults.append(u"접근성 양호인데 "_s + w);
    }

    // Access: a ladder or work at height only where the outdoor unit is up high.
    {
        QString w;
        const bool climbs = mentions_any(text, {u"사다리"_s, u"고소 작업"_s, u"고소작업"_s, u"안전대"_s}, &w);
        if (climbs && _local_safe_text(a.floor).contains(u"실외기실"_s))
            faults.append(u"실외기실인데 "_s + w);
        QString ground;
        if (climbs && mentions_any(text, {u"바닥에 놓여"_s, u"바닥의 받침대"_s, u"측면 통로"_s}, &ground))
            faults.append(u"바닥의 실외기에 "_s + w);
    }

    // Crew: a one-person job has no second worker.
    if (_local_safe_text(a.workers).startsWith(u'1')) {
        QString w;
        if (mentions_any(text, {u"다른 사람은"_s, u"한 명은"_s, u"한 사람은"_s, u"동료"_s, u"두 명"_s, u"2명"_s,
                                u"2인1조"_s, u"둘이서"_s, u"세 명"_s, u"함께 간 기사"_s, u"기사 두 분"_s},
                         &w))
            faults.append(u"1명 작업인데 "_s + w);
    }

    // Site: words of another kind of premises.
    const SiteKind kind = site_kind(a.envv);
    if (kind != SiteKind::Unknown) {
        for (const SiteWords &sw : site_words()) {
            if (sw.kind == kind)
                continue;
            // 학원 and 병원 share the words of neither; a factory's own word is its site.
            QString w;
            if (mentions_any(text, sw.words, &w))
                faults.append(u"현장(%1)과 다른 말: %2"_s.arg(_local_safe_text(a.envv), w));
        }
    }

    // Labels pasted into prose, quoted labels and slashed words.
    for (const QString &label : label_values(a)) {
        qsizetype at = 0;
        while ((at = text.indexOf(label, at)) >= 0) {
            const qsizetype end = at + label.size();
            const QString next = text.mid(end, 2);
            // "확인 후 안내해 드렸습니다" is prose: a verb ending follows the label.
            static const QRegularExpression verb(u"^(해|하|했|드|됐|되|된|됩|합)"_s);
            if (!verb.match(next).hasMatch()) {
                faults.append(u"옵션 이름이 그대로 들어감: "_s + label);
                break;
            }
            at = end;
        }
    }
    static const QRegularExpression quoted(u"['‘\"“]([^'’\"”\\n]{2,24})['’\"”]"_s);
    QRegularExpressionMatchIterator qi = quoted.globalMatch(body);
    while (qi.hasNext()) {
        const QString inner = py_strip(qi.next().captured(1));
        for (const QString &v : a.values()) {
            if (!v.isEmpty() && py_strip(v) == inner) {
                faults.append(u"옵션 이름에 따옴표: "_s + inner);
                break;
            }
        }
    }
    static const QRegularExpression slash(u"[가-힣]\\s*/\\s*[가-힣]"_s);
    if (const QRegularExpressionMatch m = slash.match(text); m.hasMatch())
        faults.append(u"빗금으로 이은 말: "_s + m.captured(0));

    faults.append(trade_faults(text));

    // Lines meant for the writer.
    static const QRegularExpression split(u"(?<=[.?!])\\s+|\\n+"_s);
    for (const QString &s : body.split(split, Qt::SkipEmptyParts)) {
        if (is_writer_line(s)) {
            faults.append(u"글쓴이에게 하는 말: "_s + collapse_ws(s));
            break;
        }
    }
    return faults;
}

} // namespace brevanta
