// The page around the game: it checks the browser, takes the one-tab lock, reads the saved game from
// IndexedDB, loads the fonts and the WebAssembly game, then drives a frame on every animation frame and
// draws the game's triangle batches with WebGL. Everything the game asks of the browser (textures,
// text labels, sounds, saving) is `Module.hl` below.
'use strict';

(() => {
  const canvas = document.getElementById('game');
  const messageBox = document.getElementById('message');
  const noticeBox = document.getElementById('notice');
  const DB_NAME = 'hybridlab';
  const DB_STORE = 'prefs';
  const LOCK_NAME = 'hybridlab-game';
  const TEXT_FONT = '"DejaVu Sans"';
  const EMOJI_FONT = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
  const MAX_LABEL = 4096;

  const timings = { pageStart: performance.now(), firstFrame: -1 };
  window.hybridlab = { timings, ready: false, error: null };

  // The page's own words, in the language the game starts in: Turkish where the browser asks for it
  // (the first of navigator.languages the game has phrases for), else English.
  const PAGE_PHRASES = {
    en: {
      loading: 'Loading the lab…',
      couldNotLoad: 'The game could not load: ',
      scriptMissing: 'hybridlab.js is missing. Check the connection and reload.',
      stopped: 'The game stopped: ',
      alreadyOpen: 'hybridlab is already open in another tab or window. Close it to play here.',
      keepsNothing: 'This browser keeps nothing for this page: you can play, but progress will not be saved.',
      saveRefused: 'The browser refused to save (storage full or not allowed): progress may not be kept.',
      noWebGl: 'This browser cannot draw the game (no WebGL 2).',
      cannotDraw: 'This browser cannot draw the game: ',
      noWasm: 'This browser cannot run the game: it has no WebAssembly.',
    },
    tr: {
      loading: 'Laboratuvar yükleniyor…',
      couldNotLoad: 'Oyun yüklenemedi: ',
      scriptMissing: 'hybridlab.js bulunamadı. Bağlantıyı denetleyip sayfayı yenileyin.',
      stopped: 'Oyun durdu: ',
      alreadyOpen: 'hybridlab başka bir sekmede ya da pencerede zaten açık. Burada oynamak için onu kapatın.',
      keepsNothing: 'Bu tarayıcı bu sayfa için hiçbir şey saklamıyor: oynayabilirsiniz, ancak ilerlemeniz kaydedilmeyecek.',
      saveRefused: 'Tarayıcı kaydetmeyi reddetti (depolama dolu ya da izin yok): ilerlemeniz korunmayabilir.',
      noWebGl: 'Bu tarayıcı oyunu çizemiyor (WebGL 2 yok).',
      cannotDraw: 'Bu tarayıcı oyunu çizemiyor: ',
      noWasm: 'Bu tarayıcı oyunu çalıştıramıyor: WebAssembly desteği yok.',
    },
  };
  const browserLanguages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                             : [navigator.language || ''];
  // "tr" of "tr-TR": the letters before the first non-letter, lower case, as the game reads a tag.
  const languageSubtag = (tag) => (/^[A-Za-z]*/.exec(String(tag))[0]).toLowerCase();
  const pageLanguage = browserLanguages.map(languageSubtag).find((code) => code in PAGE_PHRASES) || 'en';
  const say = (key) => PAGE_PHRASES[pageLanguage][key];
  document.documentElement.lang = pageLanguage;

  function message(text) {
    messageBox.textContent = text;
    messageBox.hidden = !text;
  }
  let noticeShown = false;
  function noticeOnce(text) {
    if (noticeShown) return;
    noticeShown = true;
    noticeBox.textContent = text;
    noticeBox.hidden = false;
    setTimeout(() => { noticeBox.hidden = true; }, 8000);
  }
  function fail(text) {
    window.hybridlab.error = text;
    message(text);
  }

  // ---------------------------------------------------------------------------------------------
  // The saved game: every value read before the game starts, each flush written as one transaction.

  // A flush can be cut short when the page goes away (a reload, a closed tab) before IndexedDB has
  // committed it. So each flush is also written at once to a journal in localStorage, which holds
  // every change not yet committed; the next start applies it over what IndexedDB read, in one
  // transaction, and drops it once that has committed.
  const JOURNAL = 'hybridlab-uncommitted';
  const journal = {
    read() {
      try {
        const text = localStorage.getItem(JOURNAL);
        const value = text ? JSON.parse(text) : null;
        return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
      } catch (e) {
        return null;
      }
    },
    add(changes) {
      try { localStorage.setItem(JOURNAL, JSON.stringify(Object.assign(this.read() || {}, changes))); } catch (e) { /* none kept */ }
    },
    clear() { try { localStorage.removeItem(JOURNAL); } catch (e) { /* nothing to clear */ } },
  };

  const store = {
    db: null,
    values: {},
    retry: {},     // changes of a flush whose transaction failed: written again with the next one
    inFlight: 0,   // transactions not yet committed
    open() {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open(DB_NAME, 1);
        } catch (e) {
          resolve(false);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE);
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(false);
        request.onsuccess = () => {
          const db = request.result;
          const values = {};
          try {
            const tx = db.transaction(DB_STORE, 'readonly');
            const cursor = tx.objectStore(DB_STORE).openCursor();
            cursor.onsuccess = () => {
              const c = cursor.result;
              if (!c) return;
              if (typeof c.key === 'string') values[c.key] = c.value;
              c.continue();
            };
            tx.oncomplete = () => {
              this.db = db;
              this.values = values;
              const uncommitted = journal.read();
              if (uncommitted) {
                for (const [key, value] of Object.entries(uncommitted)) {
                  if (value === null) delete values[key];
                  else values[key] = value;
                }
                this.commit(uncommitted);
              }
              resolve(true);
            };
            tx.onerror = () => resolve(false);
          } catch (e) {
            resolve(false);
          }
        };
      });
    },
    write(json) {
      if (!this.db) {
        noticeOnce(say('keepsNothing'));
        return false;
      }
      const changes = Object.assign({}, this.retry, JSON.parse(json));
      this.retry = {};
      // What a game started again in this page reads (an imported save): every value written so far.
      for (const [key, value] of Object.entries(changes)) {
        if (value === null) delete this.values[key];
        else this.values[key] = value;
      }
      journal.add(changes);
      this.commit(changes);
      return true;
    },
    // One flush as one transaction: all of it or, when it fails, none (the previous save stays whole).
    commit(changes) {
      let tx;
      try {
        tx = this.db.transaction(DB_STORE, 'readwrite', { durability: 'strict' });
        const os = tx.objectStore(DB_STORE);
        for (const [key, value] of Object.entries(changes)) {
          if (value === null) os.delete(key);
          else os.put(value, key);
        }
      } catch (e) {
        // A put refused midway (storage full): what was already put in this transaction must not
        // commit without the rest.
        if (tx) try { tx.abort(); } catch (ignored) { /* already finished */ }
        this.failed(changes);
        return;
      }
      this.inFlight++;
      tx.oncomplete = () => { if (--this.inFlight === 0 && !Object.keys(this.retry).length) journal.clear(); };
      tx.onabort = tx.onerror = () => { this.inFlight--; this.failed(changes); };
    },
    failed(changes) {
      // These changes go again with the next flush; the journal keeps them meanwhile.
      this.retry = Object.assign(changes, this.retry);
      noticeOnce(say('saveRefused'));
    },
  };

  // ---------------------------------------------------------------------------------------------
  // Drawing: WebGL 2, one vertex array and one index array a frame, a draw call a batch.

  let gl = null, program = null, vbo = null, ibo = null, sizeUniform = null;
  const textures = new Map();  // the game's texture id -> WebGLTexture; 0 is plain white

  function startGl() {
    // The drawing buffer is kept from frame to frame: a frame draws again only where it changed.
    gl = canvas.getContext('webgl2', { alpha: false, antialias: false, premultipliedAlpha: false, preserveDrawingBuffer: true });
    if (!gl) return false;
    const compile = (type, source) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
      return s;
    };
    program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, `#version 300 es
      uniform vec2 size;
      in vec2 position; in vec2 uv; in vec4 color;
      out vec2 vUv; out vec4 vColor;
      void main() {
        vUv = uv; vColor = color;
        gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, 0.0, 1.0);
      }`));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `#version 300 es
      precision mediump float;
      uniform sampler2D picture;
      in vec2 vUv; in vec4 vColor;
      out vec4 outColor;
      void main() { outColor = texture(picture, vUv) * vColor; }`));
    gl.bindAttribLocation(program, 0, 'position');
    gl.bindAttribLocation(program, 1, 'uv');
    gl.bindAttribLocation(program, 2, 'color');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    sizeUniform = gl.getUniformLocation(program, 'size');
    vbo = gl.createBuffer();
    ibo = gl.createBuffer();
    const vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ibo);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    setTexture(0, 1, 1, new Uint8Array([255, 255, 255, 255]));
    return true;
  }

  function setTexture(id, w, h, pixels) {
    let t = textures.get(id);
    if (!t) {
      t = gl.createTexture();
      textures.set(id, t);
    }
    gl.bindTexture(gl.TEXTURE_2D, t);
    if (pixels instanceof Uint8Array) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  }

  // The game's drawings: the browser decodes the SVG text as an image, which is painted at the size the
  // game asked for and becomes a texture. Decoding takes its own time; the game asks for the state.
  const svgStates = new Map();  // texture id -> 1 decoded, -1 failed (absent while decoding)
  function decodeSvg(id, text, w, h) {
    // A data address: the page's content policy takes images from the page itself and from data.
    const url = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
    const image = new Image(w, h);
    const done = (state) => svgStates.set(id, state);
    image.onload = () => {
      const paint = document.createElement('canvas');
      paint.width = w;
      paint.height = h;
      paint.getContext('2d').drawImage(image, 0, 0, w, h);
      setTexture(id, w, h, paint);
      done(1);
    };
    image.onerror = () => done(-1);
    image.src = url;
  }

  // The frame's changed areas (x, y, width, height from the top left, drawable pixels), or the whole
  // canvas when the game asks for it.
  function changedAreas(M, w, h) {
    const count = M._hl_changed_area_count();
    if (count < 0) return [[0, 0, w, h]];
    const at = M._hl_changed_areas() >> 2, areas = [];
    for (let i = 0; i < count; ++i) areas.push(Array.from(M.HEAP32.subarray(at + i * 4, at + i * 4 + 4)));
    return areas;
  }

  function drawBatches(M) {
    const w = canvas.width, h = canvas.height;
    gl.viewport(0, 0, w, h);
    gl.uniform2f(sizeUniform, w, h);
    const heap = M.HEAPU8;
    const vertices = M._hl_vertices(), vertexCount = M._hl_vertex_count();
    const indices = M._hl_indices(), indexCount = M._hl_index_count();
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    gl.bufferData(gl.ARRAY_BUFFER, heap.subarray(vertices, vertices + vertexCount * 20), gl.STREAM_DRAW);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ibo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, heap.subarray(indices, indices + indexCount * 4), gl.STREAM_DRAW);
    const batches = new Int32Array(heap.buffer, M._hl_batches(), M._hl_batch_count() * 8);
    gl.enable(gl.SCISSOR_TEST);
    gl.clearColor(0, 0, 0, 1);
    // Each changed area is cleared and drawn again by the batches that reach into it, each cut to
    // its own clip within the area.
    for (const [ax, ay, aw, ah] of changedAreas(M, w, h)) {
      gl.scissor(ax, h - ay - ah, aw, ah);
      gl.clear(gl.COLOR_BUFFER_BIT);
      for (let i = 0; i < batches.length; i += 8) {
        const [texture, blend, cx, cy, cw, ch, first, count] = batches.subarray(i, i + 8);
        const x0 = Math.max(cx, ax), y0 = Math.max(cy, ay);
        const x1 = Math.min(cx + cw, ax + aw), y1 = Math.min(cy + ch, ay + ah);
        if (x1 <= x0 || y1 <= y0 || count <= 0) continue;
        gl.scissor(x0, h - y1, x1 - x0, y1 - y0);
        if (blend === 0) gl.disable(gl.BLEND);
        else {
          gl.enable(gl.BLEND);
          if (blend === 1) gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
          else gl.blendFunc(gl.SRC_ALPHA, gl.ONE);
        }
        gl.bindTexture(gl.TEXTURE_2D, textures.get(texture >>> 0) || textures.get(0));
        gl.drawElements(gl.TRIANGLES, count, gl.UNSIGNED_INT, first * 4);
      }
    }
  }

  // ---------------------------------------------------------------------------------------------
  // Text: labels laid out as the window lays them out (lines, then words wrapped to the width), white
  // ink for the text and the emoji in their own colours on a second picture.

  const scratch = document.createElement('canvas');
  const scratchCtx = scratch.getContext('2d', { willReadFrequently: true });
  const measureCtx = document.createElement('canvas').getContext('2d');

  function isEmoji(cp, next) {
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
    return cp >= 0x2190 && cp <= 0x2BFF && next === 0xFE0F;
  }
  function isJoiner(cp) { return cp === 0x200D || cp === 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF); }
  function emojiRuns(text) {
    const cps = Array.from(text);
    const runs = [];
    for (let i = 0; i < cps.length; ++i) {
      const cp = cps[i].codePointAt(0);
      const next = i + 1 < cps.length ? cps[i + 1].codePointAt(0) : 0;
      let emoji = isEmoji(cp, next);
      if (isJoiner(cp) && runs.length) emoji = runs[runs.length - 1].emoji;
      if (!runs.length || runs[runs.length - 1].emoji !== emoji) runs.push({ emoji, text: '' });
      if (!(emoji && cp === 0xFE0F)) runs[runs.length - 1].text += cps[i];
    }
    return runs;
  }
  function fontMetrics(size) {
    // DejaVu Sans: ascent 0.928 and descent 0.236 of the size; a line is their sum.
    const ascent = Math.round(size * 0.928);
    return { ascent, lineSkip: ascent + Math.round(size * 0.236) };
  }
  function textFont(size, bold) { return `${bold ? 'bold ' : ''}${size}px ${TEXT_FONT}`; }

  function layoutLabel(text, size, bold, wrap) {
    const m = fontMetrics(size);
    const emojiSize = Math.max(1, Math.round(m.lineSkip * 0.9));
    const runWidth = (r) => {
      measureCtx.font = r.emoji ? `${emojiSize}px ${EMOJI_FONT}` : textFont(size, bold);
      return Math.round(measureCtx.measureText(r.text).width);
    };
    const lineWidth = (line) => emojiRuns(line).reduce((w, r) => w + runWidth(r), 0);
    const lines = [];
    for (const paragraph of text.split('\n')) {
      if (wrap <= 0) { lines.push(paragraph); continue; }
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tryLine = line === '' ? word : line + ' ' + word;
        if (line !== '' && lineWidth(tryLine) > wrap) { lines.push(line); line = word; }
        else line = tryLine;
      }
      lines.push(line);
    }
    const widths = lines.map(lineWidth);
    const width = Math.min(Math.max(1, ...widths), MAX_LABEL);
    const height = Math.min(Math.max(1, m.lineSkip * lines.length), MAX_LABEL);
    return { m, emojiSize, lines, widths, width, height, runWidth };
  }

  function drawLabel(layout, size, bold, align, emoji) {
    const { m, emojiSize, lines, widths, width, height, runWidth } = layout;
    scratch.width = width;
    scratch.height = height;
    const ctx = scratchCtx;
    ctx.clearRect(0, 0, width, height);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    let any = false;
    lines.forEach((line, i) => {
      let x = align === 0 ? 0 : align === 1 ? Math.floor((width - widths[i]) / 2) : width - widths[i];
      const y = i * m.lineSkip;
      for (const r of emojiRuns(line)) {
        const w = runWidth(r);
        if (r.emoji === emoji && r.text.trim() !== '') {
          if (r.emoji) {
            ctx.font = `${emojiSize}px ${EMOJI_FONT}`;
            ctx.textBaseline = 'middle';
            ctx.fillText(r.text, x, y + m.lineSkip / 2);
            ctx.textBaseline = 'alphabetic';
          } else {
            ctx.font = textFont(size, bold);
            ctx.fillText(r.text, x, y + m.ascent);
          }
          any = true;
        }
        x += w;
      }
    });
    return any;
  }

  function label(inkId, colourId, text, size, bold, wrap, align, out) {
    const layout = layoutLabel(text, size, bold, wrap);
    const hasInk = drawLabel(layout, size, bold, align, false);
    if (hasInk) setTexture(inkId, layout.width, layout.height, scratch);
    const hasColour = drawLabel(layout, size, bold, align, true);
    if (hasColour) setTexture(colourId, layout.width, layout.height, scratch);
    const h32 = Module.HEAP32;
    h32[out >> 2] = layout.width;
    h32[(out >> 2) + 1] = layout.height;
    h32[(out >> 2) + 2] = hasInk ? 1 : 0;
    h32[(out >> 2) + 3] = hasColour ? 1 : 0;
    h32[(out >> 2) + 4] = layout.lines.length;
    h32[(out >> 2) + 5] = layout.m.lineSkip;
  }

  function measure(text, size, bold, wrap, out) {
    const layout = layoutLabel(text, size, bold, wrap);
    const h32 = Module.HEAP32;
    h32[out >> 2] = layout.width;
    h32[(out >> 2) + 1] = layout.height;
    h32[(out >> 2) + 4] = layout.lines.length;
    h32[(out >> 2) + 5] = layout.m.lineSkip;
  }

  // A glyph for a sprite recipe: text at 96 pixels in white, or an emoji at the size of the window's
  // colour emoji strike (136 x 128).
  function glyph(text, bold, emoji, out) {
    const size = emoji ? 109 : 96;
    const font = emoji ? `${size}px ${EMOJI_FONT}` : textFont(size, bold);
    measureCtx.font = font;
    const w = Math.max(1, Math.ceil(measureCtx.measureText(text).width));
    const h = emoji ? 128 : fontMetrics(size).lineSkip;
    scratch.width = w;
    scratch.height = h;
    scratchCtx.clearRect(0, 0, w, h);
    scratchCtx.font = font;
    scratchCtx.fillStyle = '#fff';
    scratchCtx.textBaseline = emoji ? 'middle' : 'alphabetic';
    scratchCtx.fillText(text, 0, emoji ? h / 2 : fontMetrics(size).ascent);
    const pixels = scratchCtx.getImageData(0, 0, w, h).data;
    let ink = false;
    for (let i = 3; i < pixels.length && !ink; i += 4) ink = pixels[i] > 0;
    if (!ink) return 0;
    const ptr = Module._malloc(pixels.length);
    Module.HEAPU8.set(pixels, ptr);
    Module.HEAP32[out >> 2] = w;
    Module.HEAP32[(out >> 2) + 1] = h;
    return ptr;
  }

  // ---------------------------------------------------------------------------------------------
  // Sound: Web Audio, started by the first touch as browsers require.

  const sound = {
    ctx: null, buffers: new Map(), pending: new Map(), music: null, musicOn: false, musicName: 'music', paused: false,
    unlock() {
      if (this.ctx) { if (!this.paused && this.ctx.state === 'suspended') this.ctx.resume(); return; }
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      this.ctx = new AudioContext();
      for (const [name, s] of this.pending) this.makeBuffer(name, s);
      this.pending.clear();
      if (this.musicOn) this.startMusic();
      // The game makes its sounds only now that they can be heard, the music first.
      if (Module._hl_sound_unlocked) Module._hl_sound_unlocked();
    },
    makeBuffer(name, s) {
      if (!s.samples.length) { this.buffers.set(name, null); return; }
      const b = this.ctx.createBuffer(1, s.samples.length, s.rate);
      b.copyToChannel(s.samples, 0);
      this.buffers.set(name, b);
    },
    has(name) { return this.buffers.has(name) || this.pending.has(name); },
    add(name, ptr, count, rate) {
      const samples = count > 0 ? new Float32Array(Module.HEAPF32.buffer, ptr, count).slice() : new Float32Array(0);
      if (this.ctx) this.makeBuffer(name, { samples, rate });
      else this.pending.set(name, { samples, rate });
    },
    played: 0,
    play(name) {
      const b = this.ctx && this.buffers.get(name);
      if (!b || this.paused) return;
      this.played++;
      const source = this.ctx.createBufferSource();
      source.buffer = b;
      source.connect(this.ctx.destination);
      source.start();
    },
    setMusic(name, on) {
      this.musicName = name;
      this.musicOn = on;
      if (!on && this.music) { this.music.stop(); this.music = null; }
      if (on) this.startMusic();
    },
    startMusic() {
      const b = this.ctx && this.buffers.get(this.musicName);
      if (!b || this.music) return;
      this.music = this.ctx.createBufferSource();
      this.music.buffer = b;
      this.music.loop = true;
      this.music.connect(this.ctx.destination);
      this.music.start();
    },
    setPaused(paused) {
      this.paused = paused;
      if (!this.ctx) return;
      if (paused) this.ctx.suspend(); else this.ctx.resume();
    },
  };

  // ---------------------------------------------------------------------------------------------
  // Carried saves: the export downloaded as a file, the import from the browser's file picker.

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Opened from the press on "Import save" (browsers open a picker only from a person's gesture); the
  // file's bytes go to the game as they are, which checks them. A picker closed without a file hands
  // over nothing.
  function pickFile(maxBytes) {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.hidden = true;
    const chosen = (name, bytes, state) => {
      const M = Module;
      const namePtr = M.allocateUTF8(name);
      const size = bytes ? bytes.length : 0;
      const ptr = size ? M._malloc(size) : 0;
      if (ptr) M.HEAPU8.set(bytes, ptr);
      M._hl_file_chosen(namePtr, ptr, size, state);
      if (ptr) M._free(ptr);
      M._free(namePtr);
    };
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      if (file.size > maxBytes) { chosen(file.name, null, 1); return; }
      file.arrayBuffer().then((b) => chosen(file.name, new Uint8Array(b), 0), () => chosen(file.name, null, 2));
    });
    input.addEventListener('cancel', () => input.remove());
    document.body.appendChild(input);
    input.click();
  }

  // ---------------------------------------------------------------------------------------------
  // What the game calls (app/web/web_bridge.cpp).

  const Module = {
    hl: {
      upload(id, ptr, w, h) { setTexture(id, w, h, Module.HEAPU8.slice(ptr, ptr + w * h * 4)); },
      drop(id) { const t = textures.get(id); if (t) { gl.deleteTexture(t); textures.delete(id); } },
      svg: decodeSvg,
      svgState: (id) => svgStates.get(id) || 0,
      label, measure, glyph,
      soundUnlocked: () => sound.ctx !== null,
      hasSound: (name) => sound.has(name),
      addSound: (name, ptr, count, rate) => sound.add(name, ptr, count, rate),
      play: (name) => sound.play(name),
      music: (name, on) => sound.setMusic(name, on),
      soundPaused: (paused) => sound.setPaused(paused),
      vibrate() { if (navigator.vibrate && navigator.userActivation && navigator.userActivation.hasBeenActive) navigator.vibrate(15); },
      savedValues: () => JSON.stringify(store.values),
      writeValues: (json) => store.write(json),
      download, pickFile,
      message: fail,
    },
    locateFile: (path) => path,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(say('stopped') + what),
  };

  // ---------------------------------------------------------------------------------------------
  // Input, size and visibility.

  // The canvas's box on the page, measured again only after the page or the canvas changed size.
  let canvasBox = null, fitted = false;
  const forgetBox = () => { canvasBox = null; fitted = false; };
  window.addEventListener('resize', forgetBox);
  if (window.ResizeObserver) new ResizeObserver(forgetBox).observe(canvas);
  function box() {
    if (!canvasBox) canvasBox = canvas.getBoundingClientRect();
    return canvasBox;
  }
  function toDrawable(e) {
    const r = box();
    return [(e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)];
  }
  let held = null;
  function listen(M) {
    canvas.addEventListener('pointerdown', (e) => {
      sound.unlock();
      if (!e.isPrimary || held !== null) return;
      held = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      M._hl_pointer(0, ...toDrawable(e));
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => { if (e.pointerId === held) M._hl_pointer(1, ...toDrawable(e)); });
    const up = (e) => {
      if (e.pointerId !== held) return;
      held = null;
      M._hl_pointer(2, ...toDrawable(e));
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('wheel', (e) => { M._hl_wheel(...toDrawable(e), e.deltaY * 0.8); e.preventDefault(); }, { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    const visibility = () => M._hl_set_hidden(document.visibilityState === 'hidden' ? 1 : 0);
    document.addEventListener('visibilitychange', visibility);
    window.addEventListener('pagehide', () => M._hl_set_hidden(1));
    window.addEventListener('pageshow', visibility);
  }
  function fitCanvas() {
    if (fitted) return;
    fitted = true;
    const dpr = window.devicePixelRatio || 1;
    const r = box();
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }

  function run(M) {
    let last = performance.now();
    const frame = (now) => {
      fitCanvas();
      const dt = Math.min(Math.max((now - last) / 1000, 0), 0.1);
      last = now;
      if (M._hl_frame(dt, canvas.width, canvas.height)) {
        drawBatches(M);
        if (timings.firstFrame < 0) {
          timings.firstFrame = performance.now();
          window.hybridlab.ready = true;
          message('');
        }
      }
      if (!window.hybridlab.stopped) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  // ---------------------------------------------------------------------------------------------
  // Start.

  // Only one tab plays a save: a second one waits, saying so, and starts when the first is closed.
  function oneTab(start) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
        if (lock) return start();
        message(say('alreadyOpen'));
        return navigator.locks.request(LOCK_NAME, () => start());
      });
      return;
    }
    // Without Web Locks (an insecure address): ask on a channel whether another tab is playing.
    const channel = new BroadcastChannel(LOCK_NAME);
    let playing = false, answered = false;
    channel.onmessage = (e) => {
      if (e.data === 'who' && playing) channel.postMessage('here');
      if (e.data === 'here') answered = true;
    };
    channel.postMessage('who');
    setTimeout(() => {
      if (answered) { message(say('alreadyOpen')); return; }
      playing = true;
      start();
    }, 300);
  }

  async function start() {
    message(say('loading'));
    const [stored] = await Promise.all([
      store.open(),
      document.fonts.load(textFont(32, false)).then(() => document.fonts.load(textFont(32, true))).catch(() => null),
    ]);
    if (!stored) noticeOnce(say('keepsNothing'));
    try {
      if (!startGl()) { fail(say('noWebGl')); return new Promise(() => {}); }
    } catch (e) {
      fail(say('cannotDraw') + e.message);
      return new Promise(() => {});
    }
    let M;
    try {
      M = await createHybridlab(Module);
    } catch (e) {
      fail(say('couldNotLoad') + (e && e.message ? e.message : e));
      return new Promise(() => {});
    }
    Object.assign(Module, M);
    // The game starts in a task of its own, after the one that instantiated it: neither holds the
    // page for long. It starts in the browser's language where it has phrases for it.
    await new Promise((resolve) => setTimeout(resolve, 0));
    const languages = M.allocateUTF8(browserLanguages.join(','));
    const started = M._hl_start(languages);
    M._free(languages);
    if (started !== 0) return new Promise(() => {});
    listen(M);
    run(M);
    // The host's command language, for tests and tools in this page's own context.
    window.hybridlab.command = (line) => {
      const arg = M.allocateUTF8(String(line));
      const answer = M._hl_command(arg);
      M._free(arg);
      const text = M.UTF8ToString(answer);
      M._free(answer);
      return text;
    };
    window.hybridlab.logicMs = () => M._hl_logic_ms();
    window.hybridlab.audio = () => ({ context: sound.ctx ? sound.ctx.state : 'none', played: sound.played });
    window.hybridlab.resetLogicTime = () => M._hl_reset_logic_time();
    return new Promise(() => {});  // the lock is held while the page lives
  }

  window.addEventListener('error', (e) => { if (!window.hybridlab.ready) fail(say('couldNotLoad') + e.message); });
  window.addEventListener('unhandledrejection', (e) => { if (!window.hybridlab.ready) fail(say('couldNotLoad') + e.reason); });

  message(say('loading'));
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(say('noWasm'));
    return;
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(() => {});
  }
  const script = document.createElement('script');
  script.src = 'hybridlab.js';
  script.onerror = () => fail(say('couldNotLoad') + say('scriptMissing'));
  script.onload = () => oneTab(start);
  document.body.appendChild(script);
})();
