// SPDX-License-Identifier: GPL-3.0-or-later
// The family's record: the last day's doses, carried to the other carer's
// phone in a message's link and read there whole or not at all. Nothing here
// touches the page or its storage, and no clock is read but the `now` given.
// web/build-site.mjs joins this file before web/record.js, in one script.

// A code is `D1.` + payload + `.` + checksum:
//   payload   base64url, without padding, of the UTF-8 JSON
//             [[id, child, medicine, weight, at], ...], child null for none;
//   checksum  CRC-32 (the one of zip and PNG) of the text `D1.` + payload,
//             as 8 lowercase hexadecimal digits.
// Every character of it is one that a URL fragment keeps and messengers
// leave alone; the link carries it after `#add=`. A later format keeps the
// `D<n>.` tag, so that this version can say it is later.
const shareTag = 'D1.';
const shareFragment = '#add=';
const shareMaxDoses = 200;
// Of UTF-8, the whole pasted text: more is no message of ours.
const shareMaxBytes = 64 * 1024;
// A phone's clock a little ahead of the other's is no reason to refuse; a
// dose a day ahead was never given.
const shareAhead = 24 * 3_600_000;

const shareId = /^[0-9a-z-]{1,40}$/;
const shareWeight = /^[0-9]{1,7}(?:[.,][0-9]{1,7})?$/;
// What would break a name's line or change how the rest of it is shown.
const shareUnshown = /[\p{Cc}\p{Cs}\p{Zl}\p{Zp}\u202a-\u202e\u2066-\u2069]/u;

const isSharedName = (name) =>
  name === null ||
  (typeof name === 'string' &&
    name.length > 0 &&
    name.length <= 80 &&
    name === name.trim() &&
    [...name].length <= 40 &&
    !shareUnshown.test(name));

// [id, child, medicine, weight, at], its medicine and weight not yet judged.
const isSharedEntry = (entry) =>
  Array.isArray(entry) &&
  entry.length === 5 &&
  typeof entry[0] === 'string' &&
  shareId.test(entry[0]) &&
  isSharedName(entry[1]) &&
  typeof entry[2] === 'string' &&
  typeof entry[3] === 'string' &&
  Number.isSafeInteger(entry[4]) &&
  entry[4] >= 0;

const hasSharedDuplicates = (entries) => new Set(entries.map((entry) => entry[0])).size < entries.length;

const shareCrcTable = Array.from({ length: 256 }, (_, byte) => {
  let crc = byte;
  for (let bit = 0; bit < 8; bit++) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  return crc;
});

// `text` is ASCII: the code's own characters.
function shareChecksum(text) {
  let crc = -1;
  for (let index = 0; index < text.length; index++) {
    crc = shareCrcTable[(crc ^ text.charCodeAt(index)) & 0xff] ^ (crc >>> 8);
  }
  return (~crc >>> 0).toString(16).padStart(8, '0');
}

function shareCode(entries) {
  let binary = '';
  for (const byte of new TextEncoder().encode(JSON.stringify(entries))) binary += String.fromCharCode(byte);
  const payload = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return `${shareTag}${payload}.${shareChecksum(shareTag + payload)}`;
}

// The code for `doses` ([{ id, child, medicine, weight, at }], at most 200),
// each name trimmed and none written null. A dose that readShared would
// refuse as damaged or for its weight is the caller's mistake: RangeError.
function encodeShared(doses) {
  const entries = [...doses].map(({ id, child, medicine, weight, at }) => [
    id,
    typeof child === 'string' ? child.trim() || null : (child ?? null),
    medicine,
    weight,
    at,
  ]);
  if (entries.length > shareMaxDoses) throw new RangeError(`encodeShared: ${entries.length} doses, more than ${shareMaxDoses}`);
  const faulty = entries.findIndex((entry) => !isSharedEntry(entry) || !shareWeight.test(entry[3]));
  if (faulty >= 0) throw new RangeError(`encodeShared: dose ${faulty} (${JSON.stringify(entries[faulty])}) cannot be shared`);
  if (hasSharedDuplicates(entries)) throw new RangeError('encodeShared: two doses share an id');
  return shareCode(entries);
}

