// SPDX-License-Identifier: GPL-3.0-or-later
// The family's record's code (web/share.js), run as the page runs it, a plain
// script, here in a node:vm context given only a browser's own built-ins:
// what encodeShared writes, where readShared finds it in a pasted message,
// and each message it refuses whole.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import vm from 'node:vm';
import { crc32 } from 'node:zlib';

const context = vm.createContext({ TextEncoder, TextDecoder, atob, btoa });
vm.runInContext(readFileSync(new URL('../../web/share.js', import.meta.url), 'utf8'), context, { filename: 'web/share.js' });
// The script's objects belong to its own realm: cloned into this one, they
// compare as plain data.
const encodeShared = (doses) => context.encodeShared(doses);
const readShared = (text, options = { medicines, now }) => structuredClone(context.readShared(text, options));

const medicines = ['Depon', 'Panadol', 'Ponstan', 'Augmentin', 'Algofren', 'Atarax'];
const hour = 3_600_000;
const now = Date.UTC(2025, 2, 14, 18, 5);
const dose = (child, medicine, weight, hoursAgo, tail) => {
  const at = now - hoursAgo * hour;
  return { id: `${at.toString(36)}-${tail}`, child, medicine, weight, at };
};

// A day of two children's doses, one without a name, as the record keeps them.
const day = [
  dose('Μαρία', 'Depon', '12,5', 22, 'a8f3k2q1'),
  dose('Γιάννης', 'Algofren', '18', 20.5, 'q0w9e8r7'),
  dose('Μαρία', 'Ponstan', '12,5', 16, 'z1x2c3v4'),
  dose(null, 'Panadol', '9.5', 12, 'm5n6b7v8'),
  dose('Γιάννης', 'Augmentin', '18', 8, 'p0o9i8u7'),
  dose('<img src=x onerror=alert(1)>', 'Atarax', '20', 6, 'y6t5r4e3'),
  dose('Ο "μικρός" \\ της Ελένης', 'Depon', '15', 3, 'l1k2j3h4'),
  dose('Μαρία', 'Depon', '12,5', 1, 's9d8f7g6'),
];
const code = encodeShared(day);

// A code of any payload, its checksum right: what only a crafted message holds.
const checked = (tagged) => `${tagged}.${crc32(tagged).toString(16).padStart(8, '0')}`;
const craft = (rows, tag = 'D1.') => {
  const json = typeof rows === 'string' || rows instanceof Uint8Array ? rows : JSON.stringify(rows);
  return checked(`${tag}${Buffer.from(json).toString('base64url')}`);
};
const row = ['m7x2k1a0-a8f3k2q1', 'Μαρία', 'Depon', '12,5', now - hour];
const rowWith = (index, value) => row.with(index, value);
const rows = (count) => Array.from({ length: count }, (_, index) => rowWith(0, `r${index}`));

test('the code is D1., the base64url of the JSON rows, and the CRC-32 of both in hex', () => {
  const json = JSON.stringify(day.map(({ id, child, medicine, weight, at }) => [id, child, medicine, weight, at]));
  assert.equal(code, checked(`D1.${Buffer.from(json).toString('base64url')}`));
});

test('a day of doses comes back as it went, names as the same plain strings', () => {
  assert.deepEqual(readShared(code), { doses: day });
});

test('a name is trimmed and no name is written null', () => {
  const given = [
    { ...day[0], child: '  Ελένη\n' },
    { ...day[1], child: '' },
    { ...day[2], child: '   ' },
    { ...day[3], child: undefined },
  ];
  assert.deepEqual(
    readShared(encodeShared(given)).doses.map((shared) => shared.child),
    ['Ελένη', null, null, null],
  );
});

test('random days of doses come back as they went', () => {
  // Names from several scripts, markup, quotes and astral characters, so
  // that every UTF-8 length and base64 remainder turns up.
  const pieces = ['Μαρία', 'Γιάννης', 'Ζωή', 'Анна', 'محمد', '李', '😀', '👨‍👩‍👧', '<b>', '"', '\\', ' ', 'ü', 'a', '&amp;'];
  for (const seed of [1, 2, 3, 4, 5]) {
    // mulberry32
    let state = seed;
    const random = (below) => {
      state = (state + 0x6d2b79f5) | 0;
      let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
      mixed = (mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed)) ^ mixed;
      return ((mixed ^ (mixed >>> 14)) >>> 0) % below;
    };
    for (let round = 0; round < 60; round++) {
      const doses = Array.from({ length: random(12) }, (_, index) => {
        const name = Array.from({ length: random(6) }, () => pieces[random(pieces.length)]).join('').trim();
        const child = name && [...name].length <= 40 ? name : null;
        const weight = `${random(90) + 1}${random(2) ? `,${random(100)}` : ''}`;
        return { id: `${round}-${index}-${random(1e6).toString(36)}`, child, medicine: medicines[random(6)], weight, at: now - random(24 * hour) };
      });
      assert.deepEqual(readShared(encodeShared(doses)), { doses }, `seed ${seed}, round ${round}`);
    }
  }
});

