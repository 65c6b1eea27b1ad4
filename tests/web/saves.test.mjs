// The page's saves when the player leaves it, when its storage misbehaves and when two tabs share
// one save. Each test is a fresh browser profile.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import * as h from './harness.mjs';

let shared, browser, url;
before(async () => ({ browser, url } = shared = await h.openBrowser()));
after(() => h.closeBrowser(shared));

const returning = () => [
    ['player.dat', fs.readFileSync(path.join(h.root, 'tests/core/fixtures/full.bin'))],
    ['settings.txt', Buffer.from('FIRSTTIME=0\n')],
];

async function freshPage(context) {
    const page = await context.newPage();
    const log = h.watchConsole(page);
    return { page, log };
}

// The ways out of a page that give no hidden tab beforehand, each followed by the game opened again.
const leaving = {
    reload: async (context, page) => {
        await page.reload();
        return page;
    },
    navigation: async (context, page) => {
        await page.goto(url + 'icon.svg');
        await page.goto(url + '?seed=1');
        return page;
    },
    'closed tab': async (context, page) => {
        await page.close();
        const next = await context.newPage();
        await next.goto(url + '?seed=1');
        return next;
    },
};

for (const [way, leave] of Object.entries(leaving)) {
    test(`a ${way} in the middle of a run keeps the last deal`, async () => {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        let { page, log } = await freshPage(context);
        await h.seedStorage(page, url, returning());
        log.lines.length = 0;
        await page.goto(url + '?seed=1');
        const start = await h.waitForGame(page);
        await h.mouseSwipe(page, [400, 520], [760, 520]);
        await h.waitForState(page, (s) => s.hero.running, 'the run to start');
        await h.steerIntoABargain(page);
        const dealt = await h.buyTheOffer(page);
        assert.ok(dealt.money < start.money, `the deal cost money (${start.money} -> ${dealt.money})`);
        assert.notDeepEqual(dealt.inventory, start.inventory, 'the deal brought an item');
        assert.equal(dealt.movement, true, 'the run is still under way');

        page = await leave(context, page);
        const back = await h.waitForGame(page);
        assert.equal(back.money, dealt.money, `${way}: the money after the deal`);
        assert.deepEqual(back.inventory, dealt.inventory, `${way}: the inventory after the deal`);
        await h.shot(page, `saves-after-${way.replace(' ', '-')}`);
        await context.close();
    });
}

// What can go wrong with each of the two stores, put in place before the page's own scripts run.
const faults = {
    idbDenied: () => Object.defineProperty(window, 'indexedDB', {
        configurable: true,
        get() { throw new DOMException('storage is blocked', 'SecurityError'); },
    }),
    idbFull: () => {
        IDBObjectStore.prototype.put = function () {
            throw new DOMException('the quota is used up', 'QuotaExceededError');
        };
    },
    localDenied: () => Object.defineProperty(window, 'localStorage', {
        configurable: true,
        get() { throw new DOMException('storage is blocked', 'SecurityError'); },
    }),
    localFull: () => {
        Storage.prototype.setItem = function () {
            throw new DOMException('the quota is used up', 'QuotaExceededError');
        };
    },
};

// notice: what the page tells the player (once), or null for nothing; kept: whether a save made
// here is back after a reload; warned: console lines about a store that failed while the other
// kept the save.
const storageCases = [
    { name: 'both denied', faults: ['idbDenied', 'localDenied'], notice: /cannot be saved/, kept: false, warned: 0 },
    { name: 'both full', faults: ['idbFull', 'localFull'], notice: /not being saved/, kept: false, warned: 1 },
    { name: 'IndexedDB denied, localStorage keeps it', faults: ['idbDenied'], notice: null, kept: true, warned: 1 },
    { name: 'IndexedDB full, localStorage keeps it', faults: ['idbFull'], notice: null, kept: true, warned: 1 },
    { name: 'localStorage denied, IndexedDB keeps it', faults: ['localDenied'], notice: null, kept: true, warned: 1 },
    { name: 'localStorage full, IndexedDB keeps it', faults: ['localFull'], notice: null, kept: true, warned: 1 },
];

test('storage that is denied or full: the game runs on, and says once when nothing keeps its saves', async () => {
    for (const c of storageCases) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        const { page, log } = await freshPage(context);
        for (const f of c.faults)
            await page.addInitScript(faults[f]);
        await page.goto(url + '?seed=1');
        const start = await h.waitForGame(page);
        // Two saves: nothing may be said twice.
        for (let i = 0; i < 2; i++) {
            const st = await h.storage(page);
            await h.setHidden(page, true);
            if (st.persistent)
                await h.waitForSync(page, st.syncs + st.failures);
            await h.setHidden(page, false);
        }
        const st = await h.storage(page);
        const said = log.lines.filter((l) => l.text.startsWith('haggle-street: Progress'));
        const warned = log.lines.filter((l) => l.type === 'warning' && l.text.startsWith('haggle-street: ') &&
                                                 !l.text.startsWith('haggle-street: Progress'));
        assert.equal(said.length, c.notice ? 1 : 0, `${c.name}: the player told ${said.length} times`);
        assert.equal(warned.length, c.warned, `${c.name}: ${JSON.stringify(warned)}`);
        const noticeShown = await page.isVisible('#notice');
        assert.equal(noticeShown, !!c.notice, `${c.name}: the notice`);
        if (c.notice)
            assert.match(await page.textContent('#notice-text'), c.notice, c.name);
        if (c.faults.includes('idbFull'))
            assert.equal(st.syncs, 0, `${c.name}: no write is reported as done`);
        await h.waitForState(page, (s) => s.unscaledTime > start.unscaledTime + 0.5, `${c.name}: the game to go on`);
        if (c.name === 'both full')
            await h.shot(page, 'saves-storage-full');
        assert.deepEqual(h.consoleErrors(log), [], `${c.name}: no errors in the console`);

        log.load = 1;
        await page.reload();
        await h.waitForGame(page);
        const found = !log.lines.some((l) => l.load === 1 && l.text === h.firstStartLine);
        assert.equal(found, c.kept, `${c.name}: the save is ${c.kept ? '' : 'not '}back after a reload`);
        await context.close();
    }
});

