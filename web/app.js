// SPDX-License-Identifier: GPL-3.0-or-later
// The page: three views of one document, and the calculator's taps. Every
// number on it comes from the dose module; this file only moves text.
// web/build-site.mjs joins it with the dose module's factory
// (createDoseModule) into the one script of the page, the first thing in its
// head, which calls start() before the body is read: the view is chosen
// before the first paint, the wasm is compiled while the rest is read, and
// taps are taken by the document, so that a button works as soon as it is
// painted. A plain script, so that it also runs from a saved file.

const $ = (id) => document.getElementById(id);

// The separator of the browser's language, looked up at every tap, since the
// language may change while the page is open; a formatter is slow to make,
// so each language's separator is kept. A language Intl does not know (a
// browser in the POSIX locale says "C") writes with a point.
const separators = new Map();
function decimalSeparator() {
  const language = navigator.language;
  if (!separators.has(language)) {
    let parts = [];
    try {
      parts = new Intl.NumberFormat(language).formatToParts(1.5);
    } catch {}
    separators.set(language, parts.find((part) => part.type === 'decimal')?.value ?? '.');
  }
  return separators.get(language);
}

// The weight as the box shows it: what shows nothing (a zero-width space, a
// mark of writing direction, a soft hyphen: any Unicode format character) is
// dropped, and any other space is read as the blank the dose code knows. The
// blank itself is matched by neither, so that a long paste of them stays
// quick.
const weightAsShown = (text) => text.replace(/\p{Cf}/gu, '').replace(/[^\P{Zs} ]|[\p{Zl}\p{Zp}]/gu, ' ');


// The style shows the view that html's data-view names.
function showView(name, { moveFocus }) {
  document.documentElement.dataset.view = name;
  const view = $(name);
  document.title = view.dataset.title;
  if (!moveFocus) return;
  // As the desktop does: the calculator opens with the cursor in the weight
  // box, the credits with the focus on the site; the others on their heading.
  const target = name === 'calculator' ? $('weight') : name === 'credits' ? view.querySelector('.site') : view.querySelector('h1');
  target.focus();
}

const medicineButtons = () => document.querySelectorAll('[data-medicine]');
const medicineName = (medicine) => document.querySelector(`[data-medicine="${medicine}"] span`).textContent;
// Its active ingredient: two medicines can be the same one.
const medicineIngredient = (medicine) => document.querySelector(`[data-medicine="${medicine}"]`).dataset.ingredient;
// The medicine's button by the id the record keeps; undefined for one this
// version does not have.
let medicinesById = null;
function medicineById(id) {
  // Looked up for each dose of the record: the buttons, made once, are mapped once.
  if (!medicinesById) {
    const buttons = [...medicineButtons()];
    if (buttons.length === 0) return undefined;
    medicinesById = new Map(buttons.map((button) => [button.dataset.id, button]));
  }
  return medicinesById.get(id);
}

// The dose of `medicine` (its index) as the record keeps it, from the dose
// module's answer: by the medicine's id, with what the page shows.
const doseToRecord = (medicine, { dose, weight }) => ({
  medicine: medicineButtons()[medicine].dataset.id,
  name: medicineName(medicine),
  ingredient: medicineIngredient(medicine),
  dose,
  unit: $('unit').textContent,
  weight,
});

// The chosen medicine's button stays pressed until another is chosen, Ξανά
// is pressed or the weight changes; null chooses none.
function choose(medicine) {
  for (const button of medicineButtons()) {
    const pressed = String(button.dataset.medicine === String(medicine));
    if (button.getAttribute('aria-pressed') !== pressed) button.setAttribute('aria-pressed', pressed);
  }
}

// A result: { medicine, dose, weight, message, problem, notice, give,
// given }, each absent when not shown: notice is what the record holds of the
// ingredient ({ warning, lines, doses }), give whether «Το έδωσα τώρα» can
// record the dose ('ready'; 'keeping' while it does; 'cannotKeep' where the
// browser keeps nothing), given what recording it said.
const resultFields = ['medicine', 'dose', 'weight', 'message', 'problem', 'give', 'given'];
const noticeText = (result) => result.notice?.lines.join('\n');
const sameResult = (one, other) => resultFields.every((field) => one[field] === other[field]) && noticeText(one) === noticeText(other);

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
}

