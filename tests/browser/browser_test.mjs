// The browser build played in Debian's chromium, headless, at a phone's viewport (390 x 844, device
// scale 3, touch): the first launch with touch, a purchase and a tap, the purchase kept over a reload
// and over a reload with no network; then the faults a player can meet (a second tab, a browser that
// keeps nothing, a build that cannot load, no WebAssembly). Any console error or failed request in
// the played session fails the test. Writes docs/screenshots/web-*.png and prints the figures.
//
//   node tests/browser/browser_test.mjs [BUILD_DIR [HYBRIDLAB_BINARY]]   (scripts/web.sh --build-only makes build-web/;
//   the desktop game defaults to build/hybridlab)
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
// The desktop game of the same tree, which carries saves to the browser and times the native frames.
const nativeBinary = path.resolve(process.argv[3] || path.join(root, 'build/hybridlab'));
const shots = path.join(root, 'docs/screenshots');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const LAB_FRAMES = 3000;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

if (!existsSync(path.join(buildDir, 'index.html'))) {
  console.log(`browser test: no browser build in ${buildDir}; run scripts/web.sh --build-only first`);
  process.exit(77);
}

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log(`  ok   ${what}`); }
  else { failed++; console.log(`  FAIL ${what}`); }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// How long a condition may take to come true: generous, for a CI runner of two busy cores, where a
// frame of the page can take a second. A condition that holds ends the wait at once.
const WAIT = 30000;
async function until(what, fn, timeout = WAIT) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await fn();
    if (last) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

// The build served as a phone gets it, on a free port of 127.0.0.1.
function serve(dir = buildDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/web_serve.py'), '--root', dir, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(d));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

async function phonePage(context, { watch = true } = {}) {
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  const problems = [];
  if (watch) {
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`request failed: ${r.url()} ${r.status()}`); });
  }
  return { page, problems };
}

const game = (page, line) => page.evaluate((l) => window.hybridlab.command(l), line);
// Resolves once the page has run at least one whole frame of the game (two animation frames of the
// browser). On a busy machine frames come far apart: what moves between frames is compared across one.
const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const ready = (page, timeout = 2 * WAIT) =>
  page.waitForFunction(() => window.hybridlab && (window.hybridlab.ready || window.hybridlab.error), { timeout })
    .then(() => page.evaluate(() => ({ ready: window.hybridlab.ready, error: window.hybridlab.error })));

// The centre of an interface element in page (CSS) pixels, where a finger presses it.
async function centre(page, addr) {
  const answer = await game(page, `rect ${addr}`);
  if (!answer.startsWith('ok ')) throw new Error(`rect ${addr}: ${answer}`);
  const [x, y, w, h] = JSON.parse(answer.slice(3));
  const ratio = await page.evaluate(() => { const c = document.getElementById('game'); return c.width / c.clientWidth; });
  return { x: (x + w / 2) / ratio, y: (y + h / 2) / ratio };
}
async function tapElement(page, addr) {
  const { x, y } = await centre(page, addr);
  await page.touchscreen.tap(x, y);
}
const number = (answer) => Number(answer.replace(/^ok /, ''));

