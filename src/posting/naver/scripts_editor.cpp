// Page scripts for the editor's title and body targets, focus and caret.
#include "posting/naver/scripts.h"

namespace brevanta::naver_js {

using namespace Qt::Literals::StringLiterals;

namespace {
// Called only from the initialisers of function-local statics, so the prelude is prepended once
// per script rather than once per call.
QString with_prelude(const QString &body)
{
    return prelude() + body;
}
} // namespace

// The helpers are var function expressions, so any text placed after them can call them by name;
// focus_helpers and write_helpers rely on them and must follow. zvis needs an element node that is
// not display none, not visibility hidden and not opacity '0', with a box wider and taller than
// min pixels (1 when min is missing or 0); any thrown error means not visible.
const QString &prelude()
{
    // zattr reads value and href as properties, so href comes back absolute; other names are read
    // as attributes, '' when absent. zlabel joins the text with eight attributes and collapses
    // whitespace. zcp counts code points: an emoji plus 'a' gives 2 where length gives 3. zmouse
    // sends pointer names as PointerEvent, renaming them to mouse events if that constructor
    // throws, with buttons 1 on each. zxpath returns a document-ordered array, empty on a bad
    // expression.
    static const QString s = uR"JS(
var zn = function (s) { return String(s == null ? '' : s).replace(/\s+/g, ' ').trim(); };
var zcls = function (el) { try { var c = el.getAttribute('class'); return c ? String(c) : ''; } catch (e) { return ''; } };
var zvis = function (el, min) {
  min = min || 1;
  try {
    if (!el || el.nodeType !== 1) return false;
    var cs = window.getComputedStyle(el);
    if (cs.display === 'none' || cs.visibility === 'hidden' || cs.opacity === '0') return false;
    var r = el.getBoundingClientRect();
    return r.width > min && r.height > min;
  } catch (e) { return false; }
};
var zph = function (el) {
  var names = ['placeholder', 'data-placeholder', 'aria-label'];
  for (var i = 0; i < names.length; i++) {
    var v = el.getAttribute ? el.getAttribute(names[i]) : null;
    if (v && String(v).length) return String(v);
  }
  return '';
};
var ztext = function (el) { try { return el.innerText != null ? el.innerText : (el.textContent || ''); } catch (e) { return ''; } };
var zattr = function (el, name) {
  try {
    if (name === 'value' && el.value != null && typeof el.value !== 'object') return String(el.value);
    if (name === 'href' && typeof el.href === 'string') return el.href;
    var v = el.getAttribute(name); return v == null ? '' : String(v);
  } catch (e) { return ''; }
};
var zlabel = function (el) {
  var parts = [ztext(el)];
  ['value', 'title', 'aria-label', 'placeholder', 'data-testid', 'class', 'href', 'onclick'].forEach(function (n) { parts.push(zattr(el, n)); });
  return zn(parts.join(' '));
};
var zcp = function (s) { return Array.from(String(s)).length; };
var zhost = function (el) {
  if (!el || !el.isContentEditable) return null;
  var h = el;
  while (h.parentElement && h.parentElement.isContentEditable) h = h.parentElement;
  return h;
};
var zeditable = function (el) {
  if (!el) return null;
  if (el.isContentEditable) return zhost(el);
  var up = el.parentElement;
  while (up) { if (up.isContentEditable) return zhost(up); up = up.parentElement; }
  var down = el.querySelector('[contenteditable="true"]');
  if (down) return zhost(down) || down;
  return null;
};
var zcaretEnd = function (el) {
  var tag = (el.tagName || '').toLowerCase();
  try { el.focus({ preventScroll: true }); } catch (e) { try { el.focus(); } catch (e2) {} }
  if (tag === 'textarea' || tag === 'input') {
    var n = String(el.value || '').length;
    try { el.setSelectionRange(n, n); } catch (e) {}
    return true;
  }
  var sel = window.getSelection();
  var r = document.createRange();
  r.selectNodeContents(el);
  r.collapse(false);
  sel.removeAllRanges();
  sel.addRange(r);
  return true;
};
var zxpath = function (xp, root) {
  var out = [];
  try {
    var res = document.evaluate(xp, root || document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
    for (var i = 0; i < res.snapshotLength; i++) out.push(res.snapshotItem(i));
  } catch (e) {}
  return out;
};
var zmouse = function (el, x, y, names) {
  names.forEach(function (name) {
    var init = { bubbles: true, cancelable: true, view: window, clientX: x, clientY: y, button: 0, buttons: 1 };
    var ev;
    try { ev = name.indexOf('pointer') === 0 ? new PointerEvent(name, init) : new MouseEvent(name, init); }
    catch (e) { ev = new MouseEvent(name.replace('pointer', 'mouse'), init); }
    el.dispatchEvent(ev);
  });
};
var zisTitle = function (el, title) {
  try {
    if (title && (el === title || el.contains(title) || title.contains(el))) return true;
    if (el.closest && el.closest('.se-title-text')) return true;
    if (zph(el).indexOf('제목') >= 0) return true;
    if (zcls(el).indexOf('se-title') >= 0) return true;
    return zn(ztext(el)) === '제목';
  } catch (e) { return false; }
};
)JS"_s;
    // zhost climbs to the outermost contenteditable ancestor. zeditable tries the element, then
    // its ancestors, then a contenteditable descendant, else null. zcaretEnd focuses without
    // scrolling and collapses the caret at the end: setSelectionRange for form fields, a range
    // over the contents elsewhere. zisTitle is true when the element holds or sits in the given
    // title or in '.se-title-text', when a placeholder has '제목' or the class has 'se-title', or
    // when its text is exactly '제목'.
    return s;
}

const QString &first_by_selectors()
{
    // Selectors that throw are skipped, and selector order beats document order: a visible match
    // for a later selector is never returned while an earlier one has one. For the body role,
    // elements zisTitle relates to the given title are passed over.
    static const QString s = with_prelude(uR"JS(
var sels = arguments[0] || [], role = arguments[1], title = arguments[2] || null;
for (var i = 0; i < sels.length; i++) {
  var list;
  try { list = document.querySelectorAll(sels[i]); } catch (e) { continue; }
  for (var j = 0; j < list.length; j++) {
    var el = list[j];
    if (!zvis(el)) continue;
    if (role === 'body' && zisTitle(el, title)) continue;
    return { index: i, el: el };
  }
}
return { index: -1, el: null };
)JS"_s);
    return s;
}

const QString &find_title()
{
    // Candidates come from three sweeps (text or placeholder mentioning '제목', lifted to the title
    // area; fixed selectors; class or text hints), with duplicates and invisible ones skipped.
    // Scores add up: a textarea with a '제목' placeholder inside the viewport and 700px wide gets
    // 50+30+5+3 = 88. A '.se-title-text' div also matches 'se-title', so in the same place it gets
    // 45+35+5+3 = 88, plus 10 if editable. On a tie the earlier candidate stays, since only a
    // higher score replaces it; null when nothing is visible.
    static const QString s = with_prelude(uR"JS(
var area = function (el) {
  return (el.closest && (el.closest('.se-title-text') || el.closest('[class*="se-title"]'))) || el;
};
var cands = [];
document.querySelectorAll('textarea, input, p, div, span').forEach(function (el) {
  if (zn(ztext(el) + ' ' + (el.textContent || '') + ' ' + zph(el)).indexOf('제목') >= 0) cands.push(area(el));
});
["textarea.textarea_input[placeholder*='제목을 입력']", "textarea[placeholder*='제목을 입력']", "textarea[placeholder*='제목']",
 "input[placeholder*='제목']", "[data-placeholder*='제목']", "[aria-label*='제목']", ".se-title-text", ".se-title-text p",
 "div[class*='se-title']", "div[class*='se-title'] p", "[contenteditable='true'][data-placeholder*='제목']",
 "[class*='title'] [contenteditable='true']"].forEach(function (sel) {
  try { document.querySelectorAll(sel).forEach(function (el) { cands.push(el); }); } catch (e) {}
});
document.querySelectorAll('span, p, div').forEach(function (el) {
  if (zn(ztext(el)) === '제목' || zph(el).indexOf('제목') >= 0 || zcls(el).indexOf('se-title') >= 0) cands.push(area(el));
});
var seen = [], best = null, bestScore = -1e9;
cands.forEach(function (el) {
  if (seen.indexOf(el) >= 0) return;
  seen.push(el);
  if (!zvis(el)) return;
  var tag = el.tagName.toLowerCase(), cls = zcls(el), r = el.getBoundingClientRect(), score = 0;
  if (tag === 'textarea' || tag === 'input') score += 50;
  if (cls.indexOf('se-title-text') >= 0) score += 45;
  if (cls.indexOf('se-title') >= 0) score += 35;
  if (zph(el).indexOf('제목') >= 0) score += 30;
  if (zn(ztext(el)) === '제목') score += 15;
  if (el.isContentEditable) score += 10;
  if (r.top >= 0 && r.top <= window.innerHeight) score += 5;
  if (r.width > 200) score += 3;
  if (score > bestScore) { bestScore = score; best = el; }
});
return best;
)JS"_s);
    return s;
}

const QString &find_body()
{
    // Mirrors the title search but drops title elements and scores editor text classes. A visible,
    // editable p.se-text-paragraph 600px wide whose top is no more than 5px above the title's
    // bottom scores 35+30+12+4+10 = 91. Anything taller than 500px loses 8, so a large container
    // ranks below a paragraph.
    static const QString s = with_prelude(uR"JS(
var title = arguments[0] || null;
var cands = [];
var words = ['내용을 입력', '글감과 함께', '나의 일상을 기록'];
document.querySelectorAll('p, div, span').forEach(function (el) {
  var t = zn(ztext(el) + ' ' + (el.textContent || '') + ' ' + zph(el));
  for (var i = 0; i < words.length; i++) {
    if (t.indexOf(words[i]) >= 0) {
      cands.push(el.closest('p.se-text-paragraph') || el.closest('.se-module-text') || el.closest('.se-section-text') || el);
      return;
    }
  }
});
["div.se-main-container div.se-component.se-text", "div.se-main-container .se-section-text", "div.se-main-container .se-module-text",
 "div.se-main-container p.se-text-paragraph", "div.se-main-container .se-component-content", ".se-section-text [contenteditable='true']",
 ".se-component-content [contenteditable='true']", ".se-main-container [contenteditable='true']", "[contenteditable='true'] .se-text-paragraph",
 "div[contenteditable='true']", "p[contenteditable='true']", "[contenteditable='true']", ".se-main-container"].forEach(function (sel) {
  try { document.querySelectorAll(sel).forEach(function (el) { cands.push(el); }); } catch (e) {}
});
document.querySelectorAll('p, div').forEach(function (el) {
  var c = zcls(el);
  if (c.indexOf('se-text') >= 0 || c.indexOf('se-module') >= 0 || c.indexOf('se-section') >= 0) cands.push(el);
});
var tr = title ? title.getBoundingClientRect() : null;
var seen = [], best = null, bestScore = -1e9;
cands.forEach(function (el) {
  if (seen.indexOf(el) >= 0) return;
  seen.push(el);
  if (!zvis(el) || zisTitle(el, title)) return;
  var cls = zcls(el), r = el.getBoundingClientRect(), score = 0;
  if (el.isContentEditable) score += 35;
  if (cls.indexOf('se-text-paragraph') >= 0) score += 30;
  if (cls.indexOf('se-module-text') >= 0) score += 28;
  if (cls.indexOf('se-section-text') >= 0) score += 25;
  if (cls.indexOf('se-component-content') >= 0) score += 18;
  if (cls.indexOf('se-main-container') >= 0) score += 8;
  if (el.tagName.toLowerCase() === 'p') score += 12;
  if (r.width > 250) score += 4;
  if (tr && r.top >= tr.bottom - 5) score += 10;
  if (r.height > 500) score -= 8;
  if (score > bestScore) { bestScore = score; best = el; }
});
return best;
)JS"_s);
    return s;
}

const QString &is_title_element()
{
    // No reference title is given, so only the title-area ancestor, placeholder, class and
    // exact-text rules of zisTitle decide.
    static const QString s = with_prelude(uR"JS(
var el = arguments[0];
if (!el) return false;
return zisTitle(el, null);
)JS"_s);
    return s;
}

// The root area of a role and the focus record, shared by the focus scripts.
static const QString &focus_helpers()
{
    // zroot maps an element to its area. For the title it is the element itself when its class has
    // 'se-title', else the nearest title ancestor of its parent. For the body it is the element
    // when it matches one of the five selectors, else its nearest ancestor for the first selector
    // in that order that has one, so '.se-main-container' wins over a paragraph. zstate is ok when
    // the active element is, holds or sits in the area, or when the selection anchor lies in it.
    // rootText prefers a non-empty form value and is cut to 80 characters.
    static const QString s = uR"JS(
var zroot = function (el, role) {
  if (role === 'title') {
    if (zcls(el).indexOf('se-title') >= 0) return el;
    return (el.parentElement && (el.parentElement.closest('.se-title-text') || el.parentElement.closest('[class*="se-title"]'))) || el;
  }
  var sels = ['.se-main-container', '.se-section-text', '.se-module-text', '.se-text-paragraph', '[contenteditable="true"]'];
  for (var i = 0; i < sels.length; i++) if (el.matches(sels[i])) return el;
  for (var j = 0; j < sels.length; j++) {
    var up = el.parentElement ? el.parentElement.closest(sels[j]) : null;
    if (up) return up;
  }
  return el;
};
var zstate = function (el, role) {
  if (!el) return { ok: false, reason: 'no-base' };
  var root = zroot(el, role);
  var act = document.activeElement;
  // A document whose body (or nothing) is active has no focus in any area.
  var idle = !act || act === document.body || act === document.documentElement;
  var activeInside = !idle && (act === root || root.contains(act) || act.contains(root));
  var sel = window.getSelection(), selectionInside = false;
  if (sel && sel.rangeCount) {
    var node = sel.anchorNode;
    if (node && node.nodeType === 3) node = node.parentNode;
    selectionInside = !!node && (node === root || root.contains(node));
  }
  var rt = root.value != null && typeof root.value !== 'object' && String(root.value).length ? root.value : (ztext(root) || root.textContent || '');
  return {
    ok: activeInside || selectionInside, activeInside: activeInside, selectionInside: selectionInside,
    activeTag: act ? act.tagName.toLowerCase() : '', activeClass: act ? zn(zcls(act)) : '',
    rootClass: zn(zcls(root)), rootText: zn(rt).slice(0, 80)
  };
};
)JS"_s;
    return s;
}

