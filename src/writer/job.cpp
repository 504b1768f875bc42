#include "writer/job.h"

#include "content/vocab.h"
#include "writer/local_toolkit.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;
using namespace job_tag;

namespace {

QString one_decimal(double v)
{
    return QString::number(v, 'f', 1);
}

// A value in [lo, hi] on a grid of step, drawn uniformly.
double on_grid(Rng &rng, double lo, double hi, double step)
{
    const qint64 n = qint64((hi - lo) / step + 0.5);
    return lo + double(rng.randint(0, n)) * step;
}

QString kilograms(double kg)
{
    QString s = QString::number(kg, 'f', 2);
    if (s.endsWith(u'0'))
        s.chop(1);
    return s + u"kg"_s;
}

struct Said {
    const char16_t *key;
    const char16_t *says;  // "…다" clause: "{sym_says}는 문의", "{sym_says}고 하셨습니다"
    const char16_t *title; // a short noun phrase for titles and headings
    const char16_t *cond;  // "…다면" clause for a reader with the same trouble
};

const Said SYMPTOMS_SAID[] = {
    {u"찬바람", u"찬바람이 약하게 나온다", u"찬바람 약할 때", u"찬바람이 약해졌다면"},
    {u"잘 안 됨", u"냉방이 잘 안 된다", u"냉방 안 될 때", u"켜 둬도 실내가 잘 시원해지지 않는다면"},
    {u"미지근", u"미지근한 바람이 나온다", u"미지근한 바람", u"바람이 미지근하게 나온다면"},
    {u"가스 부족", u"가스가 부족한 것 같다", u"가스 부족 증상", u"가스가 빠진 것처럼 냉방이 약하다면"},
    {u"누설", u"가스가 새는지 찬바람이 점점 약해진다", u"냉매 누설 증상", u"냉매가 새는 것 같다면"},
    {u"실외기만", u"실외기만 돌고 시원하지 않다", u"실외기만 돌 때", u"실외기는 도는데 시원하지 않다면"},
    {u"토출", u"바람 온도가 예전보다 높은 것 같다", u"바람 온도 높을 때", u"바람이 예전만큼 차갑지 않다면"},
};

const QList<QPair<QString, QString>> REQUEST_OBJECTS = {
    {u"가스충전"_s, u"가스 충전"_s},         {u"냉매충전"_s, u"냉매 충전"_s},
    {u"보충"_s, u"냉매 보충"_s},             {u"냉방 성능"_s, u"냉방 성능 점검"_s},
    {u"누설"_s, u"누설 점검"_s},             {u"매니폴드"_s, u"압력 측정"_s},
    {u"토출"_s, u"토출 온도 확인"_s},        {u"시운전"_s, u"운전 상태 점검"_s},
};

bool has_any(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (text.contains(QString::fromUtf16(w)))
            return true;
    return false;
}

} // namespace

QString pick_wording(QStringView text, Rng &rng)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'[', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        if (close < 0) {
            out += text.mid(at);
            break;
        }
        out += text.mid(at, open - at);
        const QList<QStringView> choices = text.mid(open + 1, close - open - 1).split(u'|');
        out += choices.at(rng.index(choices.size()));
        at = close + 1;
    }
    return out;
}

QStringList all_wordings(QStringView text)
{
    QStringList done = {QString()};
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'[', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        const QStringView plain = close < 0 ? text.mid(at) : text.mid(at, open - at);
        for (QString &d : done)
            d += plain;
        if (close < 0)
            break;
        QStringList next;
        for (const QString &d : std::as_const(done))
            for (const QStringView c : text.mid(open + 1, close - open - 1).split(u'|'))
                next.append(d + c);
        done = next;
        at = close + 1;
    }
    return done;
}

bool tags_fit(quint64 sentence_tags, quint64 job_tags)
{
    for (const quint64 cat : CATEGORIES) {
        const quint64 s = sentence_tags & cat;
        if (s != 0 && (s & job_tags) == 0)
            return false;
    }
    return true;
}

QString refrigerant_named_by(const QString &option)
{
    const QStringList named = refrigerants_in(option);
    return named.size() == 1 ? named.first() : QString();
}

QStringList refrigerants_in(const QString &text)
{
    // "R-410A", "R410A", "R 410a" and "410A 냉매" all name the same refrigerant.
    static const QRegularExpression re(u"(?:[Rr]\\s*-?\\s*)?(410\\s*[Aa]|32|22)(?![0-9A-Za-z])"_s);
    QStringList out;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString core = m.captured(1).toUpper().remove(u' ');
        const bool prefixed = m.captured(0).size() > m.captured(1).size();
        // A bare 22 or 32 is a number (22도, 32평); only 410A names a refrigerant alone.
        if (!prefixed && core != u"410A"_s)
            continue;
        const QString name = u"R-"_s + core;
        if (!out.contains(name))
            out.append(name);
    }
    return out;
}

namespace {

// Options no real job has together: a ladder or work at height in a plant room, a commercial
// unit in a home, a ceiling system in a one-room flat.
bool options_conflict(const ContentArgs &a)
{
    if (a.floor.contains(u"실외기실"_s) && (a.elev.contains(u"사다리"_s) || a.elev.contains(u"고소"_s)))
        return true;
    const bool home = a.envv == u"아파트"_s || a.envv == u"주택"_s || a.envv == u"오피스텔"_s || a.envv == u"원룸"_s;
    const QString unit_words = a.typ + u' ' + a.job;
    if ((home && unit_words.contains(u"업소용"_s)) || (a.envv == u"원룸"_s && unit_words.contains(u"시스템"_s)))
        return true;
    // The service ordered and the unit name one form of unit ("스탠드 에어컨 가스충전" on a wall unit
    // is no order a customer gives).
    static const QList<QStringList> forms = {{u"스탠드"_s}, {u"벽걸이"_s}, {u"시스템"_s, u"천장"_s}, {u"업소용"_s}};
    const auto form_of = [](const QString &text) {
        for (qsizetype k = 0; k < forms.size(); ++k)
            for (const QString &w : forms.at(k))
                if (text.contains(w))
                    return k;
        return qsizetype(-1);
    };
    const qsizetype ordered = form_of(a.job), named = form_of(a.typ);
    if (ordered >= 0 && named >= 0 && ordered != named)
        return true;
    // A flat's outdoor unit does not stand on the ground beside the building.
    if ((a.envv == u"아파트"_s || a.envv == u"오피스텔"_s || a.envv == u"원룸"_s) && a.floor.contains(u"건물 측면"_s))
        return true;
    // A one-room flat has one room: no stand unit, no unit with several indoor units.
    if (a.envv == u"원룸"_s && (unit_words.contains(u"스탠드"_s) || unit_words.contains(u"멀티"_s)))
        return true;
    // Half an hour to an hour is no time for a repair the order calls for (a vacuum, a repair tool).
    if (a.need_time.startsWith(u"30분"_s)
        && (a.refrigerant.contains(u"진공"_s) || a.work.contains(u"진공"_s)
            || has_any(a.equip, {u"진공펌프", u"질소", u"확관기", u"회수", u"토크렌치"})))
        return true;
    // A ladder brought to an easy or a walk-in unit has nothing to do.
    return a.equip.contains(u"사다리"_s) && (a.elev.contains(u"양호"_s) || a.floor.contains(u"실외기실"_s));
}

} // namespace

ContentArgs random_content_options(const ContentArgs &base)
{
    ContentArgs a = base;
    for (int attempt = 0; attempt < 50; ++attempt) {
        for (const Vocabulary &v : vocabularies())
            if (v.values && !v.values->isEmpty())
                *a.field_by_name(QLatin1String(v.field)) = SharedRng::instance().choice_or_empty(*v.values);
        if (!options_conflict(a))
            break;
    }
    return a;
}

