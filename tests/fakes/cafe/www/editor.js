// A small stand-in for Naver's SmartEditor: title and body areas, paragraphs built by the
// editor itself (Enter and typed text are handled here, as the real editor does), photos
// through a file input, a draft pop-up, an image confirm dialog and a strike-through control.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var opt = {
    draft: params.get('draft') === '1',
    confirm: params.get('confirm') === '1',
    stray: params.get('stray') === '1',
    lazyInput: params.get('lazyinput') !== '0'
  };
  var main = document.getElementById('se-main');
  var titleP = document.getElementById('se-title-p');
  var titlePh = document.getElementById('se-title-ph');
  var bodyPh = document.getElementById('se-body-ph');
  var strike = false;
  // The editor's own markup carries no whitespace between components.
  Array.prototype.slice.call(main.childNodes).forEach(function (n) { if (n.nodeType === 3) main.removeChild(n); });
  var pendingFiles = [];

  window.__fakeEditor = { events: [] };
  function note(e) { window.__fakeEditor.events.push(e); }

  function newTextComponent() {
    var comp = document.createElement('div');
    comp.className = 'se-component se-text';
    comp.innerHTML = '<div class="se-module se-module-text"><p class="se-text-paragraph"><br></p></div>';
    return comp;
  }
  function componentOf(node) {
    while (node && node !== main) {
      if (node.parentNode === main) return node;
      node = node.parentNode;
    }
    return null;
  }
  function placeCaret(node, offset) {
    var sel = window.getSelection();
    var r = document.createRange();
    r.setStart(node, offset);
    r.collapse(true);
    sel.removeAllRanges();
    sel.addRange(r);
  }
  function caretIntoParagraph(p, atEnd) {
    if (p.childNodes.length === 1 && p.firstChild.nodeName === 'BR') { placeCaret(p, 0); return; }
    if (atEnd) {
      var r = document.createRange(); r.selectNodeContents(p); r.collapse(false);
      var sel = window.getSelection(); sel.removeAllRanges(); sel.addRange(r);
    } else placeCaret(p, 0);
  }
  // The component before a caret sitting directly in the main container (null at the start).
  function componentBeforeCaret(range) {
    if (range.startContainer !== main) return componentOf(range.startContainer);
    var kids = main.childNodes;
    for (var i = range.startOffset - 1; i >= 0; i--) if (kids[i].nodeType === 1) return kids[i];
    return null;
  }
  // The paragraph that typing at the current caret goes into; the editor makes one when the
  // caret sits between components (for example right after a photo).
  function paragraphForCaret() {
    var sel = window.getSelection();
    if (!sel.rangeCount) return null;
    var range = sel.getRangeAt(0);
    if (!main.contains(range.startContainer)) return null;
    var start = range.startContainer.nodeType === 1 ? range.startContainer : range.startContainer.parentNode;
    var p = start.closest ? start.closest('p.se-text-paragraph') : null;
    if (p && main.contains(p)) return { p: p, inside: true };
    var before = componentBeforeCaret(range);
    if (before && before.classList.contains('se-text')) {
      var last = before.querySelectorAll('p.se-text-paragraph');
      if (last.length) return { p: last[last.length - 1], inside: false };
    }
    var comp = newTextComponent();
    if (before) main.insertBefore(comp, before.nextSibling); else main.insertBefore(comp, main.firstChild);
    return { p: comp.querySelector('p'), inside: false };
  }
  function insertTextAtCaret(text) {
    var target = paragraphForCaret();
    if (!target) return false;
    if (!target.inside) caretIntoParagraph(target.p, true);
    var p = target.p;
    if (p.childNodes.length === 1 && p.firstChild.nodeName === 'BR') p.removeChild(p.firstChild);
    var sel = window.getSelection();
    var range = sel.getRangeAt(0);
    range.deleteContents();
    // As the browser does for typed text: a space at the end stays visible as U+00A0, so
    // the next word typed after it cannot collapse it away.
    var node = document.createTextNode(text.replace(/ +$/, function (m) { return m.replace(/ /g, '\u00a0'); }));
    range.insertNode(node);
    range.setStartAfter(node); range.collapse(true);
    sel.removeAllRanges(); sel.addRange(range);
    return true;
  }
  function splitParagraph() {
    var target = paragraphForCaret();
    if (!target) return;
    var p = target.p;
    var comp = componentOf(p);
    var fresh = newTextComponent();
    var freshP = fresh.querySelector('p');
    if (target.inside) {
      var sel = window.getSelection();
      var range = sel.getRangeAt(0);
      var tail = document.createRange();
      tail.setStart(range.startContainer, range.startOffset);
      tail.setEnd(p, p.childNodes.length);
      var frag = tail.extractContents();
      if (frag.textContent.length) { freshP.innerHTML = ''; freshP.appendChild(frag); }
      if (!p.textContent.length) p.innerHTML = '<br>';
    }
    main.insertBefore(fresh, comp ? comp.nextSibling : null);
    caretIntoParagraph(freshP, false);
    note('enter');
  }
  function refreshPlaceholders() {
    titlePh.style.display = titleP.textContent.length ? 'none' : '';
    var empty = !main.textContent.trim().length && !main.querySelector('img');
    bodyPh.style.display = empty ? '' : 'none';
    bodyPh.style.top = (main.offsetTop + 14) + 'px';
  }

  titleP.addEventListener('keydown', function (e) { if (e.key === 'Enter') e.preventDefault(); });
  main.addEventListener('keydown', function (e) {
    if (e.key === 'Enter') { e.preventDefault(); splitParagraph(); refreshPlaceholders(); }
  });
  main.addEventListener('beforeinput', function (e) {
    if (e.inputType === 'insertParagraph' || e.inputType === 'insertLineBreak') {
      e.preventDefault(); splitParagraph(); refreshPlaceholders(); return;
    }
    if (e.inputType === 'insertText' && e.data) {
      var t = paragraphForCaret();
      if (t && !t.inside) { e.preventDefault(); insertTextAtCaret(e.data); refreshPlaceholders(); }
    }
  });
  // Text that still lands between components is moved into a paragraph, as the editor's
  // model would do.
  main.addEventListener('input', function () {
    Array.prototype.slice.call(main.childNodes).forEach(function (n) {
      if (n.nodeType === 3 && n.textContent.length) {
        var comp = newTextComponent();
        var p = comp.querySelector('p'); p.innerHTML = '';
        main.insertBefore(comp, n); p.appendChild(n);
        caretIntoParagraph(p, true);
      }
    });
    refreshPlaceholders();
  });
  titleP.addEventListener('input', refreshPlaceholders);
  // A click into the empty space below the last component makes a new paragraph there.
  main.addEventListener('mousedown', function (e) {
    if (e.target !== main) return;
    var last = main.lastElementChild;
    if (last && e.clientY <= last.getBoundingClientRect().bottom) return;
    var p;
    if (last && last.classList.contains('se-text') && !last.textContent.length) p = last.querySelector('p');
    else { var comp = newTextComponent(); main.appendChild(comp); p = comp.querySelector('p'); }
    e.preventDefault();
    main.focus();
    caretIntoParagraph(p, true);
    note('below-click');
  });

  // Formatting: strike-through marks the whole document (a stray click must never reach it).
  document.getElementById('se-strike').addEventListener('click', function () {
    strike = !strike;
    main.style.textDecoration = strike ? 'line-through' : '';
    titleP.style.textDecoration = strike ? 'line-through' : '';
    note('strike:' + strike);
  });

  // Photos.
  function fileInput() {
    var input = document.getElementById('se-image-file');
    if (input) return input;
    input = document.createElement('input');
    input.type = 'file'; input.id = 'se-image-file'; input.accept = 'image/*'; input.multiple = true;
    input.className = 'se-file-input-hidden';
    input.addEventListener('change', function () {
      var files = Array.prototype.slice.call(input.files || []);
      input.value = '';
      if (!files.length) return;
      note('files:' + files.length);
      if (opt.confirm) { pendingFiles = pendingFiles.concat(files); document.getElementById('image-dialog').hidden = false; }
      else insertImages(files);
    });
    document.querySelector('.se-wrap').appendChild(input);
    return input;
  }
  if (!opt.lazyInput) fileInput();
  function insertImages(files) {
    var sel = window.getSelection();
    var anchorComp = null;
    if (sel.rangeCount && main.contains(sel.getRangeAt(0).startContainer)) anchorComp = componentBeforeCaret(sel.getRangeAt(0));
    files.forEach(function (f) {
      var comp = document.createElement('div');
      comp.className = 'se-component se-image';
      comp.innerHTML = '<div class="se-module se-module-image"><img class="se-image-resource"></div>';
      var img = comp.querySelector('img');
      img.setAttribute('data-filename', f.name);
      img.src = URL.createObjectURL(f);
      main.insertBefore(comp, anchorComp ? anchorComp.nextSibling : null);
      anchorComp = comp;
      note('image:' + f.name);
    });
    // The editor keeps the new photo selected: the caret sits right after it, between components.
    if (anchorComp) { var idx = Array.prototype.indexOf.call(main.childNodes, anchorComp); placeCaret(main, idx + 1); }
    refreshPlaceholders();
  }
  document.getElementById('image-confirm').addEventListener('click', function () {
    document.getElementById('image-dialog').hidden = true;
    var files = pendingFiles; pendingFiles = [];
    insertImages(files);
  });
  document.querySelector('button.se-image-toolbar-button').addEventListener('click', function () {
    note('photo-button');
    if (opt.stray) document.getElementById('se-strike').click();
    fileInput().click();
  });

  // Draft pop-up: "확인" brings back an old title and body.
  if (opt.draft) {
    var popup = document.getElementById('draft-popup');
    popup.hidden = false;
    document.getElementById('draft-cancel').addEventListener('click', function () { popup.hidden = true; note('draft-cancel'); });
    document.getElementById('draft-confirm').addEventListener('click', function () {
      popup.hidden = true;
      titleP.textContent = '임시저장 제목';
      main.querySelector('p.se-text-paragraph').textContent = '임시저장 본문';
      refreshPlaceholders();
      note('draft-confirm');
    });
  }

  // What the register button publishes.
  window.__fakeEditor.collect = function () {
    var blocks = [];
    Array.prototype.forEach.call(main.children, function (comp) {
      if (comp.classList.contains('se-image')) {
        var img = comp.querySelector('img');
        blocks.push('img:' + (img ? img.getAttribute('data-filename') : ''));
      } else {
        comp.querySelectorAll('p.se-text-paragraph').forEach(function (p) {
          var t = p.textContent.replace(/\s+/g, ' ').trim();
          if (t.length) blocks.push('p:' + t);
        });
      }
    });
    return { title: titleP.textContent.replace(/\s+/g, ' ').trim(), blocks: blocks, strike: strike };
  };
  refreshPlaceholders();
})();
