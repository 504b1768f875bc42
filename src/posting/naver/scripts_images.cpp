// Page scripts for pop-ups, typing checks and photo upload in the editor.
#include "posting/naver/scripts.h"

namespace brevanta::naver_js {

using namespace Qt::Literals::StringLiterals;

// Builds the JavaScript snippets that the editor automation runs in the page. Each snippet sits in
// a function-local static QString, so it is assembled on the first call and returned by reference
// after that. The snippets are written as function bodies: they read their inputs from arguments
// and use a top-level return, so the caller must run them through an executor that wraps code that
// way. Most are prefixed with prelude(), which supplies the z-prefixed helpers they call, and the
// ones without it call none of them. patch_and_count_images joins three other snippets into one
// script, so a single call runs them in order.
const QString &popup_candidates()
{
    // One pass per document: for each word the first clickable candidate in selector order.
    // Never a long label (a container or an article title that merely holds the word), never
    // anything inside the editor's title or body.
    static const QString s = prelude() + uR"JS(
var words = arguments[0] || [], sels = arguments[1] || [];
var lit = function (t) {
  if (t.indexOf("'") < 0) return "'" + t + "'";
  if (t.indexOf('"') < 0) return '"' + t + '"';
  return "concat('" + t.split("'").join("', \"'\", '") + "')";
};
var inEditor = function (el) {
  return !!(el.closest && el.closest('.se-title-text, [class*="se-title"], .se-main-container, [contenteditable="true"]'));
};
var out = [];
words.forEach(function (w) {
  var found = { index: -1, el: null };
  for (var i = 0; i < sels.length && !found.el; i++) {
    var list = [];
    var sel = sels[i];
    if (sel.replace(/^\s+/, '').indexOf('//') === 0) list = zxpath(sel.split('%W%').join(lit(w)));
    else { try { list = Array.prototype.slice.call(document.querySelectorAll(sel)); } catch (e) { list = []; } }
    for (var j = 0; j < list.length; j++) {
      var el = list[j];
      if (!zvis(el)) continue;
      if (zlabel(el).indexOf(w) < 0) continue;
      if (zcp(zn(ztext(el))) > 12) continue;
      if (inEditor(el)) continue;
      found = { index: i, el: el };
      break;
    }
  }
  out.push(found);
});
return out;
)JS"_s;
    // The result holds one {index, el} entry per word, in input order, with index -1 and el null
    // when nothing matched; index is the position of the winning selector. For XPath selectors the
    // %W% placeholder is replaced by a quoted literal: a'b becomes "a'b", and a word holding both
    // quote kinds, a'b"c, becomes concat('a', "'", 'b"c'). A CSS selector that throws yields an
    // empty list instead of aborting the pass.
    return s;
}

// Fires six bubbling, cancelable generic events at the focused element, falling back to
// arguments[0] when nothing is focused. It then fires them again at arguments[0] itself, so a
// focused target receives each event twice. Each dispatch's exception is swallowed, and the script
// always returns true.
const QString &dispatch_editor_events()
{
    static const QString s = uR"JS(
var el = arguments[0];
var act = document.activeElement || el;
['beforeinput', 'input', 'change', 'keyup', 'compositionend', 'blur'].forEach(function (n) {
  try { act.dispatchEvent(new Event(n, { bubbles: true, cancelable: true })); } catch (e) {}
});
if (el) ['beforeinput', 'input', 'change', 'keyup', 'compositionend', 'blur'].forEach(function (n) {
  try { el.dispatchEvent(new Event(n, { bubbles: true, cancelable: true })); } catch (e) {}
});
return true;
)JS"_s;
    return s;
}

