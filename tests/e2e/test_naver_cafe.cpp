// The Naver Cafe posting flow against the fake cafe in real Chromium.
#include "e2e/e2e_harness.h"

#include "common/errors.h"
#include "common/log.h"
#include "fakes/cafe/fake_cafe.h"
#include "posting/naver/cafe_flow.h"
#include "posting/naver/comment_phrases.h"
#include "posting/naver/like_comment.h"
#include "posting/naver/urls.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {

QMutex g_log_mu;
QStringList g_log;

// Every line also goes to stderr: CTest shows it only when the test fails, and then the
// flow's own account of what it tried is what explains a failure on a loaded machine.
void collect_log(const QString &line)
{
    fprintf(stderr, "%s\n", line.toUtf8().constData());
    QMutexLocker g(&g_log_mu);
    g_log << line;
}

bool log_has(const QString &needle)
{
    QMutexLocker g(&g_log_mu);
    return std::any_of(g_log.begin(), g_log.end(), [&](const QString &l) { return l.contains(needle); });
}

void clear_log()
{
    QMutexLocker g(&g_log_mu);
    g_log.clear();
}

QString make_png(const QString &dir, const QString &name, Qt::GlobalColor color)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(color);
    const QString path = QDir(dir).filePath(name);
    img.save(path, "PNG");
    return path;
}

// Real time, counting every wait the flow asks for.
class RecordingClock final : public Clock {
public:
    void sleep_s(double seconds) const override
    {
        slept_ += seconds;
        Clock::sleep_s(seconds);
    }
    double slept() const { return slept_; }

private:
    mutable double slept_ = 0;
};

const QString TITLE = u"강남구 에어컨 가스충전 냉매 점검 후기"_s;
const QString BODY = u"첫째 문단입니다. 에어컨 찬바람이 약했습니다.\n\n"
                     u"둘째 문단, 실외기 상태를 봤습니다.\n\n"
                     u"셋째 문단: 냉매 압력을 쟀습니다.\n\n"
                     u"넷째 문단에서 가스를 채웠습니다.\n\n"
                     u"다섯째 문단으로 마무리합니다."_s;

QStringList paragraphs_of(const QStringList &blocks)
{
    QStringList out;
    for (const QString &b : blocks)
        if (b.startsWith(u"p:"_s))
            out << b.mid(2);
    return out;
}

QStringList air_conditioning_phrases()
{
    for (const CommentTopic &t : naver_comment_topics())
        if (t.name == u"air conditioning"_s)
            return t.phrases;
    return {};
}

} // namespace

class TestNaverCafe final : public QObject {
    Q_OBJECT
    Harness h;
    FakeCafe cafe;
    QTemporaryDir images;
    std::unique_ptr<ScopedSleepScale> scale;