// The result is written whole from one object every time, so that nothing of
// an earlier tap can stay beside a new one; what the screen already shows
// (`previous`) is left alone, so that a tap lays out and repaints only what
// it changes.
function showResult(result, previous) {
  setText($('dose-medicine'), result.medicine === undefined ? '' : medicineName(result.medicine));
  setText($('dose-ingredient'), result.medicine === undefined ? '' : medicineIngredient(result.medicine));
  setText($('dose'), result.dose ?? '');
  setHidden($('dose').closest('.fit-line'), result.dose === undefined);
  const weightRead = $('weight-read');
  setText(weightRead, result.weight === undefined ? '' : weightRead.dataset.pattern.replace('{weight}', result.weight));
  setHidden(weightRead.closest('.fit-line'), result.weight === undefined);
  setText($('problem'), result.problem ?? '');
  setHidden($('problem'), result.problem === undefined);
  setText($('message'), result.message ?? '');
  const notice = $('dose-notice');
  if (noticeText(result) !== noticeText(previous)) {
    notice.replaceChildren(...(result.notice?.lines ?? []).map((line) => Object.assign(document.createElement('p'), { textContent: line })));
  }
  setHidden(notice, !result.notice);
  notice.classList.toggle('warning', Boolean(result.notice?.warning));
  const give = $('give');
  setHidden(give.parentElement, !result.give && !result.given);
  setHidden(give, !result.give);
  give.disabled = result.give === 'cannotKeep' || result.give === 'keeping';
  setText($('give-note'), result.given ?? (result.give === 'cannotKeep' ? $('give-note').dataset.cannotKeep : ''));
}

// What screen readers hear in a live region; `announce` is the result's. The
// same words twice in a row are announced again: the region's text must
// change for a screen reader to speak.
function announceIn(region, spoken) {
  region.textContent = spoken && spoken + (region.textContent === spoken ? '\u00a0' : '');
}
const announce = (spoken) => announceIn($('announcement'), spoken);

function speak(result, previousMessage) {
  const name = medicineName(result.medicine);
  if (result.problem) return `${name}: ${result.problem}`;
  // A warning is heard first, as it is seen above the dose.
  let spoken = `${result.notice ? `${result.notice.lines.join(' ')} ` : ''}${$('dose-heading').textContent} ${name}, ${medicineIngredient(result.medicine)}: ${result.dose} ${$('unit').textContent} ${$('weight-read').textContent}`;
  // As on the desktop, the wait is spoken only when it is new.
  if (result.message && result.message !== previousMessage) spoken += `. ${result.message}`;
  return spoken;
}

// The dose and the weight read each stay whole on one line: where the line is
// too narrow (a long number, a large text size), their text shrinks to fit.
function fitLines() {
  for (const line of document.querySelectorAll('.fit-line:not([hidden])')) {
    const text = line.querySelector('.fit');
    text.style.removeProperty('--fit');
    const width = text.getBoundingClientRect().width;
    if (width > line.clientWidth) text.style.setProperty('--fit', String(Math.floor((990 * line.clientWidth) / width) / 1000));
  }
}

// Sentences for what went wrong, from the page's texts.
// A reason without a sentence of its own still says that no dose was given.
const problemText = (reason) => $('problem').dataset[reason] ?? $('problem').dataset.failed;

function showPageProblem(reason) {
  const banner = $('page-problem');
  if (!banner) return;
  banner.textContent = reason ? problemText(reason) : '';
  banner.hidden = !reason;
}

function whenParsed(action) {
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', action, { once: true });
  else action();
}

// The dose code as plain JavaScript, fetched only by a page that needs it:
// its factory, createDoseScriptModule.
function fetchScript({ file, integrity }) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = file;
    script.integrity = integrity;
    // Whether the request goes through a service worker is settled as it is
    // sent: one can take the page over before the script has loaded.
    const cameThroughWorker = Boolean(navigator.serviceWorker?.controller);
    script.onload = () => {
      script.remove();
      // Loaded, but not run: an engine that cannot run it either.
      if (typeof self.createDoseScriptModule !== 'function') {
        reject(new Error(`${file} did not run`));
        return;
      }
      if (!cameThroughWorker) keepForOffline(file);
      resolve(self.createDoseScriptModule);
    };
    script.onerror = () => {
      script.remove();
      reject(startFailure('notLoaded', new Error(`${file} did not load`)));
    };
    document.head.append(script);
  });
}

// The service worker keeps a file that comes through it. A file that came
// before the page was its client (a first visit) is asked again through it:
// now, if it has taken the page over meanwhile, or once it does.
function keepForOffline(file) {
  const workers = navigator.serviceWorker;
  if (!workers) return;
  const askAgain = () => fetch(file).catch(() => {});
  if (workers.controller) askAgain();
  else workers.addEventListener('controllerchange', askAgain, { once: true });
}