const QString &focus_state()
{
    // The role defaults to 'body', and a thrown error comes back as ok false with the error text
    // as reason instead of failing the call.
    static const QString s = with_prelude(focus_helpers() + uR"JS(
try { return zstate(arguments[0], arguments[1] || 'body'); } catch (e) { return { ok: false, reason: String(e) }; }
)JS"_s);
    return s;
}

const QString &focus_title()
{
    // The target is the first visible match, in selector order, of the root or inside it, else the
    // root. The click point is 20% across, at least 60px and at most width minus 10, and half the
    // height down, capped at 28px and at least 8: a 500 by 40 box gives left+100, top+20. The
    // point is kept 5px inside the viewport. After focus, native click and synthetic mouse events,
    // the caret goes to the end, and the returned state is measured on the root.
    static const QString s = with_prelude(focus_helpers() + uR"JS(
var el = arguments[0];
if (!el) return { ok: false, reason: 'no-base' };
var root = zroot(el, 'title');
var target = null;
var sels = ['textarea[placeholder*="제목"]', 'input[placeholder*="제목"]', '[contenteditable="true"][data-placeholder*="제목"]',
            '[contenteditable="true"][aria-label*="제목"]', '[contenteditable="true"]', 'p.se-text-paragraph', 'p', 'div'];
for (var i = 0; i < sels.length && !target; i++) {
  var c = root.matches(sels[i]) ? root : root.querySelector(sels[i]);
  if (c && zvis(c)) target = c;
}
if (!target) target = root;
try { root.scrollIntoView({ block: 'center', inline: 'center' }); } catch (e) {}
try { target.scrollIntoView({ block: 'center', inline: 'center' }); } catch (e) {}
var r = target.getBoundingClientRect();
var x = r.left + Math.min(Math.max(60, r.width * 0.2), Math.max(10, r.width - 10));
var y = r.top + Math.max(8, Math.min(r.height / 2, 28));
x = Math.min(Math.max(x, 5), window.innerWidth - 5);
y = Math.min(Math.max(y, 5), window.innerHeight - 5);
try { target.focus(); } catch (e) {}
try { target.click(); } catch (e) {}
zmouse(target, x, y, ['mousedown', 'mouseup', 'click']);
var tag = target.tagName.toLowerCase();
if (tag === 'textarea' || tag === 'input') {
  zcaretEnd(target);
} else {
  var node = target.isContentEditable ? target : (target.querySelector('[contenteditable="true"]') || target.querySelector('p') || target);
  if (!root.contains(node) && node !== root) node = target;
  try { node.focus(); } catch (e) {}
  var sel = window.getSelection(), rg = document.createRange();
  rg.selectNodeContents(node); rg.collapse(false);
  sel.removeAllRanges(); sel.addRange(rg);
}
var st = zstate(root, 'title');
st.x = x; st.y = y; st.targetTag = tag; st.targetClass = zn(zcls(target));
return st;
)JS"_s);
    return s;
}

