// A small static file server for the browser build, on 127.0.0.1 only.
//
//   node tools/web/serve.mjs --root build/web [--port 8000]
//
// Port 0 takes a free one. The first line on stdout is "serving http://127.0.0.1:PORT/" once it
// listens, which the browser tests wait for. Only files below the root are served; .wasm goes out
// as application/wasm, so the browser can compile it while it downloads.
//
// It serves as a static host set up for the page would: where the browser takes brotli or gzip and
// scripts/web left a .br or .gz beside the file (as new as the file), that goes out instead, with
// Content-Encoding and the original's type; every answer has an ETag, and a request that names the
// copy the browser has gets 304 Not Modified, so a warm start moves no bytes.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

export const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
};

// Resolves a request path below root; null when it would leave it or names nothing servable.
export function resolveBelow(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath.split('?')[0]);
    } catch {
        return null;
    }
    if (decoded.includes('\0'))
        return null;
    const rel = decoded.endsWith('/') ? decoded + 'index.html' : decoded;
    const full = path.resolve(root, '.' + path.posix.normalize('/' + rel));
    if (full !== root && !full.startsWith(root + path.sep))
        return null;
    return full;
}

// The encodings of an Accept-Encoding header that are not refused (q=0), by name.
export function acceptedEncodings(header) {
    const out = new Set();
    for (const part of String(header || '').split(',')) {
        const [name, ...params] = part.trim().toLowerCase().split(';');
        const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (name && !(q && Number(q.slice(2)) === 0))
            out.add(name);
    }
    return out;
}

// The precompressed twin to send for `file`, if any: { path, encoding, stat }.
function precompressed(file, st, accepted, done) {
    const twins = [['.br', 'br'], ['.gz', 'gzip']].filter(([, name]) => accepted.has(name) || accepted.has('*'));
    const next = (i) => {
        if (i >= twins.length)
            return done(null);
        fs.stat(file + twins[i][0], (err, twin) => {
            if (!err && twin.isFile() && twin.mtimeMs >= st.mtimeMs)
                return done({ path: file + twins[i][0], encoding: twins[i][1], stat: twin });
            next(i + 1);
        });
    };
    next(0);
}

export function startServer(root, port, host = '127.0.0.1') {
    const absRoot = path.resolve(root);
    const server = http.createServer((req, res) => {
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        const file = resolveBelow(absRoot, req.url || '/');
        if (!file) {
            res.writeHead(400).end('bad path\n');
            return;
        }
        fs.stat(file, (err, st) => {
            if (err || !st.isFile()) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            precompressed(file, st, acceptedEncodings(req.headers['accept-encoding']), (twin) => {
                const sent = twin ? twin.stat : st;
                const tag = `"${sent.size.toString(16)}-${Math.floor(sent.mtimeMs).toString(16)}${twin ? '-' + twin.encoding : ''}"`;
                const headers = {
                    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                    // A rebuilt page must not run beside a cached old .wasm: the browser asks each time.
                    'Cache-Control': 'no-cache',
                    ETag: tag,
                    Vary: 'Accept-Encoding',
                };
                if (twin)
                    headers['Content-Encoding'] = twin.encoding;
                const known = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
                if (known.includes(tag)) {
                    res.writeHead(304, headers).end();
                    return;
                }
                headers['Content-Length'] = sent.size;
                res.writeHead(200, headers);
                if (req.method === 'HEAD') {
                    res.end();
                    return;
                }
                fs.createReadStream(twin ? twin.path : file).on('error', () => res.destroy()).pipe(res);
            });
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const args = process.argv.slice(2);
    const opt = (name, fallback) => {
        const i = args.indexOf(name);
        return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
    };
    const root = opt('--root', 'build/web');
    const port = Number(opt('--port', '8000'));
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: --port must be 0 to 65535, not '${opt('--port')}'`);
        process.exit(2);
    }
    if (!fs.existsSync(path.join(root, 'index.html'))) {
        console.error(`serve: ${root}/index.html does not exist; build the page first (scripts/web)`);
        process.exit(1);
    }
    startServer(root, port).then(
        (server) => console.log(`serving http://127.0.0.1:${server.address().port}/`),
        (err) => {
            console.error(`serve: cannot listen on 127.0.0.1:${port}: ${err.message}`);
            process.exit(1);
        });
}