// A first visit's pictures came before the worker did: each is asked again
// through it once it is shown, at the density this screen chose. The 1×
// file (the picture's src) is kept at install already.
function keepPictures() {
  for (const picture of document.querySelectorAll('img.picture')) {
    const keep = () => picture.currentSrc && picture.currentSrc !== picture.src && keepForOffline(picture.currentSrc);
    if (picture.complete) keep();
    else picture.addEventListener('load', keep, { once: true });
  }
}

// How long the module may take to be made before the page says it was not:
// on a phone a fetch can stall and an instance may never be made.
const startTimeLimit = 15_000;

// The dose module, made from the compiled wasm, or from its JavaScript form
// where this browser has no WebAssembly or refuses to compile it: the parent
// gets the same dose either way. `loadWasm` gives a promise of the compiled
// wasm and `loadScript` one of the script form's factory (the saved single
// file has none); each is called again after a failure, so that a tap once
// the network is back still works.
function doseModule({ loadWasm, loadScript }) {
  const hasWebAssembly = typeof WebAssembly === 'object';
  let compute = null;
  let waitHours = null;
  // The start under way, or the one that made the module; null for none.
  let starting = null;

  // `stage.now` names the step under way, loading at first, for the time
  // limit in ready() to name.
  async function make(stage) {
    let wasm = null;
    if (hasWebAssembly) {
      try {
        wasm = await loadWasm();
      } catch (error) {
        // Refused (by the page's policy, or by the engine): the script form.
        if (error?.reason === 'notLoaded') throw error;
      }
    }
    if (wasm) {
      stage.now = 'notStarted';
      try {
        return await createDoseModule({ wasm });
      } catch (error) {
        throw startFailure('notStarted', error);
      }
    }
    if (!loadScript) throw startFailure('noWebAssembly');
    const factory = await loadScript().catch((error) => {
      throw error?.reason ? error : startFailure(hasWebAssembly ? 'notStarted' : 'noWebAssembly', error);
    });
    stage.now = hasWebAssembly ? 'notStarted' : 'noWebAssembly';
    try {
      return await factory({});
    } catch (error) {
      throw startFailure(stage.now, error);
    }
  }

  // Settles within the time limit, whatever the browser does: a failure
  // names the stage it stopped at, and the next call starts again from the
  // beginning.
  function ready() {
    if (!starting) {
      const stage = { now: 'notLoaded' };
      let timer;
      const thisStart = (starting = Promise.race([
        make(stage),
        new Promise((_, reject) => {
          timer = setTimeout(() => reject(startFailure(stage.now, new Error('timed out'))), startTimeLimit);
        }),
      ])
        .finally(() => clearTimeout(timer))
        .then((module) => {
          waitHours = module.waitHours;
          return (compute = module.computeDose);
        }));
      thisStart.then(
        () => showPageProblem(null),
        (error) => {
          // The next call starts again, unless one already has.
          if (starting === thisStart) starting = null;
          whenParsed(() => showPageProblem(reasonOf(error)));
        },
      );
    }
    return starting;
  }

  return {
    ready,
    // The call, where the module is ready; null before.
    compute: () => compute,
    // The hours a medicine's rule says to wait (null for none), where the
    // module is ready; null before.
    waitHours: () => waitHours,
    // A module that failed in a call is made anew at the next tap.
    drop() {
      compute = null;
      waitHours = null;
      starting = null;
    },
  };
}

const reasonOf = (error) => error?.reason ?? 'failed';

// A module's first call and a language's first number format are slow
// (compiling, loading the language's data): one dose whose result is dropped
// spares the parent's first tap. It waits until the loaded page has been
// painted and is idle, so as not to hold back that paint.
function warmUpWhenIdle(module) {
  const warmUp = () =>
    (self.requestIdleCallback ?? setTimeout)(() => {
      try {
        module.compute()?.(0, '1', decimalSeparator());
      } catch {
        module.drop();
      }
    });
  const afterNextPaint = () => requestAnimationFrame(() => setTimeout(warmUp));
  if (document.readyState === 'complete') afterNextPaint();
  else addEventListener('load', afterNextPaint, { once: true });
}

// The parent's answer to a question, in the page's own dialog where the
// browser has one; the safe answer has the focus.
function ask(question, yes) {
  const dialog = $('ask');
  if (typeof dialog.showModal !== 'function') return Promise.resolve(confirm(question));
  $('ask-question').textContent = question;
  $('ask-yes').textContent = yes;
  dialog.returnValue = '';
  dialog.showModal();
  $('ask-no').focus();
  return new Promise((resolve) => dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), { once: true }));
}