// Answers whether the normalised arguments[1] appears in the title or the body, as chosen by
// arguments[2], which defaults to body. An empty fragment returns false at once. Candidates are
// the given element, its nearest editable or editor ancestor, then every node matching the role's
// selectors; the seen array keeps repeats from being checked twice.
const QString &target_contains_text()
{
    static const QString s = prelude() + uR"JS(
var el = arguments[0], frag = zn(arguments[1]), role = arguments[2] || 'body';
if (!frag) return false;
var list = [];
if (el) {
  list.push(el);
  var up = el.closest('textarea,input,[contenteditable="true"],.se-title-text,.se-main-container,.se-section-text,.se-module-text,.se-text-paragraph');
  if (up) list.push(up);
}
var more = role === 'title'
  ? 'textarea[placeholder*="제목"], input[placeholder*="제목"], .se-title-text, [class*="se-title"] [contenteditable="true"], [contenteditable="true"][data-placeholder*="제목"]'
  : '.se-main-container, .se-section-text, .se-module-text, .se-component-content, .se-text-paragraph, [contenteditable="true"]';
document.querySelectorAll(more).forEach(function (n) { list.push(n); });
var seen = [];
for (var i = 0; i < list.length; i++) {
  var n = list[i];
  if (seen.indexOf(n) >= 0) continue;
  seen.push(n);
  var val = n.value != null && typeof n.value !== 'object' ? String(n.value) : '';
  if (!zvis(n) && !val.length && !n.isContentEditable) continue;
  if (role !== 'title' && zcls(n).indexOf('se-title') >= 0) continue;
  var t = val.length ? val : (ztext(n) || n.textContent || '');
  if (zn(t).indexOf(frag) >= 0) return true;
}
return false;
)JS"_s;
    // A primitive value, as form fields have, is preferred over rendered text. Hidden nodes are
    // skipped unless they carry a value or are content-editable. In body mode any node whose class
    // holds se-title is skipped, so title text cannot satisfy a body check.
    return s;
}

// Tests arguments[0] as a CSS selector; an invalid selector returns false instead of throwing.
const QString &has_any_image()
{
    static const QString s = uR"JS(
try { return !!document.querySelector(arguments[0]); } catch (e) { return false; }
)JS"_s;
    return s;
}

// Replaces HTMLInputElement.prototype.click so that calling click() on a file input only
// dispatches a synthetic MouseEvent and returns, while every other input type goes to the saved
// native method. The installed flag makes reruns return true at once. That check must stay first:
// the saved original lives on a non-configurable window property, so redefining it throws, and the
// catch turns that into false.
const QString &file_dialog_blocker()
{
    static const QString s = uR"JS(
if (window.__zelvano_file_dialog_blocker_installed__) return true;
try {
  var orig = HTMLInputElement.prototype.click;
  Object.defineProperty(window, '__zelvano_original_file_input_click__', { value: orig, writable: false, enumerable: false, configurable: false });
  HTMLInputElement.prototype.click = function () {
    if (String(this.type || '').toLowerCase() === 'file') {
      this.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, view: window, button: 0 }));
      return;
    }
    return orig.apply(this, arguments);
  };
  window.__zelvano_file_dialog_blocker_installed__ = true;
  return true;
} catch (e) { return false; }
)JS"_s;
    return s;
}

// Installs capture-phase listeners on document for seven pointer, mouse and touch events. Each
// listener cancels and stops any event whose target resolves to a strike, underline, bold or
// italic control, or to an apply button inside the property toolbar. Text-node targets are lifted
// to their parent element. The matched label joins the text with the aria, title, data, class and
// id values, lowercased, so a class name containing bold also counts.
const QString &format_toolbar_guard()
{
    static const QString s = prelude() + uR"JS(
try {
  var words = ['취소선', 'strikethrough', 'strike', '밑줄', 'underline', '굵게', 'bold', '기울임', 'italic'];
  var names = ['strikethrough', 'strike', 'underline', 'bold', 'italic'];
  var logs = ['strike', 'underline', 'bold', 'italic'];
  var isFormatting = function (t) {
    if (!t || t.nodeType !== 1) t = t && t.parentElement;
    if (!t) return false;
    var c = t.closest('button, a, [role="button"], .se-property-toolbar, [class*="propertyToolbar"]') || t;
    var label = [ztext(c), c.textContent || '', zattr(c, 'aria-label'), zattr(c, 'title'), zattr(c, 'data-name'),
                 zattr(c, 'data-log'), zattr(c, 'class'), zattr(c, 'id')].join(' ');
    label = zn(label).toLowerCase();
    for (var i = 0; i < words.length; i++) if (label.indexOf(words[i]) >= 0) return true;
    if (names.indexOf(zattr(c, 'data-name')) >= 0) return true;
    var dl = zattr(c, 'data-log');
    for (var j = 0; j < logs.length; j++) if (dl.indexOf(logs[j]) >= 0) return true;
    if (c.closest('.se-property-toolbar, [class*="propertyToolbar"], [class*="property-toolbar"]') &&
        (label.indexOf('적용') >= 0 || label.indexOf('apply') >= 0)) return true;
    return false;
  };
  if (!window.__zelvanoNoStrikeGuardInstalled) {
    var stop = function (e) {
      if (isFormatting(e.target)) { e.preventDefault(); e.stopPropagation(); e.stopImmediatePropagation(); }
    };
    ['click', 'mousedown', 'mouseup', 'pointerdown', 'pointerup', 'touchstart', 'touchend'].forEach(function (n) {
      document.addEventListener(n, stop, true);
    });
    window.__zelvanoNoStrikeGuardInstalled = true;
  }
  if (!document.getElementById('zelvano-no-strike-style')) {
    var st = document.createElement('style');
    st.id = 'zelvano-no-strike-style';
    st.textContent = 'button[data-name="strikethrough"], button[data-name="strike"], button[data-log*="strike"], [class*="strikethrough"], [class*="strike"] { pointer-events: none !important; }';
    (document.head || document.documentElement).appendChild(st);
  }
  return true;
} catch (e) { return false; }
)JS"_s;
    // The listener flag and the style element are checked separately. Listeners are added once per
    // window, while the style is added again whenever no element with its id exists. The
    // stylesheet turns off pointer events on strike-related buttons and classes.
    return s;
}

