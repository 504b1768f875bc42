// Reading Responses replies and splitting the reply text into title candidates and body.

#include "ai/openai_prompt.h"
#include "ai/openai_reply.h"
#include "ai/openai_text.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {
ordered_json J(const char *text) { return ordered_json::parse(text); }
} // namespace

class TestOpenAiReply : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a JSON value as text and the string _coerce_openai_text should return. A bare
    // string is trimmed. An object yields its "value" field, or its "text" field when "value" is
    // empty. An object with neither field gives an empty string, and a number comes back as its
    // digits.
    void coerce_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::addRow("absent") << u"null"_s << QString();
        // The escaped \\n becomes a real newline inside the JSON string, so this row checks that
        // trimming removes trailing newlines as well as spaces.
        QTest::addRow("string trimmed") << u"\"  글 \\n\""_s << u"글"_s;
        QTest::addRow("object value") << u"{\"value\":\" 값 \",\"text\":\"t\"}"_s << u"값"_s;
        // An empty "value" counts as absent, so coercion moves on to "text" and trims it too.
        QTest::addRow("object empty value -> text") << u"{\"value\":\"\",\"text\":\" 텍스트 \"}"_s << u"텍스트"_s;
        QTest::addRow("object text only") << u"{\"text\":\"t\"}"_s << u"t"_s;
        QTest::addRow("object neither") << u"{\"type\":\"x\"}"_s << QString();
        QTest::addRow("number") << u"42"_s << u"42"_s;
    }
    void coerce()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // toStdString produces UTF-8, so the Korean text reaches the JSON parser as valid UTF-8
        // bytes.
        QCOMPARE(_coerce_openai_text(ordered_json::parse(value.toStdString())), expected);
    }

    // _openai_obj_get returns the field only when it is present and non-null, and otherwise
    // returns the given default. A missing key, a null value, an array and a null document all
    // take the default. When no default is passed, the result is null.
    void obj_get()
    {
        const ordered_json o = J(R"({"a":1,"n":null})");
        QCOMPARE(_openai_obj_get(o, "a", 0).get<int>(), 1);
        QCOMPARE(_openai_obj_get(o, "b", 7).get<int>(), 7);
        QCOMPARE(_openai_obj_get(o, "n", 7).get<int>(), 7);
        // An array has no keys, so the lookup falls back to 5 rather than failing on the wrong
        // container type.
        QCOMPARE(_openai_obj_get(J("[1]"), "a", 5).get<int>(), 5);
        QVERIFY(_openai_obj_get(ordered_json(), "a").is_null());
    }

    // Each row pairs a raw reply with the text that should be extracted and a one-line meta
    // summary. In every row the meta starts with status, error and incomplete, and prints None for
    // absent or null fields. When the top-level output_text is used, the meta ends with
    // source=output_text. Otherwise it ends with the item and content types in bracketed, quoted
    // list form.
    void extract_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meta");
        // A non-empty top-level output_text is taken trimmed, and the message parts under output
        // are ignored even though they hold different text.
        QTest::addRow("output_text wins")
            << uR"({"status":"completed","error":null,"output_text":" 본문 ","output":[{"type":"message","content":[{"type":"output_text","text":"다른"}]}]})"_s
            << u"본문"_s << u"status=completed error=None incomplete=None source=output_text"_s;
        // The reasoning item adds no text but still appears in output_item_types. The two
        // output_text parts are trimmed and joined with one blank line, giving "첫째\n\n둘째".
        QTest::addRow("parts joined by blank lines")
            << uR"({"status":"completed","output":[{"type":"reasoning","summary":[]},{"type":"message","content":[{"type":"output_text","text":"첫째"},{"type":"output_text","text":"둘째 "}]}]})"_s
            << u"첫째\n\n둘째"_s
            << u"status=completed error=None incomplete=None output_item_types=['reasoning', 'message'] content_types=['output_text', 'output_text']"_s;
        // An output_text of only spaces counts as empty, so extraction walks output instead, and
        // the meta lists types rather than a source.
        QTest::addRow("empty output_text falls through")
            << uR"({"status":"completed","output_text":"  ","output":[{"type":"message","content":[{"type":"output_text","text":"가"}]}]})"_s
            << u"가"_s
            << u"status=completed error=None incomplete=None output_item_types=['message'] content_types=['output_text']"_s;
        // A content value that is a single object, not an array, is still read. Text on the item
        // itself comes first, then the part's text, output_text and value fields in that order,
        // with each piece separated by a blank line.
        QTest::addRow("item text, part fields in order, single content")
            << uR"({"output":[{"type":"x","text":"A","content":{"type":"p","text":"B","output_text":"C","value":"D"}}]})"_s
            << u"A\n\nB\n\nC\n\nD"_s
            << u"status=None error=None incomplete=None output_item_types=['x'] content_types=['p']"_s;
        // A reply cut at the token limit leaves only a reasoning item, so the text is empty and
        // the meta carries incomplete_details as compact JSON.
        QTest::addRow("incomplete without text")
            << uR"({"status":"incomplete","error":null,"incomplete_details":{"reason":"max_output_tokens"},"output":[{"type":"reasoning","summary":[]}]})"_s
            << QString()
            << uR"(status=incomplete error=None incomplete={"reason":"max_output_tokens"} output_item_types=['reasoning'] content_types=[])"_s;
        QTest::addRow("no output at all") << u"{}"_s << QString()
                                          << u"status=None error=None incomplete=None output_item_types=[] content_types=[]"_s;
        // A non-null error object is written into the meta as compact JSON with its keys in their
        // original order.
        QTest::addRow("error object in meta")
            << uR"({"status":"failed","error":{"code":"server_error","message":"boom"}})"_s << QString()
            << uR"(status=failed error={"code":"server_error","message":"boom"} incomplete=None output_item_types=[] content_types=[])"_s;
    }
    void extract()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QFETCH(QString, meta);
        const auto [t, m] = _extract_openai_response_text(ordered_json::parse(reply.toStdString()));
        QCOMPARE(t, text);
        QCOMPARE(m, meta);
    }

    // Ten items with two content parts each (c0 to c19) show that the meta keeps only eight item
    // types and twelve content types. This keeps the log line bounded however long the reply is.
    void meta_type_lists_are_capped()
    {
        ordered_json reply = {{"output", ordered_json::array()}};
        for (int i = 0; i < 10; ++i) {
            ordered_json content = ordered_json::array();
            for (int k = 0; k < 2; ++k)
                content.push_back({{"type", "c" + std::to_string(i * 2 + k)}});
            reply["output"].push_back({{"type", "t" + std::to_string(i)}, {"content", content}});
        }
        const QString meta = _extract_openai_response_text(reply).second;
        // The trailing space checks that the item list stops exactly at t7 and the next field
        // follows.
        QVERIFY(meta.contains(u"output_item_types=['t0', 't1', 't2', 't3', 't4', 't5', 't6', 't7'] "_s));
        // endsWith confirms that content_types is the last field and that it stops at c11 of the
        // twenty types.
        QVERIFY(meta.endsWith(u"content_types=['c0', 'c1', 'c2', 'c3', 'c4', 'c5', 'c6', 'c7', 'c8', 'c9', 'c10', 'c11']"_s));
    }

    // Only a non-empty string under b64_json yields a value. An empty string, an object with only
    // a url, and null all give an empty optional.
    void image_b64()
    {
        QCOMPARE(_extract_image_b64(J(R"({"b64_json":"QUJD"})")).value_or(QString()), u"QUJD"_s);
        QVERIFY(!_extract_image_b64(J(R"({"b64_json":""})")));
        QVERIFY(!_extract_image_b64(J(R"({"url":"x"})")));
        QVERIFY(!_extract_image_b64(J("null")));
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("body");
        // Builds the requested layout: a title header, ten numbered candidates, a blank line, then
        // the body marker. The row therefore also checks that the two-digit "10." prefix is
        // stripped.
        QString ten = u"제목후보:\n"_s;
        QStringList ten_titles;
        for (int i = 1; i <= 10; ++i) {
            ten += u"%1. 대전 동구 에어컨가스충전 후보 %1\n"_s.arg(i);
            ten_titles << u"대전 동구 에어컨가스충전 후보 %1"_s.arg(i);
        }
        ten += u"\n본문: 첫 문단입니다.\n\n둘째 문단입니다."_s;
        QTest::addRow("requested format") << ten << ten_titles << u"첫 문단입니다.\n\n둘째 문단입니다."_s;
        // Covers each accepted list marker: "1)", a dash followed by "2.", a bullet dot, and an
        // asterisk with extra spaces. Each is stripped down to the bare title. A space before the
        // colon in either header is also accepted.
        QTest::addRow("bullets and numbering")
            << u"제목후보 :\n1) 괄호 번호 제목\n- 2. 대시 뒤 번호 제목\n• 점 제목\n*  별 제목\n\n본문 : 본문"_s
            << QStringList{u"괄호 번호 제목"_s, u"대시 뒤 번호 제목"_s, u"점 제목"_s, u"별 제목"_s} << u"본문"_s;
        // A single-title header with no list still gives exactly one candidate.
        QTest::addRow("title then body") << u"제목: 서울 강남구 냉매충전 기록\n본문: 본문 내용"_s
                                         << QStringList{u"서울 강남구 냉매충전 기록"_s} << u"본문 내용"_s;
        QTest::addRow("empty head") << u"본문: 내용만"_s << QStringList{} << u"내용만"_s;
        // With no body marker there are no candidates, and the whole text, line break included,
        // becomes the body.
        QTest::addRow("no body marker") << u"그냥 글입니다.\n둘째 줄"_s << QStringList{}
                                        << u"그냥 글입니다.\n둘째 줄"_s;
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, candidates);
        QFETCH(QString, body);
        const OpenAiReplyParts p = split_openai_reply(text);
        QCOMPARE(p.candidates, candidates);
        QCOMPARE(p.body, body);
    }

    // Each length choice maps to a length phrase, a first max_output_tokens budget, a paragraph
    // phrase and a larger retry budget. For example, medium uses 4000 and then 5500. An
    // unrecognised choice gets the same values as the long row.
    void length_rows_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("length_prompt");
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("para");
        QTest::addColumn<int>("retry");
        QTest::addRow("short") << u"짧게"_s << u"약 700~1000자"_s << 2200 << u"최소 4문단"_s << 3700;
        QTest::addRow("medium") << u"중간"_s << u"약 1200~1800자"_s << 4000 << u"최소 6문단"_s << 5500;
        QTest::addRow("long") << u"길게"_s << u"최소 2000자 이상"_s << 6000 << u"최소 7~8문단"_s << 8000;
        QTest::addRow("other") << u"아무거나"_s << u"최소 2000자 이상"_s << 6000 << u"최소 7~8문단"_s << 8000;
    }
    void length_rows()
    {
        QFETCH(QString, length);
        QFETCH(QString, length_prompt);
        QFETCH(int, budget);
        QFETCH(QString, para);
        QFETCH(int, retry);
        const OpenAiLengthRow row = openai_length_row(length);
        QCOMPARE(row.length_prompt, length_prompt);
        QCOMPARE(row.max_output_tokens, budget);
        QCOMPARE(row.para_prompt, para);
        QCOMPARE(row.retry_budget, retry);
    }

    // Each row states whether openai_uses_reasoning should be true for that model name; only the
    // last two rows expect false.
    void reasoning_models_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("reasoning");
        QTest::addRow("gpt-5.4-mini") << u"gpt-5.4-mini"_s << true;
        QTest::addRow("gpt-5") << u"gpt-5"_s << true;
        QTest::addRow("o3") << u"o3"_s << true;
        QTest::addRow("o4-mini") << u"o4-mini"_s << true;
        QTest::addRow("gpt-4.1") << u"gpt-4.1"_s << false;
        QTest::addRow("gpt-4o") << u"gpt-4o"_s << false;
    }
    void reasoning_models()
    {
        QFETCH(QString, model);
        QFETCH(bool, reasoning);
        QCOMPARE(openai_uses_reasoning(model), reasoning);
    }

    // openai_recent_list trims each entry, drops empty and blank ones, and keeps at most the given
    // count, so five inputs become a and b. The remaining calls pin the fixed phrases returned for
    // a viewpoint and for a post style.
    void recent_lists()
    {
        QCOMPARE(openai_recent_list({u" a "_s, u""_s, u"  "_s, u"b"_s, u"c"_s}, 2), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(openai_perspective(u"기사 작성"_s), u"기사 관점"_s);
        QCOMPARE(openai_perspective(u"고객 후기"_s), u"고객 후기 톤"_s);
        QCOMPARE(openai_structure_line(u"광고형"_s),
                 u"본문은 일반 문단형으로 작성하되, 문단마다 주제가 분명하게 이어지도록 하세요."_s);
    }
};

QTEST_GUILESS_MAIN(TestOpenAiReply)
#include "test_openai_reply.moc"
