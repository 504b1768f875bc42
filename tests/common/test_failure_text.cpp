// The Korean a user reads for the browser and network failures met most often; the raw text
// (chromedriver's, libcurl's) stays for the log.

#include "common/failure_text.h"

#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

// Registering FailureKind as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(brevanta::FailureKind)

class TestFailureText final : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a raw message, as the browser driver or libcurl words it, with the kind
    // classify_failure must return and a fragment the user text must contain. Several rows share
    // one kind, so the same failure from either source ends in one message.
    void known_failures_read_in_korean_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<FailureKind>("kind");
        QTest::addColumn<QString>("says");
        QTest::addRow("address not found (browser)")
            << u"unknown error: net::ERR_NAME_NOT_RESOLVED\n  (Session info: chrome=120.0)"_s
            << FailureKind::AddressNotFound << u"주소를 찾을 수 없습니다"_s;
        QTest::addRow("address not found (libcurl)")
            << u"Could not resolve host: api.openai.com"_s << FailureKind::AddressNotFound
            << u"주소를 찾을 수 없습니다"_s;
        QTest::addRow("no connection") << u"unknown error: net::ERR_INTERNET_DISCONNECTED"_s
                                       << FailureKind::NoConnection << u"인터넷에 연결되어 있지 않습니다"_s;
        QTest::addRow("connection refused (browser)")
            << u"unknown error: net::ERR_CONNECTION_REFUSED"_s << FailureKind::ConnectionRefused
            << u"서버가 연결을 받지 않습니다"_s;
        QTest::addRow("connection refused (libcurl)")
            << u"Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server"_s
            << FailureKind::ConnectionRefused << u"서버가 연결을 받지 않습니다"_s;
        QTest::addRow("chrome not found") << u"unknown error: cannot find Chrome binary"_s
                                          << FailureKind::ChromeNotFound << u"크롬을 찾지 못했습니다"_s;
        QTest::addRow("chromedriver not found")
            << u"driver start: chromedriver를 찾지 못했습니다: chromedriver"_s << FailureKind::DriverNotFound
            << u"chromedriver를 실행하지 못했습니다"_s;
        // The expected fragment here is a command line rather than Korean, so the version-mismatch
        // text must tell the user which command fetches a matching driver.
        QTest::addRow("versions differ")
            << u"session not created: This version of ChromeDriver only supports Chrome version 114\n"
               "Current browser version is 120.0.6099.109"_s
            << FailureKind::VersionMismatch << u"brevanta-cli driver --fetch"_s;
        QTest::addRow("profile in use")
            << u"session not created: probably user data directory is already in use, please specify a unique value"_s
            << FailureKind::ProfileInUse << u"다른 크롬 창이 사용 중"_s;
        QTest::addRow("browser closed") << u"no such window: target window already closed"_s
                                        << FailureKind::BrowserClosed << u"크롬 창이 닫혔거나"_s;
        // A vanished session ("invalid session id") maps to the same kind as a closed window, so
        // both give one message.
        QTest::addRow("browser gone")
            << u"invalid session id"_s << FailureKind::BrowserClosed << u"크롬 창이 닫혔거나"_s;
        QTest::addRow("page time-out") << u"timeout: Timed out receiving message from renderer: 30.000"_s
                                       << FailureKind::TimedOut << u"시간이 초과"_s;
        QTest::addRow("connection time-out")
            << u"unknown error: net::ERR_CONNECTION_TIMED_OUT"_s << FailureKind::TimedOut << u"시간이 초과"_s;
    }
    void known_failures_read_in_korean()
    {
        QFETCH(QString, raw);
        QFETCH(FailureKind, kind);
        QFETCH(QString, says);
        // Wrapping the expected kind in std::optional makes the comparison fail both when the kind
        // is wrong and when nothing is recognised.
        QCOMPARE(classify_failure(raw), std::optional<FailureKind>(kind));
        const QString text = failure_for_user(raw);
        // QVERIFY2 prints the produced text when the check fails, so a wrong message can be read
        // straight from the test log.
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(!text.contains(u"net::"_s) && !text.contains(u"error:"_s), qPrintable(text)); // nothing raw
        QVERIFY2(text.contains(u"하세요."_s), qPrintable(text));                               // a next step
    }

    // Text that classify_failure does not recognise gives an empty optional, and failure_for_user
    // hands it back untouched. The third sample speaks of a profile in use, but in Korean.
    // Recognition must therefore rest on the raw English wording, not on the topic.
    void own_messages_pass_unchanged()
    {
        for (const QString &own :
             {u"네이버 카페 글쓰기 진입이 write-error 페이지로 이동했습니다."_s, u"게시판 응답 없음"_s,
              u"크롬 프로필 폴더가 이미 다른 크롬 창에서 사용 중입니다: /p"_s}) {
            QVERIFY(!classify_failure(own));
            QCOMPARE(failure_for_user(own), own);
        }
    }
};

// QTEST_GUILESS_MAIN builds a main that runs every private slot in turn without creating a GUI
// application object.
QTEST_GUILESS_MAIN(TestFailureText)
#include "test_failure_text.moc"
