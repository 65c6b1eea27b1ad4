// A finger on a phone held sideways (390 x 844 points): every control of every window takes it
// anywhere in a target of 44 CSS px centred on the control, and the picture keeps clear of a notch
// on either side and of the home bar.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import * as h from './harness.mjs';

let shared, browser, url;
before(async () => ({ browser, url } = shared = await h.openBrowser()));
after(() => h.closeBrowser(shared));

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const target = 44;  // CSS px

// A returning player with $12.50, items in the inventory and every level open.
const fullSave = () => fs.readFileSync(path.join(h.root, 'tests/core/fixtures/full.bin'));

// The same player with no energy left: the save's energy is 0 and its time lies ahead, so none
// comes back for the time the game was closed.
function noEnergySave() {
    const bytes = Buffer.from(fs.readFileSync(path.join(h.root, 'tests/core/fixtures/money_cent.bin')));
    const money = bytes.indexOf(Buffer.from('0ad7233c', 'hex'));  // $0.01, then the energy
    assert.ok(money > 0 && bytes.readInt32LE(money + 4) > 0, 'the fixture holds the energy after the money');
    bytes.writeInt32LE(0, money + 4);
    const when = bytes.indexOf('12/23/2024');
    assert.ok(when > 0, 'the fixture holds the time of the save');
    bytes.write('12/23/2099', when, 'latin1');
    return bytes;
}

async function phonePage(seed, save) {
    const { context, page, log } = await h.freshPage(browser, phone);
    const files = [['settings.txt', Buffer.from('FIRSTTIME=0\nvibrate_on=0\n')]];
    if (save)
        files.push(['player.dat', save]);
    await h.seedStorage(page, url, files);
    log.lines.length = 0;
    await page.goto(url + `?seed=${seed}`);
    await h.waitForGame(page);
    const cdp = await context.newCDPSession(page);
    return { context, page, log, cdp };
}

async function scale(page) {
    return page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return Math.min(r.width / 1280, r.height / 720);
    });
}

