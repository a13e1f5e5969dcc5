// The browser's analytics outbox and its delivery, put inside hybridlab.js ahead of the game
// (--pre-js), where app/web/web_outlet.cpp reaches it as `Module.hlOutbox`.
//
// The events wait in an IndexedDB database of their own ("hybridlab-analytics", never the saved
// game's), with the player's "Share play data" switch and the random install id beside them. They are
// taken in memory, numbered in the install's sequence, and written at most once a second and at
// every pause and page hide; at a page hide the ones not yet written also go, at once, to a journal
// in localStorage, which the next start writes in, so a reload loses none. At most 20,000 events or
// 8 MB wait: past that the oldest go and the next batch's envelope says how many.
//
// A timer, never the frame, posts the oldest events (up to 500 or 256 KB) with fetch (keepalive,
// gzip through CompressionStream where the browser has it) to the build's collector, named in the
// build's settings.json ("analytics_url", "param_events_api_key"), the key in a header. A 2xx removes
// the batch; 408, 429, 5xx or no answer are tried again after a backoff doubling from 1 s to 10 min
// with jitter; any other 4xx drops the batch with one console line. At a page hide the events made
// since the last write are posted straight away as well (the collector keeps one copy of each).
//
// Off (the default): nothing is kept or sent, the events and the install id are thrown away; on
// again makes a new install id whose sequence starts at 1.
(function () {
  'use strict';
  if (typeof indexedDB === 'undefined' || typeof document === 'undefined') return;

  const DB_NAME = 'hybridlab-analytics', EVENTS = 'events', META = 'meta', STATE = 'state';
  const JOURNAL = 'hybridlab-analytics-uncommitted';
  const LIMITS = { events: 20000, bytes: 8 << 20 };
  const BATCH = { events: 500, bytes: 256 * 1024 };
  const COMMIT_MS = 1000, FIRST_BACKOFF_MS = 1000, LAST_BACKOFF_MS = 600000, TIMEOUT_MS = 30000;
  // Browsers keep at most 64 KiB of keepalive bodies in flight per page.
  const KEEPALIVE_BYTES = 60 * 1024;
  const KEY_HEADER = 'X-Hybridlab-Key';
  const encoder = new TextEncoder();

  const randomId = () => Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, '0')).join('');
  const retried = (status) => status === 0 || status === 408 || status === 429 || status >= 500 || (status >= 300 && status < 400);
  const done = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const finished = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = tx.onerror = () => reject(tx.error || new Error('aborted'));
  });

  // The batch as the collector reads it: the same envelope as the desktop's.
  function envelope(installId, dropped, records) {
    return '{"installId":"' + installId + '","dropped":' + dropped + ',"events":[' +
      records.map((r) => '{"seq":' + r.seq + ',"at":' + r.at + ',"event":' + r.line + '}').join(',') + ']}';
  }

  const outbox = {
    db: null,
    state: { sharing: false, installId: '', nextSeq: 1, dropped: 0, count: 0, bytes: 0 },
    pending: [],    // taken, not yet written: {seq, at, line, size}
    writing: [],    // in the write under way
    generation: 0,  // a turn of the switch; work begun before one is not applied after it
    target: null,   // {url, key} once settings.json was read, false when it names no collector
    droppedUnwritten: 0,  // taken and dropped before any write: counted in with the next one
    failures: 0, timer: 0, nextAttempt: 0, posting: false, delivered: 0, lastStatus: -1,

    open() {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open(DB_NAME, 1);
        } catch (e) {
          resolve(false);
          return;
        }
        request.onupgradeneeded = () => {
          request.result.createObjectStore(EVENTS, { keyPath: 'seq' });
          request.result.createObjectStore(META);
        };
        request.onerror = request.onblocked = () => resolve(false);
        request.onsuccess = () => {
          const db = request.result;
          let tx;
          try {
            tx = db.transaction(META, 'readonly');
          } catch (e) {
            resolve(false);
            return;
          }
          done(tx.objectStore(META).get(STATE)).then((state) => {
            this.db = db;
            if (state && state.sharing && /^[0-9a-f]{32}$/.test(state.installId)) Object.assign(this.state, state);
            this.takeJournal();
            resolve(true);
          }, () => resolve(false));
        };
      });
    },

    // What a page hide left unwritten comes back first, under its own numbers.
    takeJournal() {
      let kept = null;
      try { kept = JSON.parse(localStorage.getItem(JOURNAL) || 'null'); } catch (e) { kept = null; }
      if (kept && this.state.sharing && kept.installId === this.state.installId && Array.isArray(kept.events)) {
        const fresh = kept.events.filter((r) => r && Number.isInteger(r.seq) && r.seq >= this.state.nextSeq && typeof r.line === 'string' &&
                                                Number.isFinite(r.at) && Number.isInteger(r.size));
        this.pending = fresh.concat(this.pending);
        for (const r of fresh) this.state.nextSeq = Math.max(this.state.nextSeq, r.seq + 1);
        this.pending.sort((a, b) => a.seq - b.seq);
      }
      if (kept) this.commit();
      else this.clearJournal();
    },
    clearJournal() { try { localStorage.removeItem(JOURNAL); } catch (e) { /* nothing kept */ } },
    writeJournal() {
      const events = this.writing.concat(this.pending);
      if (!events.length) return true;
      try {
        localStorage.setItem(JOURNAL, JSON.stringify({ installId: this.state.installId, events }));
        return true;
      } catch (e) {
        return false;  // storage refused: the last second may be lost, as on a killed desktop
      }
    },

    add(line, at) {
      if (!this.state.sharing) return;
      this.pending.push({ seq: this.state.nextSeq++, at: Math.round(at), line, size: encoder.encode(line).length });
      // A browser that writes nothing: memory keeps no more than the outbox would.
      if (this.pending.length > LIMITS.events) {
        this.pending.shift();
        this.droppedUnwritten++;
      }
    },

    // One transaction: the new events in, the oldest out past the bound, the totals and numbers
    // updated from what the database holds (writes of the outbox run one after another).
    commit() {
      if (!this.db || this.writing.length || !this.pending.length) {
        if (!this.pending.length && !this.writing.length) this.clearJournal();
        return;
      }
      const records = this.pending;
      this.pending = [];
      this.writing = records;
      const generation = this.generation, installId = this.state.installId, droppedUnwritten = this.droppedUnwritten;
      let tx, totals = null;
      try {
        tx = this.db.transaction([EVENTS, META], 'readwrite');
        const events = tx.objectStore(EVENTS), meta = tx.objectStore(META);
        for (const r of records) events.put(r);
        const read = meta.get(STATE);
        read.onsuccess = () => {
          const s = read.result;
          if (!s || !s.sharing || s.installId !== installId) { tx.abort(); return; }  // switched since
          for (const r of records) { s.count++; s.bytes += r.size; }
          s.dropped += droppedUnwritten;
          s.nextSeq = Math.max(s.nextSeq, records[records.length - 1].seq + 1);
          totals = s;
          if (s.count <= LIMITS.events && s.bytes <= LIMITS.bytes) { meta.put(s, STATE); return; }
          const cursor = events.openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (c && (s.count > LIMITS.events || s.bytes > LIMITS.bytes)) {
              s.count--;
              s.bytes -= c.value.size;
              s.dropped++;
              c.delete();
              c.continue();
            } else {
              meta.put(s, STATE);
            }
          };
        };
      } catch (e) {
        if (tx) try { tx.abort(); } catch (ignored) { /* already over */ }
        this.unwritten(records, generation);
        return;
      }
      finished(tx).then(() => {
        this.writing = [];
        if (generation !== this.generation) return;
        this.droppedUnwritten -= droppedUnwritten;
        this.state = Object.assign(totals, { nextSeq: Math.max(totals.nextSeq, this.state.nextSeq) });
        if (!this.pending.length) this.clearJournal();
        this.soon();
      }, () => this.unwritten(records, generation));
    },
    unwritten(records, generation) {
      this.writing = [];
      if (generation === this.generation) this.pending = records.concat(this.pending);
    },

    setSharing(on) {
      on = !!on;
      if (on === this.state.sharing) return;
      this.generation++;
      this.pending = [];
      this.writing = [];
      this.droppedUnwritten = 0;
      this.clearJournal();
      this.state = { sharing: on, installId: on ? randomId() : '', nextSeq: 1, dropped: 0, count: 0, bytes: 0 };
      this.failures = 0;
      this.nextAttempt = 0;
      if (!this.db) return;
      try {
        const tx = this.db.transaction([EVENTS, META], 'readwrite');
        tx.objectStore(EVENTS).clear();
        tx.objectStore(META).put(Object.assign({}, this.state), STATE);
        finished(tx).catch(() => console.warn('analytics: the browser did not record the sharing switch; it holds until the page closes'));
      } catch (e) {
        console.warn('analytics: the browser did not record the sharing switch; it holds until the page closes');
      }
      if (on) this.soon();
    },

    // The oldest written events, as many as a batch takes (always one when any wait).
    async nextBatch() {
      const tx = this.db.transaction([EVENTS], 'readonly');
      const all = await done(tx.objectStore(EVENTS).getAll(null, BATCH.events));
      const records = [];
      let bytes = 0;
      for (const r of all) {
        if (records.length && bytes + r.size > BATCH.bytes) break;
        records.push(r);
        bytes += r.size;
      }
      return { installId: this.state.installId, dropped: this.state.dropped, records, generation: this.generation };
    },

    // The collector has the batch: its events leave (those the bound has not taken already), its
    // dropped count is settled.
    settled(batch) {
      if (batch.generation !== this.generation || !batch.records.length && !batch.dropped) return Promise.resolve();
      const tx = this.db.transaction([EVENTS, META], 'readwrite');
      const events = tx.objectStore(EVENTS), meta = tx.objectStore(META);
      let totals = null;
      const range = batch.records.length ? IDBKeyRange.bound(batch.records[0].seq, batch.records[batch.records.length - 1].seq) : null;
      const read = meta.get(STATE);
      read.onsuccess = () => {
        const s = read.result;
        if (!s || s.installId !== batch.installId) { tx.abort(); return; }
        const apply = (present) => {
          for (const r of present) { s.count--; s.bytes -= r.size; }
          s.dropped = Math.max(0, s.dropped - batch.dropped);
          totals = s;
          meta.put(s, STATE);
        };
        if (!range) { apply([]); return; }
        const present = events.getAll(range);
        present.onsuccess = () => {
          events.delete(range);
          apply(present.result);
        };
      };
      return finished(tx).then(() => {
        if (batch.generation === this.generation && totals) {
          Object.assign(this.state, { count: totals.count, bytes: totals.bytes, dropped: totals.dropped });
        }
      }, () => {});
    },

    async readTarget() {
      if (this.target !== null) return this.target;
      try {
        const answer = await fetch('settings.json', { cache: 'no-cache', credentials: 'same-origin' });
        const s = answer.ok ? await answer.json() : {};
        const url = typeof s.analytics_url === 'string' ? s.analytics_url : '';
        const key = typeof s.param_events_api_key === 'string' ? s.param_events_api_key : '';
        this.target = url && key ? { url, key } : false;
      } catch (e) {
        return null;  // no network: asked again at the next round
      }
      return this.target;
    },

    async body(text) {
      if (typeof CompressionStream === 'undefined') return { data: text, gzip: false };
      const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('gzip'));
      return { data: await new Response(stream).arrayBuffer(), gzip: true };
    },

    // One post; the HTTP status, 0 when no answer came.
    async post(target, data, gzip, keepalive) {
      const headers = { 'Content-Type': 'application/json' };
      headers[KEY_HEADER] = target.key;
      if (gzip) headers['Content-Encoding'] = 'gzip';
      const abort = typeof AbortController === 'undefined' ? null : new AbortController();
      const timer = abort ? setTimeout(() => abort.abort(), TIMEOUT_MS) : 0;
      try {
        const answer = await fetch(target.url, { method: 'POST', body: data, headers, keepalive, mode: 'cors', credentials: 'omit',
                                                 redirect: 'manual', cache: 'no-store', signal: abort ? abort.signal : undefined });
        return answer.type === 'opaqueredirect' ? 0 : answer.status;
      } catch (e) {
        return 0;
      } finally {
        clearTimeout(timer);
      }
    },

    backoff() {
      const base = Math.min(LAST_BACKOFF_MS, FIRST_BACKOFF_MS * Math.pow(2, Math.min(this.failures, 40) - 1));
      // Equal jitter: half the wait fixed, half random, never under the first step.
      return Math.max(FIRST_BACKOFF_MS, base * (0.5 + Math.random() * 0.5));
    },

    // A round of delivery; it plans the next one itself.
    async deliver() {
      this.timer = 0;
      if (this.posting || !this.db || !this.state.sharing) return;
      const wait = this.nextAttempt - Date.now();
      if (wait > 0) { this.schedule(wait); return; }
      this.posting = true;
      let again = COMMIT_MS;
      try {
        const target = await this.readTarget();
        if (target === null) {  // the settings could not be read (no network): as a failed post
          this.failures++;
          this.nextAttempt = Date.now() + this.backoff();
          again = this.nextAttempt - Date.now();
          return;
        }
        if (!target) return;  // no collector named: the events wait for a build that names one
        const batch = await this.nextBatch();
        if (!batch.records.length && !batch.dropped) return;
        const text = envelope(batch.installId, batch.dropped, batch.records);
        const { data, gzip } = await this.body(text);
        const size = typeof data === 'string' ? encoder.encode(data).length : data.byteLength;
        const status = await this.post(target, data, gzip, size <= KEEPALIVE_BYTES);
        this.lastStatus = status;
        if (retried(status)) {
          if (this.failures === 0) console.warn(status ? `analytics: the collector answered HTTP ${status}; retrying later` : 'analytics: no answer from the collector; retrying later');
          this.failures++;
          this.nextAttempt = Date.now() + this.backoff();
          again = this.nextAttempt - Date.now();
          return;
        }
        if (status >= 400) console.warn(`analytics: the collector refused a batch of ${batch.records.length} events (HTTP ${status}); dropped`);
        else this.delivered += batch.records.length;
        this.failures = 0;
        this.nextAttempt = 0;
        await this.settled(batch);
        again = 0;
      } catch (e) {
        again = COMMIT_MS;  // the browser refused a read or write: the next round tries again
      } finally {
        this.posting = false;
        if (this.state.sharing) this.schedule(again);
      }
    },
    schedule(ms) {
      if (this.timer) return;
      this.timer = setTimeout(() => this.deliver(), Math.max(0, ms));
    },
    soon() { if (!this.failures) this.schedule(0); },

    // The page is going away or out of sight: everything taken is written, journalled at once, and
    // the events not yet written are posted now, plain (compressing would outlive the page).
    hide() {
      if (!this.state.sharing) return;
      const unwritten = this.writing.concat(this.pending);
      const journalled = this.writeJournal();
      this.commit();
      // Posted only once journalled: a number sent must never be given to another event later.
      if (!journalled || !unwritten.length || !this.target || Date.now() < this.nextAttempt) return;
      const records = [];
      let bytes = 0;
      for (const r of unwritten) {
        if (records.length && bytes + r.size + 40 > KEEPALIVE_BYTES - 100) break;
        records.push(r);
        bytes += r.size + 40;
      }
      // Its dropped count rides with the regular batch, which is settled on its answer.
      this.post(this.target, envelope(this.state.installId, 0, records), false, true);
    },
  };

  // The outbox is read before the game starts, which asks it for the switch at once.
  const opening = outbox.open();
  Module.preRun = [].concat(Module.preRun || [], () => {
    addRunDependency('hl-outbox');
    opening.then(() => removeRunDependency('hl-outbox'));
  });
  setInterval(() => outbox.commit(), COMMIT_MS);
  opening.then(() => outbox.soon());
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') outbox.hide(); });
  window.addEventListener('pagehide', () => outbox.hide());
  Module.hlOutbox = outbox;
  // For the page's tests and the developer's console: how delivery stands.
  if (typeof window !== 'undefined' && window.hybridlab) {
    window.hybridlab.delivery = () => ({ sharing: outbox.state.sharing, waiting: outbox.state.count, unwritten: outbox.pending.length + outbox.writing.length,
                                         dropped: outbox.state.dropped, delivered: outbox.delivered, failures: outbox.failures,
                                         lastStatus: outbox.lastStatus, collector: outbox.target ? outbox.target.url : outbox.target });
  }
})();
