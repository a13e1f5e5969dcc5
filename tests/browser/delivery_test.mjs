// The browser build's play data reaching the real collector and PostgreSQL: Debian's chromium,
// headless, plays a copy of the build whose settings name a collector this test starts on a free port
// of 127.0.0.1 (PostgreSQL comes from tests/collect/with_postgres.sh, HL_TEST_PG_URL). Off by default
// nothing leaves the page; on, every event is stored once under one install id, numbered without a
// gap, also across a reload made straight after the presses; off again empties the outbox, forgets
// the id and sends nothing more; on again starts a new id at 1. With the collector down the events
// wait and go once it is back; offline past 20,000 events the oldest go and the collector hears
// how many; a build with the wrong key has its batch refused (401) and dropped,
// with one console line.
//
//   tests/collect/with_postgres.sh node tests/browser/delivery_test.mjs BUILD_WEB_DIR HYBRIDLAB_BINARY
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const binary = path.resolve(process.argv[3] || path.join(root, 'build/hybridlab'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PG_URL = process.env.HL_TEST_PG_URL;
const KEY = 'browser-test-key-0123456789';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SETTINGS = '/Canvas/Settings#SettingsPanel';
// Straight into the laboratory with slot 1 open, as a player who has played a little.
const LAB = ['pref set Scientist int 1', 'pref set CatContainer int 1', 'pref set SlotPanel1unlocked int 1',
             'pref set CatContainerHead int 1', 'pref save', 'load 1'];

if (!existsSync(path.join(buildDir, 'index.html')) || !existsSync(binary)) {
  console.log(`delivery test: needs the browser build (${buildDir}) and the native one (${binary})`);
  process.exit(77);
}
if (!PG_URL) {
  console.log('delivery test: no PostgreSQL; run it through tests/collect/with_postgres.sh');
  process.exit(1);
}

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log(`  ok   ${what}`); }
  else { failed++; console.log(`  FAIL ${what}`); }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Resolves once the page has run at least one whole frame of the game (two animation frames of the
// browser): a scene opened by `load` starts its components, the tap button's among them, in its
// first frame, and a press before that frame does nothing.
const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
// How long a condition may take to come true: generous, for a CI runner of two busy cores beside
// other tests. A condition that holds ends the wait at once.
const WAIT = 30000;
async function until(what, fn, timeout = WAIT) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await fn();
    if (last) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}
function sql(query) {
  const run = spawnSync('psql', [PG_URL, '-AtX', '-F', ',', '-c', query], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`psql: ${run.stderr}`);
  return run.stdout.trim();
}

// A process that prints its address on its first lines: the address, and the process to stop.
function started(command, args, env, pattern) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.on('data', (d) => {
      const m = pattern.exec(String(d));
      if (m) resolve({ child, port: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`${command} stopped (${code})`)));
  });
}

