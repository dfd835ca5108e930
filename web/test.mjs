// The browser build in headless Chromium: usage node test.mjs SITE_DIR OUT_DIR.
//
// Serves SITE_DIR on 127.0.0.1, opens the page in a fresh profile, waits for the game
// (window.tripeaks.ready) and its loading scene, wins level 1 by following the guide through
// the driver (the driver steps time with `advance`, so nothing here waits on real time), waits
// for the save to reach the browser's storage, reloads and finds the progress kept. Screenshots
// and the measurements (first load, first frame, level 1, frame times) go to OUT_DIR. Exits 0
// when every check passed.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [site, out] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!site || !out) {
  console.error('usage: node test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// Each check by what it checks (a check made at every move counts once).
let failures = 0;
const passed = new Set();
const failed = new Set();
function check(ok, what, detail) {
  if (ok) {
    passed.add(what);
    return true;
  }
  ++failures;
  failed.add(what);
  console.error(`FAIL: ${what}${detail ? `\n  ${detail}` : ''}`);
  return false;
}
// Only the browser's own steps are bounded in real time, generously: a stuck page fails
// instead of hanging CI.
const kPageTimeout = 180000;

// A static server of SITE_DIR that counts what it sends.
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json' };
let bytesSent = 0;
const sentByPath = new Map();
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  const file = path.join(site, rel === '/' ? 'index.html' : rel);
  if (!file.startsWith(path.resolve(site) + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, body) => {
    if (err) {
      res.writeHead(404).end();
      return;
    }
    bytesSent += body.length;
    sentByPath.set(rel, (sentByPath.get(rel) || 0) + body.length);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    res.end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
// The deal of the desktop's guide test: every run plays the same cards.
const url = `http://127.0.0.1:${server.address().port}/?seed=5`;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  // No traffic beyond this machine: Chromium's own background connections stay off.
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
const page = await context.newPage();
const pageErrors = [];
page.on('pageerror', (e) => pageErrors.push(String(e)));
const pageWarnings = [];
page.on('console', (m) => {
  if (m.type() === 'error') pageErrors.push(m.text());
  if (m.type() === 'warning') pageWarnings.push(m.text());
});

const drive = (line) => page.evaluate((l) => JSON.parse(window.tripeaks.drive(l)), line);
// One move of a player who does what the guide points at, run inside the page in one go: the
// page's own frames cannot come between reading the state and tapping, so the tap is the one
// that state asked for.
function guideStep() {
  const drive = (l) => JSON.parse(window.tripeaks.drive(l));
  const hasWindow = (st, name) => (st.windows || []).some((w) => w.name === name);
  const adjacent = (a, b) => { const d = Math.abs(a - b); return d === 1 || d === 12; };
  const s = drive('state');
  if (hasWindow(s, 'LoseUI')) return { lost: true };
  if (hasWindow(s, 'WinUI')) return { won: true };
  const table = s.table;
  const target = s.guide && s.guide.target;
  if (target && target.slot !== undefined) {
    const fits = table.current && table.tableau.some((c) => c.slot === target.slot && c.faceUp && !c.covered &&
      adjacent(c.rank, table.current.rank));
    if (!fits) {
      const card = table.tableau.find((c) => c.slot === target.slot);
      return { error: `${JSON.stringify(s.guide)} points at ${JSON.stringify(card)}, the waste card is ` +
        `${JSON.stringify(table.current)}; windows ${JSON.stringify(s.windows)}` };
    }
    const answer = drive(`tap card ${target.slot}`);
    return { tapped: `card ${target.slot}`, answer, settle: 0.6 };
  }
  if (target && target.stock) return { tapped: 'stock', answer: drive('tap stock'), settle: 0.5 };
  if (target && target.path) return { tapped: target.path, answer: drive(`tap ui ${target.path}`), settle: 0.5 };
  return { idle: true, dealt: !!(table && table.tableau.length), guide: s.guide };
}

async function openGame() {
  bytesSent = 0;
  sentByPath.clear();
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.tripeaks && (window.tripeaks.ready || window.tripeaks.error), null,
    { timeout: kPageTimeout });
  const error = await page.evaluate(() => window.tripeaks.error || null);
  if (!check(!error, 'the page starts the game', error)) throw new Error(error);
  // What the page needed before its first frame: everything so far but the background fetches
  // it starts from that frame on.
  const later = new Set(JSON.parse(fs.readFileSync(path.join(site, 'data', 'index.json'), 'utf8')).later
    .map((p) => `/data/${p}`));
  let bytes = 0;
  for (const [p, n] of sentByPath) if (!later.has(p)) bytes += n;
  return { firstFrameMs: await page.evaluate(() => window.tripeaks.firstFrameMs), bytes, wallMs: Date.now() - t0 };
}

// Steps the game until `done(state)` holds, `seconds` of game time at most.
async function advanceUntil(done, seconds, step = 0.5) {
  let s = await drive('state');
  for (let t = 0; !done(s) && t < seconds; t += step) {
    await drive(`advance ${step}`);
    s = await drive('state');
  }
  return s;
}

const report = {};
try {
  // 1. A fresh profile: the loading scene, then level 1 on the table.
  const first = await openGame();
  report.firstLoadBytes = first.bytes;
  report.firstFrameMs = Math.round(first.firstFrameMs);
  let s = await drive('state');
  check(s.scene === 'LoadingScene', 'the page opens on the loading scene', `scene ${s.scene}`);
  // Measured, not checked: how long the page itself takes (its own clock running) until level
  // 1 can be played, with the guide pointing at a move.
  const interactiveMs = await page.evaluate(async (limit) => {
    const t0 = performance.now();
    while (performance.now() - t0 < limit) {
      const st = JSON.parse(window.tripeaks.drive('state'));
      if (st.scene === 'GameScene' && st.table && st.guide && st.guide.target) return performance.now();
      await new Promise((r) => setTimeout(r, 50));
    }
    return null;
  }, 30000);
  report.interactiveLevel1Ms = interactiveMs === null ? null : Math.round(interactiveMs);
  report.bytesByLevel1 = bytesSent;
  s = await advanceUntil((st) => st.scene === 'GameScene' && st.table && st.table.tableau.length > 0, 30);
  check(s.scene === 'GameScene' && s.table && s.table.level === 1, 'a first start goes to level 1',
    `scene ${s.scene}, table ${JSON.stringify(s.table && s.table.level)}`);
  report.lazyBeforeLevel1 = await page.evaluate(() => window.tripeaks.fetched.slice());
  await page.screenshot({ path: path.join(out, 'web-level1.png') });

  // The table's frame costs while the page runs on its own, cards idle and then moving.
  await page.evaluate(() => { window.tripeaks.frameTimes.length = 0; });
  await page.waitForTimeout(1500);
  const idleTimes = await page.evaluate(() => window.tripeaks.frameTimes.slice());

  // 2. Level 1 won by tapping only what the guide points at.
  let won = false;
  let idle = 0;
  let taps = 0;
  for (let step = 0; step < 400 && !won && !failures; ++step) {
    const r = await page.evaluate(guideStep);
    if (!check(!r.lost, 'level 1 is not lost', `after ${taps} taps`)) break;
    if (!check(!r.error, 'the guide points at a playable card', r.error)) break;
    if (r.won) {
      won = true;
      break;
    }
    if (r.idle) {
      // Nothing pointed at: the cards are on their way, or the next hint is still to come.
      idle += 0.5;
      if (!check(idle < (r.dealt ? 8 : 20), 'the guide keeps pointing', JSON.stringify(r.guide))) break;
      await drive('advance 0.5');
      continue;
    }
    idle = 0;
    ++taps;
    check(!r.answer.error, 'a tap the guide asks for is taken', `${r.tapped}: ${JSON.stringify(r.answer)}`);
    if (taps === 3) {
      // Measured: the frames of a card on its way, with the page's own clock running.
      await page.evaluate(() => { window.tripeaks.frameTimes.length = 0; });
      await page.waitForTimeout(1000);
      report.movingFrameMs = summary(await page.evaluate(() => window.tripeaks.frameTimes.slice()));
    }
    await drive(`advance ${r.settle}`);
  }
  check(won, 'level 1 is won by following the guide', `after ${taps} taps`);
  const wonState = await drive('state');
  await page.screenshot({ path: path.join(out, 'web-level1-won.png') });
  // Everything written so far is in the browser's storage before the page goes.
  await page.evaluate(() => window.tripeaks.saved());
  const progress = wonState.progress;
  check(progress.passLevel > 1 && progress.stars['1'] !== undefined, 'winning level 1 records it',
    JSON.stringify(progress));

  // 3. A reload keeps the progress, and a later start goes to the map.
  const again = await openGame();
  report.reloadBytes = again.bytes;
  report.reloadFirstFrameMs = Math.round(again.firstFrameMs);
  s = await drive('state');
  // What the player keeps: the chosen level belongs to the scene on show (the table won level 1,
  // the reloaded game offers level 2), not to the record.
  const kept = ({ chooseLevel, ...stored }) => JSON.stringify(stored);
  check(kept(s.progress) === kept(progress), 'the progress survives a reload',
    `before ${JSON.stringify(progress)}, after ${JSON.stringify(s.progress)}`);
  check(s.coins === wonState.coins, 'the coins survive a reload', `before ${wonState.coins}, after ${s.coins}`);
  s = await advanceUntil((st) => st.scene !== 'LoadingScene', 30);
  check(s.scene === 'MainScene', 'a later start goes to the map', `scene ${s.scene}`);
  await drive('advance 2');
  await page.screenshot({ path: path.join(out, 'web-after-reload.png') });
  // The page follows the browser window: a smaller window, a smaller picture, the same layout.
  await page.setViewportSize({ width: 1000, height: 600 });
  const resized = await page.waitForFunction(() => {
    const o = JSON.parse(window.tripeaks.drive('state')).window.output;
    return o[0] === 1000 && o[1] === 600;
  }, null, { timeout: 20000 }).then(() => true, () => false);
  check(resized, 'the game follows the window when it is resized', JSON.stringify((await drive('state')).window));
  report.idleFrameMs = summary(idleTimes);

  // 4. A phone held upright: the page fills it, the table stays landscape in a letterbox, and a
  // note asks to turn the phone until it is dismissed; the game takes a real touch.
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true });
  const phonePage = await phone.newPage();
  phonePage.on('pageerror', (e) => pageErrors.push(String(e)));
  await phonePage.goto(url);
  await phonePage.waitForFunction(() => window.tripeaks && (window.tripeaks.ready || window.tripeaks.error), null,
    { timeout: kPageTimeout });
  const phoneDrive = (l) => phonePage.evaluate((line) => JSON.parse(window.tripeaks.drive(line)), l);
  const w = (await phoneDrive('state')).window;
  check(w.output[0] === 780 && w.output[1] === 1688, 'the game draws on the whole phone screen, at its pixel density',
    JSON.stringify(w));
  check(w.viewport[2] === w.output[0] && w.viewport[3] < w.output[1] && w.viewport[2] > w.viewport[3],
    'the table is landscape, letterboxed on an upright phone', JSON.stringify(w));
  const noteShown = () => phonePage.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  check(await noteShown(), 'an upright phone is asked to turn');
  await phonePage.screenshot({ path: path.join(out, 'web-phone-upright.png') });
  const box = await phonePage.locator('#turn button').boundingBox();
  await phonePage.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  // The browser makes the touch a click a moment later.
  check(await phonePage.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none',
    null, { timeout: 10000 }).then(() => true, () => false), 'the note goes when its button is touched');
  // A touch on the table reaches the game as a finger (the loading scene ignores it harmlessly).
  await phonePage.touchscreen.tap(195, 422);
  check(!(await phonePage.evaluate(() => window.tripeaks.error || null)), 'a touch on the game is taken');
  await phone.close();
  report.wasmBytes = fs.statSync(path.join(site, 'tripeaks.wasm')).size;
} catch (e) {
  check(false, 'the run completes', e.stack || String(e));
} finally {
  check(pageErrors.length === 0, 'the page reports no errors', pageErrors.join('\n  '));
  await browser.close();
  server.close();
}

function summary(times) {
  if (!times.length) return null;
  const sorted = times.slice().sort((a, b) => a - b);
  const at = (q) => Math.round(sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] * 10) / 10;
  return { median: at(0.5), p95: at(0.95), max: at(1) };
}

// What the game and the page warned of, for people to read (the game logs a missing asset as
// a warning and goes on).
fs.writeFileSync(path.join(out, 'web-warnings.txt'), pageWarnings.join('\n') + '\n');
fs.writeFileSync(path.join(out, 'web-measurements.json'), JSON.stringify(report, null, 2) + '\n');
console.log(`web test: ${JSON.stringify(report)}`);
for (const what of failed) passed.delete(what);
console.log(`browser: ${passed.size} passed, ${failed.size} failed`);
process.exit(failures ? 1 : 0);
