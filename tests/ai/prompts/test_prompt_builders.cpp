// Condition lines, hints, the four prompt-window texts and the leak clean-up.

#include "ai/prompts/chatgpt_prompts.h"
#include "ai/prompts/prompt_leakage.h"
#include "ai/prompts/prompt_parts.h"
#include "content/vocab.h"
#include "titles/prompt_direction.h"
#include "titles/title_style_rules.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// Checks the text builders behind the prompt windows, from the one-line condition summaries and
// the style and tone hint lookups up to the full, body, title and SEO prompts, and the clean-up
// that strips leaked sentences from a reply. sample_args fills every ContentArgs field with a
// distinct value, so each line of the 61-line full prompt can be checked by its index. Rows that
// depend on the drawn writing direction call _select_prompt_direction with the same fields and
// salt that the prompt builder receives. Their expected text then follows whichever direction the
// seed picks. Without a salt the builder reads the clock, so two builds can differ.
ContentArgs sample_args()
{
    ContentArgs a = default_content_args();
    a.job = u"에어컨가스충전"_s;
    a.typ = u"스탠드"_s;
    a.brand = u"LG"_s;
    a.envv = u"아파트"_s;
    a.symptom = u"찬바람이 약함"_s;
    a.request = u"냉매 점검"_s;
    a.refrigerant = u"R410A"_s;
    a.work = u"누설 점검 후 충전"_s;
    a.region = u"대전 동구"_s;
    a.company = u"시원설비"_s;
    a.phone = u"010-2222-3333"_s;
    a.length = u"중간"_s;
    a.style = u"사례형"_s;
    a.title_style = u"질문형"_s;
    a.tone = u"친근체"_s;
    a.lang = u"한국어"_s;
    a.timept = u"기사 작성"_s;
    a.workers = u"2인"_s;
    a.floor = u"베란다"_s;
    a.elev = u"엘리베이터 있음"_s;
    a.equip = u"매니폴드 게이지"_s;
    a.need_time = u"1시간"_s;
    a.cost = u"현장 확인 후 안내"_s;
    a.asopt = u"1개월"_s;
    return a;
}

// Two sentences that _remove_prompt_leakage strips wherever they appear; the leakage rows build
// their inputs from them.
const QString LEAK1 = u"실제 현장 후기를 읽는 느낌이 나도록 작업 전후 변화와 상담 과정을 자연스럽게 담았습니다."_s;
const QString LEAK11 = u"읽는 사람이 부담 없이 이해할 수 있는 안정적인 말투로 정리했습니다."_s;

} // namespace

class TestPromptBuilders : public QObject {
    Q_OBJECT
private slots:
    // Each field is rendered as "label:value, " in a fixed order, and the trailing comma and space
    // stay after the last entry.
    void conditions()
    {
        QCOMPARE(_build_write_cond(u"짧게"_s, u"광고형"_s, u"격식체"_s, u"한국어"_s, u"기사 작성"_s),
                 u"글 길이:짧게, 글 스타일:광고형, 말투:격식체, 언어:한국어, 시점:기사 작성, "_s);
        QCOMPARE(_build_detail_cond(u"1인"_s, u"1층"_s, u"쉬움"_s, u"게이지"_s, u"30분"_s, u"무료"_s, u"없음"_s),
                 u"작업 인원:1인, 실외기 상태:1층, 접근성:쉬움, 장비:게이지, 작업 시간:30분, 비용:무료, A/S:없음, "_s);
        // Empty values still produce every label and separator, so the condition line never
        // shrinks or disappears.
        QCOMPARE(_build_write_cond({}, {}, {}, {}, {}), u"글 길이:, 글 스타일:, 말투:, 언어:, 시점:, "_s);
    }

