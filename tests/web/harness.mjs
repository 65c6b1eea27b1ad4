// Shared by the browser tests and the page benchmark: the server, Debian's chromium driven by
// playwright-core, the page's console, input through the page (mouse, touch, keys) and the game's
// state as the page reports it.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../tools/web/serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.HS_WEB_PAGE || path.join(root, 'build/web');
export const shotDir = process.env.HS_WEB_SHOTS || path.join(root, 'build/web-test');

// scripts/web installs playwright-core here; it drives the system's browser, it brings none.
const require = createRequire(path.join(root, 'build/web-node/node_modules/'));
export const { chromium } = require('playwright-core');

export const browserPath = process.env.HS_CHROMIUM || '/usr/bin/chromium';
export const browserArgs = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run',
];

export async function launch(extraArgs = []) {
    return chromium.launch({ executablePath: browserPath, headless: true, args: [...browserArgs, ...extraArgs] });
}

// A browser with a profile on disk, as a player's is (a context of launch() is an incognito one,
// which the browser will not install apps from). Closing the context ends the browser.
export async function launchProfile(options = {}) {
    return chromium.launchPersistentContext(tempDir('hs-web-profile-'), {
        executablePath: browserPath, headless: true, args: browserArgs, ...options,
    });
}

// Port 0 (the default) takes a free one; HS_WEB_PORT pins it.
export async function serve() {
    const server = await startServer(pageDir, Number(process.env.HS_WEB_PORT || 0));
    return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// One server and one headless browser, for the tests of a file (open in its before, close in its
// after).
export async function openBrowser() {
    const { server, url } = await serve();
    return { server, url, browser: await launch() };
}
export async function closeBrowser(shared) {
    await shared?.browser?.close();
    shared?.server?.close();
}

// A fresh browser profile (empty storage, as for a first visit) with one page whose console is
// watched.
export async function freshPage(browser, options = {}) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
    const page = await context.newPage();
    return { context, page, log: watchConsole(page) };
}

// Every console line and page error of a page, in order, with the load (0, 1, ...) it came from.
export function watchConsole(page) {
    const log = { lines: [], load: 0 };
    page.on('console', (m) => log.lines.push({ load: log.load, type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => log.lines.push({ load: log.load, type: 'pageerror', text: String(e && e.stack || e) }));
    page.on('crash', () => log.lines.push({ load: log.load, type: 'pageerror', text: 'the page crashed' }));
    return log;
}

// The errors among them. On the very first start (fresh storage) the game itself says, as it does on
// the desktop, that there is no save yet; that line is allowed on the load named `firstLoad` only.
export const firstStartLine = '[error] Save file not found in /save/player.dat';
export function consoleErrors(log, firstLoad = 0) {
    return log.lines.filter((l) => (l.type === 'error' || l.type === 'pageerror') &&
        !(l.load === firstLoad && l.text === firstStartLine));
}

export async function state(page) {
    return page.evaluate(() => (window.Module && Module.hs && Module.hs.state) ? Module.hs.state() : null);
}

// Polls the game's state until `test(state)` holds; fails after `ms` with the last state's gist.
export async function waitForState(page, test, what, ms = 20000) {
    const end = Date.now() + ms;
    let last = null;
    while (Date.now() < end) {
        last = await state(page);
        if (last && test(last))
            return last;
        await page.waitForTimeout(50);
    }
    const gist = last && { time: last.time, hero: last.hero, windows: last.windows, money: last.money };
    throw new Error(`timed out after ${ms} ms waiting for ${what}; last state: ${JSON.stringify(gist)}`);
}

export async function waitForGame(page) {
    return waitForState(page, (s) => s.frame > 2, 'the game to run its first frames', 60000);
}

// Canvas units (1280 x 720, as in replays) to page pixels, through the letterbox the game draws.
export async function toPage(page, x, y) {
    return page.evaluate(([cx, cy]) => {
        const r = Module.canvas.getBoundingClientRect();
        const scale = Math.min(r.width / 1280, r.height / 720);
        const ox = r.left + (r.width - 1280 * scale) / 2, oy = r.top + (r.height - 720 * scale) / 2;
        return { x: ox + cx * scale, y: oy + cy * scale };
    }, [x, y]);
}

export async function mouseSwipe(page, from, to, steps = 6) {
    const a = await toPage(page, from[0], from[1]);
    const b = await toPage(page, to[0], to[1]);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; i++)
        await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
    await page.mouse.up();
}

// A finger on the page, as a phone's browser sends it (the context needs hasTouch).
export async function touchSwipe(page, from, to, steps = 6) {
    const cdp = await page.context().newCDPSession(page);
    const a = await toPage(page, from[0], from[1]);
    const b = await toPage(page, to[0], to[1]);
    const point = (t) => [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    for (let i = 1; i <= steps; i++) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
        await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
}

// A finger's tap at a point of the page, as a phone's browser sends it.
export async function fingerTap(page, x, y) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await page.waitForTimeout(50);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
}

// The tab hidden or shown, as the page sees it when the player switches tabs or locks the phone.
export async function setHidden(page, hidden) {
    await page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

// The page's audio context as SDL opened it: 'suspended' until a gesture, then 'running'.
export async function audioState(page) {
    return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
}

export async function storage(page) {
    return page.evaluate(() => Object.assign({}, Module.hs.storage));
}

export async function waitForSync(page, after, ms = 15000) {
    const end = Date.now() + ms;
    for (;;) {
        const s = await storage(page);
        if ((s.syncs + s.failures) > after && !s.inFlight && !s.pending)
            return s;
        if (Date.now() > end)
            throw new Error(`no write to the browser's storage finished in ${ms} ms: ${JSON.stringify(s)}`);
        await page.waitForTimeout(50);
    }
}

export async function readDataFile(page, name) {
    const bytes = await page.evaluate((n) => {
        const b = Module.hs.readFile(n);
        return b ? Array.from(b) : null;
    }, name);
    return bytes && Buffer.from(bytes);
}

// Puts files into the page's storage as IDBFS keeps them, before the page starts: from a blank
// document of the same origin, so the game is not running and cannot overwrite them.
export async function seedStorage(page, url, files) {
    await page.goto(url + 'icon.svg');
    await page.evaluate((entries) => new Promise((resolve, reject) => {
        const open = indexedDB.open('/save', 21);
        open.onupgradeneeded = () => {
            const store = open.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
            const store = tx.objectStore('FILE_DATA');
            store.put({ timestamp: new Date(), mode: 0o40700 }, '/save');
            for (const [name, bytes] of entries)
                store.put({ timestamp: new Date(), mode: 0o100600, contents: new Uint8Array(bytes) }, '/save/' + name);
            tx.oncomplete = () => { open.result.close(); resolve(); };
            tx.onerror = () => reject(tx.error);
        };
    }), files.map(([n, b]) => [n, Array.from(b)]));
}

// The file names the page's storage holds now (IndexedDB itself, not the in-memory folder).
export async function storedNames(page) {
    return page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/save', 21);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const req = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
            req.onsuccess = () => {
                open.result.close();
                resolve(req.result.filter((k) => k.startsWith('/save/')).map((k) => k.slice(6)).sort());
            };
            req.onerror = () => reject(req.error);
        };
    }));
}