test('encodeShared throws on a dose that readShared would refuse', () => {
  const cases = [
    ['a weight with its unit', [{ ...day[0], weight: '12kg' }]],
    ['a name of 41 characters', [{ ...day[0], child: 'α'.repeat(41) }]],
    ['a name over two lines', [{ ...day[0], child: 'Μαρία\nΓιάννης' }]],
    ['a name that is not text', [{ ...day[0], child: 7 }]],
    ['an id with capitals', [{ ...day[0], id: 'ABC' }]],
    ['an instant that is not a whole number', [{ ...day[0], at: 1.5 }]],
    ['two doses of one id', [day[0], { ...day[1], id: day[0].id }]],
    ['201 doses', Array.from({ length: 201 }, (_, index) => ({ ...day[0], id: `d${index}` }))],
  ];
  for (const [name, doses] of cases) assert.throws(() => encodeShared(doses), { name: 'RangeError' }, name);
});

describe('the code is found in what a parent pastes', () => {
  const link = `https://example.gr/dosologia/#add=${code}`;
  const messages = [
    ['the whole Greek message with its link', `Οι δόσεις της Μαρίας και του Γιάννη, τελευταίο 24ωρο.\nΠάτησε για να τις προσθέσεις:\n${link}\n`],
    ['the link ending a sentence', `Δες εδώ: ${link}.`],
    ['the link ending with an ellipsis', `Δες εδώ: ${link}...`],
    ['the link in Greek quotation marks', `Ο σύνδεσμος «${link}» σε περιμένει`],
    ['the link in angle brackets, as e-mail sends it', `<${link}>`],
    ['Windows line ends', `Δόσεις:\r\n${link}\r\n`],
    ['the link on a host whose name starts like a code', `https://D1.example.gr/#add=${code}`],
    ['the same link twice', `${link}\n${link}`],
    ['the link and the bare code both', `${link}\nΚωδικός: ${code}`],
    ['the fragment as the address gives it', `#add=${code}`],
    ['the fragment without its #', `add=${code}`],
    ['the bare code under Greek lines', `Άνοιξε τη σελίδα και επικόλλησε:\n${code}\n`],
    ['the bare code ending a sentence', `Ο κωδικός είναι ${code}.`],
    ['the bare code beside a vitamin D3.', `Δώσαμε και βιταμίνη D3. Κωδικός: ${code}`],
  ];
  for (const [name, message] of messages) {
    test(name, () => assert.deepEqual(readShared(message), { doses: day }));
  }
});

describe('what a code of ours may hold', () => {
  const accepted = [
    ['no doses', []],
    ['no name', [rowWith(1, null)]],
    ['a name of 40 characters', [rowWith(1, 'α'.repeat(40))]],
    ['a name of 40 characters beyond the BMP', [rowWith(1, '😀'.repeat(40))]],
    ['a whole weight', [rowWith(3, '10')]],
    ['a weight with a point', [rowWith(3, '12.5')]],
    ['a weight under 1', [rowWith(3, '0,75')]],
    ['a dose 23 hours ahead of this phone', [rowWith(4, now + 23 * hour)]],
    ['a dose exactly a day ahead', [rowWith(4, now + 24 * hour)]],
    ['200 doses', rows(200)],
  ];
  for (const [name, given] of accepted) {
    test(name, () => {
      const doses = given.map(([id, child, medicine, weight, at]) => ({ id, child, medicine, weight, at }));
      assert.deepEqual(readShared(craft(given)), { doses });
    });
  }
});