// Which child a dose was given to, asked in the page's own dialog: a name
// ('' for none) or null for «Άκυρο», which has the focus. Nothing is chosen
// for the parent.
function askChild(children) {
  const dialog = $('which-child');
  if (typeof dialog.showModal !== 'function') {
    const typed = prompt($('which-child-question').textContent);
    return Promise.resolve(typed === null ? null : childName(typed));
  }
  $('child-choices').replaceChildren(
    ...children.map((name) => {
      const button = Object.assign(document.createElement('button'), { type: 'button', textContent: name });
      button.dataset.childAnswer = `name:${name}`;
      return button;
    }),
  );
  $('child-choices').hidden = children.length === 0;
  $('child-name').value = '';
  dialog.returnValue = '';
  dialog.showModal();
  $('which-child-cancel').focus();
  return new Promise((resolve) =>
    dialog.addEventListener(
      'close',
      () => {
        const answer = dialog.returnValue;
        resolve(answer === 'none' ? '' : answer.startsWith('name:') ? answer.slice('name:'.length) : null);
      },
      { once: true },
    ),
  );
}

// The record of doses given (web/record.js) as the page uses it, with each
// medicine's wait from `module`. It is opened at once, beside the dose
// module: IndexedDB opens and reads off the main thread. Where the browser
// keeps nothing, the calculator works as before and says that it cannot
// keep the record. `heard()` is called when another tab changed it.
function pageRecord(module, heard) {
  // The record, or null where the browser keeps nothing; undefined until known.
  let opened;
  let opening = null;
  let texts = null;
  let view = null;

  // Settles once the record is read, or known not to be kept; never fails.
  function open() {
    opening ??= openStore()
      .then((store) => {
        const record = store && doseRecord(store, heard);
        return record?.read().then(() => record);
      })
      .catch(() => null)
      .then((record) => {
        opened = record ?? null;
      });
    return opening;
  }
  // Its texts, from the page.
  const words = () => (texts ??= JSON.parse($('record').dataset.texts));
  // A recorded dose's ingredient and wait, by this version's table and rules.
  const ingredientOf = (dose) => medicineById(dose.medicine)?.dataset.ingredient ?? dose.ingredient;
  // Each medicine's wait, asked of the module once.
  const waits = new Map();
  const waitOf = (id) => {
    if (waits.has(id)) return waits.get(id);
    const button = medicineById(id);
    const hours = module.waitHours();
    if (!hours) return null;
    const wait = button ? hours(Number.parseInt(button.dataset.medicine, 10)) : null;
    waits.set(id, wait);
    return wait;
  };
  function waitingFor(doses, ingredient, child, at) {
    const mayBe = (dose) => !child || !dose.child || sameChild(dose.child, child);
    return doses
      .filter((dose) => ingredientOf(dose) === ingredient && mayBe(dose) && waitsUntil(dose, waitOf, at) !== null)
      .map((dose) => dose.id);
  }
  const noticeFor = (ingredient, now, recorded) =>
    doseNotice(opened.doses(), { ingredient, ingredientOf, waitHours: waitOf, texts: words(), now, recorded });
  // The page's own address, for the link of a shared message; none for a
  // saved file, whose message carries the code alone.
  const address = () => (location.protocol === 'file:' ? null : `${location.origin}${location.pathname}`);
  const makeView = () => recordView({ record: opened, texts: words(), ask, address });
  // Said once, above any view, when part of the record could not be read.
  function tellDamage() {
    if (opened?.damaged()) $('record-problem').hidden = false;
  }

  return {
    open,
    // True once open() has settled.
    isOpen: () => opened !== undefined,
    words,
    tellDamage,
    // What the result shows of the record for a dose of `medicine`.
    resultPart(medicine) {
      if (!opened) return { give: 'cannotKeep' };
      let notice = null;
      try {
        notice = noticeFor(medicineIngredient(medicine), Date.now());
      } catch {
        return { give: 'cannotKeep' };
      }
      tellDamage();
      return { give: 'ready', ...(notice && { notice }) };
    },
    // The children named on this phone, in the order they were first named.
    children: () => (opened ? childrenOf(opened.doses()) : []),
    // The ids of the doses of `ingredient` that may be `child`'s ('' for
    // none named) and wait past `at`: those named so and those without a
    // name; for a dose without a name, any child's.
    waiting: (ingredient, child, at) => waitingFor(opened.doses(), ingredient, child, at),
    // Keeps `dose`, given at `at`, unless a dose of its ingredient that may
    // be its child's and waits past `at` is stored now that was not among
    // `known` (the doses the parent was asked about): another tab or window
    // recorded it meanwhile. Gives { given, notice }: what to say of it (when
    // the next dose of its ingredient may be given its child) and the notice
    // refreshed, or { waiting, notice } for the new warning, to ask again.
    // Throws a storageFailure where the browser would not keep it.
    async keep(dose, at, known) {
      const seen = new Set(known);
      const child = dose.child ?? '';
      const outcome = await opened.add(dose, at, (stored) => waitingFor(stored, dose.ingredient, child, at).some((id) => !seen.has(id)));
      if (outcome.stopped) return { waiting: waitingFor(opened.doses(), dose.ingredient, child, at), notice: noticeFor(dose.ingredient, at) };
      const texts = words();
      const kept = outcome.dose;
      const own = opened.doses().filter((other) => ingredientOf(other) === dose.ingredient && ofChild(child)(other));
      const waiting = notBefore(own, waitOf, at);
      const recorded = fillIn(texts[kept.child ? 'recordedChild' : 'recorded'], doseWords(kept, texts, at));
      const given = waiting ? `${recorded} ${fillIn(texts.next, { until: dayPhrase(texts.until, waiting.until, at) })}` : recorded;
      return { given, notice: noticeFor(dose.ingredient, at, kept) };
    },
    // The view of the record, listed anew each time it is shown; where the
    // browser keeps nothing, it says so.
    show() {
      // Not yet read: shown once it is, rather than said to be missing.
      if (opened === undefined) {
        open().then(() => document.documentElement.dataset.view === 'record' && this.show());
        return;
      }
      const kept = Boolean(opened);
      $('record').querySelector('.record-cannot-keep').hidden = kept;
      for (const part of $('record').querySelectorAll('.record-week, .record-list, .record-actions')) part.hidden = !kept;
      if (!kept) return;
      // What was said the last time the view was open is not news now.
      $('record-status').textContent = '';
      $('share-text').hidden = true;
      view ??= makeView();
      view.open();
      tellDamage();
    },
    // Another phone's doses, from a pasted message or a link's part after
    // `#`: read whole, each dose computed again by this page's dose module
    // from its medicine and weight, and shown before anything is kept; or
    // refused whole, with nothing kept.
    async preview(text) {
      await open();
      if (!opened) return this.show();
      view ??= makeView();
      const texts = words();
      const read = readShared(text, { medicines: [...medicineButtons()].map((button) => button.dataset.id), now: Date.now() });
      if (read.refused) return view.refused(texts.refused[read.refused] ?? texts.refused.damaged);
      let call;
      try {
        call = await module.ready();
      } catch (error) {
        return view.refused(problemText(reasonOf(error)));
      }
      const doses = [];
      for (const shared of read.doses) {
        const index = Number.parseInt(medicineById(shared.medicine).dataset.medicine, 10);
        let result;
        try {
          result = call(index, shared.weight, decimalSeparator());
        } catch {
          result = null;
        }
        if (!result || result.noWeight || result.overflow) return view.refused(texts.refused.weight);
        doses.push({ id: shared.id, ...doseToRecord(index, result), at: shared.at, ...(shared.child && { child: shared.child }), from: 'other' });
      }
      view.preview(doses);
    },
    // The view drawn again where it is made, after another tab's change.
    refreshView: () => view?.refresh(),
    // The view's own buttons, and a dose's corrected time; false and nothing
    // before the view is made.
    click: (button) => view?.click(button),
    correct: (form) => view?.correct(form),
    rename: (form) => view?.rename(form),
    chooseChild: (value) => view?.chooseChild(value),
  };
}

