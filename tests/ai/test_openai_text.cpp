// Writing one post through the fake OpenAI server: the request sent, the token retry, the
// reply handling, the error texts, and the key staying out of every log line and message.

#include "ai/openai_text.h"
#include "common/log.h"
#include "content/vocab.h"
#include "fakes/openai/fake_openai_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;
using brevanta::fakes::FakeOpenAiServer;
using brevanta::fakes::FakeReply;

namespace {

// The leak test searches logs, messages and files for this exact string, so it has to be
// distinctive enough never to appear by chance.
const QString KEY = u"sk-test-SECRET-0123456789abcdef"_s;
const QByteArray RESPONSES = FakeOpenAiServer::RESPONSES_PATH;

// Log lines can arrive from whichever thread sends a request, so capture and logged share this
// mutex. logged returns a copy, so callers can search it without holding the lock.
QMutex g_log_mu;
QStringList g_log;
void capture(const QString &line)
{
    QMutexLocker g(&g_log_mu);
    g_log << line;
}
QStringList logged()
{
    QMutexLocker g(&g_log_mu);
    return g_log;
}

// Starts from the default arguments and fixes the region, so prompt assertions can match the
// region text; only the length varies between tests.
ContentArgs args(const QString &length = u"중간"_s)
{
    ContentArgs a = default_content_args();
    a.region = u"대전 동구"_s;
    a.length = length;
    a.brand = u"삼성"_s;
    a.typ = u"벽걸이"_s;
    return a;
}

// An unparsable body yields an empty object, so a key check then fails as a comparison instead of
// crashing.
QJsonObject json_of(const QByteArray &body) { return QJsonDocument::fromJson(body).object(); }

} // namespace

class TestOpenAiText : public QObject {
    Q_OBJECT
private slots:
    // One fake server serves every test. The log sink is routed to capture once here, and init
    // clears the captured lines before each test.
    void initTestCase()
    {
        QVERIFY(server_.start());
        set_log_sink(&capture);
    }
    // Detaches the sink so later logging no longer reaches capture.
    void cleanupTestCase() { set_log_sink(nullptr); }
    // Clears queued replies, recorded requests, the required key and the captured log, so counts
    // such as requests().size() start from zero in each test.
    void init()
    {
        server_.clear_queue();
        server_.clear_requests();
        server_.set_required_key(QString());
        QMutexLocker g(&g_log_mu);
        g_log.clear();
    }