async function main() {
  let collector = await started(binary, ['collect', '--listen', '127.0.0.1:0', '--db', PG_URL],
                                  { HYBRIDLAB_PARAM_EVENTS_API_KEY: KEY }, /listening on http:\/\/127\.0\.0\.1:(\d+)\//);
  const site = mkdtempSync(path.join(tmpdir(), 'hybridlab-delivery-'));
  cpSync(buildDir, site, { recursive: true });
  writeFileSync(path.join(site, 'settings.json'),
                JSON.stringify({ analytics_url: `http://127.0.0.1:${collector.port}/v1/events`, param_events_api_key: KEY }));
  const server = await started('python3', [path.join(root, 'scripts/web_serve.py'), '--root', site, '--port', '0'], {},
                               /http:\/\/[\d.]+:(\d+)\//);
  const url = `http://127.0.0.1:${server.port}/`;
  const profile = mkdtempSync(path.join(tmpdir(), 'hybridlab-chromium-'));
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile,
                                           args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    const problems = [];
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    // Errors, and the outbox's own warnings (a refused batch, a collector that does not answer).
    page.on('console', (m) => {
      if (m.type() === 'error' || (m.type() === 'warn' && m.text().startsWith('analytics:'))) problems.push(`console: ${m.text()}`);
    });
    const posts = [];
    page.on('request', (r) => { if (r.url().includes('/v1/events') && r.method() === 'POST') posts.push(r.headers()); });
    const game = (line) => page.evaluate((l) => window.hybridlab.command(l), line);
    const outbox = () => page.evaluate(() => new Promise((resolve) => {
      const r = indexedDB.open('hybridlab-analytics');
      r.onsuccess = () => {
        const tx = r.result.transaction(['events', 'meta']);
        const count = tx.objectStore('events').count(), state = tx.objectStore('meta').get('state');
        tx.oncomplete = () => { r.result.close(); resolve({ events: count.result, state: state.result || null }); };
      };
    }));
    const start = async () => {
      await page.waitForFunction(() => window.hybridlab && (window.hybridlab.ready || window.hybridlab.error), { timeout: 2 * WAIT });
      await until('the laboratory', async () => (await game('scene')) === 'ok 1');
    };
    await page.goto(url, { waitUntil: 'load' });
    await start();
    for (const line of LAB) await game(line);
    await until('the tap button', async () => (await game('interactable /Canvas/Taps/TapButton')) === 'ok true');
    await nextFrame(page);
    const tap = async (n) => {
      for (let i = 0; i < n; ++i) {
        const answer = await game('click /Canvas/Taps/TapButton');
        if (!answer.startsWith('ok')) throw new Error(`a press on the tap button: ${answer}`);
      }
    };
    const stored = () => Number(sql('SELECT count(*) FROM events'));
    const taps = (id) => Number(sql(`SELECT count(*) FROM events WHERE install_id = '${id}' AND name = 'TAP CLICKED'`));

    console.log('off by default');
    check((await game(`get ${SETTINGS}.share`)) === 'ok 0', 'the switch is off on a fresh install');
    await tap(3);
    await sleep(2500);
    const off = await outbox();
    check(off.events === 0 && (!off.state || off.state.installId === ''), `nothing is kept while off (${JSON.stringify(off)})`);
    check(stored() === 0 && posts.length === 0, 'nothing is sent while off');

    console.log('on');
    check((await game(`call ${SETTINGS}.ShareSetting`)).startsWith('ok'), 'the switch turns on');
    const id = (await outbox()).state.installId;
    check(/^[0-9a-f]{32}$/.test(id), `a random install id is made (${id})`);
    await tap(5);
    await until('the presses stored', async () => taps(id) === 5)
      .catch(async (e) => { throw new Error(`${e.message}: ${JSON.stringify(await page.evaluate(() => window.hybridlab.delivery()))} ${problems.join('; ')} ${sql('SELECT count(*), string_agg(DISTINCT name, \'|\') FROM events')}`); });
    check(taps(id) === 5, 'the five presses reach the database');
    await until('the outbox emptied', async () => (await outbox()).events === 0);
    check(posts.some((h) => h['x-hybridlab-key'] === KEY && h['content-encoding'] === 'gzip'),
          'batches go gzip with the key in a header');
    check(posts.every((h) => !JSON.stringify(h).includes('/v1/events?')), 'the key is never in the address');

    console.log('a reload straight after the presses');
    const before = Number(sql(`SELECT max(seq) FROM events WHERE install_id = '${id}'`));
    await tap(4);
    await page.reload({ waitUntil: 'load' });
    await start();
    // The laboratory reports its scene before the settings panel has read the switch: wait for it.
    const shareAfter = await until('the switch read again', async () => {
      const a = await game(`get ${SETTINGS}.share`);
      return a === 'ok 1' ? a : null;
    }).catch(() => game(`get ${SETTINGS}.share`));
    check(shareAfter === 'ok 1', `the switch is still on after the reload (${shareAfter})`);
    check((await outbox()).state.installId === id, 'the install id is kept over the reload');
    await until('the presses before the reload stored', async () => taps(id) === 9).catch(() => null);
    check(taps(id) === 9, `the four presses made just before the reload are stored (${taps(id)} of 9 presses)`);
    await until('the outbox emptied after the reload', async () => (await outbox()).events === 0).catch(() => null);
    const [rows, distinct, first, last] = sql(`SELECT count(*), count(DISTINCT seq), min(seq), max(seq) FROM events WHERE install_id = '${id}'`).split(',').map(Number);
    check(rows === distinct && first === 1 && last === rows && last > before,
          `every event stored once, numbered 1 to ${last} without a gap (${rows} rows, ${distinct} numbers)`);
    check(Number(sql('SELECT count(DISTINCT install_id) FROM events')) === 1, 'one install id links them, and nothing else');
    check(Number(sql("SELECT count(*) FROM events WHERE strpos(body::text, install_id) > 0")) === 0,
          'the install id is in the envelope, not among any event\'s fields');

    console.log('off again');
    check((await game(`call ${SETTINGS}.ShareSetting`)).startsWith('ok'), 'the switch turns off');
    const emptied = await outbox();
    check(emptied.events === 0 && emptied.state.installId === '' && emptied.state.sharing === false,
          `off empties the outbox and forgets the id (${JSON.stringify(emptied.state)})`);
    const storedOff = stored(), postsOff = posts.length;
    await tap(3);
    await sleep(2500);
    check(stored() === storedOff && posts.length === postsOff, 'nothing is sent after the switch went off');

    console.log('on again');
    await game(`call ${SETTINGS}.ShareSetting`);
    const id2 = (await outbox()).state.installId;
    check(/^[0-9a-f]{32}$/.test(id2) && id2 !== id, 'on again makes a new install id');
    await tap(2);
    await until('the new id\'s presses stored', async () => taps(id2) === 2).catch(() => null);
    check(taps(id2) === 2 && sql(`SELECT min(seq) FROM events WHERE install_id = '${id2}'`) === '1',
          'the new id\'s events are stored, numbered from 1');
    check(problems.length === 0, `no page error or console warning${problems.length ? ': ' + problems.join('; ') : ''}`);

    console.log('the collector down, then back');
    collector.child.kill('SIGTERM');
    await new Promise((r) => collector.child.once('exit', r));
    const storedDown = taps(id2);
    await tap(3);
    const waiting = await until('a failed post', async () => {
      const d = await page.evaluate(() => window.hybridlab.delivery());
      return d.failures > 0 ? d : null;
    }).catch(() => null);
    check(waiting !== null && waiting.waiting + waiting.unwritten >= 3, `the events wait in the outbox while no collector answers (${JSON.stringify(waiting)})`);
    check(problems.some((p) => p.includes('no answer from the collector')) &&
          problems.filter((p) => p.includes('retrying later')).length === 1, 'the first failure is said once');
    collector = await started(binary, ['collect', '--listen', `127.0.0.1:${collector.port}`, '--db', PG_URL],
                              { HYBRIDLAB_PARAM_EVENTS_API_KEY: KEY }, /listening on http:\/\/127\.0\.0\.1:(\d+)\//);
    await until('the waiting presses stored', async () => taps(id2) === storedDown + 3).catch(() => null);
    check(taps(id2) === storedDown + 3, `back, the collector gets the presses made while it was down (${taps(id2) - storedDown} of 3)`);
    const [rows2, distinct2, last2] = sql(`SELECT count(*), count(DISTINCT seq), max(seq) FROM events WHERE install_id = '${id2}'`).split(',').map(Number);
    check(rows2 === distinct2 && last2 === rows2, `each stored once, without a gap (${rows2} rows, numbers to ${last2})`);

    console.log('offline past the bound');
    collector.child.kill('SIGTERM');
    await new Promise((r) => collector.child.once('exit', r));
    const delivery = () => page.evaluate(() => window.hybridlab.delivery());
    // Presses enough for more than 20,000 events, all while no collector answers.
    await page.evaluate((n) => { for (let i = 0; i < n; ++i) window.hybridlab.command('click /Canvas/Taps/TapButton'); }, 20400);
    const full = await until('the outbox at its bound', async () => {
      const d = await delivery();
      return d.unwritten === 0 && d.dropped > 0 ? d : null;
    }).catch(() => null);
    const kept = await outbox();
    check(full !== null && kept.events === 20000 && kept.state.count === 20000 && kept.state.dropped > 0,
          `the outbox keeps the newest 20,000 and counts the oldest it dropped (${kept.events} kept, ${kept.state.dropped} dropped)`);
    const made = kept.state.nextSeq - 1, dropped = kept.state.dropped;
    collector = await started(binary, ['collect', '--listen', `127.0.0.1:${collector.port}`, '--db', PG_URL],
                              { HYBRIDLAB_PARAM_EVENTS_API_KEY: KEY }, /listening on http:\/\/127\.0\.0\.1:(\d+)\//);
    await until('the outbox emptied and its drops settled', async () => {
      const d = await delivery();
      return d.waiting === 0 && d.dropped === 0 && (await outbox()).events === 0;
    }, 60000).catch(() => null);
    const [rows3, distinct3] = sql(`SELECT count(*), count(DISTINCT seq) FROM events WHERE install_id = '${id2}'`).split(',').map(Number);
    check(rows3 === distinct3 && rows3 === made - dropped, `every event kept is stored once (${rows3} of ${made} made, ${dropped} dropped)`);
    check(Number(sql(`SELECT coalesce(sum(dropped), 0) FROM drops WHERE install_id = '${id2}'`)) === dropped,
          'the collector hears how many were dropped');
    await page.close();

    console.log('a build with the wrong key');
    writeFileSync(path.join(site, 'settings.json'),
                  JSON.stringify({ analytics_url: `http://127.0.0.1:${collector.port}/v1/events`, param_events_api_key: 'not-the-key' }));
    const wrong = await browser.createBrowserContext();
    const other = await wrong.newPage();
    const warnings = [];
    other.on('console', (m) => { if (m.type() === 'warn' && m.text().startsWith('analytics:')) warnings.push(m.text()); });
    await other.goto(url, { waitUntil: 'load' });
    await other.waitForFunction(() => window.hybridlab && window.hybridlab.ready, { timeout: 2 * WAIT });
    const storedBefore = stored();
    const otherGame = (line) => other.evaluate((l) => window.hybridlab.command(l), line);
    await until('the laboratory', async () => (await otherGame('scene')) === 'ok 1');
    for (const line of LAB) await otherGame(line);
    await until('the tap button', async () => (await otherGame('interactable /Canvas/Taps/TapButton')) === 'ok true');
    await nextFrame(other);
    check((await otherGame(`call ${SETTINGS}.ShareSetting`)).startsWith('ok'), 'sharing turned on in the second build');
    for (let i = 0; i < 2; ++i) await otherGame('click /Canvas/Taps/TapButton');
    await until('the refused batch dropped', () => other.evaluate(() => {
      const d = window.hybridlab.delivery();
      return d.lastStatus === 401 && d.waiting === 0 ? d : null;
    })).catch(() => null);
    const refused = await other.evaluate(() => window.hybridlab.delivery());
    check(refused.lastStatus === 401 && refused.waiting === 0 && refused.failures === 0,
          `a 401 drops the batch instead of trying it again (${JSON.stringify(refused)})`);
    check(warnings.length === 1 && /refused a batch of \d+ events \(HTTP 401\); dropped/.test(warnings[0]) && !warnings[0].includes('not-the-key'),
          `one console line says so, without the key (${warnings.join(' | ')})`);
    check(stored() === storedBefore, 'nothing of it is stored');
    await wrong.close();
  } finally {
    await browser.close();
    server.child.kill();
    collector.child.kill('SIGTERM');
    rmSync(profile, { recursive: true, force: true });
    rmSync(site, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`  FAIL ${e.message}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
