// The region database reader: the five shapes, the tree flattening, errors and _norm_url.

#include "common/errors.h"
#include "content/regions_file.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// "site: r1 | r2" per site, then "default: name" or "default: -".
QString describe(const RegionsData &d)
{
    QStringList lines;
    for (const auto &s : d.sites)
        lines.append(s.first + u": "_s + s.second.regions.join(u" | "_s));
    // A missing default prints as "-". That is why an unknown default_site in the data rows also
    // shows as "default: -".
    lines.append(u"default: "_s + d.default_site.value_or(u"-"_s));
    return lines.join(u'\n');
}

} // namespace

// Each row of `shapes` is reduced by `describe` to one text, so the rows compare whole site lists
// and the default in a single check.
class TestRegionsFile final : public QObject {
    Q_OBJECT
private slots:
    void shapes_data();
    void shapes();
    void site_fields();
    void flatten_tree_example();
    void reads_from_file_keeping_order();
    void errors_data();
    void errors();
    void missing_file();
    void norm_url_data();
    void norm_url();
};

void TestRegionsFile::shapes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("expected");
    // Blank and all-space region entries are dropped. The default names a site that does not
    // exist, so it is cleared.
    QTest::addRow("site table, blanks dropped, unknown default")
        << uR"({"sites": {"A": {"regions": ["서울특별시 강남구 역삼동", "   ", ""]}}, "default_site": "B"})"_s
        << int(RegionsShape::SiteTable) << u"A: 서울특별시 강남구 역삼동\ndefault: -"_s;
    // A tree inside a site is flattened, with a province 전체 and a city 전체 ahead of each dong. Site
    // B is not an object and gets an empty list.
    QTest::addRow("site table with a tree and a default")
        << uR"({"sites": {"A": {"regions": {"경기도": {"수원시": ["권선동"]}}}, "B": 5}, "default_site": "A"})"_s
        << int(RegionsShape::SiteTable)
        << u"A: 경기도 전체 | 경기도 수원시 전체 | 경기도 수원시 권선동\nB: \ndefault: A"_s;
    QTest::addRow("site table, regions of another kind")
        << uR"({"sites": {"A": {"regions": "x"}, "C": {}}})"_s << int(RegionsShape::SiteTable)
        << u"A: \nC: \ndefault: -"_s;
    // A tree at the top level becomes one site named 전체, which is also the default. A village list
    // adds a fourth level to each region.
    QTest::addRow("top-level tree with villages")
        << uR"({"경기도": {"수원시": {"권선동": ["가리", "나리"]}}})"_s << int(RegionsShape::RegionTree)
        << u"전체: 경기도 전체 | 경기도 수원시 전체 | 경기도 수원시 권선동 | 경기도 수원시 권선동 가리 | "
           u"경기도 수원시 권선동 나리\ndefault: 전체"_s;
    // A province whose value is an array lists only its own 전체 entry. The array's items do not
    // appear.
    QTest::addRow("tree: a province holding an array gives only its 전체")
        << uR"({"서울특별시": ["강남구"], "경기도": {"오산시": []}})"_s << int(RegionsShape::RegionTree)
        << u"전체: 서울특별시 전체 | 경기도 전체 | 경기도 오산시 전체\ndefault: 전체"_s;
    // Because "sites" is not an object, the whole object is read as a tree. The number 7 becomes
    // the text "7".
    QTest::addRow("tree: sites member that is not an object")
        << uR"({"sites": [1], "경기도": {"오산시": ["궐동", 7]}})"_s << int(RegionsShape::RegionTree)
        << u"전체: sites 전체 | 경기도 전체 | 경기도 오산시 전체 | 경기도 오산시 궐동 | 경기도 오산시 7\ndefault: 전체"_s;
    QTest::addRow("named lists, other members skipped")
        << uR"({"서울": ["서울특별시 강남구"], "note": "plain"})"_s << int(RegionsShape::NamedLists)
        << u"서울: 서울특별시 강남구\ndefault: -"_s;
    // Strings are trimmed and numbers become decimal text, such as 12 and 1.5. The null is
    // dropped.
    QTest::addRow("named lists, numbers as decimal text")
        << uR"({"A": [" x ", 12, 1.5, null]})"_s << int(RegionsShape::NamedLists) << u"A: x | 12 | 1.5\ndefault: -"_s;
    QTest::addRow("object of plain strings is unrecognised")
        << uR"({"a": "b", "c": "d"})"_s << int(RegionsShape::Unrecognised) << u"default: -"_s;
    QTest::addRow("empty object is unrecognised") << u"{}"_s << int(RegionsShape::Unrecognised) << u"default: -"_s;
    QTest::addRow("number is unrecognised") << u"42"_s << int(RegionsShape::Unrecognised) << u"default: -"_s;
    QTest::addRow("flat list") << uR"(["서울특별시 강남구 역삼동", "  "])"_s << int(RegionsShape::FlatList)
                               << u"전체: 서울특별시 강남구 역삼동\ndefault: 전체"_s;
    QTest::addRow("empty flat list") << u"[]"_s << int(RegionsShape::FlatList) << u"전체: \ndefault: 전체"_s;
    // Unlike the named lists, a top-level list with a non-string makes the whole file
    // unrecognised.
    QTest::addRow("list with a number is unrecognised")
        << uR"(["서울특별시", 3])"_s << int(RegionsShape::Unrecognised) << u"default: -"_s;
    // Entries equal after trimming are kept once.
    QTest::addRow("tree repeats removed")
        << uR"({"경기도": {"수원시": ["권선동", "권선동", " 권선동 "]}})"_s << int(RegionsShape::RegionTree)
        << u"전체: 경기도 전체 | 경기도 수원시 전체 | 경기도 수원시 권선동\ndefault: 전체"_s;
}

