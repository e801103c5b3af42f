async function catchTheSavedFiles() {
  await until(() => document.getElementById('global-search') && document.querySelector('#view h1'),
    'the page');
  const handler = window.webkit.messageHandlers.orvaneNative;
  const original = handler.postMessage.bind(handler);
  window.__saved = [];
  handler.postMessage = (m) => (m.action === 'save'
    ? (window.__saved.push(m), Promise.resolve({ cancelled: true })) : original(m));
  return 'ready';
}

// The screens as the farmer leaves them to print: each resolves to 'reached'.
async function goTo(entry, heading) {
  // An entry's button may carry a count after its name.
  [...document.querySelectorAll('nav.sidebar button')].find((b) => b.firstChild.textContent === entry).click();
  await until(() => text(document.querySelector('#view h1')) === heading, 'the screen ' + heading);
  return 'reached';
}

async function openReport(label, title) {
  await goTo('Reports', 'Reports');
  choose(document.getElementById('report-kind'), label);
  await until(() => text(document.querySelector('.report-output h2')) === title, 'the report');
  return 'reached';
}

async function openTheLineOfTwoAnimals() {
  await goTo('Today', 'Today');
  buttonNamed(document.getElementById('view'), '2 animals').click();
  await until(() => text(document.querySelector('#view .count')).startsWith('2 animals'), 'the line');
  return 'reached';
}

async function openBesssCard() {
  await goTo('Register', 'Register');
  registerRows().find((r) => text(r).includes('Bess')).click();
  await until(() => [...document.querySelectorAll('#view button')].some((b) => text(b) === 'Print card'), 'the card');
  return 'reached';
}

async function filterTheBook(from) {
  await goTo('Medicine book', 'Medicine book');
  type(document.querySelector('input[aria-label="From"]'), from);
  type(document.querySelector('input[aria-label="Animal, medicine or batch"]'), 'oxy');
  await until(() => text(document.querySelector('#view .count')) === '2 treatments', 'the filter');
  return 'reached';
}

async function openTheMovementsReport(from, to, shownFrom) {
  await openReport('Movements and changes over a period', 'Movements and changes');
  choose(document.getElementById('report-period'), 'Chosen dates…');
  type(document.querySelector('input[aria-label="From"]'), from);
  type(document.querySelector('input[aria-label="To"]'), to);
  await until(() => text(document.querySelector('.report-output .subtitle')).startsWith(shownFrom), 'the period');
  return 'reached';
}

function pressTheScreensButton(name) {
  buttonNamed(document.getElementById('view'), name).click();
  return 'asked';
}

// Presses the screen's export button and resolves to the file it saved, as JSON.
async function exportTheScreen(button) {
  const before = window.__saved.length;
  buttonNamed(document.getElementById('view'), button).click();
  await until(() => window.__saved.length > before, 'the export');
  return JSON.stringify(window.__saved[window.__saved.length - 1]);
}
