// brevanta-cli prompt and images end to end: the real executable, with OPENAI_BASE_URL
// pointing at the fake_openai_server process on 127.0.0.1.

#include "ai/openai_images.h"
#include "ai/prompts/chatgpt_prompts.h"
#include "content/vocab.h"
#include "support/cli_process.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// Runs the built brevanta-cli binary through run_cli against a separate server process that
// accepts one key, prints its base URL as its first output line and appends each request to
// requests.jsonl in the temporary directory. The prompt subcommand's output must equal the library
// builders for the same options. The images subcommand must write numbered JPEG files, send the
// seeded prompts and never expose the key. Exit code 0 means success, 1 a failed run (missing or
// rejected key) and 2 an invalid option value. BIN comes from the BREVANTA_BIN_DIR build
// definition and holds both executables.
const QString BIN = QStringLiteral(BREVANTA_BIN_DIR);
const QString KEY = u"sk-cli-test-KEY-9876543210"_s;

using Run = brevanta::testing::CliRun;

} // namespace

class TestCliAi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The temporary directory holds the request record and every output folder, so it must
        // exist before the server starts.
        QVERIFY(work_.isValid());
        server_.setProgram(BIN + u"/fake_openai_server"_s);
        // --key fixes the only key the server accepts; any other key gets the HTTP 401 reply
        // checked in images_errors.
        server_.setArguments({u"--key"_s, KEY, u"--record"_s, work_.filePath(u"requests.jsonl"_s)});
        server_.start();
        QVERIFY(server_.waitForStarted(5000));
        // The server's first line is its base URL, so the test waits for output before reading one
        // line.
        QVERIFY(server_.waitForReadyRead(5000));
        base_url_ = QString::fromUtf8(server_.readLine()).trimmed();
        QVERIFY2(base_url_.startsWith(u"http://127.0.0.1:"_s), qPrintable(base_url_));
    }
    void cleanupTestCase()
    {
        // kill ends the server without waiting for a graceful stop, and waitForFinished reaps the
        // process.
        server_.kill();
        server_.waitForFinished(3000);
    }

    void prompt_kinds()
    {
        // The CLI given only --region must match default_content_args with that region.
        ContentArgs a = default_content_args();
        a.region = u"대전 동구"_s;
        const Run title = cli({u"prompt"_s, u"--kind"_s, u"title"_s, u"--region"_s, u"대전 동구"_s});
        QCOMPARE(title.code, 0);
        QCOMPARE(title.out, build_user_chatgpt_title_prompt(a) + u'\n');

        // --salt makes the full prompt reproducible; without it the direction would follow the
        // clock and differ from the expected build.
        const Run full = cli({u"prompt"_s, u"--region"_s, u"대전 동구"_s, u"--salt"_s, u"고정"_s});
        QCOMPARE(full.code, 0);
        QCOMPARE(full.out, build_user_chatgpt_prompt(a, u"고정"_s) + u'\n');

        const Run seo = cli({u"prompt"_s, u"--kind"_s, u"seo"_s, u"--region"_s, u"대전 동구"_s});
        QCOMPARE(seo.out, build_user_chatgpt_seo_prompt(a)); // already ends with its line break

        const Run image = cli({u"prompt"_s, u"--kind"_s, u"image"_s, u"--region"_s, u"대전 동구"_s, u"--count"_s, u"3"_s});
        // The image kind defaults to the real-photo style, and --count is passed through as 3.
        QCOMPARE(image.out, build_user_chatgpt_image_prompt(a, u"실사형"_s, 3) + u'\n');

        const Run bad = cli({u"prompt"_s, u"--kind"_s, u"poem"_s});
        // An unknown --kind is an option error (exit 2), and the message lists all five kinds.
        QCOMPARE(bad.code, 2);
        QVERIFY(bad.err.contains(u"--kind 값은 full, title, body, seo, image 중 하나여야 합니다"_s));
    }

    void images_end_to_end()
    {
        const QString out = work_.filePath(u"pictures"_s);
        // --seed s1 fixes the image prompts, so build_image_prompts with the same seed reproduces
        // what the server must have received.
        const Run r = cli({u"images"_s, u"--count"_s, u"3"_s, u"--out"_s, out, u"--region"_s, u"경기도 수원시 권선동"_s,
                           u"--seed"_s, u"s1"_s, u"--quality"_s, u"medium"_s},
                          KEY);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Stdout holds one saved path per line; empty parts are skipped.
        const QStringList paths = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(paths.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Files are numbered from 1 with two digits: ai_image_01.jpg to ai_image_03.jpg.
            QVERIFY(paths[i].endsWith(u"ai_image_0%1.jpg"_s.arg(i + 1)));
            QFile f(paths[i]);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Every saved file starts with the JPEG start-of-image marker.
            QVERIFY(bytes.startsWith("\xFF\xD8"));
            QVERIFY(bytes.contains("\xFF\xC2")); // progressive frame header
            QVERIFY(!QImage::fromData(bytes).isNull());
        }
        // What the server saw: three authorised requests with the prompts of the seed.
        QFile rec(work_.filePath(u"requests.jsonl"_s));
        QVERIFY(rec.open(QIODevice::ReadOnly));
        const QByteArray recorded = rec.readAll();
        // The record must not hold the key itself; the server records only whether each request
        // was authorised.
        QVERIFY(!recorded.contains(KEY.toUtf8()));
        const QList<QByteArray> lines = recorded.trimmed().split('\n');
        // Earlier tests may have added lines, so only the last three belong to this run and are
        // read from lines.size() - 3.
        QVERIFY(lines.size() >= 3);
        ContentArgs a = default_content_args();
        a.region = u"경기도 수원시 권선동"_s;
        const QStringList prompts = build_image_prompts(a, u"실사형"_s, 3, u"s1"_s);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject line = QJsonDocument::fromJson(lines[lines.size() - 3 + i]).object();
            QCOMPARE(line.value(u"authorized"_s).toBool(), true);
            QCOMPARE(line.value(u"body"_s).toObject().value(u"prompt"_s).toString(), prompts[i]);
            QCOMPARE(line.value(u"body"_s).toObject().value(u"quality"_s).toString(), u"medium"_s);
        }
    }

    void images_errors()
    {
        const QString out = work_.filePath(u"denied"_s);
        const Run wrong = cli({u"images"_s, u"--count"_s, u"1"_s, u"--out"_s, out}, u"sk-wrong-KEY-000111222"_s);
        QCOMPARE(wrong.code, 1);
        // The server's message comes back with the rejected key masked as ***. Neither stream may
        // contain the key.
        QVERIFY2(wrong.err.startsWith(u"이미지 생성 실패: OpenAI API 오류 (HTTP 401): Incorrect API key provided: ***."_s),
                 qPrintable(wrong.err));
        QVERIFY(!wrong.err.contains(u"sk-wrong-KEY-000111222"_s) && !wrong.out.contains(u"sk-wrong"_s));

        // An empty key makes run_cli start the CLI without one, which must fail with exit 1 before
        // any request.
        const Run none = cli({u"images"_s, u"--count"_s, u"1"_s, u"--out"_s, out}, QString());
        QCOMPARE(none.code, 1);
        QVERIFY(none.err.contains(u"OpenAI API 키가 없습니다."_s));

        const Run bad_size = cli({u"images"_s, u"--out"_s, out, u"--size"_s, u"10x10"_s}, KEY);
        QCOMPARE(bad_size.code, 2);
        // An unsupported --size is rejected as an option error, and the message lists the three
        // allowed sizes and echoes the bad value.
        QVERIFY(bad_size.err.contains(u"--size 값은 1024x1024, 1024x1536, 1536x1024 중 하나여야 합니다: 10x10"_s));
    }

private:
    Run cli(const QStringList &args, const QString &key = QString())
    {
        // Every run uses the binary directory, the temporary directory, the server's URL and a
        // limit of 30000. An empty key means the CLI gets no key.
        return brevanta::testing::run_cli({BIN, work_.path(), base_url_, 30000}, args, key);
    }

    QTemporaryDir work_;
    QProcess server_;
    QString base_url_;
};

QTEST_GUILESS_MAIN(TestCliAi)
#include "test_cli_ai.moc"
