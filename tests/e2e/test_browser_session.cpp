// The browser session and the frame-aware search primitives against real Chromium.
#include "e2e/e2e_harness.h"

#include "common/errors.h"
#include "posting/webdriver/chromedriver.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {
// Wraps `body` (and optional `head` markup) in a minimal document declaring UTF-8, returned as
// UTF-8 bytes, so fixtures with Korean text and emoji decode the same in the browser.
QByteArray page(const QString &body, const QString &head = {})
{
    return (u"<!doctype html><html><head><meta charset='utf-8'>"_s + head + u"</head><body>"_s + body
            + u"</body></html>"_s)
        .toUtf8();
}

// A chain of documents nested `depth` frames deep; the innermost says "deep-<depth>".
void serve_nested(fakes::FixtureServer &s, int depth)
{
    // The loop runs to `depth` inclusive, so depth+1 documents are served: for depth 4, /nest/0 to
    // /nest/4, each framing the next and saying "level-i", with /nest/4 holding no iframe.
    for (int i = 0; i <= depth; ++i) {
        const QString inner = i < depth ? u"<iframe src='/nest/%1'></iframe>"_s.arg(i + 1) : QString();
        s.serve_static(u"/nest/%1"_s.arg(i), page(u"<p>level-%1</p>"_s.arg(i) + inner));
    }
}
} // namespace

