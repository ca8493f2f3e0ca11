// The inspector: the node tree of the game at one moment, what a touch at a point would reach,
// node outlines over the picture, and the difference between two moments. One script for both
// places it shows: the page `velvet-play --inspect` writes (every stop of a headless run, all
// data inside the page) and the live panel of the game's web page (`?inspect`).
//
// A moment ("snapshot") is what apps/common/inspect.cpp writes: the nodes in tree order with
// their world transforms, the touch handlers in serving order with the areas where each would
// claim a new touch, and the engine's own answers at sample points. The touch rule below only
// walks those handlers and areas, so it reaches what the engine's router reaches; the page
// checks itself against the engine's answers when it opens.
(function (global) {
  'use strict';
  var DESIGN_W = 768, DESIGN_H = 1024;

  // --- geometry ---------------------------------------------------------------------------
  function apply(m, x, y) { return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]]; }
  function invert(m) {
    var det = m[0] * m[3] - m[1] * m[2];
    if (!det || !isFinite(det)) return null;
    var a = m[3] / det, b = -m[1] / det, c = -m[2] / det, d = m[0] / det;
    return [a, b, c, d, -(a * m[4] + c * m[5]), -(b * m[4] + d * m[5])];
  }
  function inRect(r, p) { return p[0] >= r[0] && p[0] <= r[0] + r[2] && p[1] >= r[1] && p[1] <= r[1] + r[3]; }
  // The four corners of a node's content rectangle in design units, as drawn.
  function corners(n) {
    return [[0, 0], [n.width, 0], [n.width, n.height], [0, n.height]].map(function (c) { return apply(n.m, c[0], c[1]); });
  }

  // --- a snapshot -------------------------------------------------------------------------
  function prepare(snap) {
    if (snap.byId) return snap;
    snap.byId = {};
    snap.byKey = {};
    snap.nodes.forEach(function (n) {
      n.children = [];
      snap.byId[n.id] = n;
      snap.byKey[n.key] = n;
    });
    snap.nodes.forEach(function (n) { if (n.parent >= 0 && snap.byId[n.parent]) snap.byId[n.parent].children.push(n); });
    snap.root = snap.nodes.length ? snap.nodes[0] : null;
    return snap;
  }

  // Every handler a touch beginning at (x, y) would reach, in serving order: the targeted ones
  // that claim it up to the first that swallows it, then every all-touches handler.
  function reach(snap, x, y) {
    var out = [], p = [x, y];
    for (var i = 0; i < snap.handlers.length; ++i) {
      var h = snap.handlers[i];
      if (!h.targeted) {
        out.push({node: h.node === undefined ? -1 : h.node, targeted: false, priority: h.priority, swallows: false});
        continue;
      }
      var hit = null;
      for (var k = 0; k < h.areas.length && !hit; ++k) {
        var a = h.areas[k];
        if (inRect(a.r, apply(a.m, p[0], p[1]))) hit = a;
      }
      if (!hit) continue;
      out.push({node: hit.node, targeted: true, priority: h.priority, swallows: h.swallows});
      if (h.swallows) break;
    }
    return out;
  }

  // The node drawn last whose picture covers (x, y).
  function topmostDrawn(snap, x, y) {
    var best = null;
    snap.nodes.forEach(function (n) {
      if (!n.paints || n.draw < 0 || !n.width || !n.height) return;
      var inv = invert(n.m);
      if (!inv) return;
      var l = apply(inv, x, y);
      if (l[0] >= 0 && l[0] <= n.width && l[1] >= 0 && l[1] <= n.height && (!best || n.draw > best.draw)) best = n;
    });
    return best;
  }

  function brief(n) {
    return n ? {node: n.id, field: n.field || '', type: n.type, picture: n.picture} : {node: -1, field: '', type: '', picture: ''};
  }

  function select(snap, x, y) {
    prepare(snap);
    var chain = reach(snap, x, y);
    var first = chain.length ? snap.byId[chain[0].node] : null;
    var out = brief(first);
    out.x = x;
    out.y = y;
    out.handler = chain.length ? {targeted: chain[0].targeted, priority: chain[0].priority, swallows: chain[0].swallows} : null;
    out.chain = chain.map(function (c) { var b = brief(snap.byId[c.node]); b.targeted = c.targeted; b.priority = c.priority; return b; });
    out.drawn = brief(topmostDrawn(snap, x, y));
    return out;
  }

  // The engine's answers at its sample points against this rule.
  function check(snap) {
    prepare(snap);
    var bad = [];
    (snap.probes || []).forEach(function (p) {
      var c = reach(snap, p[0], p[1]);
      var got = c.length ? c[0].node : -1;
      if (got !== p[2]) bad.push({x: p[0], y: p[1], engine: p[2], page: got});
    });
    return {checked: (snap.probes || []).length, mismatches: bad};
  }

  function round1(v) { return Math.round(v * 10) / 10; }
  function scriptLine(n) {
    if (n.field) return 'tap @' + n.field;
    return 'tap ' + round1(n.box[0] + n.box[2] / 2) + ' ' + round1(n.box[1] + n.box[3] / 2);
  }

  var COMPARED = ['type', 'picture', 'x', 'y', 'z', 'visible', 'enabled', 'opacity', 'color', 'rotation', 'scaleX',
                  'scaleY', 'tag', 'actions', 'parked', 'width', 'height', 'text'];
  function same(a, b) { return JSON.stringify(a) === JSON.stringify(b); }
  // Which nodes appeared, vanished or changed (and which of their properties) from a to b.
  function diff(a, b) {
    prepare(a);
    prepare(b);
    var out = {appeared: [], vanished: [], changed: []};
    b.nodes.forEach(function (n) { if (!a.byKey[n.key]) out.appeared.push(n.key); });
    a.nodes.forEach(function (n) {
      var m = b.byKey[n.key];
      if (!m) { out.vanished.push(n.key); return; }
      var props = [];
      COMPARED.forEach(function (k) {
        if (!same(n[k], m[k])) props.push({name: k, from: n[k] === undefined ? null : n[k], to: m[k] === undefined ? null : m[k]});
      });
      if (props.length) out.changed.push({key: n.key, props: props});
    });
    return out;
  }

  // --- drawing ------------------------------------------------------------------------------
  function el(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A view of one moment over a picture: a canvas of the picture's size on which outlines (and,
  // without a picture, the nodes' boxes as stand-ins) are drawn.
  function Overlay(canvas) {
    this.canvas = canvas;
  }
  Overlay.prototype.toCanvas = function (p) {
    return [p[0] / DESIGN_W * this.canvas.width, (DESIGN_H - p[1]) / DESIGN_H * this.canvas.height];
  };
  Overlay.prototype.toDesign = function (clientX, clientY) {
    var r = this.canvas.getBoundingClientRect();
    return [(clientX - r.left) / r.width * DESIGN_W, DESIGN_H - (clientY - r.top) / r.height * DESIGN_H];
  };
  Overlay.prototype.path = function (ctx, n) {
    var self = this;
    ctx.beginPath();
    corners(n).forEach(function (c, i) {
      var q = self.toCanvas(c);
      if (i) ctx.lineTo(q[0], q[1]); else ctx.moveTo(q[0], q[1]);
    });
    ctx.closePath();
  };
  Overlay.prototype.draw = function (snap, standIns, hover, selected) {
    var ctx = this.canvas.getContext('2d'), self = this;
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (standIns) {
      ctx.fillStyle = '#2a1d30';
      ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
      snap.nodes.slice().filter(function (n) { return n.paints && n.draw >= 0 && n.width && n.height; })
        .sort(function (a, b) { return a.draw - b.draw; }).forEach(function (n) {
          self.path(ctx, n);
          ctx.fillStyle = 'rgba(' + n.color.join(',') + ',' + (0.25 * n.opacity / 255) + ')';
          ctx.fill();
          ctx.strokeStyle = 'rgba(255,255,255,0.35)';
          ctx.lineWidth = 1;
          ctx.stroke();
        });
    }
    [[selected, '#31e981', 3], [hover, '#ff4fa3', 2]].forEach(function (s) {
      if (!s[0]) return;
      var n = s[0];
      ctx.lineWidth = s[2];
      ctx.strokeStyle = s[1];
      if (n.width && n.height) {
        self.path(ctx, n);
        ctx.stroke();
      } else {
        var q = self.toCanvas(apply(n.m, 0, 0));
        ctx.beginPath();
        ctx.moveTo(q[0] - 8, q[1]); ctx.lineTo(q[0] + 8, q[1]);
        ctx.moveTo(q[0], q[1] - 8); ctx.lineTo(q[0], q[1] + 8);
        ctx.stroke();
      }
    });
  };

  // The collapsible tree of one moment. Rows keep their open state by node key across moments.
  function Tree(container, handlers) {
    this.container = container;
    this.handlers = handlers;
    this.open = {};
    this.rows = {};
  }
  Tree.prototype.label = function (n) {
    var s = n.type;
    if (n.field) s += ' @' + n.field;
    if (n.picture) s += ' · ' + n.picture;
    if (n.text) s += ' “' + n.text + '”';
    return s;
  };
  Tree.prototype.render = function (snap, selectedKey) {
    var self = this;
    this.rows = {};
    this.container.textContent = '';
    if (!snap.root) { this.container.appendChild(el('div', 'empty', 'No scene is running.')); return; }
    function add(n, depth, parentEl) {
      var li = el('li');
      var row = el('div', 'row' + (n.shown ? '' : ' hidden') + (n.key === selectedKey ? ' selected' : ''));
      row.style.paddingLeft = (depth * 14 + 4) + 'px';
      row.dataset.node = n.id;
      var toggle = el('span', 'toggle', n.children.length ? (self.isOpen(n, depth) ? '▾' : '▸') : ' ');
      row.appendChild(toggle);
      row.appendChild(el('span', 'label', self.label(n)));
      li.appendChild(row);
      self.rows[n.id] = row;
      row.addEventListener('mouseenter', function () { self.handlers.hover(n); });
      row.addEventListener('mouseleave', function () { self.handlers.hover(null); });
      row.addEventListener('click', function (e) {
        if (e.target === toggle && n.children.length) {
          self.open[n.key] = !self.isOpen(n, depth);
          self.render(snap, selectedKey);
          return;
        }
        self.handlers.select(n);
      });
      if (n.children.length && self.isOpen(n, depth)) {
        var ul = el('ul');
        n.children.forEach(function (k) { add(k, depth + 1, ul); });
        li.appendChild(ul);
      }
      parentEl.appendChild(li);
    }
    var ul = el('ul', 'tree');
    add(snap.root, 0, ul);
    this.container.appendChild(ul);
  };
  Tree.prototype.isOpen = function (n, depth) {
    if (n.key in this.open) return this.open[n.key];
    return depth < 2;
  };
  // Opens every ancestor of n so its row shows.
  Tree.prototype.reveal = function (snap, n) {
    for (var p = snap.byId[n.parent]; p; p = snap.byId[p.parent]) this.open[p.key] = true;
  };

  // Scrolls the tree's own box (not the page) so the row shows.
  function reveal(box, row) {
    var top = row.offsetTop;
    if (top < box.scrollTop || top + row.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = Math.max(0, top - box.clientHeight / 2);
  }

  function fmt(v) { return typeof v === 'number' ? String(Math.round(v * 100) / 100) : String(v); }
  function properties(container, n, extra) {
    container.textContent = '';
    if (!n) { container.appendChild(el('div', 'empty', 'Hover a row or click the picture to see a node.')); return; }
    var rows = [
      ['type', n.type], ['field', n.field || '(none)'], ['picture', n.picture || '(none)'],
      ['position', fmt(n.x) + ', ' + fmt(n.y)],
      ['world box', fmt(n.box[0]) + ', ' + fmt(n.box[1]) + '  ' + fmt(n.box[2]) + ' × ' + fmt(n.box[3])],
      ['size', fmt(n.width) + ' × ' + fmt(n.height)],
      ['scale', fmt(n.scaleX) + ', ' + fmt(n.scaleY)], ['rotation', fmt(n.rotation) + '°'],
      ['opacity', n.opacity], ['colour', 'rgb(' + n.color.join(', ') + ')'],
      ['visible', n.visible + (n.visible && !n.shown ? ' (under a hidden node)' : '')],
      ['enabled', n.enabled], ['z', n.z], ['tag', n.tag], ['running actions', n.actions],
      ['parked', n.parked === undefined ? '(not a parked node)' : n.parked ? 'yes (out of the window)' : 'no (in use)']
    ];
    if (n.text !== undefined) rows.splice(3, 0, ['text', n.text]);
    var table = el('table', 'props');
    rows.forEach(function (r) {
      var tr = el('tr');
      tr.appendChild(el('th', '', r[0]));
      var td = el('td', '', String(r[1]));
      if (r[0] === 'colour') {
        var sw = el('span', 'swatch');
        sw.style.background = 'rgb(' + n.color.join(',') + ')';
        td.prepend(sw);
      }
      tr.appendChild(td);
      table.appendChild(tr);
    });
    container.appendChild(table);
    var line = el('div', 'script-line');
    line.appendChild(el('span', '', 'script: '));
    var code = el('code', 'ready-line', scriptLine(n));
    line.appendChild(code);
    container.appendChild(line);
    if (extra) container.appendChild(extra);
  }

  // --- the page of a headless run -----------------------------------------------------------
  function openPage() {
    var run = JSON.parse(document.getElementById('inspector-run').textContent);
    var snaps = JSON.parse(document.getElementById('inspector-stops').textContent);
    snaps.forEach(prepare);
    var state = {stop: 0, hover: null, selected: null, route: null};

    document.body.textContent = '';
    var header = el('header');
    header.appendChild(el('h1', '', 'Inspector · ' + run.script));
    var note = el('div', 'note');
    if (run.noPictures) note.textContent = 'No screenshots: ' + run.noPictures + '. The pictures are stand-ins drawn from the nodes\' boxes.';
    header.appendChild(note);
    var warn = el('div', 'warn');
    header.appendChild(warn);
    document.body.appendChild(header);

    var timeline = el('nav', 'timeline');
    document.body.appendChild(timeline);
    var main = el('main');
    var left = el('section', 'shot');
    var stage = el('div', 'stage');
    var img = el('img');
    img.alt = '';
    var canvas = el('canvas');
    stage.appendChild(img);
    stage.appendChild(canvas);
    left.appendChild(stage);
    var pick = el('div', 'pick');
    left.appendChild(pick);
    var middle = el('section', 'tree-panel');
    middle.appendChild(el('h2', '', 'Nodes'));
    var treeBox = el('div', 'tree-box');
    middle.appendChild(treeBox);
    var right = el('section', 'side');
    right.appendChild(el('h2', '', 'Node'));
    var props = el('div', 'props-box');
    right.appendChild(props);
    right.appendChild(el('h2', '', 'Script line'));
    var lineBox = el('pre', 'line-box');
    right.appendChild(lineBox);
    right.appendChild(el('h2', '', 'Log'));
    var logBox = el('pre', 'log-box');
    right.appendChild(logBox);
    right.appendChild(el('h2', '', 'Requests'));
    var httpBox = el('div', 'http-box');
    right.appendChild(httpBox);
    main.appendChild(left);
    main.appendChild(middle);
    main.appendChild(right);
    document.body.appendChild(main);

    var diffPanel = el('section', 'diff');
    diffPanel.appendChild(el('h2', '', 'Compare two stops'));
    var selA = el('select'), selB = el('select');
    var diffOut = el('div', 'diff-out');
    var diffBar = el('div', 'diff-bar');
    diffBar.appendChild(selA);
    diffBar.appendChild(el('span', '', ' → '));
    diffBar.appendChild(selB);
    diffPanel.appendChild(diffBar);
    diffPanel.appendChild(diffOut);
    document.body.appendChild(diffPanel);

    var overlay = new Overlay(canvas);
    var tree = new Tree(treeBox, {
      hover: function (n) { state.hover = n; redraw(); if (n) properties(props, n); else properties(props, state.selected); },
      select: function (n) { state.selected = n; state.route = null; showSelection(); }
    });

    function snap() { return snaps[state.stop]; }
    function redraw() { overlay.draw(snap(), !run.stops[state.stop].shot, state.hover, state.selected); }
    function showSelection() {
      var extra = null;
      if (state.route) {
        extra = el('div', 'route');
        var r = state.route;
        var first = r.handler ? (r.handler.targeted ? 'a single-touch handler at priority ' + r.handler.priority +
                    (r.handler.swallows ? ', which swallows it' : '') : 'the scene layer\'s all-touches handler') : 'no handler';
        extra.appendChild(el('div', '', 'A touch at ' + fmt(r.x) + ', ' + fmt(r.y) + ' reaches ' + first + '.'));
        if (r.chain.length > 1) extra.appendChild(el('div', '', 'Then: ' + r.chain.slice(1).map(function (c) { return c.type + (c.field ? ' @' + c.field : ''); }).join(', ')));
        var drawn = el('div', '', 'Drawn on top there: ');
        if (r.drawn.node >= 0) {
          var a = el('a', '', r.drawn.type + (r.drawn.field ? ' @' + r.drawn.field : '') + (r.drawn.picture ? ' · ' + r.drawn.picture : ''));
          a.href = '#';
          a.addEventListener('click', function (e) { e.preventDefault(); state.selected = snap().byId[r.drawn.node]; state.route = null; showSelection(); });
          drawn.appendChild(a);
        } else {
          drawn.appendChild(document.createTextNode('nothing'));
        }
        extra.appendChild(drawn);
      }
      if (state.selected) tree.reveal(snap(), state.selected);
      tree.render(snap(), state.selected ? state.selected.key : null);
      properties(props, state.selected, extra);
      var row = state.selected && tree.rows[state.selected.id];
      if (row) reveal(treeBox, row);
      redraw();
    }

    function show(i) {
      state.stop = Math.max(0, Math.min(snaps.length - 1, i));
      var s = run.stops[state.stop], sn = snap();
      Array.prototype.forEach.call(timeline.children, function (b, k) { b.classList.toggle('current', k === state.stop); });
      if (s.shot) {
        img.src = s.shot;
        img.style.display = '';
        img.onload = function () { canvas.width = img.naturalWidth; canvas.height = img.naturalHeight; redraw(); };
      } else {
        img.removeAttribute('src');
        img.style.display = 'none';
        canvas.width = DESIGN_W / 2;
        canvas.height = DESIGN_H / 2;
      }
      // The same node (by key) stays selected from stop to stop when it is still there.
      if (state.selected) state.selected = sn.byKey[state.selected.key] || null;
      state.hover = null;
      state.route = null;
      lineBox.textContent = s.line > 0 ? s.line + ': ' + (run.lines[s.line - 1] || '') + '\n(' + s.why + ')' : s.why;
      logBox.textContent = run.log.slice(0, sn.log).join('\n') || '(nothing logged yet)';
      logBox.scrollTop = logBox.scrollHeight;
      httpBox.textContent = '';
      if (!sn.http.length) httpBox.appendChild(el('div', 'empty', '(no requests yet)'));
      sn.http.forEach(function (h) {
        httpBox.appendChild(el('div', 'http', h.type + ' ' + h.url + ' [' + h.tag + '] ' + h.outcome + (h.code ? ' ' + h.code : '')));
      });
      pick.textContent = sn.scene + ' · frame ' + sn.frame + ' · ' + fmt(sn.time) + ' s';
      showSelection();
    }

    run.stops.forEach(function (s, i) {
      var b = el('button', '', (i + 1) + '. ' + (s.line > 0 ? 'line ' + s.line + ': ' : '') + s.why);
      b.title = snaps[i].scene + ', frame ' + snaps[i].frame;
      b.addEventListener('click', function () { show(i); });
      timeline.appendChild(b);
      [selA, selB].forEach(function (sel) {
        var o = el('option', '', (i + 1) + '. ' + s.why + ' (' + snaps[i].scene + ')');
        o.value = i;
        sel.appendChild(o);
      });
    });
    selA.value = 0;
    selB.value = String(Math.min(1, snaps.length - 1));
    function showDiff() {
      var d = diff(snaps[+selA.value], snaps[+selB.value]);
      diffOut.textContent = '';
      [['appeared', d.appeared], ['vanished', d.vanished]].forEach(function (g) {
        var h = el('h3', '', g[1].length + ' ' + g[0]);
        diffOut.appendChild(h);
        var ul = el('ul', 'keys ' + g[0]);
        g[1].forEach(function (k) { ul.appendChild(el('li', '', k)); });
        diffOut.appendChild(ul);
      });
      diffOut.appendChild(el('h3', '', d.changed.length + ' changed'));
      var ul = el('ul', 'keys changed');
      d.changed.forEach(function (c) {
        ul.appendChild(el('li', '', c.key + ': ' + c.props.map(function (p) { return p.name + ' ' + JSON.stringify(p.from) + ' → ' + JSON.stringify(p.to); }).join(', ')));
      });
      diffOut.appendChild(ul);
    }
    selA.addEventListener('change', showDiff);
    selB.addEventListener('change', showDiff);

    canvas.addEventListener('click', function (e) {
      var p = overlay.toDesign(e.clientX, e.clientY);
      var r = select(snap(), p[0], p[1]);
      state.route = r;
      state.selected = r.node >= 0 ? snap().byId[r.node] : (r.drawn.node >= 0 ? snap().byId[r.drawn.node] : null);
      var keep = r;
      showSelection();
      state.route = keep;
    });
    canvas.addEventListener('mousemove', function (e) {
      var p = overlay.toDesign(e.clientX, e.clientY);
      canvas.title = Math.round(p[0]) + ', ' + Math.round(p[1]);
    });
    document.addEventListener('keydown', function (e) {
      if (e.target && e.target.tagName === 'SELECT') return;
      if (e.key === 'ArrowRight') show(state.stop + 1);
      if (e.key === 'ArrowLeft') show(state.stop - 1);
    });

    var bad = 0;
    snaps.forEach(function (s) { bad += check(s).mismatches.length; });
    if (bad) warn.textContent = 'This page\'s touch rule disagrees with the engine at ' + bad + ' sample points: clicks may select the wrong node.';

    global.inspector = {
      stops: function () {
        return run.stops.map(function (s, i) {
          return {index: i, why: s.why, line: s.line, scene: snaps[i].scene, frame: snaps[i].frame, screenshot: !!s.shot};
        });
      },
      select: function (i, x, y) {
        if (!(i >= 0 && i < snaps.length)) throw new Error('no stop ' + i);
        return select(snaps[i], x, y);
      },
      show: show,
      current: function () { return state.stop; },
      snapshot: function (i) { return snaps[i === undefined ? state.stop : i]; },
      diff: function (a, b) { return diff(snaps[a], snaps[b]); },
      check: function () {
        return snaps.map(check);
      },
      // The outline drawn for a hovered row, in canvas pixels (tests look at it).
      hoverOutline: function () {
        return state.hover ? corners(state.hover).map(function (c) { return overlay.toCanvas(c); }) : null;
      }
    };
    show(0);
    showDiff();
  }

  // --- the live panel of the web page -----------------------------------------------------------
  // `source()` gives the running game's snapshot; `gameCanvas` is the game's canvas. A toggle
  // makes a tap on the game select the node under it instead of reaching the game.
  function openLive(source, gameCanvas, panel) {
    var state = {hover: null, selected: null, picking: false, frame: -1, snap: null};
    panel.classList.add('inspector-live');
    var bar = el('div', 'live-bar');
    var pickBox = el('label', 'pick-toggle');
    var pickInput = el('input');
    pickInput.type = 'checkbox';
    pickBox.appendChild(pickInput);
    pickBox.appendChild(document.createTextNode(' tap selects'));
    bar.appendChild(pickBox);
    var sceneLine = el('span', 'scene-line');
    bar.appendChild(sceneLine);
    panel.appendChild(bar);
    var treeBox = el('div', 'tree-box');
    panel.appendChild(treeBox);
    var props = el('div', 'props-box');
    panel.appendChild(props);

    // An outline layer over the game canvas, and the catcher of taps while picking.
    var over = el('canvas', 'inspector-over');
    over.style.position = 'fixed';
    over.style.pointerEvents = 'none';
    document.body.appendChild(over);
    var overlay = new Overlay(over);
    function place() {
      var r = gameCanvas.getBoundingClientRect();
      over.style.left = r.left + 'px';
      over.style.top = r.top + 'px';
      over.style.width = r.width + 'px';
      over.style.height = r.height + 'px';
      var w = Math.max(1, Math.round(r.width)), h = Math.max(1, Math.round(r.height));
      if (over.width !== w) over.width = w;
      if (over.height !== h) over.height = h;
    }
    var tree = new Tree(treeBox, {
      hover: function (n) { state.hover = n; redraw(); properties(props, n || state.selected); },
      select: function (n) { state.selected = n; render(); }
    });
    function redraw() { if (state.snap) overlay.draw(state.snap, false, state.hover, state.selected); }
    function render() {
      var s = state.snap;
      if (state.selected) {
        state.selected = s.byKey[state.selected.key] || null;
        if (state.selected) tree.reveal(s, state.selected);
      }
      if (state.hover) state.hover = s.byKey[state.hover.key] || null;
      tree.render(s, state.selected ? state.selected.key : null);
      var row = state.selected && tree.rows[state.selected.id];
      if (row) reveal(treeBox, row);
      properties(props, state.hover || state.selected);
      redraw();
    }
    var lastSig = '';
    function refresh() {
      place();
      var s;
      try { s = source(); } catch (e) { return; }
      if (!s) return;
      prepare(s);
      state.snap = s;
      sceneLine.textContent = s.scene + ' · frame ' + s.frame;
      // The tree is rebuilt only when something in it changed, not on every frame number.
      var sig = JSON.stringify(s.nodes.map(function (n) { return [n.key, n.picture, n.x, n.y, n.visible, n.opacity, n.rotation, n.scaleX, n.scaleY]; }));
      if (sig !== lastSig) { lastSig = sig; render(); } else redraw();
    }
    pickInput.addEventListener('change', function () {
      state.picking = pickInput.checked;
      over.style.pointerEvents = state.picking ? 'auto' : 'none';
      over.style.cursor = state.picking ? 'crosshair' : '';
    });
    over.addEventListener('pointerdown', function (e) {
      if (!state.picking || !state.snap) return;
      e.preventDefault();
      e.stopPropagation();
      var p = overlay.toDesign(e.clientX, e.clientY);
      var r = select(state.snap, p[0], p[1]);
      state.selected = r.node >= 0 ? state.snap.byId[r.node] : (r.drawn.node >= 0 ? state.snap.byId[r.drawn.node] : null);
      state.lastPick = r;
      render();
    });
    window.addEventListener('resize', place);
    var timer = setInterval(refresh, 250);
    refresh();
    return {
      refresh: refresh,
      setPicking: function (on) { pickInput.checked = !!on; pickInput.dispatchEvent(new Event('change')); },
      selected: function () { return state.selected ? brief(state.selected) : null; },
      lastPick: function () { return state.lastPick || null; },
      stop: function () { clearInterval(timer); }
    };
  }

  global.VelvetInspector = {
    openPage: openPage, openLive: openLive, select: select, reach: reach, topmostDrawn: topmostDrawn,
    diff: diff, check: check, prepare: prepare, scriptLine: scriptLine
  };
})(window);