const QString &prepare_body_caret()
{
    // Form fields just get the caret at their end; null gives false. Otherwise the editable host
    // of the element, of the first editor field, or the element itself is focused. With
    // after_top_image set and any image in the main container, the caret is collapsed just after
    // the block holding the last image; otherwise it goes to the end of the host.
    static const QString s = with_prelude(uR"JS(
var el = arguments[0], afterImage = !!arguments[1];
if (!el) return false;
var tag = el.tagName.toLowerCase();
if (tag === 'textarea' || tag === 'input') return zcaretEnd(el);
var ed = zeditable(el) || document.querySelector('.se-main-container [contenteditable="true"], [contenteditable="true"]') || el;
ed = zhost(ed) || ed;
try { ed.focus({ preventScroll: true }); } catch (e) { ed.focus(); }
if (afterImage) {
  var area = ed.closest('.se-main-container') || ed;
  var imgs = area.querySelectorAll('img');
  if (imgs.length) {
    var img = imgs[imgs.length - 1];
    var block = img.closest('.se-component, figure, p, div, li') || img.parentNode;
    var sel = window.getSelection(), r = document.createRange();
    r.setStartAfter(block); r.collapse(true);
    sel.removeAllRanges(); sel.addRange(r);
    return true;
  }
}
return zcaretEnd(ed);
)JS"_s);
    return s;
}

