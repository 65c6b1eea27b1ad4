// A small static file server for the browser build, on 127.0.0.1 only.
//
//   node tools/web/serve.mjs --root build/web [--port 8000]
//
// Port 0 takes a free one. The first line on stdout is "serving http://127.0.0.1:PORT/" once it
// listens, which the browser tests wait for. Only files below the root are served; .wasm goes out
// as application/wasm, so the browser can compile it while it downloads.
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
            res.writeHead(200, {
                'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                'Content-Length': st.size,
                // A rebuilt page must not run beside a cached old .wasm.
                'Cache-Control': 'no-cache',
            });
            if (req.method === 'HEAD') {
                res.end();
                return;
            }
            fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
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
