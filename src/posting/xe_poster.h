#pragma once
// XePoster: the one object that drives Chrome for posting. It owns the browser session,
// the search-and-click primitives every flow rests on, and the XE board flow (login,
// editor typing, images, submit). The Naver Cafe flow lives in naver_*.{h,cpp} as free
// functions over an XePoster&, which is why the primitives below are public.

#include "common/cfg.h"
#include "posting/webdriver/webdriver.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace brevanta {

// Frames from the top-level document down to one nested document, outermost first.
using FrameChain = QList<Element>;

// An element together with the frame chain whose document holds it.
struct Located {
    FrameChain chain;
    Element element;
};

// Where the board body goes: kind "textarea", "iframe" or "page"; empty kind means none.
struct BodyTarget {
    QString kind;
    std::optional<Element> element;
    std::optional<Element> frame;
    bool found() const { return !kind.isEmpty() && element.has_value(); }
};

// A yes/no answer with the reason the logs show (verification, submit result).
struct CheckResult {
    bool ok = false;
    QString reason;
    // The published article's address, when the result page told it.
    QString url = {};
};

class XePoster final {
public:
    explicit XePoster(const Cfg &cfg);
    ~XePoster();
    XePoster(const XePoster &) = delete;
    XePoster &operator=(const XePoster &) = delete;

    // The poster's own copy of the configuration; the application merges later records in.
    Cfg cfg;
    std::unique_ptr<WebDriver> driver;
    // Timeout of the default explicit wait in seconds; none while there is no driver.
    std::optional<double> wait;
    bool logged_in = false;
    QString naver_login_base_handle;
    // Address of the article the last post_once published, when the page showed one
    // (empty after a failure, a dry run, or a site that does not move to the article).
    QString last_article_url;

    // Extra Chrome arguments appended after the built-in ones, and a chromedriver to use
    // instead of the usual search. The application leaves both empty; tests set them.
    QStringList extra_chrome_args;
    QString driver_path;

    // ---- session (browser start, snapshots) ----
    void _boot();
    void open_naver_home();
    void close() noexcept;
    void _dump_debug(const QString &prefix = QStringLiteral("debug")) noexcept;

    // ---- search and click primitives ----
    QList<FrameChain> _frame_chains(int max_depth = 3);
    bool _switch_to_frame_chain(const FrameChain &chain);
    QList<Located> _find_elements_anywhere(By by, const QString &selector, int max_depth = 3);
    bool _click_matching_anywhere(const QStringList &selectors, const QString &text_contains = {},
                                  const QString &exact_text = {}, int max_depth = 3);
    bool _text_exists_anywhere(const QString &text, int max_depth = 3);
    std::optional<Element> _safe_find(By by, const QString &selector);
    QList<Element> _safe_find_all(By by, const QString &selector);
    static QString _xpath_literal(const QString &s);
    static QString _normalize_text(const QString &s);
    QString _element_label(const Element &el);
    static QString _text_fragment_for_check(const QString &text);
    bool _js_is_visible(const Element &el);
    bool _try_click(const std::optional<Element> &el);
    bool _click_element_strong(const Element &el, const QString &role = QStringLiteral("body"));
    void _naver_close_editor_popups();

    // Polls pred every 0.5 s until it answers true or timeout_s passes (scaled like every
    // wait); element lookups that fail count as "not yet". Returns whether it held.
    bool wait_until(double timeout_s, const std::function<bool()> &pred);
    // The same, throwing TimeoutError with `what` on time-out.
    void wait_until_or_throw(double timeout_s, const std::function<bool()> &pred, const QString &what);

    // ---- board login and navigation ----
    void login_once();
    void go_board();
    bool _click_write_button();
    bool _wait_editor_ready(double timeout_s = 12);
    // The words of a visible error or refusal box on the page (empty when there is none);
    // UnexpectedAlertError passes through so that the caller can read the alert instead.
    QString _page_error_text();
    // A visible member's mark on a fully loaded page (logout link, member menu).
    bool _member_sign_shown();
    QStringList _title_input_candidates() const;
    std::optional<Element> _find_generic_action_button(const QStringList &include_keywords,
                                                       const QStringList &exclude_keywords);

    // ---- board editor text entry ----
    BodyTarget _enter_editor_body();
    bool _switch_to_editor_context(const QString &kind, const std::optional<Element> &frame);
    bool _dispatch_field_events(const BodyTarget &target);
    QString _read_editor_text();
    bool _set_caret_to_end();
    bool _append_editor_text_js(const QString &text);
    bool _replace_editor_text_js(const QString &text);
    CheckResult _verify_editor_text(const QString &expected);
    // The verification rule on two texts (expected, read back).
    static CheckResult _compare_editor_text(const QString &expected, const QString &actual);
    static QStringList _iter_human_chunks(const QString &text);
    static void _human_typing_pause(const QString &chunk, int index = 0);
    bool _focus_editor_target(const BodyTarget &target);
    bool _insert_chunk_js(const BodyTarget &target, const QString &chunk);
    bool _send_human_chunk(const BodyTarget &target, const QString &chunk);
    bool _insert_paragraph_after_image(int tries = 3);
    bool _type_like_human(const QString &text, bool after_image = false);

    // ---- board images ----
    static QStringList _pick_images(const QString &folder, int n);
    int _count_editor_images();
    bool _wait_for_image_increase(int prev, double timeout_s = 15);
    bool _upload_files_via_inputs(const QStringList &paths);

    // ---- posting entry and board submit ----
    void post_once(const QString &title, const QString &body, const QString &top_image_dir = {},
                   const QString &extra_image_dir = {}, const QStringList &top_image_files = {},
                   const QStringList &extra_image_files = {},
                   const std::optional<QString> &naver_category_name = std::nullopt);
    bool _click_submit_button();
    std::optional<Element> _find_generic_submit_button();
    bool _submit_via_form_request();
    // `present_before`: result selectors already on the write screen before the click;
    // they prove nothing and are not taken as success.
    // `title`: the posted title; when given, a page counts as proof only when it is the
    // article (an address that is not the write page) or shows the title (article or list).
    CheckResult _wait_for_submit_result(const QString &before_url, double timeout_s = 15,
                                        const QStringList &present_before = {}, const QString &title = {});
    // Waits for the write form after the write button; a refusal page or alert throws
    // UserError with the site's words, and an offer to restore an autosaved draft is declined.
    void _wait_write_form(double timeout_s = 15);
    // Empties the filled form and deletes the site's autosaved draft (dry run).
    void _discard_draft();
    // The result selectors that match in the current document right now.
    QStringList _result_selectors_present();

private:
    void post_board_once(const QString &title, const QString &body, const QString &top_image_dir,
                         const QString &extra_image_dir, const QStringList &top_image_files,
                         const QStringList &extra_image_files);
    // Text-area/input test and value read used by the editor scripts.
    QJsonValue run_in_target(const BodyTarget &target, const QString &script, const QJsonArray &extra_args = {});
};

// `_norm_url`: trimmed, "http://" put in front unless it starts with "http://" or
// "https://"; blanks give the empty text.
QString norm_url(const QString &address);

// Chrome profile preferences every session starts with: password manager and its "save
// password?" bubble off.
QJsonObject browser_profile_prefs();

// Seconds on the clock seam after which a wait of timeout_s ends (waits scale with sleeps).
double deadline_after(double timeout_s);

} // namespace brevanta
