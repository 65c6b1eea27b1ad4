// The browser build in a real browser: Debian's chromium (headless, swiftshader for WebGL) loads
// build/web/ from 127.0.0.1 and is played through the page's own input.
//
//   node --test tests/web/        (scripts/web --test runs it; scripts/test does when build/web exists)
//
// Screenshots go to build/web-test/. HS_WEB_PORT pins the server's port (a free one otherwise).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import * as h from './harness.mjs';

let shared, browser, url;
before(async () => ({ browser, url } = shared = await h.openBrowser()));
after(() => h.closeBrowser(shared));

const freshPage = (options = {}) => h.freshPage(browser, { hasTouch: true, ...options });

test('a run, a lane change and a bargain through the page, saved on hiding and back after a reload', async () => {
    const { context, page, log } = await freshPage();
    await page.goto(url + '?seed=1');
    const first = await h.waitForGame(page);
    assert.equal(first.hero.running, false, 'the hero waits for the player');
    await h.shot(page, '1-street');
    const canvasBox = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { w: r.width, h: r.height, pw: Module.canvas.width, ph: Module.canvas.height };
    });
    assert.deepEqual(canvasBox, { w: 1280, h: 720, pw: 1280, ph: 720 }, 'the canvas fills the page');

    // Headless chromium lets pages play sound at once whatever the policy says; a phone's browser
    // keeps the context suspended until a gesture, which is put back here.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await h.audioState(page), 'suspended');

    // A run: a mouse swipe to the right across the street. The first gesture also starts the sound.
    await h.mouseSwipe(page, [400, 520], [760, 520]);
    const running = await h.waitForState(page, (s) => s.hero.running, 'the run to start');
    assert.equal(await h.audioState(page), 'running', 'the sound starts on the first gesture');

    // A lane change with a finger: a swipe down.
    await h.touchSwipe(page, [640, 520], [640, 660]);
    const moved = await h.waitForState(page, (s) => s.hero.zone !== running.hero.zone, 'the hero to change lanes');
    assert.notEqual(moved.hero.zone, running.hero.zone);
    await h.shot(page, '2-lane-change');

    // The keyboard steers him to a trader; meeting one opens the bargain.
    const bargain = await h.steerIntoABargain(page);
    assert.equal(bargain.bargain.open, true);
    assert.equal(bargain.freeze, true, 'a bargain stops the street');
    await page.waitForTimeout(800);  // the window's slide-in
    await h.shot(page, '3-bargain');

    // Hiding the tab: the game stands still and saves, and the save goes to the browser's storage.
    const before = await h.storage(page);
    await h.setHidden(page, true);
    const synced = await h.waitForSync(page, before.syncs + before.failures);
    assert.equal(synced.failures, 0, `storage: ${synced.problem}`);
    const hidden = await h.state(page);
    await page.waitForTimeout(600);
    const later = await h.state(page);
    assert.equal(later.unscaledTime, hidden.unscaledTime, 'the game stands still while the tab is hidden');
    const firstSave = await h.readDataFile(page, 'player.dat');
    assert.ok(firstSave && firstSave.length > 0, 'hiding wrote player.dat');
    assert.equal(hidden.lastSaveOk, true);

    await h.setHidden(page, false);
    await h.waitForState(page, (s) => s.unscaledTime > later.unscaledTime, 'the game to go on when shown again');

    // Hidden once more, and reloaded while hidden (leaving saves nothing new then): the same bytes
    // come back from the storage (the profile's) and the game starts from them.
    const again = await h.storage(page);
    await h.setHidden(page, true);
    await h.waitForSync(page, again.syncs + again.failures);
    const saved = await h.readDataFile(page, 'player.dat');
    log.load = 1;
    await page.reload();
    const back = await h.waitForGame(page);
    const reread = await h.readDataFile(page, 'player.dat');
    assert.ok(reread && reread.equals(saved), 'the save came back byte for byte');
    assert.equal(back.money, hidden.money);
    assert.deepEqual(back.inventory, hidden.inventory);
    assert.deepEqual(back.lockedLevels, hidden.lockedLevels);
    assert.equal(back.energy, hidden.energy);
    await h.shot(page, '4-after-reload');
    assert.ok(!log.lines.some((l) => l.load === 1 && l.text === h.firstStartLine), 'the reloaded game found its save');

    // What the page saved, the desktop game reads as its own.
    const dir = h.tempDir('hs-web-save-');
    fs.writeFileSync(path.join(dir, 'player.dat'), saved);
    const desktop = h.desktopRun(dir, ['--until', '0.1']);
    assert.equal(desktop.money, hidden.money);
    assert.deepEqual(desktop.inventory, hidden.inventory);
    assert.deepEqual(desktop.lockedLevels, hidden.lockedLevels);

    assert.deepEqual(h.consoleErrors(log), [], 'no errors in the console');
    assert.ok(!log.lines.some((l) => l.text.includes('can be read by other users')),
              'the save folder is the player\'s own, as on the desktop');
    await context.close();
});

