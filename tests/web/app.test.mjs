// The page as a phone app: installable, offline after one visit, a new build taken up on the next
// visit, and the phone's own screen, orientation, wake lock and vibration.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import * as h from './harness.mjs';
import { startServer } from '../../tools/web/serve.mjs';

let shared, browser, url;
before(async () => ({ browser, url } = shared = await h.openBrowser()));
after(() => h.closeBrowser(shared));

const freshPage = (options = {}) => h.freshPage(browser, options);

// Waits until the page's service worker has its copy and controls the page.
async function offlineReady(page) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 })
        .catch(async () => {
            await page.reload();  // a first visit is controlled from its next load on, where claim() lost the race
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
        });
}

function pngSize(bytes) {
    assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the page can be installed: the browser finds nothing missing, and the manifest says what a phone needs', async () => {
    const context = await h.launchProfile({ viewport: { width: 1280, height: 720 } });
    const page = context.pages()[0] || await context.newPage();
    const log = h.watchConsole(page);
    await page.goto(url + '?seed=1');
    await h.waitForGame(page);
    await offlineReady(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    const res = await page.request.get(url + 'manifest.webmanifest');
    assert.match(res.headers()['content-type'], /^application\/manifest\+json/);
    const m = await res.json();
    assert.equal(m.name, 'Haggle Street');
    assert.ok(m.short_name && m.short_name.length <= 15, 'a short name that fits under an icon');
    assert.equal(m.display, 'fullscreen');
    assert.equal(m.orientation, 'landscape');
    assert.match(m.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(m.background_color, /^#[0-9a-f]{6}$/i);
    assert.equal(m.start_url, './');
    const pngs = m.icons.filter((i) => i.type === 'image/png');
    for (const want of [['192x192', 'any'], ['512x512', 'any'], ['192x192', 'maskable'], ['512x512', 'maskable']])
        assert.ok(pngs.some((i) => i.sizes === want[0] && i.purpose === want[1]), `an icon ${want.join(' ')}`);
    for (const i of pngs) {
        const r = await page.request.get(url + i.src);
        assert.equal(r.status(), 200, i.src);
        assert.deepEqual(pngSize(await r.body()).join('x'), i.sizes, `${i.src} is as large as it says`);
    }
    assert.deepEqual(h.consoleErrors(log), []);
    await context.close();
});

test('after one visit the game starts with the network off', async () => {
    const { context, page, log } = await freshPage();
    await page.goto(url + '?seed=1');
    await h.waitForGame(page);
    await offlineReady(page);
    await context.setOffline(true);
    log.load = 1;
    await page.reload();
    const s = await h.waitForGame(page);
    assert.equal(s.hero.running, false);
    assert.ok(await h.canvasColours(page) > 20, 'the street is drawn');
    await h.shot(page, 'app-offline');
    assert.deepEqual(h.consoleErrors(log), []);
    // A file the copy does not hold is the network's to refuse, offline as online.
    assert.equal(await page.evaluate(() => fetch('no-such-file').then(() => 'answered', () => 'failed')), 'failed');
    await context.close();
});

test('a new build is what the next visit plays; it says "Updated" once, and only its copy is kept', async () => {
    // Two builds: this one, and the same with another build name (a new build changes its name and
    // its worker's bytes). Served from a folder of their own, without the precompressed twins of
    // the two files that differ.
    const dir = h.tempDir('hs-web-update-');
    for (const f of fs.readdirSync(h.pageDir))
        fs.copyFileSync(path.join(h.pageDir, f), path.join(dir, f));
    const own = await startServer(dir, 0);
    const at = `http://127.0.0.1:${own.address().port}/`;
    try {
        const { context, page, log } = await freshPage();
        const first = await (async () => {
            await page.goto(at + '?seed=1');
            await h.waitForGame(page);
            await offlineReady(page);
            return page.evaluate(() => caches.keys());
        })();
        assert.equal(first.length, 1);
        assert.equal(await page.isVisible('#notice'), false, 'a first visit says nothing');

        const name = /var hsBuild = '([^']*)'/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];
        const next = 'next-' + name;
        for (const f of ['index.html', 'sw.js']) {
            const text = fs.readFileSync(path.join(dir, f), 'utf8');
            fs.writeFileSync(path.join(dir, f), text.split(name).join(next));
            fs.rmSync(path.join(dir, f + '.br'), { force: true });
            fs.rmSync(path.join(dir, f + '.gz'), { force: true });
        }
        log.load = 1;
        await page.goto(at + '?seed=1');
        await h.waitForGame(page);
        assert.equal(await page.textContent('#notice-text'), 'Updated');
        assert.equal(await page.isVisible('#notice'), true);
        await h.shot(page, 'app-updated');
        // The browser looks for a new worker on each visit; once it has taken over, the old copy is gone.
        const end = Date.now() + 20000;
        let keys;
        while (!(keys = await page.evaluate(() => caches.keys())).every((k) => k.endsWith(next)) || keys.length !== 1) {
            assert.ok(Date.now() < end, `the new build's copy alone: ${keys}`);
            await page.waitForTimeout(100);
        }

        log.load = 2;
        await page.goto(at + '?seed=1');
        await h.waitForGame(page);
        assert.equal(await page.isVisible('#notice'), false, 'said once');
        // Offline now, the new build's copy serves.
        await context.setOffline(true);
        await page.reload();
        await h.waitForGame(page);
        const html = await page.evaluate(() => document.documentElement.outerHTML);
        assert.ok(html.includes(next), 'offline, the new build: ' + /var hsBuild = '[^']*'/.exec(html));
        assert.equal(log.lines.filter((l) => l.text === 'Updated').length, 0);
        await context.close();
    } finally {
        own.close();
    }
});

