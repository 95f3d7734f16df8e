// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the doses given on this device: what «Το έδωσα τώρα» keeps,
// what a tap is warned of, and the view «Δόσεις που δόθηκαν». Times are kept
// as instants and shown in the phone's local time, 24-hour; each medicine's
// wait comes from the dose module, never from here. Nothing leaves the
// browser's storage. web/build-site.mjs joins this file before web/app.js,
// in one script: it uses app.js's $ and announceIn.

// Where earlier versions kept the record, and where it is kept still in a
// browser without IndexedDB: one localStorage value.
const recordKey = 'dosologia.record';
// What could not be read, kept apart rather than thrown away.
const setAsideKey = 'dosologia.record.setAside';
const recordFormat = 1;
// Where the record is kept: one IndexedDB entry a dose, by its id.
const databaseName = 'dosologia';
const databaseVersion = 1;
const doseTable = 'doses';
// Tells the page's other tabs and windows that the record changed.
const changeChannel = 'dosologia.record';
// An IndexedDB that does not open by then is taken as refused: the record
// is kept in localStorage meanwhile, and moved at the next start.
const databaseTimeLimit = 5_000;
const hour = 3_600_000;
const day = 24 * hour;
const shownDays = 7;
// Kept longer than shown, so that a clock set a few days wrong loses nothing.
const keptDays = 31;
// The record view shows this many doses at a time, and a tap's notice names
// this many beside its warning: however many are stored, what is laid out
// stays the same.
const dosesAtATime = 20;
const namedInNotice = 3;
// A removal can be undone for this long.
const undoTime = 10_000;

const isText = (value) => typeof value === 'string' && value.length > 0 && value.length <= 200;
// A child's name as the parent typed it: trimmed, its blanks one, at most
// this long; '' for none.
const longestName = 40;
// What would break its line or turn how the rest is shown is no part of a
// name: the characters a shared message refuses in one (web/share.js).
const unshownInName = new RegExp(shareUnshown.source, 'gu');
const childName = (typed) =>
  [
    ...String(typed ?? '')
      .normalize('NFC')
      .replace(/\s+/gu, ' ')
      .replace(unshownInName, '')
      .trim(),
  ]
    .slice(0, longestName)
    .join('')
    .trim();
// Two spellings of one name are one child: «μαρία» is «Μαρία».
const childKey = (name) => childName(name).toLocaleLowerCase('el');
const sameChild = (one, other) => childKey(one) === childKey(other);
// `child`, where named, and `from` ('other' for a dose added from another
// phone) came with the family's record; a dose of an earlier version has neither.
const isDose = (dose) =>
  dose !== null &&
  typeof dose === 'object' &&
  ['id', 'medicine', 'name', 'ingredient', 'dose', 'unit', 'weight'].every((field) => isText(dose[field])) &&
  Number.isSafeInteger(dose.at) &&
  (dose.child === undefined || (typeof dose.child === 'string' && dose.child.length <= longestName)) &&
  (dose.from === undefined || dose.from === 'other');

// The children named in `doses`, in the order they were first named.
function childrenOf(doses) {
  const first = new Map();
  for (const dose of doses) {
    if (!dose.child) continue;
    const key = childKey(dose.child);
    const seen = first.get(key);
    if (!seen || dose.at < seen.at) first.set(key, { name: seen?.name ?? dose.child, at: Math.min(dose.at, seen?.at ?? dose.at) });
  }
  return [...first.values()].sort((one, other) => one.at - other.at).map((child) => child.name);
}

const newestFirst = (doses) => [...doses].sort((one, other) => other.at - one.at);

// A change the browser would not keep: `reason` is 'full' where its storage
// for the page is full, 'refused' for anything else.
function storageFailure(cause) {
  const failure = new Error('the record was not kept', { cause });
  const full = ['QuotaExceededError', 'NS_ERROR_DOM_QUOTA_REACHED'].includes(cause?.name);
  failure.reason = full ? 'full' : 'refused';
  return failure;
}

// The doses after `change` ({ put, remove, clear }): put replaces a dose of
// the same id.
function changed(doses, { put = [], remove = [], clear = false }) {
  if (clear) return [...put];
  const gone = new Set([...remove, ...put.map((dose) => dose.id)]);
  return [...doses.filter((dose) => !gone.has(dose.id)), ...put];
}

// The record as one localStorage value, { format, doses }, as earlier
// versions kept it. take() gives { doses, damaged }, or null where there is
// none; a value that cannot be read is set aside and the rest kept.
function storedValue(storage) {
  function setAside(values) {
    let kept = [];
    try {
      kept = JSON.parse(storage.getItem(setAsideKey) ?? '[]');
    } catch {}
    storage.setItem(setAsideKey, JSON.stringify([...(Array.isArray(kept) ? kept : [kept]), ...values]));
  }
  const write = (doses) => storage.setItem(recordKey, JSON.stringify({ format: recordFormat, doses }));

  function take() {
    const text = storage.getItem(recordKey);
    if (text === null) return null;
    let stored;
    try {
      stored = JSON.parse(text);
    } catch {}
    const whole = stored?.format === recordFormat && Array.isArray(stored.doses);
    const doses = whole ? stored.doses.filter(isDose) : [];
    if (whole && doses.length === stored.doses.length) return { doses, damaged: false };
    // Where it cannot be set aside, it stays where it is: read again, it is
    // left out again, and nothing is lost.
    try {
      setAside(whole ? stored.doses.filter((dose) => !isDose(dose)).map((dose) => JSON.stringify(dose)) : [text]);
      write(doses);
    } catch {}
    return { doses, damaged: true };
  }

  return { take, write, forget: () => storage.removeItem(recordKey) };
}