void TestRegionsFile::shapes()
{
    QFETCH(QString, json);
    QFETCH(int, shape);
    QFETCH(QString, expected);
    // The second argument is the name used in error messages.
    const RegionsData d = load_regions_json_bytes(json.toUtf8(), u"test.json"_s);
    QCOMPARE(int(d.shape), shape);
    QCOMPARE(describe(d), expected);
}

void TestRegionsFile::site_fields()
{
    const QString json = uR"({"sites": {"A": {
        "regions": {"경기도": {"수원시": ["권선동"]}},
        "login_url": "", "board_url": "http://b.example/board", "user_id": 0, "user_pw": "pw",
        "selectors": {"title": "#subject", "body": ["#a", "#b"]}},
      "B": {"regions": [], "login_url": false, "board_url": [], "selectors": "nope", "user_id": 7}}})"_s;
    const RegionsData d = load_regions_json_bytes(json.toUtf8(), u"x"_s);
    const SiteEntry *a = d.site(u"A"_s);
    QVERIFY(a);
    QCOMPARE(a->regions, (QStringList{u"경기도 전체"_s, u"경기도 수원시 전체"_s, u"경기도 수원시 권선동"_s}));
    // Empty strings, false and arrays give empty URL fields. The number 0 gives an empty user_id,
    // while 7 gives "7".
    QVERIFY(a->login_url.isEmpty());
    QCOMPARE(a->board_url, u"http://b.example/board"_s);
    QVERIFY(a->user_id.isEmpty());
    QCOMPARE(a->user_pw, u"pw"_s);
    // `selectors` is kept only when it is an object; B's string value leaves it unset.
    QVERIFY(a->selectors.has_value());
    QCOMPARE(a->selectors->value(u"title"_s).toString(), u"#subject"_s);
    QCOMPARE(a->selectors->value(u"body"_s).toArray().size(), 2);
    const SiteEntry *b = d.site(u"B"_s);
    QVERIFY(b);
    QVERIFY(b->login_url.isEmpty() && b->board_url.isEmpty());
    QCOMPARE(b->user_id, u"7"_s);
    QVERIFY(!b->selectors.has_value());
    // The count sums all sites: 3 regions from A and none from B.
    QCOMPARE(d.region_count(), 3);
}

