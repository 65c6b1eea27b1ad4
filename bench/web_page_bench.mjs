// The browser build's figures, next to the desktop's in the same run:
//   - the page's first frame: milliseconds from the start of navigation to the first frame drawn,
//     cold (a fresh profile: everything from the network) and warm (the same profile again: the
//     service worker's copy and the HTTP cache, which the test server answers with 304s);
//   - the first scooter hit after a load: the work of the frame it happens in, and of the worst
//     frame of the second after it, against the budget of two frames at 60 a second (34 ms);
//   - the busy street (a run under way): the work of a frame (logic, drawing, presenting) in the page
//     under headless chromium with swiftshader (WebGL in software) and the time between its animation
//     frames, and the work of a frame of the desktop game on SDL's software renderer
//     (SDL_VIDEODRIVER=dummy), median and 99th percentile;
//   - the download: each file of the page, raw and as the .gz and .br twins scripts/web wrote.
//
//   node bench/web_page_bench.mjs        (after scripts/web --build-only and scripts/play or a release build)
//
// HS_WEB_PORT pins the server's port; HS_DESKTOP_BIN names the desktop binary (build/release's otherwise).
import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';

import * as h from '../tests/web/harness.mjs';

const seconds = Number(process.env.HS_BENCH_SECONDS || 6);

function stats(samples) {
    const s = [...samples].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return { frames: s.length, median_ms: +at(0.5).toFixed(3), p99_ms: +at(0.99).toFixed(3) };
}

// Steers the hero with the arrow keys into the lane of the nearest scooter ahead until one knocks
// him down; returns the frame work of the hit's frame and the worst one of the second after it.
async function firstHit(page) {
    const end = Date.now() + 60000;
    while (Date.now() < end) {
        const s = await h.state(page);
        if (s.hero.HitByAScooter)
            break;
        if (!s.movement && !s.freeze && !s.blockInput && s.energy > 0)
            await page.keyboard.press('ArrowRight');
        const hero = s.hero.position;
        const ahead = s.objects.filter((o) => o.tag === 'Scooter' && o.position[0] > hero[0] + 1)
            .sort((a, b) => a.position[0] - b.position[0])[0];
        if (ahead && Math.abs(ahead.position[1] - hero[1]) > 1 && s.hero.running && !s.freeze)
            await page.keyboard.press(ahead.position[1] > hero[1] ? 'ArrowUp' : 'ArrowDown');
        if (s.windows.bargain)
            await page.keyboard.press('Escape');
        await page.waitForTimeout(50);
    }
    const hitAt = await page.evaluate(() => Module.hs.frameTimes().length);
    await page.waitForTimeout(1000);
    const all = await page.evaluate(() => Module.hs.frameTimes());
    // The state is read between frames: the hit's frame is one of the few before it was seen.
    const around = all.slice(Math.max(0, hitAt - 4), hitAt + 60);
    return { hit_frame_ms: +Math.max(...all.slice(Math.max(0, hitAt - 4), hitAt + 1)).toFixed(3),
             worst_after_ms: +Math.max(...around).toFixed(3), budget_ms: 34,
             over_budget: Math.max(...around) > 34 };
}

async function pageFigures() {
    const { server, url } = await h.serve();
    const browser = await h.launch();
    try {
        const cold = [];
        const warm = [];
        let busy = null;
        let hit = null;
        for (let i = 0; i < 3; i++) {
            const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
            const page = await context.newPage();
            await page.goto(url + '?seed=1&mute');
            await h.waitForGame(page);
            cold.push(await page.evaluate(() => Module.hs.firstFrameAt));
            // Warm: the same profile once its offline copy is in place.
            await page.evaluate(() => navigator.serviceWorker.ready);
            for (let k = 0; k < 2; k++) {
                await page.goto(url + '?seed=1&mute');
                await h.waitForGame(page);
            }
            warm.push(await page.evaluate(() => Module.hs.firstFrameAt));
            if (i === 1)
                hit = await firstHit(page);
            if (i === 2) {
                await page.keyboard.press('ArrowRight');
                await h.waitForState(page, (s) => s.hero.running, 'the run to start');
                const before = (await page.evaluate(() => Module.hs.frameTimes())).length;
                // Beside the work, the time from one animation frame to the next: what the player
                // sees, with the browser's compositing (in software here) included.
                const intervals = await page.evaluate((ms) => new Promise((resolve) => {
                    const stamps = [];
                    const end = performance.now() + ms;
                    const tick = (t) => {
                        stamps.push(t);
                        if (t < end)
                            requestAnimationFrame(tick);
                        else
                            resolve(stamps.slice(1).map((v, i) => v - stamps[i]));
                    };
                    requestAnimationFrame(tick);
                }), seconds * 1000);
                const all = await page.evaluate(() => Module.hs.frameTimes());
                busy = { work: stats(all.slice(before)), interval: stats(intervals),
                         fps: +(1000 / stats(intervals).median_ms).toFixed(1) };
            }
            await context.close();
        }
        const median = (v) => Math.round([...v].sort((a, b) => a - b)[1]);
        return {
            first_frame_ms: { cold: median(cold), warm: median(warm), cold_runs: cold.map(Math.round),
                              warm_runs: warm.map(Math.round), warm_budget_ms: 400 },
            first_hit: hit,
            busy,
        };
    } finally {
        await browser.close();
        server.close();
    }
}

async function desktopFigures() {
    const dir = h.tempDir('hs-bench-desktop-');
    const times = path.join(dir, 'frames.txt');
    const replay = path.join(dir, 'run.replay');
    fs.writeFileSync(replay, '1.0 key right\n');
    const bin = process.env.HS_DESKTOP_BIN || path.join(h.root, 'build/release/haggle-street');
    const child = spawn(bin, ['--windowed', '--size', '1280x720', '--mute', '--data-dir', dir, '--seed', '1',
                              '--replay', replay],
                        { stdio: 'ignore', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy',
                                                  HS_FRAME_TIMES: times } });
    await new Promise((r) => setTimeout(r, (seconds + 2.5) * 1000));
    child.kill('SIGTERM');
    await new Promise((r) => child.once('exit', r));
    const all = fs.readFileSync(times, 'utf8').trim().split('\n').map(Number);
    return stats(all.slice(150));  // from 2.5 s on at 60 frames a second: the run is under way
}

function downloadFigures() {
    const out = {};
    const size = (f) => (fs.existsSync(f) ? fs.statSync(f).size : null);
    for (const f of fs.readdirSync(h.pageDir).filter((n) => !/\.(br|gz)$/.test(n)).sort()) {
        const file = path.join(h.pageDir, f);
        out[f] = { bytes: size(file), gzip: size(file + '.gz') ?? size(file), brotli: size(file + '.br') ?? size(file) };
    }
    const sum = (k) => Object.values(out).reduce((a, v) => a + v[k], 0);
    out.total = { bytes: sum('bytes'), gzip: sum('gzip'), brotli: sum('brotli') };
    return out;
}

const page = await pageFigures();
const desktop = await desktopFigures();
console.log(JSON.stringify({ page, desktop_software: desktop, download: downloadFigures() }, null, 2));