// The browser's storage, behind the only two calls the record makes:
// read() gives { doses, damaged }; write(update) runs update(doses) on the
// doses as stored at that moment, and keeps the change it gives ({ put,
// remove, clear, answer }) with nothing written in between; it resolves to
// { answer, doses } once the change is on disk, and rejects with a
// storageFailure. Reading never depends on writing: storage that is full
// still shows what it holds.

// IndexedDB, whose transactions are atomic across tabs and, asked to be
// strict, on disk when they complete. What an earlier version left in
// localStorage (`value`, or null) is read with it, and moved into it by the
// next write.
function databaseStore(database, value, made) {
  // What could not be read of the earlier value is said by the next read.
  let earlierDamaged = false;
  const earlier = () => {
    try {
      const left = value?.take() ?? null;
      earlierDamaged ||= Boolean(left?.damaged);
      return left;
    } catch {
      return null;
    }
  };
  const withEarlier = (stored, left) => {
    const ids = new Set(stored.map((dose) => dose.id));
    return left ? left.doses.filter((dose) => !ids.has(dose.id)) : [];
  };

  // A database made by this start holds nothing yet: its first read asks
  // nothing of it, which spares a first visit a round trip before its first dose.
  let empty = made;
  const all = () =>
    new Promise((resolve, reject) => {
      const request = database.transaction(doseTable, 'readonly').objectStore(doseTable).getAll();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  async function read() {
    const found = empty ? [] : await all();
    empty = false;
    const stored = found.filter(isDose);
    const left = earlier();
    const damaged = stored.length < found.length || earlierDamaged;
    earlierDamaged = false;
    return { doses: [...stored, ...withEarlier(stored, left)], damaged };
  }

  const write = (update) =>
    new Promise((resolve, reject) => {
      const transaction = database.transaction(doseTable, 'readwrite', { durability: 'strict' });
      const table = transaction.objectStore(doseTable);
      const left = earlier();
      let outcome;
      const request = table.getAll();
      request.onsuccess = () => {
        try {
          const stored = request.result.filter(isDose);
          const moved = withEarlier(stored, left);
          for (const dose of moved) table.put(dose);
          const doses = [...stored, ...moved];
          const change = update(doses);
          if (change.clear) table.clear();
          for (const id of change.remove ?? []) table.delete(id);
          for (const dose of change.put ?? []) table.put(dose);
          outcome = { answer: change.answer, doses: changed(doses, change) };
        } catch (error) {
          transaction.abort();
          reject(error);
        }
      };
      transaction.oncomplete = () => {
        // Moved: the earlier version's value is no longer needed.
        if (left) {
          try {
            value.forget();
          } catch {}
        }
        resolve(outcome);
      };
      transaction.onabort = () => reject(storageFailure(transaction.error));
    }).catch((error) => Promise.reject(error?.reason ? error : storageFailure(error)));

  return {
    read,
    write,
    // Moves what an earlier version left, where it left any.
    moveEarlier() {
      if (!earlier()) return Promise.resolve();
      empty = false;
      return write(() => ({}));
    },
  };
}

// localStorage alone, where IndexedDB is refused: one value, written whole.
function valueStore(value) {
  return {
    read: async () => value.take() ?? { doses: [], damaged: false },
    async write(update) {
      const doses = value.take()?.doses ?? [];
      const change = update(doses);
      const after = changed(doses, change);
      try {
        value.write(after);
      } catch (error) {
        throw storageFailure(error);
      }
      return { answer: change.answer, doses: after };
    },
  };
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(databaseName, databaseVersion);
    let made = false;
    request.onupgradeneeded = () => {
      request.result.createObjectStore(doseTable, { keyPath: 'id' });
      made = true;
    };
    const limit = setTimeout(() => reject(new Error('IndexedDB did not open')), databaseTimeLimit);
    request.onsuccess = () => {
      clearTimeout(limit);
      const database = request.result;
      // A later version that changes the database is not held up by this page.
      database.onversionchange = () => database.close();
      resolve({ database, made });
    };
    request.onerror = () => {
      clearTimeout(limit);
      reject(request.error);
    };
  });
}

// The record's storage, or null where the browser keeps nothing (some
// private modes and file:// pages).
async function openStore() {
  // The database opens off the main thread; localStorage is looked at only
  // after, since a browser's first look at it can hold the main thread while
  // the page starts.
  let database = null;
  let made = false;
  try {
    ({ database, made } = await openDatabase());
  } catch {}
  let value = null;
  try {
    const storage = self.localStorage;
    storage.getItem(recordKey);
    value = storedValue(storage);
  } catch {}
  if (!database) return value && valueStore(value);
  const store = databaseStore(database, value, made);
  // At this version's first start: where it cannot be written yet, it is
  // still read with the database, and moved by a later write.
  await store.moveEarlier().catch(() => {});
  return store;
}

