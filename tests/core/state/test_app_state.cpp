// The state model: defaults, the configuration record and its conversion rules.

#include "common/app_constants.h"
#include "common/errors.h"
#include "core/state/app_state.h"

#include <QSignalSpy>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

// Tests for AppState. Each slot builds its own AppState, so no values carry over from one test to
// the next. Most checks go through _cfg_from_ui, which turns the bound variables into a Cfg
// record, applying the fallbacks and parse rules checked below.
class TestAppState final : public QObject {
    Q_OBJECT

private slots:
    void default_cfg_keys_and_values()
    {
        AppState s;
        // _cfg_from_ui rebuilds the whole record from the current variable values each time it is
        // called, so every check below sees a fresh conversion.
        const Cfg c = s._cfg_from_ui();
        const QStringList expected{
            u"login_url"_s, u"board_url"_s, u"user_id"_s, u"user_pw"_s, u"headless"_s, u"interval_sec"_s,
            u"interval_jitter_sec"_s, u"max_posts"_s, u"continue_on_error"_s, u"user_data_dir"_s, u"chrome_binary"_s,
            u"driver_auto_match"_s, u"selector_uid"_s, u"selector_pw"_s, u"selector_login_btn"_s, u"selector_write_btn"_s,
            u"selector_title"_s, u"selector_submit_list"_s, u"selector_textareas"_s, u"selector_iframes"_s,
            u"selector_editables"_s, u"selector_file_inputs"_s, u"company"_s, u"phone"_s,
            u"top_image_dir"_s, u"extra_image_dir"_s, u"extra_images_min"_s, u"extra_images_max"_s,
            u"ai_image_on"_s, u"ai_image_model"_s, u"ai_image_style"_s, u"ai_image_quality"_s,
            u"ai_image_size"_s, u"ai_image_min"_s, u"ai_image_max"_s, u"naver_blog_mode"_s,
            u"naver_start_url"_s, u"naver_blog_id"_s, u"naver_category_name"_s,
            u"naver_region_category_map"_s, u"extra_images_insert_middle"_s, u"article_region_random_on"_s,
            u"selected_article_regions"_s, u"naver_account_profiles"_s, u"naver_profile_rotate_on"_s,
            u"naver_profile_pick_mode"_s, u"DRY_RUN"_s};
        // The comparison is on an ordered list, so key order is part of the contract as well as
        // the key set. Adding, removing or moving a key means editing this list at the same
        // position. The saved-file test also relies on this count of 47.
        QCOMPARE(c.keys(), expected);
        QCOMPARE(c.integer(u"interval_sec"_s), 30);
        QCOMPARE(c.flag(u"driver_auto_match"_s), true);
        QCOMPARE(c.integer(u"extra_images_min"_s), 1);
        QCOMPARE(c.integer(u"extra_images_max"_s), 3);
        QCOMPARE(c.integer(u"ai_image_max"_s), 2);
        QCOMPARE(c.flag(u"naver_blog_mode"_s), true);
        QCOMPARE(c.text(u"naver_start_url"_s), QString::fromUtf16(NAVER_HOME_URL));
        QCOMPARE(c.text(u"company"_s), u"zavudeduz"_s);
        QCOMPARE(c.text(u"phone"_s), u"010-1234-5678"_s);
        QCOMPARE(c.text(u"naver_profile_pick_mode"_s), u"랜덤선택"_s);
        QCOMPARE(c.text(u"ai_image_model"_s), u"gpt-image-1-mini"_s);
        // The submit selectors are stored as a real list, with the third entry checked exactly.
        // The write-button selectors in the next checks stay one text value holding five
        // newline-separated lines.
        QCOMPARE(c.list(u"selector_submit_list"_s).size(), 9);
        QCOMPARE(c.list(u"selector_submit_list"_s).at(2), u"input[value='등록']"_s);
        QCOMPARE(c.list(u"selector_editables"_s), (QStringList{u"[contenteditable='true']"_s, u"body"_s}));
        QCOMPARE(c.text(u"selector_write_btn"_s).split(u'\n').size(), 5);
        QCOMPARE(c.text(u"selector_title"_s), u"input#postTitle, input[name='title'], input[name='post_title']"_s);
        QCOMPARE(c.flag(u"DRY_RUN"_s), false);
    }