// Presses the editor's photo toolbar button. A first pass walks the selectors from most to least
// specific, maps a bare toolbar label to its button, and presses the first visible element whose
// label mentions the photo or image terms.
const QString &click_photo_in_frame()
{
    static const QString s = prelude() + uR"JS(
var label = function (el) {
  return zn([ztext(el), el.textContent || '', zattr(el, 'aria-label'), zattr(el, 'title'), zattr(el, 'data-name'),
             zattr(el, 'data-testid'), zattr(el, 'data-click-area'), zattr(el, 'data-log'), zattr(el, 'class'), zattr(el, 'id')].join(' ')).toLowerCase();
};
var press = function (el) {
  try {
    el.scrollIntoView({ block: 'center', inline: 'center' });
    el.focus();
    el.click();
  } catch (e) {
    try {
      var r = el.getBoundingClientRect();
      zmouse(el, r.left + r.width / 2, r.top + r.height / 2, ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']);
    } catch (e2) {}
  }
  return true;
};
var sels = ["li.se-toolbar-item.se-toolbar-item-image[data-role='button-container'] button.se-image-toolbar-button[data-group='documentToolbar'][data-type='basic'][data-name='image'][data-log='dot.img']",
  "li.se-toolbar-item-image button.se-image-toolbar-button[data-name='image'][data-log='dot.img']",
  "li.se-toolbar-item-image button[data-name='image']", "button.se-image-toolbar-button[data-name='image']",
  "button[data-name='image'][data-log='dot.img']", "button[data-name='image']", "button[data-log='dot.img']",
  "li.se-toolbar-item-image button", "button .se-toolbar-label"];
for (var i = 0; i < sels.length; i++) {
  var list;
  try { list = document.querySelectorAll(sels[i]); } catch (e) { continue; }
  for (var j = 0; j < list.length; j++) {
    var el = list[j];
    if (el.classList.contains('se-toolbar-label')) el = el.closest('button');
    if (!el || !zvis(el)) continue;
    var l = label(el);
    if (l.indexOf('사진') >= 0 || l.indexOf('image') >= 0 || l.indexOf('dot.img') >= 0 || l.indexOf('data-name image') >= 0) return press(el);
  }
}
var best = null, bestScore = -1e9;
document.querySelectorAll('button, a, [role="button"], li.se-toolbar-item-image').forEach(function (el) {
  if (el.matches('li.se-toolbar-item-image')) el = el.querySelector('button, a, [role="button"]');
  if (!el || !zvis(el)) return;
  var l = label(el), sc = 0;
  if (l.indexOf('사진 추가') >= 0) sc += 200;
  if (l.indexOf('사진') >= 0) sc += 120;
  if (l.indexOf('이미지') >= 0) sc += 100;
  if (l.indexOf('data-name image') >= 0) sc += 80;
  if (l.indexOf('dot.img') >= 0) sc += 80;
  if (l.indexOf('se-toolbar-item-image') >= 0) sc += 70;
  if (l.indexOf('se-image-toolbar-button') >= 0) sc += 70;
  if (l.indexOf('data-group documenttoolbar') >= 0) sc += 20;
  if (['밑줄', '취소선', '굵게', '기울임', 'underline', 'strike', 'bold', 'italic'].some(function (w) { return l.indexOf(w) >= 0; })) sc -= 300;
  var lab = el.querySelector('.se-toolbar-label');
  if (lab && zn(lab.textContent) === '사진') sc += 160;
  var tip = el.querySelector('.se-toolbar-tooltip');
  if (tip && (tip.textContent || '').indexOf('사진') >= 0) sc += 120;
  if (sc > bestScore) { bestScore = sc; best = el; }
});
if (best && bestScore >= 120) return press(best);
return false;
)JS"_s;
    // The fallback scores every visible button-like element and presses the best one only at a
    // score of 120 or more. A button labelled 사진 추가 gets 200 + 120 = 320, one showing only 이미지
    // gets 100 and is left alone, and any formatting word subtracts 300. press tries scroll, focus
    // and click, falls back to a synthesized event sequence at the element's centre if those
    // throw, and reports true either way.
    return s;
}

