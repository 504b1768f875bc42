// The quality history file: loading damaged or odd files, the exact saved format, the
// push/merge/record rules, failed and concurrent saves.

#include "quality/quality_history.h"

#include "common/log.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <thread>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// Filled by the log sink set in initTestCase and cleared in init, so a count such as size() == 1
// covers only the running test.
QStringList g_log;
void capture_log(const QString &line)
{
    g_log.append(line);
}

QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_all(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY returns from this helper only; the calling test is still marked failed.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList numbered(const QString &prefix, int n)
{
    QStringList out;
    for (int k = 0; k < n; ++k)
        out.append(prefix + QString::number(k));
    return out;
}

// A save that dies half-way: part of the new content reaches the atomic writer's temporary
// file, and the write is never committed.
bool interrupted_writer(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so cancelling
    // leaves the target's old bytes in place.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes.left(bytes.size() / 2));
    f.cancelWriting();
    *error = u"중단됨"_s;
    // The failed-save test expects the logged warning to end in this message.
    return false;
}

// What the application object looks like to the history functions.
struct FakeApp {
    QualityHistoryStore _quality_history;
    QStringList _recent_titles, _recent_regions, _recent_body_openings, _recent_bodies;
    QStringList _last_quality_warnings;
};

} // namespace

class TestQualityHistory final : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Resolved under BREVANTA_USER_DATA_DIR, which initTestCase points at dir_, so no real user
    // file is touched.
    QString path() const { return _quality_history_path(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("BREVANTA_USER_DATA_DIR", dir_.path().toUtf8());
        set_log_sink(capture_log);
    }
    void init()
    {
        // Each test starts with no history file and an empty log, and with the writer reset so the
        // interrupted writer from one test does not carry over.
        QFile::remove(path());
        g_log.clear();
        set_quality_history_writer(nullptr);
    }

    void path_in_user_data_folder()
    {
        QCOMPARE(path(), QDir(dir_.path()).filePath(u"zelvano_quality_history.json"_s));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("regions");
        const QStringList none;
        // Each row writes these bytes as the whole file; damaged JSON, a top-level array, a
        // byte-order mark, invalid UTF-8 and an empty file all load as empty lists.
        QTest::addRow("damaged") << QByteArray("{\"titles\": [\"a\"") << none << none;
        QTest::addRow("top-level array") << QByteArray("[{\"titles\": [\"a\"]}]") << none << none;
        QTest::addRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"titles\": [\"a\"]}") << none << none;
        QTest::addRow("not UTF-8") << QByteArray("{\"titles\": [\"\xB0\xA1\"]}") << none << none;
        QTest::addRow("empty file") << QByteArray() << none << none;
        // A titles member that is not an array yields no titles, while regions are still read.
        QTest::addRow("titles is a string")
            << u"{\"titles\": \"수원\", \"regions\": [\"경기도 수원시\"]}"_s.toUtf8() << none
            << QStringList{u"경기도 수원시"_s};
        // Array elements become text (5, true, null and 1.5 give 5, True, None and 1.5), are
        // trimmed, and blanks are dropped; unknown members and a non-array regions are ignored.
        QTest::addRow("elements as text, trimmed, blanks dropped, other members ignored")
            << QByteArray("{\"extra\": 1, \"titles\": [\" a \", \"\", 5, true, null, 1.5], \"regions\": {}}")
            << QStringList{u"a"_s, u"5"_s, u"True"_s, u"None"_s, u"1.5"_s} << none;
        QByteArray many = "{\"titles\": [";
        for (int k = 0; k < 300; ++k)
            many += (k ? ",\"t" : "\"t") + QByteArray::number(k) + "\"";
        many += "]}";
        QTest::addRow("300 titles") << many << numbered(u"t"_s, 220) << none;
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, regions);
        write_all(path(), bytes);
        const QualityHistory h = _load_quality_history();
        QCOMPARE(h.titles, titles);
        QCOMPARE(h.regions, regions);
        QVERIFY(h.body_openings.isEmpty() && h.bodies.isEmpty() && h.warnings.isEmpty());
    }

    void missing_file_loads_empty()
    {
        QCOMPARE(_load_quality_history(), _quality_empty_history());
    }

    void saved_format_and_limits()
    {
        QualityHistory h;
        h.titles = QStringList{u" 수원 에어컨가스충전 "_s, u"  "_s} + numbered(u"t"_s, 230);
        h.warnings = {u"경고"_s};
        // Saving trims, drops the blank and keeps 220 of the 231 remaining titles.
        QVERIFY(_save_quality_history(h));
        const QualityHistory back = _load_quality_history();
        QCOMPARE(back.titles.size(), 220);
        QCOMPARE(back.titles.first(), u"수원 에어컨가스충전"_s);

        QVERIFY(_save_quality_history({{u"가"_s, u"b"_s}, {}, {}, {}, {u"경고"_s}}));
        // Two-space indent, one element per line, [] for empty arrays, keys in a fixed order,
        // Korean written as raw UTF-8 and no final newline.
        QCOMPARE(read_all(path()),
                 u"{\n  \"titles\": [\n    \"가\",\n    \"b\"\n  ],\n  \"regions\": [],\n"
                 "  \"body_openings\": [],\n  \"bodies\": [],\n  \"warnings\": [\n    \"경고\"\n  ]\n}"_s.toUtf8());
    }

    void reset_writes_five_empty_arrays()
    {
        FakeApp app;
        // A post is remembered first, so the reset has something to clear in both the record and
        // the file.
        _remember_quality_history(app, u"제목"_s, u"본문"_s, u"경기도 수원시"_s);
        _reset_quality_history(app);
        QCOMPARE(app._quality_history.record(), _quality_empty_history());
        QCOMPARE(read_all(path()), QByteArray("{\n  \"titles\": [],\n  \"regions\": [],\n  \"body_openings\": [],\n"
                                              "  \"bodies\": [],\n  \"warnings\": []\n}"));
    }

    void push_unique_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        // The value is trimmed and put first, entries equal to it after trimming are removed, and
        // blank entries are dropped: a, " b ", "", c with " b" gives b, a, c.
        QTest::addRow("front, older copy removed")
            << QStringList{u"a"_s, u" b "_s, u""_s, u"c"_s} << u" b"_s << 10 << QStringList{u"b"_s, u"a"_s, u"c"_s};
        QTest::addRow("cut") << QStringList{u"a"_s, u"b"_s} << u"c"_s << 2 << QStringList{u"c"_s, u"a"_s};
        // A blank value returns the items cut to the limit and untouched: " a " keeps its blanks
        // and "" stays.
        QTest::addRow("empty value leaves items as they are")
            << QStringList{u" a "_s, u""_s, u"b"_s} << u"  "_s << 2 << QStringList{u" a "_s, u""_s};
    }
    void push_unique()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, value);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QCOMPARE(_quality_push_unique(items, value, limit), expected);
    }

    void remember_post()
    {
        FakeApp app;
        const QString body = u"업체명: 예시설비\n수원 권선동 현장입니다.\n\n두번째 문단"_s;
        app._last_quality_warnings = {u"첫 경고"_s, u"둘째 경고"_s};
        // The title's space run is collapsed; the region keeps only the part before the arrow.
        _remember_quality_history(app, u"수원  에어컨가스충전"_s, body, u"경기도 수원시 권선동 → https://x.example/b"_s);
        _remember_quality_history(app, u"오산 에어컨가스충전"_s, body, QString());
        // This title equals the first after collapsing and trimming, so it moves to the front
        // instead of repeating; the identical opening is likewise stored once.
        _remember_quality_history(app, u" 수원 에어컨가스충전"_s, body, QString());
        const QualityHistory h = _load_quality_history();
        QCOMPARE(h, app._quality_history.record());
        QCOMPARE(h.titles, (QStringList{u"수원 에어컨가스충전"_s, u"오산 에어컨가스충전"_s}));
        QCOMPARE(h.regions, QStringList{u"경기도 수원시 권선동"_s});
        QCOMPARE(h.body_openings, QStringList{u"수원 권선동 현장입니다."_s});
        QCOMPARE(h.bodies, QStringList{});  // the signature starts at the company label: empty
        QCOMPARE(h.warnings, (QStringList{u"둘째 경고"_s, u"첫 경고"_s}));
    }

    void merge_into_app()
    {
        QualityHistory h;
        h.titles = numbered(u"t"_s, 220);
        // The file then holds a3 and t0..t218, because the 220-title cap cuts t219.
        h.titles.prepend(u"a3"_s); // already in the app's list: not repeated
        h.regions = {u"경기도 오산시"_s, u"경기도 수원시"_s};
        QVERIFY(_save_quality_history(h));

        FakeApp app;
        app._recent_titles = numbered(u"a"_s, 30);
        app._recent_regions = {u" 경기도 수원시 "_s, u""_s};
        app._last_quality_warnings = {u"지난 경고"_s};
        _merge_quality_history_into_app(app);
        // a3 is skipped as already present and t0..t9 are appended, ending the list at 40 entries.
        QCOMPARE(app._recent_titles, numbered(u"a"_s, 30) + numbered(u"t"_s, 10));
        // The app's regions are trimmed and its blank dropped before the file's new region is
        // appended; the file's copy of the other region is not repeated.
        QCOMPARE(app._recent_regions, (QStringList{u"경기도 수원시"_s, u"경기도 오산시"_s}));
        QVERIFY(app._last_quality_warnings.isEmpty());
        QCOMPARE(app._quality_history.record().titles.size(), 220);
    }

    void failed_save_keeps_previous_file()
    {
        FakeApp app;
        _remember_quality_history(app, u"첫 제목"_s, u"첫 본문"_s);
        const QByteArray before = read_all(path());
        QVERIFY(before.contains("첫 제목"));

        set_quality_history_writer(interrupted_writer);
        _remember_quality_history(app, u"둘째 제목"_s, u"둘째 본문"_s);
        // The interrupted save leaves the file byte for byte as before.
        QCOMPARE(read_all(path()), before);
        QCOMPARE(_load_quality_history().titles, QStringList{u"첫 제목"_s});
        // The in-memory record keeps the new post; the failure is logged.
        QCOMPARE(app._quality_history.record().titles, (QStringList{u"둘째 제목"_s, u"첫 제목"_s}));
        QCOMPARE(g_log.size(), 1);
        QVERIFY(g_log.first().endsWith(u"WARNING [QUALITY] 이력 저장 실패: 중단됨"_s));
        // Hidden files are listed too, so a leftover temporary from the cancelled save would show
        // here.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"zelvano_quality_history.json"_s});
    }

    void unwritable_path_is_logged_not_thrown()
    {
        // A directory at the file's path makes the save fail; it must return false and log exactly
        // one line.
        QVERIFY(QDir(dir_.path()).mkdir(u"zelvano_quality_history.json"_s));
        QVERIFY(!_save_quality_history(_quality_empty_history()));
        QCOMPARE(g_log.size(), 1);
        QVERIFY(g_log.first().contains(u"[QUALITY] 이력 저장 실패: "_s));
        QCOMPARE(_load_quality_history(), _quality_empty_history());
        // init's QFile::remove cannot delete a directory, so it is removed here for later tests.
        QVERIFY(QDir(dir_.path()).rmdir(u"zelvano_quality_history.json"_s));
    }

    void two_threads_record_and_reset()
    {
        FakeApp app;
        // Each thread remembers 40 posts; the thread tagged gui also resets after its 21st post.
        auto worker = [&app](const QString &tag) {
            for (int k = 0; k < 40; ++k) {
                _remember_quality_history(app, tag + QString::number(k), tag + u" 본문"_s);
                if (k == 20 && tag == u"gui"_s)
                    _reset_quality_history(app);
            }
        };
        std::thread a(worker, u"gui"_s);
        std::thread b(worker, u"loop"_s);
        a.join();
        b.join();
        const QualityHistory h = _load_quality_history();
        // After both threads finish, the file must equal the in-memory record and no save may have
        // failed.
        QCOMPARE(h, app._quality_history.record());
        // The reset may come before or after the other thread's last post, so only this
        // thread's last post is sure to be kept.
        QVERIFY(h.titles.contains(u"gui39"_s));
        QVERIFY(g_log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQualityHistory)
#include "test_quality_history.moc"