// A word of the code's characters from `index`, less the full stops that a
// sentence may end it with. The runs it scans never overlap: linear.
const shareWordAt = (text, index) => {
  const word = /[A-Za-z0-9_.-]*/y;
  word.lastIndex = index;
  const found = word.exec(text)[0];
  let end = found.length;
  while (end > 0 && found[end - 1] === '.') end--;
  return found.slice(0, end);
};

// The code a pasted message holds, as { code } or { refused }: the word after
// each `#add=` where it has a link or is the fragment alone (a bare copy
// beside the link is not read), or else each word that starts with a `D<n>.`
// tag. The same code twice is one; two that differ are refused.
function sharedCodeIn(text) {
  const words = new Set();
  if (text.startsWith(shareFragment.slice(1))) words.add(shareWordAt(text, shareFragment.length - 1));
  for (let at = text.indexOf(shareFragment); at >= 0; at = text.indexOf(shareFragment, at + 1)) {
    words.add(shareWordAt(text, at + shareFragment.length));
  }
  if (words.size === 0) {
    for (const [found] of text.matchAll(/[A-Za-z0-9_.-]+/g)) {
      const word = shareWordAt(found, 0);
      if (/^D[0-9]+\./.test(word)) words.add(word);
    }
  }
  if (words.size === 0) return { refused: 'none' };
  if (words.size > 1) return { refused: 'damaged' };
  const [code] = words;
  const version = /^D([0-9]+)\./.exec(code)?.[1];
  if (version === '1') return { code };
  return { refused: /^[1-9]/.test(version ?? '') ? 'later' : 'damaged' };
}

// The entries a code of this format carries, as { entries } or { refused },
// the medicines and weights not yet judged. Only what encodeShared would
// write for them is taken, to the byte.
function sharedEntries(code) {
  const damaged = { refused: 'damaged' };
  const parts = code.slice(shareTag.length).split('.');
  if (parts.length !== 2) return damaged;
  const [payload, checksum] = parts;
  if (!/^[A-Za-z0-9_-]+$/.test(payload) || !/^[0-9a-f]{8}$/.test(checksum)) return damaged;
  if (shareChecksum(shareTag + payload) !== checksum) return damaged;
  let entries;
  try {
    const binary = atob(payload.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
    entries = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
  } catch {
    return damaged;
  }
  if (!Array.isArray(entries)) return damaged;
  if (entries.length > shareMaxDoses) return { refused: 'tooMany' };
  if (!entries.every(isSharedEntry) || hasSharedDuplicates(entries)) return damaged;
  if (shareCode(entries) !== code) return damaged;
  return { entries };
}

// The doses a pasted message carries (the whole message, the link, the
// fragment or the bare code), as { doses: [{ id, child, medicine, weight,
// at }] }, or { refused: reason } for the whole of it: 'none', 'damaged',
// 'later', 'medicine', 'weight', 'future', 'tooMany' or 'tooLong'.
// `medicines` are the ids the page knows; `now` is in ms since 1970 UTC.
function readShared(text, options) {
  const { medicines = [], now = Date.now() } = options ?? {};
  if (typeof text !== 'string') return { refused: 'none' };
  if (text.length > shareMaxBytes || new TextEncoder().encode(text).length > shareMaxBytes) return { refused: 'tooLong' };
  const found = sharedCodeIn(text);
  if (found.refused) return found;
  const { entries, refused } = sharedEntries(found.code);
  if (refused) return { refused };
  const known = new Set(Array.isArray(medicines) ? medicines : []);
  if (!entries.every((entry) => known.has(entry[2]))) return { refused: 'medicine' };
  if (!entries.every((entry) => shareWeight.test(entry[3]))) return { refused: 'weight' };
  if (entries.some((entry) => entry[4] - now > shareAhead)) return { refused: 'future' };
  return { doses: entries.map(([id, child, medicine, weight, at]) => ({ id, child, medicine, weight, at })) };
}
