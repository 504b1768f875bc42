// Title style rules and the writing-direction draw.

#include "common/random.h"
#include "content/region_names.h"
#include "titles/prompt_direction.h"
#include "titles/title_style_rules.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// Checks that each title style gets its own opening text, with unknown and empty styles falling
// back to the basic text, and that every text ends once with the shared keyword sentence. It also
// checks how prompt_directions_for_style reorders the eight base directions, putting a style's
// preferred three first. _select_prompt_direction joins the style, the seven content fields, the
// salt and a fixed tag with '|', hashes the result with _stable_index over 8 and takes that slot
// of the style's ordering. Without a salt, the reading of the clock installed by set_clock fills
// the salt's slot, so a FixedClock makes the draw reproducible.
const QString ENDING =
    u" 제목 핵심 키워드는 '에어컨가스충전', '에어컨냉매충전', '냉방점검', '냉매누설점검', '토출온도확인' 중 문맥에 맞게 선택하고, 동일 키워드만 반복 고정하지 마세요."_s;

// Reduces directions to their names so orderings compare as plain string lists.
QStringList names(const QList<PromptDirection> &ds)
{
    QStringList out;
    for (const auto &d : ds)
        out << d.name;
    return out;
}

// The default order, which prompt_directions itself uses, since styles without preferences expect
// exactly this list.
const QStringList BASE = {u"현장상담형"_s, u"원인추적형"_s, u"작업과정형"_s, u"전후비교형"_s,
                          u"사례기록형"_s, u"정보가이드형"_s, u"비교설명형"_s, u"문제해결형"_s};

} // namespace