test('a save written by the desktop game loads in the page', async () => {
    // The desktop game, from a known save of a returning player, plays a moment and saves on losing
    // focus; its save and settings go into the page's storage.
    const dir = h.tempDir('hs-desktop-save-');
    fs.copyFileSync(path.join(h.root, 'tests/core/fixtures/full.bin'), path.join(dir, 'player.dat'));
    fs.writeFileSync(path.join(dir, 'settings.txt'), 'FIRSTTIME=0\n');
    const replay = path.join(dir, 'focus.replay');
    fs.writeFileSync(replay, '0.5 focus lost\n');
    const desktop = h.desktopRun(dir, ['--replay', replay, '--until', '1']);
    assert.equal(desktop.lastSaveOk, true);
    const files = ['player.dat', 'settings.txt'].map((n) => [n, fs.readFileSync(path.join(dir, n))]);

    const { context, page, log } = await freshPage();
    await h.seedStorage(page, url, files);
    log.lines.length = 0;  // the blank document's own requests (its favicon) are not the game's
    await page.goto(url + '?seed=1');
    const s = await h.waitForGame(page);
    assert.equal(s.money, desktop.money);
    assert.deepEqual(s.inventory, desktop.inventory);
    assert.deepEqual(s.lockedLevels, desktop.lockedLevels);
    assert.equal(s.currentLevel, desktop.currentLevel);
    assert.ok(desktop.inventory.length > 0 && desktop.money > 1, 'the fixture is not a first start');
    assert.deepEqual(h.consoleErrors(log, -1), [], 'no errors, and no "no save" line either');
    await context.close();
});

test('a damaged save in the page\'s storage: the game starts fresh and keeps the damaged file aside', async () => {
    const whole = fs.readFileSync(path.join(h.root, 'tests/core/fixtures/full.bin'));
    const torn = whole.subarray(0, 40);
    const { context, page, log } = await freshPage();
    await h.seedStorage(page, url, [['player.dat', torn], ['settings.txt', Buffer.from('FIRSTTIME=0\n')]]);
    log.lines.length = 0;
    await page.goto(url + '?seed=1');
    const s = await h.waitForGame(page);
    assert.equal(s.money, 0.01, 'a fresh start');
    const damaged = log.lines.filter((l) => l.type === 'error' && /player\.dat is damaged/.test(l.text));
    assert.equal(damaged.length, 1, 'the game says the save is damaged');

    // Once the folder is written back, the storage holds the torn file under its new name, untouched.
    const st = await h.storage(page);
    await h.setHidden(page, true);
    await h.waitForSync(page, st.syncs + st.failures);
    const names = await h.storedNames(page);
    const kept = names.filter((n) => n.startsWith('player.dat.unreadable'));
    assert.equal(kept.length, 1, `kept aside: ${names}`);
    assert.ok((await h.readDataFile(page, kept[0])).equals(torn), 'the damaged bytes are kept as they were');
    assert.ok(names.includes('player.dat'), 'the fresh game saved anew');
    assert.deepEqual(h.consoleErrors(log).filter((l) => !damaged.includes(l)), [], 'no other errors');
    await context.close();
});

test('a browser without WebGL gets the software renderer', async () => {
    const { context, page, log } = await freshPage();
    await page.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return /webgl/i.test(kind) ? null : real.call(this, kind, ...rest);
        };
    });
    await page.goto(url + '?seed=1');
    const s = await h.waitForGame(page);
    await h.waitForState(page, (t) => t.frame > s.frame + 10, 'frames to go on');
    assert.ok(log.lines.some((l) => l.text.includes('has no WebGL')), 'the page says why it is slower');
    assert.ok(log.lines.some((l) => /Window: .*software renderer/.test(l.text)), 'it draws in software');
    assert.ok(await h.canvasColours(page) > 20, 'the street is drawn, not a blank canvas');
    await h.shot(page, '6-no-webgl');
    assert.deepEqual(h.consoleErrors(log), [], 'no errors in the console');
    await context.close();
});

test('a phone held upright: the picture is letterboxed into the page and a finger starts the run', async () => {
    const { context, page, log } = await freshPage({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
    });
    await page.goto(url + '?seed=1');
    await h.waitForGame(page);
    const box = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { w: r.width, h: r.height, pw: Module.canvas.width, ph: Module.canvas.height };
    });
    assert.deepEqual(box, { w: 390, h: 844, pw: 780, ph: 1688 }, 'the canvas fills the page at the screen\'s pixels');
    // Above and below the 16:9 picture: the bars, plain black.
    // Scaled to 39 x 84: the picture is 39 x 22 in the middle, rows 31 to 52.
    const { at } = await h.canvasPixels(page, 39, 84, [[19, 2], [19, 81], [19, 42]]);
    const bars = { top: at[0], bottom: at[1], middle: at[2] };
    const dark = (p) => p[0] + p[1] + p[2] < 90;
    assert.ok(dark(bars.top) && dark(bars.bottom), `dark bars above and below: ${JSON.stringify(bars)}`);
    assert.deepEqual(bars.top, bars.bottom);
    assert.ok(!dark(bars.middle), `the street is in the middle: ${JSON.stringify(bars)}`);

    await h.touchSwipe(page, [400, 520], [760, 520]);
    await h.waitForState(page, (s) => s.hero.running, 'a finger swipe to start the run');
    await h.shot(page, '7-phone-portrait');
    assert.deepEqual(h.consoleErrors(log), [], 'no errors in the console');
    await context.close();
});

// The page's C++ library writes numbers its own way: the menu's prices must read as on the desktop.
test('the menu\'s prices read in plain dollars and cents', async () => {
    const { context, page, log } = await freshPage();
    await h.seedStorage(page, url, [['settings.txt', Buffer.from('FIRSTTIME=0\n')]]);
    log.lines.length = 0;
    await page.goto(url + '?seed=1');
    await h.waitForGame(page);
    const { menu } = await h.state(page);
    assert.deepEqual([menu.levelLabels, menu.badgePrice, menu.attemptPrice, menu.secondsPrice],
                     [['Level 1', '$10', '$100'], '$1', '$3', '$0.5']);
    assert.deepEqual(h.consoleErrors(log), []);
    await context.close();
});
