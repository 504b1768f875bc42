// The phrase tables are the program's fixed wording: sizes, line-break rules, every
// placeholder known, and a fingerprint so an accidental edit of a sentence is noticed.

#include "content/vocab.h"
#include "writer/local_toolkit.h"
#include "writer/phrases.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Table {
    const char *name;
    const QStringList *items;
    // size is the exact entry count the table must have. Changing a table's length requires
    // updating this number.
    int size;
    bool two_lines; // FAQ entries: exactly one line break
};

// The expected size of every phrase table, each with a flag for the question-and-answer layout.
const QList<Table> &tables()
{
    using namespace phrases;
    static const QList<Table> t = {
        {"OPENING_POOL", &OPENING_POOL, 12, false},
        {"STORY_OPENINGS", &STORY_OPENINGS, 2, false},
        {"SITUATION_POOL", &SITUATION_POOL, 8, false},
        {"CHECK_POOL", &CHECK_POOL, 10, false},
        {"COMPARE_POOL", &COMPARE_POOL, 4, false},
        {"WORK_POOL", &WORK_POOL, 8, false},
        {"PHOTO_POOL", &PHOTO_POOL, 5, false},
        {"AFTER_POOL", &AFTER_POOL, 6, false},
        {"COST_POOL", &COST_POOL, 5, false},
        {"CLOSING_POOL", &CLOSING_POOL, 5, false},
        {"QA_POOL", &QA_POOL, 6, true},
        {"CONSULT_POOL", &CONSULT_POOL, 3, false},
        {"COLUMN_POOL", &COLUMN_POOL, 2, false},
        {"HEADINGS_SITUATION", &HEADINGS_SITUATION, 6, false},
        {"HEADINGS_CHECK", &HEADINGS_CHECK, 6, false},
        {"HEADINGS_WORK", &HEADINGS_WORK, 6, false},
        {"HEADINGS_AFTER", &HEADINGS_AFTER, 6, false},
        {"HEADINGS_PHOTO", &HEADINGS_PHOTO, 5, false},
        {"HEADINGS_COST", &HEADINGS_COST, 5, false},
        {"HEADINGS_CLOSING", &HEADINGS_CLOSING, 5, false},
        {"HEADINGS_COMPARE", &HEADINGS_COMPARE, 3, false},
        {"HEADINGS_SUMMARY", &HEADINGS_SUMMARY, 6, false},
        {"HEADINGS_CONSULT", &HEADINGS_CONSULT, 3, false},
        {"HEADINGS_COLUMN", &HEADINGS_COLUMN, 3, false},
        {"CONTACT_ENDINGS", &CONTACT_ENDINGS, 4, false},
        {"SUMMARY_VARIANTS", &SUMMARY_VARIANTS, 7, false},
        {"DIVERSE_OPENINGS", &DIVERSE_OPENINGS, 5, false},
        {"DIVERSE_SITUATION_BLOCKS", &DIVERSE_SITUATION_BLOCKS, 3, false},
        {"DIVERSE_PROCESS_BLOCKS", &DIVERSE_PROCESS_BLOCKS, 4, false},
        {"DIVERSE_GUIDE_BLOCKS", &DIVERSE_GUIDE_BLOCKS, 4, false},
        {"DIVERSE_SUMMARY_BLOCKS", &DIVERSE_SUMMARY_BLOCKS, 3, false},
        {"DIVERSE_LONG_EXTRAS", &DIVERSE_LONG_EXTRAS, 2, false},
        {"DIVERSE_FAQ", &DIVERSE_FAQ, 4, true},
        {"DIVERSE_TITLE_PATTERNS", &DIVERSE_TITLE_PATTERNS, 10, false},
    };
    return t;
}

// Placeholders each group may use.
const QStringList &diverse_names()
{
    static const QStringList n = {u"r"_s, u"r_alt"_s, u"jobv"_s, u"typv"_s, u"brandv"_s, u"envv2"_s,
                                  u"symptomv"_s, u"reqv"_s, u"gasv"_s, u"workv"_s, u"workersv"_s,
                                  u"floorv"_s, u"elevv"_s, u"equipv"_s, u"needv"_s, u"costv"_s,
                                  u"asv"_s, u"companyv"_s, u"phonev"_s, u"r1"_s, u"r2"_s, u"jk"_s,
                                  u"sym"_s, u"req"_s};
    return n;
}

} // namespace

