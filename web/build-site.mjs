// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles the web edition: the page from its template and texts, with its
// style, script and pictures inside it, the dose module's wasm, the icons
// (rendered from assets/icon.svg), the manifest, the service worker with its
// list of files and their hashes, the hosts' rules, and the self-contained
// dosologia.html. Run by the wasm preset's build (web/CMakeLists.txt).
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Script } from 'node:vm';

const args = Object.fromEntries(
  process.argv.slice(2).map((arg) => {
    const [key, ...value] = arg.replace(/^--/, '').split('=');
    return [key, value.join('=')];
  }),
);
for (const key of ['source', 'texts', 'module', 'script-module', 'assets', 'rsvg-convert', 'cwebp', 'out']) {
  if (!args[key]) throw new Error(`build-site: --${key}= is missing`);
}
const source = (name) => readFileSync(join(args.source, name), 'utf8');
const texts = JSON.parse(readFileSync(args.texts, 'utf8'));
// The record's sentences that say how many days its view lists take the
// number from web/record.js, where the view uses it: filled here, so that
// the page's first paint already says it.
{
  const [, shownDays] = /^const shownDays = (\d+);$/m.exec(readFileSync(join(args.source, 'record.js'), 'utf8')) ?? [];
  if (!shownDays) throw new Error('build-site: web/record.js gives no shownDays');
  for (const key of ['lastWeek', 'empty']) {
    if (!texts.page.record[key].includes('{days}')) throw new Error(`build-site: page.record.${key} says no {days}`);
    texts.page.record[key] = texts.page.record[key].replaceAll('{days}', shownDays);
  }
}
const out = args.out;
const moduleJs = readFileSync(args.module, 'utf8');
const moduleWasm = readFileSync(args.module.replace(/\.js$/, '.wasm'));
// The same dose code as plain JavaScript, for a browser that will not run the
// wasm: its factory, createDoseScriptModule, as a script of its own.
const scriptModule = `${readFileSync(args['script-module'], 'utf8').trim()}\n`;

// The icon's own tile colour, and a deeper one beside a dark page; the
// page's backgrounds in either scheme (web/style.css).
const themeColour = '#1e8e7d';
const themeColourDark = '#12463e';
const backgroundColour = '#e0e0e0';
const backgroundColourDark = '#141517';

// Pictures, without comments and the blanks between elements. On the site
// each is an <img> of WebP files made here from the drawing, one for each
// density of screen at the size the style shows it: drawn inline, their few
// hundred elements were most of the page's tree, which its first frame
// waited on; an <img> of an SVG is a document of its own to lay out on the
// main thread, where a raster is decoded beside it. The saved single file
// keeps the drawings themselves, as data: addresses. Files' names carry a
// hash of their content, as the module's do.
const pictureNames = ['pouring', 'doctor', ...texts.medicines.map((medicine) => medicine.picture)];
// The size in CSS pixels that web/style.css gives each picture: a width, or
// the medicines' height of 6rem.
const shownSize = { pouring: { width: 245 }, doctor: { width: 128 } };
const medicineSize = { height: 96 };
const densities = [1, 2, 3];
// A denser screen hides more of a lossy file's grain.
const quality = (density) => (density === 1 ? 80 : 70);
const hashed = (content) => createHash('sha256').update(content).digest('hex').slice(0, 16);
const pictures = new Map(
  pictureNames.map((name) => {
    const svg = readFileSync(join(args.assets, `${name}.svg`), 'utf8')
      .replace(/<!--[\s\S]*?-->/g, '')
      .replace(/>\s+</g, '><')
      .replace(/\s+/g, ' ')
      .trim();
    const [, width, height] = /^<svg [^>]*\bwidth="(\d+)" height="(\d+)"/.exec(svg) ?? [];
    if (!width) throw new Error(`build-site: ${name}.svg gives no width and height of its own`);
    const size = shownSize[name] ?? medicineSize;
    const rasters = densities.map((density) => {
      const side = size.width ? ['-w', String(Math.round(size.width * density))] : ['-h', String(Math.round(size.height * density))];
      const png = execFileSync(args['rsvg-convert'], [...side, '-f', 'png'], { input: svg });
      const webp = execFileSync(args.cwebp, ['-quiet', '-q', String(quality(density)), '-m', '6', '-metadata', 'none', '-o', '-', '--', '-'], { input: png });
      return { density, file: `picture.${name}.${hashed(webp)}.webp`, content: webp };
    });
    return [name, { svg, width, height, rasters }];
  }),
);
// Any build's pictures, for the folder's clean-up.
const anyBuildsPicture = /^picture\.[a-z]+\.[0-9a-f]{16}\.webp$/;

