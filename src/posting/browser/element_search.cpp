// Frame walking, finding and clicking across frames, visibility and firm clicks.
#include "posting/xe_poster.h"
#include "posting/naver/editor.h"

#include "common/random.h"
#include "common/text.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {
// Only the first 25 frames of each document, in document order, are followed and searched.
constexpr int MAX_FRAMES_PER_DOCUMENT = 25;

// Returns to the top document and swallows any error, so cleanup after a failure cannot throw.
void to_top(WebDriver &d)
{
    try {
        d.switch_to_default_content();
    } catch (const std::exception &) {
    }
}

// A selector whose py_lstrip form starts with "//" is XPath and any other is CSS: "  //button" is
// XPath, ".btn" is CSS.
bool is_xpath(const QString &selector)
{
    return py_lstrip(selector).startsWith(u"//"_s);
}
} // namespace

// The top document's empty chain comes first, then depth-first each frame followed by its
// descendants. max_depth counts nesting levels: 0 yields only the top, and 1 adds the top's own
// frames but none inside them.
QList<FrameChain> XePoster::_frame_chains(int max_depth)
{
    QList<FrameChain> result;
    if (!driver)
        return result;
    to_top(*driver);
    result << FrameChain{};
    std::function<void(const FrameChain &, int)> walk = [&](const FrameChain &chain, int depth) {
        if (depth >= max_depth)
            return;
        // Each level is reached again from the top through its whole chain, because the previous
        // recursion left the driver inside a deeper frame.
        _switch_to_frame_chain(chain);
        QList<Element> frames;
        try {
            frames = driver->find_elements(By::Css, u"iframe, frame"_s);
        } catch (const std::exception &) {
        }
        if (frames.size() > MAX_FRAMES_PER_DOCUMENT)
            frames.resize(MAX_FRAMES_PER_DOCUMENT);
        for (const Element &f : frames) {
            FrameChain next = chain;
            next << f;
            result << next;
            // A failure inside one frame (for example a detached one) returns to the top, and the
            // walk goes on with its siblings. The chain stays in the result.
            try {
                walk(next, depth + 1);
            } catch (const std::exception &) {
                to_top(*driver);
            }
        }
    };
    try {
        walk(FrameChain{}, 0);
    } catch (const std::exception &) {
    }
    to_top(*driver);
    return result;
}

// A frame element can only be entered from the document that holds it, so the frames are entered
// one by one from the top. A failure throws to the caller, and any normal return is true.
bool XePoster::_switch_to_frame_chain(const FrameChain &chain)
{
    driver->switch_to_default_content();
    for (const Element &f : chain)
        driver->switch_to_frame(f);
    return true;
}

QList<Located> XePoster::_find_elements_anywhere(By by, const QString &selector, int max_depth)
{
    QList<Located> out;
    if (!driver)
        return out;
    // The chains are listed once before the search. A chain that can no longer be entered is
    // skipped.
    for (const FrameChain &chain : _frame_chains(max_depth)) {
        try {
            _switch_to_frame_chain(chain);
            for (const Element &el : driver->find_elements(by, selector))
                out << Located{chain, el};
        } catch (const std::exception &) {
        }
    }
    to_top(*driver);
    return out;
}

// Tries the selectors in order, and for each one its elements in frame order. The first shown
// element that passes both text filters and takes a click wins. An empty filter is not applied.
bool XePoster::_click_matching_anywhere(const QStringList &selectors, const QString &text_contains,
                                        const QString &exact_text, int max_depth)
{
    if (!driver)
        return false;
    const QString want_exact = _normalize_text(exact_text);
    for (const QString &sel : selectors) {
        const By by = is_xpath(sel) ? By::XPath : By::Css;
        for (const Located &loc : _find_elements_anywhere(by, sel, max_depth)) {
            try {
                _switch_to_frame_chain(loc.chain);
                bool shown = true;
                try {
                    shown = driver->is_displayed(loc.element);
                } catch (const StaleElementError &) {
                    // A stale element skips the candidate through the outer catch.
                    throw;
                } catch (const std::exception &) {
                    shown = true; // an unanswered test does not hide a candidate
                }
                if (!shown)
                    continue;
                const QString label = _element_label(loc.element);
                // exact_text must equal the whole normalized label, while text_contains only needs
                // to appear inside it.
                if (!exact_text.isEmpty() && _normalize_text(label) != want_exact)
                    continue;
                if (!text_contains.isEmpty() && !label.contains(text_contains))
                    continue;
                if (_try_click(loc.element)) {
                    to_top(*driver);
                    return true;
                }
            } catch (const std::exception &) {
            }
        }
    }
    to_top(*driver);
    return false;
}

bool XePoster::_text_exists_anywhere(const QString &text, int max_depth)
{
    const QString t = _normalize_text(text);
    if (t.isEmpty() || !driver)
        return false;
    // Ancestors of a matching element match too, so the search succeeds if any one of them is
    // shown.
    const QString xp = u"//*[contains(normalize-space(), %1)]"_s.arg(_xpath_literal(t));
    for (const Located &loc : _find_elements_anywhere(By::XPath, xp, max_depth)) {
        try {
            _switch_to_frame_chain(loc.chain);
            if (driver->is_displayed(loc.element)) {
                to_top(*driver);
                return true;
            }
        } catch (const std::exception &) {
        }
    }
    to_top(*driver);
    return false;
}