test('a phone held upright shows "Turn your phone"; sideways, or on a desktop, it does not', async () => {
    const cases = [
        { name: 'phone upright', viewport: { width: 390, height: 844 }, phone: true, hint: true },
        { name: 'phone upright, with a notch and a home bar', viewport: { width: 390, height: 844 }, phone: true, hint: true,
          insets: { top: 47, bottom: 34, left: 0, right: 0 } },
        { name: 'phone sideways', viewport: { width: 844, height: 390 }, phone: true, hint: false },
        { name: 'desktop, narrow window', viewport: { width: 390, height: 844 }, phone: false, hint: false },
    ];
    for (const c of cases) {
        const { context, page, log } = await freshPage({
            viewport: c.viewport, ...(c.phone ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {}),
        });
        if (c.insets)
            await (await context.newCDPSession(page)).send('Emulation.setSafeAreaInsetsOverride', { insets: c.insets });
        await h.seedStorage(page, url, [['settings.txt', Buffer.from('FIRSTTIME=0\n')]]);
        log.lines.length = 0;
        await page.goto(url + '?seed=1');
        await h.waitForGame(page);
        assert.equal(await page.isVisible('#turn'), c.hint, c.name);
        if (c.hint) {
            assert.equal((await page.textContent('#turn')).trim(), 'Turn your phone');
            // The card lies in the bar above the picture, below the notch, and the picture still takes
            // a finger.
            const card = await page.locator('#turn').boundingBox();
            const top = (await h.toPage(page, 0, 0)).y;
            const notch = c.insets ? c.insets.top : 0;
            assert.ok(card.y >= notch && card.y + card.height <= top, `${c.name}: the card ${JSON.stringify(card)} between ${notch} and ${top}`);
            await h.shot(page, c.insets ? 'app-turn-your-phone-notch' : 'app-turn-your-phone');
            await h.touchSwipe(page, [400, 520], [760, 520]);
            await h.waitForState(page, (s) => s.hero.running, 'a swipe under the card to start the run');
        }
        assert.deepEqual(h.consoleErrors(log), [], c.name);
        await context.close();
    }
});

