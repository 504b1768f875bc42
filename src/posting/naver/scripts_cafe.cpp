// Page scripts for the cafe's board list, write page, register button, like and comment.
#include "posting/naver/scripts.h"

namespace brevanta::naver_js {

using namespace Qt::Literals::StringLiterals;

const QString &write_error_text()
{
    // Each script is a function-local static, built once on first use and returned by reference,
    // so every poll reuses the same text. This one needs no helpers: it answers '' when the
    // document has no body, else the rendered body text (textContent as fallback) cut to 2000
    // characters.
    static const QString s = uR"JS(
var b = document.body;
if (!b) return '';
return String(b.innerText || b.textContent || '').slice(0, 2000);
)JS"_s;
    return s;
}

// Link address, label, article test and the clickable element of the write button search.
static const QString &write_helpers()
{
    // zhref takes the element's own address when it is a link, else its nearest link ancestor's,
    // else the first link inside it. zarticle flags anything leading to an article, including
    // comment labels or 'view' labels without 'write', so the write search can skip it:
    // '.../articles/123' is an article, '.../articles/write' is not. zclickable lifts a hit to its
    // enclosing BaseButton or write link, else its nearest link or button. These call prelude
    // helpers and must come after it.
    static const QString s = uR"JS(
var zhref = function (el) {
  var a = el.closest ? el.closest('a[href]') : null;
  if (el.matches && el.matches('a[href]')) a = el;
  if (!a && el.querySelector) a = el.querySelector('a[href]');
  if (a) return a.href || a.getAttribute('href') || '';
  return zattr(el, 'href');
};
var zwlabel = function (el) {
  return zn([ztext(el), el.textContent || '', zattr(el, 'aria-label'), zattr(el, 'title'), zattr(el, 'class'), zhref(el),
             zattr(el, 'onclick'), zattr(el, 'data-log'), zattr(el, 'data-testid')].join(' '));
};
var zarticle = function (el) {
  var label = zwlabel(el).toLowerCase(), href = String(zhref(el) || '');
  var h = href.toLowerCase();
  if (label.indexOf('articleid=') >= 0 || h.indexOf('articleid=') >= 0) return true;
  if (h.indexOf('/articles/') >= 0 && h.indexOf('/articles/write') < 0) return true;
  if (h.indexOf('article.naver') >= 0 || h.indexOf('articleview') >= 0) return true;
  if (label.indexOf('comment') >= 0 || label.indexOf('댓글') >= 0) return true;
  if (label.indexOf('view') >= 0 && label.indexOf('write') < 0) return true;
  return false;
};
var zclickable = function (el) {
  return el.closest('a.BaseButton,button.BaseButton,[role="button"].BaseButton,.BaseButton,a[href*="write"],a[href*="Write"]') ||
         el.closest('a,button,[role="button"]') || el;
};
)JS"_s;
    return s;
}

const QString &click_write_in_frame()
{
    // Three passes stop at the first element clicked: exact '글쓰기' button text, then writing icons
    // whose clickable label mentions writing, then write-looking links. safeClick refuses anything
    // not over 2px each way, anything article-like, and anything with neither the '글쓰기' text nor a
    // writing icon or write address; text alone also needs 'BaseButton' in its label or class. A
    // native click that throws is replaced by synthetic pointer and mouse events at the centre.
    // True means a click was made, not that the write page opened.
    static const QString s = prelude() + write_helpers() + uR"JS(
var vis2 = function (el) { return zvis(el, 2); };
var safeClick = function (el) {
  if (!el || !vis2(el) || zarticle(el)) return false;
  var txtSign = false, otherSign = false;
  var txts = [];
  if (el.classList && el.classList.contains('BaseButton__txt')) txts.push(el);
  el.querySelectorAll('.BaseButton__txt').forEach(function (n) { txts.push(n); });
  txts.forEach(function (n) { if (zn(n.textContent) === '글쓰기') txtSign = true; });
  if (el.querySelector('svg.icon-solid-writing, .icon-solid-writing, .BaseButton__icon')) otherSign = true;
  var h = String(zhref(el) || '').toLowerCase();
  if (h.indexOf('/write') >= 0 || h.indexOf('articles/write') >= 0 || h.indexOf('boardtype=w') >= 0 || h.indexOf('writetype') >= 0) otherSign = true;
  if (!txtSign && !otherSign) return false;
  if (txtSign && !otherSign && zwlabel(el).toLowerCase().indexOf('basebutton') < 0 && zcls(el).indexOf('BaseButton') < 0) return false;
  try {
    el.scrollIntoView({ block: 'center', inline: 'center' });
    el.focus();
    el.click();
  } catch (e) {
    var r = el.getBoundingClientRect();
    zmouse(el, r.left + r.width / 2, r.top + r.height / 2, ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']);
  }
  return true;
};
var i, list = document.querySelectorAll('.BaseButton__txt');
for (i = 0; i < list.length; i++) if (zn(list[i].textContent) === '글쓰기' && safeClick(zclickable(list[i]))) return true;
list = document.querySelectorAll('svg.icon-solid-writing, .icon-solid-writing');
for (i = 0; i < list.length; i++) {
  var c = zclickable(list[i]), l = zwlabel(c), ll = l.toLowerCase();
  if ((l.indexOf('글쓰기') >= 0 || ll.indexOf('write') >= 0 || ll.indexOf('writing') >= 0 || ll.indexOf('icon-solid-writing') >= 0) && safeClick(c)) return true;
}
var links = ['a[href*="articles/write"]', 'a[href*="/write"]', 'a[href*="Write"]', 'a[href*="boardType=W"]', 'a[href*="writeType"]'];
for (var k = 0; k < links.length; k++) {
  list = document.querySelectorAll(links[k]);
  for (i = 0; i < list.length; i++) if (safeClick(list[i])) return true;
}
return false;
)JS"_s;
    return s;
}