async function main() {
  const { server, url } = await serve();
  const profile = mkdtempSync(path.join(tmpdir(), 'hybridlab-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const figures = {};
  try {
    const context = browser.defaultBrowserContext();
    const { page, problems } = await phonePage(context);

    console.log('first launch');
    // What the page itself fetches until the laboratory shows: the first visit's download to play.
    const firstVisit = new Set();
    let visiting = true;
    page.on('request', (r) => {
      const at = new URL(r.url());
      if (visiting && at.origin === new URL(url).origin) firstVisit.add(at.pathname === '/' ? 'index.html' : at.pathname.slice(1));
    });
    const loadStart = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    const state = await ready(page);
    check(state.ready && !state.error, `the game draws its first frame (${state.error || 'no error'})`);
    figures.firstFrameMs = await page.evaluate(() => Math.round(window.hybridlab.timings.firstFrame));
    figures.loadWallMs = Date.now() - loadStart;
    check((await page.evaluate(() => { const c = document.getElementById('game'); return [c.width, c.height]; })).join('x') === '1170x2532',
          'the canvas is drawn at the device pixel ratio (1170 x 2532 pixels for 390 x 844 at 3)');
    await until('the laboratory scene', async () => (await game(page, 'scene')) === 'ok 1');
    await until('the scientist', async () => (await game(page, 'shown /Scientist')) === 'ok true');
    visiting = false;
    figures.firstVisitFiles = [...firstVisit].sort();
    await sleep(600);
    await page.screenshot({ path: path.join(shots, 'web-first-launch.png') });

    // The scientist's introduction: two presses anywhere.
    await page.touchscreen.tap(195, 422);
    await until('the call to start', async () => (await game(page, 'shown /Scientist/Bubble/Text3')) === 'ok true');
    await page.touchscreen.tap(195, 422);
    await until('the first box', async () => (await game(page, 'shown /Scientist')) === 'ok false');
    check((await game(page, 'get @Money.money')) === 'ok 30', 'the introduction gives 30 DNA');

    // The first box: both reels spun by touch, then slot 1 is the player's.
    await until('the box button', async () => (await game(page, 'interactable @BoxSelector/SelectButton')) === 'ok true');
    await tapElement(page, '@BoxSelector/SelectButton');
    await until('the mom', async () => (await game(page, 'text @BoxSelector/Title')) === 'ok "Spin for the dad"');
    await until('the box button again', async () => (await game(page, 'interactable @BoxSelector/SelectButton')) === 'ok true');
    await tapElement(page, '@BoxSelector/SelectButton');
    await until('slot 1 confirmed', async () => (await game(page, 'pref get Scientist')) === 'ok int 1');
    await until('the laboratory interface', async () => (await game(page, 'shown /Canvas')) === 'ok true');
    await sleep(500);

    // The first session has no daily calendar over the laboratory: it waits for a later start.
    check((await game(page, 'shown /Canvas/Rewards/DailyRewards')) === 'ok false', 'no daily calendar at the first start');

    // No black bar: the canvas covers the viewport (headless chromium has no safe areas), the top bar
    // touches its top and the part list ends just above its bottom.
    const box = await page.evaluate(() => { const r = document.getElementById('game').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    check(box.join(',') === '0,0,390,844', `the canvas covers the viewport (${box.join(',')})`);
    const topBar = JSON.parse((await game(page, 'rect /Canvas/Economy/TopBar')).slice(3));
    check(Math.abs(topBar[1]) <= 1, `the top bar is at the top of the screen (${topBar.join(',')})`);
    const list = JSON.parse((await game(page, 'rect /Canvas/Characters')).slice(3));
    // The list keeps its small margin above the bottom edge (30 canvas pixels), far from a bar.
    check(2532 - (list[1] + list[3]) < 50, `the part list reaches the bottom of the screen (${list.join(',')})`);

    // The first session shows one goal at a time: the tutorial's buy step alone, no level-up button,
    // no wandering auto-upgrade button.
    const shownNow = async (addr) => (await game(page, `shown ${addr}`)) === 'ok true';
    const alone = async (hand, others) => (await shownNow(hand)) &&
      (await Promise.all(others.map(shownNow))).every((shown) => !shown);
    const hands = ['/Canvas/Tutorial/EvoHand', '/Canvas/Tutorial/TapHand', '/Canvas/Tutorial/InstantDnaHand',
                   '/Canvas/Economy/LevelUpButton', '/Canvas/Boosts/BoostButtons/AutoUpgrade'];
    const step = async () => (await game(page, 'pref get EvolutionTutorial')).replace(/^ok (int )?/, '');
    check(await alone(hands[0], hands.slice(1)), 'the first goal shown is the buy step alone');

    // A purchase by touch: the first part whose buy button takes a press.
    const holder = '/Canvas/Characters/SlotPanel1/Holder/0';
    const animal = JSON.parse((await game(page, `name ${holder}`)).slice(3));
    const parts = number(await game(page, `count ${holder}`));
    let part = null;
    for (let i = 0; i < parts && !part; ++i) {
      const p = `${holder}/${i}`;
      if ((await game(page, `shown ${p}/BuyButton`)) === 'ok true' && (await game(page, `interactable ${p}/BuyButton`)) === 'ok true') part = p;
    }
    check(part !== null, `a part of the ${animal} can be bought`);
    const partName = JSON.parse((await game(page, `name ${part}`)).slice(3));
    const moneyTextBefore = await game(page, 'text /Canvas/Economy/TopBar/MoneyText');
    const moneyBefore = number(await game(page, 'get @Money.money'));
    await tapElement(page, `${part}/BuyButton`);
    await until('the part bought', async () => number(await game(page, `get ${part}#ProductClass.owned`)) >= 1);
    const moneyAfter = number(await game(page, 'get @Money.money'));
    check(moneyAfter < moneyBefore, `the purchase is paid for (${moneyBefore} -> ${moneyAfter} DNA)`);
    await until('the balance redrawn', async () => (await game(page, 'text /Canvas/Economy/TopBar/MoneyText')) !== moneyTextBefore)
      .then(() => check(true, `the DNA balance on screen changes (${moneyTextBefore})`), () => check(false, 'the DNA balance on screen changes'));

    await sleep(800);
    await page.screenshot({ path: path.join(shots, 'web-laboratory.png') });

    // The buy step asks for three presses on the first part's button; then the tap step comes alone.
    check(part === `${holder}/0`, `the part bought is the one the tutorial points at (${part})`);
    for (let i = 0; i < 2; ++i) {
      await tapElement(page, `${holder}/0/BuyButton`);
      await sleep(150);
    }
    await until('the buy step done', async () => (await step()) === '1')
      .then(() => check(true, 'three purchases by touch end the buy step'), () => check(false, 'three purchases by touch end the buy step'));
    await until('the tap step', () => shownNow(hands[1])).catch(() => null);
    check(await alone(hands[1], [hands[0], ...hands.slice(2)]), 'the tap step comes next, alone');

    // The tap button, by touch: the tap counter on screen moves.
    const tapsBefore = await game(page, 'text /Canvas/Progress/ProgressTap500/Panel/Count');
    await tapElement(page, '/Canvas/Taps/TapButton');
    await until('the tap counted', async () => (await game(page, 'pref get PressedTap')) === 'ok int 1')
      .then(() => check(true, 'the tap button takes a touch'), () => check(false, 'the tap button takes a touch'));
    await until('the tap count redrawn', async () => (await game(page, 'text /Canvas/Progress/ProgressTap500/Panel/Count')) !== tapsBefore)
      .then(() => check(true, `the tap count on screen changes (${tapsBefore})`), () => check(false, 'the tap count on screen changes'));
    for (let i = 0; i < 2; ++i) {
      await tapElement(page, '/Canvas/Taps/TapButton');
      await sleep(150);
    }
    await until('the tap step done', async () => (await step()) === '2')
      .then(() => check(true, 'three taps by touch end the tap step'), () => check(false, 'three taps by touch end the tap step'));
    // The instant DNA step next, alone but for the auto-upgrade button, which joins once the tap step is done.
    await until('the instant DNA step', () => shownNow(hands[2])).catch(() => null);
    check(await alone(hands[2], [hands[0], hands[1], hands[3]]) && (await shownNow(hands[4])),
          'the instant DNA step comes next, with the auto-upgrade button now');
    await tapElement(page, '/Canvas/Rewards/Hud/InstantDnaButton');
    const freeClaim = '/Canvas/Rewards/InstantDnaPanel/Window/Offer1/ClaimButton';
    await until('the instant DNA offer', () => shownNow(freeClaim)).catch(() => null);
    await sleep(600);  // the panel slides into place
    await tapElement(page, freeClaim);
    await until('the tutorial over', async () => (await step()) === '4')
      .then(() => check(true, 'the free claim, touched, ends the tutorial'), () => check(false, 'the free claim, touched, ends the tutorial'));
    await until('the level-up button', () => shownNow(hands[3])).catch(() => null);
    check((await shownNow(hands[3])) && (await shownNow('/Canvas/Economy/LevelUpHand')),
          'LEVEL UP! and its hand come once the tutorial is over');
    await sleep(800);
    await page.screenshot({ path: path.join(shots, 'web-tutorial-done.png') });

    // The laboratory frame's game logic in the page, then the same frames run through the host.
    await page.evaluate(() => window.hybridlab.resetLogicTime());
    await sleep(3000);
    figures.labFrameLogicMs = await page.evaluate(() => window.hybridlab.logicMs());
    // The same frames through the host in the page and natively: the best of five runs in the page
    // (the engine compiles hot code again, optimised, as it runs), the best of three natively.
    figures.browserFramesMs = await page.evaluate((n) => {
      let best = Infinity;
      for (let run = 0; run < 5; ++run) {
        const t = performance.now();
        window.hybridlab.command(`frames ${n}`);
        best = Math.min(best, performance.now() - t);
      }
      return best;
    }, LAB_FRAMES);
    const audio = await page.evaluate(() => window.hybridlab.audio());
    check(audio.context === 'running' && audio.played > 0, `sounds play through Web Audio after the first touch (${audio.played} played, ${audio.context})`);

    // Hidden: the game pauses and saves; a reload finds the purchase.
    const owned = number(await game(page, `get ${part}#ProductClass.owned`));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({ waitUntil: 'load' });
    check((await ready(page)).ready, 'the game starts again after a reload');
    await until('the laboratory again', async () => (await game(page, 'scene')) === 'ok 1');
    // The laboratory reports its scene before its parts have read the store: wait for them.
    const keptOwned = await until('the parts again', async () => {
      const n = number(await game(page, `get ${part}#ProductClass.owned`));
      return n === owned ? n : null;
    }).catch(async () => number(await game(page, `get ${part}#ProductClass.owned`)));
    check(keptOwned === owned, `the purchase was kept (${keptOwned} of ${owned} ${partName})`);
    check((await game(page, 'shown /Scientist')) === 'ok false', 'the introduction is not played again');

    // Offline: the service worker starts the game with no network, where it was left.
    await page.setOfflineMode(true);
    const offlineProblems = problems.length;
    await page.reload({ waitUntil: 'load' });
    check((await ready(page)).ready, 'the game starts with no network');
    await until('the laboratory offline', async () => (await game(page, 'scene')) === 'ok 1');
    // The laboratory reports its scene before its parts have read the store: wait for them, as online.
    const offlineOwned = await until('the parts offline', async () => {
      const n = number(await game(page, `get ${part}#ProductClass.owned`));
      return n === owned ? n : null;
    }).catch(async () => number(await game(page, `get ${part}#ProductClass.owned`)));
    check(offlineOwned === owned, `offline, the game is where it was left (${offlineOwned} ${partName})`);
    await page.setOfflineMode(false);
    check(problems.length === offlineProblems, 'nothing failed to load offline');

    // A second tab of the same game waits and says why, instead of writing the same save.
    const second = await phonePage(context, { watch: false });
    await second.page.goto(url, { waitUntil: 'load' });
    const told = await until('the second tab to explain', () => second.page.evaluate(() => {
      const m = document.getElementById('message');
      return !m.hidden && /open in another tab/.test(m.textContent) ? m.textContent : null;
    })).catch(() => null);
    check(told !== null, 'a second tab says the game is open elsewhere');
    check(!(await second.page.evaluate(() => window.hybridlab.ready)), 'the second tab does not start a second game');
    await second.page.close();

    check(problems.length === 0, `no console error or failed request while playing${problems.length ? ': ' + problems.join('; ') : ''}`);
    await page.close();

    // Faults, each in a fresh profile of its own.
    console.log('faults');
    const fresh = () => browser.createBrowserContext();
    {
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      await p.evaluateOnNewDocument(() => {
        // A browser that keeps nothing (private browsing with storage refused).
        IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
      });
      await p.goto(url, { waitUntil: 'load' });
      check((await ready(p)).ready, 'with storage refused the game still plays');
      await until('the notice', () => p.evaluate(() => !document.getElementById('notice').hidden)).catch(() => null);
      check(/progress will not be saved/.test(await p.evaluate(() => document.getElementById('notice').textContent)),
            'the player is told once that progress cannot be kept');
      await c.close();
    }
    {
      // Storage full at a flush: that transaction is refused whole, the previous save stays as it
      // was, the player is told, and the refused changes go again with the next flush.
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      await p.goto(url, { waitUntil: 'load' });
      await ready(p);
      await game(p, 'pref set Marker int 1');
      await game(p, 'pref save');
      const saved = () => p.evaluate(() => new Promise((resolve) => {
        const r = indexedDB.open('hybridlab', 1);
        r.onsuccess = () => {
          const store = r.result.transaction('prefs').objectStore('prefs');
          const out = {};
          const m = store.get('Marker'), o = store.get('Other');
          m.onsuccess = () => { out.Marker = m.result; };
          o.onsuccess = () => { out.Other = o.result; r.result.close(); resolve(JSON.stringify(out)); };
        };
      }));
      await until('the first save', async () => (await saved()) === '{"Marker":[0,1]}');
      await p.evaluate(() => {
        window.realPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (value, key) {
          if (key === 'Other') throw new DOMException('full', 'QuotaExceededError');
          return window.realPut.call(this, value, key);
        };
      });
      await game(p, 'pref set Marker int 2');
      await game(p, 'pref set Other int 3');
      await game(p, 'pref save');
      // The notice comes once the refused transaction is over.
      const notice = () => p.evaluate(() => document.getElementById('notice').textContent);
      await until('the refusal noticed', async () => /refused to save/.test(await notice())).catch(() => null);
      check((await saved()) === '{"Marker":[0,1]}', 'a refused flush leaves the previous save whole (none of its changes kept)');
      check(/refused to save/.test(await notice()), 'the player is told the browser refused to save');
      await p.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
      await game(p, 'pref set Third int 4');
      await game(p, 'pref save');
      await until('the refused changes written with the next flush', async () => (await saved()) === '{"Marker":[0,2],"Other":[0,3]}')
        .then(() => check(true, 'the refused changes are written with the next flush'), () => check(false, 'the refused changes are written with the next flush'));
      await c.close();
    }
    {
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      // Past the service worker, which fetches and caches the build on its own and, once it takes
      // the page over, would hand the page its intact copy instead of the broken one.
      await p.setBypassServiceWorker(true);
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().endsWith('hybridlab.wasm') ? r.respond({ status: 200, contentType: 'application/wasm', body: 'not wasm' }) : r.continue()));
      await p.goto(url, { waitUntil: 'load' });
      const s = await ready(p).catch(() => ({}));
      check(!s.ready && /could not load|stopped/.test(s.error || ''), `a wasm that cannot be instantiated is a message on the page (${s.error})`);
      await c.close();
    }
    {
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      // Past the service worker, which fetches and caches the build on its own and, once it takes
      // the page over, would hand the page its intact copy instead of the broken one.
      await p.setBypassServiceWorker(true);
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().endsWith('hybridlab.data') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
      await p.goto(url, { waitUntil: 'load' });
      const s = await ready(p).catch(() => ({}));
      check(!s.ready && (s.error || '').length > 0, `content that fails to load is a message on the page (${s.error})`);
      await c.close();
    }
    // The page's own words follow the browser's languages as the game's do: the first one with
    // phrases (Turkish or English), else English. Each page is held on its loading text (the game's
    // script is kept waiting), then the script is refused.
    for (const { languages, lang, loading, refused } of [
      { languages: ['tr-TR', 'tr'], lang: 'tr', loading: 'Laboratuvar yükleniyor…', refused: /^Oyun yüklenemedi: hybridlab\.js bulunamadı/ },
      { languages: ['de-DE', 'tr'], lang: 'tr', loading: 'Laboratuvar yükleniyor…', refused: /^Oyun yüklenemedi: / },
      { languages: ['en-GB'], lang: 'en', loading: 'Loading the lab…', refused: /^The game could not load: hybridlab\.js is missing/ },
      { languages: ['de-DE', 'fr'], lang: 'en', loading: 'Loading the lab…', refused: /^The game could not load: / },
    ]) {
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      await p.setExtraHTTPHeaders({ 'Accept-Language': languages.join(',') });
      await p.evaluateOnNewDocument((list) => {
        Object.defineProperty(navigator, 'languages', { get: () => list });
        Object.defineProperty(navigator, 'language', { get: () => list[0] });
      }, languages);
      await p.setBypassServiceWorker(true);
      await p.setRequestInterception(true);
      let held = null;
      p.on('request', (r) => (r.url().endsWith('hybridlab.js') ? (held = r) : r.continue()));
      await p.goto(url, { waitUntil: 'domcontentloaded' });
      await until('the game script asked for', async () => held !== null);
      const shown = await p.evaluate(() => ({ text: document.getElementById('message').textContent, lang: document.documentElement.lang }));
      check(shown.text === loading && shown.lang === lang,
            `a browser asking for ${languages} is told "${loading}" (shown "${shown.text}", lang ${shown.lang})`);
      await held.respond({ status: 404, body: 'gone' });
      const s = await ready(p).catch(() => ({}));
      check(!s.ready && refused.test(s.error || ''), `a browser asking for ${languages} is told the game could not load in its language (${s.error})`);
      await c.close();
    }
    {
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      await p.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await p.goto(url, { waitUntil: 'load' });
      const s = await ready(p).catch(() => ({}));
      check(/no WebAssembly/.test(s.error || ''), 'a browser without WebAssembly gets a message');
      await c.close();
    }
    {
      // A new build: the start that reaches it fetches and caches it, the old cache goes, and the
      // next start runs it (a copy of the build, changed as a new one would be, on its own server).
      const copy = mkdtempSync(path.join(tmpdir(), 'hybridlab-build-'));
      cpSync(buildDir, copy, { recursive: true });
      const site = await serve(copy);
      const c = await fresh();
      const { page: p } = await phonePage(c, { watch: false });
      const cacheNames = () => p.evaluate(() => caches.keys());
      await p.goto(site.url, { waitUntil: 'load' });
      await ready(p);
      await p.evaluate(() => navigator.serviceWorker.ready);
      const before = await until('the first cache', async () => { const n = await cacheNames(); return n.length === 1 ? n : null; });
      const sw = readFileSync(path.join(copy, 'sw.js'), 'utf8');
      const stamp = /const BUILD = '([^']+)'/.exec(sw)[1];
      writeFileSync(path.join(copy, 'sw.js'), sw.replace(stamp, stamp + 'n'));
      rmSync(path.join(copy, 'sw.js.gz'), { force: true });
      writeFileSync(path.join(copy, 'hybridlab-page.js'), readFileSync(path.join(copy, 'hybridlab-page.js'), 'utf8') + '\nwindow.hybridlabNewBuild = true;\n');
      rmSync(path.join(copy, 'hybridlab-page.js.gz'), { force: true });
      await p.reload({ waitUntil: 'load' });
      await ready(p);
      const after = await until('the new cache alone', async () => {
        const n = await cacheNames();
        return n.length === 1 && n[0] !== before[0] ? n : null;
      }).catch(() => null);
      check(after !== null && after[0] === 'hybridlab-' + stamp + 'n', `a new build replaces the cached one (${before[0]} -> ${after && after[0]})`);
      await p.reload({ waitUntil: 'load' });
      await ready(p);
      check(await p.evaluate(() => window.hybridlabNewBuild === true), 'the next start runs the new build');
      await c.close();
      site.server.kill();
      rmSync(copy, { recursive: true, force: true });
    }
    await carriedSaves(browser, url);
  } finally {
    await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }

  // The download as served compressed: what the first visit fetched to play, and every file of the
  // build (what the service worker keeps for playing offline), as scripts/web.sh sums it.
  const compressed = (f) => {
    const gz = path.join(buildDir, f + '.gz');
    return statSync(existsSync(gz) ? gz : path.join(buildDir, f)).size;
  };
  figures.downloadBytes = figures.firstVisitFiles.reduce((n, f) => n + compressed(f), 0);
  const everyGz = (dir) => readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? (e.name === 'obj' ? [] : everyGz(path.join(dir, e.name)))
                    : e.name.endsWith('.gz') ? [statSync(path.join(dir, e.name)).size] : []);
  figures.offlineBytes = everyGz(buildDir).reduce((n, b) => n + b, 0);
  // The README gives both in MB (10^6 bytes) to two decimals; they must be what this build measures,
  // to within the last decimal: a build's files move by a few hundred bytes from one build to the
  // next (its build id, the packer's order), so a size near a rounding edge reads either way.
  const readme = readFileSync(path.join(root, 'README.md'), 'utf8');
  const mb = (bytes) => (bytes / 1e6).toFixed(2);
  const near = (said, bytes) => Math.abs(Number(said) * 1e6 - bytes) <= 0.01e6;
  const said = /a first visit downloads ([\d.]+) MB compressed to play \(([\d.]+) MB with every file kept for offline\)/.exec(readme);
  check(said !== null, 'the README gives the download\'s size ("a first visit downloads N MB compressed to play (M MB with ...)")');
  if (said) {
    check(near(said[1], figures.downloadBytes), `the README's first-visit download ${said[1]} MB is what the build measures (${mb(figures.downloadBytes)} MB)`);
    check(near(said[2], figures.offlineBytes), `the README's offline download ${said[2]} MB is what the build measures (${mb(figures.offlineBytes)} MB)`);
  }
  const native = nativeFrames(LAB_FRAMES);
  const lines = [
    `first frame ${figures.firstFrameMs} ms after the page started loading (load to ready ${figures.loadWallMs} ms here)`,
    `laboratory frame, game logic in the page: ${figures.labFrameLogicMs.toFixed(3)} ms a frame`,
    `${LAB_FRAMES} laboratory frames through the host: browser ${figures.browserFramesMs.toFixed(1)} ms` +
      (native ? `, native ${native.toFixed(1)} ms (${(figures.browserFramesMs / native).toFixed(2)}x)` : ', native figure not measured (no native build, or its runs too noisy)'),
    `download, compressed: ${figures.downloadBytes} bytes to play (${figures.firstVisitFiles.join(', ')}); ${figures.offlineBytes} bytes with every file kept for offline`,
  ];
  console.log('figures');
  for (const line of lines) console.log(`  ${line}`);
  // For scripts/test.sh, which prints them after the run.
  writeFileSync(path.join(buildDir, 'figures.txt'), lines.join('\n') + '\n');
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// A save carried between the desktop and the phone's browser, both ways, through the settings panel's
// buttons: the desktop's `save export` file imported in the browser (its file picker), then the
// browser's download imported by the desktop's `save import`; the keys compared at every step. A bad
// file is refused with its reason and changes nothing.
async function carriedSaves(browser, url) {
  console.log('carried saves');
  const native = nativeBinary;
  if (!check(existsSync(native), `the desktop build is there to carry a save from (${native})`)) return;
  const work = mkdtempSync(path.join(tmpdir(), 'hybridlab-carried-'));
  const run = (args, input = '') => spawnSync(native, args, { input, encoding: 'utf8' });
  const fileKeys = (file) => Object.fromEntries(JSON.parse(readFileSync(file, 'utf8')).keys.map((e) => [e.key, [e.type, e.value]]));
  // The same value: floats as the 32-bit float both sides keep.
  const same = (a, b) => a[0] === b[0] && (a[0] === 'float' ? Math.fround(a[1]) === Math.fround(b[1]) : a[1] === b[1]);
  const differences = (want, got) => Object.keys(want).filter((k) => !got[k] || !same(want[k], got[k]))
    .concat(Object.keys(got).filter((k) => !(k in want))).map((k) => `${k}: ${JSON.stringify(want[k])} / ${JSON.stringify(got[k])}`);
  // A panel slides into place over several frames: its button is pressed once it stands still.
  const settled = (page, addr) => until(`${addr} in place`, async () => {
    const a = await game(page, `rect ${addr}`);
    await nextFrame(page);
    return a.startsWith('ok ') && a === (await game(page, `rect ${addr}`));
  });
  const c = await browser.createBrowserContext();
  try {
    // The desktop's game: a few levels on, with a text the browser must keep byte for byte.
    const desktop = path.join(work, 'desktop');
    const setup = ['pref set Scientist int 1', 'pref set CatContainer int 1', 'pref set SlotPanel1unlocked int 1',
                   'pref set EvolutionTutorial int 4', 'pref set Level int 9', 'pref set Diamonds int 77',
                   'pref set Money float 4242.5', 'pref set CarriedNote string "Türkçe ı \\"quoted\\" 😀"', 'pref save', 'quit'];
    const hosted = run(['host', '--data', desktop], setup.join('\n'));
    check(hosted.status === 0, `the desktop game is set up (${hosted.stderr.trim() || 'ok'})`);
    const fromDesktop = path.join(work, 'from-desktop.json');
    const exported = run(['save', 'export', fromDesktop, '--data', desktop]);
    if (!check(exported.status === 0, `the desktop exports its save (${(exported.stdout + exported.stderr).trim()})`)) return;
    const desktopKeys = fileKeys(fromDesktop);

    // The browser's own game, which the import must replace whole (its marker key gone with it).
    const { page: p, problems } = await phonePage(c);
    await p.goto(url, { waitUntil: 'load' });
    await ready(p);
    for (const line of ['pref set Scientist int 1', 'pref set CatContainer int 1', 'pref set SlotPanel1unlocked int 1',
                        'pref set EvolutionTutorial int 4', 'pref set BrowserOnly int 1', 'pref save'])
      await game(p, line);
    await p.reload({ waitUntil: 'load' });
    await ready(p);
    await until('the laboratory', async () => (await game(p, 'scene')) === 'ok 1');
    const openSettings = async () => {
      await tapElement(p, '/Canvas/Settings/SettingsButton');
      await until('the settings panel', async () => (await game(p, 'shown /Canvas/Settings/Panel/ImportButton')) === 'ok true');
      await settled(p, '/Canvas/Settings/Panel/ImportButton');
    };
    const pick = async (file) => {
      const [chooser] = await Promise.all([p.waitForFileChooser({ timeout: WAIT }), tapElement(p, '/Canvas/Settings/Panel/ImportButton')]);
      await chooser.accept([file]);
    };
    const message = async () => JSON.parse((await game(p, 'text /Canvas/Settings/Panel/SaveMessage')).slice(3));
    await openSettings();

    // A bad file first: refused with its reason, the browser's game and store as they were.
    const edited = path.join(work, 'edited.json');
    writeFileSync(edited, readFileSync(fromDesktop, 'utf8').replace('"value": 77', '"value": 78'));
    await pick(edited);
    const refusal = await until('the refusal', async () => { const m = await message(); return /checksum/.test(m) ? m : null; }).catch(() => '');
    check(/^Not imported: .*checksum/.test(refusal), `an edited file is refused with its reason (${refusal})`);
    check((await game(p, 'shown /Canvas/Settings/ImportConfirm')) === 'ok false', 'a refused file asks nothing');
    check((await game(p, 'pref get BrowserOnly')) === 'ok int 1' && (await game(p, 'scene')) === 'ok 1', 'a refused file changes nothing');
    await sleep(300);
    await p.screenshot({ path: path.join(shots, 'web-save-import-refused.png') });

    // Desktop to browser: what the file holds, confirmed, then the game starts again from it.
    await pick(fromDesktop);
    await until('the confirmation', async () => (await game(p, 'shown /Canvas/Settings/ImportConfirm')) === 'ok true');
    const summary = JSON.parse((await game(p, 'text /Canvas/Settings/ImportConfirm/Window/Summary')).slice(3));
    check(/^Level 9\n4\.24K DNA, 77 diamonds\nSaved on \d{4}-\d\d-\d\d \d\d:\d\d$/.test(summary), `the confirmation shows what the file holds (${JSON.stringify(summary)})`);
    await sleep(300);
    await p.screenshot({ path: path.join(shots, 'web-save-import-confirm.png') });
    await tapElement(p, '/Canvas/Settings/ImportConfirm/Window/ConfirmButton');
    await until('the game started again', async () => (await game(p, 'pref get BrowserOnly')) === 'ok none')
      .catch(() => null);
    const stored = () => p.evaluate(() => new Promise((resolve) => {
      const r = indexedDB.open('hybridlab', 1);
      r.onsuccess = () => {
        const out = {};
        const cursor = r.result.transaction('prefs').objectStore('prefs').openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) { r.result.close(); resolve(out); return; }
          out[at.key] = [['int', 'float', 'string'][at.value[0]], at.value[1]];
          at.continue();
        };
      };
    }));
    const left = await until('the browser store to hold the file', async () => {
      const d = differences(desktopKeys, await stored());
      return d.length === 0 ? d : null;
    }).catch(async () => differences(desktopKeys, await stored()));
    check(left.length === 0, `the browser's store holds the desktop's keys, nothing else (${left.join('; ') || 'same'})`);
    await until('the laboratory again', async () => (await game(p, 'scene')) === 'ok 1');
    // The laboratory reports its scene before its parts have read the store: wait for them.
    const diamonds = await until('the imported diamonds', async () => {
      const d = await game(p, 'get @Diamond.numberOfDiamond');
      return d === 'ok 77' ? d : null;
    }).catch(async () => game(p, 'get @Diamond.numberOfDiamond'));
    check(diamonds === 'ok 77', `the game plays on from the imported save (${diamonds}, 77 diamonds)`);

    // Browser to desktop: the download, imported by `save import`, holds the browser's game.
    const downloads = path.join(work, 'downloads');
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: c.id });
    await game(p, 'pref set FromBrowser string "phone"');
    await openSettings();
    await tapElement(p, '/Canvas/Settings/Panel/ExportButton');
    const download = path.join(downloads, 'hybridlab-save.json');
    await until('the download', async () => existsSync(download) && statSync(download).size > 0).catch(() => null);
    check(existsSync(download), 'the export downloads hybridlab-save.json');
    check((await message()) === 'Downloaded as hybridlab-save.json', `the export says so (${await message()})`);
    await sleep(300);
    await p.screenshot({ path: path.join(shots, 'web-save-export.png') });
    if (existsSync(download)) {
      const browserKeys = fileKeys(download);
      const asGame = {};
      for (const key of Object.keys(browserKeys)) {
        const m = /^ok (int|float|string) (.*)$/.exec(await game(p, `pref get ${key}`));
        if (m) asGame[key] = [m[1], m[1] === 'string' ? JSON.parse(m[2]) : Number(m[2])];
      }
      // The running game moves its time stamps on between the download and this look: those keys are
      // compared by type only.
      for (const key of Object.keys(asGame)) if (/^LastTime/.test(key) && asGame[key][0] === browserKeys[key][0]) asGame[key] = browserKeys[key];
      const unlike = differences(browserKeys, asGame);
      check(unlike.length === 0 && browserKeys.FromBrowser && browserKeys.CarriedNote[1] === 'Türkçe ı "quoted" 😀',
            `the download holds the browser's game (${unlike.join('; ') || Object.keys(browserKeys).length + ' keys'})`);
      const phone = path.join(work, 'phone-on-desktop');
      const imported = run(['save', 'import', download, '--data', phone]);
      check(imported.status === 0, `the desktop imports the browser's file (${(imported.stdout + imported.stderr).trim()})`);
      const again = path.join(work, 'again.json');
      run(['save', 'export', again, '--data', phone]);
      const back = existsSync(again) ? differences(browserKeys, fileKeys(again)) : ['no export'];
      check(back.length === 0, `the desktop's store holds the browser's keys, nothing else (${back.join('; ') || 'same'})`);
    }
    check(problems.length === 0, `no console error while carrying saves${problems.length ? ': ' + problems.join('; ') : ''}`);
    await cdp.detach();

    // A browser that keeps nothing cannot take an import: the player is told, and the game goes on.
    const refusing = await browser.createBrowserContext();
    try {
      const { page: q } = await phonePage(refusing, { watch: false });
      await q.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
      });
      await q.goto(url, { waitUntil: 'load' });
      await ready(q);
      for (const line of ['pref set Scientist int 1', 'pref set CatContainer int 1', 'pref set SlotPanel1unlocked int 1',
                          'pref set EvolutionTutorial int 4', 'pref set Level int 3', 'load 1', 'wait 2'])
        await game(q, line);
      await until('the laboratory', async () => (await game(q, 'shown /Canvas/Settings/SettingsButton')) === 'ok true');
      if ((await game(q, 'shown /Canvas/Rewards/DailyRewards')) === 'ok true') await tapElement(q, '/Canvas/Rewards/DailyRewards/Window/CloseButton');
      await tapElement(q, '/Canvas/Settings/SettingsButton');
      await until('the settings', async () => (await game(q, 'shown /Canvas/Settings/Panel/ImportButton')) === 'ok true');
      await settled(q, '/Canvas/Settings/Panel/ImportButton');
      const [chooser] = await Promise.all([q.waitForFileChooser({ timeout: WAIT }), tapElement(q, '/Canvas/Settings/Panel/ImportButton')]);
      await chooser.accept([fromDesktop]);
      await until('the confirmation', async () => (await game(q, 'shown /Canvas/Settings/ImportConfirm')) === 'ok true');
      await tapElement(q, '/Canvas/Settings/ImportConfirm/Window/ConfirmButton');
      const said = await until('the refusal', async () => {
        const m = JSON.parse((await game(q, 'text /Canvas/Settings/Panel/SaveMessage')).slice(3));
        return /cannot be written/.test(m) ? m : null;
      }).catch(() => '');
      check(/^Not imported: /.test(said), `an import the browser cannot keep is refused with why (${said})`);
      check((await game(q, 'pref get Level')) === 'ok int 3' && (await game(q, 'scene')) === 'ok 1', 'and the game goes on as it was');
    } finally {
      await refusing.close();
    }
  } finally {
    await c.close();
    rmSync(work, { recursive: true, force: true });
  }
}