const QString &commit_title_events()
{
    // Six plain bubbling events, beforeinput through blur, go first to the active element, then to
    // the title element and, when it differs, its title area; both are then blurred. Each dispatch
    // and blur error is swallowed.
    static const QString s = with_prelude(uR"JS(
var el = arguments[0];
var root = (el && el.closest && (el.closest('.se-title-text') || el.closest('[class*="se-title"]'))) || el;
var fire = function (t) {
  if (!t) return;
  ['beforeinput', 'input', 'change', 'keyup', 'compositionend', 'blur'].forEach(function (n) {
    try { t.dispatchEvent(new Event(n, { bubbles: true, cancelable: true })); } catch (e) {}
  });
};
var act = document.activeElement;
fire(act); fire(el); if (root !== el) fire(root);
try { if (act && act.blur) act.blur(); } catch (e) {}
try { if (el && el.blur) el.blur(); } catch (e) {}
return true;
)JS"_s);
    return s;
}

const QString &focus_body_after_title()
{
    // Only the first selector with any match is searched: its first visible non-title element
    // becomes the target, and if none is visible the body element stays. The click point is 25%
    // across (at least 80px, at most width minus 10) and 35% down (at least 12px, at most height
    // minus 8): a 600 by 30 box gives left+150, top+12. The point is kept 8px inside the viewport.
    // True only when focus or the selection anchor is inside the main container, excluding the
    // document body and the title.
    static const QString s = with_prelude(uR"JS(
var body = arguments[0];
var inTitle = function (n) { return !!(n && n.closest && (n.closest('.se-title-text') || n.closest('[class*="se-title"]'))); };
if (!body || inTitle(body)) return false;
var main = body.closest('.se-main-container') || document.querySelector('.se-main-container') || body;
var sels = ['[data-placeholder*="글감과 함께"]', '[aria-label*="글감과 함께"]', '[data-placeholder*="내용"]', '[aria-label*="내용"]',
            '.se-main-container .se-text-paragraph', '.se-main-container [contenteditable="true"]', '.se-main-container .se-module-text',
            '.se-main-container .se-section-text', '[contenteditable="true"]'];
var target = body;
for (var i = 0; i < sels.length; i++) {
  var list = document.querySelectorAll(sels[i]);
  if (!list.length) continue;
  for (var j = 0; j < list.length; j++) if (zvis(list[j]) && !inTitle(list[j])) { target = list[j]; break; }
  break;
}
if (!zvis(target) || inTitle(target)) return false;
try { target.scrollIntoView({ block: 'center', inline: 'center' }); } catch (e) {}
var r = target.getBoundingClientRect();
var x = r.left + Math.min(Math.max(80, r.width * 0.25), Math.max(10, r.width - 10));
var y = r.top + Math.min(Math.max(12, r.height * 0.35), Math.max(8, r.height - 8));
x = Math.min(Math.max(x, 8), window.innerWidth - 8);
y = Math.min(Math.max(y, 8), window.innerHeight - 8);
try { target.focus(); } catch (e) {}
zmouse(target, x, y, ['mousemove', 'pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']);
try { target.click(); } catch (e) {}
var ed = zeditable(target) || document.querySelector('.se-main-container [contenteditable="true"], [contenteditable="true"]') || target;
if (inTitle(ed)) return false;
zcaretEnd(ed);
var act = document.activeElement, sel = window.getSelection();
var anchor = sel && sel.rangeCount ? sel.anchorNode : null;
if (anchor && anchor.nodeType === 3) anchor = anchor.parentNode;
var inside = function (n) { return !!n && n !== document.body && (n === main || main.contains(n)) && !inTitle(n); };
return inside(act) || inside(anchor);
)JS"_s);
    return s;
}