const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// The text at a dotted key of texts.json ("calculator.doseHeading").
function text(key) {
  const value = key.split('.').reduce((object, part) => object?.[part], texts);
  if (typeof value !== 'string') throw new Error(`build-site: no text ${key}`);
  return value;
}

// A picture as an <img>, where a page finds it: on the site, its WebP files
// by density; in the saved single file, the drawing itself. There its quotes
// become single ones and only what the address or the attribute cannot hold
// is escaped, so that it costs about what the drawing does. A picture off
// the first screen (`later`) is fetched only once it nears it.
const sitePicture = ({ rasters }) =>
  `src="${rasters[0].file}" srcset="${rasters.map(({ file, density }) => `${file} ${density}x`).join(', ')}"`;
const dataPicture = ({ svg }) => {
  if (svg.includes("'")) throw new Error(`build-site: a picture has a ' that its address would lose`);
  return `src="data:image/svg+xml,${svg.replace(/"/g, "'").replace(/[%#&]/g, (c) => encodeURIComponent(c))}"`;
};
const pictureImage = (name, address, attributes) => {
  const picture = pictures.get(name);
  return `<img ${attributes} ${address(picture)} width="${picture.width}" height="${picture.height}" decoding="async">`;
};

// A picture that says what it shows: the name its texts give it, and their
// description as the tooltip. These two are off the calculator's first
// screen, or on a view not shown: fetched once they near the screen.
const describedPicture = (name, key, address) =>
  pictureImage(
    name,
    address,
    `class="picture ${name}" loading="lazy" alt="${escapeHtml(text(`${key}.name`))}" title="${escapeHtml(text(`${key}.description`))}"`,
  );

// Fills {{key}}: a text (escaped), {{picture:name:key}}, or one of `raw`.
function fill(template, raw, address) {
  return template.replace(/\{\{([^}]+)\}\}/g, (_, key) => {
    if (key in raw) return raw[key];
    if (key.startsWith('picture:')) return describedPicture(...key.slice('picture:'.length).split(':'), address);
    return escapeHtml(text(key));
  });
}

// The medicines' buttons in dose::Medicine's order, which the index passes to
// C++; the chosen one is marked pressed. The style draws a print caption in
// the page's own face.
function medicineButtons(address) {
  return texts.medicines
    .map((medicine, index) => {
      const face = medicine.face === 'script' ? ' data-face="script"' : '';
      return (
        `    <li><button type="button" class="medicine" data-medicine="${index}" data-id="${escapeHtml(medicine.id)}" data-ingredient="${escapeHtml(medicine.ingredient)}" aria-pressed="false"${face}>` +
        pictureImage(medicine.picture, address, 'class="picture" alt=""') +
        `<span>${escapeHtml(medicine.name)}</span></button></li>`
      );
    })
    .join('\n');
}

const integrity = (content) => `sha256-${createHash('sha256').update(content).digest('base64')}`;
const sha256 = (content) => `'${integrity(content)}'`;
const inlineScript = (code, type = '') => {
  if (/<\/script/i.test(code)) throw new Error('build-site: an inline script would end early');
  return `<script${type && ` type="${type}"`}>${code}</script>`;
};
// The page's two scripts, in its head. The first, web/early.js, runs before
// the body is read: it chooses the view, starts the compile (`startWasm`)
// and keeps early taps. The second is a module, run once the body is read:
// the dose module's factory, the family's record's code, the record and
// web/app.js, started with the promise of the compiled wasm.
// The sources' comments are for their readers, not for a phone to download
// and parse: lines that are only a comment, and blank ones, are left out.
// None of them has a string across lines that such a line could be in;
// each script is parsed here to be sure it stays whole.
const withoutComments = (code) =>
  code
    .split('\n')
    .filter((line) => !/^\s*(\/\/.*)?$/.test(line))
    .map((line) => line.trimStart())
    .join('\n');
const pageScript = (options) => {
  const script = `// SPDX-License-Identifier: GPL-3.0-or-later\n(() => {\n${moduleJs.trim()}\n${withoutComments(
    [source('share.js'), source('record.js'), source('app.js')].join('\n'),
  )}\nstart(${options});\n})();`;
  // Parsed as the module it is: in strict mode.
  new Script(`'use strict';${script}`);
  return script;
};
// The early script takes the share link's fragment from web/share.js, which
// it reads to choose the view.
const [shareFragmentLine] = /^const shareFragment = '[^']*';$/m.exec(source('share.js')) ?? [];
if (!shareFragmentLine) throw new Error('build-site: web/share.js gives no shareFragment');
const earlyScript = (start = '') => {
  const script = `// SPDX-License-Identifier: GPL-3.0-or-later\n${withoutComments(`${shareFragmentLine}\n${source('early.js')}`)}\n${start}`;
  new Script(script);
  return script;
};
const style = source('style.css');

