/*
 * A client for the W3C WebDriver protocol over HTTP to chromedriver. Every command goes through
 * webdriver_call, which sends JSON, unwraps the "value" of the answer and turns error answers into
 * the typed exceptions of errors.h via throw_webdriver_error. WebDriver either starts and owns a
 * chromedriver process (start) or joins one already running (attach), then opens a session;
 * command prefixes every path with that session and refuses once quit has cleared it. Elements
 * travel as ids wrapped under ELEMENT_KEY, and mouse and keyboard input go through the actions
 * endpoint.
 */
#include "posting/webdriver/webdriver.h"

#include "common/cancel.h"
#include "common/http.h"
#include "posting/webdriver/chromedriver.h"

#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
// The protocol's key for element references; to_json writes elements under it and as_element reads
// them back.
const QString ELEMENT_KEY = u"element-6066-11e4-a52e-4f735466cecf"_s;

QString by_name(By by)
{
    switch (by) {
    case By::Css: return u"css selector"_s;
    case By::XPath: return u"xpath"_s;
    case By::TagName: return u"tag name"_s;
    }
    // Reached only for a By value outside the three cases, which falls back to CSS.
    return u"css selector"_s;
}

QList<Element> elements_of(const QJsonValue &v)
{
    QList<Element> out;
    // Array entries that are not element references are skipped, so a mixed array yields only its
    // elements.
    for (const QJsonValue &e : v.toArray())
        if (auto el = WebDriver::as_element(e))
            out << *el;
    return out;
}

// The message part of an error answer: first line only, no stack trace.
QString short_message(const QString &m)
{
    const qsizetype nl = m.indexOf(u'\n');
    // "element not interactable\n  (Session info: …)" becomes "element not interactable".
    return (nl < 0 ? m : m.left(nl)).trimmed();
}
} // namespace

QJsonObject Element::to_json() const
{
    return QJsonObject{{ELEMENT_KEY, id}};
}

void throw_webdriver_error(const QString &code, const QString &message)
{
    // Codes are checked before message text, so a "timeout" whose message mentions "disconnected"
    // stays a TimeoutError; the text checks catch a lost browser reported under some other code.
    const QString low = message.toLower();
    if (code == u"no such element"_s || code == u"no such frame"_s)
        throw NoSuchElementError(code, message);
    if (code == u"stale element reference"_s || code == u"detached shadow root"_s)
        throw StaleElementError(code, message);
    if (code == u"timeout"_s || code == u"script timeout"_s)
        throw TimeoutError(code, message);
    if (code == u"no such alert"_s)
        throw NoAlertError(code, message);
    if (code == u"unexpected alert open"_s) {
        // "unexpected alert open: {Alert text : ...}"
        static const QRegularExpression re(u"\\{Alert text : (.*)\\}"_s, QRegularExpression::DotMatchesEverythingOption);
        // DotMatchesEverything lets a multi-line alert text be captured, and the greedy group runs
        // to the last "}"; a message without the pattern gives an empty alert text.
        const QRegularExpressionMatch m = re.match(message);
        throw UnexpectedAlertError(code, message, m.hasMatch() ? m.captured(1) : QString());
    }
    if (code == u"invalid session id"_s || code == u"no such window"_s
        || low.contains(u"chrome not reachable"_s) || low.contains(u"not connected to devtools"_s)
        || low.contains(u"session deleted"_s) || low.contains(u"target window already closed"_s)
        || low.contains(u"disconnected"_s))
        throw SessionGoneError(code, message);
    throw WebDriverError(code, message);
}