export async function shot(page, name) {
    fs.mkdirSync(shotDir, { recursive: true });
    const file = path.join(shotDir, name + '.png');
    await page.screenshot({ path: file });
    return file;
}

// A copy of the canvas's picture, taken in an animation frame right after the game has drawn (a WebGL
// canvas's picture is gone once the browser has shown it), scaled to w x h; runs in the page.
export async function canvasPixels(page, w, h, points) {
    return page.evaluate(([w, h, points]) => new Promise((resolve) => {
        requestAnimationFrame(() => {
            const c = document.createElement('canvas');
            c.width = w;
            c.height = h;
            const g = c.getContext('2d');
            g.drawImage(Module.canvas, 0, 0, w, h);
            const d = g.getImageData(0, 0, w, h).data;
            const seen = new Set();
            for (let i = 0; i < d.length; i += 4)
                seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
            const at = points.map(([x, y]) => Array.from(d.slice((y * w + x) * 4, (y * w + x) * 4 + 3)));
            resolve({ colours: seen.size, at });
        });
    }), [w, h, points]);
}

// How many distinct colours a coarse grid of the canvas shows (a blank or one-colour canvas: 1).
export async function canvasColours(page) {
    return (await canvasPixels(page, 64, 36, [])).colours;
}

// --- the desktop build, for the saves both share ---

export function desktopBinary() {
    if (process.env.HS_DESKTOP_BIN)
        return process.env.HS_DESKTOP_BIN;
    for (const preset of ['release', 'sanitize', 'ci', 'debug']) {
        const bin = path.join(root, 'build', preset, 'haggle-street');
        if (fs.existsSync(bin))
            return bin;
    }
    throw new Error('no desktop build of haggle-street to compare saves with: set HS_DESKTOP_BIN or build one');
}

