// Image prompts, the prompt-window text, and saving Images API replies as progressive JPEGs
// through the fake OpenAI server.

#include "ai/openai_images.h"
#include "common/random.h"
#include "content/vocab.h"
#include "fakes/openai/fake_openai_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;
using brevanta::fakes::FakeOpenAiServer;
using brevanta::fakes::FakeReply;

namespace {

// Checks the image side: the style line for each image style, build_image_prompts clamping its
// count to between 1 and 4 and filling a shared prefix with one of six scene endings, and seeded
// versus clock-driven prompt orders. It also covers the numbered text shown in the prompt window.
// generate_ai_images_as_jpg sends one request per prompt to the Images path of a loopback
// FakeOpenAiServer and saves ai_image_NN.jpg files in prompt order as progressive three-component
// JPEGs. It stops at the first failure and keeps the files already written. jpeg_info walks JPEG
// marker segments to read the frame type and component count of a saved file. The server starts
// once, and init clears its queue and record before each test.
const QByteArray IMAGES = FakeOpenAiServer::IMAGES_PATH;
const QString KEY = u"sk-test-images"_s;

// Fills the fields that appear at the start of every image prompt: region, brand, type, symptom
// and work.
ContentArgs args()
{
    ContentArgs a = default_content_args();
    a.region = u"경기도 수원시 권선동"_s;
    a.brand = u"LG"_s;
    a.typ = u"스탠드"_s;
    a.symptom = u"찬바람 약함"_s;
    a.work = u"냉매 보충"_s;
    return a;
}

// What jpeg_info finds in the first frame header; both fields stay 0 when there is none.
struct JpegInfo {
    int sof = 0;        // 0xC0 baseline, 0xC2 progressive, 0 when not a JPEG
    int components = 0; // 3 for RGB
};

// Walks the marker segments up to the first frame header.
JpegInfo jpeg_info(const QByteArray &b)
{
    JpegInfo info;
    // Input shorter than four bytes or not starting with the start-of-image marker FF D8 returns
    // both fields as zero.
    if (b.size() < 4 || quint8(b[0]) != 0xFF || quint8(b[1]) != 0xD8)
        return info;
    qsizetype i = 2;
    // Each segment is FF, a marker byte, then a two-byte big-endian length. The loop ends when no
    // FF sits at i or fewer than four bytes remain.
    while (i + 4 <= b.size() && quint8(b[i]) == 0xFF) {
        const int marker = quint8(b[i + 1]);
        const int len = (quint8(b[i + 2]) << 8) | quint8(b[i + 3]);
        // C0 to CF are frame markers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning), which are skipped like any other segment.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            info.sof = marker;
            // In a frame header, offset 4 is precision, 5 to 8 are height and width, and offset 9
            // is the component count.
            info.components = i + 9 < b.size() ? quint8(b[i + 9]) : 0;
            return info;
        }
        // The length counts its own two bytes but not the marker, so an APP0 segment of length 16
        // at i = 2 puts the next marker at 20.
        i += 2 + len;
    }
    return info;
}