// The four places on the edges of a control's target, 1 CSS px inside it: beside and above and
// below the control for a small one, on its own edge for a large one.
async function targetEdges(page, rect) {
    const s = await scale(page);
    const c = await h.toPage(page, (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2);
    const hx = Math.max((rect[2] - rect[0]) * s, target) / 2 - 1;
    const hy = Math.max((rect[3] - rect[1]) * s, target) / 2 - 1;
    return [['left', c.x - hx, c.y], ['right', c.x + hx, c.y], ['top', c.x, c.y - hy], ['bottom', c.x, c.y + hy]];
}

// A finger down at a page point: what took the press, read while it is held. The finger then slides
// off and lifts, so nothing is clicked.
async function pressAt(page, cdp, x, y) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    const s = await h.waitForState(page, (t) => t.pointer.held, `the finger at (${x}, ${y}) to be down`, 5000);
    const far = { x: x < 422 ? x + 150 : x - 150, y: y < 195 ? y + 120 : y - 120 };
    for (let i = 1; i <= 3; i++) {
        await cdp.send('Input.dispatchTouchEvent', {
            type: 'touchMove', touchPoints: [{ x: x + (far.x - x) * i / 3, y: y + (far.y - y) * i / 3, id: 1 }],
        });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await h.waitForState(page, (t) => !t.pointer.held, 'the finger to be up', 5000);
    return s.pointer.press;
}

// Every control on the screen now, each at the four edges of its target; `expected` names some that
// must be among them. Returns the controls by name.
async function checkTargets(page, cdp, screen, expected) {
    await page.waitForTimeout(900);  // the window at rest
    const { controls } = await h.state(page);
    const names = controls.map((c) => c.name);
    for (const name of expected)
        assert.ok(names.includes(name), `${screen}: ${name} among ${names}`);
    for (const c of controls)
        for (const [side, x, y] of await targetEdges(page, c.rect))
            assert.equal(await pressAt(page, cdp, x, y), c.name, `${screen}: a finger at the ${side} edge of ${c.name}'s target`);
    return Object.fromEntries(controls.map((c) => [c.name, c]));
}

// A real tap at one edge of a control's target, which then does what the control does.
async function tapEdge(page, control, side = 'bottom') {
    const [, x, y] = (await targetEdges(page, control.rect)).find(([s]) => s === side);
    await h.fingerTap(page, x, y);
}

// Turns a digit wheel with the keys (a phone's browser sends no mouse wheel): Left picks the dollars,
// Right the cents, then Up or Down one entry at a time, the short way round the drum of 100; the
// keys' sense is learnt from the first answer.
async function keyDial(page, key, value) {
    await page.keyboard.press(key === 'dollars' ? 'ArrowLeft' : 'ArrowRight');
    await page.waitForTimeout(100);
    let up = 'ArrowUp', down = 'ArrowDown';
    for (let round = 0; round < 120; round++) {
        const now = (await h.state(page)).bargain[key];
        if (now === value)
            return;
        const d = ((value - now) % 100 + 100) % 100;
        await page.keyboard.press(d <= 50 ? up : down);
        await page.waitForTimeout(100);
        const after = (await h.state(page)).bargain[key];
        if (round === 0 && after !== now && ((((after - now) % 100 + 100) % 100) <= 50) !== (d <= 50))
            [up, down] = [down, up];
    }
    throw new Error(`the ${key} wheel did not come to ${value}`);
}

const paused = (s) => s.objects.some((o) => o.name === 'PausedOverlay');

// A swipe just after a window has gone can fall in the frames that still hold the screen, or come out
// too slow on a busy machine; a player swipes again, and so does this.
async function swipeUntil(page, from, to, test, what) {
    for (let tries = 1;; tries++) {
        await h.touchSwipe(page, from, to);
        try {
            return await h.waitForState(page, test, what, 4000);
        } catch (e) {
            if (tries === 3)
                throw e;
        }
    }
}

test('a phone held sideways: the street, the pause, the inventory, the menu, a bargain and its result take a finger over 44 CSS px', async () => {
    const { context, page, log, cdp } = await phonePage(1, fullSave());
    await page.waitForTimeout(1200);  // the toggles slide in
    assert.ok(Math.abs(await scale(page) * 70 - 37.9) < 1, 'a window\'s 70-unit button is under 44 CSS px here');
    const street = await checkTargets(page, cdp, 'the street', ['PauseButton', 'SoundToggle', 'MusicToggle', 'VibrateToggle',
                                                          'ReactionToggle', 'InventoryIcon']);

    await tapEdge(page, street.PauseButton);
    await h.waitForState(page, paused, 'the pause');
    let c = await checkTargets(page, cdp, 'the pause', ['PauseButton']);
    await tapEdge(page, c.PauseButton, 'right');
    await h.waitForState(page, (s) => !paused(s), 'the game to go on');

    await tapEdge(page, street.InventoryIcon, 'left');
    await h.waitForState(page, (s) => s.windows.inventory, 'the inventory');
    c = await checkTargets(page, cdp, 'the inventory', ['InventoryClose']);
    await tapEdge(page, c.InventoryClose, 'top');
    await h.waitForState(page, (s) => !s.windows.inventory, 'the inventory to close');

    await swipeUntil(page, [700, 520], [400, 520], (s) => s.windows.menu, 'the menu');
    c = await checkTargets(page, cdp, 'the menu', ['CloseButton', 'LevelCard0', 'SaveButton', 'LanguageButton']);
    await tapEdge(page, c.CloseButton, 'left');
    await h.waitForState(page, (s) => !s.windows.menu, 'the menu to close');

    await h.touchSwipe(page, [400, 520], [760, 520]);
    await h.waitForState(page, (s) => s.hero.running, 'the run');
    await h.steerIntoABargain(page);
    let s = await h.waitForState(page, (t) => t.bargain.open && t.bargain.offer, 'the trader\'s offer');
    await checkTargets(page, cdp, 'the bargain', ['BargainClose']);
    s = await h.state(page);
    await h.touchSwipe(page, h.uiPoint(s, 'TraderSlot'), h.uiPoint(s, 'DealSlot'), 10);
    s = await h.waitForState(page, (t) => t.bargain.item && t.bargain.deal === 'Buy', 'the offer on the deal');
    const b = s.bargain;
    const cents = h.priceInZone(b.zones.one, s.money, b.maxPrice) ?? h.priceInZone(b.zones.two, s.money, b.maxPrice);
    await keyDial(page, 'dollars', Math.floor(cents / 100));
    await keyDial(page, 'cents', cents % 100);
    c = await checkTargets(page, cdp, 'the bargain with a deal', ['SuggestButton', 'BargainClose']);
    await tapEdge(page, c.SuggestButton, 'top');
    await h.waitForState(page, (t) => t.windows.result && t.bargain.dealStruck, 'the deal to be struck');
    await page.waitForTimeout(600);  // the result window slides in
    c = await checkTargets(page, cdp, 'the result', ['TakeButton']);
    await tapEdge(page, c.TakeButton, 'bottom');
    await h.waitForState(page, (t) => !t.windows.result && !t.windows.bargain, 'the result window to close');
    assert.deepEqual(h.consoleErrors(log), []);
    await context.close();
});

test('a phone held sideways: the no-energy notice and the sponsor break take a finger over 44 CSS px', async () => {
    const { context, page, log, cdp } = await phonePage(1, noEnergySave());
    assert.equal((await h.state(page)).energy, 0);
    await h.touchSwipe(page, [400, 520], [760, 520]);
    await h.waitForState(page, (s) => s.windows.popups.length > 0, 'the no-energy notice');
    let c = await checkTargets(page, cdp, 'the notice', ['CloseButton', 'WatchVideoButton']);
    await tapEdge(page, c.WatchVideoButton, 'top');
    await h.waitForState(page, (s) => s.windows.video, 'the sponsor break');
    await h.waitForState(page, (s) => s.controls.some((x) => x.name === 'SkipButton'), 'its skip control', 10000);
    c = await checkTargets(page, cdp, 'the sponsor break', ['SkipButton']);
    await tapEdge(page, c.SkipButton, 'left');
    await h.waitForState(page, (s) => !s.windows.video, 'the break to end');
    assert.deepEqual(h.consoleErrors(log), []);
    await context.close();
});

// The page's pixels in a box (CSS px), as its screenshot shows them, in the page: one colour set of
// [r, g, b] per sampled pixel.
async function pagePixels(page, box, step = 2) {
    const png = (await page.screenshot({ scale: 'css' })).toString('base64');
    return page.evaluate(async ([png, box, step]) => {
        const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
        const c = new OffscreenCanvas(image.width, image.height);
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const out = [];
        for (let y = Math.floor(box.top); y < box.bottom; y += step)
            for (let x = Math.floor(box.left); x < box.right; x += step)
                out.push(Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
        return out;
    }, [png, box, step]);
}

const background = [0x10, 0x0d, 0x16];  // the page's, around the picture
const isBackground = (p) => p.every((v, i) => Math.abs(v - background[i]) <= 3);

test('a notch on the left or the right and the home bar: the picture and its controls lie inside the safe area', async () => {
    const cases = [
        { name: 'a notch on the left', viewport: { width: 844, height: 390 }, insets: { left: 59, right: 0, top: 0, bottom: 21 } },
        { name: 'a notch on the right', viewport: { width: 844, height: 390 }, insets: { left: 0, right: 59, top: 0, bottom: 21 } },
        { name: 'a wide phone, notch on the left', viewport: { width: 932, height: 430 }, insets: { left: 59, right: 59, top: 0, bottom: 21 } },
    ];
    for (const c of cases) {
        const { context, page, log } = await h.freshPage(browser, { ...phone, viewport: c.viewport });
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.insets });
        await h.seedStorage(page, url, [['settings.txt', Buffer.from('FIRSTTIME=0\nvibrate_on=0\n')]]);
        log.lines.length = 0;
        await page.goto(url + '?seed=1');
        await h.waitForGame(page);
        await page.waitForTimeout(1200);  // the toggles slide in
        const safe = { left: c.insets.left, top: c.insets.top,
                       right: c.viewport.width - c.insets.right, bottom: c.viewport.height - c.insets.bottom };
        const inside = (p, what) => assert.ok(p.x >= safe.left - 0.5 && p.x <= safe.right + 0.5 && p.y >= safe.top - 0.5 &&
                                              p.y <= safe.bottom + 0.5, `${c.name}: ${what} at ${JSON.stringify(p)} inside ${JSON.stringify(safe)}`);
        // The whole picture, and so every control and label on it.
        inside(await h.toPage(page, 0, 0), 'the picture\'s top left');
        inside(await h.toPage(page, 1280, 720), 'the picture\'s bottom right');
        const s = await h.state(page);
        for (const control of s.controls) {
            inside(await h.toPage(page, control.rect[0], control.rect[1]), `${control.name}'s top left`);
            inside(await h.toPage(page, control.rect[2], control.rect[3]), `${control.name}'s bottom right`);
        }
        // What the screen shows agrees: nothing is drawn under the notch or the home bar, and the
        // pause control's orange is where the game put it.
        const strips = [
            { left: 0, top: 0, right: safe.left, bottom: c.viewport.height },
            { left: safe.right, top: 0, right: c.viewport.width, bottom: c.viewport.height },
            { left: 0, top: safe.bottom, right: c.viewport.width, bottom: c.viewport.height },
        ].filter((b) => b.right > b.left && b.bottom > b.top);
        for (const strip of strips) {
            const drawn = (await pagePixels(page, strip)).filter((p) => !isBackground(p));
            assert.deepEqual(drawn.slice(0, 3), [], `${c.name}: drawn under the inset ${JSON.stringify(strip)}`);
        }
        const pause = await h.toPage(page, ...h.uiPoint(s, 'PauseButton'));
        const face = await pagePixels(page, { left: pause.x - 10, top: pause.y - 10, right: pause.x + 10, bottom: pause.y + 10 });
        assert.ok(face.some(([r, g, b]) => r > 200 && g > 60 && g < 170 && b < 110), `${c.name}: the pause control's orange face`);
        // And the finger meets the picture where it is drawn.
        await h.fingerTap(page, pause.x, pause.y);
        await h.waitForState(page, paused, `${c.name}: a finger on the pause control pauses`);
        await h.shot(page, `touch-safe-area-${c.name.replace(/\W+/g, '-')}`);
        assert.deepEqual(h.consoleErrors(log), [], c.name);
        await context.close();
    }
});