// The doses given, as `store` keeps them: [{ id, medicine (the medicine's
// id), name, ingredient, dose, unit, weight, at }], `at` in milliseconds
// since 1970 UTC, held in memory between changes. `heard()` is called when
// another tab or window changed them.
function doseRecord(store, heard) {
  let doses = [];
  let damaged = false;
  let reading = null;
  const keep = (kept) => {
    doses = newestFirst(kept);
  };
  function read() {
    reading = store.read().then((stored) => {
      keep(stored.doses);
      damaged ||= stored.damaged;
    });
    return reading;
  }
  // Read again, and said, where another tab changed it; also when the page
  // is shown again, since a hidden one may not have heard.
  const readAgain = () => read().then(heard, () => {});
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(changeChannel) : null;
  channel?.addEventListener('message', readAgain);
  addEventListener('storage', (event) => event.key === recordKey && readAgain());
  addEventListener('pageshow', (event) => event.persisted && readAgain());
  document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && readAgain());

  async function change(update) {
    await reading?.catch(() => {});
    const { answer, doses: after } = await store.write(update);
    keep(after);
    channel?.postMessage('changed');
    return answer;
  }

  return {
    // Settles once read; rejects where the browser would not read it.
    read: () => reading ?? read(),
    // Newest first.
    doses: () => doses,
    // Records `given` at the instant `at`, unless `stop(doses)`, run on the
    // doses as stored at that moment, says otherwise: { dose } or { stopped }.
    // What is older than kept is let go.
    add: (given, at, stop) =>
      change((stored) => {
        if (stop(stored)) return { answer: { stopped: true } };
        const dose = { id: `${at.toString(36)}-${Math.random().toString(36).slice(2, 10)}`, ...given, at };
        const old = stored.filter((kept) => at - kept.at >= keptDays * day).map((kept) => kept.id);
        return { put: [dose], remove: old, answer: { dose } };
      }),
    correct: (id, at) =>
      change((stored) => {
        const dose = stored.find((kept) => kept.id === id);
        return dose ? { put: [{ ...dose, at }] } : {};
      }),
    remove: (id) => change(() => ({ remove: [id] })),
    // Every dose of the child `name` given to `to` instead ('' for no name).
    rename: (name, to) =>
      change((stored) => ({
        put: stored.filter((dose) => dose.child && sameChild(dose.child, name)).map(({ child, ...dose }) => (to ? { ...dose, child: to } : dose)),
      })),
    // A removed dose put back as it was.
    restore: (dose) => change(() => ({ put: [dose] })),
    // Doses from another phone, added: none that is here already (by its
    // id) is added again or changed, and nothing here is removed. A child
    // named here is named as here. Gives how many were added.
    addShared: (doses) =>
      change((stored) => {
        const here = new Set(stored.map((dose) => dose.id));
        const children = childrenOf(stored);
        const put = doses
          .filter((dose) => !here.has(dose.id))
          .map((dose) => (dose.child ? { ...dose, child: children.find((child) => sameChild(child, dose.child)) ?? dose.child } : dose));
        return { put, answer: put.length };
      }),
    clear: () => change(() => ({ clear: true })),
    // True once after a value was set aside.
    damaged() {
      const told = damaged;
      damaged = false;
      return told;
    },
  };
}