    // Rows pair a model and a length with the token budget and reasoning flag expected in the
    // single request sent.
    void request_fields_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("budget");
        QTest::addColumn<bool>("reasoning");
        QTest::addRow("gpt-5 short") << u"gpt-5.4-mini"_s << u"짧게"_s << 2200 << true;
        QTest::addRow("o-model medium") << u"o4-mini"_s << u"중간"_s << 4000 << true;
        QTest::addRow("gpt-4 long") << u"gpt-4.1"_s << u"길게"_s << 6000 << false;
    }
    void request_fields()
    {
        QFETCH(QString, model);
        QFETCH(QString, length);
        QFETCH(int, budget);
        QFETCH(bool, reasoning);
        const OpenAiClient client(KEY, server_.base_url());
        // The result is ignored; the test only inspects the one request the server recorded.
        _gen_title_body_openai(&client, model, args(length), {}, {}, {}, u"salt-1"_s);
        const auto reqs = server_.requests();
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0].path, RESPONSES);
        // The key must go out as a Bearer authorization header.
        QCOMPARE(reqs[0].header("authorization"), "Bearer " + KEY.toUtf8());
        const QJsonObject body = json_of(reqs[0].body);
        // The body must hold exactly these keys, plus reasoning for reasoning models. Sorting both
        // lists makes the comparison ignore key order.
        QStringList expected_keys{u"model"_s, u"instructions"_s, u"input"_s, u"max_output_tokens"_s};
        if (reasoning)
            expected_keys << u"reasoning"_s;
        QStringList keys = body.keys();
        keys.sort();
        expected_keys.sort();
        QCOMPARE(keys, expected_keys);
        QCOMPARE(body.value(u"model"_s).toString(), model);
        QCOMPARE(body.value(u"max_output_tokens"_s).toInt(), budget);
        if (reasoning)
            QCOMPARE(body.value(u"reasoning"_s).toObject(), (QJsonObject{{u"effort"_s, u"low"_s}}));
        QVERIFY(body.value(u"input"_s).isString());
        QVERIFY(body.value(u"instructions"_s).toString().startsWith(
            u"당신은 에어컨 가스충전, 냉매충전, 냉방 성능 점검, 누설 점검, 시운전 관련 글을 작성하는 전문가입니다. 이번 글은 "_s));
    }

    // Checks the input prompt line by line: the hidden diversity key, the three recent lists with
    // their caps, the full region name, and the fixed output template.
    void prompt_carries_salt_recent_lists_and_region()
    {
        // The blank second title is dropped. The remaining nine titles are capped at eight, giving
        // t1 to t8. The assertions below show that openings are capped at six and bodies at four.
        const QStringList titles = {u"t1"_s, u" "_s, u"t2"_s, u"t3"_s, u"t4"_s, u"t5"_s, u"t6"_s, u"t7"_s, u"t8"_s, u"t9"_s};
        const QStringList openings = {u"o1"_s, u"o2"_s, u"o3"_s, u"o4"_s, u"o5"_s, u"o6"_s, u"o7"_s};
        const QStringList bodies = {u"b1"_s, u"b2"_s, u"b3"_s, u"b4"_s, u"b5"_s};
        const QString input = json_of(build_openai_text_request(u"gpt-5.4-mini"_s, args(), titles, openings,
                                                                bodies, u"키-42"_s))
                                  .value(u"input"_s)
                                  .toString();
        // Each assertion addresses a fixed line index, so adding or removing a prompt line shifts
        // every later index.
        const QStringList lines = input.split(u'\n');
        QCOMPARE(lines.at(0), u"다음 정보로 에어컨 가스충전/냉매충전 작업 글을 작성하세요."_s);
        QVERIFY(lines.at(1).endsWith(u", 지역:대전 동구, 업체:zavudeduz"_s));
        QVERIFY(lines.at(3).endsWith(u", 시점=기사 작성, 관점=기사 관점"_s));
        QCOMPARE(lines.at(4), u"숨은 다양화 키: 키-42"_s);
        QCOMPARE(lines.at(5), QString());
        QCOMPARE(lines.at(6), u"네이버 업데이트 반영 원칙:"_s);
        QCOMPARE(lines.at(14), QString());
        QCOMPARE(lines.at(15), u"반드시 지킬 사항:"_s);
        QVERIFY(lines.at(18).startsWith(u"3) 제목은 다음 규칙을 따르되, 예시 문구를 그대로 베끼지 마세요: "_s));
        QCOMPARE(lines.at(19),
                 u"   단, 제목후보 10개 모두 선택된 지역명 전체('대전 동구')를 제목 앞부분에 그대로 포함해야 합니다. 예: '대전 동구'를 '동구'나 '동'으로 줄이지 마세요."_s);
        QCOMPARE(lines.at(20), u"4) 최근에 자주 나온 제목 패턴은 피하세요: t1 / t2 / t3 / t4 / t5 / t6 / t7 / t8"_s);
        QVERIFY(lines.at(21).startsWith(u"5) 본문은 최소 6문단 분량의"_s));
        QCOMPARE(lines.at(22), u"6) 분량은 약 1200~1800자 수준으로 충분히 길고 풍부하게 작성합니다. 너무 짧게 끝내지 마세요."_s);
        QCOMPARE(lines.at(23), u"7) 글의 시작과 첫 문단 흐름은 최근 도입과 다르게 하세요: o1 / o2 / o3 / o4 / o5 / o6"_s);
        QVERIFY(lines.at(24).endsWith(u"최근 본문과 비슷한 문단 순서나 핵심 문장을 반복하지 마세요: b1 / b2 / b3 / b4"_s));
        QVERIFY(lines.at(32).startsWith(u"16) 마지막 문단에는"_s));
        QVERIFY(lines.at(32).endsWith(u"맨 마지막 줄에 반드시 '업체명: zavudeduz, 문의전화: 010-1234-5678'를 넣으세요."_s));
        // The template lists ten numbered placeholders, matching the ten candidates the prompt
        // asks for, and ends with the body marker line.
        QCOMPARE(lines.mid(33, 4), (QStringList{QString(), u"출력형식:"_s, u"제목후보:"_s, u"1. ..."_s}));
        QCOMPARE(lines.at(45), u"10. ..."_s);
        QCOMPARE(lines.mid(46), (QStringList{QString(), u"본문: ..."_s}));

        // With no recent lists and an empty key, the prompt prints 자동 for the key and 없음 for each
        // list instead of leaving them blank.
        const QString empty = json_of(build_openai_text_request(u"gpt-5.4-mini"_s, args(), {}, {}, {}, QString()))
                                  .value(u"input"_s)
                                  .toString();
        QVERIFY(empty.contains(u"\n숨은 다양화 키: 자동\n"_s));
        QVERIFY(empty.contains(u"4) 최근에 자주 나온 제목 패턴은 피하세요: 없음\n"_s));
        QVERIFY(empty.contains(u"7) 글의 시작과 첫 문단 흐름은 최근 도입과 다르게 하세요: 없음\n"_s));
        QVERIFY(empty.contains(u"반복하지 마세요: 없음\n"_s));
    }

    // The second budget is the retry budget for the same length.
    void token_retry_per_length_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addRow("short") << u"짧게"_s << 2200 << 3700;
        QTest::addRow("medium") << u"중간"_s << 4000 << 5500;
        QTest::addRow("long") << u"길게"_s << 6000 << 8000;
    }
    void token_retry_per_length()
    {
        QFETCH(QString, length);
        QFETCH(int, first);
        QFETCH(int, second);
        // The first reply stops at max_output_tokens with no text, which triggers exactly one
        // retry; the second reply carries a full post.
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_incomplete(), 0});
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_with_parts({FakeOpenAiServer::sample_post(u"대전 동구"_s)}), 0});
        const OpenAiClient client(KEY, server_.base_url());
        const auto [title, body] = _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(length), {}, {}, {}, u"s"_s);
        QVERIFY(!title.isEmpty());
        QVERIFY(body.startsWith(u"대전 동구 현장에서"_s));
        const auto reqs = server_.requests();
        QCOMPARE(reqs.size(), 2);
        // The retry must resend the same input and reasoning settings and raise only
        // max_output_tokens, for example from 2200 to 3700 for short.
        const QJsonObject a = json_of(reqs[0].body), b = json_of(reqs[1].body);
        QCOMPARE(a.value(u"max_output_tokens"_s).toInt(), first);
        QCOMPARE(b.value(u"max_output_tokens"_s).toInt(), second);
        QCOMPARE(b.value(u"reasoning"_s).toObject(), a.value(u"reasoning"_s).toObject());
        QCOMPARE(b.value(u"input"_s), a.value(u"input"_s));
        // Each step must leave an INFO line: the first reply's meta, the retry with its new
        // budget, the retry's meta, and the extraction success. contains checks that each line is
        // present, not their order.
        const QString log = logged().join(u'\n');
        QVERIFY(log.contains(u"INFO OpenAI 응답 메타: status=incomplete error=None incomplete={\"reason\":\"max_output_tokens\"} output_item_types=['reasoning'] content_types=[]"_s));
        QVERIFY(log.contains(u"INFO OpenAI max_output_tokens 부족으로 비용안전 재시도: %1"_s.arg(second)));
        QVERIFY(log.contains(u"INFO OpenAI 재시도 응답 메타: status=completed error=None incomplete=None output_item_types=['reasoning', 'message'] content_types=['output_text']"_s));
        QVERIFY(log.contains(u"INFO OpenAI 텍스트 추출 성공: "_s));
    }

    void second_empty_reply_fails()
    {
        // Both replies are token-limited and empty, so the retry also yields nothing and no third
        // request is sent.
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_incomplete(), 0});
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_incomplete(), 0});
        const OpenAiClient client(KEY, server_.base_url());
        try {
            _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
            QFAIL("expected a failure");
        } catch (const UserError &e) {
            // The message puts the generation prefix before the inner reason and appends the
            // second reply's meta after a bar.
            QCOMPARE(e.message(),
                     u"OpenAI 글 생성 실패: OpenAI 텍스트 없음 | status=incomplete error=None incomplete={\"reason\":\"max_output_tokens\"} output_item_types=['reasoning'] content_types=[]"_s);
        }
        QCOMPARE(server_.requests().size(), 2);
        QVERIFY(logged().join(u'\n').contains(u"ERROR OpenAI 생성 실패: OpenAI 텍스트 없음 | "_s));
    }

    void no_retry_for_other_reasons_or_cut_text()
    {
        const OpenAiClient client(KEY, server_.base_url());
        // An incomplete reply for any reason other than max_output_tokens is not retried and fails
        // at once.
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_incomplete(u"content_filter"_s), 0});
        QVERIFY_THROWS_EXCEPTION(UserError, _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s));
        QCOMPARE(server_.requests().size(), 1);

        // A reply cut off after some text is used as it is.
        server_.clear_requests();
        // The reply is edited to incomplete with a max_output_tokens reason. Because it still
        // carries text, there is no retry and the cut body is used.
        QByteArray cut = FakeOpenAiServer::response_with_parts({u"제목후보:\n1. 대전 동구 에어컨가스충전 점검 기록 정리\n\n본문: 잘린 본문"_s});
        cut.replace("\"status\":\"completed\",\"error\"", "\"status\":\"incomplete\",\"error\"");
        cut.replace("\"incomplete_details\":null", "\"incomplete_details\":{\"reason\":\"max_output_tokens\"}");
        server_.enqueue(RESPONSES, {200, cut, 0});
        const auto [title, body] = _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
        QCOMPARE(body, u"잘린 본문"_s);
        QCOMPARE(server_.requests().size(), 1);
    }

    // Each row gives an HTTP status and body with the expected start of the message. The API's own
    // message is quoted when the body is JSON. Whitespace runs in a non-JSON body collapse to
    // single spaces, as the 502 row shows.
    void service_errors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addRow("401") << 401 << FakeOpenAiServer::error_body(u"Invalid authentication"_s, u"invalid_request_error"_s, u"invalid_api_key"_s)
                             << u"OpenAI 글 생성 실패: OpenAI API 오류 (HTTP 401): Invalid authentication"_s;
        QTest::addRow("429") << 429 << FakeOpenAiServer::error_body(u"You exceeded your current quota."_s, u"insufficient_quota"_s, u"insufficient_quota"_s)
                             << u"OpenAI 글 생성 실패: OpenAI API 오류 (HTTP 429): You exceeded your current quota."_s;
        QTest::addRow("500") << 500 << FakeOpenAiServer::error_body(u"The server had an error."_s, u"server_error"_s, QString())
                             << u"OpenAI 글 생성 실패: OpenAI API 오류 (HTTP 500): The server had an error."_s;
        QTest::addRow("502 html") << 502 << QByteArray("<html>\n  Bad   gateway\n</html>")
                                  << u"OpenAI 글 생성 실패: OpenAI API 오류 (HTTP 502): <html> Bad gateway </html>"_s;
        // A 200 reply whose body cannot be read is reported as a read failure, and status() then
        // gives 0 rather than 200.
        QTest::addRow("200 not json") << 200 << QByteArray("not json")
                                      << u"OpenAI 글 생성 실패: OpenAI 응답을 읽을 수 없습니다: "_s;
    }
    void service_errors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        server_.enqueue(RESPONSES, {status, body, 0});
        const OpenAiClient client(KEY, server_.base_url());
        try {
            _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
            QFAIL("expected a failure");
        } catch (const OpenAiError &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            QCOMPARE(e.status(), status == 200 ? 0 : status);
        }
        QCOMPARE(server_.requests().size(), 1); // nothing retried
        // Every failure is logged at ERROR level as well as thrown.
        QVERIFY(logged().join(u'\n').contains(u"ERROR OpenAI 생성 실패: "_s));
    }

    void network_failure_and_time_out()
    {
        // Binding to port 0 gets a free port, which is closed again to leave a local address with
        // nothing listening.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString dead = u"http://127.0.0.1:%1/v1"_s.arg(probe.serverPort());
        probe.close();
        const OpenAiClient refused(KEY, dead);
        try {
            _gen_title_body_openai(&refused, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
            QFAIL("expected a failure");
        } catch (const OpenAiError &e) {
            QVERIFY2(e.message().startsWith(u"OpenAI 글 생성 실패: OpenAI 서버에 연결하지 못했습니다: "_s), qPrintable(e.message()));
        }

        // The queued reply is delayed 1500 ms while the client waits only 0.3 s, so the timeout
        // fires and the message quotes the configured seconds.
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_incomplete(), 1500});
        OpenAiClient slow(KEY, server_.base_url());
        slow.set_timeout_s(0.3);
        try {
            _gen_title_body_openai(&slow, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
            QFAIL("expected a failure");
        } catch (const OpenAiError &e) {
            QCOMPARE(e.message(), u"OpenAI 글 생성 실패: OpenAI 응답 시간 초과 (0.3초)"_s);
        }
    }

    // A null client gets a plain UserError with no generation prefix, and no request is sent.
    void no_client_is_refused_unwrapped()
    {
        try {
            _gen_title_body_openai(nullptr, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
            QFAIL("expected a failure");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"OpenAI 클라이언트가 준비되지 않았습니다."_s);
        }
        QVERIFY(server_.requests().isEmpty());
    }

    void key_never_leaks()
    {
        // The log goes to a temporary directory so every file the logger writes there can be
        // scanned for the key afterwards.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log_path = dir.filePath(u"zelvano.log"_s);
        // Closes the current logging so it can be reopened on the temporary file; logging is
        // closed again before that file is read.
        shutdown_logging();
        QVERIFY(setup_logging({log_path, 2'000'000, 3, false}));
        qputenv("OPENAI_API_KEY", KEY.toUtf8());
        // Unsetting the variable right after construction shows that the client reads the key when
        // it is built.
        const OpenAiClient client(QString(), server_.base_url()); // key from the environment
        qunsetenv("OPENAI_API_KEY");
        QVERIFY(client.has_key());

        // The service quotes the wrong key back; it must not reach the user or the log.
        server_.set_required_key(u"sk-another-key"_s);
        QString message;
        try {
            _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
        } catch (const UserError &e) {
            message = e.message();
        }
        // The key quoted in the error reaches the user only as ***, while the outgoing header
        // still carried the real key.
        QVERIFY(message.startsWith(u"OpenAI 글 생성 실패: OpenAI API 오류 (HTTP 401): Incorrect API key provided: ***."_s));
        QCOMPARE(server_.requests().value(0).header("authorization"), "Bearer " + KEY.toUtf8());

        // A successful call too.
        server_.set_required_key(KEY);
        // A successful call is included so a key logged on the success path would also be caught.
        _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
        shutdown_logging();

        QFile f(log_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray file_text = f.readAll();
        QVERIFY(file_text.contains("OpenAI 생성 실패"_ba));
        QVERIFY(!file_text.contains(KEY.toUtf8()));
        QVERIFY(!message.contains(KEY));
        for (const QString &line : logged())
            QVERIFY2(!line.contains(KEY), qPrintable(line));
        // Scans every file in the directory, not only the named log.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files)) {
            QFile any(dir.filePath(name));
            QVERIFY(any.open(QIODevice::ReadOnly));
            QVERIFY(!any.readAll().contains(KEY.toUtf8()));
        }
    }

    void title_choice_and_body()
    {
        // The body holds a stock tone sentence as its own paragraph and four newlines before the
        // last paragraph. Both are removed, leaving the two real paragraphs separated by one blank
        // line.
        const QString reply = u"제목후보:\n1. 짧은 제목\n2. 대전 동구 에어컨가스충전 전에 압력부터 본 이유\n3. 대전 동구 냉방점검 기록\n\n본문: 첫 문단.\n\n"_s
            + u"무리한 표현 없이 차분하고 신뢰감 있는 톤으로 안내드립니다."_s + u"\n\n\n\n끝 문단."_s;
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_with_parts({reply}), 0});
        const OpenAiClient client(KEY, server_.base_url());
        const auto [title, body] = _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
        // With no recent titles the first AI candidate of 16 to 50 characters wins.
        QCOMPARE(title, u"대전 동구 에어컨가스충전 전에 압력부터 본 이유"_s);
        QCOMPARE(body, u"첫 문단.\n\n끝 문단."_s);
    }

    void whole_reply_as_body_and_output_text()
    {
        // The text arrives as top-level output_text, which the logged meta marks with
        // source=output_text.
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_with_output_text(u"형식 없는 본문 한 덩어리"_s), 0});
        const OpenAiClient client(KEY, server_.base_url());
        const auto [title, body] = _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
        QCOMPARE(body, u"형식 없는 본문 한 덩어리"_s);
        QVERIFY(!title.isEmpty()); // from the local candidates alone
        QVERIFY(logged().join(u'\n').contains(u"source=output_text"_s));
    }

    void empty_body_fails_with_preview()
    {
        // Only spaces follow the body marker, so the body is empty. The preview folds the reply's
        // tab and newlines into single spaces.
        server_.enqueue(RESPONSES, {200, FakeOpenAiServer::response_with_parts({u"제목후보:\n1. 대전 동구\t제목\n본문:  "_s}), 0});
        const OpenAiClient client(KEY, server_.base_url());
        try {
            _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"s"_s);
            QFAIL("expected a failure");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"OpenAI 글 생성 실패: OpenAI 본문 생성 결과가 비어 있습니다. 응답 미리보기=제목후보: 1. 대전 동구 제목 본문:"_s);
        }
    }

    // Nothing is queued, so both calls rely on the server's unqueued reply. Both must finish with
    // a body, and both requests must be recorded.
    void one_client_from_two_threads()
    {
        const OpenAiClient client(KEY, server_.base_url());
        QString a, b;
        std::thread t1([&] { a = _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"1"_s).second; });
        std::thread t2([&] { b = _gen_title_body_openai(&client, u"gpt-5.4-mini"_s, args(), {}, {}, {}, u"2"_s).second; });
        t1.join();
        t2.join();
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QCOMPARE(server_.requests().size(), 2);
    }

    void base_address_choice()
    {
        // Without OPENAI_BASE_URL the public API address is used. When it is set, its trailing
        // slash is dropped.
        qunsetenv("OPENAI_BASE_URL");
        QCOMPARE(OpenAiClient(KEY).base_url(), u"https://api.openai.com/v1"_s);
        qputenv("OPENAI_BASE_URL", server_.base_url().toUtf8() + "/");
        QCOMPARE(OpenAiClient(KEY).base_url(), server_.base_url());
        qunsetenv("OPENAI_BASE_URL");
        // The key would cross the network in clear text: refused before any request.
        const OpenAiClient plain(KEY, u"http://example.com/v1"_s);
        QVERIFY_THROWS_EXCEPTION(OpenAiError, plain.post_json(u"/responses"_s, "{}"));
        // Saves any real key and restores it after building the blank-key client, so that client
        // cannot pick it up and later tests still see it.
        const QByteArray saved = qgetenv("OPENAI_API_KEY");
        qunsetenv("OPENAI_API_KEY");
        // A key of only spaces counts as missing, and post_json then throws before sending.
        const OpenAiClient keyless(u" "_s, server_.base_url());
        if (!saved.isEmpty())
            qputenv("OPENAI_API_KEY", saved);
        QVERIFY(!keyless.has_key());
        QVERIFY_THROWS_EXCEPTION(OpenAiError, keyless.post_json(u"/responses"_s, "{}"));
    }

private:
    // Shared by every test; init resets its queue, requests and required key between them.
    FakeOpenAiServer server_;
};

QTEST_GUILESS_MAIN(TestOpenAiText)
#include "test_openai_text.moc"