const QString &find_write_href()
{
    // Candidates are kept once each, '글쓰기' buttons before write links. The first whose address is
    // a write page wins, or one whose text says '글쓰기' with a non-empty, non-article address. The
    // address is resolved against the current location, so a relative '/articles/write' comes back
    // absolute; if URL parsing throws, the raw address is returned.
    static const QString s = prelude() + write_helpers() + uR"JS(
var els = [];
var add = function (e) { if (e && els.indexOf(e) < 0) els.push(e); };
document.querySelectorAll('.BaseButton__txt').forEach(function (t) {
  if (zn(t.textContent) !== '글쓰기') return;
  add(t.closest('a.BaseButton,button.BaseButton,[role="button"].BaseButton,.BaseButton,a[href]') || t.closest('a,button,[role="button"]'));
});
document.querySelectorAll('a[href*="articles/write"], a[href*="/write"], a[href*="Write"], a[href*="boardType=W"], a[href*="writeType"]').forEach(add);
var bad = function (h) {
  h = h.toLowerCase();
  return !h || h.indexOf('articleid=') >= 0 || h.indexOf('article.naver') >= 0 || h.indexOf('articleview') >= 0 ||
         (h.indexOf('/articles/') >= 0 && h.indexOf('/articles/write') < 0);
};
var isWrite = function (h) {
  if (bad(h)) return false;
  var l = h.toLowerCase();
  return l.indexOf('/write') >= 0 || l.indexOf('articles/write') >= 0 || l.indexOf('boardtype=w') >= 0 || l.indexOf('writetype') >= 0 ||
         (l.indexOf('menuid=') >= 0 && l.indexOf('write') >= 0);
};
for (var i = 0; i < els.length; i++) {
  var el = els[i], h = String(zhref(el) || '');
  var label = [ztext(el), el.textContent || '', h, zcls(el)].join(' ');
  if (isWrite(h) || (label.indexOf('글쓰기') >= 0 && h && !bad(h))) {
    try { return new URL(h, location.href).href; } catch (e) { return h; }
  }
}
return '';
)JS"_s;
    return s;
}

const QString &register_candidates()
{
    // 'i' names the rule that found an element: 0 for a link or button holding a BaseButton text
    // of exactly '등록', 1 for one whose whole text is '등록', 2 to 7 for the six BaseButton
    // selectors, green skin first. An element can appear once per matching rule. Only visible ones
    // survive, and only if their label contains '등록' but none of the photo, image, attachment,
    // temporary-save or cancel words.
    static const QString s = prelude() + uR"JS(
var list = [];
zxpath("//*[self::a or self::button or @role='button'][.//*[contains(@class, 'BaseButton__txt') and normalize-space()='등록']]").forEach(function (n) { list.push({ i: 0, el: n }); });
zxpath("//*[self::a or self::button or @role='button'][normalize-space()='등록']").forEach(function (n) { list.push({ i: 1, el: n }); });
["a.BaseButton--skinGreen", "button.BaseButton--skinGreen", "[role='button'].BaseButton--skinGreen", "a.BaseButton", "button.BaseButton",
 "[role='button'].BaseButton"].forEach(function (sel, k) { document.querySelectorAll(sel).forEach(function (n) { list.push({ i: 2 + k, el: n }); }); });
var bad = ['사진', '이미지', '첨부', '임시저장', '취소'];
return list.filter(function (c) {
  var l = zlabel(c.el);
  return l.indexOf('등록') >= 0 && !bad.some(function (w) { return l.indexOf(w) >= 0; }) && zvis(c.el);
});
)JS"_s;
    return s;
}

