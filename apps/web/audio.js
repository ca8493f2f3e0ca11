// Web Audio for the game's sound (see audio.h). One AudioContext, made on first use; it starts
// suspended, as browsers allow no sound before a gesture, and is resumed on the first
// pointer, touch or key event. The music and its state are kept here so that a track asked for
// before that gesture starts as soon as it comes, where it should be in its loop: at the start.
mergeInto(LibraryManager.library, {
  $VelvetAudio: {
    ctx: null,
    musicGain: null,
    effectsGain: null,
    music: null,          // {buffer, loop, standIn, source, playing, paused}
    musicVolume: 1,
    effectsVolume: 1,
    effects: [null],      // id -> {buffer}; id 0 is "missing"
    voices: [],           // effect sources playing now
    effectsPaused: false,
    unlocked: false,
    generation: 0,        // a newer track wins over a slower decode of an older one

    context: function() {
      if (VelvetAudio.ctx) return VelvetAudio.ctx;
      var C = window.AudioContext || window.webkitAudioContext;
      if (!C) return null;
      VelvetAudio.ctx = new C();
      VelvetAudio.musicGain = VelvetAudio.ctx.createGain();
      VelvetAudio.musicGain.gain.value = VelvetAudio.musicVolume;
      VelvetAudio.musicGain.connect(VelvetAudio.ctx.destination);
      VelvetAudio.effectsGain = VelvetAudio.ctx.createGain();
      VelvetAudio.effectsGain.gain.value = VelvetAudio.effectsVolume;
      VelvetAudio.effectsGain.connect(VelvetAudio.ctx.destination);
      // Some browsers allow sound at once; the others start the context suspended until the
      // first gesture, which resumes it.
      var gestures = ['pointerdown', 'touchend', 'keydown'];
      // Not every browser reports the change with an event, so the resumed promise is followed too.
      var unlock = function() { VelvetAudio.ctx.resume().then(function() { follow(); }, function() {}); };
      var follow = function() {
        VelvetAudio.unlocked = VelvetAudio.ctx.state === 'running';
        if (!VelvetAudio.unlocked) return;
        gestures.forEach(function(t) { window.removeEventListener(t, unlock, true); });
        VelvetAudio.startMusic();
      };
      VelvetAudio.ctx.onstatechange = follow;
      gestures.forEach(function(t) { window.addEventListener(t, unlock, true); });
      follow();
      Module['audioState'] = VelvetAudio.state;
      return VelvetAudio.ctx;
    },

    // The bytes are copied: the heap may move before the browser has decoded them.
    decode: function(ptr, size, then) {
      var ctx = VelvetAudio.context();
      if (!ctx) return;
      var bytes = HEAPU8.slice(ptr, ptr + size).buffer;
      ctx.decodeAudioData(bytes, then, function() {
        err('audio: a sound could not be decoded');
      });
    },

    startMusic: function() {
      var m = VelvetAudio.music;
      if (!m || !m.buffer || !m.playing || m.paused || m.source || !VelvetAudio.unlocked) return;
      var s = VelvetAudio.ctx.createBufferSource();
      s.buffer = m.buffer;
      s.loop = m.loop;
      s.connect(VelvetAudio.musicGain);
      s.onended = function() { if (m.source === s) m.source = null; };
      // A paused track goes on where it was, not from its start.
      var offset = m.offset < m.buffer.duration ? m.offset : 0;
      s.start(0, offset);
      m.startedAt = VelvetAudio.ctx.currentTime - offset;
      m.source = s;
    },

    stopSource: function(m, keepPlace) {
      if (m && m.source) {
        var s = m.source;
        m.source = null;
        var played = VelvetAudio.ctx.currentTime - m.startedAt;
        m.offset = keepPlace && m.buffer ? (m.loop ? played % m.buffer.duration : played) : 0;
        try { s.stop(); } catch (e) {}
      }
    },

    // What the page and its tests can read.
    state: function() {
      var m = VelvetAudio.music;
      return {
        context: VelvetAudio.ctx ? VelvetAudio.ctx.state : 'none',
        unlocked: VelvetAudio.unlocked,
        music: !!m,
        musicStandIn: !!(m && m.standIn),
        musicDecoded: !!(m && m.buffer),
        musicSeconds: m && m.buffer ? m.buffer.duration : 0,
        musicRate: m && m.buffer ? m.buffer.sampleRate : 0,
        musicFrames: m && m.buffer ? m.buffer.length : 0,
        musicPlaying: !!(m && m.playing && !m.paused),
        musicSounding: !!(m && m.source),
        musicPlace: m && m.source ? VelvetAudio.ctx.currentTime - m.startedAt : (m ? m.offset : 0),
        musicVolume: VelvetAudio.musicVolume,
        effectsVolume: VelvetAudio.effectsVolume,
        effectsPaused: VelvetAudio.effectsPaused
      };
    }
  },

  velvet_audio_music__deps: ['$VelvetAudio'],
  velvet_audio_music: function(ptr, size, loop, standIn) {
    VelvetAudio.stopSource(VelvetAudio.music);
    var m = {buffer: null, loop: !!loop, standIn: !!standIn, source: null, playing: true, paused: false,
             offset: 0, startedAt: 0};
    VelvetAudio.music = m;
    var gen = ++VelvetAudio.generation;
    // No bytes yet: the track's file is still being downloaded (velvet_audio_music_bytes). The
    // context is made all the same, so the first gesture unlocks it.
    if (!size) { VelvetAudio.context(); return; }
    VelvetAudio.decode(ptr, size, function(buffer) {
      if (gen !== VelvetAudio.generation) return;
      m.buffer = buffer;
      VelvetAudio.startMusic();
    });
  },
  // The bytes of the track asked for before its file was in; it keeps its state meanwhile
  // (paused, stopped, its volume) and starts from its beginning if it should be sounding.
  velvet_audio_music_bytes__deps: ['$VelvetAudio'],
  velvet_audio_music_bytes: function(ptr, size, standIn) {
    var m = VelvetAudio.music;
    if (!m || m.buffer) return;
    m.standIn = !!standIn;
    var gen = VelvetAudio.generation;
    VelvetAudio.decode(ptr, size, function(buffer) {
      if (gen !== VelvetAudio.generation) return;
      m.buffer = buffer;
      VelvetAudio.startMusic();
    });
  },
  velvet_audio_music_pause__deps: ['$VelvetAudio'],
  velvet_audio_music_pause: function() {
    var m = VelvetAudio.music;
    if (!m || !m.playing) return;
    m.paused = true;
    VelvetAudio.stopSource(m, true);
  },
  velvet_audio_music_resume__deps: ['$VelvetAudio'],
  velvet_audio_music_resume: function() {
    var m = VelvetAudio.music;
    if (!m || !m.playing) return;
    m.paused = false;
    VelvetAudio.startMusic();
  },
  velvet_audio_music_stop__deps: ['$VelvetAudio'],
  velvet_audio_music_stop: function() {
    var m = VelvetAudio.music;
    if (!m) return;
    m.playing = false;
    VelvetAudio.stopSource(m);
  },
  velvet_audio_music_volume__deps: ['$VelvetAudio'],
  velvet_audio_music_volume: function(v) {
    VelvetAudio.musicVolume = v;
    if (VelvetAudio.musicGain) VelvetAudio.musicGain.gain.value = v;
  },
  velvet_audio_effect_load__deps: ['$VelvetAudio'],
  velvet_audio_effect_load: function(ptr, size) {
    var e = {buffer: null};
    VelvetAudio.effects.push(e);
    VelvetAudio.decode(ptr, size, function(buffer) { e.buffer = buffer; });
    return VelvetAudio.effects.length - 1;
  },
  velvet_audio_effect_play__deps: ['$VelvetAudio'],
  velvet_audio_effect_play: function(id, loop) {
    var e = VelvetAudio.effects[id];
    // An effect not decoded yet, or before the first gesture, is skipped: it would sound late.
    if (!e || !e.buffer || !VelvetAudio.unlocked || VelvetAudio.effectsPaused) return;
    var s = VelvetAudio.ctx.createBufferSource();
    s.buffer = e.buffer;
    s.loop = !!loop;
    s.connect(VelvetAudio.effectsGain);
    s.onended = function() {
      var i = VelvetAudio.voices.indexOf(s);
      if (i >= 0) VelvetAudio.voices.splice(i, 1);
    };
    s.start();
    VelvetAudio.voices.push(s);
  },
  velvet_audio_effects_pause__deps: ['$VelvetAudio'],
  velvet_audio_effects_pause: function() {
    VelvetAudio.effectsPaused = true;
    if (VelvetAudio.effectsGain) VelvetAudio.effectsGain.gain.value = 0;
  },
  velvet_audio_effects_resume__deps: ['$VelvetAudio'],
  velvet_audio_effects_resume: function() {
    VelvetAudio.effectsPaused = false;
    if (VelvetAudio.effectsGain) VelvetAudio.effectsGain.gain.value = VelvetAudio.effectsVolume;
  },
  velvet_audio_effects_stop__deps: ['$VelvetAudio'],
  velvet_audio_effects_stop: function() {
    var v = VelvetAudio.voices;
    VelvetAudio.voices = [];
    v.forEach(function(s) { try { s.stop(); } catch (e) {} });
  },
  velvet_audio_effects_volume__deps: ['$VelvetAudio'],
  velvet_audio_effects_volume: function(v) {
    VelvetAudio.effectsVolume = v;
    if (VelvetAudio.effectsGain && !VelvetAudio.effectsPaused) VelvetAudio.effectsGain.gain.value = v;
  }
});