void TestRegionsFile::flatten_tree_example()
{
    // ordered_json keeps the keys in file order, which sets the order of the flattened list.
    const auto tree = nlohmann::ordered_json::parse(R"({"경기도": {"수원시": ["권선동", "영통동"], "오산시": []}})");
    QCOMPARE(_flatten_tree_dict(tree), (QStringList{u"경기도 전체"_s, u"경기도 수원시 전체"_s, u"경기도 수원시 권선동"_s,
                                                    u"경기도 수원시 영통동"_s, u"경기도 오산시 전체"_s}));
    // Input that is not an object flattens to nothing.
    QCOMPARE(_flatten_tree_dict(nlohmann::ordered_json::array()), QStringList{});
}

void TestRegionsFile::reads_from_file_keeping_order()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"regions.json"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(uR"({"sites": {"하": {"regions": ["b"]}, "가": {"regions": ["a"]}}, "default_site": "가"})"_s.toUtf8());
    f.close();
    const RegionsData d = load_regions_json_any(path);
    // Sites keep their order in the file (하 before 가), not sorted order, and `all_regions` follows
    // that order.
    QCOMPARE(d.site_names(), (QStringList{u"하"_s, u"가"_s}));
    QCOMPARE(d.default_site.value_or(QString()), u"가"_s);
    QCOMPARE(d.all_regions(), (QStringList{u"b"_s, u"a"_s}));
}

void TestRegionsFile::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fragment");
    QTest::addRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[]") << u"BOM"_s;
    // The column counts from 1 in the raw bytes: [ is column 1, the quote is 2, and the bad byte
    // is 3.
    QTest::addRow("not UTF-8") << QByteArray("[\"\xB0\xA1\"]") << u"UTF-8 텍스트가 아닙니다: bad.json (줄 1, 열 3)"_s;
    QTest::addRow("overlong UTF-8") << QByteArray("[\"\xC0\xAF\"]") << u"UTF-8"_s;
    QTest::addRow("malformed JSON with line and column")
        << QByteArray("{\n  \"a\": [1,\n  ]\n}") << u"JSON 형식이 잘못되었습니다: bad.json (줄 3, 열 3)"_s;
    QTest::addRow("empty file") << QByteArray() << u"JSON 형식이 잘못되었습니다: bad.json"_s;
    // Nesting 1000 levels deep is refused with its own message instead of being parsed.
    QTest::addRow("too deep") << QByteArray(1000, '[') + QByteArray(1000, ']') << u"중첩이 너무 깊습니다"_s;
}

void TestRegionsFile::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fragment);
    try {
        load_regions_json_bytes(bytes, u"bad.json"_s);
        QFAIL("no error raised");
    } catch (const UserError &e) {
        // Each message has to contain both the expected text and the file name.
        QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
        QVERIFY2(e.message().contains(u"bad.json"_s), qPrintable(e.message()));
    }
}

void TestRegionsFile::missing_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"없음.json"_s);
    try {
        load_regions_json_any(path);
        QFAIL("no error raised");
    } catch (const UserError &e) {
        QVERIFY(e.message().contains(path));
    }
    try {
        // A folder path must also raise a user error that names the path.
        load_regions_json_any(dir.path()); // a folder is not a regions file
        QFAIL("no error raised");
    } catch (const UserError &e) {
        QVERIFY(e.message().contains(dir.path()));
    }
}

void TestRegionsFile::norm_url_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::addRow("no scheme, blanks around") << u"  cafe.example.com/board "_s << u"http://cafe.example.com/board"_s;
    QTest::addRow("https kept") << u" https://x.example/a "_s << u"https://x.example/a"_s;
    QTest::addRow("http kept") << u"http://x.example"_s << u"http://x.example"_s;
    QTest::addRow("capital scheme gets http:// too") << u"HTTPS://x.example"_s << u"http://HTTPS://x.example"_s;
    QTest::addRow("blanks only") << u"   "_s << QString();
    QTest::addRow("empty") << QString() << QString();
}

void TestRegionsFile::norm_url()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(_norm_url(address), expected);
}

QTEST_GUILESS_MAIN(TestRegionsFile)
#include "test_regions_file.moc"