QJsonValue webdriver_call(const QString &base_url, const QString &method, const QString &path,
                          const QJsonObject &body, double timeout_s, bool secret)
{
    HttpRequest req;
    req.method = method;
    req.url = base_url + path;
    req.timeout_s = timeout_s;
    // Connecting has its own five-second limit, so a dead driver port fails fast even when
    // timeout_s is long.
    req.connect_timeout_s = 5.0;
    if (method == u"POST"_s) {
        req.headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8"));
        req.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    const HttpResponse resp = http_request(req);
    if (!resp.ok) {
        if (resp.cancelled)
            throw Cancelled();
        // section(u'/', 3, 3) names the command without the session id: "/session/abc/url" gives
        // "url", and "/session" gives an empty name.
        if (resp.timed_out)
            throw TimeoutError(u"wire timeout"_s, u"%1 %2"_s.arg(method, path.section(u'/', 3, 3)));
        // Any other transport failure is treated as the driver being gone.
        throw SessionGoneError(u"connection"_s, resp.error);
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(resp.body, &perr);
    const QJsonValue value = doc.isObject() ? doc.object().value(u"value"_s) : QJsonValue();
    // A status of 400 or more is an error; an "error" key inside value also counts when the status
    // is not 200. A body that is not a JSON object gives a null value.
    if (resp.status >= 400 || (value.isObject() && value.toObject().contains(u"error"_s)
                               && resp.status != 200)) {
        const QJsonObject err = value.toObject();
        QString code = err.value(u"error"_s).toString();
        // With no code in the answer, a 404 with an empty body for example, the code becomes "http
        // 404" and throw_webdriver_error raises a plain WebDriverError.
        if (code.isEmpty())
            code = u"http %1"_s.arg(resp.status);
        // Secret payloads (passwords) never travel into an error text, even when the
        // driver echoes a part of them back.
        const QString msg = secret ? QString() : short_message(err.value(u"message"_s).toString());
        throw_webdriver_error(code, msg);
    }
    return value;
}

std::unique_ptr<WebDriver> WebDriver::start(const ChromeOptions &opts, const QString &driver_path)
{
    const QString exe = driver_path.isEmpty() ? find_chromedriver() : driver_path;
    if (exe.isEmpty())
        throw WebDriverError(u"driver start"_s, u"chromedriver를 찾지 못했습니다."_s);
    // wd owns the process from here, so if opening the session throws, the destructor's quit stops
    // the driver process.
    std::unique_ptr<WebDriver> wd(new WebDriver());
    wd->process_ = std::make_unique<ChromeDriverProcess>();
    wd->process_->start(exe);
    wd->base_ = wd->process_->base_url();
    wd->open_session(opts);
    return wd;
}

std::unique_ptr<WebDriver> WebDriver::attach(const QString &base_url, const ChromeOptions &opts)
{
    // No process is owned here: quit only deletes the session, and driver_pid returns 0.
    std::unique_ptr<WebDriver> wd(new WebDriver());
    wd->base_ = base_url;
    wd->open_session(opts);
    return wd;
}

void WebDriver::open_session(const ChromeOptions &opts)
{
    QJsonObject chrome{{u"args"_s, QJsonArray::fromStringList(opts.args)}};
    if (!opts.binary.isEmpty())
        chrome.insert(u"binary"_s, opts.binary);
    if (opts.detach)
        chrome.insert(u"detach"_s, true);
    if (!opts.prefs.isEmpty())
        chrome.insert(u"prefs"_s, opts.prefs);
    // An implicit wait of 0 makes element searches answer at once, leaving waits to the caller;
    // page loads may take 60 s and scripts 30 s, given in milliseconds.
    const QJsonObject caps{{u"browserName"_s, u"chrome"_s},
                           {u"goog:chromeOptions"_s, chrome},
                           {u"pageLoadStrategy"_s, u"normal"_s},
                           {u"timeouts"_s, QJsonObject{{u"implicit"_s, 0}, {u"pageLoad"_s, 60000}, {u"script"_s, 30000}}}};
    const QJsonObject body{{u"capabilities"_s, QJsonObject{{u"alwaysMatch"_s, caps}}}};
    // Creating a session launches the browser, so it gets 90 s rather than the command timeout.
    const QJsonValue v = webdriver_call(base_, u"POST"_s, u"/session"_s, body, 90.0);
    session_ = v.toObject().value(u"sessionId"_s).toString();
    if (session_.isEmpty())
        throw WebDriverError(u"session not created"_s, u"no session id"_s);
}

WebDriver::~WebDriver()
{
    quit();
}

void WebDriver::quit() noexcept
{
    // The destructor calls quit again; clearing the session makes that second call skip the
    // DELETE. Errors from the DELETE are swallowed so quit stays noexcept when the browser is
    // already gone.
    if (!session_.isEmpty()) {
        try {
            webdriver_call(base_, u"DELETE"_s, u"/session/"_s + session_, {}, 20.0);
        } catch (...) {
        }
        session_.clear();
    }
    if (process_)
        process_->stop();
}

QJsonValue WebDriver::command(const QString &method, const QString &path, const QJsonObject &body, bool secret)
{
    // A closed session fails here without a request, as the same SessionGoneError a lost browser
    // raises, so callers handle both alike.
    if (session_.isEmpty())
        throw SessionGoneError(u"invalid session id"_s, u"session closed"_s);
    return webdriver_call(base_, method, u"/session/"_s + session_ + path, body, command_timeout_s_, secret);
}

void WebDriver::get(const QString &url) { command(u"POST"_s, u"/url"_s, {{u"url"_s, url}}); }
QString WebDriver::current_url() { return command(u"GET"_s, u"/url"_s).toString(); }
QString WebDriver::title() { return command(u"GET"_s, u"/title"_s).toString(); }
QString WebDriver::page_source() { return command(u"GET"_s, u"/source"_s).toString(); }

QByteArray WebDriver::screenshot_png()
{
    // The driver answers with base64 text, decoded here into the PNG bytes.
    return QByteArray::fromBase64(command(u"GET"_s, u"/screenshot"_s).toString().toLatin1());
}

QString WebDriver::window_handle() { return command(u"GET"_s, u"/window"_s).toString(); }

QStringList WebDriver::window_handles()
{
    QStringList out;
    for (const QJsonValue &h : command(u"GET"_s, u"/window/handles"_s).toArray())
        out << h.toString();
    return out;
}

void WebDriver::switch_to_window(const QString &handle)
{
    command(u"POST"_s, u"/window"_s, {{u"handle"_s, handle}});
}

QString WebDriver::new_tab()
{
    return command(u"POST"_s, u"/window/new"_s, {{u"type"_s, u"tab"_s}}).toObject().value(u"handle"_s).toString();
}

void WebDriver::close_window() { command(u"DELETE"_s, u"/window"_s); }

void WebDriver::set_window_size(int width, int height)
{
    command(u"POST"_s, u"/window/rect"_s, {{u"width"_s, width}, {u"height"_s, height}});
}

void WebDriver::switch_to_frame(const Element &frame)
{
    command(u"POST"_s, u"/frame"_s, {{u"id"_s, frame.to_json()}});
}

void WebDriver::switch_to_default_content()
{
    // A null id returns to the top-level document.
    command(u"POST"_s, u"/frame"_s, {{u"id"_s, QJsonValue::Null}});
}

void WebDriver::switch_to_parent_frame() { command(u"POST"_s, u"/frame/parent"_s, QJsonObject{}); }

std::optional<Element> WebDriver::find_element(By by, const QString &selector)
{
    // Uses the plural endpoint, so an absent element gives nothing instead of a
    // NoSuchElementError.
    const QList<Element> all = find_elements(by, selector);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

QList<Element> WebDriver::find_elements(By by, const QString &selector)
{
    return elements_of(command(u"POST"_s, u"/elements"_s, {{u"using"_s, by_name(by)}, {u"value"_s, selector}}));
}

QList<Element> WebDriver::find_elements_from(const Element &from, By by, const QString &selector)
{
    return elements_of(command(u"POST"_s, u"/element/"_s + from.id + u"/elements"_s,
                               {{u"using"_s, by_name(by)}, {u"value"_s, selector}}));
}

Element WebDriver::active_element()
{
    // Anything but an element reference in the answer is raised as no such element.
    auto el = as_element(command(u"GET"_s, u"/element/active"_s));
    if (!el)
        throw NoSuchElementError(u"no such element"_s, u"no active element"_s);
    return *el;
}

void WebDriver::click(const Element &el) { command(u"POST"_s, u"/element/"_s + el.id + u"/click"_s, QJsonObject{}); }
void WebDriver::clear(const Element &el) { command(u"POST"_s, u"/element/"_s + el.id + u"/clear"_s, QJsonObject{}); }

void WebDriver::send_keys(const Element &el, const QString &text, bool secret)
{
    // secret keeps the typed text out of any error message, as webdriver_call drops the driver's
    // message.
    command(u"POST"_s, u"/element/"_s + el.id + u"/value"_s, {{u"text"_s, text}}, secret);
}

std::optional<QString> WebDriver::attribute(const Element &el, const QString &name)
{
    const QJsonValue v = command(u"GET"_s, u"/element/"_s + el.id + u"/attribute/"_s + name);
    // A missing attribute comes back as null; a non-string value such as true is turned into text,
    // giving "true".
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return v.isString() ? v.toString() : v.toVariant().toString();
}

QJsonValue WebDriver::property(const Element &el, const QString &name)
{
    return command(u"GET"_s, u"/element/"_s + el.id + u"/property/"_s + name);
}

QString WebDriver::text(const Element &el) { return command(u"GET"_s, u"/element/"_s + el.id + u"/text"_s).toString(); }
QString WebDriver::tag_name(const Element &el) { return command(u"GET"_s, u"/element/"_s + el.id + u"/name"_s).toString(); }
bool WebDriver::is_displayed(const Element &el) { return command(u"GET"_s, u"/element/"_s + el.id + u"/displayed"_s).toBool(); }
bool WebDriver::is_enabled(const Element &el) { return command(u"GET"_s, u"/element/"_s + el.id + u"/enabled"_s).toBool(); }

Rect WebDriver::rect(const Element &el)
{
    const QJsonObject o = command(u"GET"_s, u"/element/"_s + el.id + u"/rect"_s).toObject();
    return Rect{o.value(u"x"_s).toDouble(), o.value(u"y"_s).toDouble(), o.value(u"width"_s).toDouble(),
                o.value(u"height"_s).toDouble()};
}

QJsonValue WebDriver::execute_script(const QString &script, const QJsonArray &args)
{
    return command(u"POST"_s, u"/execute/sync"_s, {{u"script"_s, script}, {u"args"_s, args}});
}

std::optional<Element> WebDriver::as_element(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonValue id = v.toObject().value(ELEMENT_KEY);
    if (!id.isString())
        return std::nullopt;
    return Element{id.toString()};
}

qint64 WebDriver::driver_pid() const
{
    return process_ ? process_->pid() : 0;
}

void WebDriver::perform_actions(const QJsonArray &sources)
{
    command(u"POST"_s, u"/actions"_s, {{u"actions"_s, sources}});
}

void WebDriver::release_actions() { command(u"DELETE"_s, u"/actions"_s); }

void WebDriver::move_to_and_click(const Element &el, double pause_s)
{
    const QJsonObject origin = el.to_json();
    // Offsets of 0 with the element as origin put the pointer on the element's center; pause_s
    // becomes whole milliseconds, so 0.35 gives 350 and 0.0005 gives 0.
    const QJsonArray steps{
        QJsonObject{{u"type"_s, u"pointerMove"_s}, {u"duration"_s, 100}, {u"origin"_s, origin}, {u"x"_s, 0}, {u"y"_s, 0}},
        QJsonObject{{u"type"_s, u"pause"_s}, {u"duration"_s, int(pause_s * 1000)}},
        QJsonObject{{u"type"_s, u"pointerDown"_s}, {u"button"_s, 0}},
        QJsonObject{{u"type"_s, u"pointerUp"_s}, {u"button"_s, 0}}};
    const QJsonObject mouse{{u"type"_s, u"pointer"_s}, {u"id"_s, u"mouse"_s},
                            {u"parameters"_s, QJsonObject{{u"pointerType"_s, u"mouse"_s}}}, {u"actions"_s, steps}};
    perform_actions(QJsonArray{mouse});
}

void WebDriver::move_to(const Element &el, int x_offset, int y_offset)
{
    const QJsonArray steps{QJsonObject{{u"type"_s, u"pointerMove"_s}, {u"duration"_s, 100}, {u"origin"_s, el.to_json()},
                                       {u"x"_s, x_offset}, {u"y"_s, y_offset}}};
    perform_actions(QJsonArray{QJsonObject{{u"type"_s, u"pointer"_s}, {u"id"_s, u"mouse"_s},
                                           {u"parameters"_s, QJsonObject{{u"pointerType"_s, u"mouse"_s}}},
                                           {u"actions"_s, steps}}});
}

namespace {
QJsonObject key_source(const QJsonArray &steps)
{
    return QJsonObject{{u"type"_s, u"key"_s}, {u"id"_s, u"keyboard"_s}, {u"actions"_s, steps}};
}
QList<QString> code_points_of(const QString &s)
{
    QList<QString> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units; keeping the pair together sends
        // it as one key. A high surrogate at the end with no partner is sent alone.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size()) {
            out << s.mid(i, 2);
            ++i;
        } else {
            out << QString(s.at(i));
        }
    }
    return out;
}
} // namespace

void WebDriver::press_keys(const QString &keys)
{
    QJsonArray steps;
    for (const QString &k : code_points_of(keys)) {
        // Each character is pressed and released before the next, so "ab" becomes four steps: a
        // down, a up, b down, b up.
        steps << QJsonObject{{u"type"_s, u"keyDown"_s}, {u"value"_s, k}};
        steps << QJsonObject{{u"type"_s, u"keyUp"_s}, {u"value"_s, k}};
    }
    perform_actions(QJsonArray{key_source(steps)});
}

void WebDriver::key_down(const QString &key)
{
    // key_down and key_up each send a single step, so a key can stay held across other calls until
    // key_up or release_actions lets it go.
    perform_actions(QJsonArray{key_source(QJsonArray{QJsonObject{{u"type"_s, u"keyDown"_s}, {u"value"_s, key}}})});
}

void WebDriver::key_up(const QString &key)
{
    perform_actions(QJsonArray{key_source(QJsonArray{QJsonObject{{u"type"_s, u"keyUp"_s}, {u"value"_s, key}}})});
}

QString WebDriver::alert_text() { return command(u"GET"_s, u"/alert/text"_s).toString(); }
void WebDriver::accept_alert() { command(u"POST"_s, u"/alert/accept"_s, QJsonObject{}); }

void WebDriver::dismiss_alert() { command(u"POST"_s, u"/alert/dismiss"_s, QJsonObject{}); }

QJsonObject WebDriver::execute_cdp(const QString &cmd, const QJsonObject &params)
{
    // Sends a Chrome DevTools command through chromedriver's vendor endpoint and returns its
    // result object.
    return command(u"POST"_s, u"/goog/cdp/execute"_s, {{u"cmd"_s, cmd}, {u"params"_s, params}}).toObject();
}

} // namespace brevanta
