// Code-point counting and Python-like whitespace handling: every length limit in the
// program depends on these being right for Hangul, emoji and odd whitespace.

#include "common/text.h"

#include <QTest>

using namespace brevanta;

class TestText final : public QObject {
    Q_OBJECT
private slots:
    void lengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("cps");
        // cp_len counts code points, so an empty string gives 0.
        QTest::addRow("empty") << QString() << qsizetype(0);
        QTest::addRow("hangul") << u"수원시 권선동"_s << qsizetype(7);
        // The emoji takes two UTF-16 units (a surrogate pair) but counts as one code point, giving
        // 3 rather than 4.
        QTest::addRow("emoji counts once") << u"a😀b"_s << qsizetype(3);
        // An unpaired high surrogate still counts as one code point, and the round trip below must
        // keep it.
        QTest::addRow("lone surrogate") << QString(QChar(0xD800)) << qsizetype(1);
    }
    void lengths()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, cps);
        QCOMPARE(cp_len(text), cps);
        // Converting to code points and back must give the identical string, lone surrogates
        // included.
        QCOMPARE(from_code_points(to_code_points(text)), text);
    }

    void slices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("end");
        QTest::addColumn<QString>("expected");
        QTest::addRow("plain") << u"abcdef"_s << qsizetype(1) << qsizetype(3) << u"bc"_s;
        // A negative end counts from the end, as in Python: -2 on six code points means end 4,
        // giving "abcd".
        QTest::addRow("negative end") << u"abcdef"_s << qsizetype(0) << qsizetype(-2) << u"abcd"_s;
        // An end past the length is clamped to the length instead of failing.
        QTest::addRow("past the end") << u"abc"_s << qsizetype(1) << qsizetype(99) << u"bc"_s;
        // A start after the end gives an empty string.
        QTest::addRow("reversed is empty") << u"abc"_s << qsizetype(2) << qsizetype(1) << QString();
        // Indices count code points, so 0 to 2 on three emoji takes two whole emoji, which is four
        // UTF-16 units.
        QTest::addRow("emoji not split") << u"😀😁😂"_s << qsizetype(0) << qsizetype(2) << u"😀😁"_s;
        // Start -2 on four code points is index 2, so the slice is "다라".
        QTest::addRow("negative start") << u"가나다라"_s << qsizetype(-2) << qsizetype(4) << u"다라"_s;
    }
    void slices()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, end);
        QFETCH(QString, expected);
        QCOMPARE(cp_slice(text, start, end), expected);
    }

    void left_right_at()
    {
        QCOMPARE(cp_left(u"😀abc"_s, 2), u"😀a"_s);
        QCOMPARE(cp_right(u"abc😀"_s, 2), u"c😀"_s);
        // Asking for zero code points from the right gives an empty string, not the whole text.
        QCOMPARE(cp_right(u"abc"_s, 0), QString());
        // Index 1 returns the emoji's full code point, never one of its surrogate halves.
        QCOMPARE(cp_at(u"a😀b"_s, 1), char32_t(0x1F600));
        QCOMPARE(cp_at(u"a😀b"_s, -1), char32_t(u'b'));
        // An index past the end returns 0 instead of failing.
        QCOMPARE(cp_at(u"ab"_s, 5), char32_t(0));
    }

    void whitespace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("collapsed");
        QTest::addColumn<QString>("stripped");
        QTest::addRow("empty") << QString() << QString() << QString();
        // collapse_ws trims both ends and turns each whitespace run into one space. py_strip only
        // trims the ends and leaves inner tabs and newlines as they were.
        QTest::addRow("runs") << u"  a \t b\n\nc  "_s << u"a b c"_s << u"a \t b\n\nc"_s;
        // U+3000, the ideographic space, counts as whitespace for both functions.
        QTest::addRow("ideographic space") << u"\u3000가\u3000나\u3000"_s << u"가 나"_s << u"가\u3000나"_s;
        // NBSP, U+001F and U+2009 all count as whitespace. collapse_ws turns the inner U+001F into
        // a space, while py_strip keeps it because it lies inside the text.
        QTest::addRow("nbsp and info separators") << u"\u00a0x\u001fy\u2009"_s << u"x y"_s << u"x\u001fy"_s;
        // U+200B, the zero-width space, is not whitespace for either function, so the text passes
        // unchanged.
        QTest::addRow("zero width space is not whitespace") << u"a\u200bb"_s << u"a\u200bb"_s << u"a\u200bb"_s;
        QTest::addRow("only spaces") << u" \t\u3000 "_s << QString() << QString();
        QTest::addRow("already tidy") << u"가 나 다😀"_s << u"가 나 다😀"_s << u"가 나 다😀"_s;
        QTest::addRow("double space inside") << u"가  나"_s << u"가 나"_s << u"가  나"_s;
        QTest::addRow("tab alone inside") << u"가\t나 😀"_s << u"가 나 😀"_s << u"가\t나 😀"_s;
    }

    // Collapsing equals splitting and joining with one space, on random mixes of words,
    // spaces of every kind and characters outside the BMP (lone surrogates too).
    void collapse_matches_split_and_join()
    {
        // The two surrogate halves are separate entries, so the random strings hold proper pairs,
        // reversed pairs and lone halves.
        const QList<char16_t> units = {u'a',   u'가',  u' ',   u' ', u'\t',  u'\n', 0x3000,
                                       0x00a0, 0x2009, 0x200b, 0x1f, 0xd83d, 0xde00};
        quint32 x = 11;
        for (int n = 0; n < 3000; ++n) {
            QString text;
            // A linear congruential step with the fixed seed 11 makes the same 3000 strings on
            // every run. The bits above 16 choose the length (0 to 11) and each unit.
            const int len = int((x = x * 1103515245u + 12345u) >> 16) % 12;
            for (int k = 0; k < len; ++k)
                text += QChar(units.at(int((x = x * 1103515245u + 12345u) >> 16) % units.size()));
            // collapse_ws must agree with split_ws followed by a join on one space, including
            // where lone surrogates sit next to whitespace.
            QCOMPARE(collapse_ws(text), split_ws(text).join(u' '));
        }
    }
    void whitespace()
    {
        QFETCH(QString, text);
        QFETCH(QString, collapsed);
        QFETCH(QString, stripped);
        QCOMPARE(collapse_ws(text), collapsed);
        QCOMPARE(py_strip(text), stripped);
    }

    // Stripping by code point, surrogate pairs and lone surrogates included, against the
    // plain form on the code point list.
    void strip_chars_matches_code_points()
    {
        const QList<char16_t> units = {u'a', u'-', u' ', u'가', 0xd83d, 0xde00, 0xde01};
        // The set holds '-', a space, U+1F600 and a lone low surrogate 0xDE01. Among the units,
        // 0xD83D followed by 0xDE01 forms U+1F601, which is not in the set even though its low
        // half alone is. Stripping must therefore work per code point, not per UTF-16 unit.
        const QString chars = u"- \U0001F600"_s + QChar(char16_t(0xde01));
        const QList<char32_t> set = to_code_points(chars);
        quint32 x = 5;
        for (int n = 0; n < 3000; ++n) {
            QString text;
            const int len = int((x = x * 1103515245u + 12345u) >> 16) % 9;
            for (int k = 0; k < len; ++k)
                text += QChar(units.at(int((x = x * 1103515245u + 12345u) >> 16) % units.size()));
            const QList<char32_t> cps = to_code_points(text);
            qsizetype i = 0, e = cps.size();
            // The reference strips from the left, then from the right but never past i, so a text
            // made only of set members ends up empty.
            while (i < e && set.contains(cps.at(i)))
                ++i;
            while (e > i && set.contains(cps.at(e - 1)))
                --e;
            // The left-only and right-only references are computed on their own, so each one-sided
            // strip is checked apart from the two-sided one.
            QString left_only = from_code_points(cps.mid(i)), right_only;
            qsizetype r = cps.size();
            while (r > 0 && set.contains(cps.at(r - 1)))
                --r;
            right_only = from_code_points(cps.mid(0, r));
            QCOMPARE(py_strip_chars(text, chars), from_code_points(cps.mid(i, e - i)));
            QCOMPARE(py_lstrip_chars(text, chars), left_only);
            QCOMPARE(py_rstrip_chars(text, chars), right_only);
        }
    }

    void strip_chars()
    {
        QCOMPARE(py_strip_chars(u"--a-b--"_s, u"-"_s), u"a-b"_s);
        // Any mix of the given characters is removed from the end, whatever their order: "!?!"
        // goes entirely.
        QCOMPARE(py_rstrip_chars(u"제목!?!"_s, u"!?"_s), u"제목"_s);
        QCOMPARE(py_lstrip_chars(u"😀😀x"_s, u"😀"_s), u"x"_s);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("empty") << QString() << QStringList();
        // A trailing newline adds no empty last line.
        QTest::addRow("trailing newline adds nothing") << u"a\nb\n"_s << QStringList{u"a"_s, u"b"_s};
        // CRLF counts as a single break, and a lone CR also breaks a line.
        QTest::addRow("crlf and cr") << u"a\r\nb\rc"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // A blank line inside the text is kept as an empty string.
        QTest::addRow("blank line kept") << u"a\n\nb"_s << QStringList{u"a"_s, QString(), u"b"_s};
        // U+2028 and U+0085 break lines too.
        QTest::addRow("unicode separators") << u"a\u2028b\u0085c"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(split_lines(text), lines);
    }

    void nonempty_lines_and_dedupe()
    {
        // Each line is stripped, and lines that are empty or only blanks are dropped.
        QCOMPARE(nonempty_stripped_lines(u" a \n\n  \n b\n"_s), (QStringList{u"a"_s, u"b"_s}));
        // dedupe_keep_order keeps the first occurrence of each value in order and by default drops
        // empty strings. With false, an empty string is kept once, like any other value.
        QCOMPARE(dedupe_keep_order({u"b"_s, u""_s, u"a"_s, u"b"_s}), (QStringList{u"b"_s, u"a"_s}));
        QCOMPARE(dedupe_keep_order({u"b"_s, u""_s, u""_s}, false), (QStringList{u"b"_s, u""_s}));
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