// Removes disabled and hidden and pins the given input in a fixed 220 by 40 box near the top-left
// corner. Its z-index of 2147483647, the largest 32-bit signed value, places it above overlays.
// Any failure, including a null element, is swallowed, and true is returned.
const QString &make_file_input_usable()
{
    static const QString s = uR"JS(
var el = arguments[0];
try {
  el.removeAttribute('disabled'); el.removeAttribute('hidden');
  var st = el.style;
  st.display = 'block'; st.visibility = 'visible'; st.opacity = '1'; st.position = 'fixed';
  st.left = '10px'; st.top = '10px'; st.width = '220px'; st.height = '40px'; st.zIndex = '2147483647';
  el.scrollIntoView({ block: 'center', inline: 'center' });
} catch (e) {}
return true;
)JS"_s;
    return s;
}

// Returns false for a null element. A content-editable element is resolved through zhost, anything
// else through zeditable or itself, and zcaretEnd's result is returned.
const QString &body_end_caret()
{
    static const QString s = prelude() + uR"JS(
var el = arguments[0];
if (!el) return false;
var ed = el.isContentEditable ? zhost(el) : (zeditable(el) || el);
return zcaretEnd(ed);
)JS"_s;
    return s;
}

// Counts distinct nodes across the three selectors, with the Set removing elements matched by more
// than one. It covers every img in the document, not only those in the editor, and an exception
// from the query leaves the count at zero.
const QString &count_images()
{
    static const QString s = uR"JS(
var seen = new Set();
try { document.querySelectorAll("img, .se-image-resource, [class*='se-image'] img").forEach(function (n) { seen.add(n); }); } catch (e) {}
return seen.size;
)JS"_s;
    return s;
}

// Joins the blocker, the toolbar guard and the image count into one script, each inside its own
// immediately invoked function so their vars and top-level returns stay local. The guard's prelude
// helpers are therefore visible only inside its wrapper. The blocker and guard run on every call,
// while the count runs only when arguments[0] is truthy, and 0 is returned otherwise. Inside each
// wrapper, arguments is the wrapper's own, so none of the joined snippets may read their inputs.
const QString &patch_and_count_images()
{
    static const QString s = u"var __count = !!arguments[0];\n(function () {"_s + file_dialog_blocker()
        + u"})();\n(function () {"_s + format_toolbar_guard() + u"})();\nreturn __count ? (function () {"_s
        + count_images() + u"})() : 0;"_s;
    return s;
}

// Collects visible button-like elements whose text contains one of four confirm words via XPath,
// plus buttons with confirm in their class, without removing duplicates between the two sources.
// Exclusion is tested before inclusion, so a control whose descriptor mentions publish, formatting
// or apply is dropped even if it also says 확인. Results keep the XPath order followed by the class
// matches; list.push relies on zxpath returning an array.
const QString &image_confirm_candidates()
{
    static const QString s = prelude() + uR"JS(
var bad = ['발행', 'publish', '취소선', 'strikethrough', 'strike', '밑줄', 'underline', '굵게', 'bold', '기울임', 'italic',
           'propertytoolbar', 'property-toolbar', 'se-property', '적용'];
var good = ['확인', '완료', '삽입', '첨부', 'confirm'];
var list = zxpath("//*[self::button or self::a or @role='button'][contains(normalize-space(), '확인') or contains(normalize-space(), '완료') or contains(normalize-space(), '삽입') or contains(normalize-space(), '첨부')]");
try { document.querySelectorAll("button[class*='confirm']").forEach(function (n) { list.push(n); }); } catch (e) {}
var out = [];
list.forEach(function (el) {
  var d = [zlabel(el), zattr(el, 'class'), zattr(el, 'id'), zattr(el, 'data-name'), zattr(el, 'data-log'),
           zattr(el, 'aria-label'), zattr(el, 'title')].join(' ').toLowerCase();
  if (bad.some(function (w) { return d.indexOf(w) >= 0; })) return;
  if (!good.some(function (w) { return d.indexOf(w) >= 0; })) return;
  if (!zvis(el)) return;
  out.push(el);
});
return out;
)JS"_s;
    return s;
}

} // namespace brevanta::naver_js