Job draw_job(const ContentArgs &a, const QString &place, const QString &place_alt, Rng &rng)
{
    Job job;
    QHash<QString, QString> &v = job.values;
    // One of several sentences for a mark, kept with all of them so the post may draw again.
    const auto choose = [&](const QString &mark, const QStringList &templates) {
        job.choices.insert(mark, templates);
        return pick_wording(templates.size() > 1 ? rng.choice(templates) : templates.first(), rng);
    };
    v.insert(u"r"_s, place);
    v.insert(u"r_alt"_s, place_alt);

    // Site: a slashed option becomes one of its words for the whole post.
    const QString envv = _local_safe_text(a.envv);
    QString site = envv, owner = u"고객님"_s, room;
    quint64 site_tag = 0;
    if (envv.contains(u'/'))
        site = rng.choice(envv.split(u'/', Qt::SkipEmptyParts)).trimmed();
    if (site == u"아파트"_s || site == u"오피스텔"_s || site == u"원룸"_s || site == u"주택"_s) {
        site_tag = SHome;
    } else if (site == u"상가"_s) {
        site_tag = SShop, owner = u"사장님"_s, room = u"매장"_s;
    } else if (site == u"사무실"_s) {
        site_tag = SOffice, owner = u"담당자분"_s, room = u"사무실"_s;
    } else if (site == u"학원"_s) {
        site_tag = SEdu, owner = u"원장님"_s, room = u"강의실"_s;
    } else if (site == u"병원"_s) {
        site_tag = SEdu, owner = u"원장님"_s, room = u"대기실"_s;
    } else if (site == u"공장"_s || site == u"창고"_s) {
        site_tag = SFactory, owner = u"관리자분"_s, room = site == u"공장"_s ? u"작업장"_s : u"창고 안 작업 공간"_s;
    }
    if (site.isEmpty())
        site = u"현장"_s;

    // Unit: one word of a slashed option, and the kind that sets its charge.
    const QString typ = _local_safe_text(a.typ);
    QString unit = typ.isEmpty() ? u"에어컨"_s : typ;
    quint64 unit_tag = UWall;
    if (typ.contains(u"스탠드"_s)) {
        unit_tag = UStand;
    } else if (typ.contains(u"투인원"_s) || typ.contains(u"멀티"_s)) {
        unit_tag = UMulti;
        unit = rng.chance(0.5) ? u"투인원 에어컨"_s : u"멀티형 에어컨"_s;
    } else if (typ.contains(u"천장"_s) || typ.contains(u"시스템"_s)) {
        unit_tag = UCeil;
    } else if (typ.contains(u"업소용"_s)) {
        unit_tag = UComm;
    } else if (typ.contains(u"인버터"_s) || typ.contains(u"중고"_s)) {
        // A kind of unit that says only how it runs or whose it was takes its form from the
        // service ordered ("스탠드 에어컨 가스충전"), and the post names that form.
        const QString ordered = _local_safe_text(a.job);
        const bool home = site_tag == SHome;
        const QString how = typ.contains(u"인버터"_s) ? u"인버터"_s : u"중고"_s;
        if (ordered.contains(u"스탠드"_s))
            unit_tag = UStand;
        else if (ordered.contains(u"벽걸이"_s))
            unit_tag = UWall;
        else if (ordered.contains(u"시스템"_s) && site != u"원룸"_s)
            unit_tag = UCeil;
        else if (ordered.contains(u"업소용"_s) && !home)
            unit_tag = UComm;
        else
            unit_tag = rng.chance(0.6) ? UWall : UStand;
        unit = how + (unit_tag == UWall    ? u" 벽걸이 에어컨"_s
                      : unit_tag == UStand ? u" 스탠드 에어컨"_s
                      : unit_tag == UCeil  ? u" 천장형 시스템에어컨"_s
                                           : u" 업소용 냉난방기"_s);
        if (how == u"인버터"_s && unit_tag == UCeil)
            unit = u"천장형 시스템에어컨"_s;
    } else if (typ.contains(u'/')) {
        unit = rng.choice(typ.split(u'/', Qt::SkipEmptyParts)).trimmed();
    }
    if (site_tag == SHome && room.isEmpty())
        room = unit_tag == UWall ? rng.choice(QStringList{u"안방"_s, u"작은방"_s, u"아이 방"_s})
                                 : u"거실"_s;
    if (site == u"원룸"_s || site == u"오피스텔"_s)
        room = u"방"_s;
    if (room.isEmpty())
        room = u"실내"_s;

    const QString brand = _local_safe_text(a.brand);
    QString brand_unit = unit;
    // A small maker is not named: "중소 브랜드 벽걸이 에어컨" reads as a label.
    // A used unit is "중고" before its maker ("중고 위니아 업소용 냉난방기"), never between the
    // maker and the form.
    QString unit_plain = unit;
    if (unit_plain.startsWith(u"중고 "_s))
        unit_plain = unit_plain.mid(3);
    if (!brand.isEmpty() && brand != u"중소기업"_s && brand != u"브랜드무관"_s)
        brand_unit = (unit == unit_plain ? QString() : u"중고 "_s) + brand + u' ' + unit_plain;

    // Refrigerant: named by the option, else what such a unit most likely holds.
    job.gas = refrigerant_named_by(a.refrigerant);
    if (job.gas.isEmpty()) {
        if (typ.contains(u"중고"_s) && rng.chance(0.4))
            job.gas = u"R-22"_s;
        else if (unit_tag == UCeil || unit_tag == UComm || unit_tag == UMulti)
            job.gas = u"R-410A"_s;
        else
            job.gas = rng.chance(0.65) ? u"R-410A"_s : u"R-32"_s;
    }
    const bool r22 = job.gas == u"R-22"_s;
    const bool r32 = job.gas == u"R-32"_s;
    const quint64 gas_tag = r22 ? G22 : r32 ? G32 : G410;

    // The path of the work.
    const QString need = _local_safe_text(a.need_time);
    const QString equip = _local_safe_text(a.equip);
    const bool force_leak = a.refrigerant.contains(u"진공"_s) || a.work.contains(u"진공"_s)
        || has_any(equip, {u"진공펌프", u"질소", u"확관기", u"회수", u"토크렌치"}) || need == u"반나절"_s
        || need == u"하루"_s;
    const bool short_time = need.startsWith(u"30분"_s);
    double p_leak = 0.55;
    if (has_any(a.symptom + a.request + a.refrigerant + a.work, {u"누설"}))
        p_leak = 0.85;
    else if (has_any(a.request + a.work + a.job, {u"보충"}))
        p_leak = 0.35;
    job.leak = force_leak || (!short_time && rng.chance(p_leak));
    const quint64 path_tag = job.leak ? PLeak : PTop;

    // Crew and access.
    const QString workers = _local_safe_text(a.workers);
    if (workers.startsWith(u'1'))
        job.crew = 1;
    else if (workers.startsWith(u'3'))
        job.crew = 3;
    else if (workers.startsWith(u'2'))
        job.crew = 2;
    else
        job.crew = rng.chance(0.5) ? 1 : 2;
    const QString elev = _local_safe_text(a.elev);
    quint64 access_tag = ANormal;
    if (elev.contains(u"양호"_s))
        access_tag = AEasy;
    else if (elev.contains(u"사다리"_s))
        access_tag = ALadder;
    else if (elev.contains(u"고소"_s))
        access_tag = AHigh;
    else if (elev.contains(u"협소"_s))
        access_tag = ANarrow;
    const QString floor = _local_safe_text(a.floor);
    quint64 location_tag = LSide;
    if (floor.contains(u"옥상"_s))
        location_tag = LRoof;
    else if (floor.contains(u"실외기실"_s))
        location_tag = LRoom;
    else if (floor.contains(u"난간"_s))
        location_tag = LRail;
    else if (floor.contains(u"창밖"_s))
        location_tag = LWindow;
    else if (floor.contains(u"천장"_s))
        location_tag = LCeil;
    // A unit in a plant room is reached on foot, whatever the access option says; a ceiling
    // hatch is reached by a ladder, never in a harness.
    if (location_tag == LRoom && (access_tag == ALadder || access_tag == AHigh))
        access_tag = ANormal;
    // A roof is walked onto: a unit up on a high stand there is reached by ladder, not in a
    // harness with the gear hauled up from below.
    if (location_tag == LRoof && access_tag == AHigh)
        access_tag = ALadder;
    if (location_tag == LCeil && access_tag == AHigh)
        access_tag = ALadder;
    // A ladder or a lift brought along is used.
    if (equip.contains(u"사다리"_s) && location_tag != LRoom && (access_tag == ANormal || access_tag == ANarrow))
        access_tag = location_tag == LRoof || location_tag == LCeil ? ALadder : AHigh;
    const quint64 detect_tag = equip.contains(u"탐지기"_s) || (!equip.contains(u"질소"_s) && rng.chance(0.5))
        ? DetTool : DetBubble;

    // The unit's age fits its refrigerant (R-22 went out of new units a decade ago, R-32 came
    // in lately); a top-up's history fits the age: a shortage since installation only on a
    // young unit, else a slow leak that the day's search could not find.
    int years = r22 ? int(rng.randint(14, 19)) : r32 ? int(rng.randint(2, 7)) : int(rng.randint(3, 13));
    quint64 history_tag = 0;
    if (!job.leak) {
        if (!r22 && rng.chance(0.4))
            years = int(rng.randint(2, 3));
        history_tag = years <= 3 ? HInstall : HSlow;
    }
    job.tags = gas_tag | site_tag | unit_tag | (job.crew == 1 ? Solo : Team) | access_tag | path_tag
        | location_tag | detect_tag | history_tag;
    job.customer_voice = a.timept.contains(u"후기"_s);

    // What the customer said and asked for, as grammatical forms.
    const QString symptom = _local_safe_text(a.symptom);
    QString says = u"냉방이 예전 같지 않다"_s, sym_title = u"냉방 약할 때"_s, sym_if = u"냉방이 예전 같지 않다면"_s;
    for (const Said &s : SYMPTOMS_SAID) {
        if (symptom.contains(QString::fromUtf16(s.key))) {
            says = QString::fromUtf16(s.says);
            sym_title = QString::fromUtf16(s.title);
            sym_if = QString::fromUtf16(s.cond);
            break;
        }
    }
    // A unit short since installation never cooled well: nothing was better "before".
    if (history_tag == HInstall) {
        says.replace(u"예전보다"_s, u"생각보다"_s);
        if (says.contains(u"예전 같지"_s))
            says = u"냉방이 시원치 않다"_s;
    }
    // A symptom seen on the pipes is explained and shown gone after the work.
    QString sym_after, sym_after_cv;
    if (symptom.contains(u"결로"_s) || symptom.contains(u"성에"_s)) {
        const bool frost = !symptom.contains(u"결로"_s) || rng.chance(0.5);
        says = frost ? u"배관 쪽에 성에가 하얗게 낀다"_s : u"배관 쪽에 물방울이 심하게 맺힌다"_s;
        sym_title = frost ? u"배관 성에"_s : u"배관 결로"_s;
        sym_if = frost ? u"배관에 성에가 하얗게 낀다면"_s : u"배관에 물방울이 심하게 맺힌다면"_s;
        sym_after = frost
            ? u"배관에 끼던 성에는 냉매가 모자라 증발 압력이 너무 낮아지면서 생긴 것이었고, 충전 뒤에는 다시 끼지 않았습니다."_s
            : u"배관에 맺히던 물방울은 보온재가 벌어져 찬 배관이 바깥 공기에 드러난 탓이라, 보온재를 테이프로 다시 감아 드렸고 그 뒤로는 더 맺히지 않았습니다."_s;
        sym_after_cv = frost ? u"걱정하던 배관 성에는 냉매가 모자라서 생긴 것이라고 하셨는데, 작업 뒤에는 다시 끼지 않았어요."_s
                             : u"배관에 맺히던 물방울은 보온재가 벌어진 탓이라고 하시면서 보온재를 다시 감아 주셨고, 그 뒤로는 더 맺히지 않았어요."_s;
    }
    v.insert(u"sym_if"_s, sym_if);
    v.insert(u"sym_after"_s, sym_after);
    v.insert(u"sym_after_cv"_s, sym_after_cv);
    QString req = u"점검"_s;
    for (const auto &[key, obj] : REQUEST_OBJECTS) {
        if (a.request.contains(key)) {
            req = obj;
            break;
        }
    }

    // The technician's facts, plausible for the refrigerant and the unit.
    const double low_before = job.leak ? (r22 ? on_grid(rng, 2.2, 3.2, 0.1) : on_grid(rng, 4.6, 6.4, 0.1))
                                       : (r22 ? on_grid(rng, 3.5, 3.9, 0.1) : on_grid(rng, 6.9, 7.6, 0.1));
    const double low_after = r22 ? on_grid(rng, 4.3, 5.3, 0.1)
                                 : r32 ? on_grid(rng, 8.5, 9.5, 0.1) : on_grid(rng, 8.2, 9.4, 0.1);
    const int intake = int(rng.randint(25, 28));
    const int diff_before = int(job.leak ? rng.randint(3, 5) : rng.randint(5, 7));
    // Air sold as cold again is 17 °C or colder; a spread of 9-14 °C keeps jobs from all ending
    // alike.
    // A good charge shows: the split grows by five degrees or more.
    const int diff_after = int(rng.randint(std::max({9, intake - 17, diff_before + 5}), std::min(14, intake - 12)));
    double kg_lo = 0.70, kg_hi = 1.10;
    int topup_hi = 350;
    if (unit_tag == UStand)
        kg_lo = 1.30, kg_hi = 2.00, topup_hi = 450;
    else if (unit_tag == UMulti)
        kg_lo = 1.80, kg_hi = 2.60, topup_hi = 600;
    else if (unit_tag == UCeil)
        kg_lo = 2.20, kg_hi = 3.40, topup_hi = 700;
    else if (unit_tag == UComm)
        kg_lo = 2.60, kg_hi = 4.20, topup_hi = 800;
    if (r32 && unit_tag == UWall)
        kg_lo = 0.55, kg_hi = 0.85;
    // A plant's or a shop's floor unit is a commercial one; a factory's wall unit a large one.
    if ((site_tag == SFactory || site_tag == SShop) && unit_tag == UStand)
        kg_lo = 1.90, kg_hi = 2.80, topup_hi = 600;
    else if (site_tag == SFactory && unit_tag == UWall)
        kg_lo = 1.10, kg_hi = 1.50;

    // The time told is what the work drawn takes: a leak job's nitrogen hold and vacuum fix the
    // length of the day, and a booking too short for them is told as overrun, never squeezed.
    const bool small_unit = unit_tag == UWall || unit_tag == UStand;
    QString hold = u"20분"_s, took = job.leak ? u"2시간 정도"_s : u"1시간 정도"_s;
    int vac = 30;
    bool whole_day = false; // the work fills a working day: it starts in the morning
    bool long_day = false;  // half a day or more: it starts by early afternoon
    if (short_time)
        took = !job.leak ? u"50분 정도"_s
               : small_unit ? u"처음 잡은 1시간을 넘겨 2시간 가까이"_s
                            : u"처음 잡은 1시간을 훌쩍 넘겨 2시간 반 남짓"_s;
    else if (need.startsWith(u"1~2"_s))
        took = job.leak ? u"2시간 가까이"_s : u"1시간 반 정도"_s;
    else if (need.startsWith(u"2~3"_s))
        hold = u"30분"_s, vac = 40, took = job.leak ? u"2시간 반 정도"_s : u"2시간 정도"_s;
    // A long booking is a long job only on a large system; a wall or floor unit takes less, and
    // the post says so rather than stretch it.
    if (need == u"반나절"_s) {
        long_day = true;
        if (small_unit)
            hold = u"30분"_s, vac = 40, took = u"3시간 남짓"_s;
        else
            hold = u"1시간"_s, vac = 50, took = u"반나절"_s;
    } else if (need == u"하루"_s) {
        long_day = true;
        if (small_unit)
            hold = u"1시간"_s, vac = 50, took = u"하루 일정 가운데 4시간 남짓"_s;
        else
            hold = u"3시간"_s, vac = 60, took = u"하루"_s, whole_day = true;
    }

    // Where the leak was and how it was mended; the mend follows the kind of joint. A flare
    // is told with its pipe (2분 = 1/4", 3분 = 3/8", ...) and the torque for that size.
    struct Spot {
        quint64 units;
        const char16_t *where;
        const char16_t *brief;  // for titles
        const char16_t *mended; // the mend, as the advice names it
        QList<const char16_t *> fixes;
    };
    static const QList<Spot> spots = {
        {UWall | UStand | UMulti | UCeil | UComm, u"실외기 서비스 밸브 쪽 플레어 연결부", u"플레어 연결부", u"새로 낸 플레어 연결부",
         {u"연결부를 컷터로 잘라 내고 확관기로 {pipe_size} 배관 플레어를 새로 낸 뒤 토크렌치로 {torque}N·m에 맞춰 다시 조였습니다",
          u"{pipe_size} 배관 끝을 잘라 내고 확관기로 플레어를 다시 낸 뒤 너트를 {torque}N·m로 조였습니다"}},
        {UWall | UStand, u"실내기 뒤쪽 배관 연결부", u"배관 연결부", u"다시 조인 배관 연결부",
         {u"실내기를 살짝 들어 연결부를 꺼낸 뒤 {pipe_size} 플레어를 새로 내고 너트를 {torque}N·m로 조였습니다",
          u"실내기 뒤 {pipe_size} 배관 끝을 컷터로 잘라 확관기로 플레어를 다시 만들고, 토크렌치로 {torque}N·m에 맞춰 조였습니다"}},
        {UWall | UStand | UComm, u"실외기 안쪽 저압 배관 용접 부위", u"용접 부위", u"다시 용접한 자리",
         {u"새던 용접 부위를 깨끗이 닦아 낸 뒤, 배관 안에 질소를 흘려 가며 은납으로 다시 용접했습니다",
          u"배관 안에 질소를 흘려 가며 새던 용접 부위를 은납으로 다시 때웠습니다"}},
        {UWall | UStand | UMulti | UCeil | UComm, u"서비스 밸브의 밸브 코어", u"밸브 코어", u"새로 바꾼 밸브 코어",
         {u"코어 공구로 낡은 밸브 코어를 빼내고 {gas} 전용 새 코어로 바꾼 뒤 캡을 단단히 조였습니다",
          u"낡은 밸브 코어를 새것으로 바꾸고 캡 안쪽 패킹까지 갈아 끼웠습니다"}},
        // A branch joint is brazed, never flared.
        {UMulti | UCeil, u"천장 안쪽 분기관 용접 부위", u"분기관 용접 부위", u"다시 용접한 분기관",
         {u"천장 점검구로 들어가 배관 안에 질소를 흘려 가며 분기관 용접 부위를 은납으로 다시 때웠습니다",
          u"분기관 주변을 깨끗이 닦아 낸 뒤, 질소를 흘려 가며 새던 용접 부위를 은납으로 다시 용접했습니다"}},
        {UWall | UStand | UMulti | UCeil | UComm, u"천장 안쪽 배관 연결부", u"천장 안 연결부", u"새로 낸 천장 안 연결부",
         {u"천장 점검구 안에서 연결부의 {pipe_size} 플레어를 새로 내고 너트를 {torque}N·m로 다시 조였습니다",
          u"천장 안 {pipe_size} 배관 끝을 컷터로 잘라 확관기로 플레어를 다시 내고, 토크렌치로 {torque}N·m에 맞춰 조였습니다"}},
    };
    // A valve core is a short job: the only leak a short booking holds, never a long one's.
    const bool long_need = need == u"반나절"_s || need == u"하루"_s;
    // A branch joint belongs to a multi system's ceiling run: a single cassette has none, and a
    // two-in-one runs a pipe pair to each indoor unit.
    const bool branched = unit_tag == UMulti && unit == u"멀티형 에어컨"_s;
    const auto unit_fits = [&](const Spot &sp) {
        return (sp.units & unit_tag) && (branched || !QStringView(sp.brief).startsWith(u"분기관"));
    };
    QList<const Spot *> fitting;
    for (const Spot &sp : spots) {
        const bool core = QStringView(sp.brief) == u"밸브 코어";
        // Soap reaches the joint behind an indoor unit only once the unit is lifted, after the search.
        const bool behind_indoor = QStringView(sp.where).startsWith(u"실내기 뒤");
        // A job reached through the ceiling hatch finds its leak in the ceiling, where the hatch
        // leads; a generic ceiling joint only there.
        const bool in_ceiling = QStringView(sp.where).startsWith(u"천장");
        const bool generic_ceiling = QStringView(sp.where).startsWith(u"천장 안쪽 배관");
        const bool ceiling_job = location_tag == LCeil && !short_time;
        if (unit_fits(sp) && !(short_time && !core) && !(long_need && core)
            && !(behind_indoor && detect_tag == DetBubble) && (ceiling_job ? in_ceiling : !generic_ceiling))
            fitting.append(&sp);
    }
    // A short job through a ceiling hatch or any job with no ceiling joint takes what fits.
    if (fitting.isEmpty())
        for (const Spot &sp : spots)
            if (unit_fits(sp) && !QStringView(sp.where).startsWith(u"천장 안쪽 배관")
                && !(short_time && QStringView(sp.brief) != u"밸브 코어") && !(long_need && QStringView(sp.brief) == u"밸브 코어"))
                fitting.append(&sp);
    // A cutter and flaring tool or a torque wrench brought along is used: a flared joint, told
    // with the tool.
    const QString tool = equip.contains(u"확관기"_s) ? u"확관기"_s : equip.contains(u"토크렌치"_s) ? u"토크렌치"_s : QString();
    const auto uses_tool = [&tool](const Spot &sp) {
        for (const char16_t *f : sp.fixes)
            if (QStringView(f).contains(tool))
                return true;
        return false;
    };
    if (!tool.isEmpty()) {
        QList<const Spot *> with_tool;
        for (const Spot *sp : fitting)
            if (uses_tool(*sp))
                with_tool.append(sp);
        if (with_tool.isEmpty())
            for (const Spot &sp : spots)
                if (unit_fits(sp) && uses_tool(sp) && !QStringView(sp.where).startsWith(u"천장 안쪽 배관"))
                    with_tool.append(&sp);
        if (!with_tool.isEmpty())
            fitting = with_tool;
    }
    const Spot *spot = fitting.at(rng.index(fitting.size()));
    // The flared pipe: the liquid line (2분) or the gas line of the unit's size.
    struct Pipe {
        const char16_t *size;
        int torque_lo, torque_hi;
    };
    // A large system's liquid line is 3분.
    const Pipe liquid = unit_tag == UComm || unit_tag == UCeil ? Pipe{u"3분", 34, 42} : Pipe{u"2분", 14, 18};
    const Pipe gas_line = unit_tag == UWall ? Pipe{u"3분", 34, 42}
                        : unit_tag == UStand || unit_tag == UMulti ? Pipe{u"4분", 49, 61}
                                                                   : Pipe{u"5분", 68, 82};
    const Pipe pipe = rng.chance(0.5) ? liquid : gas_line;

    static const QStringList install_causes = {
        u"설치 때 배관을 {pipe_m}m까지 길게 뺐는데 그만큼 냉매를 더 [채우지 않아|넣지 않아], 처음부터 조금 모자란 상태로 쓰신 것으로 [보였습니다|짐작됐습니다]"_s,
        u"[처음 설치할 때|설치하던 날] 기본 충전량만 넣고, {pipe_m}m나 되는 배관 길이만큼 [추가하지 않은|더 채우지 않은] 것으로 보였습니다"_s,
        u"배관이 {pipe_m}m로 긴 편인데, 처음 설치하면서 그만큼 냉매를 [넉넉히|충분히] 채우지 않고 마무리한 것으로 [보였습니다|판단됐습니다]"_s,
    };
    // Refrigerant is not used up: a good unit that lost charge has a leak somewhere, too slight
    // to find that day, so the pressure is measured again after some weeks.
    static const QStringList slow_causes = {
        u"[몇 해 잘 쓰시던 에어컨이 뒤늦게 약해진 것이라|한동안 잘 쓰시던 에어컨이 약해진 것이라], 오늘은 드러나지 않을 만큼 아주 조금씩 새는 곳이 있을 가능성이 [컸습니다|높았습니다]. 그래서 모자란 양만 채우고, {recheck} 뒤에 압력을 다시 재 보기로 {owner}과 [약속했습니다|정했습니다]"_s,
        u"냉매는 [쓴다고 줄어드는|쓰면서 닳는] 것이 아니어서, 새는 곳이 안 보여도 미세한 누설을 배제할 수는 없었습니다. {owner}께 그 점을 말씀드리고, 우선 보충한 뒤 {recheck} 뒤에 다시 들러 압력이 그대로인지 [보기로 했습니다|확인하기로 했습니다]"_s,
        u"[오늘 찾을 수 있는 누설은 없었지만|오늘은 새는 곳이 드러나지 않았지만], 잘 쓰던 에어컨에서 냉매가 줄었다면 아주 미세하게 새고 있을 수 있습니다. 모자란 양을 채운 뒤 {recheck} 지나서 같은 조건으로 압력을 다시 재 보기로 했습니다"_s,
        u"새는 자리는 찾지 못했지만 몇 해를 멀쩡히 쓰다 냉매가 줄었다면 어딘가 아주 천천히 새고 있다는 뜻입니다. 이번에는 모자란 만큼만 채우고, {recheck} 뒤 압력을 다시 재서 [줄어드는지 확인하기로 했습니다|그대로인지 보기로 했습니다]"_s,
    };
    // A shortage since installation was felt from the start; a slow leak over seasons; a
    // leak that was found shows within days.
    static const QStringList since_install = {u"설치하고 얼마 안 돼서부터"_s, u"처음 들인 해 여름부터"_s,
                                              u"설치한 첫해부터"_s};
    static const QStringList since_long = {u"작년 여름부터"_s, u"지난여름부터"_s, u"올여름 들어서부터"_s,
                                           u"두어 달 전부터"_s};
    static const QStringList since = {u"사흘 전부터"_s, u"일주일 전부터"_s, u"지난주부터"_s,
                                      u"며칠 전부터"_s, u"열흘쯤 전부터"_s, u"이번 주 들어"_s};
    // The start leaves the work time to end by early evening.
    const QStringList arrive = whole_day ? QStringList{u"오전 8시 반쯤"_s, u"오전 9시쯤"_s}
                             : long_day  ? QStringList{u"오전 9시쯤"_s, u"오전 10시 반쯤"_s, u"오후 1시쯤"_s}
                                         : QStringList{u"오전 9시쯤"_s, u"오전 10시 반쯤"_s, u"오전 11시쯤"_s,
                                                       u"오후 1시쯤"_s, u"오후 2시 반쯤"_s, u"오후 4시쯤"_s};

    // Time, cost and after-service as the option says, in words of the trade.
    const QString cost = _local_safe_text(a.cost);
    // Each basis in the business's words and in the customer's, for a review.
    QStringList cost_clauses = {u"비용은 점검 결과를 보고 [안내해 드렸습니다|말씀드렸습니다]"_s,
                                u"비용은 [점검을 마치고|재 본 결과를 보고] [작업에 들어가기 전에|손대기 전에] 말씀드렸습니다"_s};
    QString cost_cv = u"비용도 [미리 말씀해 주신 대로였어요|처음 안내받은 그대로였어요]."_s;
    if (cost.contains(u"냉매 종류"_s)) {
        cost_clauses = {u"비용은 [냉매 종류와 들어갈 양에 따라|어떤 냉매가 얼마나 들어가느냐에 따라] [정해져서|달라져서], {gas} 기준으로 [작업 전에|작업에 앞서] 미리 [안내해 드렸습니다|말씀드렸습니다]"_s,
                        u"{gas}는 [냉매값이 따로 정해져 있어|냉매 단가가 정해져 있어서] 비용은 [작업에 들어가기 전에|손대기 전에] [그 기준으로 말씀드렸습니다|그 단가로 안내해 드렸습니다]"_s,
                        u"비용은 {gas} 냉매 기준으로 미리 [알려 드린|말씀드린] 금액에서 달라지지 않았습니다"_s,
                        u"비용은 [같은 작업이라도|같은 에어컨이라도] 냉매 종류에 따라 달라서, {gas} 기준 금액을 [먼저|작업 전에] 말씀드리고 시작했습니다"_s,
                        u"{gas} 냉매 단가에 들어갈 양을 [따져|어림해] [작업 전에 대략의 금액을 말씀드렸습니다|미리 금액을 정해 드렸습니다]"_s};
        cost_cv = u"비용은 [명판에서 냉매 종류를 확인하시고|냉매 종류부터 확인하시고] [작업 전에|시작하기 전에] 알려 주신 [금액 그대로였어요|금액에서 달라지지 않았어요]."_s;
    } else if (cost.contains(u"충전량"_s)) {
        // A repair is paid for besides the refrigerant weighed in.
        cost_clauses = job.leak
            ? QStringList{u"비용은 수리비에 실제로 들어간 냉매 양을 [더해|보태어] 안내해 드렸습니다"_s,
                          u"비용은 수리한 몫과 저울에 찍힌 충전량을 [합쳐|더해] [계산해 드렸습니다|말씀드렸습니다]"_s,
                          u"비용은 수리비와 [새로 넣은|다시 채운] 냉매 양을 [나눠 적어|따로 적어] 보여 드렸습니다"_s}
            : QStringList{u"비용은 실제로 들어간 냉매 양을 [확인한 뒤|저울로 확인하고] 안내해 드렸습니다"_s,
                          u"비용은 저울에 찍힌 충전량 그대로 [계산해 드렸습니다|받았습니다]"_s,
                          u"비용은 [저울로 잰|실제로 넣은] 보충량만큼만 [받았습니다|계산했습니다]"_s};
        cost_cv = job.leak ? u"비용은 수리비에 [저울에 찍힌 만큼|실제로 들어간 냉매 양만큼] 더해 [받으셨어요|계산해 주셨어요]."_s
                           : u"비용은 [저울에 찍힌 만큼|실제로 들어간 양대로] [받으셨어요|계산해 주셨어요]."_s;
    } else if (cost.contains(u"누설"_s)) {
        cost_clauses = {u"비용은 누설 여부를 확인한 뒤 작업 범위에 맞춰 [안내해 드렸습니다|정해 드렸습니다]"_s,
                        u"새는 곳이 있는지 먼저 [확인하고 나서|살펴본 뒤에] 작업 범위와 비용을 함께 말씀드렸습니다"_s,
                        u"비용은 [누설 점검 결과가 나온 뒤|새는 곳이 있는지 가려진 뒤] [필요한 작업만큼|해야 할 작업만큼] 말씀드렸습니다"_s};
        cost_cv = u"비용은 새는 곳이 있는지 [확인하고 나서|먼저 보시고] 작업 범위에 맞춰 알려 주셨어요."_s;
    } else if (cost.contains(u"현장 상태"_s)) {
        cost_clauses = {u"비용은 현장 상태를 직접 [보고|살펴보고] 안내해 드렸습니다"_s,
                        u"비용은 현장을 보고 나서 [작업 전에|손대기 전에] 정확히 말씀드렸습니다"_s,
                        u"비용은 [실외기와 배관 상태를|현장 여건을] 먼저 보고 [정해 드렸고, 작업 뒤에 달라진 것은 없었습니다|말씀드렸는데, 끝나고도 그대로였습니다]"_s};
        cost_cv = u"비용은 현장을 직접 보시고 [작업 전에|시작하기 전에] [정확히|미리] 말씀해 주셨어요."_s;
    } else if (cost.contains(u"접근"_s)) {
        cost_clauses = {u"비용은 실외기 위치와 작업 여건을 [보고|확인하고] 안내해 드렸습니다"_s,
                        u"비용은 실외기까지의 작업 여건을 보고 [미리 정해 드렸습니다|작업 전에 말씀드렸습니다]"_s,
                        u"비용은 실외기 위치를 [감안해|따져] [미리 말씀드렸습니다|작업 전에 정해 드렸습니다]"_s};
        cost_cv = u"비용은 실외기 위치와 작업 여건을 [보시고|확인하시고] 미리 [정해 주셨어요|알려 주셨어요]."_s;
    }
    const QString cost_clause = choose(u"cost_clause"_s, cost_clauses);
    const QString asopt = _local_safe_text(a.asopt);
    QStringList as_lines = {u"며칠 써 보시고 [불편한 점이 있으면|이상하다 싶으면] 다시 봐 드리기로 했습니다."_s};
    QString as_cv = u"며칠 써 보고 [불편한 점이 있으면|이상하면] 다시 봐 주시기로 했어요."_s;
    if (asopt.contains(u"냉방 상태"_s)) {
        as_lines = {u"며칠 써 보신 뒤에도 바람이 [지금처럼|오늘처럼] 시원한지 다시 확인해 드리기로 했습니다."_s,
                    u"[사나흘|사흘쯤] 쓰신 뒤에 냉방이 어떤지 [연락드려 여쭙기로 했습니다|전화로 여쭤보기로 했습니다]."_s,
                    u"주말을 넘겨 써 보신 뒤에도 바람이 오늘 같은지, 다음 주 초에 전화로 [확인해 드리기로 했습니다|여쭙기로 했습니다]."_s,
                    u"[일주일쯤|열흘쯤] 지나 찬바람이 다시 약해지지 않았는지 {owner}께 전화로 여쭤보기로 했습니다."_s,
                    u"{run_min}분 시운전으로 끝내지 않고, 며칠 쓰신 뒤의 냉방 상태도 [다시 확인해 드리기로 했습니다|전화로 여쭤보기로 했습니다]."_s,
                    u"다음 주에 {owner}께 연락드려, [한낮에도|가장 더운 시간에도] 오늘만큼 시원한지 여쭤보기로 했습니다."_s,
                    u"[무더운 오후에도|한낮 더위에도] 바람이 오늘처럼 차가운지, 사흘쯤 뒤 {owner}께 전화로 여쭤보기로 했습니다."_s,
                    u"며칠 쓰시다 바람이 다시 약하다 싶으면 바로 알려 주시기로 했고, 저희도 [주중에|며칠 안에] 한 번 연락드리기로 했습니다."_s};
        as_cv = u"[며칠|사나흘] 써 본 뒤에도 바람이 괜찮은지 [따로 연락해서 물어봐 주시기로 했어요|전화로 한 번 더 확인해 주신대요]."_s;
    } else if (asopt.contains(u"재점검"_s)) {
        as_lines = {u"필요하시면 언제든 압력과 바람 온도를 다시 재서 오늘 잰 값과 [비교해 드리기로 했습니다|견주어 보여 드리기로 했습니다]."_s,
                    u"오늘 잰 저압 {low_after}kgf/cm²를 기록해 두었으니, 다시 약해지면 같은 조건으로 [재점검해 드립니다|다시 재 드립니다]."_s,
                    u"실내기 바람 온도 {out_after}도를 기준으로 남겨 두고, 필요할 때 압력과 함께 다시 재 드리기로 했습니다."_s};
        as_cv = u"[나중에|혹시] 다시 약해지면 압력을 [다시 재서|한 번 더 재서] 오늘 값과 비교해 주신대요."_s;
        // A re-check of the discharge temperature too says so.
        if (asopt.contains(u"토출"_s)) {
            as_lines = {u"필요하시면 언제든 압력과 압축기 토출 온도를 다시 재서 오늘 잰 값과 [비교해 드리기로 했습니다|견주어 보여 드리기로 했습니다]."_s,
                        u"다시 약해지면 저압과 압축기 토출 온도를 같은 조건으로 다시 재서, 오늘 값과 [견줘 드리기로 했습니다|비교해 드리기로 했습니다]."_s};
            as_cv = u"[나중에|혹시] 다시 약해지면 압력과 압축기 쪽 온도를 [다시 재서|한 번 더 재서] 오늘 값과 비교해 주신대요."_s;
        }
    } else if (asopt.contains(u"시운전"_s)) {
        // The test run itself is told with the result; what the option adds is its record.
        as_lines = {u"시운전 때 잰 바람 온도 {out_after}도를 [적어 두었으니|기록해 두었으니], 나중에 다시 약해지면 이 값과 견줘 보겠습니다."_s,
                    u"시운전을 마친 뒤에도 실외기 소리와 배관 상태를 한 번 더 [둘러보고|살펴보고] 자리를 정리했습니다."_s};
        as_cv = u"시운전 때 잰 바람 온도를 [적어 두셨다가|기록해 두셨다가], 나중에 다시 약해지면 그 값과 비교해 주신대요."_s;
    } else if (asopt.contains(u"재방문"_s)) {
        as_lines = {u"{owner}과 날짜를 맞춰 한 번 더 들러 압력을 다시 재 보기로 했습니다."_s,
                    u"{recheck} 뒤 오늘과 비슷하게 더운 날 한 번 더 방문해, {low_after}kgf/cm²였던 저압이 그대로인지 보기로 했습니다."_s};
        as_cv = u"{recheck} 뒤 오늘처럼 더운 날로 날짜를 맞춰 한 번 더 들러서 압력을 다시 봐 주시기로 했어요."_s;
    }
    v.insert(u"cost_clause"_s, cost_clause);
    v.insert(u"as_line"_s, choose(u"as_line"_s, as_lines));

    // The same facts in the customer's words, for a review. Where the unit stands is the
    // customer's own knowledge, told with the inquiry; how it was reached and who did what
    // opens the work.
    const bool up_high = access_tag == ALadder || access_tag == AHigh;
    // A flat's unit stands on the roof only for a top-floor flat, and the post says so.
    const bool home_roof = site_tag == SHome && location_tag == LRoof;
    v.insert(u"home_roof"_s,
             home_roof ? choose(u"home_roof"_s, QStringList{
                                          u"[꼭대기 층 세대라|맨 위층 세대라|최상층 세대라] 실외기는 [옥상에|건물 옥상에] [따로 두고 쓰신다고 하셨습니다|설치돼 있다고 하셨습니다|올려 두었다고 하셨습니다]."_s,
                                          u"[맨 위층이라|꼭대기 층이라] 실외기를 [베란다가 아닌|발코니가 아닌] 옥상에 [두셨다고 하셨습니다|설치하셨다고 하셨습니다]."_s,
                                          u"[집이 꼭대기 층이라|꼭대기 층 세대라서] 실외기 자리가 [옥상에|건물 옥상에] 따로 있다고 [하셨습니다|알려 주셨습니다]."_s,
                                          u"통화하면서 [꼭대기 층|맨 위층] 세대라 실외기가 옥상에 있다는 것도 [미리 들었습니다|함께 확인해 두었습니다]."_s,
                                          u"실외기가 어디 있는지 여쭤보니 옥상이라고 하셨는데, [꼭대기 층 세대는|맨 위층 세대는] 실외기를 그렇게 두는 경우가 많습니다."_s,
                                          u"옥상에 실외기가 있다는 말씀에 [층수를 여쭤보니|몇 층인지 여쭤보니] [꼭대기 층 세대였습니다|맨 위층에 사신다고 하셨습니다]."_s,
                                          u"[베란다에는 실외기 둘 자리가 마땅치 않아|베란다가 좁아서], 꼭대기 층인 점을 살려 실외기를 옥상에 [올려 두셨다고 합니다|따로 두셨다고 합니다]."_s})
                       : QString());
    QStringList where_cv;
    if (home_roof)
        where_cv = {u"[꼭대기 층이라|맨 위층이라] 실외기는 {top_floor}층 건물 옥상에 [있어요|올라가 있어요]."_s,
                    u"[꼭대기 층|맨 위층]에 살아서 실외기는 옥상에 [따로 두고 있어요|올려 두었어요]."_s};
    else if (location_tag == LRoof)
        where_cv = {u"실외기는 {top_floor}층 건물 옥상에 [있어요|놓여 있어요|올라가 있어요]."_s,
                    u"실외기가 옥상에 있어서 [번거로우실|힘드실] 텐데도 [흔쾌히|선뜻] 오신다고 하셨어요."_s,
                    u"실외기는 건물 옥상, [옥상 문을 열고 나가야 하는|계단으로 한 층 더 올라가야 하는] 곳에 있어요."_s};
    else if (location_tag == LRoom)
        where_cv = {u"실외기는 실외기실 안에 [들어가 있어요|있어요|설치돼 있어요]."_s,
                    u"실외기는 [따로 마련된|건물 안쪽] 실외기실에 [들어가 있어요|두고 있어요]."_s};
    else if (location_tag == LRail)
        where_cv = {u"실외기는 창 아래 외벽 난간에 [걸려 있어요|달려 있어요]."_s,
                    u"실외기는 창문 아래 난간 [거치대에|받침대에] 매달려 있어요."_s};
    else if (location_tag == LWindow)
        where_cv = {u"실외기는 창밖 앵글 위에 [놓여 있어요|얹혀 있어요]."_s,
                    u"창문 밖에 앵글을 대고 그 위에 실외기를 [올려 두었어요|얹어 두었어요]."_s};
    else if (location_tag == LCeil)
        where_cv = {u"실외기는 {ceil_out}에 있는데, 배관이 천장 안으로 지나가서 천장 점검구를 열어야 [볼 수 있어요|확인할 수 있어요]."_s};
    else
        where_cv = {up_high ? u"실외기는 건물 옆면 [높은 곳|2층 높이] 외벽에 [달려 있어요|걸려 있어요]."_s
                            : u"실외기는 건물 옆 [통로에|통로 바닥에] [있어요|놓여 있어요]."_s};
    v.insert(u"where_cv"_s, choose(u"where_cv"_s, where_cv));
    QString reach_cv;
    if (access_tag == ALadder)
        reach_cv = job.crew > 1 ? u"[손이 닿지 않는|사다리 없이는 못 올라가는] 높이라 한 분이 사다리를 [붙잡고|잡아 주고] 다른 분이 올라가서 작업하셨어요."_s
                                : u"[손이 닿지 않는|사다리 없이는 못 올라가는] 높이라 사다리를 [단단히 고정하고|흔들리지 않게 받쳐 놓고] 혼자 올라가서 작업하셨어요."_s;
    else if (access_tag == AHigh)
        reach_cv = job.crew > 1 ? u"[높은 곳이라|위치가 높아서] 안전고리를 걸고 작업하셨고, 한 분은 아래에서 [줄로 장비를 올려 주셨어요|공구를 줄에 매달아 올려 주셨어요]."_s
                                : u"[높은 곳이라|위치가 높아서] 안전고리를 두 군데에 걸고 [천천히|조심조심] 작업하셨어요."_s;
    else if (access_tag == ANarrow)
        reach_cv = u"실외기 옆이 [좁아서|비좁아서] [몸을 옆으로 돌려야 밸브에 손이 닿는|공구 하나 펴기도 빠듯한|사람 하나 겨우 들어가는] 자리였는데도 [싫은 내색 없이|불평 한마디 없이] 작업하셨어요."_s;
    else if (job.crew > 1)
        reach_cv = job.crew >= 3 ? u"세 분이 실외기 쪽과 실내기 쪽, 장비 옮기는 일을 [나눠 맡으셨어요|척척 나눠서 하셨어요]."_s
                                 : u"[두 분이 실외기 쪽과 실내기 쪽을 나눠 맡으셨어요|한 분은 실외기 쪽을, 다른 한 분은 실내기 쪽을 맡으셨어요]."_s;
    QStringList reach_cvs = {reach_cv};
    if (access_tag == ALadder)
        reach_cvs.append(job.crew > 1 ? u"사다리를 [세워야 닿는|놓고 올라가야 하는] 자리라, 한 분은 아래에서 사다리를 잡아 주시고 한 분이 올라가셨어요."_s
                                      : u"사다리를 [세워야 닿는|놓고 올라가야 하는] 자리라, 기사님이 사다리 다리를 단단히 받쳐 놓고 올라가셨어요."_s);
    else if (access_tag == AHigh)
        reach_cvs.append(job.crew > 1 ? u"[실외기가 높이 달려 있어서|위치가 높아서] 한 분은 안전대를 매고 올라가시고, 다른 한 분은 아래에서 공구를 올려 드렸어요."_s
                                      : u"[실외기가 높이 달려 있어서|위치가 높아서] 기사님이 안전대를 단단히 매고 나서야 작업을 시작하셨어요."_s);
    else if (access_tag == ANarrow)
        reach_cvs.append(u"실외기 둘레가 [워낙 좁아서|너무 비좁아서] 쪼그려 앉은 채로 작업하셔야 했는데도 [서두르지 않고 꼼꼼히 하셨어요|끝까지 차분하게 하셨어요]."_s);
    else if (job.crew > 1)
        reach_cvs.append(job.crew >= 3 ? u"세 분 가운데 한 분은 실내기를, 두 분은 실외기 쪽을 [맡으셨어요|보셨어요]."_s
                                       : u"두 분이 실외기와 실내기를 [한 분씩 맡으셨어요|나눠서 보셨어요]."_s);
    v.insert(u"reach_cv"_s, reach_cv.isEmpty() ? QString() : choose(u"reach_cv"_s, reach_cvs));
    // The time and the cost, in a few frames of the customer's words.
    QStringList took_cvs;
    for (const QString &frame : {u"작업은 {took} 걸렸어요. "_s, u"시간은 {took} 걸렸어요. "_s})
        took_cvs.append(frame + cost_cv);
    v.insert(u"took_cv"_s, choose(u"took_cv"_s, took_cvs));
    // A slow leak's review already tells the agreed re-check.
    if (history_tag == HSlow && (asopt.contains(u"재방문"_s) || asopt.contains(u"재점검"_s)))
        as_cv.clear();
    // Each after-service told by customers in more than one way.
    QStringList as_cvs = {as_cv};
    if (asopt.contains(u"냉방 상태"_s))
        as_cvs.append(u"[일주일쯤|며칠] 뒤에 냉방이 괜찮은지 [전화로 물어봐 주신대요|먼저 연락을 주신대요]."_s);
    else if (asopt.contains(u"재점검"_s))
        as_cvs.append(asopt.contains(u"토출"_s)
                          ? u"다시 약해지면 압력과 압축기 쪽 온도를 오늘 잰 값과 [견줘 주시기로 했어요|비교해 주시기로 했어요]."_s
                          : u"다시 약해지면 오늘 잰 값을 기준으로 [재점검해 주시기로 했어요|다시 재 주시기로 했어요]."_s);
    else if (asopt.contains(u"시운전"_s))
        as_cvs.append(u"시운전 때 잰 값을 [수첩에 적어 가셨는데|따로 기록해 가셨는데], 나중에 다시 재서 견줘 보신대요."_s);
    else if (asopt.contains(u"재방문"_s))
        as_cvs.append(u"[날짜를 맞춰|오늘처럼 더운 날을 골라] 한 번 더 들러 압력이 그대로인지 [봐 주시기로 했어요|확인해 주신대요]."_s);
    else
        as_cvs.append(u"혹시 며칠 안에 다시 미지근해지면 [전화만 드리면|말씀만 드리면] 다시 와 주시기로 했어요."_s);
    v.insert(u"as_cv"_s, as_cv.isEmpty() ? QString() : choose(u"as_cv"_s, as_cvs));
    v.insert(u"target"_s, r22 ? u"4~5.5"_s : r32 ? u"8.5~9.5"_s : u"8~9.5"_s);
    static const QHash<QString, QString> my_places = {
        {u"상가"_s, u"저희 매장"_s}, {u"사무실"_s, u"저희 사무실"_s}, {u"원룸"_s, u"제 원룸"_s}, {u"오피스텔"_s, u"제 오피스텔"_s}, {u"학원"_s, u"저희 학원"_s},
        {u"병원"_s, u"저희 병원"_s}, {u"공장"_s, u"저희 공장"_s},   {u"창고"_s, u"저희 창고"_s}};
    v.insert(u"my_place"_s, my_places.value(site, u"저희 집"_s));

    v.insert(u"site"_s, site);
    v.insert(u"owner"_s, owner);
    v.insert(u"room"_s, room);
    // A one-room flat's unit needs no room named ("방의 벽걸이 에어컨").
    v.insert(u"room_of"_s, room == u"방"_s ? QString() : room + u"의 "_s);
    v.insert(u"unit"_s, unit);
    v.insert(u"unit_plain"_s, unit_plain);
    v.insert(u"brand_unit"_s, brand_unit);
    // Titles carry the service word with "에어컨" already; the unit is named without it.
    // How it runs and whose it was are the body's to tell: "귀뚜라미 인버터 벽걸이" stacks nouns.
    QString unit_short = unit_plain;
    unit_short.replace(u" 에어컨"_s, QString());
    if (unit_short.startsWith(u"인버터 "_s) && unit_short.size() > 4)
        unit_short = unit_short.mid(4);
    v.insert(u"unit_short"_s, unit_short);
    const bool named_brand = !brand.isEmpty() && brand != u"중소기업"_s && brand != u"브랜드무관"_s;
    v.insert(u"brand"_s, named_brand ? brand : QString());
    v.insert(u"brand_short"_s, named_brand ? brand + u' ' + unit_short : unit_short);
    v.insert(u"gas"_s, job.gas);
    v.insert(u"sym_says"_s, says);
    v.insert(u"sym_title"_s, sym_title);
    v.insert(u"req_obj"_s, req);
    // Only a charge request is one to talk the customer out of before measuring.
    v.insert(u"req_line"_s,
             req.contains(u"충전"_s) || req.contains(u"보충"_s)
                 ? choose(u"req_line"_s,
                          {u"[{req_obj}부터 해 달라고 하셨지만|{req_obj}만 해 주면 된다고 하셨지만], [먼저 재 보고 정하자고 말씀드린 뒤|원인부터 확인하고 넣자고 말씀드린 뒤|압력부터 재 보고 결정하자고 말씀드리고]"_s,
                           u"{req_obj}을 원하셨지만, 넣기 전에 [압력과 온도부터 재 봐야 한다고|새는 곳이 없는지부터 봐야 한다고] [설명드리고|양해를 구하고]"_s,
                           u"전화로는 {req_obj}만 [말씀하셨지만|부탁하셨지만], [게이지와 누설 탐지기까지 챙겨|점검 장비까지 함께 챙겨]"_s,
                           u"[{req_obj}만 하면 되느냐고 물으셔서|바로 {req_obj}을 하면 되느냐고 물으셔서], [상태를 먼저 보고 정하자고 말씀드린 뒤|재 보고 나서 말씀드리겠다고 한 뒤]"_s})
                 : choose(u"req_line"_s,
                          {u"[{req_obj}부터 제대로 받아 보고 싶다고 하셔서|{req_obj}을 꼼꼼히 받아 보고 싶다고 하셔서], [필요한 장비를 챙겨|게이지와 저울을 챙겨]"_s,
                           u"{req_obj}을 [부탁하셔서|맡기셔서] [게이지와 온도계를 챙겨|측정 장비를 빠짐없이 챙겨]"_s,
                           u"[가스를 넣기 전에|충전 얘기에 앞서] {req_obj}부터 [받고 싶다고 하셔서|해 달라고 하셔서] [장비를 챙겨|게이지와 저울을 싣고]"_s}));
    v.insert(u"mates"_s, job.crew >= 3 ? u"함께 간 동료 두 명"_s : u"함께 간 동료 기사"_s);
    v.insert(u"tech_subj"_s, job.crew >= 3 ? u"기사님 세 분이"_s : job.crew == 2 ? u"기사님 두 분이"_s : u"기사님이"_s);
    // Once the crew is introduced: "기사님들이", not "기사님 세 분이" again.
    // A lone technician goes without a subject then, as one would say it.
    v.insert(u"tech_again"_s, job.crew >= 2 ? u"기사님들이"_s : QString());
    v.insert(u"years"_s, QString::number(years));
    v.insert(u"since"_s, rng.choice(job.leak ? since : history_tag == HInstall ? since_install : since_long));
    v.insert(u"recheck"_s, rng.choice(QStringList{u"3주쯤"_s, u"한 달쯤"_s, u"4주쯤"_s}));
    const QString arrival = rng.choice(arrive);
    v.insert(u"arrive"_s, arrival);
    // The visit is the next day, or the same day when it falls in the afternoon.
    QStringList days = {u"다음 날"_s, u"이튿날"_s};
    if (arrival.startsWith(u"오후"_s))
        days.append(u"그날"_s);
    v.insert(u"visit_day"_s, rng.choice(days));
    v.insert(u"temp_out"_s, QString::number(rng.randint(30, 35)));
    v.insert(u"intake"_s, QString::number(intake));
    v.insert(u"out_before"_s, QString::number(intake - diff_before));
    v.insert(u"diff_before"_s, QString::number(diff_before));
    v.insert(u"out_after"_s, QString::number(intake - diff_after));
    v.insert(u"diff_after"_s, QString::number(diff_after));
    v.insert(u"low_before"_s, one_decimal(low_before));
    v.insert(u"low_after"_s, one_decimal(low_after));
    // A discharge temperature asked for is the compressor's discharge line, measured before and
    // after: a short charge runs it hot (about 95-110 °C), a right one brings it to 70-85 °C.
    // A re-check promised on it is measured today too, so there is a value to compare with.
    if (has_any(a.symptom + a.request + a.refrigerant + a.work + a.asopt, {u"토출"})) {
        const int dis_before = int(job.leak ? rng.randint(98, 110) : rng.randint(92, 99));
        const int dis_after = int(rng.randint(70, 84));
        v.insert(u"dis_check"_s,
                 choose(u"dis_check"_s, {u"압축기 토출 배관에 [온도계를 대 보니|온도 센서를 붙여 보니] {dis_before}도까지 올라가 있어, 냉매가 모자라 압축기가 [뜨겁게|과열된 채] 돌고 있었습니다."_s,
                                         u"압축기에서 나가는 토출 배관은 {dis_before}도로 정상보다 한참 뜨거웠는데, 냉매가 모자랄 때 압축기가 [과열되며|무리하며] 보이는 모습입니다."_s}));
        v.insert(u"dis_result"_s,
                 choose(u"dis_result"_s, {u"압축기 토출 배관 온도도 {dis_before}도에서 {dis_after}도로 내려와 [제자리를 찾았습니다|정상 범위에 들었습니다]."_s,
                                          u"{dis_before}도까지 올라가 있던 토출 배관도 {dis_after}도로 [식어|내려와] 압축기가 무리 없이 돌고 있었습니다."_s}));
        v.insert(u"dis_check_cv"_s,
                 choose(u"dis_check_cv"_s,
                        {u"압축기 쪽 배관 온도도 [재 보시더니|따로 재 보시더니] 너무 뜨겁다고 하셨어요."_s,
                         u"실외기 압축기에서 나오는 배관에도 온도계를 대 보시고는, 가스가 모자라 압축기가 [뜨겁게 돌고 있다고|과열돼 있다고] 하셨어요."_s,
                         u"압축기 쪽 온도도 봐 주셨는데, {dis_before}도나 나와서 정상보다 한참 [뜨겁다고|높다고] 하셨어요."_s}));
        v.insert(u"dis_result_cv"_s,
                 choose(u"dis_result_cv"_s,
                        {u"압축기 쪽 배관 온도도 작업 뒤에는 정상으로 내려왔다고 [알려 주셨어요|하셨어요]."_s,
                         u"{dis_before}도까지 올라갔던 압축기 쪽 배관도 {dis_after}도로 내려왔다고 [보여 주셨어요|알려 주셨어요]."_s,
                         u"압축기 쪽 온도도 다시 재 보시고 이제 정상이라고 [하셨어요|확인해 주셨어요]."_s}));
        v.insert(u"dis_before"_s, QString::number(dis_before));
        v.insert(u"dis_after"_s, QString::number(dis_after));
    }
    v.insert(u"leak_spot"_s, QString::fromUtf16(spot->where));
    // An outdoor-valve check asked for is told before the gauges go on; a leak at the valve
    // shows there first.
    if (has_any(a.work + a.request, {u"밸브"})) {
        const bool at_valve = job.leak && QStringView(spot->where).contains(u"밸브");
        v.insert(u"valve_check"_s,
                 at_valve ? u"[게이지를 물리기 전에|측정에 앞서] 실외기 서비스 밸브부터 살펴보니, 캡 둘레에 기름 자국이 [번져 있었습니다|배어 있었습니다]."_s
                          : u"[게이지를 물리기 전에|측정에 앞서] 실외기 서비스 밸브 두 개가 끝까지 열려 있는지, 캡 둘레에 기름 자국은 없는지부터 [확인했는데|살폈는데] 밸브 쪽은 [이상이 없었습니다|깨끗했습니다]."_s);
        v.insert(u"valve_check_cv"_s,
                 at_valve ? u"실외기 밸브 캡을 열어 보시더니 둘레에 기름 자국이 있다고 [하셨어요|짚어 주셨어요]."_s
                          : u"실외기 밸브 캡도 열어 보시고, 밸브 쪽은 새는 데 없이 [깨끗하다고 하셨어요|이상이 없다고 하셨어요]."_s);
    }
    QList<const char16_t *> fixes;
    for (const char16_t *f : spot->fixes)
        if (tool.isEmpty() || QStringView(f).contains(tool))
            fixes.append(f);
    if (fixes.isEmpty())
        fixes = spot->fixes;
    v.insert(u"leak_fix"_s, QString::fromUtf16(fixes.at(rng.index(fixes.size()))));
    v.insert(u"leak_brief"_s, QString::fromUtf16(spot->brief));
    // The repair as the customer saw it, with the tool brought along: "… 주셨어요".
    const QStringView brief(spot->brief);
    v.insert(u"fix_cv"_s, brief.contains(u"용접") ? u"새던 용접 자리를 은납으로 다시 때워"_s
                          : brief.contains(u"코어")  ? u"밸브 코어를 새것으로 바꿔"_s
                          : tool == u"토크렌치"_s   ? u"배관 끝을 새로 다듬고 토크렌치로 힘을 맞춰 다시 조여"_s
                          : tool == u"확관기"_s     ? u"배관 끝을 잘라 내고 확관기로 새로 벌려 다시 이어"_s
                                                    : u"배관 끝을 잘라 새로 다듬고 다시 조여"_s);
    // How the customer saw the leak looked for, before it is named: "… 보시더니".
    const QString reach_spot = QStringView(spot->where).startsWith(u"천장") ? u"천장 점검구를 열고 "_s
                             : QStringView(spot->where).startsWith(u"실외기 안쪽") ? u"실외기 커버를 열고 "_s
                                                                                    : QString();
    v.insert(u"search_cv"_s, reach_spot + pick_wording(detect_tag == DetTool
                                                           ? u"[누설 탐지기를 이음매마다 대 보시더니|탐지기를 들고 연결부를 하나씩 짚어 가시더니]"
                                                           : u"[연결부마다 비눗물을 발라 보시더니|이음매마다 비눗물을 묻혀 보시더니]",
                                                       rng));
    v.insert(u"mended"_s, QString::fromUtf16(spot->mended));
    v.insert(u"pipe_size"_s, QString::fromUtf16(pipe.size));
    v.insert(u"torque"_s, QString::number(rng.randint(pipe.torque_lo, pipe.torque_hi)));
    v.insert(u"microns"_s, QString::number(on_grid(rng, 250, 500, 50)));
    v.insert(u"n2"_s, QString::number(r22 ? rng.choice(QList<int>{20, 25}) : rng.choice(QList<int>{30, 35, 40})));
    v.insert(u"hold"_s, hold);
    v.insert(u"vac"_s, QString::number(vac));
    // "충분히" is earned only by a vacuum of half an hour or more.
    v.insert(u"vac_well"_s, vac >= 30 ? u"충분히 "_s : QString());
    const double nameplate_kg = on_grid(rng, kg_lo, kg_hi, 0.05);
    v.insert(u"nameplate"_s, kilograms(nameplate_kg));
    // A top-up is weighed on the scale to ten grams.
    // A shortage since installation is what the pipe beyond the factory charge's length needed:
    // about 20 g a metre on a wall unit's thin liquid line, more on larger units.
    const int per_m = unit_tag == UWall ? 20 : unit_tag == UStand ? 25 : unit_tag == UMulti ? 30 : 50;
    const int base_m = unit_tag == UWall ? 5 : 7;
    // A shortage felt from the first summer is one of five metres or more beyond the base.
    const int pipe_m = int(rng.randint(history_tag == HInstall ? base_m + 5 : 10, 18));
    int charge_g = int(on_grid(rng, 150, topup_hi, 10));
    const int pipe_extra_g = std::max(80, (pipe_m - base_m) * per_m / 10 * 10);
    if (history_tag == HInstall)
        charge_g = pipe_extra_g;
    // A recharge after recovery puts back the nameplate amount and what the pipe beyond its
    // base length takes, the same rule a shortage since installation is judged by.
    if (job.leak) {
        v.insert(u"pipe_extra"_s, QString::number(pipe_extra_g) + u"g"_s);
        // The whole recharge: the nameplate amount and the long pipe's share.
        v.insert(u"recharge"_s, kilograms(nameplate_kg + pipe_extra_g / 1000.0));
        v.insert(u"pipe_extra_line"_s,
                 choose(u"pipe_extra_line"_s,
                        // It follows a line that "넣었습니다/채웠습니다" already: its own verb differs.
                        {u"배관이 {pipe_m}m로 [긴 편이라|길어서], [기본 길이를 넘는 부분에 맞춰|기본 배관 길이를 넘는 몫으로] {pipe_extra}[을 보탰습니다|을 더했습니다|을 추가했습니다]."_s,
                         u"명판 용량은 기본 배관 길이를 기준으로 한 양이라, {pipe_m}m 배관에 맞춰 {pipe_extra}을 [더했습니다|보탰습니다]."_s,
                         u"[실내기까지 배관이 {pipe_m}m여서|배관을 {pipe_m}m 깔아 둔 자리라], 늘어난 길이 몫으로 {pipe_extra}만큼 [추가했습니다|더 보탰습니다]."_s,
                         u"여기에 배관 {pipe_m}m 가운데 기본 길이를 넘는 부분의 몫으로 {pipe_extra}을 [더했습니다|보탰습니다]."_s}));
    }
    v.insert(u"charge"_s, QString::number(charge_g) + u"g"_s);
    v.insert(u"pipe_m"_s, QString::number(pipe_m));
    v.insert(u"took"_s, took);
    // A job booked for under an hour has no half-hour test run.
    v.insert(u"run_min"_s, QString::number(short_time ? on_grid(rng, 10, 15, 5) : on_grid(rng, 15, 30, 5)));
    // A ladder stands against a low wall: the unit it reaches is on a low building.
    v.insert(u"top_floor"_s, QString::number(access_tag == ALadder && location_tag != LRoof
                                                 ? rng.randint(2, 3)
                                                 : site_tag == SFactory ? rng.randint(2, 4)
                                                 : rng.randint(site_tag == SHome ? 6 : 3, site_tag == SHome ? 25 : 12)));
    // Where the outdoor unit of a job reached through a ceiling hatch stands: the hatch is for
    // the pipes, the gauges still go on the outdoor unit.
    // A flat's outdoor unit hangs outside its wall; a shop's or an office's may stand on the ground.
    v.insert(u"ceil_out"_s, site_tag == SHome ? rng.choice(QStringList{u"베란다 밖 앵글 위"_s, u"뒤쪽 외벽 앵글 위"_s})
                                              : rng.choice(QStringList{u"건물 뒤편 받침대 위"_s, u"건물 옆 통로 바닥"_s,
                                                                       u"뒤쪽 외벽 앵글 위"_s}));
    v.insert(u"top_cause"_s, choose(u"top_cause"_s, history_tag == HInstall ? install_causes : slow_causes));
    // A service named for another kind of unit ("스탠드 에어컨 가스충전" on a two-in-one) is
    // told without the unit.
    QString job_words = _local_safe_text(a.job, u"에어컨 가스충전"_s);
    for (const QString &kind : {u"벽걸이"_s, u"스탠드"_s, u"시스템에어컨"_s, u"업소용"_s})
        if (job_words.contains(kind) && !unit.contains(kind))
            job_words = job_words.contains(u"냉매"_s) ? u"에어컨 냉매충전"_s : u"에어컨 가스충전"_s;
    // A repaired leak is a recharge, never told as a top-up.
    if (job.leak)
        job_words.replace(u"냉매 보충"_s, u"냉매충전"_s).replace(u"보충"_s, u"충전"_s);
    v.insert(u"job"_s, job_words);
    // A few values are themselves sentences with marks of the job.
    const QHash<QString, QString> plain = v;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.value().contains(u'{'))
            it.value() = fill_placeholders(it.value(), plain);
    return job;
}

} // namespace brevanta
