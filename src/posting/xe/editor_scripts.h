/*
 * Holds JavaScript snippets for the board editor, kept as QString constants to be run through the
 * driver's script call, each reading its target element from arguments[0]. Every script handles
 * two kinds of target: an element with a string value (an input or textarea), worked through its
 * value and selection, and any other element, such as a content-editable rich editor, worked
 * through DOM nodes and the window's Range and Selection. Some scripts only read or place things
 * (READ_TEXT, CARET_TO_END, CARET_BELOW_IMAGE), some write text (PUT_TEXT, INSERT_CHUNK), and some
 * only dispatch events so that the page's own listeners notice the change. INSERT_CHUNK writes at
 * the current selection, so placing the caret first decides where chunks land; when the window has
 * no range it appends at the end of the element. Most return true; INSERT_CHUNK answers false when
 * the window gives no selection, and CARET_BELOW_IMAGE answers one of three words.
 */
#pragma once
// Page scripts of the board editor entry. Each takes the target element as arguments[0].

#include <QString>

namespace brevanta::editor_js {

using namespace Qt::Literals::StringLiterals;

// Fires input/change/keyup/blur on the element (and change/input on its form).
inline const QString FIELD_EVENTS = uR"JS(
    var el = arguments[0];
    function fire(target, name, key) {
        var ev;
        try {
            ev = key === undefined ? new Event(name, {bubbles: true, cancelable: true})
                                   : new KeyboardEvent(name, {bubbles: true, cancelable: true, key: key});
        } catch (e) {
            ev = document.createEvent('Event');
            ev.initEvent(name, true, true);
        }
        target.dispatchEvent(ev);
    }
    if (el.focus) el.focus();
    fire(el, 'input'); fire(el, 'change'); fire(el, 'keyup', ' '); fire(el, 'blur');
    if (el.form) { fire(el.form, 'change'); fire(el.form, 'input'); }
    return true;
)JS"_s;

// Returns the element's text as a string. A field with a string value answers with that value, so
// an empty field gives '' and never falls through to the DOM text. Other elements give innerText,
// and textContent when innerText is empty or missing, with '' as the last resort.
inline const QString READ_TEXT = uR"JS(
    var el = arguments[0];
    if (typeof el.value === 'string') return el.value || '';
    var t = el.innerText;
    if (t) return t;
    return el.textContent || '';
)JS"_s;

// A rich editor starts with "<p><br></p>": the deepest last node is that placeholder
// <br>, and a caret inside it keeps typed text out of sight. The caret goes before a
// trailing <br> and after any other element that holds no text (a picture).
inline const QString CARET_TO_END = uR"JS(
    var el = arguments[0];
    if (el.focus) el.focus();
    if (typeof el.value === 'string' && el.setSelectionRange) {
        var n = el.value.length; el.setSelectionRange(n, n); return true;
    }
    var doc = el.ownerDocument, sel = doc.defaultView.getSelection();
    var node = el;
    while (node.lastChild) node = node.lastChild;
    var r = doc.createRange();
    if (node.nodeType === 3) r.setStart(node, node.length);
    else if (node !== el && node.nodeName === 'BR') r.setStartBefore(node);
    else if (node !== el && /^(IMG|HR|INPUT|WBR|VIDEO|IFRAME)$/.test(node.nodeName)) r.setStartAfter(node);
    else r.selectNodeContents(node);
    r.collapse(true);
    sel.removeAllRanges(); sel.addRange(r);
    return true;
)JS"_s;