test('the phone vibrates for the game while the vibration toggle is on, and not while it is off', async () => {
    for (const on of [true, false]) {
        const { context, page, log } = await freshPage({ hasTouch: true });
        await page.addInitScript(() => {
            window.vibrations = [];
            Object.defineProperty(navigator, 'vibrate', {
                configurable: true,
                value: (ms) => { window.vibrations.push(ms); return true; },
            });
        });
        await h.seedStorage(page, url, [['settings.txt', Buffer.from(`FIRSTTIME=0\nvibrate_on=${on ? 1 : 0}\n`)]]);
        log.lines.length = 0;
        await page.goto(url + '?seed=1');
        await h.waitForGame(page);
        await h.mouseSwipe(page, [400, 520], [760, 520]);
        await h.waitForState(page, (s) => s.hero.running, 'the run to start');
        await page.waitForTimeout(200);
        const calls = await page.evaluate(() => window.vibrations);
        assert.deepEqual(calls, on ? [100] : [], `toggle ${on ? 'on' : 'off'}: navigator.vibrate calls`);
        assert.deepEqual(h.consoleErrors(log), []);
        await context.close();
    }
});

test('the screen is kept on while a run is under way', async () => {
    const { context, page } = await freshPage();
    await page.addInitScript(() => {
        window.wakeLocks = [];
        Object.defineProperty(navigator, 'wakeLock', {
            configurable: true,
            value: {
                request: (type) => {
                    const lock = new EventTarget();
                    lock.released = false;
                    lock.release = () => { lock.released = true; window.wakeLocks.push('release'); return Promise.resolve(); };
                    window.wakeLocks.push(type);
                    return Promise.resolve(lock);
                },
            },
        });
    });
    await h.seedStorage(page, url, [['settings.txt', Buffer.from('FIRSTTIME=0\n')]]);
    await page.goto(url + '?seed=1');
    await h.waitForGame(page);
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => window.wakeLocks), [], 'standing still, the screen may sleep');
    await h.mouseSwipe(page, [400, 520], [760, 520]);
    await h.waitForState(page, (s) => s.movement, 'the run to start');
    await page.waitForFunction(() => Module.hs.screenHeld());
    assert.deepEqual(await page.evaluate(() => window.wakeLocks), ['screen']);
    await context.close();
});

test('on a 390 x 844 phone held sideways, the HUD\'s controls take a finger over 44 CSS px', async () => {
    // The controls are 56 canvas units, 30 CSS px on this screen: a finger reaches them 7 CSS px past
    // their edges (44 in all), and no further; a mouse click there misses.
    const { context, page, log } = await freshPage({
        viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    await h.seedStorage(page, url, [['settings.txt', Buffer.from('FIRSTTIME=0\nvibrate_on=0\n')]]);
    log.lines.length = 0;
    await page.goto(url + '?seed=1');
    let s = await h.waitForGame(page);
    await page.waitForTimeout(1200);  // the toggles slide in
    s = await h.state(page);
    const scale = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return Math.min(r.width / 1280, r.height / 720);
    });
    assert.ok(Math.abs(scale * 56 - 30.3) < 1, `the toggle is ${scale * 56} CSS px`);
    const [x, y] = h.uiPoint(s, 'VibrateToggle');
    const below = async (cssPx) => {
        const p = await h.toPage(page, x, y + 28);
        return { x: p.x, y: p.y + cssPx };
    };
    const cases = [
        { what: 'a finger 6 CSS px below its edge', px: 6, finger: true, toggles: true },
        { what: 'a mouse click 6 CSS px below its edge', px: 6, finger: false, toggles: false },
        { what: 'a finger 10 CSS px below its edge', px: 10, finger: true, toggles: false },
    ];
    for (const c of cases) {
        const was = (await h.state(page)).toggles.vibrate_on.sound;
        const p = await below(c.px);
        if (c.finger)
            await h.fingerTap(page, p.x, p.y);
        else
            await page.mouse.click(p.x, p.y);
        await page.waitForTimeout(300);
        const now = (await h.state(page)).toggles.vibrate_on.sound;
        assert.equal(now !== was, c.toggles, c.what);
    }
    assert.deepEqual(h.consoleErrors(log), []);
    await context.close();
});
