// The browser build's figures, next to the desktop's in the same run:
//   - the page's first frame: milliseconds from the start of navigation to the first frame drawn;
//   - the busy street (a run under way): the work of a frame (logic, drawing, presenting) in the page
//     under headless chromium with swiftshader (WebGL in software) and the time between its animation
//     frames, and the work of a frame of the desktop game on SDL's software renderer
//     (SDL_VIDEODRIVER=dummy), median and 99th percentile;
//   - the download: index.html, .js, .wasm, .data, raw and as gzip -9 and brotli would send them.
//
//   node bench/web_page_bench.mjs        (after scripts/web --build-only and scripts/play or a release build)
//
// HS_WEB_PORT pins the server's port; HS_DESKTOP_BIN names the desktop binary (build/release's otherwise).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn } from 'node:child_process';

import * as h from '../tests/web/harness.mjs';

const seconds = Number(process.env.HS_BENCH_SECONDS || 6);

function stats(samples) {
    const s = [...samples].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return { frames: s.length, median_ms: +at(0.5).toFixed(3), p99_ms: +at(0.99).toFixed(3) };
}

async function pageFigures() {
    const { server, url } = await h.serve();
    const browser = await h.launch();
    try {
        const firsts = [];
        let busy = null;
        for (let i = 0; i < 3; i++) {
            const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
            const page = await context.newPage();
            await page.goto(url + '?seed=1&mute');
            await h.waitForGame(page);
            firsts.push(await page.evaluate(() => Module.hs.firstFrameAt));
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
        firsts.sort((a, b) => a - b);
        return { first_frame_ms: Math.round(firsts[1]), first_frame_runs_ms: firsts.map(Math.round), busy };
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
    for (const f of ['index.html', 'haggle-street.js', 'haggle-street.wasm', 'haggle-street.data']) {
        const bytes = fs.readFileSync(path.join(h.pageDir, f));
        out[f] = {
            bytes: bytes.length,
            gzip: zlib.gzipSync(bytes, { level: 9 }).length,
            brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
        };
    }
    const sum = (k) => Object.values(out).reduce((a, v) => a + v[k], 0);
    out.total = { bytes: sum('bytes'), gzip: sum('gzip'), brotli: sum('brotli') };
    return out;
}

const page = await pageFigures();
const desktop = await desktopFigures();
console.log(JSON.stringify({ page, desktop_software: desktop, download: downloadFigures() }, null, 2));
