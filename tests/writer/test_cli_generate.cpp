// brevanta-cli generate end to end: the real executable, locally and with OPENAI_BASE_URL
// pointing at the fake OpenAI server on 127.0.0.1.

#include "fakes/openai/fake_openai_server.h"
#include "support/cli_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using brevanta::fakes::FakeOpenAiServer;

namespace {

// The directory holding the built executable, fixed at compile time.
const QString BIN = QStringLiteral(BREVANTA_BIN_DIR);
// The only key the fake server accepts, set in initTestCase. The tests also check that it never
// appears in the CLI's output.
const QString KEY = u"sk-writer-cli-KEY-0123456789"_s;
const QString REGION = u"경기도 수원시 권선동"_s;

using Run = brevanta::testing::CliRun;

} // namespace

// One work directory and one fake server serve all slots, so the history file written by one run
// is seen by later runs. Tests that need a clean history remove it first or pass --no-history.
class TestCliGenerate final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir work_;
    FakeOpenAiServer server_;

    // The key goes to the child process only when one is given, which lets bad_input check the
    // missing-key error.
    Run cli(const QStringList &args, const QString &key = QString())
    {
        return brevanta::testing::run_cli({BIN, work_.path(), server_.base_url(), 60000}, args, key);
    }

    QString history_path() const
    {
        return work_.filePath(u"userdata/zelvano_quality_history.json"_s);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        // The server is started once and from then on rejects any other key.
        QVERIFY(server_.start());
        server_.set_required_key(KEY);
    }

    void local_json_and_history()
    {
        const Run one = cli({u"generate"_s, u"--local"_s, u"--region"_s, REGION, u"--json"_s});
        QVERIFY2(one.code == 0, qPrintable(one.err));
        const QJsonObject j = QJsonDocument::fromJson(one.out.toUtf8()).object();
        // keys() comes back sorted, so this demands exactly these three keys and no others.
        QCOMPARE(j.keys(), (QStringList{u"body"_s, u"title"_s, u"warnings"_s}));
        // The service word, written with its blank ("에어컨 가스충전") as titles now read.
        QVERIFY(j.value(u"title"_s).toString().remove(u' ').contains(u"에어컨가스충전"_s));
        // This phone number must not reach the body of a locally generated post.
        QVERIFY(!j.value(u"body"_s).toString().contains(u"010-1234-5678"_s));
        QVERIFY(j.value(u"warnings"_s).isArray());
        QVERIFY(QFile::exists(history_path()));

        // The second run reads the history the first one wrote, so it writes another post.
        const Run two = cli({u"generate"_s, u"--region"_s, REGION, u"--json"_s});
        QCOMPARE(two.code, 0);
        // The second run is not --local, yet it succeeds and differs from the first.
        QVERIFY(two.out != one.out);
        QFile f(history_path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray titles = QJsonDocument::fromJson(f.readAll()).object().value(u"titles"_s).toArray();
        // One title per run, both recorded in the same history file.
        QCOMPARE(titles.size(), 2);
    }

    void plain_text_and_no_history()
    {
        // Removes the history left by the earlier test, so the later check shows that --no-history
        // wrote nothing.
        QFile::remove(history_path());
        const Run r = cli({u"generate"_s, u"--local"_s, u"--region"_s, REGION, u"--style"_s, u"FAQ형"_s,
                           u"--length"_s, u"짧게"_s, u"--no-history"_s, u"--salt"_s, u"고정"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Plain output separates its parts with blank lines; part 0 comes first and part 1 is the
        // opening checked below.
        const QStringList parts = r.out.split(u"\n\n"_s);
        QVERIFY(parts.size() >= 3);
        // The opening names the place.
        QVERIFY2(parts.at(1).contains(u"권선동"_s) || parts.at(1).contains(u"수원"_s), qPrintable(parts.at(1)));
        QVERIFY(!QFile::exists(history_path()));
    }

    // --random draws every option but the region anew, as diversity --random does: the job
    // (unit, site, refrigerant) changes from run to run while the place stays.
    void random_options_keep_the_region()
    {
        QStringList bodies;
        for (int i = 0; i < 3; ++i) {
            const Run r = cli({u"generate"_s, u"--local"_s, u"--random"_s, u"--region"_s, REGION, u"--json"_s,
                               u"--no-history"_s});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8()).object();
            const QString title = j.value(u"title"_s).toString();
            QVERIFY2(title.contains(u"권선동"_s) || title.contains(u"수원"_s), qPrintable(title));
            bodies << j.value(u"body"_s).toString();
        }
        // Only neighbouring runs are compared, so the first and third bodies could still be equal.
        QVERIFY(bodies.at(0) != bodies.at(1) && bodies.at(1) != bodies.at(2));
    }

    void board_entry_region_is_cleaned()
    {
        // A region written as a board entry, with "전체" and an arrow to an address; none of these
        // may reach the post, and the title must open with the city.
        const Run r = cli({u"generate"_s, u"--local"_s, u"--region"_s,
                           u"강원특별자치도 강릉시 전체 → https://cafe.example/board"_s, u"--json"_s,
                           u"--no-history"_s});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QString all = j.value(u"title"_s).toString() + j.value(u"body"_s).toString();
        QVERIFY2(!all.contains(u"전체"_s) && !all.contains(u"http"_s) && !all.contains(u"→"_s), qPrintable(all));
        QVERIFY2(j.value(u"title"_s).toString().startsWith(u"강릉"_s), qPrintable(all));
    }

    // diversity writes into a history of its own: the user's file stays as it was.
    void diversity_report_keeps_the_user_history()
    {
        QFile::remove(history_path());
        QVERIFY(cli({u"generate"_s, u"--local"_s, u"--region"_s, REGION}).code == 0);
        QFile before_file(history_path());
        QVERIFY(before_file.open(QIODevice::ReadOnly));
        // The history's exact bytes are kept for comparison after the diversity run.
        const QByteArray before = before_file.readAll();
        before_file.close();

        const Run r = cli({u"diversity"_s, u"--count"_s, u"4"_s, u"--region"_s, REGION});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        for (const QString &line : {u"글 4편을 이어서 작성했습니다"_s, u"제목: 반복 검사 통과 "_s,
                                    u"본문: 반복 검사 통과 "_s, u"제목 간 평균 유사도 "_s, u"규칙 위반: 0편"_s,
                                    u"가장 많이 반복된 문장:"_s})
            QVERIFY2(r.out.contains(line), qPrintable(r.out));
        QFile after_file(history_path());
        QVERIFY(after_file.open(QIODevice::ReadOnly));
        // Byte for byte the same, so diversity never wrote to the user's file.
        QCOMPARE(after_file.readAll(), before);

        // Exit code 2 for a count of zero and for a missing region.
        QCOMPARE(cli({u"diversity"_s, u"--count"_s, u"0"_s, u"--region"_s, REGION}).code, 2);
        QCOMPARE(cli({u"diversity"_s, u"--count"_s, u"3"_s}).code, 2);
    }

    void bad_input()
    {
        const Run none = cli({u"generate"_s, u"--local"_s});
        // Input mistakes exit with 2: a missing region here, and --local with --openai together
        // below.
        QCOMPARE(none.code, 2);
        QVERIFY(none.err.contains(u"글 지역을 먼저 선택하세요."_s));
        const Run both = cli({u"generate"_s, u"--local"_s, u"--openai"_s, u"--region"_s, REGION});
        QCOMPARE(both.code, 2);
        const Run nokey = cli({u"generate"_s, u"--openai"_s, u"--region"_s, REGION});
        // A missing key exits with 1 instead, with its own message.
        QCOMPARE(nokey.code, 1);
        QVERIFY(nokey.err.contains(u"API Key를 입력하거나 .env(OPENAI_API_KEY)를 설정하세요."_s));
    }

    void openai_through_the_fake_server()
    {
        // Cleared so that a non-empty request list below proves this run reached the server.
        server_.clear_requests();
        const Run r = cli({u"generate"_s, u"--openai"_s, u"--region"_s, REGION, u"--json"_s, u"--no-history"_s}, KEY);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QString title = j.value(u"title"_s).toString();
        QVERIFY2(title.startsWith(u"수원"_s) || title.startsWith(u"권선동"_s), qPrintable(title));
        QVERIFY(!j.value(u"body"_s).toString().isEmpty());
        QVERIFY(!server_.requests().isEmpty());
        // The key reaches neither stdout nor stderr.
        QVERIFY(!r.out.contains(KEY) && !r.err.contains(KEY));
    }

    void openai_error_is_reported()
    {
        // The fake server refuses this key; the CLI exits 1 with the failure prefix and does not
        // echo the key.
        const Run r = cli({u"generate"_s, u"--openai"_s, u"--region"_s, REGION, u"--no-history"_s},
                          u"sk-wrong-key-000"_s);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"OpenAI 글 생성 실패: "_s), qPrintable(r.err));
        QVERIFY(!r.err.contains(u"sk-wrong-key-000"_s));
    }
};

// QTEST_GUILESS_MAIN uses a QCoreApplication, which is enough for a test that only drives a child
// process.
QTEST_GUILESS_MAIN(TestCliGenerate)
#include "test_cli_generate.moc"
