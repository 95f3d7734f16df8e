// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own dose call, in the form the page runs (the wasm module, or
// the same C++ as plain JavaScript), against the native dose-table on every
// typed weight of a file, with both separators: the doses and the weights
// read must be the same bytes. Where the native table reads a weight of 0 or
// less, the page must give no dose and ask for one. Each medicine's wait in
// hours must be the one its message names.
// node page_dose_table.mjs NATIVE_DOSE_TABLE WEIGHTS_FILE MODULE.js
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const [native, weightsFile, modulePath] = process.argv.slice(2);
assert.ok(native && weightsFile && modulePath, 'usage: node page_dose_table.mjs NATIVE_DOSE_TABLE WEIGHTS_FILE MODULE.js');

// The factory as the page gets it: the file's one top-level variable.
const code = readFileSync(modulePath, 'utf8');
const factoryName = code.match(/^var (\w+)\s*=/)?.[1];
assert.ok(factoryName, `${modulePath}: no module factory`);
const factory = new Function(`${code}\nreturn ${factoryName};`)();
const wasmPath = modulePath.replace(/\.js$/, '.wasm');
const usesWasm = !code.includes('EMSCRIPTEN_START_ASM');
const module = await factory(usesWasm ? { wasm: await WebAssembly.compile(readFileSync(wasmPath)) } : {});

const typed = readFileSync(weightsFile, 'utf8').replace(/\n$/, '').split('\n');
// As many as the native table has columns of doses.
const medicines = execFileSync(native, { input: '1\n' }).toString().trimEnd().split('\t').length - 1;
const noWeight = 'no weight';

// A row as the native table writes it, or "no weight".
function pageRow(text, separator) {
  const doses = [];
  let read = null;
  for (let medicine = 0; medicine < medicines; ++medicine) {
    const answer = module.computeDose(medicine, text, separator);
    if (answer.noWeight) return noWeight;
    if (answer.overflow) return Array(medicines + 1).fill('overflow').join('\t');
    read ??= answer.weight;
    assert.equal(answer.weight, read, `${JSON.stringify(text)}: the weight read differs between medicines`);
    doses.push(answer.dose);
  }
  return [read, ...doses].join('\t');
}

// What the native table's row means for the page: on the page a comma is a
// decimal point too, and a weight of 0 or less (letters, a minus sign, an
// overflow below the single range) is asked for again.
function expectedRow(nativeRow, text, separator) {
  const [read] = nativeRow.split('\t');
  if (read === 'overflow') {
    const value = Number.parseFloat(text.replace(/\s/g, '').replaceAll(',', '.'));
    return value < 0 ? noWeight : nativeRow;
  }
  return Number(read.replace(separator, '.')) > 0 ? nativeRow : noWeight;
}

// The wait each rule names, as the number of hours the page counts with: the
// hours its message says, and none where it says none.
for (let medicine = 0; medicine < medicines; ++medicine) {
  const hours = module.waitHours(medicine);
  const { message } = module.computeDose(medicine, '10', '.');
  if (hours === null) assert.equal(message, '', `medicine ${medicine} names no wait`);
  else assert.ok(message.includes(` ${hours} ώρες`), `medicine ${medicine}: ${hours} hours, and its message: ${message}`);
}
assert.throws(() => module.waitHours(medicines), RangeError);

let failures = 0;
let asked = 0;
for (const separator of ['.', ',']) {
  const nativeRows = execFileSync(native, [`--decimal-separator=${separator}`], {
    input: `${typed.map((text) => text.replaceAll(',', '.')).join('\n')}\n`,
    maxBuffer: 256 << 20,
  })
    .toString()
    .replace(/\n$/, '')
    .split('\n');
  assert.equal(nativeRows.length, typed.length, 'the native table gave one row per weight');
  for (const [row, text] of typed.entries()) {
    const wanted = expectedRow(nativeRows[row], text, separator);
    const got = pageRow(text, separator);
    if (wanted === noWeight) ++asked;
    if (got !== wanted && ++failures <= 20) {
      console.log(`FAILED: ${JSON.stringify(text)} with '${separator}': page ${JSON.stringify(got)}, native ${JSON.stringify(wanted)}`);
    }
  }
}
console.log(`${modulePath}: ${typed.length} typed weights × ${medicines} medicines × 2 separators, ${asked} asked again, ${failures} differences`);
process.exit(failures ? 1 : 0);