const QString &register_evidence()
{
    // Runs without the prelude, using its own whitespace normaliser. A password input counts when
    // its box is over 2px each way. With an empty title only url, text and pw are filled.
    // titleShown needs a known heading element that contains the title as a substring. rowHref
    // needs an exact text match, and only the first 30 article links in document order are
    // checked, comment-focus links excluded.
    static const QString s = uR"JS(
var norm = function (t) { return String(t || '').replace(/\s+/g, ' ').trim(); };
var want = norm(arguments[0]);
var b = document.body;
var out = { url: String(location.href), text: b ? String(b.innerText || b.textContent || '').slice(0, 3000) : '',
            pw: false, titleShown: false, rowHref: '' };
document.querySelectorAll("input[type='password']").forEach(function (n) {
  var r = n.getBoundingClientRect();
  if (r.width > 2 && r.height > 2) out.pw = true;
});
if (!want) return out;
var heads = document.querySelectorAll(".ArticleTitle .title_text, .ArticleTitle h3, h3.title_text, .article_title, " +
                                      ".ArticleContentBox .title_text, .tit-box .b.m-tcol-c");
for (var i = 0; i < heads.length && !out.titleShown; i++)
  if (norm(heads[i].innerText || heads[i].textContent).indexOf(want) >= 0) out.titleShown = true;
// Board list: the newest rows only, so an old post of the same title proves nothing.
var rows = Array.prototype.filter.call(document.querySelectorAll('a[href]'), function (a) {
  var h = String(a.href).toLowerCase();
  return (/\/articles\/\d+/.test(h) || /articleid=\d+/.test(h)) && h.indexOf('commentfocus') < 0;
});
for (var k = 0; k < rows.length && k < 30; k++)
  if (norm(rows[k].innerText || rows[k].textContent) === want) { out.rowHref = String(rows[k].href); break; }
return out;
)JS"_s;
    return s;
}

const QString &article_signs()
{
    // True as soon as a like button or comment register button is in the DOM, visible or not, or
    // any element's text contains the comment prompt; an XPath failure counts as not found.
    static const QString s = uR"JS(
var sels = ["a[data-type='like']", "a.u_likeit_list_btn", "a.like_no", "a.button.btn_register", "button.btn_register", "[role='button'].btn_register"];
for (var i = 0; i < sels.length; i++) if (document.querySelector(sels[i])) return true;
try {
  var r = document.evaluate("//*[contains(normalize-space(), '댓글을 입력하세요')]", document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null);
  if (r.singleNodeValue) return true;
} catch (e) {}
return false;
)JS"_s;
    return s;
}

const QString &like_candidates()
{
    // 'i' is 0 to 3 for the selectors and 4 for the XPath, and an element matching several rules
    // appears once per rule. 'pressed' is true for aria-pressed="true", or for a class word
    // starting with 'on' when no word starts with 'off': 'u_likeit_list_btn on' is pressed,
    // 'like_no off' is not.
    static const QString s = prelude() + uR"JS(
var list = [], idx = [];
["a[data-type='like'][title*='좋아요']", "a.u_likeit_list_btn[data-type='like']", "a.like_no[data-type='like']",
 "a[data-nlog-area='content.content_like']"].forEach(function (sel, k) { document.querySelectorAll(sel).forEach(function (n) { list.push(n); idx.push(k); }); });
zxpath("//*[self::a or self::button or @role='button'][contains(@title, '좋아요') or @data-type='like']").forEach(function (n) { list.push(n); idx.push(4); });
return list.map(function (el, m) {
  var words = zcls(el).toLowerCase().split(/\s+/).filter(function (w) { return w.length; });
  var on = words.some(function (w) { return w.indexOf('on') === 0; }) && !words.some(function (w) { return w.indexOf('off') === 0; });
  var l = zlabel(el);
  return { i: idx[m], el: el, pressed: zattr(el, 'aria-pressed') === 'true' || on,
           labelled: l.indexOf('좋아요') >= 0 || l.toLowerCase().indexOf('like') >= 0 };
});
)JS"_s;
    return s;
}

