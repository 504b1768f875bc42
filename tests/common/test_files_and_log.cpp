// JSON files keep member order and Korean text, writes are atomic, and the log rotates
// at its size limit with at most three old files.

#include "common/cfg.h"
#include "common/dotenv.h"
#include "common/json_file.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/random.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestFilesAndLog final : public QObject {
    Q_OBJECT
private slots:
    void json_keeps_order_and_hangul()
    {
        QTemporaryDir dir;
        // The path runs through a "sub" folder that does not exist yet, so write_json_file_atomic
        // must create missing parent folders.
        const QString path = dir.filePath(u"sub/a.json"_s);
        ordered_json v = ordered_json::object();
        v["zeta"] = "수원시";
        v["alpha"] = 1;
        QString err;
        QVERIFY(write_json_file_atomic(path, v, &err));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The exact bytes fix three things: two-space indentation, members in insertion order
        // ("zeta" before "alpha"), and Hangul written as UTF-8 rather than escaped.
        QCOMPARE(QString::fromUtf8(bytes), u"{\n  \"zeta\": \"수원시\",\n  \"alpha\": 1\n}"_s);
        auto back = read_json_file(path, &err);
        QVERIFY(back.has_value());
        // Reading back must keep the written order: the first key of the parsed ordered_json is
        // still "zeta".
        QCOMPARE(back->begin().key(), std::string("zeta"));
    }

    void json_errors_name_the_file()
    {
        QTemporaryDir dir;
        QString err;
        // Both failures must name the file in the error text: first a missing file, then one whose
        // JSON stops in the middle of an array.
        QVERIFY(!read_json_file(dir.filePath(u"missing.json"_s), &err));
        QVERIFY(err.contains(u"missing.json"_s));
        const QString bad = dir.filePath(u"bad.json"_s);
        QVERIFY(write_file_atomic(bad, "{\"a\": [1, 2,"));
        QVERIFY(!read_json_file(bad, &err));
        QVERIFY(err.contains(u"bad.json"_s));
    }

    void atomic_write_replaces_whole_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"h.json"_s);
        // A 10000-byte file overwritten with 5 bytes must hold exactly those 5 bytes, with no
        // leftover tail of the longer content.
        QVERIFY(write_file_atomic(path, QByteArray(10000, 'x')));
        QVERIFY(write_file_atomic(path, "short"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("short"));
        // A folder where the file should go cannot be written; the error says so.
        QDir().mkpath(dir.filePath(u"taken"_s));
        QString err;
        // A directory already sits at the target path, so the write must fail and fill in the
        // error.
        QVERIFY(!write_file_atomic(dir.filePath(u"taken"_s), "x", &err));
        QVERIFY(!err.isEmpty());
    }

    void log_line_format()
    {
        // FixedClock takes nanoseconds since the epoch, so the milliseconds are multiplied by
        // 1,000,000. The 89 ms then shows as ",089": milliseconds padded to three digits after a
        // comma.
        FixedClock fixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)).toMSecsSinceEpoch() * 1'000'000);
        set_clock(&fixed);
        QCOMPARE(format_log_line(LogLevel::Warning, u"경고"_s), u"2026-03-04 05:06:07,089 WARNING 경고"_s);
        // section(' ', 2, 2) takes the third space-separated field, the level word after the date
        // and the time.
        QCOMPARE(format_log_line(LogLevel::Info, u"x"_s).section(u' ', 2, 2), u"INFO"_s);
        // Resetting the clock to nullptr keeps the fixed time from leaking into later tests.
        set_clock(nullptr);
    }

    void log_rotates_with_three_backups()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"zelvano.log"_s);
        // The settings are the log path, a size limit of 1000 bytes and 3 kept backups.
        QVERIFY(setup_logging({path, 1000, 3}));
        const QString msg(100, u'가'); // 300 bytes of UTF-8 per line plus the prefix
        // Each line is over 300 bytes, so about three lines fill one file. Forty lines therefore
        // force many rotations, and the oldest files must be dropped rather than piling up.
        for (int i = 0; i < 40; ++i)
            log_info(msg);
        // The second argument is written on the lines after the message, as the check on the tail
        // below shows.
        log_error(u"끝"_s, u"Traceback line 1\nline 2"_s);
        shutdown_logging();
        QVERIFY(QFile::exists(path));
        for (int i = 1; i <= 3; ++i) {
            QVERIFY2(QFile::exists(path + u".%1"_s.arg(i)), qPrintable(u".%1 missing"_s.arg(i)));
            // Every backup must stay within the 1000-byte limit; a line is never allowed to push a
            // file past it.
            QVERIFY(QFileInfo(path + u".%1"_s.arg(i)).size() <= 1000);
        }
        // After three backups there must be no fourth: ".4" never exists.
        QVERIFY(!QFile::exists(path + u".4"_s));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString tail = QString::fromUtf8(f.readAll());
        QVERIFY(tail.contains(u" ERROR 끝\nTraceback line 1\nline 2\n"_s));
    }

    void user_data_dir_follows_appdata_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addRow("ascii user") << u"kim"_s;
        // A Korean Windows account name ends up in %APPDATA%.
        QTest::addRow("hangul user") << u"홍길동"_s;
    }
    void user_data_dir_follows_appdata()
    {
        QFETCH(QString, user);
        QTemporaryDir dir;
        const QString appdata = QDir(dir.path()).filePath(user + u"/AppData/Roaming"_s);
        // Clearing BREVANTA_USER_DATA_DIR makes user_data_dir fall back to APPDATA. The result is
        // APPDATA/Brevanta, and the folder is created by the call itself.
        qunsetenv("BREVANTA_USER_DATA_DIR");
        set_environment_variable(u"APPDATA"_s, appdata);
        QCOMPARE(user_data_dir(), QDir(appdata).filePath(u"Brevanta"_s));
        QVERIFY(QDir(appdata + u"/Brevanta"_s).exists());
        // Only a path is given here, so the size limit and backup count fall back to their
        // defaults.
        setup_logging({QDir(user_data_dir()).filePath(u"zelvano.log"_s)});
        log_info(u"시작"_s);
        shutdown_logging();
        QVERIFY(QFileInfo(appdata + u"/Brevanta/zelvano.log"_s).size() > 0);
#ifndef Q_OS_WIN
        // Windows takes the home folder from the account, not from a variable.
        qputenv("APPDATA", "");
        // With APPDATA set but empty, the folder is taken from HOME instead, ending in
        // home/Brevanta.
        qputenv("HOME", dir.filePath(u"home"_s).toUtf8());
        QVERIFY(user_data_dir().endsWith(u"/home/Brevanta"_s));
#endif
        // APPDATA is removed so the value set in this test does not reach other tests.
        qunsetenv("APPDATA");
    }

    void dotenv_never_overrides()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(u".env"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file mixes a comment line, spaces around '=', a quoted value whose quotes must be
        // dropped, and a key whose value is only blanks.
        f.write("# comment\nBV_T_A=from_file\nBV_T_B = \"quoted value\"\nOPENAI_API_KEY=   \n");
        f.write(u"BV_T_C=C:\\Users\\홍길동\\브레반타\n"_s.toUtf8());
        f.close();
        qputenv("BV_T_A", "already");
        qunsetenv("BV_T_B");
        qunsetenv("BV_T_C");
        qunsetenv("OPENAI_API_KEY");
        QDir().mkpath(dir.filePath(u"a/b"_s));
        // Loading starts two folders below the file and returns the path of the .env it found, so
        // the search climbs through parent folders.
        QCOMPARE(load_dotenv(dir.filePath(u"a/b"_s)), dir.filePath(u".env"_s));
        // BV_T_A was already set in the environment, so the file's value is ignored.
        QCOMPARE(qEnvironmentVariable("BV_T_A"), u"already"_s);
        QCOMPARE(qEnvironmentVariable("BV_T_B"), u"quoted value"_s);
        // Backslashes and Hangul come through exactly as written, so a backslash is not read as an
        // escape.
        QCOMPARE(qEnvironmentVariable("BV_T_C"), u"C:\\Users\\홍길동\\브레반타"_s);
        QVERIFY(!use_openai_default()); // blanks only
    }

    void rng_is_reproducible()
    {
        // Two generators with the same seed must give the same shuffle, and the draws below must
        // stay in range.
        Rng a(42), b(42);
        QList<int> items{1, 2, 3, 4, 5, 6};
        QList<int> x = items, y = items;
        a.shuffle(x);
        b.shuffle(y);
        QCOMPARE(x, y);
        for (int i = 0; i < 200; ++i) {
            const qint64 v = a.randint(3, 5);
            QVERIFY(v >= 3 && v <= 5);
            const double u = a.uniform01();
            QVERIFY(u >= 0 && u < 1);
        }
        // With the low bound above the high one, randint(5, 1) returns the first argument, 5.
        QCOMPARE(a.randint(5, 1), qint64(5));
        // sample returns exactly the number asked for: 3 of the 6 items.
        QCOMPARE(a.sample(items, 3).size(), qsizetype(3));
    }

    void cfg_keeps_order_and_converts()
    {
        Cfg c;
        c.set(u"b"_s, 1);
        c.set(u"a"_s, u"x"_s);
        c.set(u"b"_s, 2);
        // Setting "b" again replaces its value but keeps its first position, so "b" still comes
        // before "a".
        QCOMPARE(c.keys(), (QStringList{u"b"_s, u"a"_s}));
        QCOMPARE(c.integer(u"b"_s), qint64(2));
        // A value that is not a number gives the default, here 7. A missing key for flag likewise
        // gives its default.
        QCOMPARE(c.integer(u"a"_s, 7), qint64(7));
        QCOMPARE(c.flag(u"missing"_s, true), true);
        c.set(u"l"_s, u" x \n\n y "_s);
        // list splits on newlines, strips each line and drops the blank ones: " x \n\n y " gives x
        // and y.
        QCOMPARE(c.list(u"l"_s), (QStringList{u"x"_s, u"y"_s}));
    }
};

QTEST_GUILESS_MAIN(TestFilesAndLog)
#include "test_files_and_log.moc"