    void default_options()
    {
        AppState s;
        // The pool key count, the option count and the rand_pools size must all agree at 21. A new
        // pool has to be added in all three places.
        QCOMPARE(AppState::pool_keys().size(), 21);
        QCOMPARE(s.options().size(), 21);
        // Option 3 has pool key "env" but fills the ContentArgs field "envv". The two names
        // differ, so code must map pools to fields through the option entry and not assume the
        // names match.
        QCOMPARE(s.options().at(3).pool_key, u"env"_s);
        QCOMPARE(s.options().at(3).field, u"envv"_s);
        QCOMPARE(s.length_var.get(), u"길게"_s);
        QCOMPARE(s.need_time_var.get(), u"1~2시간"_s);
        QCOMPARE(s.style_var.get(), u"AI혼합형"_s);
        QCOMPARE(s.title_style_var.get(), u"다양성강화형"_s);
        QCOMPARE(s.cmb_dong_var.get(), u"전체"_s);
        QCOMPARE(s.rand_pools.size(), 21);
        // An explicit region string overrides the picker. The other arguments come from the first
        // default pick of each pool, for example job, environment and after-service option.
        const ContentArgs a = s._current_args_snapshot(u"서울 강남구 역삼동"_s);
        QCOMPARE(a.job, u"에어컨 가스충전"_s);
        QCOMPARE(a.envv, u"아파트"_s);
        QCOMPARE(a.asopt, u"충전 후 냉방 상태 확인"_s);
        QCOMPARE(a.region, u"서울 강남구 역삼동"_s);
        QCOMPARE(a.company, u"zavudeduz"_s);
    }