// Each start node is climbed through at most 8 element ancestors. At each step the node itself is
// returned if it is a textarea, input or editable, else its first descendant matching the inner
// selectors. Without a hit, the fixed selectors are tried, and an element is returned only if its
// label mentions '댓글' or its class mentions comment, cbox or reply; otherwise null.
const QString &comment_field()
{
    // Starts from the innermost elements holding the prompt text: an outer one (html, body)
    // would lead to the first text area of the whole page.
    static const QString s = prelude() + uR"JS(
var lit = "'댓글을 입력하세요'";
var starts = zxpath("//*[contains(normalize-space(), " + lit + ")][not(*[contains(normalize-space(), " + lit + ")])]");
starts = starts.concat(zxpath("//strong[contains(@class, 'blind') and contains(normalize-space(), '댓글')]"));
var inner = 'textarea[placeholder*=댓글], textarea, [contenteditable="true"][role="textbox"], [contenteditable="true"], .comment_inbox_text, .u_cbox_text';
for (var i = 0; i < starts.length; i++) {
  var node = starts[i];
  for (var k = 0; k < 8 && node && node.nodeType === 1; k++, node = node.parentElement) {
    var tag = node.tagName.toLowerCase();
    if (tag === 'textarea' || tag === 'input' || node.isContentEditable) return node;
    var f = node.querySelector(inner);
    if (f) return f;
  }
}
var sels = ["textarea[placeholder*='댓글']", "textarea[aria-label*='댓글']", "textarea.comment_inbox_text", "textarea.u_cbox_text",
            "[contenteditable='true'][placeholder*='댓글']", "[contenteditable='true'][aria-label*='댓글']", "[contenteditable='true'][role='textbox']",
            ".comment_inbox_text", ".u_cbox_text"];
for (var j = 0; j < sels.length; j++) {
  var list = document.querySelectorAll(sels[j]);
  for (var m = 0; m < list.length; m++) {
    var c = zcls(list[m]).toLowerCase();
    if (zlabel(list[m]).indexOf('댓글') >= 0 || c.indexOf('comment') >= 0 || c.indexOf('cbox') >= 0 || c.indexOf('reply') >= 0) return list[m];
  }
}
return null;
)JS"_s;
    return s;
}

const QString &comment_fill()
{
    // For a textarea or input, the value goes through the prototype's setter rather than
    // assignment, bypassing any value property defined on the element itself; other elements have
    // their whole content replaced by the text. Then input (an InputEvent, or a plain Event if
    // that constructor throws), change and keyup are sent, all bubbling. arguments[0] must be an
    // element: null makes the script throw.
    static const QString s = uR"JS(
var el = arguments[0], text = arguments[1];
var tag = el.tagName.toLowerCase();
if (tag === 'textarea' || tag === 'input') {
  var proto = tag === 'textarea' ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  var setter = Object.getOwnPropertyDescriptor(proto, 'value').set;
  setter.call(el, text);
} else {
  el.textContent = text;
}
try { el.dispatchEvent(new InputEvent('input', { bubbles: true, cancelable: true, inputType: 'insertText', data: text })); }
catch (e) { el.dispatchEvent(new Event('input', { bubbles: true })); }
el.dispatchEvent(new Event('change', { bubbles: true }));
el.dispatchEvent(new KeyboardEvent('keyup', { bubbles: true, key: ' ' }));
return true;
)JS"_s;
    return s;
}

const QString &comment_register_candidates()
{
    // 'i' is 0 to 5 for the btn_register selectors and 6 for the XPath, with repeats possible. An
    // element is dropped when its disabled attribute (or aria-disabled, if that is absent) reads
    // 'true' or 'disabled'. It is also dropped when it has neither 'register' in its class nor
    // '등록' in its label, or when its label holds a write, edit, delete, cancel or publish word.
    static const QString s = prelude() + uR"JS(
var list = [];
["a.button.btn_register", "button.button.btn_register", "[role='button'].button.btn_register", "a.btn_register", "button.btn_register",
 "[role='button'].btn_register"].forEach(function (sel, k) { document.querySelectorAll(sel).forEach(function (n) { list.push({ i: k, el: n }); }); });
zxpath("//*[self::a or self::button or @role='button'][contains(@class, 'btn_register') or normalize-space()='등록']").forEach(function (n) { list.push({ i: 6, el: n }); });
var bad = ['글쓰기', '수정', '삭제', '취소', '발행'];
return list.filter(function (c) {
  var el = c.el;
  var d = el.getAttribute('disabled');
  if (d == null) d = el.getAttribute('aria-disabled');
  d = String(d == null ? '' : d).toLowerCase();
  if (d === 'true' || d === 'disabled') return false;
  var l = zlabel(el);
  if (zcls(el).toLowerCase().indexOf('register') < 0 && l.indexOf('등록') < 0) return false;
  return !bad.some(function (w) { return l.indexOf(w) >= 0; });
});
)JS"_s;
    return s;
}

const QString &scroll_to_fraction()
{
    // The height is the larger of the body's and the root element's scroll height, a missing body
    // counting as 0, so 0.5 on a 4000px page scrolls to y 2000.
    static const QString s = uR"JS(
var h = Math.max(document.body ? document.body.scrollHeight : 0, document.documentElement.scrollHeight);
window.scrollTo(0, h * arguments[0]);
return true;
)JS"_s;
    return s;
}

} // namespace brevanta::naver_js