// Laboratory frames through the native host, timed the same way: the host answers `frames` when done.
function nativeFrames(frames) {
  const binary = nativeBinary;
  if (!existsSync(binary)) return null;
  const dir = mkdtempSync(path.join(tmpdir(), 'hybridlab-native-'));
  const script = ['pref set Scientist int 1', 'pref set CatContainer int 1', 'pref set SlotPanel1unlocked int 1',
                  'pref set CatContainerHead int 1', 'load 1', 'frames 180'];
  const prepare = spawnSync(binary, ['host', '--data', dir], { input: script.concat('quit').join('\n'), encoding: 'utf8' });
  if (prepare.status !== 0) { rmSync(dir, { recursive: true, force: true }); return null; }
  const timeOf = (n) => {
    const t = process.hrtime.bigint();
    const run = spawnSync(binary, ['host', '--data', dir], { input: script.concat(`frames ${n}`, 'quit').join('\n'), encoding: 'utf8' });
    return run.status === 0 ? Number(process.hrtime.bigint() - t) / 1e6 : NaN;
  };
  // The difference of two runs leaves out the start and the preparing frames; ten times the frames,
  // so that the difference stands well above the noise of starting a process; the best of three.
  let result = Infinity;
  for (let run = 0; run < 3; ++run) result = Math.min(result, (timeOf(frames * 10 + 600) - timeOf(600)) / 10);
  rmSync(dir, { recursive: true, force: true });
  return Number.isFinite(result) && result > 0 ? result : null;
}

main().catch((e) => {
  console.log(`  FAIL ${e.message}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