// The result on the screen (showResult) and the number of the latest tap,
// Ξανά or edit of the weight: a tap's result is shown only if it is still
// the latest.
function calculatorScreen() {
  let shown = {};
  let latestTap = 0;
  function show(result) {
    showResult(result, shown);
    shown = result;
  }
  return {
    shown: () => shown,
    showsResult: () => Object.keys(shown).length > 0,
    show,
    // A new tap, which is the latest until the next.
    tap: () => ++latestTap,
    latestTap: () => latestTap,
    isLatest: (tap) => tap === latestTap,
    clear() {
      ++latestTap;
      choose(null);
      show({});
      announce('');
    },
  };
}

// A corrected version, which reaches the page as a new service worker.
// It is shown at once where nothing is on the screen and nobody is typing
// (a reload would close the keyboard and lose the digits); otherwise the
// next tap reloads into it and is answered there, so that no dose is
// computed by a rule known to be replaced.
function pageUpdate(screen) {
  // A corrected version is ready, and the next tap or Ξανά reloads into it.
  let pending = false;
  return {
    pending: () => pending,
    arrived() {
      const idle =
        !$('weight')?.value && !screen.showsResult() && !document.activeElement?.matches('input, textarea') && !$('ask')?.open;
      if (idle) location.reload();
      else pending = true;
    },
    // The tap names its medicine by id: the new version may order its
    // medicines otherwise, or no longer have this one.
    reloadWithTap(medicine) {
      const carriedTap = { medicine: medicineButtons()[medicine].dataset.id, weight: $('weight').value };
      screen.clear();
      history.replaceState({ ...history.state, tap: carriedTap }, '');
      location.reload();
    },
  };
}

