#pragma once
// Our own small W3C WebDriver client for chromedriver, over the shared libcurl wrapper.
// Every call is synchronous and throws a typed WebDriverError on failure (errors.h);
// the poster above turns those into booleans where its flows want that.

#include "posting/webdriver/errors.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brevanta {

class ChromeDriverProcess;

// The three location strategies the flows use.
enum class By { Css, XPath, TagName };

// A remote element reference; only valid while its document is current.
struct Element {
    QString id;
    bool operator==(const Element &o) const { return id == o.id; }
    QJsonObject to_json() const;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// What goes into goog:chromeOptions.
struct ChromeOptions {
    QString binary;        // empty: chromedriver's own search
    QStringList args;      // in order
    bool detach = false;   // the browser outlives the driver process
    QJsonObject prefs;     // profile preferences ("prefs"); empty: none sent
};

// Special keys of the W3C key table.
namespace keys {
inline constexpr char16_t ENTER[] = u"\uE007";
inline constexpr char16_t RIGHT[] = u"\uE014";
inline constexpr char16_t END[] = u"\uE010";
inline constexpr char16_t BACKSPACE[] = u"\uE003";
inline constexpr char16_t CONTROL[] = u"\uE009";
inline constexpr char16_t ESCAPE[] = u"\uE00C";
} // namespace keys

class WebDriver final {
public:
    // Starts `driver_path` (a chromedriver executable; empty: located by
    // find_chromedriver()) on a free loopback port and opens a session.
    static std::unique_ptr<WebDriver> start(const ChromeOptions &opts, const QString &driver_path = {});
    // Attaches to a chromedriver that already listens at base_url (tests, remote drivers).
    static std::unique_ptr<WebDriver> attach(const QString &base_url, const ChromeOptions &opts);

    ~WebDriver();
    WebDriver(const WebDriver &) = delete;
    WebDriver &operator=(const WebDriver &) = delete;

    // Ends the session and the driver process. Never throws; safe to call twice.
    void quit() noexcept;
    const QString &session_id() const { return session_; }
    // Process id of the chromedriver this client started (0 when attached or stopped);
    // the browser's own windows belong to that process tree.
    qint64 driver_pid() const;

    // Navigation and windows.
    void get(const QString &url);
    QString current_url();
    QString title();
    QString page_source();
    QByteArray screenshot_png();
    QString window_handle();
    QStringList window_handles();
    void switch_to_window(const QString &handle);
    QString new_tab(); // opens and returns the handle; does not switch
    void close_window();
    void set_window_size(int width, int height);

    // Frames.
    void switch_to_frame(const Element &frame);
    void switch_to_default_content();
    void switch_to_parent_frame();

    // Elements (in the current document; `from` searches below an element).
    std::optional<Element> find_element(By by, const QString &selector); // none when absent
    QList<Element> find_elements(By by, const QString &selector);
    QList<Element> find_elements_from(const Element &from, By by, const QString &selector);
    Element active_element();
    void click(const Element &el);
    void clear(const Element &el);
    // Types text as key strokes. `secret`: no part of the text may appear in an error.
    void send_keys(const Element &el, const QString &text, bool secret = false);
    std::optional<QString> attribute(const Element &el, const QString &name);
    QJsonValue property(const Element &el, const QString &name);
    QString text(const Element &el);
    QString tag_name(const Element &el);
    bool is_displayed(const Element &el);
    bool is_enabled(const Element &el);
    Rect rect(const Element &el);

    // Scripts: arguments may hold Element::to_json() values; element results come back
    // as such objects (see as_element).
    QJsonValue execute_script(const QString &script, const QJsonArray &args = {});
    static std::optional<Element> as_element(const QJsonValue &v);

    // Actions (W3C input sources) and the usual shapes of them.
    void perform_actions(const QJsonArray &sources);
    void release_actions();
    void move_to_and_click(const Element &el, double pause_s);
    // Pointer to the element's centre plus an offset in CSS pixels.
    void move_to(const Element &el, int x_offset = 0, int y_offset = 0);
    // Key down and up for each code point of `keys` (W3C key table values allowed), in turn.
    void press_keys(const QString &keys);
    void key_down(const QString &key);
    void key_up(const QString &key);

    // Alerts.
    QString alert_text(); // NoAlertError when none is open
    void accept_alert();
    void dismiss_alert(); // "cancel" of a confirm dialog

    // Chrome DevTools Protocol through chromedriver.
    QJsonObject execute_cdp(const QString &cmd, const QJsonObject &params = {});

    // Low-level command on this session (path after /session/{id}; empty for the session).
    QJsonValue command(const QString &method, const QString &path, const QJsonObject &body = {},
                       bool secret = false);

private:
    WebDriver() = default;
    void open_session(const ChromeOptions &opts);

    QString base_;
    QString session_;
    std::unique_ptr<ChromeDriverProcess> process_;
    double command_timeout_s_ = 120.0;
};

// Executes one raw request against a driver base address and maps failures to typed
// errors. Exposed for tests of the mapping.
QJsonValue webdriver_call(const QString &base_url, const QString &method, const QString &path,
                          const QJsonObject &body, double timeout_s, bool secret = false);

// Throws the typed error for a W3C error code and message.
[[noreturn]] void throw_webdriver_error(const QString &code, const QString &message);

// chromedriver to use when nothing else is known: the first of chromedriver_candidates()
// (versions.h); empty when none exists.
QString find_chromedriver();

} // namespace brevanta
