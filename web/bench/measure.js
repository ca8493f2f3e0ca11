// The frame rate of a bunnymark page: once the page calls benchReady(), a warm-up of at least
// `warmup` ms and `frames` frames, then the display refreshes the page gets in a timed window of
// at least `window` ms and `frames` frames (the browser runs uncapped in the benchmark, so that
// is as many frames as the page can make). The result lands in window.benchResult.
(function () {
  'use strict';
  var q = new URLSearchParams(window.location.search);
  var warmup = +(q.get('warmup') || 1000), window_ = +(q.get('window') || 3000), least = +(q.get('frames') || 10);
  window.benchResult = null;
  window.benchReady = function (info) {
    var t0 = performance.now(), start = 0, frames = 0;
    function tick(now) {
      if (!start) {
        // The first frames compile shaders and upload pictures: they are not the steady state.
        if (++frames >= least && now - t0 >= warmup) { start = now; frames = 0; }
      } else {
        ++frames;
        if (now - start >= window_ && frames >= least) {
          var seconds = (now - start) / 1000;
          window.benchResult = Object.assign({ fps: frames / seconds, frames: frames, seconds: seconds }, info || {});
          return;
        }
      }
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  };
})();
