// Particles that agree with the word before them.

#include "content/particles.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

// Each `_data` slot fills a table of rows, and the slot of the same name without `_data` runs once
// per row, reading the columns by name through QFETCH. QTEST_APPLESS_MAIN at the end runs these
// slots without creating an application object.
class TestParticles final : public QObject {
    Q_OBJECT
private slots:
    void agreement_data();
    void agreement();
    void following_text_data();
    void following_text();
    void disagreements();
};

void TestParticles::agreement_data()
{
    // Columns: the word, the particle as it is written after the word, and the form expected once
    // it agrees with the word's last sound.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("particle");
    QTest::addColumn<QString>("expected");
    // Hangul: by the final consonant; either form of the pair may be written.
    QTest::addRow("consonant 을") << u"냉매 압력 점검"_s << u"를"_s << u"을"_s;
    QTest::addRow("ㅇ final is a consonant") << u"냉매 보충"_s << u"을"_s << u"을"_s;
    QTest::addRow("에어컨 ends in ㄴ") << u"삼성 벽걸이 에어컨"_s << u"를"_s << u"을"_s;
    QTest::addRow("vowel 가") << u"2인1조"_s << u"이"_s << u"가"_s;
    QTest::addRow("consonant 이") << u"찬바람 약함"_s << u"가"_s << u"이"_s;
    QTest::addRow("vowel 는") << u"벽걸이 에어컨 스탠드"_s << u"은"_s << u"는"_s;
    QTest::addRow("consonant 은") << u"진공 작업"_s << u"는"_s << u"은"_s;
    QTest::addRow("consonant 과 (보충)") << u"냉매 보충"_s << u"과"_s << u"과"_s;
    QTest::addRow("vowel 와") << u"R-410A 냉매"_s << u"과"_s << u"와"_s;
    QTest::addRow("consonant 과") << u"시운전 확인"_s << u"와"_s << u"과"_s;
    // The word ends in 브, which has no final consonant, so the 으로/로 pair resolves to 로.
    QTest::addRow("ㄹ takes 로") << u"냉매 라인 연결부 점검 후 실외기 밸브"_s << u"으로"_s << u"로"_s;
    QTest::addRow("consonant 으로") << u"냉매충전"_s << u"로"_s << u"으로"_s;
    QTest::addRow("vowel 로") << u"매니폴드 게이지"_s << u"으로"_s << u"로"_s;
    QTest::addRow("consonant 이었") << u"가스충전 요청"_s << u"였"_s << u"이었"_s;
    QTest::addRow("consonant 이었 (의심)") << u"가스 부족 의심"_s << u"이었"_s << u"이었"_s;
    QTest::addRow("vowel 였") << u"에어컨 가스충전 후 시운전 확인 필요 여부"_s << u"이었"_s << u"였"_s;
    // 명 ends in ㅇ, so 라 becomes 이라. The row two below shows that a final ㄹ also takes 이라, although
    // ㄹ takes 로 in the 으로 pair.
    QTest::addRow("consonant 이라") << u"1명"_s << u"라"_s << u"이라"_s;
    QTest::addRow("vowel 라") << u"2인1조"_s << u"이라"_s << u"라"_s;
    QTest::addRow("ㄹ 이라") << u"실외기 밸브 점검 일"_s << u"라"_s << u"이라"_s;
    QTest::addRow("consonant 이나") << u"냉매 누설 확인"_s << u"나"_s << u"이나"_s;
    QTest::addRow("vowel 나") << u"아파트"_s << u"이나"_s << u"나"_s;
    // Latin letters and digits by their Korean reading.
    QTest::addRow("R-410A ends in 에이") << u"R-410A"_s << u"을"_s << u"를"_s;
    QTest::addRow("R-32 ends in 이") << u"R-32"_s << u"은"_s << u"는"_s;
    QTest::addRow("R-22 ends in 이") << u"R-22"_s << u"이"_s << u"가"_s;
    // Digits are read as Sino-Korean numbers. 10 is 십 with final ㅂ, which gives 을. The next two
    // rows show that 일 (ㄹ) takes 로 and 삼 (ㅁ) takes 으로.
    QTest::addRow("10 is 십") << u"10"_s << u"를"_s << u"을"_s;
    QTest::addRow("1 is 일: 로") << u"1"_s << u"으로"_s << u"로"_s;
    QTest::addRow("3 is 삼: 으로") << u"3"_s << u"로"_s << u"으로"_s;
    QTest::addRow("6 is 육") << u"6"_s << u"가"_s << u"이"_s;
    QTest::addRow("LG ends in 지") << u"LG"_s << u"은"_s << u"는"_s;
    // A trailing Latin letter is read by its letter name. M is 엠 with final ㅁ, so 을 is expected.
    QTest::addRow("M is 엠") << u"ROOM"_s << u"를"_s << u"을"_s;
    QTest::addRow("L is 엘: 로") << u"ALL"_s << u"으로"_s << u"로"_s;
    QTest::addRow("A/S ends in 에스") << u"A/S"_s << u"이"_s << u"가"_s;
    // A number with its unit is read with the unit: 그램, 킬로그램, 미터, 뉴턴미터.
    QTest::addRow("220g is 그램") << u"220g"_s << u"를"_s << u"을"_s;
    QTest::addRow("1.2kg is 킬로그램") << u"1.2kg"_s << u"가"_s << u"이"_s;
    QTest::addRow("16m is 미터") << u"16m"_s << u"을"_s << u"를"_s;
    QTest::addRow("8.5kgf/cm² is 제곱센티미터") << u"8.5kgf/cm²"_s << u"은"_s << u"는"_s;
    QTest::addRow("39N·m is 뉴턴미터") << u"39N·m"_s << u"으로"_s << u"로"_s;
    // In LG the g has no number before it, so it is read as the letter 지 and not as the unit 그램.
    // That gives 를.
    QTest::addRow("a letter g alone is 지") << u"LG"_s << u"을"_s << u"를"_s;
    // Closing quotes and brackets are skipped when reading the last sound.
    QTest::addRow("quote skipped") << u"'냉매 보충 요청'"_s << u"였"_s << u"이었"_s;
    // Nothing readable: written form stays.
    QTest::addRow("symbols only") << u"-"_s << u"를"_s << u"를"_s;
    QTest::addRow("empty word") << u""_s << u"이"_s << u"이"_s;
    QTest::addRow("not a particle") << u"냉매"_s << u"에서"_s << u"에서"_s;
}

