// The WebDriver wire mapping: error answers become typed exceptions, secrets never reach
// an error text, transport failures are told apart. Against a fake driver on loopback.
#include "fakes/fixture_server.h"
#include "posting/webdriver/chromedriver.h"
#include "posting/webdriver/webdriver.h"

#include <QTest>

using namespace brevanta;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {
Reply error_reply(int status, const QString &code, const QString &message)
{
    Reply r;
    r.status = status;
    r.content_type = "application/json";
    r.body = u"{\"value\":{\"error\":\"%1\",\"message\":\"%2\",\"stacktrace\":\"#0 0x1\"}}"_s.arg(code, message).toUtf8();
    return r;
}

enum class Kind { NoSuch, Stale, Timeout, Gone, NoAlert, Alert, Generic };

Kind kind_of(const std::exception &e)
{
    if (dynamic_cast<const NoSuchElementError *>(&e))
        return Kind::NoSuch;
    if (dynamic_cast<const StaleElementError *>(&e))
        return Kind::Stale;
    if (dynamic_cast<const TimeoutError *>(&e))
        return Kind::Timeout;
    if (dynamic_cast<const SessionGoneError *>(&e))
        return Kind::Gone;
    if (dynamic_cast<const NoAlertError *>(&e))
        return Kind::NoAlert;
    if (dynamic_cast<const UnexpectedAlertError *>(&e))
        return Kind::Alert;
    return Kind::Generic;
}
} // namespace

class TestWebDriverWire final : public QObject {
    Q_OBJECT
    FixtureServer server;

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void error_mapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addRow("no such element") << 404 << u"no such element"_s << u"Unable to locate"_s << int(Kind::NoSuch);
        QTest::addRow("stale") << 404 << u"stale element reference"_s << u"not attached"_s << int(Kind::Stale);
        QTest::addRow("script timeout") << 500 << u"script timeout"_s << u"slow"_s << int(Kind::Timeout);
        QTest::addRow("page load timeout") << 500 << u"timeout"_s << u"slow"_s << int(Kind::Timeout);
        QTest::addRow("invalid session") << 404 << u"invalid session id"_s << u"gone"_s << int(Kind::Gone);
        QTest::addRow("closed window") << 404 << u"no such window"_s << u"target window already closed"_s << int(Kind::Gone);
        QTest::addRow("chrome unreachable") << 500 << u"unknown error"_s << u"chrome not reachable"_s << int(Kind::Gone);
        QTest::addRow("no alert") << 404 << u"no such alert"_s << u"none"_s << int(Kind::NoAlert);
        QTest::addRow("unexpected alert") << 500 << u"unexpected alert open"_s << u"unexpected alert open: {Alert text : 제목을 입력하세요}"_s
                                          << int(Kind::Alert);
        QTest::addRow("javascript error") << 500 << u"javascript error"_s << u"x is not defined"_s << int(Kind::Generic);
    }
    void error_mapping()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, kind);
        server.route(u"/err"_s, [=](const Request &) { return error_reply(status, code, message); });
        try {
            webdriver_call(server.base_url(), u"POST"_s, u"/err"_s, {}, 5.0);
            QFAIL("an error answer must throw");
        } catch (const WebDriverError &e) {
            QCOMPARE(int(kind_of(e)), kind);
            QCOMPARE(e.code(), code);
            QVERIFY(!QString::fromUtf8(e.what()).contains(u"0x1"_s)); // no stack trace
            if (kind == int(Kind::Alert))
                QCOMPARE(static_cast<const UnexpectedAlertError &>(e).alert_text(), u"제목을 입력하세요"_s);
        }
    }

    void secret_text_never_in_the_error()
    {
        server.route(u"/secret"_s, [](const Request &) {
            return error_reply(400, u"invalid argument"_s, u"cannot type hunter2-secret"_s);
        });
        try {
            webdriver_call(server.base_url(), u"POST"_s, u"/secret"_s, {{u"text"_s, u"hunter2-secret"_s}}, 5.0, true);
            QFAIL("must throw");
        } catch (const WebDriverError &e) {
            QVERIFY(!QString::fromUtf8(e.what()).contains(u"hunter2"_s));
            QCOMPARE(e.code(), u"invalid argument"_s);
        }
    }

    void success_value_and_body()
    {
        QByteArray seen;
        server.route(u"/ok"_s, [&seen](const Request &r) {
            seen = r.body;
            Reply rep;
            rep.content_type = "application/json";
            rep.body = "{\"value\":{\"ready\":true,\"n\":3}}";
            return rep;
        });
        const QJsonValue v = webdriver_call(server.base_url(), u"POST"_s, u"/ok"_s, {{u"text"_s, u"가😊"_s}}, 5.0);
        QCOMPARE(v.toObject().value(u"n"_s).toInt(), 3);
        QCOMPARE(QString::fromUtf8(seen), u"{\"text\":\"가😊\"}"_s);
    }

    void transport_failures()
    {
        Reply slow;
        slow.delay_ms = 1500;
        slow.body = "{\"value\":null}";
        server.route(u"/slow"_s, [slow](const Request &) { return slow; });
        QVERIFY_THROWS_EXCEPTION(TimeoutError, webdriver_call(server.base_url(), u"GET"_s, u"/slow"_s, {}, 0.3));
        const int port = free_loopback_port();
        QVERIFY(port > 0);
        QVERIFY_THROWS_EXCEPTION(SessionGoneError,
                                 webdriver_call(u"http://127.0.0.1:%1"_s.arg(port), u"GET"_s, u"/status"_s, {}, 2.0));
    }
};

QTEST_GUILESS_MAIN(TestWebDriverWire)
#include "test_webdriver_wire.moc"
