// SPDX-License-Identifier: GPL-3.0-or-later
// The cases every browser runner checks (Playwright's in Chromium, the engine
// runner in WebKit and Firefox): what a parent types, and what the page must
// answer. The doses themselves come from the native dose-table at test time.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

import { root } from './support.js';

// Typed as a parent might; on the page a comma is a decimal point too, so the
// desktop reads the same weight with a point.
export const weights = ['10', '12,5', '7.3kg', '0', '3,25', ' 25.75 ', '1e1', 'abc', '', '-4', '0,015', '100000000', '2,5,7'];
export const desktopWeights = weights.map((typed) => typed.replaceAll(',', '.'));

// Whether the page gives a dose for a weight the desktop reads as `read`
// (written with `separator`): a weight of 0 or less (an empty box, letters, a
// minus sign) gives none, and a sentence asking for the child's weight.
export const givesDose = (read, separator) => Number(read.replace(separator, '.')) > 0;

// The browser languages the page is checked in, with the decimal separator
// each writes doses with.
export const languages = [
  ['el-GR', ','],
  ['en-US', '.'],
];

// The wait each medicine's rule names, in button order; Algofren's names none,
// and the page shows no other medicine's wait beside its dose.
export const waitAfter = ['4 ώρες', '4 ώρες', '4 ώρες', '12 ώρες', '', '4 ώρες'];

// A weight beyond the single range, and how the page's sentence for it begins.
export const overflowWeight = '1e39';
export const overflowSentence = /^Το βάρος που δώσατε είναι πολύ μεγάλο/;

// The doses the desktop shows for the typed weights, from the native
// dose-table: one row per weight, the weight as read then a dose for each medicine.
export function nativeDoseTable(weightsTyped, separator) {
  const tool = process.env.DOSE_TABLE ?? join(root, 'build', 'dev', 'tools', 'dose-table');
  const output = execFileSync(tool, [`--decimal-separator=${separator}`], {
    input: `${weightsTyped.join('\n')}\n`,
    maxBuffer: 64 << 20,
  });
  return output.toString().trimEnd().split('\n').map((line) => line.split('\t'));
}
