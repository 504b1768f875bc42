// Article page of the fake cafe: a like toggle and a comment box.
(function () {
  'use strict';
  var id = document.body.getAttribute('data-article');
  var like = document.getElementById('like-button');
  like.addEventListener('click', function (e) {
    e.preventDefault();
    fetch('/__fake/like', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ id: Number(id) }) })
      .then(function (r) { return r.json(); })
      .then(function (res) {
        like.className = 'u_likeit_list_btn _button ' + (res.liked ? 'on' : 'off');
        like.setAttribute('aria-pressed', res.liked ? 'true' : 'false');
        like.querySelector('.u_cnt').textContent = String(res.likes);
      });
  });
  var box = document.getElementById('comment-text');
  document.getElementById('comment-register').addEventListener('click', function (e) {
    e.preventDefault();
    var text = box.value;
    if (!text.trim().length) return;
    fetch('/__fake/comment', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ id: Number(id), text: text }) })
      .then(function () {
        var li = document.createElement('li'); li.className = 'CommentItem'; li.textContent = text;
        document.getElementById('comment-list').appendChild(li);
        box.value = '';
      });
  });
})();
