// The finishing pass: contact and promise cleaning, reused titles, repeated paragraphs,
// keyword overuse, the warning list, and the recent-region filter.

#include "quality/contact_cleaning.h"
#include "quality/content_finishing.h"
#include "quality/penalties.h"

#include "common/text.h"

#include <QtTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// REGION and JOB are the region and job passed to every finishing and title call below.
const QString REGION = u"경기도 수원시 권선동"_s;
const QString JOB = u"에어컨 가스충전"_s;

// Fills the finalize call with fixed detail strings, company name, phone and salt. The fixed salt
// keeps title replacements reproducible, and max_title_len defaults to 48 code points.
FinishedContent finish(const QString &title, const QString &body, const QStringList &recent_titles = {},
                       const QStringList &recent_openings = {}, const QStringList &recent_bodies = {},
                       int max_title_len = 48)
{
    return _finalize_quality_content(title, body, REGION, JOB, u"삼성"_s, u"벽걸이"_s, u"아파트"_s,
                                     u"냉방 약함"_s, u"점검 요청"_s, u"냉매 보충"_s, u"예시설비"_s,
                                     u"010-1111-2222"_s, recent_titles, recent_openings, recent_bodies,
                                     max_title_len, u"salt-1"_s);
}

// Builds a paragraph of exactly n copies of one character, so the length thresholds can be hit
// exactly.
QString paragraph(int n, QChar fill)
{
    return QString(n, fill);
}

} // namespace