// The dose module's answer for `medicine` and the weight in the box, as
// { result }, or as { failed } with the reason of the sentence to show.
function askDose(module, call, medicine) {
  try {
    return { result: call(medicine, weightAsShown($('weight').value), decimalSeparator()) };
  } catch (error) {
    // Memory that could not grow leaves the module whole; anything else
    // may not have.
    if (error?.reason !== 'outOfMemory') module.drop();
    return { failed: error?.reason === 'outOfMemory' ? 'tooLong' : 'failed' };
  }
}

// What the screen shows of the module's answer, with what `record` holds of
// the ingredient where it has been read (null before). No weight (an empty
// box, letters, a minus sign): no dose and no wait, but a sentence asking
// for it.
function resultShown(medicine, result, record) {
  if (result.noWeight) return { medicine, problem: problemText('noWeight') };
  if (result.overflow) return { medicine, problem: result.overflow };
  return {
    medicine,
    dose: result.dose,
    weight: result.weight,
    ...(result.message && { message: result.message }),
    ...(record && record.resultPart(medicine)),
  };
}

// At the next frame, which lays the page out anyway: asked for at the tap,
// the measures would lay it out a second time for every tap.
function fitAtNextFrame() {
  requestAnimationFrame(() => {
    fitLines();
    $('result').scrollIntoView({ block: 'nearest' });
  });
}

// A tap on a medicine, answered with the dose from `module`, on the screen
// and to screen readers, with what `record` holds of its ingredient.
function doseAnswers({ module, record, doseShown, screen, update }) {
  return function showDose(medicine) {
    if (update.pending()) {
      update.reloadWithTap(medicine);
      return;
    }
    const thisTap = screen.tap();
    const previous = screen.shown();
    choose(medicine);
    // The answer, on the screen and to screen readers. The same answer again
    // comes in with a short fade, so that the tap is seen to be answered; a
    // new one changes on the screen by itself, and a fade would only cost
    // the phone a layer of its own for every tap.
    const present = (result, { spoken = true } = {}) => {
      screen.show(result);
      if (spoken) announce(speak(result, previous.message));
      if (sameResult(result, previous)) {
        $('result').animate?.([{ opacity: 0.25 }, { opacity: 1 }], { duration: 250, easing: 'ease-out' });
      }
    };
    const report = (reason) => present({ medicine, problem: problemText(reason) });
    const answer = (call) => {
      if (!screen.isLatest(thisTap)) return;
      const { result, failed } = askDose(module, call, medicine);
      if (failed) return report(failed);
      const recordRead = record.isOpen();
      const shownResult = resultShown(medicine, result, recordRead ? record : null);
      const awaitsRecord = !recordRead && shownResult.dose !== undefined;
      present(shownResult, { spoken: !awaitsRecord });
      // In a first visit's first moments the record may still be opening: the
      // dose is shown at once, and what the record holds of it, with the
      // button, as soon as it is read; screen readers hear both together.
      if (awaitsRecord) {
        record.open().then(() => {
          if (!screen.isLatest(thisTap)) return;
          const whole = { ...shownResult, ...record.resultPart(medicine) };
          screen.show(whole);
          announce(speak(whole, previous.message));
        });
      }
      if (shownResult.dose !== undefined) doseShown();
      fitAtNextFrame();
    };
    // An answer at once replaces the result whole in this same task; one
    // that must wait for the module empties it first, so that nothing of an
    // earlier tap is shown while this one waits.
    const compute = module.compute();
    if (compute) answer(compute);
    else {
      screen.show({});
      module.ready().then(answer, (error) => screen.isLatest(thisTap) && report(reasonOf(error)));
    }
  };
}