export function tempDir(prefix) {
    return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Runs the desktop game headless on a data folder and returns its state dump.
export function desktopRun(dataDir, args = []) {
    const out = execFileSync(desktopBinary(),
        ['--headless', '--data-dir', dataDir, '--seed', '1', '--dump-state', '-', ...args],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'],
          env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=1', SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    return JSON.parse(out);
}

// --- playing a whole deal through the page ---

// Steers the hero with the arrow keys into the lane of the nearest pedestrian ahead of him, until a
// bargain opens. Pedestrians are the objects tagged NPC<n>; lanes are rows of equal y.
export async function steerIntoABargain(page) {
    const end = Date.now() + 40000;
    while (Date.now() < end) {
        const s = await state(page);
        if (s.windows.bargain)
            return s;
        const hero = s.hero.position;
        const ahead = s.objects
            .filter((o) => /^NPC\d+$/.test(o.tag) && o.position[0] > hero[0] + 1)
            .sort((a, b) => a.position[0] - b.position[0])[0];
        if (ahead && Math.abs(ahead.position[1] - hero[1]) > 1 && s.hero.running && !s.freeze)
            await page.keyboard.press(ahead.position[1] > hero[1] ? 'ArrowUp' : 'ArrowDown');
        else if (!s.movement && !s.freeze && !s.blockInput && s.energy > 0 && !s.hero.HitByAScooter)
            await page.keyboard.press('ArrowRight');  // knocked down, or the run ran out: another
        await page.waitForTimeout(250);
    }
    throw new Error('no bargain opened in 40 s of steering');
}

// Where a named interface object of the state dump is, in canvas units (its dump position is from
// the centre of the 1280 x 720 canvas, y upward).
export function uiPoint(s, name) {
    const o = s.objects.find((x) => x.name === name);
    if (!o)
        throw new Error(`no object named ${name} is active`);
    return [640 + o.position[0], 360 - o.position[1]];
}

// The cents of a price inside [from, to] that the suggest button would judge inside (single
// precision, as the game computes it), nearest the middle; null when none is within the budget.
export function priceInZone([from, to], budget, barMax) {
    const f = Math.fround;
    let best = null;
    const middle = (from + to) / 2;
    for (let c = Math.max(0, Math.ceil(from * 100) - 1); c <= Math.floor(to * 100) + 1; c++) {
        const price = f(f(Math.floor(c / 100)) + f(f(c % 100) / 100));
        if (price < from || price > to || price > budget || price > barMax || c / 100 > 99)
            continue;
        if (best === null || Math.abs(price - middle) < Math.abs(best.price - middle))
            best = { cents: c, price };
    }
    return best && best.cents;
}

// Turns one digit wheel with the mouse wheel until it shows `value`: one entry a notch, the short
// way round the drum of 100 entries; the wheel's sense is learnt from its first answer.
export async function dial(page, wheel, key, value) {
    const at = await toPage(page, ...uiPoint(await state(page), wheel));
    await page.mouse.move(at.x, at.y);
    let sign = 1;
    for (let round = 0; round < 8; round++) {
        const now = (await state(page)).bargain[key];
        if (now === value)
            return;
        const d = ((value - now) % 100 + 100) % 100;
        const up = d <= 50;
        const notches = round === 0 ? 1 : (up ? d : 100 - d);
        for (let i = 0; i < notches; i++) {
            await page.mouse.wheel(0, (up ? -100 : 100) * sign);
            await page.waitForTimeout(20);
        }
        await page.waitForTimeout(100);
        const after = (await state(page)).bargain[key];
        if (round === 0 && after !== now && ((((after - now) % 100 + 100) % 100) <= 50) !== up)
            sign = -sign;
    }
    throw new Error(`the ${wheel} wheel did not come to ${value}`);
}

// With a bargain open: drags the trader's offer into the deal, dials a price inside a zone the
// player can pay, suggests it and takes the result; returns the state once the street runs again.
export async function buyTheOffer(page) {
    let s = await waitForState(page, (t) => t.bargain.open && t.bargain.offer, 'the trader\'s offer');
    await page.waitForTimeout(700);  // the window's slide-in: controls work once it is at rest
    s = await state(page);
    await mouseDrag(page, uiPoint(s, 'TraderSlot'), uiPoint(s, 'DealSlot'));
    s = await waitForState(page, (t) => t.bargain.item && t.bargain.deal === 'Buy', 'the offer to lie on the deal');
    const b = s.bargain;
    const cents = priceInZone(b.zones.one, s.money, b.maxPrice) ?? priceInZone(b.zones.two, s.money, b.maxPrice);
    if (cents === null)
        throw new Error(`no price in a zone is within $${s.money}: ${JSON.stringify(b.zones)}`);
    await dial(page, 'Dollars', 'dollars', Math.floor(cents / 100));
    await dial(page, 'Cents', 'cents', cents % 100);
    await page.waitForTimeout(300);
    s = await state(page);
    await click(page, uiPoint(s, 'SuggestButton'));
    s = await waitForState(page, (t) => t.windows.result && t.bargain.dealStruck, 'the deal to be struck');
    await page.waitForTimeout(1200);  // the result window slides in
    s = await state(page);
    await click(page, uiPoint(s, 'TakeButton'));
    return waitForState(page, (t) => !t.freeze && !t.windows.bargain && !t.windows.result && t.hero.running,
                        'the street to run on after the deal');
}

export async function click(page, at) {
    const p = await toPage(page, at[0], at[1]);
    await page.mouse.click(p.x, p.y);
}

export async function mouseDrag(page, from, to, steps = 10) {
    const a = await toPage(page, from[0], from[1]);
    const b = await toPage(page, to[0], to[1]);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; i++) {
        await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
        await page.waitForTimeout(16);
    }
    await page.mouse.up();
}
