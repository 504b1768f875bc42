// Board editor text entry: the body target, human-like chunked typing, read-back
// verification and the script fallbacks.
#include "posting/xe/editor_scripts.h"
#include "posting/xe_poster.h"

#include "common/log.h"
#include "common/random.h"
#include "common/text.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
void to_top(WebDriver &d)
{
    try {
        d.switch_to_default_content();
    } catch (const std::exception &) {
    }
}

QString py_bool(bool b)
{
    return b ? u"True"_s : u"False"_s;
}

bool has_non_bmp(const QString &s)
{
    for (QChar c : s)
        if (c.isSurrogate())
            return true;
    return false;
}

QStringList editables_or_default(const Cfg &cfg)
{
    const QStringList v = cfg.list(u"selector_editables"_s);
    return v.isEmpty() ? QStringList{u"[contenteditable='true']"_s, u"body"_s} : v;
}
} // namespace

BodyTarget XePoster::_enter_editor_body()
{
    if (!driver)
        return {};
    to_top(*driver);
    for (const QString &sel : cfg.list(u"selector_textareas"_s)) {
        if (auto el = _safe_find(By::Css, sel)) {
            try {
                driver->click(*el);
            } catch (const std::exception &) {
            }
            return BodyTarget{u"textarea"_s, el, std::nullopt};
        }
    }
    for (const QString &sel : cfg.list(u"selector_iframes"_s)) {
        for (const Element &frame : _safe_find_all(By::Css, sel)) {
            try {
                driver->switch_to_default_content();
                driver->switch_to_frame(frame);
                for (const QString &esel : editables_or_default(cfg)) {
                    if (auto el = driver->find_element(By::Css, esel)) {
                        try {
                            driver->click(*el);
                        } catch (const std::exception &) {
                        }
                        driver->switch_to_default_content();
                        return BodyTarget{u"iframe"_s, el, frame};
                    }
                }
            } catch (const std::exception &) {
            }
            to_top(*driver);
        }
    }
    to_top(*driver);
    if (auto body = _safe_find(By::TagName, u"body"_s)) {
        try {
            driver->click(*body);
        } catch (const std::exception &) {
        }
        return BodyTarget{u"page"_s, body, std::nullopt};
    }
    return {};
}