std::optional<Element> XePoster::_safe_find(By by, const QString &selector)
{
    try {
        return driver ? driver->find_element(by, selector) : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QList<Element> XePoster::_safe_find_all(By by, const QString &selector)
{
    try {
        return driver ? driver->find_elements(by, selector) : QList<Element>{};
    } catch (const std::exception &) {
        return {};
    }
}

QString XePoster::_xpath_literal(const QString &s)
{
    // XPath 1.0 has no escape, so a text holding both quote kinds is split at single quotes and
    // rejoined with concat. He said "it's" gives concat('He said "it', "'", 's"').
    if (!s.contains(u'\''))
        return u"'"_s + s + u"'"_s;
    if (!s.contains(u'"'))
        return u"\""_s + s + u"\""_s;
    const QStringList pieces = s.split(u'\'');
    QStringList args;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            args << u"\"'\""_s;
        args << u"'"_s + pieces.at(i) + u"'"_s;
    }
    return u"concat("_s + args.join(u", "_s) + u")"_s;
}

QString XePoster::_normalize_text(const QString &s)
{
    return collapse_ws(s);
}

// Joins the element's visible text with the eight attributes in a fixed order, then normalizes the
// result. Any failure gives an empty label, which fails a non-empty exact or contains filter.
QString XePoster::_element_label(const Element &el)
{
    try {
        QStringList parts;
        parts << driver->text(el);
        // One round trip for the eight attributes instead of eight.
        static const QString script = uR"JS(
            var el = arguments[0], names = ['value','title','aria-label','placeholder','data-testid','class','href','onclick'];
            return names.map(function (n) { var v = el.getAttribute(n); return v === null ? '' : String(v); });
        )JS"_s;
        for (const QJsonValue &v : driver->execute_script(script, {el.to_json()}).toArray())
            parts << v.toString();
        return _normalize_text(parts.join(u' '));
    } catch (const std::exception &) {
        return {};
    }
}

QString XePoster::_text_fragment_for_check(const QString &text)
{
    const QString t = _normalize_text(text);
    // A normalized text of at most 90 code points is returned whole. A longer one is cut to its
    // first 32.
    return cp_len(t) <= 90 ? t : cp_left(t, 32);
}

// The script treats an element as hidden when it has display none, visibility hidden, opacity 0,
// or a width or height of 1 pixel or less. If the script fails, WebDriver's own test decides, and
// false is returned when that fails too.
bool XePoster::_js_is_visible(const Element &el)
{
    static const QString script = uR"JS(
        var el = arguments[0], st = window.getComputedStyle(el), r = el.getBoundingClientRect();
        return st.display !== 'none' && st.visibility !== 'hidden' && st.opacity !== '0'
            && r.width > 1 && r.height > 1;
    )JS"_s;
    try {
        return driver->execute_script(script, {el.to_json()}).toBool();
    } catch (const std::exception &) {
    }
    try {
        return driver->is_displayed(el);
    } catch (const std::exception &) {
        return false;
    }
}

// The scroll (which may fail) and a 0.12 s pause come first. Then a native click, a script click()
// and an Enter key are tried in turn. The first that does not throw counts as success, even if the
// page ignored it.
bool XePoster::_try_click(const std::optional<Element> &el)
{
    if (!el || !driver)
        return false;
    const QJsonArray args{el->to_json()};
    try {
        driver->execute_script(u"arguments[0].scrollIntoView({block: 'center'});"_s, args);
    } catch (const std::exception &) {
    }
    sleep_s(0.12);
    try {
        driver->click(*el);
        return true;
    } catch (const std::exception &) {
    }
    try {
        driver->execute_script(u"arguments[0].click();"_s, args);
        return true;
    } catch (const std::exception &) {
    }
    try {
        driver->send_keys(*el, QString::fromUtf16(keys::ENTER));
        return true;
    } catch (const std::exception &) {
    }
    return false;
}

// A mouse move-and-click is tried first and the script below is the fallback. It returns false
// only when both throw.
bool XePoster::_click_element_strong(const Element &el, const QString &)
{
    const QJsonArray args{el.to_json()};
    try {
        driver->execute_script(u"arguments[0].scrollIntoView({block: 'center', inline: 'center'});"_s, args);
    } catch (const std::exception &) {
    }
    sleep_s(0.15);
    try {
        driver->move_to_and_click(el, 0.05);
    } catch (const std::exception &) {
        // The script calls click() and then also dispatches mousedown, mouseup and click, so a
        // page handler may see more than one click.
        static const QString js_click = uR"JS(
            var el = arguments[0];
            el.scrollIntoView({block: 'center', inline: 'center'});
            if (el.focus) el.focus();
            if (el.click) el.click();
            ['mousedown', 'mouseup', 'click'].forEach(function (t) {
                el.dispatchEvent(new MouseEvent(t, {bubbles: true, cancelable: true, view: window}));
            });
        )JS"_s;
        try {
            driver->execute_script(js_click, args);
        } catch (const std::exception &) {
            return false;
        }
    }
    sleep_s(0.2);
    // After the click, focus goes to the element when it is content-editable. Otherwise it goes to
    // its nearest editable ancestor (field, editor paragraph or title), or to the element itself
    // when there is none.
    static const QString focus = uR"JS(
        var el = arguments[0];
        if (el.isContentEditable) { el.focus(); return; }
        var t = el.closest ? el.closest('textarea,input,[contenteditable="true"],p.se-text-paragraph,.se-title-text,[class*="se-title"],.se-module-text') : null;
        (t || el).focus();
    )JS"_s;
    try {
        driver->execute_script(focus, args);
    } catch (const std::exception &) {
    }
    return true;
}

void XePoster::_naver_close_editor_popups()
{
    // One implementation for every caller: the editor's own closer never clicks long labels
    // or anything inside the title and body.
    naver_close_editor_popups(*this);
}

} // namespace brevanta