    // One browser for the whole run, as the program keeps one across posts; each test
    // gives it a fresh configuration.
    XePoster &poster(const std::function<void(Cfg &)> &tweak = {})
    {
        Cfg c = h.base_cfg();
        c.set(u"naver_blog_mode"_s, true);
        if (tweak)
            tweak(c);
        if (!h.poster) {
            h.make_poster(c).open_naver_home();
            return *h.poster;
        }
        h.poster->cfg = c;
        return *h.poster;
    }

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        QVERIFY(cafe.start());
        qputenv("BREVANTA_CAFE_ORIGIN", cafe.origin().toUtf8());
        qputenv("BREVANTA_NAVER_HOME_URL", cafe.home_url().toUtf8());
        load_naver_endpoints_from_env();
        set_log_sink(collect_log);
    }
    void cleanupTestCase()
    {
        set_log_sink(nullptr);
        qunsetenv("BREVANTA_CAFE_ORIGIN");
        qunsetenv("BREVANTA_NAVER_HOME_URL");
        load_naver_endpoints_from_env();
    }
    void init()
    {
        clear_log();
        cafe.clear_requests();
        cafe.set_options(FakeCafeOptions{});
        scale = std::make_unique<ScopedSleepScale>(0.15);
    }
    void cleanup() { scale.reset(); }

    // The whole road at the real pace: direct write address, title and body, register,
    // like and comment, then only the login tab stays.
    void direct_write_post_at_real_pace()
    {
        scale.reset();
        XePoster &p = poster();
        const QString login = p.naver_login_base_handle;
        QVERIFY(!login.isEmpty());
        RecordingClock rec;
        set_clock(&rec);
        QElapsedTimer t;
        t.start();
        try {
            naver_cafe_post_once(p, TITLE, u"첫 줄입니다.\n\n둘째 줄입니다."_s, {}, {}, {}, {},
                                 cafe.framed_board_url(u"123"_s, u"45"_s));
        } catch (...) {
            set_clock(nullptr);
            throw;
        }
        set_clock(nullptr);
        // The figure for the record: the whole post against the waits it asked for.
        qInfo("direct post at real pace: %.1f s, of which requested waits %.1f s", double(t.elapsed()) / 1000.0,
              rec.slept());
        const auto arts = cafe.articles();
        QCOMPARE(arts.size(), 1);
        QCOMPARE(arts[0].title, TITLE);
        QCOMPARE(arts[0].blocks, (QStringList{u"p:첫 줄입니다."_s, u"p:둘째 줄입니다."_s}));
        QCOMPARE(arts[0].menuid, u"45"_s);
        // Straight to the write page: the board list was never opened.
        for (const QString &r : cafe.requests())
            QVERIFY2(!r.contains(u"/menus/45/articles?"_s) && !r.endsWith(u"/menus/45/articles"_s), qPrintable(r));
        QCOMPARE(arts[0].likes, 1);
        QCOMPARE(arts[0].comments.size(), 1);
        QVERIFY(air_conditioning_phrases().contains(arts[0].comments[0]));
        QCOMPARE(p.driver->window_handles(), QStringList{login});
    }

    // Top image, three extra images between paragraphs, a stray strike-through click during
    // the upload and an image dialog to confirm: everything lands in order, unformatted.
    void full_post_with_images_lands_in_order()
    {
        FakeCafeOptions o;
        o.stray_strike = true;
        o.image_confirm = true;
        cafe.set_options(o);
        QVERIFY(images.isValid());
        const QString top = make_png(images.path(), u"top.png"_s, Qt::red);
        const QStringList extras{make_png(images.path(), u"x1.png"_s, Qt::green),
                                 make_png(images.path(), u"x2.png"_s, Qt::blue),
                                 make_png(images.path(), u"x3.png"_s, Qt::yellow)};
        XePoster &p = poster();
        const QString login = p.naver_login_base_handle;
        const qsizetype before = cafe.articles().size();
        QElapsedTimer t;
        t.start();
        p.post_once(TITLE, BODY, {}, {}, {top}, extras, cafe.direct_board_url(u"123"_s, u"45"_s));
        qInfo("full post with 4 images at scale 0.15: %.1f s", double(t.elapsed()) / 1000.0);
        const auto arts = cafe.articles();
        QCOMPARE(arts.size(), before + 1);
        const FakeCafeArticle &a = arts.last();
        QCOMPARE(a.title, TITLE);
        QVERIFY(!a.strike);
        QCOMPARE(a.blocks.first(), u"img:top.png"_s);
        QCOMPARE(paragraphs_of(a.blocks), (QStringList{u"첫째 문단입니다. 에어컨 찬바람이 약했습니다."_s,
                                                       u"둘째 문단, 실외기 상태를 봤습니다."_s,
                                                       u"셋째 문단: 냉매 압력을 쟀습니다."_s,
                                                       u"넷째 문단에서 가스를 채웠습니다."_s,
                                                       u"다섯째 문단으로 마무리합니다."_s}));
        // Extra pictures only after paragraphs 2..4, each once, on three different places.
        QStringList seen;
        int paragraph = 0;
        QList<int> places;
        for (const QString &b : a.blocks.mid(1)) {
            if (b.startsWith(u"p:"_s)) {
                ++paragraph;
                continue;
            }
            seen << b;
            places << paragraph;
        }
        seen.sort();
        QCOMPARE(seen, (QStringList{u"img:x1.png"_s, u"img:x2.png"_s, u"img:x3.png"_s}));
        std::sort(places.begin(), places.end());
        QCOMPARE(places, (QList<int>{2, 3, 4}));
        QCOMPARE(a.likes, 1);
        QCOMPARE(a.comments.size(), 1);
        QVERIFY2(air_conditioning_phrases().contains(a.comments[0]), qPrintable(a.comments[0]));
        QCOMPARE(p.driver->window_handles(), QStringList{login});
    }

    // The framed write page errs inside its frame; the flow notices it there and goes on
    // with the next write address.
    void write_error_falls_back_to_next_candidate()
    {
        FakeCafeOptions o;
        o.framed_write_error_menus = {u"45"_s};
        o.draft_popup = false;
        cafe.set_options(o);
        XePoster &p = poster();
        const qsizetype before = cafe.articles().size();
        naver_cafe_post_once(p, u"안녕하세요 첫 글"_s, u"본문 한 줄"_s, {}, {}, {}, {},
                             cafe.framed_board_url(u"123"_s, u"45"_s));
        QVERIFY(log_has(u"[NAVER CAFE] write-error 페이지 감지"_s));
        QCOMPARE(cafe.articles().size(), before + 1);
        QCOMPARE(cafe.articles().constLast().blocks, QStringList{u"p:본문 한 줄"_s});
    }

    // Without cafe and menu numbers the board list is used; its article links that talk
    // about writing are never clicked, only the real write link.
    void write_link_on_board_list_not_article_links_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("posts");
        QTest::addRow("plain write link") << int(FakeCafeOptions::WriteButton::Link) << true;
        QTest::addRow("base button in a new tab") << int(FakeCafeOptions::WriteButton::Base) << true;
        QTest::addRow("no write button") << int(FakeCafeOptions::WriteButton::None) << false;
    }
    void write_link_on_board_list_not_article_links()
    {
        QFETCH(int, button);
        QFETCH(bool, posts);
        FakeCafeOptions o;
        o.write_button = FakeCafeOptions::WriteButton(button);
        cafe.set_options(o);
        const qsizetype before = cafe.articles().size();
        XePoster &p = poster();
        const QString login = p.naver_login_base_handle;
        const QString board = cafe.origin() + u'/' + cafe.slug();
        if (posts) {
            naver_cafe_post_once(p, u"목록에서 글쓰기"_s, u"목록 경유 본문"_s, {}, {}, {}, {}, board);
            QCOMPARE(cafe.articles().size(), before + 1);
            QCOMPARE(p.driver->window_handles(), QStringList{login});
        } else {
            try {
                naver_cafe_post_once(p, u"목록에서 글쓰기"_s, u"목록 경유 본문"_s, {}, {}, {}, {}, board);
                QFAIL("the post went through without a write button");
            } catch (const UserError &e) {
                QCOMPARE(e.message(), u"네이버 카페 글쓰기 버튼을 찾지 못했습니다. 게시판주소가 맞는지, 글쓰기 권한이 있는지 확인하세요."_s);
            }
            QVERIFY(!QDir(h.work_dir()).entryList({u"naver_cafe_write_button_not_found_*.png"_s}).isEmpty());
            QCOMPARE(cafe.articles().size(), before);
        }
        for (const QString &r : cafe.requests())
            QVERIFY2(!r.contains(u"/articles/90"_s), qPrintable(r));
    }

    // A dry run fills the editor, registers nothing and leaves the job tab open.
    void dry_run_registers_nothing()
    {
        XePoster &p = poster([](Cfg &c) { c.set(u"DRY_RUN"_s, true); });
        const qsizetype before = cafe.articles().size();
        naver_cafe_post_once(p, u"드라이런 제목"_s, u"드라이런 본문"_s, {}, {}, {}, {},
                             cafe.direct_board_url(u"123"_s, u"45"_s));
        QCOMPARE(cafe.articles().size(), before);
        QVERIFY(log_has(u"Naver Cafe dry-run: 등록 생략"_s));
        QCOMPARE(p.driver->window_handles().size(), 2);
        for (const QString &r : cafe.requests())
            QVERIFY(!r.startsWith(u"POST"_s));
    }

    // A like already given is never taken back by a second click.
    void like_is_not_given_twice()
    {
        XePoster &p = poster([](Cfg &c) { c.set(u"naver_cafe_after_post_like_comment"_s, false); });
        naver_cafe_post_once(p, u"좋아요 확인"_s, u"본문"_s, {}, {}, {}, {}, cafe.direct_board_url(u"123"_s, u"46"_s));
        const FakeCafeArticle a = cafe.articles().constLast();
        QCOMPARE(a.likes, 0);
        p.driver->get(cafe.origin() + u"/ca-fe/cafes/123/articles/"_s + QString::number(a.id));
        QVERIFY(naver_cafe_click_like_after_post(p, 5));
        p.driver->get(cafe.origin() + u"/ca-fe/cafes/123/articles/"_s + QString::number(a.id));
        QVERIFY(naver_cafe_click_like_after_post(p, 5));
        QVERIFY(log_has(u"[NAVER CAFE] 좋아요가 이미 눌린 상태로 감지됨"_s));
        QCOMPARE(cafe.articles().constLast().likes, 1);
    }

    void empty_board_address_is_refused()
    {
        XePoster &p = poster();
        try {
            naver_cafe_post_once(p, u"제목"_s, u"본문"_s);
            QFAIL("posted without a board address");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"네이버 카페 게시판주소가 비어 있습니다. 글 지역 목록에서 지역별 게시판주소를 지정하세요."_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestNaverCafe)
#include "test_naver_cafe.moc"