// The file-input patch is installed once per window. After it, click() on a file input only
// dispatches a click event without calling the native method, while other inputs keep the
// original, which is also stored on a non-writable window property.
const QString &focus_below_top_image()
{
    // With no visible image in the main area, the last visible non-title editable place is clicked
    // near its top-left corner and the caret is put at its end. With images, the nearest visible
    // non-title place whose top is no more than 8px above the bottom of the last image's block is
    // clicked. Failing that, the point 28px below the block is clicked: a block ending at 780 in
    // an 800px viewport gives 780+40 > 800, so the page scrolls by 60 and the point lands at y
    // 748. True needs focus or selection inside the main area.
    static const QString s = with_prelude(uR"JS(
if (!window.__zelvano_file_dialog_blocker_installed__) {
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
  } catch (e) {}
}
var main = document.querySelector('.se-main-container') || document.querySelector('[class*="se-main"]') || document.body;
if (!zvis(main)) return false;
var noTitle = function (n) { return zcls(n).indexOf('se-title') < 0; };
var clickAt = function (el, x, y) {
  try { el.scrollIntoView({ block: 'center', inline: 'center' }); } catch (e) {}
  try { el.focus(); } catch (e) {}
  zmouse(el, x || 0, y || 0, ['mousemove', 'pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']);
  try { el.click(); } catch (e) {}
};
var caretAtEnd = function (el) {
  return zcaretEnd(el.isContentEditable ? el : (zeditable(el) || el));
};
var visImgs = Array.prototype.filter.call(main.querySelectorAll('img'), function (i) { return zvis(i); });
var placed = false;
if (!visImgs.length) {
  var places = Array.prototype.filter.call(main.querySelectorAll('[contenteditable="true"], .se-text-paragraph, p'),
    function (n) { return zvis(n) && noTitle(n); });
  var last = places.length ? places[places.length - 1] : main;
  var lr = last.getBoundingClientRect();
  clickAt(last, lr.left + 5, lr.top + 5);
  placed = caretAtEnd(last);
} else {
  var img = visImgs[visImgs.length - 1];
  var block = img.closest('.se-component') || img.closest('figure') || img.closest('.se-module') || img.closest('div') || img;
  var br = block.getBoundingClientRect();
  var below = Array.prototype.filter.call(main.querySelectorAll('[contenteditable="true"], .se-text-paragraph, .se-module-text, .se-section-text, p'),
    function (n) { return zvis(n) && noTitle(n) && !block.contains(n) && n !== block && n.getBoundingClientRect().top >= br.bottom - 8; });
  if (below.length) {
    below.sort(function (a, b) { return a.getBoundingClientRect().top - b.getBoundingClientRect().top; });
    var t = below[0], tr = t.getBoundingClientRect();
    clickAt(t, tr.left + Math.min(80, Math.max(5, tr.width / 3)), tr.top + Math.min(20, Math.max(5, tr.height / 2)));
    placed = caretAtEnd(t);
  } else {
    try { block.scrollIntoView({ block: 'center', inline: 'center' }); } catch (e) {}
    br = block.getBoundingClientRect();
    var mr = main.getBoundingClientRect();
    var x = mr.left + Math.min(Math.max(120, mr.width * 0.25), Math.max(20, mr.width - 20));
    x = Math.min(Math.max(x, 10), window.innerWidth - 10);
    var y = Math.min(Math.max(br.bottom + 28, 10), window.innerHeight - 10);
    if (br.bottom + 40 > window.innerHeight) {
      window.scrollBy(0, br.bottom + 80 - window.innerHeight);
      br = block.getBoundingClientRect();
      y = Math.min(Math.max(br.bottom + 28, 10), window.innerHeight - 10);
    }
    var hit = document.elementFromPoint(x, y) || main;
    var area = (hit.closest && hit.closest('[contenteditable="true"], .se-text-paragraph, .se-module-text, .se-section-text, .se-main-container')) || main;
    try { area.focus(); } catch (e) {}
    zmouse(area, x, y, ['mousemove', 'pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']);
    try { area.click(); } catch (e) {}
    placed = true;
  }
}
var act = document.activeElement, sel = window.getSelection();
var anchor = sel && sel.rangeCount ? sel.anchorNode : null;
if (anchor && anchor.nodeType === 3) anchor = anchor.parentNode;
var inside = function (n) { return !!n && (n === main || main.contains(n)); };
return placed && (inside(act) || inside(anchor));
)JS"_s);
    return s;
}

const QString &frame_content_offset()
{
    // getBoundingClientRect gives the frame's border box in the current document's viewport, and
    // clientLeft and clientTop add its border widths, so a frame at left 100 with a 2px border
    // yields x 102.
    static const QString s = uR"JS(
var f = arguments[0];
var r = f.getBoundingClientRect();
return { x: r.left + (f.clientLeft || 0), y: r.top + (f.clientTop || 0) };
)JS"_s;
    return s;
}

} // namespace brevanta::naver_js