// arguments[1]: text, arguments[2]: true to replace everything, false to append.
inline const QString PUT_TEXT = uR"JS(
    var el = arguments[0], text = arguments[1], replace = arguments[2];
    if (el.focus) el.focus();
    if (typeof el.value === 'string') {
        var old = el.value;
        if (replace || !old) el.value = text;
        else el.value = old + (old.endsWith('\n') ? '' : '\n') + text;
    } else {
        var doc = el.ownerDocument;
        var lines = text.split('\n');
        if (replace) { while (el.firstChild) el.removeChild(el.firstChild); }
        if (el.isContentEditable) {
            // One paragraph per line, as typing makes them; an empty line keeps its place.
            for (var j = 0; j < lines.length; j++) {
                if (!text) break;
                var para = doc.createElement('p');
                if (lines[j]) para.appendChild(doc.createTextNode(lines[j]));
                else para.appendChild(doc.createElement('br'));
                el.appendChild(para);
            }
        } else {
            if (!replace && el.childNodes.length) el.appendChild(doc.createElement('br'));
            for (var i = 0; i < lines.length; i++) {
                if (lines[i]) el.appendChild(doc.createTextNode(lines[i]));
                if (i < lines.length - 1) el.appendChild(doc.createElement('br'));
            }
        }
    }
    function fire(t, name, key) {
        var ev = key === undefined ? new Event(name, {bubbles: true, cancelable: true})
                                   : new KeyboardEvent(name, {bubbles: true, cancelable: true, key: key});
        t.dispatchEvent(ev);
    }
    fire(el, 'input'); fire(el, 'change'); fire(el, 'keyup', ' '); fire(el, 'blur');
    if (el.form) { fire(el.form, 'input'); fire(el.form, 'change'); }
    return true;
)JS"_s;

// Focuses the element with preventScroll so the page does not jump, and tries a plain focus() if
// the call with an options object throws. It then clicks only when the element has a click method,
// and answers true either way.
inline const QString FOCUS_AND_CLICK = uR"JS(
    var el = arguments[0];
    try { el.focus({preventScroll: true}); } catch (e) { el.focus(); }
    if (el.click) el.click();
    return true;
)JS"_s;

// arguments[1]: the chunk. Inserts at the caret; a line feed opens a new paragraph.
inline const QString INSERT_CHUNK = uR"JS(
    var el = arguments[0], chunk = arguments[1];
    try { el.focus({preventScroll: true}); } catch (e) { el.focus(); }
    var nl = chunk === '\n';
    if (typeof el.value === 'string') {
        var v = el.value;
        var s = (typeof el.selectionStart === 'number') ? el.selectionStart : v.length;
        var e = (typeof el.selectionEnd === 'number') ? el.selectionEnd : v.length;
        el.value = v.slice(0, s) + chunk + v.slice(e);
        var p = s + chunk.length;
        if (el.setSelectionRange) el.setSelectionRange(p, p);
    } else {
        var doc = el.ownerDocument, sel = doc.defaultView.getSelection();
        if (!sel) return false;
        var range;
        if (sel.rangeCount) range = sel.getRangeAt(0);
        else {
            range = doc.createRange(); range.selectNodeContents(el); range.collapse(false);
            sel.removeAllRanges(); sel.addRange(range);
        }
        if (nl) {
            range.deleteContents();
            // Split the paragraph that holds the caret, as Enter does in a rich editor; a
            // paragraph inside a paragraph would not survive the editor's clean-up.
            var block = range.startContainer;
            while (block && block !== el && !(block.nodeType === 1 && /^(P|DIV|LI|H[1-6]|BLOCKQUOTE|PRE)$/.test(block.nodeName)))
                block = block.parentNode;
            var filled = function (n) {
                return (n.textContent || '').length > 0 || (n.querySelector && n.querySelector('img,video,iframe,table,hr'));
            };
            var para;
            if (block && block !== el && el.contains(block)) {
                para = doc.createElement(block.nodeName === 'LI' ? 'li' : 'p');
                var rest = doc.createRange();
                rest.setStart(range.startContainer, range.startOffset);
                rest.setEnd(block, block.childNodes.length);
                para.appendChild(rest.extractContents());
                block.parentNode.insertBefore(para, block.nextSibling);
                if (!filled(block)) { while (block.firstChild) block.removeChild(block.firstChild); block.appendChild(doc.createElement('br')); }
                if (!filled(para)) { while (para.firstChild) para.removeChild(para.firstChild); para.appendChild(doc.createElement('br')); }
            } else {
                para = doc.createElement('p');
                para.appendChild(doc.createElement('br'));
                range.insertNode(para);
            }
            range = doc.createRange();
            range.setStart(para, 0); range.collapse(true);
        } else {
            var node = doc.createTextNode(chunk);
            range.deleteContents();
            range.insertNode(node);
            range = doc.createRange();
            range.setStartAfter(node); range.collapse(true);
        }
        sel.removeAllRanges(); sel.addRange(range);
    }
    el.dispatchEvent(new Event('input', {bubbles: true, cancelable: true}));
    el.dispatchEvent(new Event('change', {bubbles: true, cancelable: true}));
    el.dispatchEvent(new KeyboardEvent('keyup', {bubbles: true, cancelable: true, key: nl ? 'Enter' : ' '}));
    return true;
)JS"_s;