    // One table serves both lookups, and is_style chooses between _style_sentence and
    // _tone_sentence. An unknown style and an empty style return the same fallback hint. An
    // unknown tone such as the informal-speech value gets the tone fallback.
    void hints_data()
    {
        QTest::addColumn<bool>("is_style");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hint");
        QTest::addRow("style ad") << true << u"광고형"_s << u"신뢰감, 작업 완성도 강조, 검색 노출 친화"_s;
        QTest::addRow("style seo") << true << u"SEO정보형"_s << u"검색형 제목, 정보성 소제목, 설명형 문단, 지역 키워드 자연 반영"_s;
        QTest::addRow("style compare") << true << u"비교설명형"_s
                                       << u"정상과 이상, 단순 냉매 보충과 누설 점검, 압력 확인과 토출온도 확인을 비교 설명"_s;
        QTest::addRow("style ai") << true << u"AI혼합형"_s << u"정보형, 사례형, 문제해결형, 상담형 요소를 섞어 지루하지 않게 전개"_s;
        QTest::addRow("style other") << true << u"모르는형"_s << u"현장감, 자연스러운 문단 전개, 신뢰 중심"_s;
        QTest::addRow("style empty") << true << QString() << u"현장감, 자연스러운 문단 전개, 신뢰 중심"_s;
        QTest::addRow("tone formal") << false << u"격식체"_s << u"차분함, 신뢰감, 정중함"_s;
        QTest::addRow("tone expert") << false << u"전문가"_s << u"전문성, 절차 중심, 냉매 점검 기준 명확"_s;
        QTest::addRow("tone consult") << false << u"상담형"_s << u"상담하듯 설명, 질문에 답하는 흐름"_s;
        QTest::addRow("tone other") << false << u"반말"_s << u"안정적 말투, 이해 쉬움, 과장 없음"_s;
    }
    void hints()
    {
        QFETCH(bool, is_style);
        QFETCH(QString, value);
        QFETCH(QString, hint);
        QCOMPARE(is_style ? _style_sentence(value) : _tone_sentence(value), hint);
    }

    // The check compares each hint with the fallback text, so a style added to STYLES without its
    // own hint fails here, and QVERIFY2 prints its name.
    void every_vocabulary_style_has_a_hint()
    {
        // Every writing style the window offers has its own hint (none falls back).
        for (const QString &s : STYLES)
            QVERIFY2(_style_sentence(s) != u"현장감, 자연스러운 문단 전개, 신뢰 중심"_s, qPrintable(s));
    }

    void rule_block()
    {
        // Exactly seven lines and no trailing line break are expected. A block ending in '\n'
        // would split into eight parts with an empty last one, and both checks would fail.
        const QStringList lines = _naver_update_rule_block().split(u'\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(),
                 u"- 첫 문단은 평범한 인사나 업체 소개로 시작하지 말고, 고객이 겪는 증상/질문/상황 훅으로 시작합니다."_s);
        QCOMPARE(lines.last(),
                 u"- 금지: 무의미한 키워드 나열, 동일 이미지 설명 반복, '무조건 해결/100% 보장' 표현, 내용 없는 인사말, 본문과 무관한 소통 소재."_s);
    }