describe('a message is refused whole, with its reason', () => {
  const payload = code.slice(3, code.lastIndexOf('.'));
  const messages = [
    ['empty text', '', 'none'],
    ['no text at all', undefined, 'none'],
    ['a number', 42, 'none'],
    ['a Greek message without a code', 'Καλησπέρα, έδωσα στη Μαρία ένα Depon στις 8.', 'none'],
    ['a vitamin D3. only', 'Δώσαμε βιταμίνη D3.', 'none'],
    ['a link without its code', 'https://example.gr/#add=', 'damaged'],
    ['a link to something else', 'https://example.gr/#add=hello', 'damaged'],
    ['a link of a code that is not ours', `https://example.gr/#add=E1.${payload}`, 'damaged'],
    ['a code without its checksum', `#add=D1.${payload}`, 'damaged'],
    ['a code with a part too many', `#add=D1.${payload}.${code.slice(-8)}.00000000`, 'damaged'],
    ['a checksum in capitals', `#add=${code.slice(0, -8)}${code.slice(-8).toUpperCase()}`, 'damaged'],
    ['a checksum of 7 digits', `#add=${craft([row]).slice(0, -1)}`, 'damaged'],
    ['two codes that differ', `#add=${code}\n#add=${craft([row])}`, 'damaged'],
    ['two bare codes that differ', `${code}\n${craft([row])}`, 'damaged'],
    ['a version 0', `#add=${craft([row], 'D0.')}`, 'damaged'],
    ['a version with a leading zero', `#add=${craft([row], 'D01.')}`, 'damaged'],
    ['a later version', `#add=${craft([row], 'D2.')}`, 'later'],
    ['a much later version', `#add=D10.anything`, 'later'],
    ['a later version bare', `Κωδικός: D2.xyz.0000`, 'later'],
    ['JSON that is not a list', `#add=${craft({ doses: [row] })}`, 'damaged'],
    ['text that is not JSON', `#add=${craft('Depon 12,5')}`, 'damaged'],
    ['bytes that are not UTF-8', `#add=${craft(new Uint8Array([0x5b, 0x5b, 0x22, 0xff, 0x22, 0x5d, 0x5d]))}`, 'damaged'],
    ['base64 one character over a whole byte', `#add=${checked(`D1.${Buffer.from(JSON.stringify([row])).toString('base64url')}A`)}`, 'damaged'],
    ['a base64 ending that writes the same bytes differently', `#add=${checked('D1.W11')}`, 'damaged'],
    ['JSON spaced out', `#add=${craft(JSON.stringify([row], null, 1))}`, 'damaged'],
    ['JSON with a needless escape', `#add=${craft(JSON.stringify([row]).replace('Depon', '\\u0044epon'))}`, 'damaged'],
    ['JSON after a byte order mark', `#add=${craft(`\ufeff${JSON.stringify([row])}`)}`, 'damaged'],
    ['a dose that is not a list', `#add=${craft([{ id: row[0] }])}`, 'damaged'],
    ['a dose of four fields', `#add=${craft([row.slice(0, 4)])}`, 'damaged'],
    ['a dose of six fields', `#add=${craft([[...row, 'extra']])}`, 'damaged'],
    ['an id that is a number', `#add=${craft([rowWith(0, 17)])}`, 'damaged'],
    ['an id with capitals', `#add=${craft([rowWith(0, 'M7X2K1A0')])}`, 'damaged'],
    ['an id of 41 characters', `#add=${craft([rowWith(0, 'a'.repeat(41))])}`, 'damaged'],
    ['an empty id', `#add=${craft([rowWith(0, '')])}`, 'damaged'],
    ['two doses of one id', `#add=${craft([row, rowWith(2, 'Panadol')])}`, 'damaged'],
    ['a name of 41 characters', `#add=${craft([rowWith(1, 'α'.repeat(41))])}`, 'damaged'],
    ['an empty name', `#add=${craft([rowWith(1, '')])}`, 'damaged'],
    ['a name with spaces around it', `#add=${craft([rowWith(1, ' Μαρία')])}`, 'damaged'],
    ['a name over two lines', `#add=${craft([rowWith(1, 'Μαρία\nΓιάννης')])}`, 'damaged'],
    ['a name with a control character', `#add=${craft([rowWith(1, 'Μα\u0007ρία')])}`, 'damaged'],
    ['a name that turns the line right to left', `#add=${craft([rowWith(1, 'Μαρία\u202e')])}`, 'damaged'],
    ['a name with half a surrogate pair', `#add=${craft([rowWith(1, 'Μαρία\ud83d')])}`, 'damaged'],
    ['a name that is a number', `#add=${craft([rowWith(1, 5)])}`, 'damaged'],
    ['a name that is a list', `#add=${craft([rowWith(1, ['Μαρία'])])}`, 'damaged'],
    ['a medicine that is a number', `#add=${craft([rowWith(2, 0)])}`, 'damaged'],
    ['a weight that is a number', `#add=${craft([rowWith(3, 12.5)])}`, 'damaged'],
    ['an instant that is text', `#add=${craft([rowWith(4, String(now))])}`, 'damaged'],
    ['an instant with a fraction', `#add=${craft([rowWith(4, now + 0.5)])}`, 'damaged'],
    ['an instant before 1970', `#add=${craft([rowWith(4, -1)])}`, 'damaged'],
    ['an instant beyond a safe integer', `#add=${craft([rowWith(4, 2 ** 53)])}`, 'damaged'],
    ['an unknown medicine', `#add=${craft([row, rowWith(0, 'x').with(2, 'Aspirin')])}`, 'medicine'],
    ['a medicine in other capitals', `#add=${craft([rowWith(2, 'depon')])}`, 'medicine'],
    ['a weight with its unit', `#add=${craft([rowWith(3, '12kg')])}`, 'weight'],
    ['an empty weight', `#add=${craft([rowWith(3, '')])}`, 'weight'],
    ['a negative weight', `#add=${craft([rowWith(3, '-5')])}`, 'weight'],
    ['a weight with an exponent', `#add=${craft([rowWith(3, '1e3')])}`, 'weight'],
    ['a weight of two separators', `#add=${craft([rowWith(3, '12,5,3')])}`, 'weight'],
    ['a weight with a space', `#add=${craft([rowWith(3, ' 12')])}`, 'weight'],
    ['a weight ending in its separator', `#add=${craft([rowWith(3, '12.')])}`, 'weight'],
    ['a weight of other digits', `#add=${craft([rowWith(3, '١٢')])}`, 'weight'],
    ['a weight of too many digits', `#add=${craft([rowWith(3, '123456789')])}`, 'weight'],
    ['a dose 25 hours ahead of this phone', `#add=${craft([row, rowWith(0, 'x').with(4, now + 25 * hour)])}`, 'future'],
    ['a dose a day and a millisecond ahead', `#add=${craft([rowWith(4, now + 24 * hour + 1)])}`, 'future'],
    ['201 doses', `#add=${craft(rows(201))}`, 'tooMany'],
    ['65,537 bytes of text', 'a'.repeat(64 * 1024 + 1), 'tooLong'],
    ['64 KB of Greek letters and one more, in bytes', 'α'.repeat(32 * 1024 + 1), 'tooLong'],
    ['a code of ours in a message over 64 KB', `https://example.gr/#add=${code}\n${'α'.repeat(32 * 1024)}`, 'tooLong'],
  ];
  for (const [name, text, reason] of messages) {
    test(name, () => assert.deepEqual(readShared(text), { refused: reason }));
  }

  test('no medicine is known where none is given', () => {
    assert.deepEqual(readShared(code, { now }), { refused: 'medicine' });
    assert.deepEqual(readShared(code, null), { refused: 'medicine' });
  });

  test('a code cut short anywhere', () => {
    for (let cut = 0; cut < code.length; cut++) {
      const short = code.slice(0, cut);
      assert.deepEqual(readShared(`Δόσεις:\nhttps://example.gr/#add=${short}\n`), { refused: 'damaged' }, `link cut at ${cut}`);
      // Bare, nothing after its tag is told from a sentence's «D1.»: no code.
      assert.deepEqual(readShared(`Κωδικός: ${short}`), { refused: cut <= 3 ? 'none' : 'damaged' }, `bare code cut at ${cut}`);
    }
  });

  test('a code with any one character of its payload or checksum altered', () => {
    const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
    for (let index = 3; index < code.length; index++) {
      if (code[index] === '.') continue;
      const other = alphabet[(alphabet.indexOf(code[index]) + 1) % alphabet.length];
      const altered = code.slice(0, index) + other + code.slice(index + 1);
      assert.deepEqual(readShared(`#add=${altered}`), { refused: 'damaged' }, `${code[index]} → ${other} at ${index}`);
    }
  });
});

