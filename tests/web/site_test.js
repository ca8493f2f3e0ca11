#!/usr/bin/env node
// What `make serve` answers (tools/serve.js), on a small folder of its own: the compressed copy
// the request accepts (by its q-values), never a copy older than its file, the type, `Vary`, and
// cache headers by name; nothing outside the folder. Then the page `make web` wrote: every file the
// page names is there with its size and SHA-256, with .br and .gz copies of the same bytes; every
// drawn picture and the track are in exactly one pack; the title's pack holds the title's pictures
// and nothing of later scenes; the installable page's manifest, icons and service worker.
//
//   node site_test.js [--site build/web --art build/release/assets]
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { createServer } = require('../../tools/serve.js');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

function get(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers }, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', reject);
    req.end();
  });
}
function decoded(r) {
  const e = r.headers['content-encoding'];
  return e === 'br' ? zlib.brotliDecompressSync(r.body) : e === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
}

test('the server sends the copy the browser accepts, typed and cached by name', async t => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velvet-serve-'));
  const js = Buffer.from('var velvet = "parlor";\n'.repeat(50));
  const put = (name, bytes) => fs.writeFileSync(path.join(dir, name), bytes);
  put('game.js', js);
  put('game.js.br', zlib.brotliCompressSync(js));
  put('game.js.gz', zlib.gzipSync(js));
  put('pack-bath.0123456789ab.bin', js);
  put('pack-bath.0123456789ab.bin.gz', zlib.gzipSync(js));  // gzip only
  put('velvet-parlor.abcdef012345.wasm', Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  put('index.html', '<!doctype html>');
  // A copy older than its file is stale: the file itself is sent.
  put('stale.js.br', zlib.brotliCompressSync(Buffer.from('old')));
  const past = new Date(Date.now() - 60000);
  fs.utimesSync(path.join(dir, 'stale.js.br'), past, past);
  put('stale.js', 'new');
  fs.mkdirSync(path.join(dir, 'sub'));
  fs.writeFileSync(path.join(os.tmpdir(), 'velvet-serve-secret.txt'), 'secret');

  const server = createServer(dir);
  await new Promise(done => server.listen(0, '127.0.0.1', done));
  const base = `http://127.0.0.1:${server.address().port}`;
  t.after(() => server.close());

  const cases = [
    ['/game.js', 'gzip, deflate, br', 'br'],
    ['/game.js', 'br;q=0.5, gzip;q=0.9', 'gzip'],
    ['/game.js', 'br;q=0, gzip', 'gzip'],
    ['/game.js', '*', 'br'],
    ['/game.js', 'identity', undefined],
    ['/game.js', '', undefined],
    ['/pack-bath.0123456789ab.bin', 'br, gzip', 'gzip'],
    ['/stale.js', 'br', undefined],
  ];
  for (const [file, accept, encoding] of cases) {
    const r = await get(base + file, accept ? { 'Accept-Encoding': accept } : {});
    assert.strictEqual(r.status, 200, file);
    assert.strictEqual(r.headers['content-encoding'], encoding, `${file} with "${accept}"`);
    assert.strictEqual(r.headers.vary, 'Accept-Encoding');
    assert.strictEqual(Number(r.headers['content-length']), r.body.length);
    assert.deepStrictEqual(decoded(r), fs.readFileSync(path.join(dir, file)), `${file} with "${accept}": the file's bytes`);
  }

  const typed = [
    ['/game.js', 'text/javascript; charset=utf-8', 'no-cache'],
    ['/index.html', 'text/html; charset=utf-8', 'no-cache'],
    ['/', 'text/html; charset=utf-8', 'no-cache'],
    ['/velvet-parlor.abcdef012345.wasm', 'application/wasm', 'public, max-age=31536000, immutable'],
    ['/pack-bath.0123456789ab.bin', 'application/octet-stream', 'public, max-age=31536000, immutable'],
  ];
  for (const [file, type, cache] of typed) {
    const r = await get(base + file, { 'Accept-Encoding': 'br' });
    assert.strictEqual(r.headers['content-type'], type, file);
    assert.strictEqual(r.headers['cache-control'], cache, file);
  }

  const head = await get(base + '/game.js', { 'Accept-Encoding': 'br' }, 'HEAD');
  assert.strictEqual(head.status, 200);
  assert.strictEqual(head.body.length, 0);
  assert.strictEqual(Number(head.headers['content-length']), fs.statSync(path.join(dir, 'game.js.br')).size);
  assert.strictEqual((await get(base + '/game.js', {}, 'POST')).status, 405);
  for (const outside of ['/../velvet-serve-secret.txt', '/%2e%2e/velvet-serve-secret.txt', '/sub/../../velvet-serve-secret.txt',
                         '/missing.js', '/sub', '/game.js%00.png'])
    assert.strictEqual((await get(base + outside)).status, 404, outside);
});

const site = args.site && path.resolve(args.site);
const built = site && fs.existsSync(path.join(site, 'index.html'));
const sha256 = b => crypto.createHash('sha256').update(b).digest('hex');

