// The driver version lists and the version texts of Chrome and chromedriver: what is read,
// what is skipped, and which download belongs to which Chrome.

#include "posting/webdriver/driver_index.h"
#include "posting/webdriver/versions.h"

#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString CHROME = u"121.0.6167.85"_s;

QByteArray index_json(const QString &base, const QStringList &versions,
                      const QString &platform = u"linux64"_s)
{
    QByteArray out = "{\"timestamp\":\"2024-01-01T00:00:00.000Z\",\"versions\":[";
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const QString v = versions.at(i);
        out +=
            (i ? "," : "") +
            u"{\"version\":\"%1\",\"revision\":\"1\",\"downloads\":{\"chrome\":[{\"platform\":\"%2\",\"url\":\"%3/chrome.zip\"}],\"chromedriver\":[{\"platform\":\"%2\",\"url\":\"%3/cd-%1.zip\"}]}}"_s
                .arg(v, platform, base)
                .toUtf8();
    }
    return out + "]}";
}

} // namespace

class TestDriverIndex final : public QObject {
    Q_OBJECT
private slots:
    void versions_are_read_from_program_output_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("version");
        QTest::addRow("chromium")
            << u"Chromium 120.0.6099.224 built on Debian 12.4, running on Debian 12.4\n"_s
            << u"120.0.6099.224"_s;
        QTest::addRow("google chrome") << u"Google Chrome 121.0.6167.85 \n"_s << u"121.0.6167.85"_s;
        QTest::addRow("chromedriver")
            << u"ChromeDriver 120.0.6099.109 (3419140ab665596f21b385ce136419fde0924272-refs/branch-heads/6099@{#1483})"_s
            << u"120.0.6099.109"_s;
        QTest::addRow("windows file version") << u"121.0.6167.140"_s << u"121.0.6167.140"_s;
        QTest::addRow("no version") << u"chromedriver: command not found"_s << QString();
        QTest::addRow("empty") << QString() << QString();
    }
    void versions_are_read_from_program_output()
    {
        QFETCH(QString, output);
        QFETCH(QString, version);
        QCOMPARE(parse_program_version(output), version);
    }

    void version_lists_are_read_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<bool>("readable");
        QTest::addRow("list of versions")
            << index_json(u"https://x"_s, {u"120.0.6099.109"_s, u"121.0.6167.85"_s})
            << QStringList{u"120.0.6099.109"_s, u"121.0.6167.85"_s} << true;
        QTest::addRow("other platform only")
            << index_json(u"https://x"_s, {u"121.0.6167.85"_s}, u"win64"_s) << QStringList{} << true;
        QTest::addRow("by milestone")
            << QByteArray(
                   "{\"timestamp\":\"x\",\"milestones\":{\"120\":{\"milestone\":\"120\",\"version\":\"120.0."
                   "6099.109\",\"revision\":\"1\",\"downloads\":{\"chromedriver\":[{\"platform\":\"mac-x64\","
                   "\"url\":\"https://m/1.zip\"},{\"platform\":\"linux64\",\"url\":\"https://m/"
                   "2.zip\"}]}},\"121\":{\"milestone\":\"121\",\"version\":\"121.0.6167.85\",\"revision\":"
                   "\"2\",\"downloads\":{}}}}")
            << QStringList{u"120.0.6099.109"_s} << true;
        QTest::addRow("by channel")
            << QByteArray("{\"channels\":{\"Stable\":{\"channel\":\"Stable\",\"version\":\"121.0.6167.85\","
                          "\"downloads\":{\"chromedriver\":[{\"platform\":\"linux64\",\"url\":\"https://c/"
                          "s.zip\"}]}},\"Beta\":{\"channel\":\"Beta\",\"version\":\"bad "
                          "version\",\"downloads\":{\"chromedriver\":[{\"platform\":\"linux64\",\"url\":"
                          "\"https://c/b.zip\"}]}}}}")
            << QStringList{u"121.0.6167.85"_s} << true;
        QTest::addRow("odd members skipped")
            << QByteArray("{\"versions\":[1,\"x\",{\"version\":\"121.0.1.2\",\"downloads\":{\"chromedriver\":"
                          "{\"platform\":\"linux64\"}}},{\"version\":\"121.0.1.3\",\"downloads\":{"
                          "\"chromedriver\":[{\"platform\":\"linux64\",\"url\":\"\"}]}}]}")
            << QStringList{} << true;
        QTest::addRow("not json") << QByteArray("<html>503</html>") << QStringList{} << false;
        QTest::addRow("neither shape") << QByteArray("{\"releases\":[]}") << QStringList{} << false;
        QTest::addRow("array") << QByteArray("[]") << QStringList{} << false;
    }
    void version_lists_are_read()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, versions);
        QFETCH(bool, readable);
        QString error;
        const auto list = parse_driver_index(json, u"linux64"_s, &error);
        QCOMPARE(list.has_value(), readable);
        if (!list) {
            QVERIFY(!error.isEmpty());
            return;
        }
        QStringList got;
        for (const DriverDownload &d : *list)
            got << d.version;
        QCOMPARE(got, versions);
    }

    void the_matching_download_is_picked_data()
    {
        QTest::addColumn<QString>("chrome");
        QTest::addColumn<QString>("picked");
        QTest::addRow("same version") << CHROME << CHROME;
        QTest::addRow("newest of the major") << u"121.0.6167.100"_s << u"121.0.6167.184"_s;
        QTest::addRow("numeric order, not text order") << u"121.0.6167.9"_s << u"121.0.6167.184"_s;
        QTest::addRow("major not listed") << u"119.0.6045.105"_s << QString();
        QTest::addRow("unknown chrome") << QString() << QString();
    }
    void the_matching_download_is_picked()
    {
        QFETCH(QString, chrome);
        QFETCH(QString, picked);
        const QList<DriverDownload> list{{u"121.0.6167.57"_s, u"a"_s},
                                         {u"121.0.6167.184"_s, u"b"_s},
                                         {CHROME, u"c"_s},
                                         {u"121.0.6167.85.1"_s, u"d"_s},
                                         {u"122.0.6261.57"_s, u"e"_s}};
        QCOMPARE(pick_driver_download(list, chrome).value_or(DriverDownload{}).version, picked);
    }
};

QTEST_GUILESS_MAIN(TestDriverIndex)
#include "test_driver_index.moc"
