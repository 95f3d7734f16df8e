// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the doses given on this device: what «Το έδωσα τώρα» keeps,
// what a tap is warned of, and the view «Δόσεις που δόθηκαν». Times are kept
// as instants and shown in the phone's local time, 24-hour; each medicine's
// wait comes from the dose module, never from here. Nothing leaves the
// browser's storage. web/build-site.mjs joins this file before web/app.js,
// in one script: it uses app.js's $ and announceIn.

const recordKey = 'dosologia.record';
// What could not be read, kept apart rather than thrown away.
const setAsideKey = 'dosologia.record.setAside';
const recordFormat = 1;
const hour = 3_600_000;
const day = 24 * hour;
const shownDays = 7;
// Kept longer than shown, so that a clock set a few days wrong loses nothing.
const keptDays = 31;

// The browser's storage, behind the only two calls the record makes; null
// where the browser refuses it (private browsing, some file:// pages).
function browserStore() {
  try {
    const storage = self.localStorage;
    const probe = `${recordKey}.probe`;
    storage.setItem(probe, '1');
    storage.removeItem(probe);
    return {
      read: (key) => storage.getItem(key),
      write: (key, text) => storage.setItem(key, text),
    };
  } catch {
    return null;
  }
}

const isText = (value) => typeof value === 'string' && value.length > 0 && value.length <= 200;
const isDose = (dose) =>
  dose !== null &&
  typeof dose === 'object' &&
  ['id', 'medicine', 'name', 'ingredient', 'dose', 'unit', 'weight'].every((field) => isText(dose[field])) &&
  Number.isSafeInteger(dose.at);

const newestFirst = (doses) => [...doses].sort((one, other) => other.at - one.at);