// «Το έδωσα τώρα»: the dose shown, its weight and this instant, for the
// child the parent names. Where a dose of its ingredient that may be that
// child's has not waited long enough, only once the parent has said yes
// again; and again where another tab or window recorded one meanwhile.
function doseGiving({ screen, record }) {
  return async function give() {
    const result = screen.shown();
    if (result.give !== 'ready') return;
    const thisTap = screen.latestTap();
    const texts = record.words();
    const ingredient = medicineIngredient(result.medicine);
    const child = await askChild(record.children());
    if (child === null || !screen.isLatest(thisTap)) return;
    const dose = { ...doseToRecord(result.medicine, result), ...(child && { child }) };
    const confirmed = () =>
      ask(fillIn(texts[child ? 'confirmGiveChild' : 'confirmGive'], { ingredient, child }), texts.confirmGiveYes);
    const shownWith = (change) => screen.isLatest(thisTap) && screen.show({ ...screen.shown(), ...change });
    let known = record.waiting(ingredient, child, Date.now());
    if (known.length > 0 && !(await confirmed())) return;
    for (;;) {
      // Another tap, or Ξανά, while a question was open.
      if (!screen.isLatest(thisTap)) return;
      // Not pressed twice while it is being kept.
      shownWith({ give: 'keeping' });
      const at = Date.now();
      let kept;
      try {
        kept = await record.keep(dose, at, known);
      } catch (error) {
        const said = fillIn(texts.notKept[error?.reason] ?? texts.notKept.refused, { time: clockTime(at) });
        shownWith({ give: 'ready', given: said });
        announce(said);
        return;
      }
      if (kept.given) {
        shownWith({ give: undefined, given: kept.given, notice: kept.notice ?? undefined });
        announce(kept.given);
        if (document.activeElement === document.body || document.activeElement === $('give')) $('give-note').focus();
        return;
      }
      if (!screen.isLatest(thisTap)) return;
      known = kept.waiting;
      shownWith({ give: 'ready', notice: kept.notice ?? undefined });
      announce(noticeText(screen.shown()));
      if (!(await confirmed())) return;
    }
  };
}

// The calculator's view: a tap on a medicine answered with the dose from
// `module` (doseModule), on the screen and to screen readers, with what
// `record` (pageRecord) holds of its ingredient; Ξανά; «Το έδωσα τώρα»; and
// a corrected version of the page, which waits for the next tap where the
// parent is in the middle of something.
function calculatorView({ module, record, doseShown }) {
  const screen = calculatorScreen();
  const update = pageUpdate(screen);
  const showDose = doseAnswers({ module, record, doseShown, screen, update });

  return {
    // A medicine's button, tapped.
    tapMedicine(button) {
      // Out of the weight box, so that the phone's keyboard closes and the
      // dose can be seen (Safari does not focus a tapped button itself).
      if (document.activeElement === $('weight')) button.focus({ preventScroll: true });
      showDose(Number.parseInt(button.dataset.medicine, 10));
    },

    // Ξανά.
    clear() {
      $('weight').value = '';
      screen.clear();
      if (update.pending()) {
        location.reload();
        return;
      }
      $('weight').focus();
    },

    // A dose is never shown beside a weight it was not computed for.
    weightEdited() {
      if (screen.showsResult() || document.querySelector('[aria-pressed="true"]')) screen.clear();
    },

    give: doseGiving({ screen, record }),

    // Another tab changed the record: a dose not yet given is warned of
    // what it holds now.
    recordChanged() {
      const shown = screen.shown();
      if (shown.give !== 'ready' || shown.given) return;
      const { notice, ...rest } = shown;
      screen.show({ ...rest, ...record.resultPart(shown.medicine) });
    },

    updateArrived: update.arrived,

    // A tap carried over the reload into a corrected version; one for a
    // medicine this version does not have keeps only its weight.
    answerCarriedTap() {
      const carriedTap = history.state?.tap;
      if (!carriedTap) return;
      const { tap: _, ...state } = history.state;
      history.replaceState(Object.keys(state).length ? state : null, '');
      $('weight').value = String(carriedTap.weight ?? '');
      const button = medicineById(carriedTap.medicine);
      if (button) showDose(Number.parseInt(button.dataset.medicine, 10));
    },
  };
}

// A link with another phone's doses: shown to be added, and its part after
// `#` taken out of the address, so that a reload asks nothing.
function takeSharedLink(record) {
  if (!location.hash.startsWith(shareFragment)) return;
  const text = location.hash;
  history.replaceState(history.state, '', `${location.pathname}${location.search}#record`);
  record.preview(text);
}

// The record's view is brought up to date each time it is shown.
function openView(record, name, options) {
  if (name === 'record') record.show();
  showView(name, options);
}