class TestPhraseTables final : public QObject {
    Q_OBJECT

private slots:
    void sizes_and_line_breaks()
    {
        // Every table must have exactly its listed size and no blank entry.
        for (const Table &t : tables()) {
            QVERIFY2(t.items->size() == t.size, t.name);
            for (const QString &e : *t.items) {
                QVERIFY2(!e.trimmed().isEmpty(), t.name);
                const qsizetype breaks = e.count(u'\n');
                // CONTACT_ENDINGS entries need exactly three line breaks, SUMMARY_VARIANTS may use
                // any number, two-line tables exactly one, and all other tables none.
                if (QByteArrayView(t.name) == "CONTACT_ENDINGS")
                    QVERIFY2(breaks == 3, t.name);
                else if (QByteArrayView(t.name) == "SUMMARY_VARIANTS")
                    continue;
                else
                    QVERIFY2(breaks == (t.two_lines ? 1 : 0), qPrintable(e));
            }
        }
    }

    void fingerprint()
    {
        QStringList all;
        // All entries in table order, then DIVERSE_CONTACT, are joined with U+001F. Moving text
        // across an entry boundary therefore also changes the digest.
        for (const Table &t : tables())
            all += *t.items;
        all.append(phrases::DIVERSE_CONTACT);
        const QByteArray digest =
            QCryptographicHash::hash(all.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256).toHex();
        // Any edit, reorder, added or removed entry changes this SHA-256 hex string. After a
        // deliberate wording change, the literal must be updated.
        QCOMPARE(digest, QByteArray("32d4fc45468af76d823b5d9573477b030fcc890629efa2e96d92200afcd4f086"));
    }

    void wording_kept_as_written()
    {
        // The tables carry the business's own phrasing; these particles are part of it.
        QVERIFY(phrases::OPENING_POOL.at(0).contains(u"냉매 라인 상태을 먼저"_s));
        QVERIFY(phrases::OPENING_POOL.at(4).startsWith(u"고객님 입장에서는 냉매충전가 필요하면"_s));
        QVERIFY(phrases::AFTER_POOL.at(0).contains(u"실외기 작동가 불안정하지"_s));
        // The first title pattern places the region choice directly before the job keyword, with
        // no space between them.
        QCOMPARE(phrases::DIVERSE_TITLE_PATTERNS.at(0), u"{r1}{jk}"_s);
        QCOMPARE(phrases::DIVERSE_CONTACT, u"업체명: {companyv}, 문의전화: {phonev}"_s);
        // The QA entry uses the composer's {symptom} mark and has its answer on the second line.
        QVERIFY(phrases::QA_POOL.at(0).startsWith(u"Q. {symptom} 증상이 있으면 무리하게 바로 가스충전하면 되나요?\nA. "_s));
    }

    void every_placeholder_is_known_and_filled()
    {
        static const QRegularExpression brace(u"\\{([^{}]*)\\}"_s);
        ContentArgs args = default_content_args();
        // A full address is used so the region-based placeholders receive realistic values.
        args.region = u"경기도 수원시 권선동"_s;
        // Fill with every vocabulary value in turn; nothing may be left in braces.
        for (const Vocabulary &v : vocabularies()) {
            for (const QString &value : *v.values) {
                // Starting each round from a fresh copy keeps every field except one at its
                // default value.
                ContentArgs a = args;
                *a.field_by_name(QString::fromLatin1(v.field)) = value;
                QHash<QString, QString> values = content_placeholders(a);
                values.insert(u"company"_s, a.company);
                for (const QString &n : diverse_names())
                    values.insert(n, u"값"_s);
                for (const Table &t : tables()) {
                    for (const QString &e : *t.items) {
                        const QString filled = fill_placeholders(e, values);
                        QVERIFY2(!filled.contains(u'{') && !filled.contains(u'}'),
                                 qPrintable(QString::fromLatin1(t.name) + u": "_s + filled));
                    }
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPhraseTables)
#include "test_phrase_tables.moc"
