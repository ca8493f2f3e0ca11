// Brings the game into the page: the engine, then the title's pack, and once the title is drawn
// every other pack in the background, in the order a player is likely to need them (the chosen
// girl's first, the scene being entered before anything else). Each file is checked against the
// size and SHA-256 the build wrote into the page (window.velvetBuild) and fetched again when it
// arrives damaged; a pack that cannot be had is reported by name with its pictures, and the game
// shows those as missing pictures. The engine or the title's pack not arriving whole means the
// game cannot run here, and the page says why.
(function () {
  'use strict';
  var build = window.velvetBuild;
  var Module = window.Module;
  var velvet = window.velvet;
  if (!build || !Module) return;

  var ATTEMPTS = 3;           // per file, before it is given up
  var RETRY_DELAYS = [400, 1500];
  var loading = document.getElementById('loading');
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');

  function fail(why) { Module.onGame('failed', why); }
  function note(text) { Module.onGame('note', text); }

  // ---- checking what arrived ------------------------------------------------------------------
  function hex(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; ++i) s += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return s;
  }
  // SHA-256 where the browser has no crypto.subtle (a page served over plain http from a host
  // other than this machine).
  var K = [0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1,
    0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d,
    0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3,
    0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3,
    0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb,
    0xbef9a3f7, 0xc67178f2];
  function sha256Plain(data) {
    var h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
    var n = data.length, total = ((n + 9 + 63) >> 6) << 6;
    var m = new Uint8Array(total);
    m.set(data);
    m[n] = 0x80;
    var bits = n * 8;
    for (var i = 0; i < 8; ++i) m[total - 1 - i] = Math.floor(bits / Math.pow(2, 8 * i)) & 0xff;
    var w = new Int32Array(64);
    for (var off = 0; off < total; off += 64) {
      for (var t = 0; t < 16; ++t)
        w[t] = (m[off + 4 * t] << 24) | (m[off + 4 * t + 1] << 16) | (m[off + 4 * t + 2] << 8) | m[off + 4 * t + 3];
      for (t = 16; t < 64; ++t) {
        var a = w[t - 15], b = w[t - 2];
        var s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
        var s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
        w[t] = (w[t - 16] + s0 + w[t - 7] + s1) | 0;
      }
      var A = h[0], B = h[1], C = h[2], D = h[3], E = h[4], F = h[5], G = h[6], H = h[7];
      for (t = 0; t < 64; ++t) {
        var S1 = ((E >>> 6) | (E << 26)) ^ ((E >>> 11) | (E << 21)) ^ ((E >>> 25) | (E << 7));
        var t1 = (H + S1 + ((E & F) ^ (~E & G)) + K[t] + w[t]) | 0;
        var S0 = ((A >>> 2) | (A << 30)) ^ ((A >>> 13) | (A << 19)) ^ ((A >>> 22) | (A << 10));
        var t2 = (S0 + ((A & B) ^ (A & C) ^ (B & C))) | 0;
        H = G; G = F; F = E; E = (D + t1) | 0; D = C; C = B; B = A; A = (t1 + t2) | 0;
      }
      h[0] = (h[0] + A) | 0; h[1] = (h[1] + B) | 0; h[2] = (h[2] + C) | 0; h[3] = (h[3] + D) | 0;
      h[4] = (h[4] + E) | 0; h[5] = (h[5] + F) | 0; h[6] = (h[6] + G) | 0; h[7] = (h[7] + H) | 0;
    }
    var out = new Uint8Array(32);
    for (i = 0; i < 8; ++i) for (var j = 0; j < 4; ++j) out[4 * i + j] = (h[i] >>> (24 - 8 * j)) & 0xff;
    return out;
  }
  function sha256(buffer) {
    if (window.crypto && crypto.subtle && crypto.subtle.digest)
      return crypto.subtle.digest('SHA-256', buffer).then(function (d) { return hex(new Uint8Array(d)); });
    return Promise.resolve(hex(sha256Plain(new Uint8Array(buffer))));
  }

  // The bytes of `file` ({url, size, sha256}), read with progress (bytes so far), checked; fetched
  // again (past any cache) when it does not arrive, or arrives short, long or damaged. `signal`
  // stops it (an aborted fetch is not an attempt).
  function fetchChecked(file, onBytes, signal) {
    var attempt = 0;
    function once() {
      var url = file.url + (attempt > 0 ? '?attempt=' + attempt : '');
      return fetch(url, { cache: attempt > 0 ? 'reload' : 'default', signal: signal }).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        if (!r.body || !r.body.getReader) return r.arrayBuffer();
        var reader = r.body.getReader(), parts = [], got = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) {
              var all = new Uint8Array(got), at = 0;
              parts.forEach(function (p) { all.set(p, at); at += p.length; });
              return all.buffer;
            }
            parts.push(step.value);
            got += step.value.length;
            // More than it should be is damaged already; no need to read on.
            if (got > file.size) throw new Error('more than its ' + file.size + ' bytes');
            if (onBytes) onBytes(got);
            return pump();
          });
        }
        return pump();
      }).then(function (buffer) {
        if (buffer.byteLength !== file.size)
          throw new Error(buffer.byteLength + ' bytes instead of ' + file.size);
        return sha256(buffer).then(function (digest) {
          if (digest !== file.sha256) throw new Error('its content is damaged (SHA-256 ' + digest.slice(0, 12) + '…, not ' + file.sha256.slice(0, 12) + '…)');
          return buffer;
        });
      }).catch(function (e) {
        if (signal && signal.aborted) throw e;
        var why = e && e.message ? e.message : String(e);
        if (++attempt >= ATTEMPTS) throw new Error(why);
        return new Promise(function (done) { setTimeout(done, RETRY_DELAYS[attempt - 1] || 2000); }).then(once);
      });
    }
    return once();
  }

  // ---- packs -------------------------------------------------------------------------------------------
  var packs = build.packs.map(function (p, i) {
    return { info: p, order: i, state: 'queued', bytes: 0, buffer: null, abort: null, first: build.first.indexOf(p.name) >= 0 };
  });
  var byName = {};
  var awaited = {};   // picture name -> its pack, until it is written or given up
  packs.forEach(function (p) {
    byName[p.info.name] = p;
    if (!p.first) p.info.files.forEach(function (f) { if (f[0].indexOf('/drawn/') === 0) awaited[f[0].slice(7)] = p; });
  });
  // What the page's tests and benchmarks read.
  velvet.packs = function () {
    return packs.map(function (p) { return { name: p.info.name, state: p.state, bytes: p.bytes, size: p.info.size }; });
  };
  velvet.waits = [];

  function writePack(p, buffer) {
    var FS = Module.FS;
    p.info.files.forEach(function (f) {
      var dir = f[0].slice(0, f[0].lastIndexOf('/'));
      FS.mkdirTree(dir);
      FS.writeFile(f[0], new Uint8Array(buffer, f[1], f[2]));
    });
  }
  function pictureNames(p) {
    return p.info.files.filter(function (f) { return f[0].indexOf('/drawn/') === 0; }).map(function (f) { return f[0].slice(7); });
  }
  function settle(p) {
    pictureNames(p).forEach(function (name) {
      delete awaited[name];
      Module.ccall('velvet_web_picture_settled', null, ['string'], [name]);
    });
  }

  // The first packs are fetched at once, beside the engine; the game starts when both are in.
  var firstPacks = packs.filter(function (p) { return p.first; });
  var firstBytes = 0, firstTotal = build.engine.wasm.size;
  firstPacks.forEach(function (p) { firstTotal += p.info.size; });
  var counted = {};
  function startProgress(key) {
    return function (n) {
      firstBytes += n - (counted[key] || 0);
      counted[key] = n;
      fill.style.width = Math.min(100, Math.round(100 * firstBytes / firstTotal)) + '%';
    };
  }
  var firstReady = Promise.all(firstPacks.map(function (p) {
    p.state = 'loading';
    return fetchChecked(p.info, startProgress(p.info.name)).then(function (buffer) {
      p.buffer = buffer;
      p.bytes = buffer.byteLength;
      return p;
    }, function (e) {
      p.state = 'failed';
      throw new Error('its pictures (' + p.info.url + ') could not be downloaded whole: ' + e.message);
    });
  }));
  var wasmBytes = fetchChecked(build.engine.wasm, startProgress('wasm')).catch(function (e) {
    throw new Error('the engine (' + build.engine.wasm.url + ') could not be downloaded whole: ' + e.message);
  });
  // Nothing unhandled while the engine is still on its way.
  firstReady.catch(function () {});
  wasmBytes.catch(function () {});

  Module.locateFile = function (name) { return /\.wasm$/.test(name) ? build.engine.wasm.url : name; };
  Module.instantiateWasm = function (imports, done) {
    wasmBytes.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (r) { done(r.instance, r.module); }, function (e) { fail(e.message || String(e)); });
    return {};
  };
  Module.preRun = (Module.preRun || []).concat([function () {
    Module.addRunDependency('velvet-first-pictures');
    firstReady.then(function (list) {
      list.forEach(function (p) {
        writePack(p, p.buffer);
        p.buffer = null;
        p.state = 'done';
      });
      Module.removeRunDependency('velvet-first-pictures');
    }, function (e) { fail(e.message); });
  }]);

  // ---- the rest, in the background -------------------------------------------------------------------
  var girl = 0, scene = '', wanted = [], running = null, started = false;
  // Smaller is sooner: what the waiting scene shows, then the scene being entered, then the chosen
  // girl's and the common pictures in the order of the scenes, then the other girls'.
  function rank(p) {
    var girls = p.info.girls, mine = !girls || girls.indexOf(girl) >= 0;
    if (wanted.indexOf(p) >= 0) return 0;
    if (p.info.scene === scene && mine) return 1;
    return (girl && !mine ? 3 : 2);
  }
  function next() {
    var best = null;
    packs.forEach(function (p) {
      if (p.state !== 'queued') return;
      if (!best || rank(p) < rank(best) || (rank(p) === rank(best) && p.order < best.order)) best = p;
    });
    return best;
  }
  function pump() {
    if (!started) return;
    var p = next();
    // A pack the scene waits for goes before one that is only coming in early.
    if (running && p && rank(p) === 0 && rank(running) > 0 && running.abort) {
      running.abort.abort();
      return;  // its failure handler puts it back and pumps again
    }
    if (running || !p) return;
    running = p;
    p.state = 'loading';
    p.abort = window.AbortController ? new AbortController() : null;
    fetchChecked(p.info, function (n) { p.bytes = n; showWait(); }, p.abort && p.abort.signal).then(function (buffer) {
      writePack(p, buffer);
      p.state = 'done';
      p.bytes = buffer.byteLength;
      settle(p);
    }, function (e) {
      if (p.abort && p.abort.signal.aborted) {
        p.state = 'queued';
        p.bytes = 0;
        return;
      }
      p.state = 'failed';
      note('pictures of ' + p.info.name + ' could not be downloaded (' + e.message + '): ' + pictureNames(p).join(', '));
      settle(p);
    }).then(function () {
      p.abort = null;
      running = null;
      keep(p);
      pump();
    });
  }

  function showWait() {
    if (!wanted.length) return;
    var got = 0, total = 0;
    wanted.forEach(function (p) { got += p.state === 'done' ? p.info.size : p.bytes; total += p.info.size; });
    fill.style.width = (total ? Math.min(100, Math.round(100 * got / total)) : 0) + '%';
  }

  // ---- the service worker: what was loaded stays for the next visit ----------------------------------
  var kept = [];
  function keep(p) {
    if (p.state !== 'done') return;
    kept.push(p.info.url);
    if (navigator.serviceWorker && navigator.serviceWorker.controller)
      navigator.serviceWorker.controller.postMessage({ keep: [p.info.url] });
  }
  function registerWorker() {
    if (!build.serviceWorker || !navigator.serviceWorker || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (reg) {
      // What was fetched before the worker was in charge.
      if (reg.active) reg.active.postMessage({ keep: kept.slice() });
    }).catch(function (e) { note('no offline copy: ' + (e && e.message || e)); });
  }
  firstReady.then(function (list) { list.forEach(function (p) { kept.push(p.info.url); }); }, function () {});

  // ---- what the game tells --------------------------------------------------------------------------
  var pageOnGame = Module.onGame;
  Module.onGame = function (what, text) {
    switch (what) {
      case 'ready':
        velvet.readyAt = performance.now();  // for the page-load benchmark
        started = true;
        pump();
        registerWorker();
        break;
      case 'scene':
        scene = text;
        pump();
        break;
      case 'girl':
        girl = +text;
        pump();
        break;
      case 'waiting':
        var names = text ? text.split('\n') : [];
        wanted = [];
        names.forEach(function (n) {
          var p = awaited[n];
          if (p && wanted.indexOf(p) < 0) wanted.push(p);
        });
        if (names.length) {
          velvet.waits.push({ scene: scene, pictures: names.length });
          statusText.textContent = 'Loading…';
          loading.className = 'over';
          loading.style.display = '';
          showWait();
          pump();
        } else if (!velvet.failed) {
          loading.style.display = 'none';
          loading.className = '';
        }
        return;  // the page's own handler knows nothing of waiting
    }
    pageOnGame(what, text);
  };
  // Asked by the game for every picture it loads that is not in the file system.
  Module.velvetLoader = { awaits: function (name) { return Object.prototype.hasOwnProperty.call(awaited, name); } };

  var script = document.createElement('script');
  script.src = build.engine.js.url;
  script.integrity = build.engine.js.integrity;
  script.async = true;
  script.onerror = function () { fail('the engine (' + build.engine.js.url + ') could not be loaded whole'); };
  document.body.appendChild(script);
})();