// A copy in the second store as the page writes it.
function copyText(bytes, mtime) {
    const crc = (zlib.crc32(bytes) >>> 0).toString(16).padStart(8, '0');
    return `HS1 ${bytes.length} ${crc} ${mtime} ${bytes.toString('base64')}`;
}

test('what the second store holds is taken only when it is whole and newer', async () => {
    const [[, save], settings] = returning();
    const fresh = Buffer.from(save);
    fresh.writeUInt8(fresh[fresh.length - 2] ^ 1, fresh.length - 2);  // another save than IndexedDB's
    const whole = copyText(save, Date.now() + 60000);
    const cases = [
        { name: 'not a copy at all', text: 'hello, I am not a save', damaged: true },
        { name: 'torn (bytes missing)', text: whole.slice(0, whole.length - 40), damaged: true },
        { name: 'a wrong checksum', text: whole.replace(/^(HS1 \d+ )[0-9a-f]{8}/, '$1deadbeef'), damaged: true },
        { name: 'whole but older', text: copyText(fresh, 1000), damaged: false },
    ];
    const key = 'haggle-street:/save/player.dat';
    for (const c of cases) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        const { page, log } = await freshPage(context);
        await h.seedStorage(page, url, [['player.dat', save], settings]);
        await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, c.text]);
        log.lines.length = 0;
        await page.goto(url + '?seed=1');
        await h.waitForGame(page);
        const bytes = await h.readDataFile(page, 'player.dat');
        assert.ok(bytes.equals(save), `${c.name}: the game has IndexedDB's save`);
        const said = log.lines.filter((l) => /second copy of player\.dat .* damaged/.test(l.text));
        assert.equal(said.length, c.damaged ? 1 : 0, `${c.name}: ${JSON.stringify(said)}`);
        const kept = await page.evaluate((k) => [localStorage.getItem(k), localStorage.getItem(k + '.unreadable')], key);
        if (c.damaged)
            assert.deepEqual(kept, [null, c.text], `${c.name}: set aside as it was`);
        assert.deepEqual(h.consoleErrors(log, -1), [], `${c.name}: no errors`);
        await context.close();
    }
    // And a whole, newer copy wins over IndexedDB's, also where IndexedDB has none.
    for (const seeded of [[['player.dat', fresh], settings], [settings]]) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        const { page } = await freshPage(context);
        await h.seedStorage(page, url, seeded);
        await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, whole]);
        await page.goto(url + '?seed=1');
        await h.waitForGame(page);
        assert.ok((await h.readDataFile(page, 'player.dat')).equals(save), 'the newer copy is the game\'s');
        assert.deepEqual((await h.storage(page)).restored, ['player.dat']);
        await context.close();
    }
});

test('two tabs on one save: the second says so and never writes over the first', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const first = await freshPage(context);
    await h.seedStorage(first.page, url, returning());
    await first.page.goto(url + '?seed=1');
    await h.waitForGame(first.page);
    const second = await freshPage(context);
    await second.page.goto(url + '?seed=1');
    await h.waitForGame(second.page);
    assert.equal((await h.storage(first.page)).otherTab, false);
    assert.equal((await h.storage(second.page)).otherTab, true);
    assert.match(await second.page.textContent('#notice-text'), /open in another tab/);
    await h.shot(second.page, 'saves-second-tab');

    const stored = () => first.page.evaluate(() => localStorage.getItem('haggle-street:/save/player.dat'));
    // The first tab saves; the second, played on and hidden, leaves both stores as the first made them.
    const st = await h.storage(first.page);
    await h.setHidden(first.page, true);
    await h.waitForSync(first.page, st.syncs + st.failures);
    const names = await h.storedNames(first.page);
    const mine = await stored();
    assert.ok(mine, 'the first tab\'s save reached the second store');
    await h.mouseSwipe(second.page, [400, 520], [760, 520]);
    await h.waitForState(second.page, (s) => s.hero.running, 'a run in the second tab');
    await h.setHidden(second.page, true);
    await second.page.waitForTimeout(300);
    const other = await h.storage(second.page);
    assert.equal(other.syncs + other.failures + other.mirrored, 0, 'the second tab wrote nothing');
    assert.equal(await stored(), mine);
    assert.deepEqual(await h.storedNames(first.page), names);
    const told = second.log.lines.filter((l) => l.text.includes('open in another tab'));
    assert.equal(told.length, 1);
    await context.close();
});