// Puts the caret below the last image of the element. When nothing but blank text follows
// that image, a new empty paragraph is made right after it and the caret goes inside:
// "after the anchor" could otherwise land outside the editable element or inside the
// image's own box, where Chrome keeps typed text invisible. Answers "new-paragraph",
// "placed" or "no-image".
inline const QString CARET_BELOW_IMAGE = uR"JS(
    var el = arguments[0];
    if (el.focus) el.focus();
    var imgs = el.querySelectorAll ? el.querySelectorAll('img') : [];
    if (!imgs.length) return 'no-image';
    var img = imgs[imgs.length - 1];
    var doc = el.ownerDocument, sel = doc.defaultView.getSelection();
    var after = doc.createRange();
    after.setStartAfter(img);
    after.setEnd(el, el.childNodes.length);
    if (after.toString().trim() === '' && !after.cloneContents().querySelector('img,video,iframe,table,hr')) {
        var block = img;
        while (block.parentNode && block.parentNode !== el) block = block.parentNode;
        if (block.parentNode === el) {
            var para = doc.createElement('p');
            para.appendChild(doc.createElement('br'));
            el.insertBefore(para, block.nextSibling);
            var r = doc.createRange();
            r.setStart(para, 0); r.collapse(true);
            sel.removeAllRanges(); sel.addRange(r);
            return 'new-paragraph';
        }
    }
    var anchor = (img.closest && img.closest('figure,p,div,li,span')) || img.parentNode || el;
    if (anchor !== el && !el.contains(anchor)) anchor = (img.parentNode && el.contains(img.parentNode)) ? img.parentNode : el;
    var range = doc.createRange();
    try {
        if (anchor === el) { range.selectNodeContents(el); range.collapse(false); }
        else if (anchor.nextSibling) range.setStartBefore(anchor.nextSibling);
        else range.setStartAfter(anchor);
    } catch (e) {
        range.selectNodeContents(el); range.collapse(false);
    }
    range.collapse(true);
    sel.removeAllRanges(); sel.addRange(range);
    return 'placed';
)JS"_s;

// Dispatches input, change, an Enter keyup and blur, in that order, on the element alone. Nothing
// is focused, no content changes, and unlike FIELD_EVENTS nothing is sent to the form and no
// fallback covers a browser whose Event constructors throw. The synthetic Enter keyup only informs
// listeners; it inserts no line break.
inline const QString ENTER_EVENTS = uR"JS(
    var el = arguments[0];
    el.dispatchEvent(new Event('input', {bubbles: true, cancelable: true}));
    el.dispatchEvent(new Event('change', {bubbles: true, cancelable: true}));
    el.dispatchEvent(new KeyboardEvent('keyup', {bubbles: true, cancelable: true, key: 'Enter'}));
    el.dispatchEvent(new Event('blur', {bubbles: true, cancelable: true}));
    return true;
)JS"_s;

} // namespace brevanta::editor_js