bool XePoster::_switch_to_editor_context(const QString &kind, const std::optional<Element> &frame)
{
    try {
        driver->switch_to_default_content();
        if (kind == u"iframe"_s && frame)
            driver->switch_to_frame(*frame);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QJsonValue XePoster::run_in_target(const BodyTarget &target, const QString &script, const QJsonArray &extra_args)
{
    if (!target.found())
        throw WebDriverError(u"no target"_s, u"no editor target"_s);
    if (!_switch_to_editor_context(target.kind, target.frame))
        throw WebDriverError(u"no such frame"_s, u"editor frame unavailable"_s);
    QJsonArray args{target.element->to_json()};
    for (const QJsonValue &v : extra_args)
        args << v;
    try {
        const QJsonValue v = driver->execute_script(script, args);
        to_top(*driver);
        return v;
    } catch (...) {
        to_top(*driver);
        throw;
    }
}

bool XePoster::_dispatch_field_events(const BodyTarget &target)
{
    if (!target.found())
        return false;
    try {
        run_in_target(target, editor_js::FIELD_EVENTS);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString XePoster::_read_editor_text()
{
    try {
        return run_in_target(_enter_editor_body(), editor_js::READ_TEXT).toString();
    } catch (const std::exception &) {
        return {};
    }
}

bool XePoster::_set_caret_to_end()
{
    try {
        run_in_target(_enter_editor_body(), editor_js::CARET_TO_END);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool XePoster::_append_editor_text_js(const QString &text)
{
    try {
        run_in_target(_enter_editor_body(), editor_js::PUT_TEXT, {text, false});
        return true;
    } catch (const std::exception &e) {
        log_warning(u"본문 JS 보강 입력 실패: %1"_s.arg(QString::fromUtf8(e.what())));
        return false;
    }
}

bool XePoster::_replace_editor_text_js(const QString &text)
{
    try {
        run_in_target(_enter_editor_body(), editor_js::PUT_TEXT, {text, true});
        return true;
    } catch (const std::exception &e) {
        log_warning(u"본문 JS 전체교체 실패: %1"_s.arg(QString::fromUtf8(e.what())));
        return false;
    }
}

CheckResult XePoster::_compare_editor_text(const QString &expected_raw, const QString &actual_raw)
{
    const QString expected = _normalize_text(expected_raw);
    const QString actual = _normalize_text(actual_raw);
    if (expected.isEmpty())
        return {false, u"expected_empty"_s};
    if (actual.isEmpty())
        return {false, u"actual_empty"_s};
    if (actual.contains(expected))
        return {true, u"full_match"_s};
    const QString head = cp_left(expected, 80);
    const QString tail = cp_right(expected, 60);
    const double ratio = double(cp_len(actual)) / double(std::max<qsizetype>(1, cp_len(expected)));
    const bool has_head = actual.contains(head);
    const bool has_tail = actual.contains(tail);
    if (has_head && has_tail && ratio >= 0.8)
        return {true, u"head_tail_match:%1"_s.arg(ratio, 0, 'f', 2)};
    return {false, u"mismatch ratio=%1 head=%2 tail=%3"_s.arg(ratio, 0, 'f', 2).arg(py_bool(has_head), py_bool(has_tail))};
}

CheckResult XePoster::_verify_editor_text(const QString &expected)
{
    return _compare_editor_text(expected, _read_editor_text());
}

QStringList XePoster::_iter_human_chunks(const QString &raw)
{
    QString text = raw;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    const QList<char32_t> cps = to_code_points(text);
    static const QList<char32_t> stops{U' ', U'.', U',', U'!', U'?', U':', U';', U')', U']', U'}'};
    QStringList chunks;
    qsizetype i = 0;
    const qsizetype n = cps.size();
    while (i < n) {
        const char32_t c = cps.at(i);
        if (c == U'\n') {
            chunks << u"\n"_s;
            ++i;
            continue;
        }
        QList<char32_t> chunk{c};
        ++i;
        if (is_space(c)) {
            while (i < n && cps.at(i) != U'\n' && is_space(cps.at(i)))
                chunk << cps.at(i++);
        } else {
            const double r = SharedRng::instance().uniform01() * 100.0;
            const int step = r < 18 ? 1 : r < 60 ? 2 : r < 88 ? 3 : 4;
            while (chunk.size() < step && i < n && cps.at(i) != U'\n') {
                if (stops.contains(cps.at(i)) && SharedRng::instance().uniform01() < 0.7)
                    break;
                chunk << cps.at(i++);
            }
        }
        chunks << from_code_points(chunk);
    }
    return chunks;
}

void XePoster::_human_typing_pause(const QString &chunk, int index)
{
    double lo = 0.015, hi = 0.055;
    const char32_t last = cp_at(chunk, -1);
    if (chunk == u"\n"_s) {
        lo = 0.22;
        hi = 0.45;
    } else if (last == U'.' || last == U'!' || last == U'?') {
        lo = 0.15;
        hi = 0.34;
    } else if (last == U',' || last == U';' || last == U':') {
        lo = 0.08;
        hi = 0.18;
    } else if (is_space(last)) {
        lo = 0.03;
        hi = 0.08;
    }
    double pause = SharedRng::instance().with([&](Rng &r) { return r.uniform(lo, hi); });
    if (index != 0) {
        const qint64 every = SharedRng::instance().randint(10, 16);
        if (index % every == 0)
            pause += SharedRng::instance().with([](Rng &r) { return r.uniform(0.08, 0.2); });
    }
    sleep_s(pause);
}

bool XePoster::_focus_editor_target(const BodyTarget &target)
{
    if (!target.found() || !_switch_to_editor_context(target.kind, target.frame))
        return false;
    try {
        driver->execute_script(editor_js::FOCUS_AND_CLICK, {target.element->to_json()});
    } catch (const std::exception &) {
        try {
            driver->click(*target.element);
        } catch (const std::exception &) {
        }
    }
    return true;
}

bool XePoster::_insert_chunk_js(const BodyTarget &target, const QString &chunk)
{
    if (!target.found())
        return false;
    try {
        return run_in_target(target, editor_js::INSERT_CHUNK, {chunk}).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

bool XePoster::_send_human_chunk(const BodyTarget &target, const QString &chunk)
{
    if (_insert_chunk_js(target, chunk))
        return true;
    if (!target.found() || !_switch_to_editor_context(target.kind, target.frame))
        return false;
    bool ok = false;
    try {
        if (chunk == u"\n"_s) {
            driver->send_keys(*target.element, QString::fromUtf16(keys::ENTER));
        } else if (has_non_bmp(chunk)) {
            // chromedriver refuses key strokes outside the Basic Multilingual Plane; DevTools
            // inserts the text into the focused element intact.
            driver->execute_script(editor_js::FOCUS_AND_CLICK, {target.element->to_json()});
            driver->execute_cdp(u"Input.insertText"_s, {{u"text"_s, chunk}});
        } else {
            driver->send_keys(*target.element, chunk);
        }
        ok = true;
    } catch (const std::exception &) {
    }
    to_top(*driver);
    return ok;
}

bool XePoster::_insert_paragraph_after_image(int tries)
{
    const BodyTarget target = _enter_editor_body();
    if (!target.found() || !_switch_to_editor_context(target.kind, target.frame))
        return false;
    const Element el = *target.element;
    try {
        driver->click(el);
    } catch (const std::exception &) {
    }
    QString placed;
    try {
        placed = driver->execute_script(editor_js::CARET_BELOW_IMAGE, {el.to_json()}).toString();
    } catch (const std::exception &) {
    }
    bool delivered = false;
    if (placed == u"new-paragraph"_s) {
        // The caret already sits in a fresh paragraph below the image; an Enter now would
        // only add an empty line.
        delivered = true;
    } else {
        for (int attempt = 0; attempt < std::max(1, tries) && !delivered; ++attempt) {
            try {
                driver->send_keys(el, QString::fromUtf16(keys::RIGHT));
            } catch (const std::exception &) {
            }
            sleep_s(0.05);
            try {
                driver->send_keys(el, QString::fromUtf16(keys::ENTER));
                delivered = true;
            } catch (const std::exception &) {
                try {
                    if (auto body = driver->find_element(By::TagName, u"body"_s)) {
                        driver->send_keys(*body, QString::fromUtf16(keys::ENTER));
                        delivered = true;
                    }
                } catch (const std::exception &) {
                }
            }
            if (!delivered)
                sleep_s(0.08);
        }
    }
    if (delivered) {
        try {
            driver->execute_script(editor_js::ENTER_EVENTS, {el.to_json()});
        } catch (const std::exception &) {
        }
    }
    to_top(*driver);
    return delivered;
}

bool XePoster::_type_like_human(const QString &text, bool after_image)
{
    if (py_strip(text).isEmpty() || !driver)
        return false;
    BodyTarget target = _enter_editor_body();
    if (!target.found()) {
        log_warning(u"본문 입력 실패: 에디터 대상을 찾지 못함"_s);
        return false;
    }
    _focus_editor_target(target);
    if (after_image)
        _insert_paragraph_after_image(2);
    else
        _set_caret_to_end();
    _focus_editor_target(target);

    int sent = 0;
    try {
        for (const QString &chunk : _iter_human_chunks(text)) {
            if (!_send_human_chunk(target, chunk)) {
                log_warning(u"본문 입력 중단: chunk 전송 실패 idx=%1 chunk='%2'"_s.arg(sent).arg(cp_left(chunk, 20)));
                break;
            }
            ++sent;
            if (chunk == u"\n"_s || sent % 12 == 0)
                _dispatch_field_events(target);
            _human_typing_pause(chunk, sent);
        }
    } catch (const std::exception &) {
    }
    to_top(*driver);
    _dispatch_field_events(_enter_editor_body());

    CheckResult v = _verify_editor_text(text);
    log_info(u"본문 검증 result=%1 reason=%2 typed_chunks=%3"_s.arg(py_bool(v.ok), v.reason).arg(sent));
    if (v.ok)
        return true;
    // Typing did not reach the editor; the whole text goes in by script instead.
    log_warning(u"본문 타이핑 검증 실패, 스크립트 입력으로 대체 reason=%1"_s.arg(v.reason));
    if (_replace_editor_text_js(text)) {
        sleep_s(0.25);
        v = _verify_editor_text(text);
        log_info(u"본문 JS 교체 검증 result=%1 reason=%2"_s.arg(py_bool(v.ok), v.reason));
        if (v.ok)
            return true;
    }
    if (sent > 0 && _append_editor_text_js(text)) {
        sleep_s(0.25);
        v = _verify_editor_text(text);
        log_info(u"본문 JS 추가 검증 result=%1 reason=%2"_s.arg(py_bool(v.ok), v.reason));
        if (v.ok)
            return true;
    }
    return false;
}

} // namespace brevanta
