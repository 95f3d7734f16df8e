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
// so each language's separator is kept.
const separators = new Map();
function decimalSeparator() {
  const language = navigator.language;
  if (!separators.has(language)) {
    const parts = new Intl.NumberFormat(language).formatToParts(1.5);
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

// Writes a result of the dose module into the calculator; only writes, but
// for the scroll at the end.
function writeDose(result) {
  const doseText = $('dose');
  const unit = $('unit');
  const weightRead = $('weight-read');
  const message = $('message');
  const announcement = $('announcement');
  const shownMessage = message.textContent;
  let spoken;
  if (result.overflow) {
    doseText.textContent = result.overflow;
    doseText.classList.add('overflow');
    unit.hidden = true;
    weightRead.textContent = '';
    spoken = result.overflow;
  } else {
    doseText.textContent = result.dose;
    doseText.classList.remove('overflow');
    unit.hidden = false;
    weightRead.textContent = weightRead.dataset.pattern.replace('{weight}', result.weight);
    // Algofren's rule leaves the message as it is.
    if (result.message) message.textContent = result.message;
    spoken = `${$('dose-heading').textContent} ${result.dose} ${unit.textContent} ${weightRead.textContent}`;
    // As on the desktop, the message is spoken only when it is new.
    if (message.textContent !== shownMessage) spoken += `. ${message.textContent}`;
  }
  // The same words twice in a row are announced again: the region's text
  // must change for a screen reader to speak.
  announcement.textContent = spoken + (announcement.textContent === spoken ? '\u00a0' : '');
  // At the next frame, which lays the page out anyway: asked for here, the
  // scroll would lay it out a second time for every tap.
  requestAnimationFrame(() => doseText.closest('.result').scrollIntoView({ block: 'nearest' }));
}

function clear() {
  $('weight').value = '';
  $('dose').textContent = '';
  $('dose').classList.remove('overflow');
  $('unit').hidden = true;
  $('weight-read').textContent = '';
  $('message').textContent = '';
  $('announcement').textContent = '';
  $('weight').focus();
}

// `wasm` is a promise of the compiled dose module.
function start({ wasm, serviceWorker = true }) {
  document.documentElement.dataset.view = viewFromAddress();

  // A tap before the module is ready waits for it; after, it is answered at once.
  let compute = null;
  const dose = wasm
    .then((compiled) => createDoseModule({ wasm: compiled }))
    .then((module) => (compute = module.computeDose));
  dose.then(() => {
    // The moment a tap can be answered, for the benchmark (bench/web_startup.mjs).
    performance.mark('dose-ready');
    // A module's first call and a language's first number format are slow
    // (compiling, loading the language's data): one dose whose result is
    // dropped spares the parent's first tap. It waits until the loaded page
    // has been painted and is idle, so as not to hold back that paint.
    const warmUp = () => (self.requestIdleCallback ?? setTimeout)(() => compute(0, '1', decimalSeparator()));
    const afterNextPaint = () => requestAnimationFrame(() => setTimeout(warmUp));
    if (document.readyState === 'complete') afterNextPaint();
    else addEventListener('load', afterNextPaint, { once: true });
  });

  // Each tap's result is shown only if no later tap (or Ξανά) came first.
  let tapCount = 0;
  function showDose(medicine) {
    const tap = ++tapCount;
    const answer = () => writeDose(compute(medicine, $('weight').value, decimalSeparator()));
    if (compute) answer();
    else dose.then(() => tap === tapCount && answer());
  }

  addEventListener('click', (event) => {
    const button = event.target.closest?.('button');
    if (!button) return;
    if (button.dataset.medicine !== undefined) {
      showDose(Number.parseInt(button.dataset.medicine, 10));
    } else if (button.id === 'clear') {
      ++tapCount;
      clear();
    } else if (button.dataset.view === 'welcome') {
      history.pushState(null, '', location.pathname + location.search);
      showView('welcome', { moveFocus: true });
    } else if (button.dataset.view) {
      location.hash = button.dataset.view;
    }
  });
  // Enter in the weight box calculates nothing, as on the desktop: the
  // parent chooses the medicine.
  addEventListener('submit', (event) => event.preventDefault());
  // The phone's back button returns from a view as it would from a page.
  addEventListener('popstate', () => showView(viewFromAddress(), { moveFocus: true }));
  addEventListener('hashchange', () => showView(viewFromAddress(), { moveFocus: true }));
  document.addEventListener('DOMContentLoaded', () => showView(viewFromAddress(), { moveFocus: false }));

  // After the page has loaded: keeping the files for later must not slow
  // this first visit.
  if (serviceWorker && 'serviceWorker' in navigator) {
    addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
  }
}
