// SDL_mixer's channels and music on Web Audio (the calls come from platform/web/mixer.cpp).
// Each channel plays one sound at a time through its own left and right levels, as
// Mix_SetPanning sets them (level / 255 per side, reset when the channel stops, as SDL_mixer
// drops a finished channel's effects). Looping sounds loop their buffer, without a gap. The
// music is decoded by the browser from the file the page fetched, and loops for ever.
// Browsers start audio only after a gesture: the first touch, click or key resumes the
// context (inside the gesture's own handler, as iOS requires); whatever was started before
// it plays from then on. Without Web Audio (or under node, for the unit tests) the channels
// keep the same account of what plays, in silence.
(function () {
  "use strict";
  const q = (Module["quorvane"] = Module["quorvane"] || {});
  let context = null, output = null;
  const buffers = new Map();  // id -> { buffer: AudioBuffer or null, duration: seconds }
  let nextBuffer = 1;
  const channels = [];
  const tracks = new Map();   // id -> { buffer, failed }
  let nextTrack = 1;
  const music = { track: 0, source: null, loop: true, startedAt: 0, offset: 0, paused: false,
                  playing: false, pending: false };

  // The mixer's clock: the context's own (which stands while it is suspended), or the page's.
  function now() {
    return context ? context.currentTime : performance.now() / 1000;
  }

  function unlock() {
    if (!context || context.state === "running") return;
    context.resume().catch(function () {});
    // Older iOS wants a sound started inside the gesture as well.
    const silence = context.createBufferSource();
    silence.buffer = context.createBuffer(1, 1, context.sampleRate);
    silence.connect(context.destination);
    silence.start(0);
  }

  function channel(n) {
    let c = channels[n];
    if (!c) {
      c = channels[n] = { input: null, left: null, right: null, source: null, buffer: 0,
                          loop: false, startedAt: 0, offset: 0, paused: false };
      if (context) {
        const splitter = context.createChannelSplitter(2);
        const merger = context.createChannelMerger(2);
        c.left = context.createGain();
        c.right = context.createGain();
        splitter.connect(c.left, 0);
        splitter.connect(c.right, 1);
        c.left.connect(merger, 0, 0);
        c.right.connect(merger, 0, 1);
        merger.connect(output);
        c.input = splitter;
      }
    }
    return c;
  }

  // Seconds into the sound, at a time it has played from startedAt after offset.
  function position(startedAt, offset, duration, loop) {
    const elapsed = offset + (now() - startedAt);
    return loop && duration > 0 ? elapsed % duration : Math.min(elapsed, duration);
  }

  function startSource(buffer, loop, offset, destination, onEnded) {
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(destination);
    source.onended = onEnded;
    source.start(0, offset);
    return source;
  }

  function stopSource(source) {
    if (!source) return;
    source.onended = null;
    try {
      source.stop();
    } catch (e) {
      // Never started: nothing to stop.
    }
    source.disconnect();
  }

  function setLevels(c, left, right) {
    if (!c.left) return;
    c.left.gain.value = left;
    c.right.gain.value = right;
  }

  function halt(c) {
    stopSource(c.source);
    c.source = null;
    c.buffer = 0;
    c.paused = false;
    setLevels(c, 1, 1);
  }

  function start(c, id, loop, offset) {
    const held = buffers.get(id);
    c.source = null;
    if (context && held.buffer) {
      const source = startSource(held.buffer, loop, offset, c.input, function () {
        if (c.source === source) halt(c);
      });
      c.source = source;
    }
    c.buffer = id;
    c.loop = loop;
    c.startedAt = now();
    c.offset = offset;
    c.paused = false;
  }

  function sounding(c) {
    if (!c || !c.buffer) return false;
    if (c.paused || c.loop) return true;
    const held = buffers.get(c.buffer);
    return !held || c.offset + (now() - c.startedAt) < held.duration;
  }

  function startMusic(offset) {
    const track = tracks.get(music.track);
    if (!track || !track.buffer) return;
    stopSource(music.source);
    music.pending = false;
    const source = startSource(track.buffer, music.loop, offset, output, function () {
      if (music.source !== source) return;
      music.source = null;
      music.playing = false;
    });
    music.source = source;
    music.startedAt = now();
    music.offset = offset;
  }

  q.audio = {
    // 1 with Web Audio, 0 without (the mixer then plays in silence).
    open: function () {
      if (context) return 1;
      const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      if (!Context) return 0;
      try {
        context = new Context({ latencyHint: "interactive", sampleRate: 44100 });
      } catch (e) {
        try {
          context = new Context();
        } catch (e2) {
          return 0;
        }
      }
      output = context.createGain();
      output.connect(context.destination);
      for (const type of ["pointerdown", "pointerup", "touchend", "click", "keydown"]) {
        window.addEventListener(type, unlock, true);
      }
      return 1;
    },
    close: function () {
      for (const c of channels) if (c) halt(c);
      q.audio.haltMusic();
    },
    // Interleaved 16-bit samples in the module's memory become a buffer of their own; a mono
    // sound is played on both sides, as SDL_mixer converts it to stereo.
    buffer: function (samples, frames, count, rate) {
      let buffer = null;
      if (context) {
        buffer = context.createBuffer(2, Math.max(frames, 1), rate);
        const data = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * count);
        const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
        for (let i = 0; i < frames; i++) {
          left[i] = data[i * count] / 32768;
          right[i] = data[i * count + (count > 1 ? 1 : 0)] / 32768;
        }
      }
      const id = nextBuffer++;
      buffers.set(id, { buffer: buffer, duration: frames / rate });
      return id;
    },
    freeBuffer: function (id) {
      for (const c of channels) if (c && c.buffer === id) halt(c);
      buffers.delete(id);
    },
    play: function (n, id, loop) {
      if (!buffers.has(id)) return -1;
      const c = channel(n);
      halt(c);
      start(c, id, !!loop, 0);
      return n;
    },
    levels: function (n, left, right) {
      setLevels(channel(n), left / 255, right / 255);
    },
    halt: function (n) {
      if (channels[n]) halt(channels[n]);
    },
    pause: function (n, pause) {
      const c = channels[n];
      if (!sounding(c)) return;
      if (pause && !c.paused) {
        c.offset = position(c.startedAt, c.offset, buffers.get(c.buffer).duration, c.loop);
        stopSource(c.source);
        c.source = null;
        c.paused = true;
      } else if (!pause && c.paused) {
        start(c, c.buffer, c.loop, c.offset);
      }
    },
    playing: function (n) {
      return sounding(channels[n]) ? 1 : 0;
    },
    paused: function (n) {
      return sounding(channels[n]) && channels[n].paused ? 1 : 0;
    },

    // The music file is read from the page's file system and decoded by the browser; until
    // it is decoded a started track waits, and starts from its beginning once it can.
    loadMusic: function (path) {
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return -1;
      }
      const id = nextTrack++;
      const track = { buffer: null, failed: false };
      tracks.set(id, track);
      if (!context) return id;
      const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      new Promise(function (resolve, reject) {
        const promise = context.decodeAudioData(copy, resolve, reject);
        if (promise && promise.catch) promise.catch(reject);
      }).then(function (buffer) {
        track.buffer = buffer;
        if (music.track === id && music.pending && !music.paused) startMusic(0);
      }, function () {
        track.failed = true;
        console.log("Unable to decode the music " + path);
      });
      return id;
    },
    freeMusic: function (id) {
      if (music.track === id) q.audio.haltMusic();
      tracks.delete(id);
    },
    playMusic: function (id, loops) {
      const track = tracks.get(id);
      if (!track || track.failed) return -1;
      q.audio.haltMusic();
      music.track = id;
      music.loop = loops !== 0;
      music.paused = false;
      music.playing = true;
      music.offset = 0;
      if (track.buffer) startMusic(0);
      else music.pending = true;
      return 0;
    },
    pauseMusic: function (pause) {
      if (!music.playing) return;
      if (pause && !music.paused) {
        const track = tracks.get(music.track);
        if (music.source && track && track.buffer) {
          music.offset = position(music.startedAt, music.offset, track.buffer.duration, music.loop);
        }
        stopSource(music.source);
        music.source = null;
        music.paused = true;
      } else if (!pause && music.paused) {
        music.paused = false;
        const track = tracks.get(music.track);
        if (track && track.buffer) startMusic(music.offset);
        else music.pending = true;
      }
    },
    haltMusic: function () {
      stopSource(music.source);
      music.source = null;
      music.playing = false;
      music.pending = false;
    },
    rewindMusic: function () {
      if (!music.playing) return;
      music.offset = 0;
      if (music.source) startMusic(0);
    },
    // SDL_mixer's answers: paused stays true after a halt until the music plays or resumes;
    // playing is true from the start until a halt (or the end of a track that plays once),
    // paused or not.
    musicPaused: function () {
      return music.paused ? 1 : 0;
    },
    musicPlaying: function () {
      return music.playing ? 1 : 0;
    },

    // For the page's tests: the context's state and what plays.
    state: function () {
      const busy = [];
      for (let n = 0; n < channels.length; n++) {
        if (sounding(channels[n]) && !channels[n].paused) busy.push(n);
      }
      return { context: context ? context.state : "none", time: now(), channels: busy,
               music: music.playing && !music.paused && !!music.source };
    },
    output: function () {
      return { context: context, node: output };
    },
  };
})();
