// The author's comment: topic pools chosen by words of the post.
#include "common/random.h"
#include "posting/naver/comment.h"
#include "posting/naver/comment_phrases.h"

#include <QtTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {
// Joins the phrases of the named topics in the order of the topic table, not in the order the
// names are given.
QStringList phrases_of(const QStringList &names)
{
    QStringList out;
    for (const CommentTopic &t : naver_comment_topics())
        if (names.contains(t.name))
            out += t.phrases;
    return out;
}
} // namespace

class TestNaverComment final : public QObject {
    Q_OBJECT
private slots:
    // The default phrases plus the phrases of every topic come to 22 in all.
    void table_has_22_phrases()
    {
        qsizetype n = naver_comment_default_phrases().size();
        for (const CommentTopic &t : naver_comment_topics())
            n += t.phrases.size();
        QCOMPARE(n, 22);
    }

    void pool_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("topics");
        QTest::addRow("air conditioning and shop") << u"에어컨 가스충전"_s << u"믿을 수 있는 업체에 맡기세요"_s
                                                   << QStringList{u"shop marketing"_s, u"air conditioning"_s};
        QTest::addRow("trigger across blanks") << u"안내"_s << u"제휴 마케팅 이야기"_s
                                               << QStringList{u"blogging"_s, u"shop marketing"_s};
        // With no trigger word in the title or body, the pool is the default phrases.
        QTest::addRow("no trigger") << u"안녕하세요"_s << u"오늘 날씨"_s << QStringList();
    }
    void pool()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QStringList, topics);
        // The expected pool follows the topic table's order, whatever order the row lists its
        // topic names in.
        const QStringList expected = topics.isEmpty() ? naver_comment_default_phrases() : phrases_of(topics);
        QCOMPARE(naver_cafe_topic_comment_pool(title, body), expected);
    }

    void trigger_beyond_5000_characters_is_ignored()
    {
        // A body of 5000 characters followed by the trigger: only the first 5000 characters are
        // searched, so the default phrases come back.
        const QString body = QString(5000, u'가') + u"에어컨"_s;
        QCOMPARE(naver_cafe_topic_comment_pool(QString(), body), naver_comment_default_phrases());
    }

    void comment_comes_from_the_pool()
    {
        // Fixed seed 7. The title holds 에어컨 (air conditioner) and 냉매 (refrigerant), so each of the
        // 20 comments must be a phrase from the air-conditioning topic.
        Rng rng(7);
        const QStringList pool = phrases_of({u"air conditioning"_s});
        for (int i = 0; i < 20; ++i) {
            const QString c = naver_cafe_build_topic_comment(u"벽걸이 에어컨 냉매"_s, QString(), rng);
            QVERIFY2(pool.contains(c), qPrintable(c));
        }
    }
};

QTEST_GUILESS_MAIN(TestNaverComment)
#include "test_naver_comment.moc"
