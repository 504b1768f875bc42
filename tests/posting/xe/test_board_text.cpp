// Browser-free rules of the board flow: XPath literals, text normalising and fragments,
// address normalising, read-back verification, typing chunks and pauses.
#include "common/random.h"
#include "common/text.h"
#include "posting/xe_poster.h"

#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestBoardText final : public QObject {
    Q_OBJECT

private slots:
    void xpath_literal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::addRow("plain") << u"등록"_s << u"'등록'"_s;
        QTest::addRow("empty") << QString() << u"''"_s;
        QTest::addRow("apostrophe") << u"It's"_s << u"\"It's\""_s;
        QTest::addRow("both quotes") << u"It's \"ok\""_s << u"concat('It', \"'\", 's \"ok\"')"_s;
        QTest::addRow("leading and doubled apostrophes") << u"'a''b\""_s
                                                         << u"concat('', \"'\", 'a', \"'\", '', \"'\", 'b\"')"_s;
    }
    void xpath_literal()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(XePoster::_xpath_literal(text), literal);
    }

    void text_fragment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fragment");
        const QString ninety = QString(89, u'가') + u"😊"_s; // 90 code points, 91 UTF-16 units
        QTest::addRow("90 characters: whole") << ninety << ninety;
        QTest::addRow("91 characters: first 32") << (ninety + u"x"_s) << QString(32, u'가');
        QTest::addRow("whitespace collapsed first") << u"  a \n\t b  "_s << u"a b"_s;
    }
    void text_fragment()
    {
        QFETCH(QString, text);
        QFETCH(QString, fragment);
        QCOMPARE(XePoster::_text_fragment_for_check(text), fragment);
    }

    void norm_url_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addRow("no scheme") << u"  example.com/board "_s << u"http://example.com/board"_s;
        QTest::addRow("https kept") << u"https://x.kr/a"_s << u"https://x.kr/a"_s;
        QTest::addRow("capital scheme") << u"HTTP://x.kr"_s << u"http://HTTP://x.kr"_s;
        QTest::addRow("blanks") << u"   "_s << QString();
    }
    void norm_url()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(brevanta::norm_url(in), out);
    }

    void verify_text_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("reason");
        QString long200;
        for (int i = 0; i < 20; ++i)
            long200 += u"문단%1 내용입니다\n"_s.arg(i, 2, 10, QChar(u'0'));
        QString rebroken = long200;
        rebroken.replace(u"\n"_s, u"  \n\n "_s);
        QTest::addRow("expected empty") << u"  "_s << u"x"_s << false << u"expected_empty"_s;
        QTest::addRow("read-back empty") << u"본문"_s << QString() << false << u"actual_empty"_s;
        QTest::addRow("other line breaks") << long200 << rebroken << true << u"full_match"_s;
        const QString head = QString(80, u'a'), mid = QString(40, u'b'), tail = QString(60, u'c');
        QTest::addRow("changed middle") << (head + mid + tail) << (head + QString(20, u'x') + tail) << true
                                        << u"head_tail_match:0.89"_s;
        QTest::addRow("too short") << (head + mid + tail) << (head + tail.left(60)) << false
                                   << u"mismatch ratio=0.78 head=True tail=True"_s;
        QTest::addRow("short text needs full match") << u"짧은 본문입니다"_s << u"짧은 본문"_s << false
                                                     << u"mismatch ratio=0.63 head=False tail=False"_s;
    }
    void verify_text()
    {
        QFETCH(QString, expected);
        QFETCH(QString, actual);
        QFETCH(bool, ok);
        QFETCH(QString, reason);
        const CheckResult r = XePoster::_compare_editor_text(expected, actual);
        QCOMPARE(r.reason, reason);
        QCOMPARE(r.ok, ok);
    }

    void chunks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("hello") << u"Hello, world."_s;
        QTest::addRow("crlf") << u"첫 줄\r\n둘째 줄\r셋째"_s;
        QTest::addRow("double line feed") << u"가나\n\n다라"_s;
        QTest::addRow("emoji") << u"😊😊😊😊😊 좋아요👍🏻!"_s;
        QTest::addRow("whitespace runs") << u"a \t  b\n   \nc"_s;
    }
    void chunks()
    {
        QFETCH(QString, text);
        QString joined_expect = text;
        joined_expect.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        for (quint64 seed = 1; seed <= 40; ++seed) {
            SharedRng::instance().seed(seed);
            const QStringList cs = XePoster::_iter_human_chunks(text);
            QCOMPARE(cs.join(QString()), joined_expect);
            for (const QString &c : cs) {
                QVERIFY(!c.isEmpty());
                if (c.contains(u'\n')) {
                    QCOMPARE(c, u"\n"_s); // a line feed is always a chunk of its own
                    continue;
                }
                if (py_strip(c).isEmpty())
                    continue; // whitespace runs may be longer
                QVERIFY2(cp_len(c) <= 4, qPrintable(c));
                QVERIFY(!is_space(cp_at(c, 0)));
            }
        }
        SharedRng::instance().seed(7);
        if (text == u"가나\n\n다라"_s)
            QCOMPARE(XePoster::_iter_human_chunks(text).count(u"\n"_s), 2);
    }

    void pauses_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addRow("line feed") << u"\n"_s << 0.22 << 0.45;
        QTest::addRow("full stop") << u"다."_s << 0.15 << 0.34;
        QTest::addRow("comma") << u"요,"_s << 0.08 << 0.18;
        QTest::addRow("blank") << u"  "_s << 0.03 << 0.08;
        QTest::addRow("letters") << u"가나"_s << 0.015 << 0.055;
    }
    void pauses()
    {
        QFETCH(QString, chunk);
        QFETCH(double, lo);
        QFETCH(double, hi);
        FixedClock fixed;
        set_clock(&fixed);
        for (int i = 0; i < 50; ++i) {
            const double t0 = fixed.monotonic_s();
            XePoster::_human_typing_pause(chunk, 0);
            const double slept = fixed.monotonic_s() - t0;
            QVERIFY(slept >= lo - 1e-6 && slept <= hi + 1e-6);
        }
        // Index 0 never gets the extra pause; some later index must.
        bool extra = false;
        for (int i = 1; i <= 200 && !extra; ++i) {
            const double t0 = fixed.monotonic_s();
            XePoster::_human_typing_pause(chunk, i);
            extra = fixed.monotonic_s() - t0 > hi + 1e-6;
        }
        set_clock(nullptr);
        QVERIFY(extra);
    }
};

QTEST_GUILESS_MAIN(TestBoardText)
#include "test_board_text.moc"
