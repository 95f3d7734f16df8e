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

function viewFromAddress() {
  const name = location.hash.slice(1);
  return name === 'calculator' || name === 'credits' ? name : 'welcome';
}

// The style shows the view that html's data-view names.
function showView(name, { moveFocus }) {
  document.documentElement.dataset.view = name;
  const view = $(name);
  document.title = view.dataset.title;
  if (!moveFocus) return;
  // As the desktop does: the calculator opens with the cursor in the weight
  // box, the credits with the focus on the site; welcome on its heading.
  const target = name === 'calculator' ? $('weight') : name === 'credits' ? view.querySelector('.site') : $('welcome-title');
  target.focus();
}

const medicineButtons = () => document.querySelectorAll('[data-medicine]');
const medicineName = (medicine) => document.querySelector(`[data-medicine="${medicine}"] span`).textContent;

// The chosen medicine's button stays pressed until another is chosen, Ξανά
// is pressed or the weight changes; null chooses none.
function choose(medicine) {
  for (const button of medicineButtons()) {
    const pressed = String(button.dataset.medicine === String(medicine));
    if (button.getAttribute('aria-pressed') !== pressed) button.setAttribute('aria-pressed', pressed);
  }
}

// The result on the screen: { medicine, dose, weight, message, problem },
// each absent when not shown. It is written whole from one object every
// time, so that nothing of an earlier tap can stay beside a new one; what
// the screen already shows is left alone, so that a tap lays out and
// repaints only what it changes.
let shown = {};
const showsResult = () => Object.keys(shown).length > 0;

const resultFields = ['medicine', 'dose', 'weight', 'message', 'problem'];
const sameResult = (one, other) => resultFields.every((field) => one[field] === other[field]);

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
}

function showResult(result) {
  setText($('dose-medicine'), result.medicine === undefined ? '' : medicineName(result.medicine));
  setText($('dose'), result.dose ?? '');
  setHidden($('dose').closest('.fit-line'), result.dose === undefined);
  const weightRead = $('weight-read');
  setText(weightRead, result.weight === undefined ? '' : weightRead.dataset.pattern.replace('{weight}', result.weight));
  setHidden(weightRead.closest('.fit-line'), result.weight === undefined);
  setText($('problem'), result.problem ?? '');
  setHidden($('problem'), result.problem === undefined);
  setText($('message'), result.message ?? '');
  shown = result;
}

// What screen readers hear of a result. The same words twice in a row are
// announced again: the region's text must change for a screen reader to speak.
function announce(spoken) {
  const region = $('announcement');
  region.textContent = spoken && spoken + (region.textContent === spoken ? '\u00a0' : '');
}