// Every test shares one Harness and the poster made in initTestCase, and each test first loads its
// own fixture page, so test order does not matter except for the last two, which end or reuse the
// browser.
class TestBrowserSession final : public QObject {
    Q_OBJECT
    Harness h;

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        // Five nested documents, so "level-4" sits four frames below the top, which the depth-3
        // and depth-5 rows of frame_depth_limit rely on.
        serve_nested(h.server, 4);
        QString frames;
        // Thirty sibling frames are served, five more than the 25 that only_25_sibling_frames
        // expects the searches to visit, so sibling-25 to sibling-29 test the cap.
        for (int i = 0; i < 30; ++i) {
            frames += u"<iframe src='/sib/%1' style='width:40px;height:20px'></iframe>"_s.arg(i);
            h.server.serve_static(u"/sib/%1"_s.arg(i), page(u"<span>sibling-%1</span>"_s.arg(i)));
        }
        h.server.serve_static(u"/siblings"_s, page(frames));
        // The text mixes an apostrophe and double quotes; this page also serves as a plain target
        // page in later tests.
        h.server.serve_static(u"/quotes"_s, page(u"<div><b>It's \"fine\" here</b></div>"_s));
        // Scrolling the first button into view removes it, so its reference goes stale
        // between the search and the click.
        h.server.serve_static(u"/stale"_s, page(uR"(<div style='height:3000px'></div>
            <button class='b' id='first'>go</button><button class='b' id='second'>go</button>
            <div style='height:3000px'></div>
            <script>window.clicked='';
            window.addEventListener('scroll', function(){ var f=document.getElementById('first'); if (f) f.remove(); });
            document.getElementById('second').onclick=function(){ window.clicked='second'; };</script>)"_s));
        // The first `.c` button is hidden and its text "닫기" also appears inside the visible "닫기
        // 버튼", so a contains-filter on "닫기" must skip the hidden one to set clicked to "close".
        h.server.serve_static(u"/hidden-first"_s, page(uR"(<button class='c' style='display:none' onclick="window.clicked='hidden'">닫기</button>
            <a class='c' href='#' onclick="window.clicked='link';return false;">목록</a>
            <button class='c' onclick="window.clicked='close'">닫기 버튼</button>
            <script>window.clicked='';</script>)"_s));
        // The hidden, disabled `multiple` input accepts all files at once; its change handler
        // appends one img per file with data-name set, which _count_editor_images and the name
        // check read back.
        h.server.serve_static(u"/upload"_s, page(uR"(<input type='file' id='multi' multiple style='display:none' disabled>
            <div class='xe_content'></div>
            <script>
            document.getElementById('multi').addEventListener('change', function (e) {
              for (const f of e.target.files) { var i=document.createElement('img'); i.src=URL.createObjectURL(f);
                i.dataset.name=f.name; document.querySelector('.xe_content').appendChild(i); }
            });</script>)"_s));
        // Without `multiple`, this hidden input takes one file per change event, so the three
        // images arrive one by one.
        h.server.serve_static(u"/upload-single"_s, page(uR"(<input type='file' name='Filedata' hidden>
            <div class='xe_content'></div>
            <script>
            document.querySelector('input').addEventListener('change', function (e) {
              for (const f of e.target.files) { var i=document.createElement('img'); i.src=URL.createObjectURL(f);
                i.dataset.name=f.name; document.querySelector('.xe_content').appendChild(i); }
            });</script>)"_s));
        // The box counts mousemove events in window.moved, which webdriver_client_commands reads
        // after move_to.
        h.server.serve_static(u"/client"_s, page(uR"(<input id='f' value='x'><div id='box' style='width:120px;height:40px'>box</div>
            <script>window.moved = 0; document.getElementById('box').addEventListener('mousemove', function(){ window.moved++; });</script>)"_s));
        Cfg c = h.base_cfg();
        // The password set here is the value debug_snapshot_writes_both_files plants in the page
        // and then requires to be absent from the dumped source.
        c.set(u"user_pw"_s, u"s3cr#t-pw"_s);
        h.make_poster(c);
    }

    void frame_depth_limit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max_depth");
        QTest::addColumn<bool>("found");
        QTest::addRow("top document") << u"level-0"_s << 3 << true;
        QTest::addRow("three frames deep") << u"level-3"_s << 3 << true;
        // level-4 lies four frames below the top, one level past max_depth 3.
        QTest::addRow("four frames deep, depth 3") << u"level-4"_s << 3 << false;
        QTest::addRow("four frames deep, depth 5") << u"level-4"_s << 5 << true;
        // With max_depth 0 only the top document is searched, so even the first nested level is
        // missed.
        QTest::addRow("depth 0 sees the top only") << u"level-1"_s << 0 << false;
    }
    void frame_depth_limit()
    {
        QFETCH(QString, text);
        QFETCH(int, max_depth);
        QFETCH(bool, found);
        h.driver().get(h.server.url(u"/nest/0"_s));
        QCOMPARE(h.poster->_text_exists_anywhere(text, max_depth), found);
        // The search leaves the browser in the top-level document.
        QVERIFY(h.poster->_safe_find(By::Css, u"iframe"_s).has_value());
    }

    void frame_chains_preorder()
    {
        h.driver().get(h.server.url(u"/nest/0"_s));
        // On the nest fixture with depth 3 the chains come in preorder: the empty chain for the
        // top, then paths of one, two and three frames; /nest/4 is beyond the limit.
        const QList<FrameChain> chains = h.poster->_frame_chains(3);
        QCOMPARE(chains.size(), 4); // top + three nested levels
        // Chain i must be a path of exactly i frames, which holds only if the order is top first,
        // then each deeper level.
        for (int i = 0; i < chains.size(); ++i)
            QCOMPARE(chains.at(i).size(), i);
    }

    void only_25_sibling_frames()
    {
        h.driver().get(h.server.url(u"/siblings"_s));
        // 26 chains means the top plus 25 of the 30 served siblings; the same cap makes sibling-24
        // the last text found and yields 25 spans.
        QCOMPARE(h.poster->_frame_chains(3).size(), 26);
        QVERIFY(h.poster->_text_exists_anywhere(u"sibling-24"_s));
        QVERIFY(!h.poster->_text_exists_anywhere(u"sibling-25"_s));
        QCOMPARE(h.poster->_find_elements_anywhere(By::TagName, u"span"_s).size(), 25);
    }

    void apostrophe_and_quote_text()
    {
        h.driver().get(h.server.url(u"/quotes"_s));
        QVERIFY(h.poster->_text_exists_anywhere(u"It's \"fine\""_s));
        // Both strings share the prefix up to the opening double quote, so this negative case
        // shows the text after the quote takes part in the match.
        QVERIFY(!h.poster->_text_exists_anywhere(u"It's \"gone\""_s));
    }

    void stale_element_is_skipped()
    {
        h.driver().get(h.server.url(u"/stale"_s));
        // Scrolling #first into view removes it, so its reference goes stale before the click;
        // success requires moving on to #second, which sets clicked.
        QVERIFY(h.poster->_click_matching_anywhere({u"button.b"_s}));
        QCOMPARE(h.poster->driver->execute_script(u"return window.clicked;"_s).toString(), u"second"_s);
    }

    void click_matching_filters_data()
    {
        QTest::addColumn<QString>("contains");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("clicked");
        QTest::addRow("hidden skipped, contains") << u"닫기"_s << QString() << u"close"_s;
        // The exact string is the anchor's text followed by its class, href and onclick values, so
        // the exact filter compares a label built from those attributes rather than the visible
        // text alone.
        QTest::addRow("exact label") << QString() << u"목록 c #  window.clicked='link';return false;"_s << u"link"_s;
        // Nothing on the page contains "없음", so no click happens and window.clicked stays the
        // empty string.
        QTest::addRow("no match") << u"없음"_s << QString() << QString();
    }
    void click_matching_filters()
    {
        QFETCH(QString, contains);
        QFETCH(QString, exact);
        QFETCH(QString, clicked);
        h.driver().get(h.server.url(u"/hidden-first"_s));
        const bool ok = h.poster->_click_matching_anywhere({u".c"_s}, contains, exact);
        // The call must report success exactly when a click is expected.
        QCOMPARE(ok, !clicked.isEmpty());
        QCOMPARE(h.poster->driver->execute_script(u"return window.clicked;"_s).toString(), clicked);
    }

    void upload_through_hidden_inputs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("selector");
        QTest::addRow("hidden multiple input") << u"/upload"_s << u"#multi"_s;
        QTest::addRow("single-file input, one by one") << u"/upload-single"_s << u"input[name='Filedata']"_s;
    }
    void upload_through_hidden_inputs()
    {
        QFETCH(QString, path);
        QFETCH(QString, selector);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            // Widths of 20, 21 and 22 pixels make the three PNGs differ in content.
            QImage img(20 + i, 10, QImage::Format_RGB32);
            img.fill(Qt::red);
            const QString f = QDir(h.work_dir()).filePath(u"pic%1.png"_s.arg(i));
            QVERIFY(img.save(f));
            files << f;
        }
        // "#missing" matches nothing on either page, so the upload must fall through to the row's
        // selector.
        h.poster->cfg.set(u"selector_file_inputs"_s, QStringList{u"#missing"_s, selector});
        h.driver().get(h.server.url(path));
        QCOMPARE(h.poster->_count_editor_images(), 0);
        QVERIFY(h.poster->_upload_files_via_inputs(files));
        QCOMPARE(h.poster->_count_editor_images(), 3);
        const QJsonArray names = h.poster->driver
                                     ->execute_script(u"return [...document.querySelectorAll('img')].map(i => i.dataset.name);"_s)
                                     .toArray();
        QCOMPARE(names, QJsonArray({u"pic0.png"_s, u"pic1.png"_s, u"pic2.png"_s}));
        // Removing the override returns later tests to the configured selectors.
        h.poster->cfg.remove(u"selector_file_inputs"_s);
    }

    // The client commands the flows rely on, beyond what the searches above use.
    void webdriver_client_commands()
    {
        WebDriver &d = h.driver();
        d.get(h.server.url(u"/client"_s));
        // The client page has no title element, so the title is empty.
        QCOMPARE(d.title(), QString());
        const Element f = *d.find_element(By::Css, u"#f"_s);
        QCOMPARE(d.attribute(f, u"value"_s).value_or(QString()), u"x"_s);
        // An attribute the element lacks comes back as no value rather than an empty string.
        QVERIFY(!d.attribute(f, u"title"_s).has_value());
        QCOMPARE(d.tag_name(f), u"input"_s);
        QVERIFY(d.is_enabled(f));
        // Script results that are elements come back as references to the same element.
        QCOMPARE(WebDriver::as_element(d.execute_script(u"return document.getElementById('f');"_s)), std::optional<Element>(f));
        // Arguments are passed in order, so the element's id "f" plus the number 7 gives "f7".
        QCOMPARE(d.execute_script(u"return arguments[0].id + arguments[1];"_s, {f.to_json(), 7}).toString(), u"f7"_s);

        // Key strokes, key actions and DevTools text insertion (emoji included).
        d.clear(f);
        // Trace: clear leaves "", the keys give "한글 ab", the backspace removes "b", and insertText
        // appends the emoji, giving "한글 a😊".
        d.send_keys(f, u"한글 ab"_s);
        d.press_keys(QString::fromUtf16(keys::BACKSPACE));
        d.execute_cdp(u"Input.insertText"_s, {{u"text"_s, u"😊"_s}});
        QCOMPARE(d.property(f, u"value"_s).toString(), u"한글 a😊"_s);
        QCOMPARE(d.active_element(), f);

        const Element box = *d.find_element(By::XPath, u"//div[@id='box']"_s);
        const Rect r = d.rect(box);
        QCOMPARE(int(r.width), 120);
        QCOMPARE(int(r.height), 40);
        // The 5,5 offset lies inside the 120 by 40 box, so the pointer move fires at least one
        // mousemove.
        d.move_to(box, 5, 5);
        QVERIFY(d.execute_script(u"return window.moved;"_s).toInt() > 0);

        // Tabs.
        const QString first = d.window_handle();
        // Opening a tab makes two handles; after closing it and switching back, only the first
        // remains, still showing /client.
        const QString tab = d.new_tab();
        QCOMPARE(d.window_handles().size(), 2);
        d.switch_to_window(tab);
        d.get(h.server.url(u"/quotes"_s));
        d.close_window();
        d.switch_to_window(first);
        QCOMPARE(d.window_handles(), QStringList{first});
        QVERIFY(d.current_url().endsWith(u"/client"_s));

        // Navigating away leaves the reference `f` pointing into the old document, so clicking it
        // must throw StaleElementError.
        QVERIFY_THROWS_EXCEPTION(StaleElementError, (d.get(h.server.url(u"/quotes"_s)), d.click(f)));
        // "[[[" is not a valid CSS selector, so the driver's error surfaces as WebDriverError.
        QVERIFY_THROWS_EXCEPTION(WebDriverError, d.find_elements(By::Css, u"[[["_s));
    }

    void debug_snapshot_writes_both_files()
    {
        h.driver().get(h.server.url(u"/quotes"_s));
        h.poster->driver->execute_script(u"document.body.setAttribute('data-x', 's3cr#t-pw');"_s);
        h.poster->_dump_debug(u"snap_test"_s);
        const QStringList png = QDir(h.work_dir()).entryList({u"snap_test_*.png"_s});
        const QStringList html = QDir(h.work_dir()).entryList({u"snap_test_*.html"_s});
        QCOMPARE(png.size(), 1);
        QCOMPARE(html.size(), 1);
        // The screenshot and page source share one base name, so a failure's pair can be matched.
        QCOMPARE(QFileInfo(png.first()).completeBaseName(), QFileInfo(html.first()).completeBaseName());
        QFile f(QDir(h.work_dir()).filePath(html.first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(f.readAll());
        QVERIFY(source.contains(u"It's"_s));
        QVERIFY(!source.contains(u"s3cr#t-pw"_s));
        QFile shot(QDir(h.work_dir()).filePath(png.first()));
        QVERIFY(shot.open(QIODevice::ReadOnly));
        // The first bytes must be the PNG signature, not an error page or empty file.
        QVERIFY(shot.read(8).startsWith("\x89PNG"));
    }

    void closed_browser_is_restarted()
    {
        WebDriver &d = h.driver();
        const QString old_session = d.session_id();
        // Setting logged_in first shows that _boot resets it when it has to start a new browser.
        h.poster->logged_in = true;
        // The user closes the only window: Chrome quits and the session is gone.
        d.close_window();
        // Closing the only window ended the session, so _boot must start a new one, yielding a
        // different session id.
        h.poster->_boot();
        QVERIFY(h.poster->driver->session_id() != old_session);
        QVERIFY(!h.poster->logged_in);
        QCOMPARE(h.poster->wait.value_or(0), 20.0);
        h.poster->driver->get(h.server.url(u"/quotes"_s));
        QVERIFY(h.poster->_text_exists_anywhere(u"fine"_s));
    }

    void profile_in_use_is_reported()
    {
        // Starting the harness browser makes it hold the profile that `second`, built from the
        // same config, then tries to use.
        h.driver(); // the first browser holds the profile
        XePoster second(h.poster->cfg);
        second.extra_chrome_args = harness_chrome_args();
        try {
            second._boot();
            QFAIL("a second browser on the same profile must not start");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(u"다른 크롬 창에서 사용 중"_s), qPrintable(e.message()));
        }
        // A failed start leaves no driver behind on the second poster.
        QVERIFY(!second.driver);
    }

    // The way out when a browser step never returns: the driver and the browser under it
    // end, and the profile is free again for the next start.
    void abandoned_driver_and_browser_are_ended()
    {
#ifdef Q_OS_LINUX
        const qint64 driver = h.driver().driver_pid();
        QVERIFY(driver > 0);
        // Each process ended is counted, so at least the driver and the browser make two.
        QVERIFY(end_running_drivers() >= 2); // the driver and at least the browser
        // A pid counts as alive only if its /proc stat file opens and the state letter two bytes
        // after the last ')' is not 'Z'; searching for the last ')' keeps a process name
        // containing parentheses from shifting the field.
        const auto alive = [](qint64 pid) {
            QFile f(u"/proc/%1/stat"_s.arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const QByteArray st = f.readAll();
            const qsizetype close = st.lastIndexOf(')');
            return close > 0 && close + 2 < st.size() && st.at(close + 2) != 'Z';
        };
        QTRY_VERIFY_WITH_TIMEOUT(!alive(driver), 5000);
        // A second call finds nothing left to end and returns 0.
        QCOMPARE(end_running_drivers(), 0); // nothing is left on the list
        // Dropping the harness poster before booting `next` on the same base config shows the
        // profile is free again.
        h.poster.reset();
        XePoster next(h.base_cfg());
        next.extra_chrome_args = harness_chrome_args();
        next._boot(); // "in use" here would mean the old browser still holds the profile
        QVERIFY(next.driver);
        next.close();
#else
        // Other platforms skip, since the liveness check reads /proc.
        QSKIP("the process tree is read from /proc");
#endif
    }
};

QTEST_GUILESS_MAIN(TestBrowserSession)
#include "test_browser_session.moc"