QByteArray read_all(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so later checks fail on its content
    // instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestOpenAiImages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(server_.start()); }
    void init()
    {
        server_.clear_queue();
        server_.clear_requests();
    }

    void style_lines_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("line");
        QTest::addRow("real") << u"실사형"_s << u"한국의 실제 에어컨 가스충전/냉매점검 현장을 닮은 실사형 사진 톤"_s;
        QTest::addRow("clean") << u"깔끔형"_s << u"과한 소품 없이 깔끔하고 정돈된 실사형 사진 톤"_s;
        QTest::addRow("cafe") << u"카페형"_s << u"네이버 카페 본문에 어울리는 밝고 선명한 실사형 사진 톤"_s;
        QTest::addRow("other") << u"만화형"_s << u"한국의 실제 에어컨 가스충전/냉매점검 현장을 닮은 실사형 사진 톤"_s;
    }
    void style_lines()
    {
        QFETCH(QString, style);
        QFETCH(QString, line);
        // An unknown style falls back to the real-photo line. The second flag appends the clause
        // that keeps faces hidden or blurred.
        QCOMPARE(_image_style_line(style, false), line);
        QCOMPARE(_image_style_line(style, true), line + u", 인물 얼굴은 나오지 않거나 흐리게 처리된 구도"_s);
    }

    void prompt_count_is_clamped_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // Counts below 1 become 1 and counts above 4 become 4, so -3 and 0 give one prompt and 9
        // gives four.
        QTest::addRow("negative") << -3 << 1;
        QTest::addRow("zero") << 0 << 1;
        QTest::addRow("two") << 2 << 2;
        QTest::addRow("four") << 4 << 4;
        QTest::addRow("nine") << 9 << 4;
    }
    void prompt_count_is_clamped()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(build_image_prompts(args(), u"실사형"_s, count, u"x"_s).size(), expected);
    }

    void prompt_text_exact()
    {
        // Everything up to and including "JPG 사진용, " is the same in all four prompts; only the
        // scene ending after it varies.
        const QString common =
            u"경기도 수원시 권선동 수원시 권선동 LG 스탠드 찬바람 약함 현장, 냉매 보충, 한국의 실제 에어컨 가스충전/냉매점검 현장을 닮은 실사형 사진 톤, 인물 얼굴은 나오지 않거나 흐리게 처리된 구도, 작업복을 입은 기사 손 또는 뒷모습만, 매니폴드 게이지와 냉매 호스, 온도계가 자연스럽게 포함, 충전 전 압력확인-냉매충전-시운전 흐름이 보이는 과정형 구도, 글자/워터마크/로고/전화번호/간판 텍스트 없음, 저작권 안전한 일반 현장 이미지, JPG 사진용, "_s;
        const QStringList all = build_image_prompts(args(), u"실사형"_s, 4, u"seed"_s);
        QSet<QString> scenes;
        for (const QString &p : all) {
            QVERIFY2(p.startsWith(common), qPrintable(p));
            // The scene is whatever follows the shared prefix.
            scenes.insert(p.mid(common.size()));
        }
        // Four prompts get four different scenes, so none repeats within one list.
        QCOMPARE(scenes.size(), 4);
        // QSet::contains with a set argument tests for a subset: every drawn scene must be one of
        // these six.
        QVERIFY(QSet<QString>({u"실내기 토출온도와 냉방 상태를 확인하는 점검 장면, 자연광, 카페 삽입용"_s,
                               u"실외기 서비스 밸브와 매니폴드 게이지가 보이는 냉매점검 장면, 과장 없는 다큐멘터리 사진 느낌"_s,
                               u"시운전 확인 중인 장면, 손만 보이는 구도, 현실적인 색감"_s,
                               u"충전 후 시운전 확인 장면, 깔끔한 실사 사진"_s,
                               u"냉매압력 확인 전후를 떠올리게 하는 장면, 복잡하지 않은 배경"_s,
                               u"원룸 또는 상가 내부의 실제 냉방 점검 분위기, 과도한 연출 없이 자연스럽게"_s})
                    .contains(scenes));
    }

    void prompt_fields_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("starts_with");
        // An empty brand becomes the any-brand word. An empty type, or a type set to the any-brand
        // word, becomes the generic air-conditioner word.
        QTest::addRow("empty region") << QString() << u"LG"_s << u"스탠드"_s << u" 현장 LG 스탠드 "_s;
        QTest::addRow("one word region") << u"세종"_s << u"LG"_s << u"스탠드"_s << u"세종 세종 LG 스탠드 "_s;
        QTest::addRow("any brand stays") << u"서울 강남구"_s << u"브랜드무관"_s << u"벽걸이"_s << u"서울 강남구 서울 강남구 브랜드무관 벽걸이 "_s;
        QTest::addRow("empty brand") << u"서울 강남구"_s << QString() << u"벽걸이"_s << u"서울 강남구 서울 강남구 브랜드무관 벽걸이 "_s;
        QTest::addRow("empty type") << u"서울 강남구"_s << u"LG"_s << QString() << u"서울 강남구 서울 강남구 LG 에어컨 "_s;
        QTest::addRow("any-brand type") << u"서울 강남구"_s << u"LG"_s << u"브랜드무관"_s << u"서울 강남구 서울 강남구 LG 에어컨 "_s;
    }
    void prompt_fields()
    {
        QFETCH(QString, region);
        QFETCH(QString, brand);
        QFETCH(QString, typ);
        QFETCH(QString, starts_with);
        ContentArgs a = args();
        a.region = region;
        a.brand = brand;
        a.typ = typ;
        for (const QString &p : build_image_prompts(a, u"카페형"_s, 4, u"s"_s)) {
            QVERIFY2(p.startsWith(starts_with), qPrintable(p));
            QVERIFY(p.contains(u"네이버 카페 본문에 어울리는 밝고 선명한 실사형 사진 톤, 인물 얼굴은"_s));
        }
    }

    void seeds()
    {
        // The same seed gives the same list.
        QCOMPARE(build_image_prompts(args(), u"실사형"_s, 4, u"a"_s), build_image_prompts(args(), u"실사형"_s, 4, u"a"_s));
        FixedClock fixed;
        set_clock(&fixed);
        QSet<QString> orders;
        for (int i = 0; i < 10; ++i) {
            // Without a seed the order comes from the clock, so a 0.001-second step between calls
            // must produce more than one order across ten calls.
            orders.insert(build_image_prompts(args(), u"실사형"_s, 4).join(u'|'));
            fixed.advance_s(0.001);
        }
        // Restores the real clock for the tests that follow.
        set_clock(nullptr);
        QVERIFY(orders.size() > 1);
    }

    void prompt_window_text()
    {
        const QString text = build_user_chatgpt_image_prompt(args(), u"실사형"_s, 2);
        // Two calls give equal text because the window text is built with the fixed seed
        // "prompt-window", not with the clock.
        QCOMPARE(text, build_user_chatgpt_image_prompt(args(), u"실사형"_s, 2));
        const QStringList prompts = build_image_prompts(args(), u"실사형"_s, 2, u"prompt-window"_s);
        // The header gives the range 1~2 for a count of 2. Entries are numbered and separated by
        // blank lines, with no trailing line break.
        QCOMPARE(text, u"아래 문장을 이미지 생성기에 그대로 넣어 1~2장의 JPG 현장 이미지를 만들어주세요.\n\n1. "_s
                           + prompts[0] + u"\n\n2. "_s + prompts[1]);
    }

    void saves_progressive_jpegs_in_order()
    {
        QTemporaryDir tmp;
        // The output folder is two levels that do not exist yet, so saving must create them.
        const QString out = tmp.filePath(u"nested/images"_s);
        // Replies are served in queue order, and the mix of PNG and JPEG sources shows that every
        // result is re-encoded.
        server_.enqueue(IMAGES, {200, FakeOpenAiServer::image_reply(FakeOpenAiServer::sample_image("PNG")), 0});
        server_.enqueue(IMAGES, {200, FakeOpenAiServer::image_reply(FakeOpenAiServer::sample_image("JPEG", 40, 30)), 0});
        server_.enqueue(IMAGES, {200, FakeOpenAiServer::image_reply(FakeOpenAiServer::sample_image("PNG", 10, 12)), 0});
        const OpenAiClient client(KEY, server_.base_url());
        const QStringList prompts = {u"첫째"_s, u"둘째"_s, u"셋째"_s};
        const QStringList paths = generate_ai_images_as_jpg(&client, u"gpt-image-1-mini"_s, prompts, out, u"low"_s, u"1024x1536"_s);
        QCOMPARE(paths, (QStringList{out + u"/ai_image_01.jpg"_s, out + u"/ai_image_02.jpg"_s, out + u"/ai_image_03.jpg"_s}));
        // Each saved image keeps its source size. The first sample, built without a size, comes
        // out as 64x48.
        const QList<QSize> sizes = {{64, 48}, {40, 30}, {10, 12}};
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QByteArray bytes = read_all(paths[i]);
            const JpegInfo info = jpeg_info(bytes);
            // Every file is progressive (SOF2) with three components, whatever format the reply
            // carried.
            QCOMPARE(info.sof, 0xC2); // SOF2: progressive
            QCOMPARE(info.components, 3);
            QCOMPARE(QImage::fromData(bytes).size(), sizes[i]);
        }
        const auto reqs = server_.requests();
        QCOMPARE(reqs.size(), 3);
        for (qsizetype i = 0; i < reqs.size(); ++i) {
            QCOMPARE(reqs[i].path, IMAGES);
            const QJsonObject body = QJsonDocument::fromJson(reqs[i].body).object();
            // Each request body holds exactly these five fields, in prompt order, with jpeg as the
            // output format.
            QCOMPARE(body, (QJsonObject{{u"model"_s, u"gpt-image-1-mini"_s}, {u"prompt"_s, prompts[i]},
                                        {u"size"_s, u"1024x1536"_s}, {u"quality"_s, u"low"_s},
                                        {u"output_format"_s, u"jpeg"_s}}));
        }
    }

    void failure_at_second_keeps_first()
    {
        QTemporaryDir tmp;
        server_.enqueue(IMAGES, {200, FakeOpenAiServer::image_reply(FakeOpenAiServer::sample_image("PNG")), 0});
        // The second reply is an HTTP 400 moderation error, so generation stops there.
        server_.enqueue(IMAGES, {400, FakeOpenAiServer::error_body(u"Your request was rejected by the safety system."_s,
                                                                  u"image_generation_user_error"_s, u"moderation_blocked"_s), 0});
        const OpenAiClient client(KEY, server_.base_url());
        try {
            generate_ai_images_as_jpg(&client, u"gpt-image-1-mini"_s, {u"a"_s, u"b"_s, u"c"_s}, tmp.path());
            QFAIL("expected a failure");
        } catch (const OpenAiError &e) {
            // The exception message is "OpenAI API 오류 (HTTP 400): " followed by the server's error
            // message.
            QCOMPARE(e.message(), u"OpenAI API 오류 (HTTP 400): Your request was rejected by the safety system."_s);
        }
        // The first file is kept. The third prompt is never sent, which the two recorded requests
        // confirm.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{u"ai_image_01.jpg"_s});
        QCOMPARE(server_.requests().size(), 2);
    }

    void bad_replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Each malformed reply raises UserError with its own message: data missing or empty,
        // b64_json missing or empty, or b64_json that does not decode.
        QTest::addRow("no data") << QByteArray(R"({"created":1})") << u"이미지 생성 응답에 data가 없습니다."_s;
        QTest::addRow("empty data") << QByteArray(R"({"data":[]})") << u"이미지 생성 응답에 data가 없습니다."_s;
        QTest::addRow("no b64") << QByteArray(R"({"data":[{"url":"x"}]})") << u"이미지 생성 응답에 b64_json이 없습니다."_s;
        QTest::addRow("empty b64") << QByteArray(R"({"data":[{"b64_json":""}]})") << u"이미지 생성 응답에 b64_json이 없습니다."_s;
        QTest::addRow("bad b64") << QByteArray(R"({"data":[{"b64_json":"@@@@"}]})") << u"이미지 생성 응답의 b64_json을 해독할 수 없습니다."_s;
    }
    void bad_replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        server_.enqueue(IMAGES, {200, body, 0});
        const OpenAiClient client(KEY, server_.base_url());
        try {
            generate_ai_images_as_jpg(&client, u"gpt-image-1-mini"_s, {u"a"_s}, tmp.path());
            QFAIL("expected a failure");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message);
        }
        // No file may be written when the first reply is rejected.
        QVERIFY(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    }

    void undecodable_bytes_are_kept()
    {
        QTemporaryDir tmp;
        server_.enqueue(IMAGES, {200, FakeOpenAiServer::image_reply("not an image at all"), 0});
        const OpenAiClient client(KEY, server_.base_url());
        // Bytes that do not decode as an image are saved as they came rather than raising an
        // error.
        const QStringList paths = generate_ai_images_as_jpg(&client, u"gpt-image-1"_s, {u"a"_s}, tmp.path());
        QCOMPARE(read_all(paths.value(0)), QByteArray("not an image at all"));
    }

    void no_client()
    {
        QTemporaryDir tmp;
        try {
            // A null client fails with UserError before any request is made.
            generate_ai_images_as_jpg(nullptr, u"gpt-image-1-mini"_s, {u"a"_s}, tmp.path());
            QFAIL("expected a failure");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"이미지 생성용 OpenAI 클라이언트가 준비되지 않았습니다."_s);
        }
    }

private:
    // Started in initTestCase and shared by all tests; init resets its queue and record.
    FakeOpenAiServer server_;
};

QTEST_GUILESS_MAIN(TestOpenAiImages)
#include "test_openai_images.moc"