class TestWritingDirections : public QObject {
    Q_OBJECT
private slots:
    // Only prefixes are pinned. The AI-mix text is the one that opens with a different particle
    // ("제목을" instead of "제목은").
    void title_style_prompt_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("starts_with");
        QTest::addRow("hooking") << u"후킹형"_s << u"제목은 지역 키워드를 앞에 두되, 매번 같은 뼈대를"_s;
        QTest::addRow("search short") << u"검색형짧은형"_s << u"제목은 검색어처럼 짧고 강하게 작성하세요."_s;
        QTest::addRow("search+hook") << u"검색+후킹형"_s << u"제목은 검색형 압축 제목과 짧은 후킹 요소를"_s;
        QTest::addRow("brand+symptom") << u"브랜드+증상형"_s << u"제목은 지역 키워드 뒤에 브랜드와"_s;
        QTest::addRow("region+question") << u"지역+질문형"_s << u"제목은 지역 키워드와 상세지역을 먼저"_s;
        QTest::addRow("diversity") << u"다양성강화형"_s << u"제목은 같은 문장뼈대를 반복하지 말고, 지역앞세움"_s;
        QTest::addRow("ai mix") << u"AI혼합형"_s << u"제목을 만들기 전에 내부적으로 최소 8개"_s;
        QTest::addRow("basic") << u"기본형"_s << u"제목은 자연스럽고 안정적인 정보형 제목으로"_s;
        QTest::addRow("region keyword") << u"지역키워드형"_s << u"제목 첫머리에 지역 검색 키워드를 붙이세요."_s;
        QTest::addRow("question") << u"질문형"_s << u"제목 앞부분은 지역 검색 키워드로 시작하고"_s;
        QTest::addRow("impact") << u"임팩트형"_s << u"제목 앞부분은 지역 키워드를 두고, 뒤에는"_s;
        QTest::addRow("brand") << u"브랜드강조형"_s << u"제목에 브랜드와 제품 유형을 눈에 띄게"_s;
        QTest::addRow("unknown") << u"없는형"_s << u"제목은 자연스럽고 안정적인 정보형 제목으로"_s;
        QTest::addRow("empty") << QString() << u"제목은 자연스럽고 안정적인 정보형 제목으로"_s;
    }
    void title_style_prompt()
    {
        QFETCH(QString, style);
        QFETCH(QString, starts_with);
        const QString text = _title_style_prompt(style);
        QVERIFY2(text.startsWith(starts_with), qPrintable(text));
        QVERIFY(text.endsWith(ENDING));
        QVERIFY(text.endsWith(u"동일 키워드만 반복 고정하지 마세요."_s));
        // The ending is appended once, right after the paragraph's own full stop.
        QCOMPARE(text.count(ENDING), 1);
        // After chopping off ENDING the rest must end with a full stop. The basic text, for
        // example, ends with "담으세요." and ENDING begins with a space.
        QVERIFY(text.chopped(ENDING.size()).endsWith(u'.'));
    }

    void title_style_prompt_exact()
    {
        QCOMPARE(_title_style_prompt(u"기본형"_s),
                 u"제목은 자연스럽고 안정적인 정보형 제목으로 작성하세요. 길게 늘어놓지 말고 핵심 가스충전/냉매점검 작업만 담으세요."_s
                     + ENDING);
        // Any unknown style name gives exactly the basic text, not an empty string.
        QCOMPARE(_title_style_prompt(u"nope"_s), _title_style_prompt(u"기본형"_s));
    }

    void direction_order_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("expected");
        // with_rest appends the BASE names not already in head, in BASE order. For the case style,
        // head is case record, field consultation and before-after, and the rest is cause tracing,
        // work process, info guide, comparison and problem solving, eight in all.
        auto with_rest = [](QStringList head) {
            for (const auto &n : BASE)
                if (!head.contains(n))
                    head << n;
            return head;
        };
        QTest::addRow("case") << u"사례형"_s << with_rest({u"사례기록형"_s, u"현장상담형"_s, u"전후비교형"_s});
        QTest::addRow("review") << u"후기형"_s << with_rest({u"전후비교형"_s, u"사례기록형"_s, u"현장상담형"_s});
        QTest::addRow("problem") << u"문제해결형"_s << with_rest({u"문제해결형"_s, u"원인추적형"_s, u"비교설명형"_s});
        QTest::addRow("guide") << u"가이드형"_s << with_rest({u"정보가이드형"_s, u"원인추적형"_s, u"작업과정형"_s});
        QTest::addRow("faq") << u"FAQ형"_s << with_rest({u"정보가이드형"_s, u"비교설명형"_s, u"원인추적형"_s});
        QTest::addRow("compare") << u"비교설명형"_s << with_rest({u"비교설명형"_s, u"원인추적형"_s, u"정보가이드형"_s});
        QTest::addRow("column") << u"칼럼형"_s << with_rest({u"원인추적형"_s, u"정보가이드형"_s, u"비교설명형"_s});
        QTest::addRow("seo") << u"SEO정보형"_s << with_rest({u"정보가이드형"_s, u"작업과정형"_s, u"현장상담형"_s});
        // The AI-mix order is a full fixed list rather than head plus rest: the info guide moves
        // from sixth place to last.
        QTest::addRow("ai mix") << u"AI혼합형"_s
                                << QStringList{u"현장상담형"_s, u"원인추적형"_s, u"작업과정형"_s, u"전후비교형"_s,
                                               u"사례기록형"_s, u"비교설명형"_s, u"문제해결형"_s, u"정보가이드형"_s};
        // Styles without preferences, including unknown ones, keep BASE unchanged.
        QTest::addRow("ad") << u"광고형"_s << BASE;
        QTest::addRow("info") << u"정보형"_s << BASE;
        QTest::addRow("consult") << u"상담유도형"_s << BASE;
        QTest::addRow("unknown") << u"기타"_s << BASE;
    }
    void direction_order()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, expected);
        QCOMPARE(names(prompt_directions_for_style(style)), expected);
    }

    void direction_fields()
    {
        const auto &ds = prompt_directions();
        // Exactly eight directions exist. The first holds the consultation-flow goal and flow, and
        // the last holds the caution against overly firm diagnoses.
        QCOMPARE(ds.size(), 8);
        const PromptDirection &first = ds.first();
        QCOMPARE(first.goal, u"고객이 어떤 불편을 느껴 문의했는지와 상담 과정, 현장 도착 후 설명 흐름이 살아 있는 글"_s);
        QCOMPARE(first.flow,
                 u"문의 배경 → 방문 후 1차 확인 → 왜 무리하게 바로 충전하지 않았는지 설명 → 냉매 점검 포인트 → 실제 작업 → 마무리 안내"_s);
        QCOMPARE(ds.last().avoid, u"원인 진단을 지나치게 단정적으로 쓰지 마세요."_s);
        for (const auto &d : ds) {
            QVERIFY(!d.goal.isEmpty() && !d.opening.isEmpty() && !d.flow.isEmpty());
            QVERIFY(!d.focus.isEmpty() && !d.avoid.isEmpty());
            // Each flow is a chain of steps separated by " → ", so a flow with a single step
            // fails.
            QVERIFY(d.flow.contains(u" → "_s));
        }
    }

    void select_direction_with_salt_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("salt");
        QTest::addRow("no preferences") << u"광고형"_s << u"salt-1"_s;
        QTest::addRow("no preferences 2") << u"정보형"_s << u"다른 소금"_s;
        QTest::addRow("preferences") << u"사례형"_s << u"salt-1"_s;
        // A salt that contains '|' is joined unescaped, and the expected seed below is built the
        // same way.
        QTest::addRow("ai mix") << u"AI혼합형"_s << u"x|y"_s;
    }
    void select_direction_with_salt()
    {
        QFETCH(QString, style);
        QFETCH(QString, salt);
        const QString region = u"대전 동구"_s, brand = u"삼성"_s, typ = u"벽걸이"_s,
                      symptom = u"찬바람 약함"_s, request = u"점검"_s, refr = u"R32"_s,
                      work = u"충전"_s;
        const PromptDirection a =
            _select_prompt_direction(style, region, brand, typ, symptom, request, refr, work, salt);
        const PromptDirection b =
            _select_prompt_direction(style, region, brand, typ, symptom, request, refr, work, salt);
        // With a salt the draw is deterministic: the same inputs give the same direction.
        QCOMPARE(a, b);
        // Ten parts joined by '|', ending in the fixed tag "prompt-direction-v2"; changing any
        // part can change the pick.
        const QString seed = QStringList{style, region, brand, typ, symptom, request, refr, work,
                                         salt, u"prompt-direction-v2"_s}
                                 .join(u'|');
        const auto ordered = prompt_directions_for_style(style);
        // The index selects from the style's own ordering, not from prompt_directions, so
        // preferred directions sit at different slots.
        QCOMPARE(a, ordered.at(_stable_index(seed, 8)));
    }

    void select_direction_without_salt_follows_clock()
    {
        // The clock's reading is used as its decimal digits in the seed, as the string below
        // shows.
        FixedClock fixed(1'700'000'000'123'456'789LL);
        set_clock(&fixed);
        const auto pick = [] {
            return _select_prompt_direction(u"광고형"_s, u"서울 강남구"_s, QString(), QString(),
                                            QString(), QString(), QString(), QString());
        };
        // Brand through work are empty, so seven '|' separate the region from the clock digits
        // that take the salt's slot.
        const QString seed = u"광고형|서울 강남구|||||||1700000000123456789|prompt-direction-v2"_s;
        // prompt_directions can be indexed directly because the ad style's ordering equals the
        // base order.
        QCOMPARE(pick(), prompt_directions().at(_stable_index(seed, 8)));
        QSet<QString> seen;
        for (int i = 0; i < 20; ++i) {
            seen.insert(pick().name);
            // A one-microsecond step changes the clock digits and so the seed, which is why 20
            // picks must show more than one name.
            fixed.advance_s(0.000001);
        }
        // Puts the real clock back before the final check so later tests do not see the fixed one.
        set_clock(nullptr);
        QVERIFY(seen.size() > 1);
    }
};

QTEST_GUILESS_MAIN(TestWritingDirections)
#include "test_writing_directions.moc"
