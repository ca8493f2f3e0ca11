// The page's tools, each switched on by a word of the address:
//   ?record   the session is kept as a velvet-play script (the game's own recorder); a small bar
//             in the margin beside or under the game offers it and the state dump for download
//             (and so do the keys S and D, also where the window leaves no margin)
//   ?inspect  a panel beside the game with the running scene's node tree (web/inspector.js); a
//             toggle makes a tap select the node under it instead of reaching the game
// Without either word this file does nothing. The game's canvas is never covered: the page
// (index.html) keeps the margin asked for in window.velvetPageMargin free of it.
(function () {
  'use strict';
  var query;
  try { query = new URLSearchParams(window.location.search); } catch (e) { return; }
  var record = query.has('record'), inspect = query.has('inspect');
  if (!record && !inspect) return;
  var margin = window.velvetPageMargin = {right: inspect ? 340 : 0, bottom: 0};

  function whenReady(fn) {
    var t = setInterval(function () {
      if (window.velvet && window.velvet.ready && window.Module && window.Module._velvet_web_dump) {
        clearInterval(t);
        fn();
      }
    }, 50);
  }

  function save(name, type, text) {
    var url = URL.createObjectURL(new Blob([text], {type: type}));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }

  if (record) {
    var velvetTools = window.velvetTools = window.velvetTools || {};
    velvetTools.script = function () { return Module.UTF8ToString(Module._velvet_web_script()); };
    velvetTools.saveScript = function () { save('velvet-session.play', 'text/plain', velvetTools.script()); };
    velvetTools.saveDump = function () { save('velvet-dump.json', 'application/json', Module.UTF8ToString(Module._velvet_web_dump())); };
    var bar = document.createElement('div');
    bar.id = 'record-bar';
    bar.style.cssText = 'position:fixed;font:12px sans-serif;color:#c9a9c0;z-index:6;text-align:center;overflow:hidden';
    bar.appendChild(document.createTextNode('recording · download: '));
    [['rec-script', 'session script (S)', 'saveScript'], ['rec-dump', 'state dump (D)', 'saveDump']].forEach(function (l, i) {
      if (i) bar.appendChild(document.createTextNode(' · '));
      var a = document.createElement('a');
      a.id = l[0];
      a.href = '#';
      a.textContent = l[1];
      a.style.color = '#f3d9ef';
      a.addEventListener('click', function (e) { e.preventDefault(); velvetTools[l[2]](); });
      bar.appendChild(a);
    });
    // The bar goes into the letterbox's margin: below the game, or beside it.
    var BAR = 22;
    function placeBar() {
      var c = document.getElementById('canvas').getBoundingClientRect();
      var below = window.innerHeight - c.bottom, beside = window.innerWidth - margin.right - c.right;
      var st = bar.style;
      st.top = st.bottom = st.left = st.right = st.width = st.height = '';
      if (below >= BAR) {
        st.left = '0'; st.right = margin.right + 'px'; st.bottom = '0'; st.height = BAR + 'px'; st.lineHeight = BAR + 'px';
      } else if (beside >= 130) {
        st.left = c.right + 'px'; st.width = beside + 'px'; st.bottom = '4px'; st.lineHeight = '16px';
      } else {
        // A window of the game's own shape has no margin: the game keeps all of it and the
        // keys alone download.
        st.display = 'none';
        return;
      }
      st.display = '';
    }
    window.addEventListener('resize', function () { setTimeout(placeBar, 0); });
    whenReady(function () { document.body.appendChild(bar); placeBar(); });
    window.addEventListener('keydown', function (e) {
      if (e.ctrlKey || e.metaKey || e.altKey || e.repeat || !window.velvet || !window.velvet.ready) return;
      if (e.key === 's' || e.key === 'S') { e.preventDefault(); velvetTools.saveScript(); }
      if (e.key === 'd' || e.key === 'D') { e.preventDefault(); velvetTools.saveDump(); }
    });
  }

  if (inspect) {
    var css = document.createElement('link');
    css.rel = 'stylesheet';
    css.href = 'inspector.css';
    document.head.appendChild(css);
    var js = document.createElement('script');
    js.src = 'inspector.js';
    js.onload = function () {
      whenReady(function () {
        var panel = document.createElement('aside');
        panel.id = 'inspector';
        // Kept beside the game even before (or without) the inspector's style sheet.
        panel.style.cssText = 'position:fixed;right:0;top:0;bottom:0;width:' + margin.right + 'px;overflow:auto;box-sizing:border-box';
        document.body.appendChild(panel);
        var canvas = document.getElementById('canvas');
        (window.velvetTools = window.velvetTools || {}).inspector = VelvetInspector.openLive(function () {
          return JSON.parse(Module.UTF8ToString(Module._velvet_web_inspect()));
        }, canvas, panel);
      });
    };
    document.head.appendChild(js);
  }
})();