class TestContentFinishing final : public QObject {
    Q_OBJECT

private slots:
    void contact_cleaning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("expected");
        // Lines made up of a contact label are dropped whole, with either an ASCII or a full-width
        // colon. Each dropped line leaves an empty line, and break runs then collapse to one blank
        // line.
        QTest::addRow("label lines, both colons")
            << u"본문 첫 줄\n연락처 : 010-2222-3333\n업체명：예시설비\n마지막 줄"_s << QString() << QString()
            << u"본문 첫 줄\n\n마지막 줄"_s;
        // An indented label line between blank lines disappears, and the blank lines around it
        // collapse to one.
        QTest::addRow("indented label line over empty lines")
            << u"첫 줄\n\n  \n  카카오톡: abc\n끝"_s << QString() << QString() << u"첫 줄\n\n끝"_s;
        // A label in the middle of a line cuts from the label to the end of the line. The text
        // before it is kept, trailing space included.
        QTest::addRow("label phrase to end of line")
            << u"문의는 연락처: 02 123 4567 로\n다음 줄"_s << QString() << QString() << u"문의는 \n다음 줄"_s;
        // A label line with nothing after the colon goes together with its line break.
        QTest::addRow("bare label line removed")
            << u"대표번호:\n본문"_s << QString() << QString() << u"본문"_s;
        // A label ending its line with a colon also takes the whole next line.
        QTest::addRow("label phrase reaches over a line break")
            << u"문의 연락처:\n010 남김\n끝"_s << QString() << QString() << u"문의 \n끝"_s;
        // At the very end of the text, with nothing following the colon, the label stays.
        QTest::addRow("label phrase with nothing after the colon stays")
            << u"본문 문의 연락처:"_s << QString() << QString() << u"본문 문의 연락처:"_s;
        // Grouped numbers such as 4-4, 3.3.4 or 4 4 are removed along with one blank beside them.
        // A single 9-digit run with no separators stays.
        QTest::addRow("free-standing numbers")
            << u"예약 1234-5678 가능, 031.123.4567 또는 2024 1234 그리고 123456789"_s << QString() << QString()
            << u"예약 가능, 또는 그리고 123456789"_s;
        QTest::addRow("mobile number with area code and blanks")
            << u"전화 010 3333 4444 주세요"_s << QString() << QString() << u"전화 주세요"_s;
        // Full-width digits are matched like ASCII digits.
        QTest::addRow("full-width digits are digits")
            << u"번호 １２３４-５６７８ 끝"_s << QString() << QString() << u"번호 끝"_s;
        // Digits above U+FFFF are matched too, so the scan works on code points and not on UTF-16
        // units.
        QTest::addRow("digits outside the BMP are digits")
            << u"번호 \U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2\U0001D7D3\U0001D7D4\U0001D7D5\U0001D7D6 끝"_s
            << QString() << QString() << u"번호 끝"_s;
        // The given phone is trimmed, then removed both as written and as bare digits without
        // hyphens.
        QTest::addRow("given phone, also as bare digits")
            << u"전화 010-1111-2222 또는 01011112222 로"_s << QString() << u" 010-1111-2222 "_s
            << u"전화 또는 로"_s;
        // A two-character company name is left alone. A three-character one is removed anywhere,
        // even inside a longer word (the last word keeps only its final character).
        QTest::addRow("two-character company stays")
            << u"예시 에어컨"_s << u"예시"_s << QString() << u"예시 에어컨"_s;
        QTest::addRow("three-character company removed everywhere")
            << u"예시설 에어컨, 예시설점"_s << u"예시설"_s << QString() << u"에어컨, 점"_s;
        // The first two phrases are swapped for fixed softer wording. The third phrase is left as
        // it is.
        QTest::addRow("forbidden promises")
            << u"100% 보장 그리고 전국 최저가, 100% 해결"_s << QString() << QString()
            << u"꼼꼼히 확인 그리고 합리적인 기준, 100% 해결"_s;
        // Tab and space runs become one space, and break runs become one blank line. Leading and
        // trailing blanks and commas are stripped.
        QTest::addRow("blank runs and break runs, ends stripped")
            << u" ,첫\t\t줄  끝\n\n \n\n둘째,\n"_s << QString() << QString() << u"첫 줄 끝\n\n둘째"_s;
        // The scans that skip the run patterns must see every run the patterns see.
        QTest::addRow("break run of bare breaks")
            << u"첫\n\n\n\n둘째"_s << QString() << QString() << u"첫\n\n둘째"_s;
        // The wide space, the no-break space and the CR all count as blanks inside a break run.
        QTest::addRow("break run through wide and no-break blanks")
            << u"첫\n\u3000\n\u00A0\r\n둘째"_s << QString() << QString() << u"첫\n\n둘째"_s;
        QTest::addRow("blank then tab is a blank run")
            << u"첫 \t줄"_s << QString() << QString() << u"첫 줄"_s;
        QTest::addRow("two breaks and short digit groups stay")
            << u"첫\n\n둘째 123 456 789"_s << QString() << QString() << u"첫\n\n둘째 123 456 789"_s;
    }
    void contact_cleaning()
    {
        QFETCH(QString, text);
        QFETCH(QString, company);
        QFETCH(QString, phone);
        QFETCH(QString, expected);
        QCOMPARE(_remove_forbidden_contact_company(text, company, phone), expected);
    }

    void dedupe_paragraphs_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("warnings");
        // The paragraph is 30 code points long, long enough to be removed as a repeat.
        const QString p30 = u"에어컨 가스충전 후 냉방이 다시 시원해졌습니다 정말로요"_s;
        // A "\n \n" separator still splits paragraphs. Three copies leave one, and the warning
        // counts the 2 removed.
        QTest::addRow("three identical paragraphs")
            << (p30 + u"\n\n"_s + p30 + u"\n \n"_s + p30) << p30
            << QStringList{u"본문에서 반복 문단 2개를 자동 정리했습니다."_s};
        const QString p19 = paragraph(19, u'가');
        // Repeats 19 code points long are below the length that gets checked, so all three stay
        // and no warning is given.
        QTest::addRow("short paragraphs always kept")
            << (p19 + u"\n\n"_s + p19 + u"\n\n"_s + p19) << (p19 + u"\n\n"_s + p19 + u"\n\n"_s + p19) << QStringList{};
        // A lone paragraph is only trimmed at its ends. Inner indentation and single line breaks
        // stay.
        QTest::addRow("one paragraph untouched") << u"  첫 줄\n   둘째 줄  \n"_s << u"첫 줄\n   둘째 줄"_s << QStringList{};
        QTest::addRow("separators normalised") << u" 하나 \n \n\n\n 둘 "_s << u"하나\n\n둘"_s << QStringList{};
        // Whitespace-only input gives empty text and no warnings.
        QTest::addRow("empty") << u" \n "_s << QString() << QStringList{};
    }
    void dedupe_paragraphs()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QFETCH(QStringList, warnings);
        const TextWithWarnings r = _dedupe_repetitive_paragraphs(body);
        QCOMPARE(r.text, expected);
        QCOMPARE(r.warnings, warnings);
    }

    // The first paragraph is followed by eight distinct 25-character fillers, each made of a
    // different character, and then repeated. Repeats are compared only against the last eight
    // kept paragraphs, so the text comes back unchanged.
    void repeats_only_against_last_eight_kept()
    {
        const QString repeated = u"에어컨 가스충전 후 냉방이 다시 시원해졌습니다 정말로요"_s;
        QStringList parts{repeated};
        for (int k = 0; k < 8; ++k)
            parts.append(paragraph(25, QChar(char16_t(0xB098 + k * 40))));
        parts.append(repeated); // nine kept paragraphs back: not compared any more
        const TextWithWarnings r = _dedupe_repetitive_paragraphs(parts.join(u"\n\n"_s));
        QCOMPARE(r.text, parts.join(u"\n\n"_s));
        QVERIFY(r.warnings.isEmpty());
    }

    void reused_title_is_replaced()
    {
        const QStringList recent{u"수원 권선동 에어컨가스충전 냉방 약함 점검 후기"_s};
        // The title differs from the recent one only in punctuation and spacing, which still
        // counts as reuse.
        const TextWithWarnings r = _avoid_reused_title(u"수원 권선동, 에어컨가스충전 냉방약함 점검 후기!"_s, recent,
                                                       REGION, JOB, u"삼성"_s, u"벽걸이"_s, u"아파트"_s,
                                                       u"냉방 약함"_s, u"점검 요청"_s, u"냉매 보충"_s, 48,
                                                       QString(), QString(), u"salt-1"_s);
        QCOMPARE(r.warnings, QStringList{u"최근 사용 제목과 같거나 매우 유사해 제목 후보를 교체했습니다."_s});
        QVERIFY(!r.text.isEmpty());
        // The replacement must stay within the 48-code-point limit and score below 0.94 against
        // the recent titles.
        QVERIFY(cp_len(r.text) <= 48);
        QVERIFY(_title_reuse_score(r.text, recent) < 0.94);

        // A new title is only tidied: it is trimmed, the bracketed tag is removed and the double
        // blank collapses. No warning is added.
        const TextWithWarnings fresh = _avoid_reused_title(u"  오산 궐동 [후기] 냉매 보충  "_s, recent, REGION, JOB,
                                                           QString(), QString(), QString(), QString(), QString(),
                                                           QString(), 48);
        QCOMPARE(fresh.text, u"오산 궐동 냉매 보충"_s);
        QVERIFY(fresh.warnings.isEmpty());
    }

    void unique_title_variant()
    {
        // The suffixes are tried in the order listed in `all` further down.
        const QString title = u"수원 에어컨가스충전 냉방 점검 후기"_s;
        // The first suffix is taken when it makes the title new enough.
        QCOMPARE(_make_unique_title_variant(title, {u"전혀 다른 제목"_s}), u"수원 에어컨가스충전 냉방 점검 후기 현장확인"_s);
        // A reused variant moves on to the next suffix.
        QCOMPARE(_make_unique_title_variant(title, {u"수원 에어컨가스충전 냉방 점검 후기 현장확인"_s}),
                 u"수원 에어컨가스충전 냉방 점검 후기 작업기준"_s);
        // The stem is cut so the suffix fits, with trim characters removed from the cut.
        QCOMPARE(_make_unique_title_variant(u"가나다라마바사아, 자차카타"_s, {}, 14), u"가나다라마바사아 현장확인"_s);
        // Nothing qualifies: the trimmed title.
        const QString tiny = u"에어컨"_s;
        // Every suffixed variant is already recent, so no suffix qualifies and the trimmed bare
        // title comes back.
        QStringList all;
        for (const QString &s : {u"현장확인"_s, u"작업기준"_s, u"체크사항"_s, u"상담포인트"_s, u"시공정리"_s})
            all.append(tiny + u" "_s + s);
        QCOMPARE(_make_unique_title_variant(u" 에어컨 "_s, all), tiny);
    }

    void quality_keywords()
    {
        // Region and job come first, with blanks and brackets removed. Region parts follow, along
        // with other details. The list is capped at 16.
        const QStringList kws = _quality_keywords(REGION, u"[에어컨]  가스충전"_s, u"LG"_s, u"벽걸이"_s, u"아파트"_s,
                                                  u"냉방 약함"_s, u"점검 요청"_s, u"냉매 보충"_s);
        QVERIFY(kws.size() <= 16);
        QCOMPARE(kws.mid(0, 2), (QStringList{u"경기도수원시권선동"_s, u"에어컨가스충전"_s}));
        QVERIFY(kws.contains(u"벽걸이"_s) && kws.contains(u"수원시"_s) && kws.contains(u"권선동"_s));
        // "LG" is below the three-code-point minimum, so it is left out.
        QVERIFY(!kws.contains(u"LG"_s)); // shorter than 3
        for (const QString &k : kws) {
            QVERIFY(cp_len(k) >= 3);
            QCOMPARE(collapse_ws(k), k);
            QVERIFY(!k.contains(u' '));
            QCOMPARE(kws.count(k), 1);
        }
    }

    void keyword_overuse_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QStringList>("expected");
        const QString filler = paragraph(200, u'하');
        // The keyword appears twice in the title, which triggers the note even though the
        // 200-character body never mentions it.
        QTest::addRow("twice in the title")
            << u"수원 에어컨가스충전 에어컨가스충전"_s << filler << QStringList{u"에어컨가스충전"_s}
            << QStringList{u"키워드 반복이 많습니다: 에어컨가스충전(2회)"_s};
        // Fourteen uses of a 3-character keyword in a body made only of it trigger the note, and
        // thirteen do not. A keyword with no uses adds nothing.
        QTest::addRow("short keyword at the limit with density")
            << u"제목"_s << QString(u"에어컨 "_s).repeated(14) << QStringList{u"에어컨"_s, u"없는말"_s}
            << QStringList{u"키워드 반복이 많습니다: 에어컨(14회)"_s};
        QTest::addRow("short keyword below the limit")
            << u"제목"_s << QString(u"에어컨 "_s).repeated(13) << QStringList{u"에어컨"_s} << QStringList{};
        // Ten uses are diluted by 600 filler characters, so the density is too thin and no note is
        // given.
        QTest::addRow("enough occurrences but thin density")
            << u"제목"_s << (QString(u"가스충전작업 "_s).repeated(10) + paragraph(600, u'하'))
            << QStringList{u"가스충전작업"_s} << QStringList{};
        // The keyword is matched with its blank ignored and counted 10 times. The note prints it
        // with the blank, as written.
        QTest::addRow("longer keyword limit 10, blanks kept in the note")
            << u"제목"_s << QString(u"가스충전작업 "_s).repeated(10) << QStringList{u"가스충전 작업"_s}
            << QStringList{u"키워드 반복이 많습니다: 가스충전 작업(10회)"_s};
        // Counting does not overlap, so "가가가가" holds "가가가" once and stays under the limit.
        QTest::addRow("non-overlapping count") << u"가가가가"_s << QString() << QStringList{u"가가가"_s} << QStringList{};
        // All six keywords appear twice in the title. Only the first five, in keyword order, are
        // joined into the single note.
        QTest::addRow("first five notes")
            << u"가나다 가나다 라마바 라마바 사아자 사아자 차카타 차카타 파하가 파하가 하하하 하하하"_s << QString()
            << QStringList{u"가나다"_s, u"라마바"_s, u"사아자"_s, u"차카타"_s, u"파하가"_s, u"하하하"_s}
            << QStringList{u"키워드 반복이 많습니다: 가나다(2회), 라마바(2회), 사아자(2회), 차카타(2회), 파하가(2회)"_s};
        // An empty title and a blank body give no notes.
        QTest::addRow("empty text") << QString() << u" \n"_s << QStringList{u"에어컨"_s} << QStringList{};
    }
    void keyword_overuse()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QStringList, keywords);
        QFETCH(QStringList, expected);
        QCOMPARE(_keyword_overuse_warnings(title, body, keywords), expected);
    }

    void finalize_cleans_and_warns()
    {
        const QString repeated = u"실외기 배관 연결부 누설을 확인하고 냉매를 계량 충전했습니다."_s;
        const QString body = u"오늘은 권선동 아파트 현장입니다. 100% 보장 해드립니다.\n\n"_s + repeated + u"\n\n"_s
            + repeated + u"\n\n업체명: 예시설비\n연락처 : 010-1111-2222\n\n문의는 카톡: abc 로 주세요"_s;
        const QString title = u"수원 에어컨가스충전 에어컨가스충전 후기 031-123-4567"_s;
        const FinishedContent r = finish(title, body);
        // The promise is softened, the duplicate paragraph is dropped, and the label lines go. The
        // mid-line messenger label is cut to the end of its line, and the trailing blank is
        // stripped.
        QCOMPARE(r.body, u"오늘은 권선동 아파트 현장입니다. 꼼꼼히 확인 해드립니다.\n\n"_s + repeated + u"\n\n문의는"_s);
        // The phone number at the end of the title is removed. The repeated job word stays, and
        // only a warning is raised.
        QCOMPARE(r.title, u"수원 에어컨가스충전 에어컨가스충전 후기"_s);
        // The dedupe warning comes before the keyword note, and the note also counts the job's
        // sub-word.
        QCOMPARE(r.warnings, (QStringList{u"본문에서 반복 문단 1개를 자동 정리했습니다."_s,
                                          u"키워드 반복이 많습니다: 에어컨가스충전(2회), 가스충전(2회)"_s}));
    }

    void finalize_replaces_reused_and_stale()
    {
        const QString body = u"수원 권선동 아파트에서 벽걸이 에어컨 냉매 보충 작업을 했습니다.\n\n냉방이 다시 시원해졌습니다."_s;
        const QString title = u"수원 권선동 에어컨가스충전 후기"_s;
        // The recent title differs only in spacing and punctuation, and the recent opening equals
        // the body's first paragraph. This triggers the title replacement and then the flow
        // warning.
        const FinishedContent r = finish(title, body, {u"수원권선동 에어컨가스충전-후기"_s},
                                         {u"수원 권선동 아파트에서 벽걸이 에어컨 냉매 보충 작업을 했습니다."_s});
        QVERIFY(r.title != title);
        QVERIFY(cp_len(r.title) <= 48);
        QCOMPARE(r.warnings, (QStringList{u"최근 사용 제목과 같거나 매우 유사해 제목 후보를 교체했습니다."_s,
                                          u"최근 본문과 도입/문단 흐름이 유사합니다. 다음 글은 옵션이나 글 스타일을 바꾸는 것이 좋습니다."_s}));
        // The same salt gives the same replacement.
        QCOMPARE(finish(title, body, {u"수원권선동 에어컨가스충전-후기"_s}).title, r.title);
    }

    void finalize_title_limit_and_empty_input()
    {
        const QString long_title = u"수원 권선동 에어컨가스충전 냉방 약함 점검 요청 냉매 보충 작업 현장 후기 정리 모음 이야기"_s;
        // A long title is cut to the limit, both at the 48 default and at a larger limit of 70.
        QVERIFY(cp_len(finish(long_title, QString()).title) <= 48);
        QVERIFY(cp_len(finish(long_title, QString(), {}, {}, {}, 70).title) <= 70);
        // An empty title and body give an empty body and no warnings.
        const FinishedContent empty = finish(QString(), QString());
        QCOMPARE(empty.body, QString());
        QVERIFY(empty.warnings.isEmpty());
    }

    void finalize_keeps_at_most_six_distinct_warnings()
    {
        // Every cause fires; the list stays distinct and within the cap.
        const QString p = u"에어컨가스충전 에어컨가스충전 냉방 점검 후 냉매를 보충했습니다 정말로"_s;
        QString body;
        for (int k = 0; k < 6; ++k)
            body += p + u"\n\n"_s;
        body += QString(u"냉매 보충 "_s).repeated(15);
        // Repeated paragraphs, keyword overuse, a reused title, and a recent opening and body all
        // fire at once. The result has exactly four distinct entries.
        const FinishedContent r = finish(u"수원 에어컨가스충전 에어컨가스충전"_s, body, {u"수원 에어컨가스충전 에어컨가스충전"_s},
                                         {p}, {p});
        QVERIFY(r.warnings.size() <= 6);
        QCOMPARE(QSet<QString>(r.warnings.begin(), r.warnings.end()).size(), r.warnings.size());
        QCOMPARE(r.warnings.size(), 4);
    }

    void avoid_recent_region_data()
    {
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("expected");
        const QString a = u"경기도 수원시 권선동"_s;
        const QString b = u"경기도 오산시 궐동"_s;
        // Text after " → " in a recent entry is ignored when comparing.
        QTest::addRow("most recent dropped")
            << QStringList{a, b} << QStringList{a + u" → https://cafe.example/board1"_s} << QStringList{b};
        // The blank pool entry is discarded. The only real entry is kept even though it is recent.
        QTest::addRow("one entry kept even if recent") << QStringList{a, u" "_s} << QStringList{a} << QStringList{a};
        // Only the first entry of recent counts as the most recent. An older match is not dropped.
        QTest::addRow("only the most recent counts") << QStringList{a, b} << QStringList{u"서울특별시 강남구"_s, a}
                                                     << QStringList{a, b};
        // Pool entries are trimmed but otherwise kept as written, bracket tag included. A pool
        // entry is compared by its part before " → ".
        QTest::addRow("entries stay as written")
            << QStringList{u" [수원] 경기도 수원시 권선동"_s, b + u" → x"_s} << QStringList{b}
            << QStringList{u"[수원] 경기도 수원시 권선동"_s};
        // Both entries count as the recent region here. With nothing left, the whole pool comes
        // back.
        QTest::addRow("nothing left: whole pool") << QStringList{a, a + u" 전체"_s} << QStringList{a}
                                                  << QStringList{a, a + u" 전체"_s};
        QTest::addRow("no recent") << QStringList{a, b} << QStringList{} << QStringList{a, b};
    }
    void avoid_recent_region()
    {
        QFETCH(QStringList, pool);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, expected);
        QCOMPARE(_avoid_recent_region_from_pool(pool, recent), expected);
    }
};

// Runs the slots without a GUI application. The moc include is needed for the Q_OBJECT class
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestContentFinishing)
#include "test_content_finishing.moc"