// The version the credits show: CMake's project version.
const versionLabel = escapeHtml(texts.page.versionLabel.replace('{version}', texts.page.version));

// The record's texts, for web/record.js to fill in: the view's own element
// carries them.
const recordTexts = escapeHtml(JSON.stringify({ ...texts.page.record, forWeight: texts.page.weightRead }));

function page(raw, address) {
  const template = source('index.html').replace(/<!--[\s\S]*?-->\n/g, '');
  return fill(template, { ...raw, medicineButtons: medicineButtons(address), themeColour, themeColourDark, versionLabel, recordTexts }, address);
}

// Icons: 192 and 512 as drawn, and a maskable one whose drawing keeps to the
// safe circle on a full tile.
const iconSvg = readFileSync(join(args.assets, 'icon.svg'), 'utf8').replace(/<!--[\s\S]*?-->/g, '');
const maskableSvg =
  `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">` +
  `<rect width="512" height="512" fill="${themeColour}"/>` +
  iconSvg.replace(/<svg[^>]*>/, '<svg x="76" y="76" width="360" height="360" viewBox="0 0 256 256">') +
  `</svg>`;
const rendered = (svg, size) =>
  execFileSync(args['rsvg-convert'], ['-w', String(size), '-h', String(size), '-f', 'png'], { input: svg });

// The dose module's names carry a hash of their content: a page and a module
// of two different builds can never meet, whatever a cache between holds.
const hashedName = (content, extension) => `dose.${createHash('sha256').update(content).digest('hex').slice(0, 16)}.${extension}`;
// Any build's name for the module, the first builds' unhashed one included.
const anyBuildsModule = (extension) => new RegExp(`^dose(\\.[0-9a-f]{16})?\\.${extension}$`);
const wasmName = hashedName(moduleWasm, 'wasm');
const script = { file: hashedName(scriptModule, 'js'), integrity: integrity(scriptModule) };

// The site: one request for the page, with its style and script inside,
// so that nothing stands between it and its first paint; the wasm is fetched
// and compiled while the rest is read.
const siteEarly = earlyScript(`startWasm('${wasmName}');`);
const siteScript = pageScript(`{
  loadWasm: () => takeEarlyWasm() ?? fetchWasm('${wasmName}'),
  loadScript: () => fetchScript(${JSON.stringify(script)}),
}`);
// The app's name and colours on an iPhone's home screen, as the manifest
// gives them to Android.
const siteHead = [
  inlineScript(siteEarly),
  inlineScript(siteScript, 'module'),
  '<link rel="manifest" href="manifest.webmanifest">',
  '<link rel="icon" href="icon-192.png">',
  '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
  `<meta name="apple-mobile-web-app-title" content="${escapeHtml(texts.page.shortName)}">`,
  '<meta name="apple-mobile-web-app-capable" content="yes">',
  '<meta name="mobile-web-app-capable" content="yes">',
  '<meta name="apple-mobile-web-app-status-bar-style" content="default">',
  `<style>${style}</style>`,
].join('\n');
const siteCsp =
  `default-src 'self'; script-src ${sha256(siteEarly)} ${sha256(siteScript)} 'self' 'wasm-unsafe-eval'; style-src ${sha256(style)}; ` +
  "img-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'";
const manifest = `${JSON.stringify(
  {
    name: texts.page.name,
    short_name: texts.page.shortName,
    description: text('welcome.greeting'),
    lang: 'el',
    dir: 'ltr',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: backgroundColour,
    theme_color: themeColour,
    // Where the phone is set dark.
    color_scheme_dark: { background_color: backgroundColourDark, theme_color: themeColourDark },
    icons: [
      { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
      { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
      { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    ],
  },
  null,
  2,
)}\n`;

// dosologia.html: one file that works when opened from a disk, with the
// wasm inside as base64, and no service worker.
// The script form is left out: it would double the file's size for the few
// browsers that run no wasm, which the page tells to use another browser or
// the desktop program.
const singleEarly = earlyScript();
const singleScript = pageScript(
  `{ loadWasm: () => WebAssembly.compile(Uint8Array.from(atob('${moduleWasm.toString('base64')}'), (c) => c.charCodeAt(0))), serviceWorker: false }`,
);
const singleCsp =
  `default-src 'none'; script-src ${sha256(singleEarly)} ${sha256(singleScript)} 'wasm-unsafe-eval'; style-src ${sha256(style)}; ` +
  "img-src data:; object-src 'none'; base-uri 'none'; form-action 'none'";