function speak(result, previousMessage) {
  const name = medicineName(result.medicine);
  if (result.problem) return `${name}: ${result.problem}`;
  let spoken = `${$('dose-heading').textContent} ${name}: ${result.dose} ${$('unit').textContent} ${$('weight-read').textContent}`;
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
const problemText = (reason) => $('problem').dataset[reason];

function showPageProblem(reason) {
  const banner = $('page-problem');
  if (!banner) return;
  banner.textContent = reason ? problemText(reason) : '';
  banner.hidden = !reason;
}

// `loadWasm` gives a promise of the compiled dose module; it is called again
// after a failed load, so that a tap once the network is back still works.
function start({ loadWasm, serviceWorker = true }) {
  document.documentElement.dataset.view = viewFromAddress();
  const hasWebAssembly = typeof WebAssembly === 'object';

  // A tap before the module is ready waits for it; after, it is answered at
  // once. A module that failed in a call is made anew from the compiled
  // wasm, which is fetched again only when it failed to load.
  let compute = null;
  let compiled = null;
  let instance = null;
  function dose() {
    if (!hasWebAssembly) return Promise.reject(new Error('no WebAssembly'));
    if (!instance) {
      if (!compiled) {
        const attempt = (compiled = Promise.resolve().then(loadWasm));
        attempt.catch(() => compiled === attempt && (compiled = null));
      }
      const attempt = (instance = compiled
        .then((wasm) => createDoseModule({ wasm }))
        .then((module) => (compute = module.computeDose)));
      attempt.then(
        () => showPageProblem(null),
        () => instance === attempt && (instance = null),
      );
    }
    return instance;
  }
  function dropModule() {
    compute = null;
    instance = null;
  }
  const unavailable = () => (hasWebAssembly ? 'notLoaded' : 'noWebAssembly');

  dose().then(
    () => {
      // The moment a tap can be answered, for the benchmark (bench/web_startup.mjs).
      performance.mark('dose-ready');
      // A module's first call and a language's first number format are slow
      // (compiling, loading the language's data): one dose whose result is
      // dropped spares the parent's first tap. It waits until the loaded page
      // has been painted and is idle, so as not to hold back that paint.
      const warmUp = () =>
        (self.requestIdleCallback ?? setTimeout)(() => {
          try {
            compute?.(0, '1', decimalSeparator());
          } catch {
            dropModule();
          }
        });
      const afterNextPaint = () => requestAnimationFrame(() => setTimeout(warmUp));
      if (document.readyState === 'complete') afterNextPaint();
      else addEventListener('load', afterNextPaint, { once: true });
    },
    // Said at once, not only at the first tap.
    () => whenParsed(() => showPageProblem(unavailable())),
  );

  // A corrected version reaches the page as a new service worker (below).
  // It is shown at once where nothing is on the screen; otherwise the next
  // tap reloads into it and is answered there, so that no dose is computed
  // by a rule known to be replaced.
  let updatePending = false;
  const idle = () => !$('weight')?.value && !showsResult();
  function updateReady() {
    if (idle()) location.reload();
    else updatePending = true;
  }
  function reloadWithTap(tap) {
    history.replaceState({ ...history.state, tap }, '');
    location.reload();
  }

  // Each tap's result is shown only if no later tap (or Ξανά, or an edit of
  // the weight) came first.
  let tapCount = 0;
  function showDose(medicine) {
    if (updatePending) {
      reloadWithTap({ medicine, weight: $('weight').value });
      return;
    }
    const tap = ++tapCount;
    const previous = shown;
    choose(medicine);
    // The answer, on the screen and to screen readers. The same answer again
    // comes in with a short fade, so that the tap is seen to be answered; a
    // new one changes on the screen by itself, and a fade would only cost
    // the phone a layer of its own for every tap.
    const present = (result) => {
      showResult(result);
      announce(speak(result, previous.message));
      if (sameResult(result, previous)) {
        $('result').animate?.([{ opacity: 0.25 }, { opacity: 1 }], { duration: 250, easing: 'ease-out' });
      }
    };
    const report = (reason) => present({ medicine, problem: problemText(reason) });
    const answer = (call) => {
      if (tap !== tapCount) return;
      let result;
      try {
        result = call(medicine, $('weight').value, decimalSeparator());
      } catch (error) {
        // Memory that could not grow leaves the module whole; anything else
        // may not have.
        if (error?.reason !== 'outOfMemory') dropModule();
        report(error?.reason === 'outOfMemory' ? 'tooLong' : 'failed');
        return;
      }
      const shownResult = result.overflow
        ? { medicine, problem: result.overflow }
        : { medicine, dose: result.dose, weight: result.weight, ...(result.message && { message: result.message }) };
      present(shownResult);
      // At the next frame, which lays the page out anyway: asked for here, the
      // measures would lay it out a second time for every tap.
      requestAnimationFrame(() => {
        fitLines();
        $('result').scrollIntoView({ block: 'nearest' });
      });
    };
    // An answer at once replaces the result whole in this same task; one
    // that must wait for the module empties it first, so that nothing of an
    // earlier tap is shown while this one waits.
    if (compute) answer(compute);
    else {
      showResult({});
      dose().then(answer, () => tap === tapCount && report(unavailable()));
    }
  }

  function clearResult() {
    ++tapCount;
    choose(null);
    showResult({});
    announce('');
  }

  function clear() {
    $('weight').value = '';
    clearResult();
    if (updatePending) {
      location.reload();
      return;
    }
    $('weight').focus();
  }

  addEventListener('click', (event) => {
    const button = event.target.closest?.('button');
    if (!button) return;
    if (button.dataset.medicine !== undefined) {
      showDose(Number.parseInt(button.dataset.medicine, 10));
    } else if (button.id === 'clear') {
      clear();
    } else if (button.dataset.view === 'welcome') {
      history.pushState(null, '', location.pathname + location.search);
      showView('welcome', { moveFocus: true });
    } else if (button.dataset.view) {
      location.hash = button.dataset.view;
    }
  });
  // A dose is never shown beside a weight it was not computed for.
  addEventListener('input', (event) => {
    if (event.target.id === 'weight' && (showsResult() || document.querySelector('[aria-pressed="true"]'))) clearResult();
  });
  // Enter in the weight box calculates nothing, as on the desktop: the
  // parent chooses the medicine.
  addEventListener('submit', (event) => event.preventDefault());
  // The phone's back button returns from a view as it would from a page.
  addEventListener('popstate', () => showView(viewFromAddress(), { moveFocus: true }));
  addEventListener('hashchange', () => showView(viewFromAddress(), { moveFocus: true }));
  // iOS shows a button's :active state only under a touch listener.
  document.addEventListener('touchstart', () => {}, { passive: true });

  function whenParsed(action) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', action, { once: true });
    else action();
  }
  whenParsed(() => {
    showView(viewFromAddress(), { moveFocus: false });
    if (!hasWebAssembly) showPageProblem('noWebAssembly');
    // A width or text size that changes while a dose is shown fits it anew;
    // the lines' heights are fixed, so fitting them resizes nothing here.
    if (self.ResizeObserver) new ResizeObserver(fitLines).observe($('result'));
    // A tap carried over the reload into a corrected version.
    const tap = history.state?.tap;
    if (tap) {
      const { tap: _, ...state } = history.state;
      history.replaceState(Object.keys(state).length ? state : null, '');
      $('weight').value = tap.weight;
      showDose(tap.medicine);
    }
  });

  if (serviceWorker && 'serviceWorker' in navigator) {
    const workers = navigator.serviceWorker;
    // A first visit's worker taking control is no update; any later change is.
    let controlled = workers.controller !== null;
    workers.addEventListener('controllerchange', () => {
      if (controlled) updateReady();
      controlled = true;
    });
    // After the page has loaded: keeping the files for later must not slow
    // this first visit. A returning page, an installed app resumed from
    // memory among them, asks for a newer version each time it is shown.
    addEventListener('load', () => {
      workers
        .register('sw.js')
        .then((registration) => {
          const check = () => registration.update().catch(() => {});
          if (controlled) check();
          document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && check());
        })
        .catch(() => {});
    });
  }
}