    void board_address_normalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addRow("no scheme") << u"  example.com/board "_s << u"http://example.com/board"_s;
        QTest::addRow("https kept") << u"https://a.kr/x"_s << u"https://a.kr/x"_s;
        QTest::addRow("http kept") << u"http://a.kr"_s << u"http://a.kr"_s;
        QTest::addRow("capital scheme") << u"HTTP://a.kr"_s << u"http://HTTP://a.kr"_s;
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("blanks") << u"   "_s << QString();
    }
    void board_address_normalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        AppState s;
        // The login and board addresses go through the same normalisation, so one typed value must
        // produce the same result in both keys.
        s.board_url.set(typed);
        s.login_url.set(typed);
        const Cfg c = s._cfg_from_ui();
        QCOMPARE(c.text(u"board_url"_s), expected);
        QCOMPARE(c.text(u"login_url"_s), expected);
    }

    // A zero typed into the interval, extra-image or AI-image fields is replaced by that field's
    // default: 30, 1, 3, 1 and 2. Jitter and max_posts keep a zero. A negative jitter of -3 passes
    // through unchanged.
    void integer_rules_data()
    {
        QTest::addColumn<QString>("var");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("expected");
        QTest::addRow("interval 0") << u"interval"_s << u"0"_s << u"interval_sec"_s << qint64(30);
        QTest::addRow("interval 90") << u"interval"_s << u"90"_s << u"interval_sec"_s << qint64(90);
        QTest::addRow("interval blanks around") << u"interval"_s << u" 45 "_s << u"interval_sec"_s << qint64(45);
        QTest::addRow("jitter 0 stays") << u"jitter"_s << u"0"_s << u"interval_jitter_sec"_s << qint64(0);
        QTest::addRow("max_posts 0 stays") << u"max_posts"_s << u"0"_s << u"max_posts"_s << qint64(0);
        QTest::addRow("extra_min 0") << u"extra_min"_s << u"0"_s << u"extra_images_min"_s << qint64(1);
        QTest::addRow("extra_max 0") << u"extra_max"_s << u"0"_s << u"extra_images_max"_s << qint64(3);
        QTest::addRow("ai_min 0") << u"ai_image_min"_s << u"0"_s << u"ai_image_min"_s << qint64(1);
        QTest::addRow("ai_max 0") << u"ai_image_max"_s << u"0"_s << u"ai_image_max"_s << qint64(2);
        QTest::addRow("negative jitter") << u"jitter"_s << u"-3"_s << u"interval_jitter_sec"_s << qint64(-3);
    }
    void integer_rules()
    {
        QFETCH(QString, var);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(qint64, expected);
        AppState s;
        IntVar *v = nullptr;
        // Variables are found by Var::name(). dynamic_cast gives null when the named variable is
        // not an IntVar, and the QVERIFY below catches that. If two variables shared a name, the
        // later one would be used.
        for (Var *candidate : s.all_vars())
            if (candidate->name() == var)
                v = dynamic_cast<IntVar *>(candidate);
        QVERIFY(v);
        // set_text only stores the raw text. Parsing and the zero fallback happen later, inside
        // _cfg_from_ui.
        v->set_text(typed);
        QCOMPARE(s._cfg_from_ui().integer(key), expected);
    }

    // Empty text, letters, a decimal fraction and a number written out in words must all be
    // rejected. Only whole numbers in digits pass.
    void integer_not_whole_number_fails_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addRow("empty") << QString();
        QTest::addRow("letters") << u"abc"_s;
        QTest::addRow("fraction") << u"1.5"_s;
        QTest::addRow("korean digits text") << u"삼십"_s;
    }
    void integer_not_whole_number_fails()
    {
        QFETCH(QString, typed);
        AppState s;
        s.interval.set_text(typed);
        // An unparsable integer makes _cfg_from_ui throw UserError instead of returning a record.
        // The message must contain both the field's label and the word for integer, so the user
        // can tell which box to fix.
        try {
            s._cfg_from_ui();
            QFAIL("no error");
        } catch (const UserError &e) {
            QVERIFY(e.message().contains(u"간격(초)"_s));
            QVERIFY(e.message().contains(u"정수"_s));
        }
    }

    // A single selector left blank or only spaces falls back to one built-in selector. This is not
    // the multi-line default; for example, the title default lists three selectors but the
    // fallback is only "input#postTitle".
    void cleared_selectors_fall_back()
    {
        AppState s;
        s.sel_wbtn.set(u"  "_s);
        s.sel_title.set(QString());
        s.sel_uid.set(QString());
        // The list selector is split by _split_lines, which trims each line and drops blank ones.
        // Here five lines, three of them blank, give only "a.one" and "b.two". Empty input gives
        // an empty list.
        s.sel_submit.set(u"\n  a.one  \n\n   \nb.two\n\n"_s);
        const Cfg c = s._cfg_from_ui();
        QCOMPARE(c.text(u"selector_write_btn"_s), u"a.btn_img[href*='act=dispBoardWrite']"_s);
        QCOMPARE(c.text(u"selector_title"_s), u"input#postTitle"_s);
        QCOMPARE(c.text(u"selector_uid"_s), u"#uid"_s);
        QCOMPARE(c.list(u"selector_submit_list"_s), (QStringList{u"a.one"_s, u"b.two"_s}));
        QCOMPARE(AppState::_split_lines(QString()), QStringList());
    }

    // _apply_profile_to_cfg overlays a profile onto an existing record. Its login address is
    // normalised, like typed input. An empty user_pw does not replace "keep". Nested selectors are
    // merged key by key, and an empty selector_pw leaves the "#upw" default.
    void profile_applied_to_cfg()
    {
        AppState s;
        s.user_pw.set(u"keep"_s);
        Cfg c = s._cfg_from_ui();
        Cfg profile;
        profile.set(u"login_url"_s, u"site.kr/login"_s);
        profile.set(u"user_id"_s, u"kim"_s);
        profile.set(u"user_pw"_s, QString());
        profile.set(u"selectors"_s, QVariantMap{{u"selector_title"_s, u"#t"_s}, {u"selector_pw"_s, QString()}});
        AppState::_apply_profile_to_cfg(c, &profile);
        QCOMPARE(c.text(u"login_url"_s), u"http://site.kr/login"_s);
        QCOMPARE(c.text(u"user_id"_s), u"kim"_s);
        QCOMPARE(c.text(u"user_pw"_s), u"keep"_s);
        QCOMPARE(c.text(u"selector_title"_s), u"#t"_s);
        QCOMPARE(c.text(u"selector_pw"_s), u"#upw"_s);
        const Cfg before = c;
        // A null profile pointer leaves the record unchanged, compared member for member with the
        // copy taken just before.
        AppState::_apply_profile_to_cfg(c, nullptr);
        QCOMPARE(c, before);
    }

    // With no province chosen the display string is empty. A "전체" district is shown literally
    // after the province, or after the province and city. A named district replaces that last
    // word.
    void picker_region_display_data()
    {
        QTest::addColumn<QString>("sido");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<QString>("dong");
        QTest::addColumn<QString>("shown");
        QTest::addRow("nothing") << QString() << QString() << u"전체"_s << QString();
        QTest::addRow("province") << u"서울"_s << QString() << u"전체"_s << u"서울 전체"_s;
        QTest::addRow("city") << u"서울"_s << u"강남구"_s << u"전체"_s << u"서울 강남구 전체"_s;
        QTest::addRow("district") << u"서울"_s << u"강남구"_s << u"역삼동"_s << u"서울 강남구 역삼동"_s;
    }
    void picker_region_display()
    {
        QFETCH(QString, sido);
        QFETCH(QString, sig);
        QFETCH(QString, dong);
        QFETCH(QString, shown);
        AppState s;
        s.cmb_sido_var.set(sido);
        s.cmb_sigungu_var.set(sig);
        s.cmb_dong_var.set(dong);
        QCOMPARE(s._current_region_string_display(), shown);
        // Without an explicit region, the arguments snapshot takes its region from the same
        // display string.
        QCOMPARE(s._current_args_snapshot().region, shown);
    }

    void region_map_text_round_trip()
    {
        AppState s;
        // Regions are whitespace-normalised before storing, so the two spellings collapse into one
        // entry. The map text renders each entry as "region=url".
        s.add_article_regions_silently({u"서울 강남구 역삼동"_s, u"  서울  강남구 역삼동 "_s}, u"https://cafe/a"_s);
        QCOMPARE(s.selected_article_regions, QStringList{u"서울 강남구 역삼동"_s});
        QCOMPARE(s._cfg_from_ui().text(u"naver_region_category_map"_s), u"서울 강남구 역삼동=https://cafe/a"_s);

        AppState t;
        QSignalSpy spy(&t, &AppState::article_regions_changed);
        // The parser skips lines starting with '#', accepts "→" as a separator with blanks around
        // it, and lets a later line for the same region replace the earlier URL. It drops "bad
        // line", which has no separator. Colons inside a URL stay part of the value.
        t._set_naver_region_category_map_text(
            u"# note\n부산 해운대구  →  https://cafe.kr/b?x=1:2\n부산 해운대구=https://cafe.kr/c\nbad line\n"_s);
        QCOMPARE(t.selected_article_regions, QStringList{u"부산 해운대구"_s});
        QCOMPARE(t.article_region_category_by_region.value(u"부산 해운대구"_s), u"https://cafe.kr/c"_s);
        // Loading the whole text emits article_regions_changed once, not once per line.
        QCOMPARE(spy.count(), 1);
        const auto parsed = t._parse_naver_region_category_map(u"부산 해운대구  →  https://cafe.kr/b?x=1:2"_s);
        QCOMPARE(parsed.size(), 1);
        QCOMPARE(parsed.first().second, u"https://cafe.kr/b?x=1:2"_s);
    }

    void var_signals_only_on_change()
    {
        AppState s;
        // Var::changed fires only when the stored value actually changes. Setting the current 30
        // again emits nothing, while new text "31" emits once.
        QSignalSpy spy(&s.interval, &Var::changed);
        s.interval.set(30);
        QCOMPARE(spy.count(), 0);
        s.interval.set_text(u"31"_s);
        QCOMPARE(spy.count(), 1);
        // The watched set totals 58 variables. Changing which variables schedule an automatic save
        // must update this count.
        QCOMPARE(s.watched_vars().size(), 13 + 23 + 21 + 1);
    }
};

// A QCoreApplication is enough, because only signals and timers are used; no widgets are created.
QTEST_GUILESS_MAIN(TestAppState)
#include "test_app_state.moc"