// Each within the 64 KB, so that it is read through: were the reading not
// linear in the text, one of these would take minutes, past the timeout.
test('hostile texts of 64 KB are answered', { timeout: 60_000 }, () => {
  const size = 64 * 1024;
  const texts = [
    ['full stops before a letter', `${'.'.repeat(size - 1)}x`, 'none'],
    ['a tag of endless digits', `D${'1'.repeat(size - 1)}`, 'none'],
    ['a tag and full stops before a letter', `D1${'.'.repeat(size - 3)}x`, 'damaged'],
    ['a later tag of endless digits', `D${'9'.repeat(size - 3)}.x`, 'later'],
    ['markers without codes', '#add='.repeat(Math.floor(size / 5)), 'damaged'],
    ['codes that all differ', Array.from({ length: size / 8 }, (_, index) => `D1.${(index % 1000).toString().padStart(4, '0')}`).join(' '), 'damaged'],
    ['one long payload, its checksum right', `#add=${checked(`D1.${'A'.repeat(size - 24)}`)}`, 'damaged'],
    ['lists nested 20,000 deep', `#add=${craft('['.repeat(20_000) + ']'.repeat(20_000))}`, 'damaged'],
    ['lists opened 40,000 deep', `#add=${craft('['.repeat(40_000))}`, 'damaged'],
    ['a name of 20,000 letters', `#add=${craft([rowWith(1, 'α'.repeat(20_000))])}`, 'damaged'],
    ['Greek letters to the byte', 'α'.repeat(size / 2), 'none'],
  ];
  for (const [name, text, reason] of texts) {
    assert.ok(new TextEncoder().encode(text).length <= size, name);
    assert.deepEqual(readShared(text), { refused: reason }, name);
  }
});
