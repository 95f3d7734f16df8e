// SPDX-License-Identifier: GPL-3.0-or-later
// The page: three views of one document, and the calculator's taps. Every
// number on it comes from the dose module; this file only moves text.
import { loadDose } from './dose.js';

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

function showView(name, { moveFocus }) {
  for (const view of document.querySelectorAll('.view')) view.hidden = view.id !== name;
  const view = $(name);
  document.title = view.dataset.title;
  document.body.dataset.view = name;
  if (!moveFocus) return;
  // As the desktop does: the calculator opens with the cursor in the weight
  // box, the credits with the focus on the site; welcome on its heading.
  const target = name === 'calculator' ? $('weight') : name === 'credits' ? view.querySelector('.site') : $('welcome-title');
  target.focus();
}

export function start({ wasmBinary, serviceWorker = true } = {}) {
  // Loading starts at once, so that the module is ready by the first tap;
  // a tap before that waits for it.
  const dose = loadDose(wasmBinary ? { wasmBinary } : {});
  // The moment a tap can be answered, for the benchmark (bench/web_startup.mjs).
  dose.then(() => performance.mark('dose-ready'));

  const weight = $('weight');
  const doseText = $('dose');
  const unit = $('unit');
  const weightRead = $('weight-read');
  const message = $('message');
  const announcement = $('announcement');
  const heading = $('dose-heading').textContent;
  let tapCount = 0;

  // Each tap's result is shown only if no later tap came first.
  async function showDose(medicine) {
    const tap = ++tapCount;
    const compute = await dose;
    if (tap !== tapCount) return;
    const result = compute(medicine, weight.value, decimalSeparator());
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
      spoken = `${heading} ${result.dose} ${unit.textContent} ${weightRead.textContent}`;
      // As on the desktop, the message is spoken only when it is new.
      if (message.textContent !== shownMessage) spoken += `. ${message.textContent}`;
    }
    // The same words twice in a row are announced again: the region's text
    // must change for a screen reader to speak.
    announcement.textContent = spoken + (announcement.textContent === spoken ? '\u00a0' : '');
    doseText.closest('.result').scrollIntoView({ block: 'nearest' });
  }

  function clear() {
    ++tapCount;
    weight.value = '';
    doseText.textContent = '';
    doseText.classList.remove('overflow');
    unit.hidden = true;
    weightRead.textContent = '';
    message.textContent = '';
    announcement.textContent = '';
    weight.focus();
  }

  for (const button of document.querySelectorAll('[data-medicine]')) {
    const medicine = Number.parseInt(button.dataset.medicine, 10);
    button.addEventListener('click', () => showDose(medicine));
  }
  $('clear').addEventListener('click', clear);
  // Enter in the weight box calculates nothing, as on the desktop: the
  // parent chooses the medicine.
  $('weight-form').addEventListener('submit', (event) => event.preventDefault());

  for (const button of document.querySelectorAll('[data-view]')) {
    button.addEventListener('click', () => {
      const name = button.dataset.view;
      if (name === 'welcome') {
        history.pushState(null, '', location.pathname + location.search);
        showView('welcome', { moveFocus: true });
      } else {
        location.hash = name;
      }
    });
  }
  // The phone's back button returns from a view as it would from a page.
  addEventListener('popstate', () => showView(viewFromAddress(), { moveFocus: true }));
  addEventListener('hashchange', () => showView(viewFromAddress(), { moveFocus: true }));
  showView(viewFromAddress(), { moveFocus: false });

  if (serviceWorker && 'serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js');
  }
}