// Words for instants, relative to `now`, in the phone's local time.
const twoDigits = (number) => String(number).padStart(2, '0');
const clockTime = (instant) => {
  const date = new Date(instant);
  return `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
};
// Calendar days apart, whatever the length of the days between (a clock change).
const dayNumber = (instant) => {
  const date = new Date(instant);
  return Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()) / day;
};
let weekdayFormat = null;
function calendarDate(instant) {
  const date = new Date(instant);
  weekdayFormat ??= new Intl.DateTimeFormat('el-GR', { weekday: 'long' });
  return `${weekdayFormat.format(date)} ${date.getDate()}/${date.getMonth() + 1}`;
}
const fillIn = (template, values) => template.replace(/\{(\w+)\}/g, (whole, key) => values[key] ?? whole);

// One of the phrases { today, yesterday, tomorrow, other } for `instant`.
function dayPhrase(phrases, instant, now) {
  const days = dayNumber(instant) - dayNumber(now);
  const name = { 0: 'today', [-1]: 'yesterday', 1: 'tomorrow' }[days] ?? 'other';
  return fillIn(phrases[name] ?? phrases.other, { time: clockTime(instant), date: calendarDate(instant) });
}

// The earliest instant the ingredient of `doses` may be given again, with the
// dose that sets it; null where none waits past `now`. `waitHours(medicine)`
// is the dose rule's wait, or null. A dose recorded in the future (a clock
// set back) blocks nothing.
function notBefore(doses, waitHours, now) {
  let latest = null;
  for (const dose of doses) {
    const until = waitsUntil(dose, waitHours, now);
    if (until !== null && (!latest || until > latest.until)) latest = { dose, until };
  }
  return latest;
}

// The instant until which `dose` makes its ingredient wait, where that is
// past `now`; else null.
function waitsUntil(dose, waitHours, now) {
  const hours = waitHours(dose.medicine);
  if (hours === null || dose.at > now) return null;
  const until = dose.at + hours * hour;
  return until > now ? until : null;
}

// Given in the 24 hours before `now`; a dose recorded in the future is not.
const inLastDay = (dose, now) => dose.at <= now && now - dose.at < day;

const doseWords = (dose, texts, now) => ({
  child: dose.child ?? '',
  medicine: dose.name,
  ingredient: dose.ingredient,
  dose: `${dose.dose} ${dose.unit}`,
  weight: dose.weight,
  at: dayPhrase(texts.at, dose.at, now),
});

// The doses of one child: those named so, or, for `child` '', those
// without a name.
const ofChild = (child) => (dose) => (child ? Boolean(dose.child) && sameChild(dose.child, child) : !dose.child);

// What a tap on a medicine of `ingredient` is told of the doses before it,
// child by child (those without a name as one more): a warning for the dose
// whose wait has not passed, the other doses of that ingredient in the last
// 24 hours, how many there were, and any dose recorded in the future, to
// check; the newest few are named, the rest counted. Warnings come first.
// null where there is none. `ingredientOf(dose)` is a recorded dose's
// ingredient today. Where `recorded` is the dose just given, its own
// sentence says when the next may be given: it is left out, and nothing is
// warned of for its child. `doses` lists the ids the notice was made from.
function doseNotice(doses, { ingredient, ingredientOf, waitHours, texts, now, recorded = null }) {
  const same = doses.filter((dose) => ingredientOf(dose) === ingredient);
  if (!same.some((dose) => dose.at > now || inLastDay(dose, now))) return null;
  // Where no child was ever named, the doses are spoken of as before.
  const named = doses.some((dose) => dose.child);
  const children = [...childrenOf(same), ''];
  const parts = children.map((child) => {
    const words = child ? 'Child' : named ? 'Unnamed' : '';
    return childNotice(same.filter(ofChild(child)), child, { ingredient, waitHours, texts, now, recorded, words });
  });
  const shown = parts.filter(Boolean).sort((one, other) => Number(other.warning) - Number(one.warning));
  return { warning: shown.some((part) => part.warning), lines: shown.flatMap((part) => part.lines), doses: same.map((dose) => dose.id) };
}

// The notice's part for one child's doses of the ingredient; null for none.
// `words` chooses its texts: 'Child', 'Unnamed' or '' (no child ever named).
function childNotice(doses, child, { ingredient, waitHours, texts, now, recorded, words: named }) {
  const recent = doses.filter((dose) => inLastDay(dose, now));
  const future = doses.filter((dose) => dose.at > now);
  if (recent.length === 0 && future.length === 0) return null;
  const waiting = recorded && ofChild(child)(recorded) ? null : notBefore(doses, waitHours, now);
  const lines = [];
  if (waiting) {
    lines.push(fillIn(texts[`warning${named}`], { ...doseWords(waiting.dose, texts, now), until: dayPhrase(texts.until, waiting.until, now) }));
  }
  const name = (list, template) => {
    for (const dose of list.slice(0, namedInNotice)) lines.push(fillIn(template, doseWords(dose, texts, now)));
    if (list.length > namedInNotice) lines.push(fillIn(texts.others, { count: String(list.length - namedInNotice) }));
  };
  name(
    recent.filter((dose) => dose !== waiting?.dose && dose.id !== recorded?.id),
    texts[`given${named}`],
  );
  if (recent.length > 0) lines.push(fillIn(texts[`count${named}`], { child, ingredient, count: String(recent.length) }));
  // Oldest first: the one nearest now is the likeliest mistake of the clock.
  name([...future].reverse(), texts[`futureDose${named}`]);
  return { warning: Boolean(waiting), lines };
}

// The instants at which the phone's clock shows `hours`:`minutes` on the
// local day of `date`, earliest first: none for an hour that the clocks
// skipped, two for one that happened twice.
function wallClockInstants(date, hours, minutes) {
  const wall = Date.UTC(date.getFullYear(), date.getMonth(), date.getDate(), hours, minutes);
  // The offsets in force within a day of it: at most two, either side of a change.
  const offsets = new Set([-day, 0, day].map((shift) => new Date(wall + shift).getTimezoneOffset()));
  return [...offsets]
    .map((offset) => wall + offset * 60_000)
    .filter((instant) => {
      const shown = new Date(instant);
      return shown.getDate() === date.getDate() && shown.getHours() === hours && shown.getMinutes() === minutes;
    })
    .sort((one, other) => one - other);
}

// The instant a dose recorded at `recorded` is corrected to by `time`
// ("HH:MM"), as { at }: today's, unless that is later than `now`, and then
// the day before's. An hour that happened twice (the night the clocks go
// back) is the one nearer the recorded time. { skipped: true } for an hour
// that did not exist that night (the clocks went forward); null for no time.
function correctedInstant(time, recorded, now) {
  const [, hours, minutes] = (/^(\d{2}):(\d{2})/.exec(time) ?? []).map(Number);
  if (hours === undefined || hours > 23 || minutes > 59) return null;
  const today = new Date(now);
  const later = hours * 60 + minutes > today.getHours() * 60 + today.getMinutes();
  for (const daysBack of [0, 1]) {
    const date = new Date(today.getFullYear(), today.getMonth(), today.getDate() - daysBack, 12);
    const instants = wallClockInstants(date, hours, minutes);
    // Skipped today: later than now by the clock, it means yesterday's.
    if (instants.length === 0 && !(daysBack === 0 && later)) return { skipped: true };
    const past = instants.filter((instant) => instant <= now);
    if (past.length > 0) {
      const nearer = (one, other) => (Math.abs(other - recorded) < Math.abs(one - recorded) ? other : one);
      return { at: past.reduce(nearer) };
    }
  }
  return { skipped: true };
}

// The last 24 hours as plain text, for the other carer's messenger, ending
// with what adds them to the other phone's record: a link to `address` (the
// page's own) with their code after `#`, which no server receives, or,
// where the page has no address (a saved file), the code alone, to paste.
function sharedText(doses, texts, now, address) {
  const recent = doses.filter((dose) => inLastDay(dose, now));
  if (recent.length === 0) return texts.shareNone;
  let code = null;
  try {
    code = encodeShared(recent.slice(0, shareMaxDoses).map(({ id, child, medicine, weight, at }) => ({ id, child: child ?? null, medicine, weight, at })));
  } catch {
    // A dose this code cannot carry (a weight in another script's digits):
    // the text goes without it, and says so.
  }
  const adding =
    code === null ? ['', texts.shareNoLink] : ['', address ? texts.shareLinkIntro : texts.shareCodeIntro, address ? `${address}${shareFragment}${code}` : code];
  // Each dose with its child's name, where any child is named.
  const named = recent.some((dose) => dose.child);
  const line = (dose) =>
    fillIn(texts[dose.child ? 'shareLineChild' : named ? 'shareLineUnnamed' : 'shareLine'], {
      ...doseWords(dose, texts, now),
      date: calendarDate(dose.at),
      time: clockTime(dose.at),
    });
  return [`${texts.shareTitle}:`, ...recent.map(line), ...adding].join('\n');
}

// An element of the record view, with its properties and children.
const element = (tag, properties = {}, ...children) => {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
};

// A button of the view, by its action; `described` is the id of what it acts on.
const recordButton = (action, label, described) => {
  const made = element('button', { type: 'button' }, label);
  made.dataset.record = action;
  if (described) made.setAttribute('aria-describedby', described);
  return made;
};

// A child's button names the child in its own name.
const childButton = (action, label, child) => {
  const made = recordButton(action, label);
  made.setAttribute('aria-label', `${label}: ${child}`);
  return made;
};

// A dose of the list, as of `at`; `prefix` keeps its ids apart from the same
// dose's elsewhere on the page.
function doseEntry(dose, texts, at, prefix = 'dose') {
  const described = `${prefix}-${dose.id}`;
  const words = doseWords(dose, texts, at);
  const days = dayNumber(dose.at) - dayNumber(at);
  const when = `${days === 0 ? texts.day.today : days === -1 ? texts.day.yesterday : calendarDate(dose.at)} ${clockTime(dose.at)}`;
  const time = element('time', { dateTime: new Date(dose.at).toISOString() }, when);
  const summary = element(
    'div',
    { id: described, className: 'entry-summary' },
    element('p', { className: 'entry-when' }, time),
    element('p', { className: 'entry-child' }, dose.child || texts.noName),
    element('p', { className: 'entry-what' }, element('strong', {}, words.medicine), ` (${words.ingredient}) ${words.dose} ${fillIn(texts.forWeight, words)}`),
  );
  if (dose.from === 'other') summary.append(element('p', { className: 'entry-from' }, texts.fromOther));
  if (dose.at > at) summary.append(element('p', { className: 'entry-future' }, texts.future));
  const correctButton = recordButton('correct', texts.correct, described);
  correctButton.setAttribute('aria-expanded', 'false');
  return element('li', { className: 'record-entry' }, summary, element('div', { className: 'entry-actions' }, correctButton, recordButton('remove', texts.remove, described)));
}

// The time's correction, made when first asked for.
function correctionForm(item, dose, texts) {
  const described = `dose-${dose.id}`;
  const problem = element('p', { className: 'entry-problem', id: `${described}-problem`, hidden: true });
  const timeInput = element('input', { type: 'time', required: true, value: clockTime(dose.at) });
  const form = element(
    'form',
    { className: 'entry-correct', hidden: true },
    element('label', {}, texts.correctLabel, ' ', timeInput),
    element('p', { className: 'entry-hint' }, texts.correctHint),
    problem,
    element('button', { type: 'submit' }, texts.save),
    recordButton('cancel', texts.cancel, described),
  );
  item.append(form);
  return form;
}

// A removed dose's place, as high as the dose was, until it can no longer
// be put back.
function removedEntry({ dose, height }, texts, at) {
  const described = `dose-${dose.id}`;
  const item = element(
    'li',
    { className: 'record-entry entry-removed' },
    // First, at the top: where the removed dose's own buttons were, a
    // second tap finds nothing.
    recordButton('undo', texts.undo, described),
    element('p', { id: described }, fillIn(texts.removed, { medicine: dose.name, at: dayPhrase(texts.at, dose.at, at) })),
  );
  item.style.minHeight = `${height}px`;
  return item;
}

// The doses shown, newest first, with the removed ones (`gone`, newest first)
// still in their place. A few removed at most: merged into the sorted record
// in one pass.
function withRemoved(doses, gone) {
  const ids = new Set(gone.map((dose) => dose.id));
  const all = [];
  let next = 0;
  let kept = 0;
  for (const dose of doses) {
    if (ids.has(dose.id)) continue;
    while (next < gone.length && gone[next].at > dose.at) all.push(gone[next++]);
    all.push(dose);
    ++kept;
  }
  all.push(...gone.slice(next));
  return { all, kept };
}

// The week's doses, newest first, a few at a time, with the removed ones
// still in their place, and the child's choice and names beside them.
function recordList({ record, texts, now }, { choice, names, removals }) {
  // How many of the week's doses are listed.
  let listed = dosesAtATime;
  const inWeek = (at) => (dose) => at - dose.at < shownDays * day && choice.shows(dose);

  function render(focusId, focusAction) {
    const at = now();
    const { all, kept } = withRemoved(record.doses().filter(inWeek(at)), newestFirst(removals.doses().filter(inWeek(at))));
    const items = all.slice(0, listed).map((dose) => {
      const removal = removals.get(dose.id);
      const item = removal ? removedEntry(removal, texts, at) : doseEntry(dose, texts, at);
      item.dataset.id = dose.id;
      return item;
    });
    $('record-list').replaceChildren(...items);
    const children = childrenOf(record.doses());
    choice.draw(children);
    names.draw(children);
    $('record-empty').hidden = all.length > 0;
    $('remove-all').hidden = kept === 0;
    const more = $('record-more');
    more.hidden = all.length <= listed;
    more.textContent = fillIn(texts.more, { count: String(all.length - listed) });
    if (focusId !== undefined) {
      const item = items.find((candidate) => candidate.dataset.id === focusId);
      (item?.querySelector(`[data-record="${focusAction}"]`) ?? $('record-title')).focus();
    }
  }

  return {
    render,
    // From the first doses again: what was listed before is not kept.
    open() {
      listed = dosesAtATime;
      render();
    },
    // The next few doses; the focus goes to the first of them.
    showMore() {
      const first = listed;
      listed += dosesAtATime;
      render();
      $('record-list').children[first]?.querySelector('button')?.focus();
    },
  };
}

// A child named on this phone, with its name's buttons.
function childEntry(child, texts) {
  const item = element(
    'li',
    { className: 'child-entry' },
    element('p', { className: 'child-name' }, child),
    element('div', { className: 'entry-actions' }, childButton('rename-child', texts.renameChild, child), childButton('remove-name', texts.removeName, child)),
  );
  item.dataset.child = child;
  return item;
}

// A child's name to correct, made when first asked for.
function renameForm(item, texts) {
  const input = element('input', { type: 'text', required: true, maxLength: longestName, value: item.dataset.child, autocomplete: 'off' });
  const form = element(
    'form',
    { className: 'child-rename' },
    element('label', {}, texts.childNameLabel, ' ', input),
    element('button', { type: 'submit' }, texts.save),
    childButton('cancel-rename', texts.cancel, item.dataset.child),
  );
  item.append(form);
  return form;
}

// The child whose doses are shown, chosen in the view's list of children.
function childChoice(texts) {
  // null for all, '' for those without a name.
  let shownChild = null;
  return {
    shows: (dose) => shownChild === null || ofChild(shownChild)(dose),
    choose(value) {
      shownChild = value === '*' ? null : value;
    },
    // A child's name changed, or removed (`to` '').
    renamed(child, to) {
      if (shownChild && sameChild(shownChild, child)) shownChild = to || null;
    },
    // The choice among `children`, the children named now.
    draw(children) {
      if (shownChild && !children.some((child) => sameChild(child, shownChild))) shownChild = null;
      const filter = $('record-child');
      const option = (value, label) => element('option', { value, selected: value === (shownChild ?? '*') }, label);
      filter.replaceChildren(option('*', texts.allChildren), ...children.map((child) => option(child, child)), option('', texts.noName));
      $('record-filter').hidden = children.length === 0;
    },
  };
}

// Each child's name, to correct or remove.
function childNames({ record, texts, ask, status, notKept, render }, choice) {
  async function renaming(child, to, said) {
    try {
      await record.rename(child, to);
    } catch (error) {
      status(notKept(error));
      return;
    }
    choice.renamed(child, to);
    // Out of the form first: a form being typed in is not drawn again.
    $('record-children-title').focus();
    render();
    status(said);
  }

  return {
    draw(children) {
      const names = $('child-names');
      $('record-children').hidden = children.length === 0;
      if (names.contains(document.activeElement) && names.querySelector('form:not([hidden])')) return;
      names.replaceChildren(...children.map((child) => childEntry(child, texts)));
    },
    openRename(item) {
      const form = item.querySelector('form') ?? renameForm(item, texts);
      form.hidden = false;
      form.querySelector('input').focus();
    },
    cancelRename(item) {
      item.querySelector('form').hidden = true;
      item.querySelector('[data-record="rename-child"]').focus();
    },
    // A child's name corrected.
    rename(form) {
      const child = form.closest('.child-entry').dataset.child;
      const to = childName(form.querySelector('input').value);
      if (!to) return form.querySelector('input').focus();
      return renaming(child, to, fillIn(texts.renamed, { child: to }));
    },
    async removeName(item) {
      const child = item.dataset.child;
      if (!(await ask(fillIn(texts.confirmRemoveName, { child }), texts.confirmRemoveNameYes))) return;
      await renaming(child, '', fillIn(texts.nameRemoved, { child }));
    },
  };
}

// Where the focus goes as the place of the dose `id` closes: where it was
// in it, to the next dose (undefined where it was not; '' for none).
function focusAfterClosing(id) {
  const item = [...$('record-list').children].find((candidate) => candidate.dataset.id === id);
  const focused = item?.contains(document.activeElement);
  const next = item && (item.nextElementSibling ?? item.previousElementSibling);
  return focused ? (next?.dataset.id ?? '') : undefined;
}

// Removed doses that can still be put back, by id: { dose, height, timer }.
function doseRemovals({ record, status, notKept, saying, doseOf, render }) {
  const removed = new Map();
  const awaitUndo = (removal) => Object.assign(removal, { timer: setTimeout(() => settle(removal.dose.id), undoTime) });
  // Too late to undo: the place closes, and a focus in it goes to the next
  // dose; not before the removal is kept, lest the dose be drawn again.
  function settle(id) {
    const removal = removed.get(id);
    if (!removal) return;
    if (!removal.kept) {
      removal.late = true;
      return;
    }
    clearTimeout(removal.timer);
    removed.delete(id);
    render(focusAfterClosing(id), 'remove');
  }

  return {
    get: (id) => removed.get(id),
    doses: () => [...removed.values()].map((removal) => removal.dose),
    async remove(item) {
      const dose = doseOf(item);
      if (!dose) return render();
      const removal = awaitUndo({ dose, height: item.getBoundingClientRect().height });
      removed.set(dose.id, removal);
      render(dose.id, 'undo');
      status(saying('removed', dose));
      try {
        await record.remove(dose.id);
      } catch (error) {
        clearTimeout(removal.timer);
        removed.delete(dose.id);
        render(dose.id, 'remove');
        status(notKept(error));
        return;
      }
      removal.kept = true;
      if (removal.late) settle(dose.id);
    },
    async undo(item) {
      const removal = removed.get(item.dataset.id);
      if (!removal) return render();
      clearTimeout(removal.timer);
      try {
        await record.restore(removal.dose);
      } catch (error) {
        awaitUndo(removal);
        status(notKept(error));
        return;
      }
      removed.delete(removal.dose.id);
      render(removal.dose.id, 'remove');
      status(saying('restored', removal.dose));
    },
    // Every dose removed for good: nothing is left to put back.
    forgetAll() {
      for (const id of [...removed.keys()]) clearTimeout(removed.get(id).timer);
      removed.clear();
    },
  };
}

// «Διαγραφή όλων», once the parent has said yes.
async function removeAllDoses({ record, texts, ask, status, notKept, render }, removals) {
  if (!(await ask(texts.confirmRemoveAll, texts.confirmRemoveAllYes))) return;
  try {
    await record.clear();
  } catch (error) {
    status(notKept(error));
    return;
  }
  removals.forgetAll();
  render();
  status(texts.removedAll);
  $('record-title').focus();
}

// «Αποστολή»: by the phone's share sheet, else the clipboard, else shown to
// copy by hand.
async function shareRecord({ record, texts, now, address, status }) {
  const text = sharedText(record.doses(), texts, now(), address());
  $('share-text').hidden = true;
  if (navigator.share) {
    try {
      await navigator.share({ text });
      status(texts.shared);
      return;
    } catch (error) {
      if (error?.name === 'AbortError') return;
    }
  }
  try {
    await navigator.clipboard.writeText(text);
    status(texts.copied);
  } catch {
    // Shown to copy by hand.
    const shown = $('share-text');
    shown.value = text;
    shown.hidden = false;
    status(texts.copyFailed);
    shown.select();
  }
}

// Doses from another phone, shown before anything is kept.
function sharedPreview({ record, texts, now, status, notKept, render }) {
  let pending = null;
  function close(said) {
    pending = null;
    $('shared-preview').hidden = true;
    render();
    status(said);
    $('record-title').focus();
  }
  return {
    show(doses) {
      pending = doses;
      const at = now();
      $('shared-refused').hidden = true;
      $('shared-list').replaceChildren(
        ...doses.map((dose) => {
          const item = doseEntry(dose, texts, at, 'shared');
          item.querySelector('.entry-actions').remove();
          if (record.doses().some((kept) => kept.id === dose.id)) item.querySelector('.entry-summary').append(element('p', { className: 'entry-here' }, texts.alreadyHere));
          return item;
        }),
      );
      $('shared-preview').hidden = false;
      $('paste-form').hidden = true;
      $('add-from-other').setAttribute('aria-expanded', 'false');
      $('shared-title').focus();
    },
    close,
    async add() {
      const doses = pending;
      if (!doses) return;
      let added;
      try {
        added = await record.addShared(doses);
      } catch (error) {
        status(notKept(error));
        return;
      }
      close(added > 0 ? fillIn(texts.added, { count: String(added) }) : texts.addedNone);
    },
    // A message that could not be read, said whole; nothing is kept.
    refused(sentence) {
      pending = null;
      $('shared-preview').hidden = true;
      $('shared-refused').textContent = sentence;
      $('shared-refused').hidden = false;
      status(sentence);
    },
  };
}

// The box for another phone's message, opened or closed.
function togglePaste() {
  const form = $('paste-form');
  form.hidden = !form.hidden;
  $('add-from-other').setAttribute('aria-expanded', String(!form.hidden));
  if (!form.hidden) {
    $('paste-text').value = '';
    $('paste-text').focus();
  }
}

// A dose's time to correct, opened or closed.
function toggleCorrection({ texts, doseOf, render }, item, opening) {
  const dose = doseOf(item);
  if (!dose) return render();
  const form = item.querySelector('form') ?? correctionForm(item, dose, texts);
  form.hidden = !opening;
  item.querySelector('[data-record="correct"]').setAttribute('aria-expanded', String(opening));
  (opening ? form.querySelector('input') : item.querySelector('[data-record="correct"]')).focus();
}

// The correction form's submit: the dose at the time typed, on the day it
// means.
async function correctTime({ record, texts, now, status, notKept, saying, doseOf, render }, form) {
  const item = form.closest('.record-entry');
  const dose = item && doseOf(item);
  if (!dose) return render();
  const input = form.querySelector('input');
  const problem = form.querySelector('.entry-problem');
  const corrected = correctedInstant(input.value, dose.at, now());
  const refuse = (sentence) => {
    problem.textContent = sentence;
    problem.hidden = !sentence;
    input.setAttribute('aria-invalid', String(Boolean(sentence)));
    if (sentence) input.setAttribute('aria-describedby', problem.id);
    else input.removeAttribute('aria-describedby');
  };
  if (corrected === null) return input.focus();
  if (corrected.skipped) {
    refuse(fillIn(texts.skippedTime, { time: input.value.slice(0, 5) }));
    status(problem.textContent);
    return input.focus();
  }
  refuse('');
  try {
    await record.correct(dose.id, corrected.at);
  } catch (error) {
    status(notKept(error));
    return;
  }
  render(dose.id, 'correct');
  status(saying('corrected', { ...dose, at: corrected.at }));
}

// A button of the record view, answered by its part; false for any other.
function clickIn({ view, list, names, removals, shared }, pressed) {
  const item = pressed.closest('.record-entry');
  const action = pressed.dataset.record ?? pressed.id;
  if (action === 'share') shareRecord(view);
  else if (action === 'remove-all') removeAllDoses(view, removals);
  else if (action === 'record-more') list.showMore();
  else if (action === 'add-from-other') togglePaste();
  else if (action === 'shared-add') shared.add();
  else if (action === 'shared-cancel') shared.close(view.texts.previewCancelled);
  else if (action === 'rename-child') names.openRename(pressed.closest('.child-entry'));
  else if (action === 'cancel-rename') names.cancelRename(pressed.closest('.child-entry'));
  else if (action === 'remove-name') names.removeName(pressed.closest('.child-entry'));
  else if (item && action === 'remove') removals.remove(item);
  else if (item && action === 'undo') removals.undo(item);
  else if (item && (action === 'correct' || action === 'cancel')) toggleCorrection(view, item, action === 'correct');
  else return false;
  return true;
}

// The view «Δόσεις που δόθηκαν»: the last shownDays days, newest first, a
// few at a time, each dose with its time to correct and a button to remove
// it; a removed dose stays in its place for a while with «Αναίρεση», so that
// the next dose's button does not move under a second tap. `ask(question,
// yes)` resolves to the parent's answer.
function recordView({ record, texts, ask, address, now = () => Date.now() }) {
  // What its parts share.
  const view = {
    record,
    texts,
    ask,
    address,
    now,
    // Said in the view's live region as web/app.js says a dose in its own.
    status: (text) => announceIn($('record-status'), text),
    // What a change the browser would not keep is told.
    notKept: (error) => texts.changeNotKept[error?.reason] ?? texts.changeNotKept.refused,
    saying: (key, dose) => fillIn(texts[key], { medicine: dose.name, at: dayPhrase(texts.at, dose.at, now()) }),
    doseOf: (item) => record.doses().find((dose) => dose.id === item.dataset.id),
    render: (focusId, focusAction) => list.render(focusId, focusAction),
  };
  const choice = childChoice(texts);
  const names = childNames(view, choice);
  const removals = doseRemovals(view);
  const list = recordList(view, { choice, names, removals });
  const shared = sharedPreview(view);

  return {
    // Shown anew: what was open or listed before is not kept.
    open: list.open,
    // Drawn again as the record now is, the focus where it was.
    refresh() {
      const item = document.activeElement?.closest?.('#record-list .record-entry');
      const action = document.activeElement?.dataset?.record;
      if (item && item.querySelector('form:not([hidden])')) return;
      list.render(item && action ? item.dataset.id : undefined, action);
    },
    // A button of the view; false for any other.
    click: (pressed) => clickIn({ view, list, names, removals, shared }, pressed),
    preview: shared.show,
    refused: shared.refused,
    // Another child chosen to be shown, or all.
    chooseChild(value) {
      choice.choose(value);
      list.open();
    },
    rename: names.rename,
    correct: (form) => correctTime(view, form),
  };
}