// The doses given, as `store` keeps them: { format, doses: [{ id, medicine
// (the medicine's id), name, ingredient, dose, unit, weight, at }] }, `at` in
// milliseconds since 1970 UTC. A value that cannot be read is set aside and
// the rest kept; damaged() says so once.
function doseRecord(store) {
  let damaged = false;

  function setAside(values) {
    let kept = [];
    try {
      kept = JSON.parse(store.read(setAsideKey) ?? '[]');
    } catch {}
    store.write(setAsideKey, JSON.stringify([...(Array.isArray(kept) ? kept : [kept]), ...values]));
  }

  const write = (doses) => store.write(recordKey, JSON.stringify({ format: recordFormat, doses }));

  function read() {
    const text = store.read(recordKey);
    if (text === null) return [];
    let stored;
    try {
      stored = JSON.parse(text);
    } catch {}
    const whole = stored?.format === recordFormat && Array.isArray(stored.doses);
    const doses = whole ? stored.doses.filter(isDose) : [];
    if (whole && doses.length === stored.doses.length) return doses;
    damaged = true;
    // Where it cannot be set aside, it stays where it is: read again, it is
    // left out again, and nothing is lost.
    try {
      setAside(whole ? stored.doses.filter((dose) => !isDose(dose)).map((dose) => JSON.stringify(dose)) : [text]);
      write(doses);
    } catch {}
    return doses;
  }

  // Each change reads the record anew: another tab may have changed it.
  function change(update) {
    write(update(read()));
  }

  return {
    // Newest first.
    doses: () => newestFirst(read()),
    // Records `given` at the instant `at`; throws where the browser will
    // not store it. What is older than kept is let go.
    add(given, at) {
      const dose = { id: `${at.toString(36)}-${Math.random().toString(36).slice(2, 10)}`, ...given, at };
      change((doses) => [...doses.filter((kept) => at - kept.at < keptDays * day), dose]);
      return dose;
    },
    correct: (id, at) => change((doses) => doses.map((dose) => (dose.id === id ? { ...dose, at } : dose))),
    remove: (id) => change((doses) => doses.filter((dose) => dose.id !== id)),
    clear: () => write([]),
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
// is the dose rule's wait, or null.
function notBefore(doses, waitHours, now) {
  let latest = null;
  for (const dose of doses) {
    const hours = waitHours(dose.medicine);
    if (hours === null || dose.at > now) continue;
    const until = dose.at + hours * hour;
    if (until > now && (!latest || until > latest.until)) latest = { dose, until };
  }
  return latest;
}

// Given in the 24 hours before `now`; a dose recorded in the future (a clock
// set back) is not.
const inLastDay = (dose, now) => dose.at <= now && now - dose.at < day;

// The doses of one ingredient given in the last 24 hours, newest first.
const lastDay = (doses, ingredientOf, ingredient, now) =>
  doses.filter((dose) => ingredientOf(dose) === ingredient && inLastDay(dose, now));

const doseWords = (dose, texts, now) => ({
  medicine: dose.name,
  ingredient: dose.ingredient,
  dose: `${dose.dose} ${dose.unit}`,
  weight: dose.weight,
  at: dayPhrase(texts.at, dose.at, now),
});

// What a tap on a medicine of `ingredient` is told of the doses before it:
// a warning for the dose whose wait has not passed, every other dose of that
// ingredient in the last 24 hours, and how many there were. null where there
// were none. `ingredientOf(dose)` is a recorded dose's ingredient today.
function doseNotice(doses, { ingredient, ingredientOf, waitHours, texts, now }) {
  const recent = lastDay(doses, ingredientOf, ingredient, now);
  if (recent.length === 0) return null;
  const waiting = notBefore(recent, waitHours, now);
  const lines = [];
  if (waiting) {
    lines.push(fillIn(texts.warning, { ...doseWords(waiting.dose, texts, now), until: dayPhrase(texts.until, waiting.until, now) }));
  }
  for (const dose of recent) if (dose !== waiting?.dose) lines.push(fillIn(texts.given, doseWords(dose, texts, now)));
  lines.push(fillIn(texts.count, { ingredient, count: String(recent.length) }));
  return { warning: Boolean(waiting), lines };
}

// The instant at `time` ("HH:MM") most recently before both the recorded
// instant and now: a dose is corrected only to an earlier time.
function earlierInstant(time, at, now) {
  const [, hours, minutes] = /^(\d{2}):(\d{2})/.exec(time) ?? [];
  if (hours === undefined || Number(hours) > 23 || Number(minutes) > 59) return null;
  const latest = Math.min(at, now);
  const base = new Date(latest);
  const on = (daysBack) =>
    new Date(base.getFullYear(), base.getMonth(), base.getDate() - daysBack, Number(hours), Number(minutes)).getTime();
  return on(0) <= latest ? on(0) : on(1);
}

// The last 24 hours as plain text, for the other carer's messenger.
function sharedText(doses, texts, now) {
  const recent = doses.filter((dose) => inLastDay(dose, now));
  if (recent.length === 0) return texts.shareNone;
  const line = (dose) =>
    fillIn(texts.shareLine, { ...doseWords(dose, texts, now), date: calendarDate(dose.at), time: clockTime(dose.at) });
  return [`${texts.shareTitle}:`, ...recent.map(line)].join('\n');
}

// The view «Δόσεις που δόθηκαν»: the last 7 days, newest first, each dose
// with its time to correct and a button to remove it. `ask(question, yes)`
// resolves to the parent's answer.
function recordView({ record, texts, ask, now = () => Date.now() }) {
  // Said in the view's live region as web/app.js says a dose in its own.
  const status = (text) => announceIn($('record-status'), text);
  const element = (tag, properties = {}, ...children) => {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  };

  function entry(dose, at) {
    const described = `dose-${dose.id}`;
    const words = doseWords(dose, texts, at);
    const days = dayNumber(dose.at) - dayNumber(at);
    const when = `${days === 0 ? texts.day.today : days === -1 ? texts.day.yesterday : calendarDate(dose.at)} ${clockTime(dose.at)}`;
    const time = element('time', { dateTime: new Date(dose.at).toISOString() }, when);
    const summary = element(
      'div',
      { id: described, className: 'entry-summary' },
      element('p', { className: 'entry-when' }, time),
      element('p', { className: 'entry-what' }, element('strong', {}, words.medicine), ` (${words.ingredient}) ${words.dose} ${fillIn(texts.forWeight, words)}`),
    );
    if (dose.at > at) summary.append(element('p', { className: 'entry-future' }, texts.future));
    const button = (action, label) => {
      const made = element('button', { type: 'button' }, label);
      made.dataset.record = action;
      made.setAttribute('aria-describedby', described);
      return made;
    };
    const correctButton = button('correct', texts.correct);
    correctButton.setAttribute('aria-expanded', 'false');
    const timeInput = element('input', { type: 'time', required: true, value: clockTime(dose.at) });
    const form = element(
      'form',
      { className: 'entry-correct', hidden: true },
      element('label', {}, texts.correctLabel, ' ', timeInput),
      element('p', { className: 'entry-hint' }, texts.correctHint),
      element('button', { type: 'submit' }, texts.save),
      button('cancel', texts.cancel),
    );
    const item = element('li', { className: 'record-entry' }, summary, element('div', { className: 'entry-actions' }, correctButton, button('remove', texts.remove)), form);
    item.dataset.id = dose.id;
    return item;
  }

  function render(focusId, focusAction) {
    const at = now();
    const doses = record.doses().filter((dose) => at - dose.at < shownDays * day);
    $('record-list').replaceChildren(...doses.map((dose) => entry(dose, at)));
    $('record-empty').hidden = doses.length > 0;
    $('remove-all').hidden = doses.length === 0;
    if (focusId !== undefined) {
      const item = [...$('record-list').children].find((candidate) => candidate.dataset.id === focusId);
      (item?.querySelector(`[data-record="${focusAction}"]`) ?? $('record-title')).focus();
    }
  }

  const doseOf = (item) => record.doses().find((dose) => dose.id === item.dataset.id);
  const saying = (key, dose) => fillIn(texts[key], { medicine: dose.name, at: dayPhrase(texts.at, dose.at, now()) });

  // Every change is said in the view's live region, and one the browser
  // would not keep, too.
  function changing(action) {
    try {
      action();
    } catch {
      status(texts.notKept);
    }
  }

  async function share() {
    const text = sharedText(record.doses(), texts, now());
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

  return {
    render,
    // A button of the view; false for any other.
    click(button) {
      const item = button.closest('.record-entry');
      const action = button.dataset.record ?? button.id;
      if (action === 'share') share();
      else if (action === 'remove-all') {
        ask(texts.confirmRemoveAll, texts.confirmRemoveAllYes).then((yes) => {
          if (!yes) return;
          changing(() => record.clear());
          render();
          status(texts.removedAll);
          $('record-title').focus();
        });
      } else if (item && action === 'remove') {
        const dose = doseOf(item);
        if (!dose) {
          render();
          return true;
        }
        changing(() => record.remove(dose.id));
        // The focus goes to the next dose's button, or the heading once none is left.
        const next = item.nextElementSibling ?? item.previousElementSibling;
        render(next?.dataset.id ?? '', 'remove');
        status(saying('removed', dose));
      } else if (item && (action === 'correct' || action === 'cancel')) {
        const opening = action === 'correct';
        const form = item.querySelector('form');
        form.hidden = !opening;
        item.querySelector('[data-record="correct"]').setAttribute('aria-expanded', String(opening));
        (opening ? form.querySelector('input') : item.querySelector('[data-record="correct"]')).focus();
      } else return false;
      return true;
    },
    // The correction form's submit: the dose at the earlier time typed.
    correct(form) {
      const item = form.closest('.record-entry');
      const dose = item && doseOf(item);
      if (!dose) return render();
      const at = earlierInstant(form.querySelector('input').value, dose.at, now());
      if (at === null) return form.querySelector('input').focus();
      changing(() => record.correct(dose.id, at));
      render(dose.id, 'correct');
      status(saying('corrected', { ...dose, at }));
    },
  };
}
