#!/usr/bin/env node
// Serves the web build as a static host should: each file's brotli (.br) or gzip (.gz) copy when
// the browser accepts that encoding (the build writes both beside every file), with its type,
// `Vary: Accept-Encoding`, and caching by name: files whose names carry their content hash are
// kept for a year, the page, its service worker and its manifest are asked for again each visit.
// `make serve` runs it; the browser test and benchmark use the same server (require this file).
//
//   node tools/serve.js [--dir build/web] [--port 8000] [--host 127.0.0.1]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.bin': 'application/octet-stream', '.data': 'application/octet-stream',
  '.png': 'image/png', '.json': 'application/json', '.map': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json', '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml',
};
// A name like pack-bath.93ad6d3f5dd5.bin: its content never changes under that name.
const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The encodings the request accepts, best first: [{name, q}] (q > 0 only).
function acceptedEncodings(header) {
  const out = [];
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    if (!name) continue;
    let q = 1;
    for (const p of params) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
      if (m) q = Number(m[1]);
    }
    if (q > 0) out.push({ name: name.trim().toLowerCase(), q });
  }
  return out.sort((a, b) => b.q - a.q);
}

// The copy to send: {file, encoding} (encoding null for the file itself).
function chooseCopy(file, acceptHeader) {
  const accepted = acceptedEncodings(acceptHeader);
  const qOf = name => {
    const e = accepted.find(a => a.name === name) || accepted.find(a => a.name === '*');
    return e ? e.q : 0;
  };
  // Brotli before gzip at equal preference: it is the smaller.
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']].sort((a, b) => qOf(b[0]) - qOf(a[0]))) {
    if (qOf(encoding) <= 0) continue;
    const copy = file + ext;
    try {
      if (fs.statSync(copy).isFile() && fs.statSync(copy).mtimeMs >= fs.statSync(file).mtimeMs) return { file: copy, encoding };
    } catch (e) { /* no such copy */ }
  }
  return { file, encoding: null };
}

function cacheControl(name) {
  if (HASHED.test(name)) return 'public, max-age=31536000, immutable';
  // The page names the newest build; it and the worker are checked again on every visit.
  return 'no-cache';
}

// Serves the files under `roots` (first match wins); `extra(req, res)` may answer first.
function createServer(roots, extra) {
  roots = [].concat(roots).map(r => path.resolve(r));
  return http.createServer((req, res) => {
    if (extra && extra(req, res)) return;
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' });
      res.end('method not allowed');
      return;
    }
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) { rel = null; }
    if (rel && rel.endsWith('/')) rel += 'index.html';
    for (const root of rel && !rel.includes('\0') ? roots : []) {
      const file = path.resolve(root, '.' + rel);
      // Nothing outside the served folders, whatever the address says.
      if (file !== root && !file.startsWith(root + path.sep)) continue;
      let st;
      try { st = fs.statSync(file); } catch (e) { continue; }
      if (!st.isFile()) continue;
      const copy = chooseCopy(file, req.headers['accept-encoding']);
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': fs.statSync(copy.file).size,
        'Cache-Control': cacheControl(path.basename(file)),
        Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (copy.encoding) headers['Content-Encoding'] = copy.encoding;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(copy.file).on('error', () => res.destroy()).pipe(res);
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-cache' });
    res.end('not found');
  });
}

// The same server on 127.0.0.1 on a free port; resolves with it, `url` set.
function serveSite(roots, extra) {
  const server = createServer(roots, extra);
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}`;
      resolve(server);
    });
  });
}

module.exports = { createServer, serveSite, chooseCopy, acceptedEncodings, cacheControl };

if (require.main === module) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  const dir = path.resolve(args.dir || 'build/web');
  const host = args.host || '127.0.0.1';
  const port = Number(args.port || 8000);
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve: ${dir} has no index.html; run make web first`);
    process.exit(1);
  }
  createServer(dir).listen(port, host, () => {
    console.log(`Velvet Parlor: http://${host}:${port}/ (Ctrl-C stops)`);
  }).on('error', e => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
