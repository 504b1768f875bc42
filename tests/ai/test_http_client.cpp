// The libcurl wrapper against a live loopback server: what arrives, what comes back, and
// the failure values (refused connection, time-out, oversized reply).

#include "ai/openai_client.h"
#include "common/cancel.h"
#include "common/http.h"
#include "fakes/openai/fake_openai_server.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;
using brevanta::fakes::FakeOpenAiServer;
using brevanta::fakes::FakeReply;

// Checks the libcurl wrapper http_request against a loopback FakeOpenAiServer that replies from
// per-path queues and records each request it receives. It covers headers and bodies arriving
// intact, a large body, and HTTP error statuses passed back with ok still true. It also covers
// transport failures reported by value in HttpResponse (refused connection, time-out, cancel,
// oversized reply, TLS against plain text). The stop test runs a request on a worker thread whose
// CancelScope ties a stop flag to it, then sets the flag while the transfer hangs. The server
// starts once for the whole case, and init empties its queue and record before each test.
class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(server_.start()); }
    // Emptying the queue and the record before each test lets every test count requests from zero
    // and keeps stale replies out.
    void init()
    {
        server_.clear_queue();
        server_.clear_requests();
    }

    void post_carries_body_and_headers()
    {
        // The queued path carries /v1 while the URL adds only /echo, so base_url() already ends in
        // /v1. A FakeReply holds status, body and a delay before answering.
        server_.enqueue("/v1/echo", {201, R"({"ok":true})", 0});
        HttpRequest req;
        req.method = u"POST"_s;
        req.url = server_.base_url() + u"/echo"_s;
        // The X-Test value is raw non-ASCII bytes and must arrive unchanged.
        req.headers = {{"Content-Type", "application/json"}, {"X-Test", "값"_ba}};
        req.body = u"{\"한글\":\"본문\"}"_s.toUtf8();
        const HttpResponse r = http_request(req);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.status, 201);
        QCOMPARE(r.body, QByteArray(R"({"ok":true})"));
        const auto reqs = server_.requests();
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0].method, QByteArray("POST"));
        QCOMPARE(reqs[0].path, QByteArray("/v1/echo"));
        QCOMPARE(reqs[0].body, req.body);
        // Header lookups use lower-case names, so the sent name's case does not matter.
        QCOMPARE(reqs[0].header("content-type"), QByteArray("application/json"));
        QCOMPARE(reqs[0].header("x-test"), "값"_ba);
        // libcurl can add "Expect: 100-continue" to POSTs, and the wrapper must send none.
        QVERIFY(reqs[0].header("expect").isEmpty());
    }

    void large_body_is_sent_whole()
    {
        server_.enqueue("/v1/echo", {200, "{}", 0});
        HttpRequest req;
        req.method = u"POST"_s;
        req.url = server_.base_url() + u"/echo"_s;
        // 300 KiB is sent in one request, and the server must record every byte of it.
        req.body = QByteArray(300 * 1024, 'x');
        QVERIFY(http_request(req).ok);
        QCOMPARE(server_.requests().value(0).body.size(), 300 * 1024);
    }

    // Error statuses are answers, not failures: ok stays true and the caller reads status and
    // body.
    void status_codes_are_not_transport_errors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addRow("401") << 401;
        QTest::addRow("429") << 429;
        QTest::addRow("500") << 500;
    }
    void status_codes_are_not_transport_errors()
    {
        QFETCH(int, status);
        server_.enqueue("/v1/x", {status, R"({"error":{"message":"m"}})", 0});
        HttpRequest req;
        req.method = u"POST"_s;
        req.url = server_.base_url() + u"/x"_s;
        const HttpResponse r = http_request(req);
        QVERIFY(r.ok);
        QCOMPARE(r.status, status);
        QCOMPARE(r.body, QByteArray(R"({"error":{"message":"m"}})"));
    }

    void refused_connection_reports_by_value()
    {
        // A port that was free a moment ago: nobody listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        HttpRequest req;
        req.url = u"http://127.0.0.1:%1/"_s.arg(port);
        const HttpResponse r = http_request(req);
        QVERIFY(!r.ok);
        QCOMPARE(r.status, 0);
        // The error carries libcurl's own text, which names the port.
        QVERIFY2(r.error.contains(QString::number(port)), qPrintable(r.error)); // libcurl's detail
        // A refused connection is not a time-out; the two flags are distinct.
        QVERIFY(!r.timed_out);
    }

    void time_out_reports_by_value()
    {
        // The reply waits 1500 while the request allows 0.3 seconds, so the wrapper must give up
        // first.
        server_.enqueue("/v1/slow", {200, "{}", 1500});
        HttpRequest req;
        req.method = u"POST"_s;
        req.url = server_.base_url() + u"/slow"_s;
        req.timeout_s = 0.3;
        const HttpResponse r = http_request(req);
        QVERIFY(!r.ok);
        QVERIFY(r.timed_out);
        // A time-out reports a fixed message and sets timed_out, not cancelled.
        QCOMPARE(r.error, u"시간 초과"_s);
    }

    // A stop of the calling thread's job aborts a request whose answer never comes, through
    // the bare wrapper and through the OpenAI client alike, long before its own time-out.
    void stop_aborts_a_transfer_at_once_data()
    {
        QTest::addColumn<bool>("through_client");
        QTest::addRow("http wrapper") << false;
        QTest::addRow("OpenAI client") << true;
    }
    // Each row sends a request whose answer is never sent. Only the stop flag can end it, since
    // the wrapper row allows 300 seconds.
    void stop_aborts_a_transfer_at_once()
    {
        QFETCH(bool, through_client);
        server_.enqueue(FakeOpenAiServer::RESPONSES_PATH, {200, "{}", 600000}); // never answers
        std::atomic<bool> stop{false};
        HttpResponse r;
        QString thrown;
        std::atomic<bool> done{false};
        QElapsedTimer t;
        std::thread worker([&] {
            // The scope ties the stop flag to this worker thread only; the main thread sets it
            // later.
            const CancelScope scope(&stop);
            if (through_client) {
                OpenAiClient client(u"sk-test"_s, server_.base_url());
                try {
                    client.post_json(u"/responses"_s, "{}");
                } catch (const Cancelled &e) {
                    // The client turns a stop into the Cancelled exception. Any other exception is
                    // captured with an "other:" prefix so the comparison below shows it.
                    thrown = e.message();
                } catch (const std::exception &e) {
                    thrown = u"other: "_s + QString::fromUtf8(e.what());
                }
            } else {
                HttpRequest req;
                req.method = u"POST"_s;
                req.url = server_.base_url() + u"/responses"_s;
                req.timeout_s = 300;
                r = http_request(req);
            }
            done = true;
        });
        // Waiting for the server to record the request ensures the stop hits a transfer that is
        // already in flight.
        QTRY_COMPARE_WITH_TIMEOUT(server_.requests().size(), qsizetype(1), 10000); // the request is out
        // The worker must still be blocked at this point; otherwise the check would not show that
        // the stop ended the transfer.
        QVERIFY(!done.load());
        t.restart();
        stop = true;
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
        // Typically a tenth of a second; the bound only leaves room for a loaded machine.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        // The std::thread must be joined before it is destroyed, or std::terminate is called.
        worker.join();
        if (through_client) {
            QCOMPARE(thrown, u"작업을 중지했습니다."_s);
        } else {
            QVERIFY(!r.ok);
            // A stop is reported as cancelled and must not be confused with a time-out.
            QVERIFY(r.cancelled);
            QVERIFY(!r.timed_out);
        }
    }

    void oversized_reply_is_cut_off()
    {
        // A 200 KiB reply against a 64 KiB limit: the transfer is aborted rather than read to the
        // end.
        server_.enqueue("/v1/big", {200, QByteArray(200 * 1024, 'a'), 0});
        HttpRequest req;
        req.method = u"POST"_s;
        req.url = server_.base_url() + u"/big"_s;
        req.max_response_bytes = 64 * 1024;
        const HttpResponse r = http_request(req);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(u"너무 큽니다"_s), qPrintable(r.error));
        // The partial body kept in the response never exceeds the limit.
        QVERIFY(r.body.size() <= 64 * 1024);
    }

    void https_to_plain_server_fails_cleanly()
    {
        // TLS stays on: an https address answered in plain text is a failure, not a reply.
        HttpRequest req;
        req.url = u"https://127.0.0.1:%1/v1/x"_s.arg(server_.port());
        // A one-second limit stops a stalled handshake from holding the test.
        req.timeout_s = 1;
        const HttpResponse r = http_request(req);
        QVERIFY(!r.ok);
    }

private:
    // Started once in initTestCase and shared by all tests, so its queue and record are reset in
    // init.
    FakeOpenAiServer server_;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