void TestParticles::agreement()
{
    QFETCH(QString, word);
    QFETCH(QString, particle);
    QFETCH(QString, expected);
    // `agreeing_particle` gives only the particle. `with_particle` must give the unchanged word
    // followed by that same form.
    QCOMPARE(agreeing_particle(word, particle), expected);
    QCOMPARE(with_particle(word, particle), word + expected);
}

void TestParticles::following_text_data()
{
    // `following` is the text after the value, and it may begin with a particle. `expected` is the
    // whole text after the leading particle has been made to agree.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("following");
    QTest::addColumn<QString>("expected"); // value + following after agreement
    QTest::addRow("particle then text") << u"냉매 압력 점검"_s << u"를 진행"_s << u"냉매 압력 점검을 진행"_s;
    // A closing quote between the value and the particle stays in place, and 였 still becomes 이었 by
    // the sound of 청.
    QTest::addRow("quote between") << u"가스충전 요청"_s << u"'였고"_s << u"가스충전 요청'이었고"_s;
    QTest::addRow("이라는") << u"2인1조"_s << u"이라는 조건"_s << u"2인1조라는 조건"_s;
    // When the particle letters run on into a longer word (이번, 가스), they are not treated as a
    // particle and the text is left as it is.
    QTest::addRow("이 before a word is no particle") << u"삼성"_s << u"이번"_s << u"삼성이번"_s;
    QTest::addRow("가 before a word is no particle") << u"냉매"_s << u"가스"_s << u"냉매가스"_s;
    // A blank or the end of the text after 가 marks it as a particle, so it is changed to 이 after
    // the consonant ending 검.
    QTest::addRow("가 before a blank is one")
        << u"냉매 압력 점검"_s << u"가 먼저"_s << u"냉매 압력 점검이 먼저"_s;
    QTest::addRow("가 at the end is one") << u"진공 작업"_s << u"가"_s << u"진공 작업이"_s;
    // 로서 begins with the particle 로. 검 has a final consonant, so 로 becomes 으로 and 서 stays after
    // it.
    QTest::addRow("로 in 로서") << u"냉매 압력 점검"_s << u"로서"_s << u"냉매 압력 점검으로서"_s;
    QTest::addRow("no particle") << u"수원"_s << u" 현장"_s << u"수원 현장"_s;
    QTest::addRow("unknown value keeps text") << u"---"_s << u"를 보고"_s << u"---를 보고"_s;
}

void TestParticles::following_text()
{
    QFETCH(QString, value);
    QFETCH(QString, following);
    QFETCH(QString, expected);
    // `consumed` starts at -1, so the range check proves the call wrote a count. The count is how
    // many characters of `following` the returned head has replaced.
    qsizetype consumed = -1;
    const QString head = value_with_following_particle(value, following, &consumed);
    QVERIFY(consumed >= 0 && consumed <= following.size());
    // Adding the unused rest of `following` to the head must rebuild the full agreed text.
    QCOMPARE(head + following.mid(consumed), expected);
}

void TestParticles::disagreements()
{
    const QStringList values = {u"삼성 벽걸이 에어컨"_s, u"가스충전 요청"_s, u"냉매 압력 점검"_s,
                                u"2인1조"_s};
    // Three of the four values are followed here by a particle that does not match. 2인1조 does not
    // occur in this text.
    const QString bad = u"삼성 벽걸이 에어컨를 보고 가스충전 요청였고 냉매 압력 점검를 했습니다."_s;
    // Each mismatch is expected as the value joined to the written particle, in the order the
    // mismatches appear in the text.
    QCOMPARE(particle_disagreements(bad, values),
             (QStringList{u"삼성 벽걸이 에어컨를"_s, u"가스충전 요청였"_s, u"냉매 압력 점검를"_s}));
    // The quoted value followed by '이었 and 2인1조로 must both count as agreeing, so the list must
    // come back empty.
    const QString good =
        u"삼성 벽걸이 에어컨을 보고 '가스충전 요청'이었고 2인1조로 냉매 압력 점검을 했습니다."_s;
    QVERIFY(particle_disagreements(good, values).isEmpty());
}

QTEST_APPLESS_MAIN(TestParticles)
#include "test_particles.moc"