// The document's events, each to the part that answers it: taps are taken
// by the document, so that a button works as soon as it is painted.
function takeEvents({ calculator, record }) {
  addEventListener('click', (event) => {
    const button = event.target.closest?.('button');
    if (!button) return;
    if (button.dataset.medicine !== undefined) {
      calculator.tapMedicine(button);
    } else if (button.id === 'clear') {
      calculator.clear();
    } else if (button.dataset.answer !== undefined) {
      button.closest('dialog').close(button.dataset.answer);
    } else if (button.dataset.childAnswer !== undefined) {
      button.closest('dialog').close(button.dataset.childAnswer);
    } else if (button.id === 'give') {
      calculator.give();
    } else if (record.click(button)) {
      // The record's own buttons.
    } else if (button.dataset.view === 'welcome') {
      history.pushState(null, '', location.pathname + location.search);
      showView('welcome', { moveFocus: true });
    } else if (button.dataset.view) {
      location.hash = button.dataset.view;
    }
  });
  addEventListener('input', (event) => {
    if (event.target.id === 'weight') calculator.weightEdited();
  });
  addEventListener('change', (event) => {
    if (event.target.id === 'record-child') record.chooseChild(event.target.value);
  });
  // Enter in the weight box calculates nothing, as on the desktop: the
  // parent chooses the medicine. A dose's corrected time is saved.
  addEventListener('submit', (event) => {
    event.preventDefault();
    if (event.target.matches('.entry-correct')) record.correct(event.target);
    else if (event.target.matches('.child-rename')) record.rename(event.target);
    else if (event.target.id === 'paste-form') record.preview($('paste-text').value);
    else if (event.target.id === 'new-child') {
      // A child not named before; a name of blanks names none.
      const name = childName($('child-name').value);
      if (name) event.target.closest('dialog').close(`name:${name}`);
      else $('child-name').focus();
    }
  });
  // The phone's back button returns from a view as it would from a page.
  addEventListener('popstate', () => openView(record, viewFromAddress(), { moveFocus: true }));
  addEventListener('hashchange', () => {
    openView(record, viewFromAddress(), { moveFocus: true });
    takeSharedLink(record);
  });
  // iOS shows a button's :active state only under a touch listener.
  document.addEventListener('touchstart', () => {}, { passive: true });
}

// The service worker (web/sw.js), registered as soon as the page has
// loaded: the files it keeps are fetched beside nothing the first dose
// needs, and the sooner, the less of a first visit a dropped network can
// leave unkept. Where that failed (sw.js, or a file it keeps, did not
// come), it is registered again at the next dose shown (the function given
// back) and whenever the page is shown again, so that a first visit that
// ends with working taps leaves the page working offline. A new version's worker takes
// over at once, and `updateArrived` is told. A returning page, an installed
// app resumed from memory among them, asks for a newer version each time it
// is shown.
function keepOffline(workers, updateArrived) {
  // A first visit's worker taking control is no update; any later change is.
  let controlled = workers.controller !== null;
  workers.addEventListener('controllerchange', () => {
    if (controlled) updateArrived();
    controlled = true;
  });
  let registration = null;
  // A worker whose install failed leaves the registration without one.
  const kept = () => Boolean(registration?.active);
  function register() {
    workers
      .register('sw.js')
      .then((made) => {
        if (!registration && controlled) made.update().catch(() => {});
        registration = made;
      })
      .catch(() => {});
  }
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') return;
    if (kept()) registration.update().catch(() => {});
    else register();
  });
  return () => kept() || register();
}

// `loadWasm` and `loadScript` make the dose module (doseModule above).
function start({ loadWasm, loadScript, serviceWorker = true }) {
  const module = doseModule({ loadWasm, loadScript });
  // Another tab or window changed the record: what is shown of it follows.
  const record = pageRecord(module, () => {
    calculator.recordChanged();
    if (document.documentElement.dataset.view === 'record') record.refreshView();
  });
  const workers = serviceWorker && 'serviceWorker' in navigator ? navigator.serviceWorker : null;
  const doseShown = workers ? keepOffline(workers, () => calculator.updateArrived()) : () => {};
  const calculator = calculatorView({ module, record, doseShown });
  record.open().then(() => whenParsed(record.tellDamage));

  module.ready().then(
    () => {
      // The moment a tap can be answered, for the benchmark (bench/web_startup.mjs).
      performance.mark('dose-ready');
      warmUpWhenIdle(module);
    },
    // Said at once in the banner (doseModule), not only at the first tap.
    () => {},
  );

  const earlyTaps = takeEarlyTaps();
  takeEvents({ calculator, record });

  whenParsed(() => {
    openView(record, viewFromAddress(), { moveFocus: false });
    // A width or text size that changes while a dose is shown fits it anew;
    // the lines' heights are fixed, so fitting them resizes nothing here.
    if (self.ResizeObserver) new ResizeObserver(fitLines).observe($('result'));
    calculator.answerCarriedTap();
    takeSharedLink(record);
    if (workers && !workers.controller) keepPictures();
    // What was tapped before this script ran, answered now, in order.
    for (const button of earlyTaps) button.click();
  });
}