    // Indices are zero-based positions after splitting on '\n'. The direction is computed with
    // salt "fixed" and the same nine values the prompt builder takes, so the approach row (4) and
    // the avoid row (32) match the drawn direction.
    void full_prompt_lines_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("line");
        const ContentArgs a = sample_args();
        const PromptDirection d = _select_prompt_direction(a.style, a.region, a.brand, a.typ, a.symptom,
                                                           a.request, a.refrigerant, a.work, u"fixed"_s);
        QTest::addRow("first") << 0 << u"아래 조건을 모두 반영해서 한국어 카페 글 1개를 작성해줘."_s;
        QTest::addRow("blank") << 1 << QString();
        // The approach line joins the direction's name in quotes with its goal.
        QTest::addRow("approach") << 4 << u"- 이번 글의 기본 접근법은 '"_s + d.name + u"'이며, "_s + d.goal;
        QTest::addRow("info first") << 8 << u"- 업무: 에어컨가스충전"_s;
        QTest::addRow("phone") << 18 << u"- 문의전화: 010-2222-3333"_s;
        // This row is the _build_detail_cond output for the sample's workers, floor, elevator,
        // equipment, time, cost and A/S values, in that order.
        QTest::addRow("detail") << 21
                                << u"작업 인원:2인, 실외기 상태:베란다, 접근성:엘리베이터 있음, 장비:매니폴드 게이지, 작업 시간:1시간, 비용:현장 확인 후 안내, A/S:1개월, "_s;
        QTest::addRow("write cond") << 24 << u"글 길이:중간, 글 스타일:사례형, 말투:친근체, 언어:한국어, 시점:기사 작성, "_s;
        QTest::addRow("title style") << 25 << u"- 제목 형식: 질문형"_s;
        QTest::addRow("title rule") << 26 << u"- 제목 규칙: "_s + _title_style_prompt(u"질문형"_s);
        // The style and tone hint rows carry the hints for the sample's case-study style and
        // friendly tone, not the fallbacks.
        QTest::addRow("style hint") << 27 << u"- 스타일 반영 방향: 문의부터 방문, 점검, 작업, 마무리까지 실제 사례처럼 서술"_s;
        QTest::addRow("tone hint") << 28 << u"- 말투 반영 방향: 부담 없음, 쉬운 표현, 편안한 설명"_s;
        QTest::addRow("avoid") << 32 << u"- 이번 글 주의사항: "_s + d.avoid;
        QTest::addRow("rules head") << 34 << u"[네이버 업데이트 반영 원칙]"_s;
        QTest::addRow("must head") << 43 << u"[반드시 지킬 사항]"_s;
        // Rule 2 embeds the full region string verbatim, with the shortened forms it forbids given
        // as examples.
        QTest::addRow("rule 2") << 45
                                << u"2. 제목은 너무 길지 않게 만들되, 선택된 지역명 전체('대전 동구')를 제목 앞부분에 그대로 넣어줘. 예: '대전 동구'를 '동구'나 '동'으로 줄이지 말 것."_s;
        // Rule 11 embeds the sample's company and phone in the required closing-line format.
        QTest::addRow("rule 11") << 54 << u"11. 마지막 줄에는 반드시 '업체명: 시원설비, 문의전화: 010-2222-3333' 형식으로 넣어줘."_s;
        QTest::addRow("rule 12") << 55 << u"12. 옵션 값은 문장 속 자연스러운 말로 풀어 쓰고, 옵션 이름을 따옴표나 빗금(/)으로 붙여 넣지 마. 선택한 냉매 말고 다른 냉매, 작업 인원보다 많은 사람, 현장 종류와 다른 장소, 접근성이 양호한 현장의 사다리나 고소 작업은 쓰지 마."_s;
        QTest::addRow("rule 13") << 56 << u"13. 출력 형식은 아래처럼 맞춰줘."_s;
        QTest::addRow("title fmt") << 58 << u"제목: ..."_s;
        QTest::addRow("body fmt") << 60 << u"본문: ..."_s;
    }
    void full_prompt_lines()
    {
        QFETCH(int, index);
        QFETCH(QString, line);
        // The prompt is rebuilt for every row, and the salt keeps it identical across rows.
        const QString text = build_user_chatgpt_prompt(sample_args(), u"fixed"_s);
        const QStringList lines = text.split(u'\n');
        // 61 lines means the last index is 60. The endsWith check shows there is no trailing line
        // break after the body format line.
        QCOMPARE(lines.size(), 61);
        QCOMPARE(lines.at(index), line);
        QVERIFY(text.endsWith(u"본문: ..."_s));
    }

    // Uses salt "s" for both the prompt and the expected direction, so the direction lines (4, 5
    // and 32) agree.
    void body_prompt_lines()
    {
        const ContentArgs a = sample_args();
        const PromptDirection d = _select_prompt_direction(a.style, a.region, a.brand, a.typ, a.symptom,
                                                           a.request, a.refrigerant, a.work, u"s"_s);
        const QString text = build_user_chatgpt_body_prompt(a, u"s"_s);
        const QStringList l = text.split(u'\n');
        QCOMPARE(l.at(0), u"아래 조건을 모두 반영해서 한국어 카페 본문만 작성해줘."_s);
        QCOMPARE(l.at(3), u"- 에어컨 가스충전/냉매충전 관련 현장형 설명 글 작성"_s);
        QCOMPARE(l.at(4), u"- 이번 글 방향: "_s + d.name);
        QCOMPARE(l.at(5), u"- "_s + d.goal);
        QCOMPARE(l.at(23), u"[작성 조건]"_s);
        QCOMPARE(l.at(27), u"- 제목은 쓰지 말고 본문만 작성"_s);
        QCOMPARE(l.at(28), u"- 최소 5~7문단 이상으로 자연스럽게 연결"_s);
        QCOMPARE(l.at(32), u"- 주의사항: "_s + d.avoid);
        QCOMPARE(l.at(43), u"[반드시 지킬 사항]"_s);
        QCOMPARE(l.at(49), u"6. 마지막 줄에는 반드시 '업체명: 시원설비, 문의전화: 010-2222-3333' 형식으로 넣어줘."_s);
        // Only the start of rule 7 is pinned; the rest mirrors rule 12 of the full prompt.
        QVERIFY(l.at(50).startsWith(u"7. 옵션 값은 문장 속 자연스러운 말로"_s));
        QCOMPARE(l.at(51), QString());
        // mid(52) holding exactly these two entries proves the body prompt has 54 lines and
        // nothing follows the output format.
        QCOMPARE(l.mid(52), (QStringList{u"[출력 형식]"_s, u"본문만 출력해줘."_s}));
    }

    // The title style is switched to the impact style to show that the rule line follows the
    // field, not the sample's question style. The title prompt takes no salt and draws no
    // direction. It also lists only the core fields up to the region, so the sample's company and
    // phone are absent.
    void title_prompt_exact()
    {
        ContentArgs a = sample_args();
        a.title_style = u"임팩트형"_s;
        // Entries are joined with '\n' and no line break is added after the last one, so the
        // expected text has no trailing newline.
        const QString expected = QStringList{
            u"아래 조건을 반영해서 한국어 카페 제목만 12개 작성해줘."_s, QString(), u"[핵심 정보]"_s,
            u"- 업무: 에어컨가스충전"_s, u"- 종류: 스탠드"_s, u"- 브랜드: LG"_s, u"- 현장 환경: 아파트"_s,
            u"- 증상: 찬바람이 약함"_s, u"- 고객 요청: 냉매 점검"_s, u"- 냉매 점검 방식: R410A"_s,
            u"- 실제 작업: 누설 점검 후 충전"_s, u"- 지역: 대전 동구"_s, QString(), u"[제목 작성 규칙]"_s,
            u"- 제목 형식: 임팩트형"_s, u"- 제목 규칙: "_s + _title_style_prompt(u"임팩트형"_s),
            u"- 지역 키워드는 앞부분에 배치"_s, u"- 검색형 키워드를 살리고, 불필요한 조사와 장황한 설명 제거"_s,
            u"- 18~55자 안팎의 짧고 강한 제목 우선"_s, u"- 서로 비슷한 제목만 반복하지 말고 패턴을 다양하게 구성"_s,
            u"- '작업 이야기', '안내드립니다', '현장 후기' 같은 문구는 쓰지 마"_s, QString(), u"[출력 형식]"_s,
            u"번호만 붙여서 제목 12개를 한 줄씩 출력해줘. 본문은 쓰지 마."_s}
                                     .join(u'\n');
        QCOMPARE(build_user_chatgpt_title_prompt(a), expected);
    }

    void seo_prompt_shape()
    {
        // Only anchored fragments are checked: the opening, the end of the core info block, item 7
        // of the request list and the rule tail.
        const QString text = build_user_chatgpt_seo_prompt(sample_args());
        QVERIFY(text.startsWith(u"아래 조건을 바탕으로 네이버 카페용 SEO 세트를 작성해줘.\n\n[핵심 정보]\n- 업무: 에어컨가스충전\n"_s));
        QVERIFY(text.contains(u"- 지역: 대전 동구\n\n[작성 요청]\n1. 검색형 짧은 제목 10개\n"_s));
        // The SEO prompt carries no company label even though the sample sets a company.
        QVERIFY(!text.contains(u"업체명"_s));
        QVERIFY(text.contains(u"7. 네이버 업데이트형 본문 설계안 3개(도입훅/한눈요약/과정/사진맥락/댓글질문 포함)\n\n[규칙]\n"_s));
        // Unlike the other three prompts, the SEO text ends with a line break.
        QVERIFY(text.endsWith(u"- 과장 광고성 표현 금지\n- 출력은 항목별로 구분해서 정리\n"_s));
    }

    void prompts_without_salt_follow_the_clock()
    {
        // Opened twice with the same options the window may show another direction.
        QSet<QString> seen;
        // The loop stops as soon as two different approach lines (index 4) have been seen, so it
        // runs 40 builds only when the clock keeps yielding the same direction.
        for (int i = 0; i < 40 && seen.size() < 2; ++i)
            seen.insert(build_user_chatgpt_prompt(sample_args()).split(u'\n').at(4));
        QVERIFY(seen.size() >= 2);
    }

    // The rows fix these rules. Listed phrases vanish wherever they are, and runs of spaces shrink
    // to one. The whole text is trimmed, including ideographic and no-break spaces. Three or more
    // line breaks collapse to two, and a line holding only whitespace counts as a break. Tabs
    // inside a line stay.
    void leakage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty") << QString() << QString();
        // Input made only of phrases, spaces and a line break reduces to an empty string.
        QTest::addRow("only phrases") << LEAK1 + u" "_s + LEAK11 + u"\n"_s + LEAK1 << QString();
        // Removing the phrase leaves two spaces between the sentences, and squeezing turns them
        // into one.
        QTest::addRow("inside paragraph") << u"첫 문장입니다. "_s + LEAK1 + u" 다음 문장입니다."_s
                                          << u"첫 문장입니다. 다음 문장입니다."_s;
        QTest::addRow("three blank lines") << u"가\n\n\n\n나"_s << u"가\n\n나"_s;
        QTest::addRow("two line breaks kept") << u"가\n\n나"_s << u"가\n\n나"_s;
        QTest::addRow("whitespace between breaks") << u"가\n  \n\t\n나"_s << u"가\n\n나"_s;
        // The two spaces after the last break become one space, not nothing, so the indent
        // survives in reduced form.
        QTest::addRow("indent after last break kept") << u"가\n\n\n  나"_s << u"가\n\n 나"_s;
        // A phrase on its own line leaves its two surrounding line breaks, which yields one blank
        // line between the paragraphs.
        QTest::addRow("phrase line removed") << u"문단 하나\n"_s + LEAK11 + u"\n문단 둘"_s
                                             << u"문단 하나\n\n문단 둘"_s;
        QTest::addRow("tabs stay") << u"가\t\t나"_s << u"가\t\t나"_s;
        QTest::addRow("spaces squeezed") << u"  가   나  "_s << u"가 나"_s;
        QTest::addRow("unicode ws trimmed") << u"\u3000가\u00a0"_s << u"가"_s;
    }
    void leakage()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(_remove_prompt_leakage(input), expected);
    }

    void leak_phrases_all_removed()
    {
        const QStringList &phrases = prompt_leak_phrases();
        // Exactly eleven phrases are expected. Each one is wrapped in text so the check also shows
        // that the neighbours are rejoined by a single space.
        QCOMPARE(phrases.size(), 11);
        for (const QString &p : phrases)
            QCOMPARE(_remove_prompt_leakage(u"앞 "_s + p + u" 뒤"_s), u"앞 뒤"_s);
    }
};

QTEST_GUILESS_MAIN(TestPromptBuilders)
#include "test_prompt_builders.moc"