test('the page names every file it fetches with its size and hash, compressed beside it', { skip: !built && 'no web build' }, () => {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const build = JSON.parse(/window\.velvetBuild = (.*?);<\/script>/.exec(page)[1]);
  const files = [build.engine.js, build.engine.wasm, ...build.packs];
  for (const f of files) {
    assert.match(f.url, /\.[0-9a-f]{12}\.[a-z]+$/, 'named by its content');
    const bytes = fs.readFileSync(path.join(site, f.url));
    assert.strictEqual(bytes.length, f.size, f.url);
    assert.strictEqual(sha256(bytes), f.sha256, f.url);
    assert.ok(f.sha256.startsWith(f.url.match(/\.([0-9a-f]{12})\./)[1]), `${f.url}: its name is its hash`);
  }
  for (const name of fs.readdirSync(site).filter(n => !/\.(br|gz)$/.test(n) && fs.statSync(path.join(site, n)).isFile())) {
    const bytes = fs.readFileSync(path.join(site, name));
    assert.deepStrictEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(site, name + '.br'))), bytes, name + '.br');
    assert.deepStrictEqual(zlib.gunzipSync(fs.readFileSync(path.join(site, name + '.gz'))), bytes, name + '.gz');
  }
  // The loader is checked by the browser against the hash the page gives.
  const loader = /<script src="(loader\.[0-9a-f]{12}\.js)" integrity="(sha256-[^"]+)"/.exec(page);
  assert.ok(loader, 'the page loads its loader with an integrity hash');
  assert.strictEqual('sha256-' + crypto.createHash('sha256').update(fs.readFileSync(path.join(site, loader[1]))).digest('base64'), loader[2]);
  assert.strictEqual('sha256-' + crypto.createHash('sha256').update(fs.readFileSync(path.join(site, build.engine.js.url))).digest('base64'),
                     build.engine.js.integrity);
  assert.ok(!fs.existsSync(path.join(site, 'velvet-parlor.data')), 'no preloaded bundle of everything');
});

test("every drawn picture is in one pack, and the title's pack holds the title alone", { skip: !built && 'no web build' }, () => {
  const build = JSON.parse(/window\.velvetBuild = (.*?);<\/script>/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1]);
  const where = new Map();
  for (const p of build.packs) {
    const bytes = fs.readFileSync(path.join(site, p.url));
    for (const [name, offset, size] of p.files) {
      assert.ok(offset + size <= bytes.length, `${name} lies inside ${p.name}`);
      assert.ok(!where.has(name), `${name} is in ${where.get(name)} and ${p.name}`);
      where.set(name, p.name);
      if (args.art && name.startsWith('/drawn/'))
        assert.deepStrictEqual(bytes.subarray(offset, offset + size), fs.readFileSync(path.join(args.art, name.slice(7))), name);
    }
  }
  if (args.art) {
    for (const f of fs.readdirSync(args.art).filter(f => /\.(png|mp3)$/.test(f)))
      assert.ok(where.has(`/drawn/${f}`), `${f} is in a pack`);
  }
  const title = build.packs.find(p => p.name === 'title');
  assert.deepStrictEqual(build.first, ['title']);
  const inTitle = title.files.map(f => f[0]);
  const titlePictures = ['mainscreen_BG.png', 'NAME.png', 'CAR1.png', 'CAR2.png', 'PLAY.png', 'level_SOUNDON.png', 'level_SOUNDF.png'];
  if (args.art) for (const p of titlePictures) assert.ok(inTitle.includes(`/drawn/${p}`), `the title's ${p} comes with it`);
  assert.deepStrictEqual(inTitle.filter(n => n.startsWith('/drawn/')).map(n => n.slice(7)).sort(),
                         titlePictures.filter(p => !args.art || fs.existsSync(path.join(args.art, p))).sort(),
                         "the title's pack holds no picture of a later scene");
  for (const f of ['/assets/fonts/DejaVuSans.ttf', '/assets/fonts/DejaVuSans-Bold.ttf', '/assets/standins/screens.txt'])
    assert.ok(inTitle.includes(f), f);
  // Each girl's pictures of a scene come apart from the others'.
  const bathGirls = build.packs.filter(p => /^bath-\d$/.test(p.name));
  if (args.art) assert.strictEqual(bathGirls.length, 4, 'one bath pack per girl');
  for (const p of bathGirls) assert.deepStrictEqual(p.girls, [Number(p.name.slice(-1))]);
});

test('the page can be installed and kept offline', { skip: !built && 'no web build' }, () => {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const build = JSON.parse(/window\.velvetBuild = (.*?);<\/script>/.exec(page)[1]);
  assert.match(page, /<link rel="manifest" href="manifest\.webmanifest">/);
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.strictEqual(manifest.name, 'Velvet Parlor');
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.strictEqual(manifest.orientation, 'portrait');
  const sizes = [];
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(site, icon.src));
    assert.strictEqual(png.subarray(1, 4).toString(), 'PNG', icon.src);
    assert.strictEqual(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    sizes.push(icon.sizes);
  }
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), JSON.stringify(sizes));
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  assert.ok(worker.includes(JSON.stringify(build.id)), 'the worker names its build, so a new build is a new worker');
  const core = JSON.parse(/const CORE = (.*);/.exec(worker)[1]);
  for (const f of ['index.html', build.engine.js.url, build.engine.wasm.url, build.packs[0].url]) assert.ok(core.includes(f), f);
  // Whatever the page loads before the title is kept, or a second visit offline would miss it.
  for (const m of page.matchAll(/<(?:script|link)[^>]*(?:src|href)="([^":]+)"/g))
    if (fs.existsSync(path.join(site, m[1]))) assert.ok(core.includes(m[1]), `${m[1]} is kept for offline`);
  const all = JSON.parse(/const FILES = new Set\((.*)\);/.exec(worker)[1]);
  for (const p of build.packs) assert.ok(all.includes(p.url), p.url);
});
