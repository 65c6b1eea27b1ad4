// The test server answers as a static host set up for the page would: precompressed twins where
// the browser takes them, the page's types, and 304 for a copy the browser already has.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import { startServer, acceptedEncodings } from '../../tools/web/serve.mjs';
import { tempDir } from './harness.mjs';

let server, port, dir;
const wasm = Buffer.from('\0asm\x01\0\0\0' + 'x'.repeat(2000), 'latin1');

before(async () => {
    dir = tempDir('hs-web-serve-');
    fs.writeFileSync(path.join(dir, 'game.wasm'), wasm);
    fs.writeFileSync(path.join(dir, 'game.wasm.br'), zlib.brotliCompressSync(wasm));
    fs.writeFileSync(path.join(dir, 'game.wasm.gz'), zlib.gzipSync(wasm));
    fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{"name":"x"}');
    fs.writeFileSync(path.join(dir, 'old.js'), 'new text');
    fs.writeFileSync(path.join(dir, 'old.js.gz'), zlib.gzipSync('old text'));
    const past = new Date(Date.now() - 60000);
    fs.utimesSync(path.join(dir, 'old.js.gz'), past, past);  // older than its file: not to be sent
    server = await startServer(dir, 0);
    port = server.address().port;
});

after(() => server?.close());

function get(name, headers = {}) {
    return new Promise((resolve, reject) => {
        http.get({ host: '127.0.0.1', port, path: '/' + name, headers }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };

test('each file goes out in the best encoding the browser takes, with its own type', async () => {
    const cases = [
        { accept: 'gzip, deflate, br', encoding: 'br' },
        { accept: 'gzip', encoding: 'gzip' },
        { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip' },
        { accept: '', encoding: undefined },
        { accept: 'identity', encoding: undefined },
    ];
    for (const c of cases) {
        const r = await get('game.wasm', { 'Accept-Encoding': c.accept });
        assert.equal(r.status, 200, c.accept);
        assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
        assert.equal(r.headers['content-type'], 'application/wasm', c.accept);
        assert.equal(r.headers.vary, 'Accept-Encoding');
        assert.equal(Number(r.headers['content-length']), r.body.length, c.accept);
        assert.ok(decode[c.encoding](r.body).equals(wasm), `${c.accept}: the same bytes once decoded`);
    }
    const m = await get('manifest.webmanifest');
    assert.equal(m.headers['content-type'], 'application/manifest+json');
    const stale = await get('old.js', { 'Accept-Encoding': 'gzip' });
    assert.equal(stale.headers['content-encoding'], undefined, 'a twin older than its file is not sent');
    assert.equal(stale.body.toString(), 'new text');
});

test('a copy the browser has already is not sent again, per encoding', async () => {
    for (const accept of ['br', 'gzip', '']) {
        const first = await get('game.wasm', { 'Accept-Encoding': accept });
        const again = await get('game.wasm', { 'Accept-Encoding': accept, 'If-None-Match': first.headers.etag });
        assert.equal(again.status, 304, accept);
        assert.equal(again.body.length, 0);
        assert.equal(again.headers['content-encoding'], first.headers['content-encoding']);
    }
    const br = await get('game.wasm', { 'Accept-Encoding': 'br' });
    const plain = await get('game.wasm', { 'If-None-Match': br.headers.etag });
    assert.equal(plain.status, 200, 'the brotli copy\'s tag does not stand for the plain bytes');
});

test('Accept-Encoding is read as browsers write it', () => {
    const table = [
        ['gzip, deflate, br', ['gzip', 'deflate', 'br']],
        ['br;q=0', []],
        ['GZIP;q=0.8 , *', ['gzip', '*']],
        [undefined, []],
    ];
    for (const [header, want] of table)
        assert.deepEqual([...acceptedEncodings(header)].sort(), [...want].sort(), String(header));
});