const dataUri = (svg) => `data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}`;
const singleHead = [
  `<link rel="icon" href="${dataUri(iconSvg.replace(/>\s+</g, '><').trim())}">`,
  inlineScript(singleEarly),
  inlineScript(singleScript, 'module'),
  `<style>${style}</style>`,
].join('\n');
const singlePage = page({ csp: singleCsp, head: singleHead }, dataPicture);

// Every file of the site, named once. `keep` is when the service worker
// keeps it: at install, or only once a page has needed it (the script form);
// without one, never (itself, the single file, the hosts' rules). `alsoAt`
// is another address of the same file, `earlier` what earlier builds named it.
const siteFiles = [
  { name: 'index.html', alsoAt: './', keep: 'install', content: page({ csp: siteCsp, head: siteHead }, sitePicture) },
  // Each picture at 1× at install, which stands in offline for a density
  // that this phone never fetched; its own density once a page has shown it.
  ...[...pictures.values()].flatMap(({ rasters: [first, ...rest] }) => [
    { name: first.file, earlier: anyBuildsPicture, keep: 'install', content: first.content },
    ...rest.map((raster) => ({ name: raster.file, earlier: anyBuildsPicture, keep: 'onDemand', standIn: first.file, content: raster.content })),
  ]),
  { name: wasmName, earlier: anyBuildsModule('wasm'), keep: 'install', content: moduleWasm },
  { name: 'manifest.webmanifest', keep: 'install', content: manifest },
  { name: 'icon-192.png', keep: 'install', content: rendered(iconSvg, 192) },
  // The large icons are for the phone's installing, not for the page: kept
  // once the phone has fetched them, not fetched by every first visit.
  { name: 'icon-512.png', keep: 'onDemand', content: rendered(iconSvg, 512) },
  { name: 'icon-maskable-512.png', keep: 'onDemand', content: rendered(maskableSvg, 512) },
  // iOS puts no mask on its home screen icon and fills what is transparent
  // with black: the full tile, opaque.
  { name: 'apple-touch-icon.png', keep: 'install', content: rendered(maskableSvg, 180) },
  { name: script.file, earlier: anyBuildsModule('js'), keep: 'onDemand', content: scriptModule },
  // What Apache, and hosts that read a _headers file (Netlify, Cloudflare
  // Pages), send with the site (docs/hosting.md).
  { name: '.htaccess', content: readFileSync(join(args.source, 'hosting', 'htaccess')) },
  { name: '_headers', content: readFileSync(join(args.source, 'hosting', '_headers')) },
  { name: 'dosologia.html', content: singlePage },
];

// The service worker's lists, [address, integrity]: what it keeps at
// install, and what once a page has needed it. It installs a version only if
// every file is that version's, checked by its hash: a host caught half way
// through an upload leaves the installed version working.
const kept = (keep) =>
  siteFiles
    .filter((file) => file.keep === keep)
    .flatMap((file) =>
      [file.alsoAt, file.name]
        .filter(Boolean)
        .map((address) => [address, integrity(file.content), ...(file.standIn ? [file.standIn] : [])]),
    );
const precached = kept('install');
const onDemand = kept('onDemand');
// The worker itself comes last, as it carries the others' hashes; its version
// is a hash of them all, so that any change replaces the cache.
const version = createHash('sha256');
for (const [file, hash] of [...precached, ...onDemand]) version.update(file).update(hash);
siteFiles.push({
  name: 'sw.js',
  content: source('sw.js')
    .replace('{{version}}', version.digest('hex').slice(0, 16))
    .replace('{{files}}', JSON.stringify(precached))
    .replace('{{onDemand}}', JSON.stringify(onDemand)),
});

// The folder comes from a cache variable, which anyone may set: only what
// this script writes is removed from it (an earlier build's module
// included), never the folder, and never anything else it holds.
const ownFile = (name) => siteFiles.some((file) => file.name === name || file.earlier?.test(name));
if (existsSync(out)) {
  for (const name of readdirSync(out).filter(ownFile)) rmSync(join(out, name));
}
mkdirSync(out, { recursive: true });
for (const file of siteFiles) writeFileSync(join(out, file.name), file.content);

console.log(`build-site: ${out} (${precached.length} files cached, dosologia.html ${Buffer.byteLength(singlePage)} bytes)`);
