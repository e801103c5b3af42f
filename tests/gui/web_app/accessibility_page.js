/* global axe */
// Going to a side bar entry and opening a dialog by its button.
const closeDialogs = () => { for (const d of document.querySelectorAll('dialog[open]')) d.close(); };
const section = async (label) => {
  closeDialogs();
  await until(() => !document.querySelector('dialog[open]'), 'the dialogs to close');
  // A side bar entry may carry a count after its name.
  const entry = [...document.querySelectorAll('nav.sidebar button')].find((b) => text(b).startsWith(label));
  if (!entry) throw new Error('no side bar entry ' + label);
  entry.click();
  await until(() => document.querySelector('#view h1'), 'the screen ' + label);
};
const dialogFrom = async (label) => {
  buttonNamed(document.getElementById('view'), label).click();
  await until(openDialog, 'the dialog of ' + label);
};

// Where the page is taken before each check: a screen, or a dialog opened on one.
const onScreen = (label, button) => async () => {
  await section(label);
  if (button) await dialogFrom(button);
};
const onTheFirstAnimalsCard = async () => {
  await section('Register');
  await registerReady();
  registerRows()[0].click();
  await until(() => document.querySelector('#view table.records'), 'the card');
};
const scenes = {
  'Today': onScreen('Today'),
  'Falls due': async () => {
    await section('Today');
    window.__kvApp.show('due');
    await until(() => text(document.querySelector('#view h1')) !== 'Today', 'falls due');
  },
  'Register': onScreen('Register'),
  'Add an animal': onScreen('Register', 'Add an animal…'),
  'Add several': onScreen('Register', 'Add several…'),
  'Add a record': onScreen('Register', 'Add a record…'),
  'Animal card': onTheFirstAnimalsCard,
  'Edit an animal': async () => {
    await onTheFirstAnimalsCard();
    await dialogFrom('Edit…');
  },
  'Batches': onScreen('Batches'),
  'Add a batch': onScreen('Batches', 'Add a batch…'),
  'A batch\'s record': onScreen('Batches', 'Add a record…'),
  'A batch\'s card': async () => {
    await section('Batches');
    document.querySelector('#view .batches-table td button.link').click();
    await until(openDialog, 'the batch card');
  },
  'In withdrawal': onScreen('In withdrawal'),
  'Milk at a milking': onScreen('Milk at a milking'),
  'Eggs on a day': onScreen('Eggs on a day'),
  'Milk clear as the vet directs': async () => {
    await section('Register');
    const m = await import('/js/ui/milk_release_form.js');
    const app = window.__kvApp;
    m.openMilkReleaseForm(app, app.farm.doc.records.find((r) => r.type === 'treatment'));
    await until(openDialog, 'the milk clear form');
  },
  'Medicine book': onScreen('Medicine book'),
  'Record a treatment': onScreen('Medicine book', 'Record a treatment…'),
  'Records': onScreen('Records'),
  'Weights': onScreen('Weights'),
  'Weigh a group': onScreen('Weights', 'Weigh a group…'),
  'Medicines': onScreen('Medicines'),
  'Add a medicine': onScreen('Medicines', 'Add a medicine…'),
  'Medicine cabinet': onScreen('Medicine cabinet'),
  'Add a purchase': onScreen('Medicine cabinet', 'Add a purchase…'),
  'Reports': onScreen('Reports'),
  'Places and groups': onScreen('Places and groups'),
  'Add a place': onScreen('Places and groups', 'Add a place…'),
  'Farm and back-ups': onScreen('Farm and back-ups'),
  'First start': async () => {
    await section('Today');
    const m = await import('/js/ui/farm_settings.js');
    m.openFirstStart(window.__kvApp);
    await until(openDialog, 'the first start');
  },
};

function sceneNames() {
  return Object.keys(scenes);
}

async function showScene(name) {
  await scenes[name]();
  return true;
}

// Run in axe's own world, where the page's scripts are not. The probe: axe runs to its end and
// sees the page (its scripts' objects are not there, the document is).
async function probeTheAxeWorld() {
  const r = await axe.run(document, { runOnly: ['document-title'] });
  return { ran: r.passes.length + r.violations.length, app: typeof window.__kvApp, title: document.title };
}

// Runs axe over the open dialog, or else the whole page, and keeps what must not be there.
async function checkWithAxe() {
  const dialog = [...document.querySelectorAll('dialog[open]')].pop();
  const result = await axe.run(dialog || document, { resultTypes: ['violations'] });
  return result.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical' || v.id === 'empty-table-header')
    .map((v) => ({ rule: v.id, impact: v.impact, help: v.help,
                   where: v.nodes.slice(0, 3).map((n) => n.target.join(' ') + ': ' + n.failureSummary) }));
}

// On each list an inspector asks for, the columns that say which animal it is and whether it is
// in withdrawal must show whole, and the list must end within the window.
async function findCutColumns() {
  await new Promise((r) => setTimeout(r, 300));
  const whole = new Set(['Official tag', 'EID', 'Status', 'Animal', 'Date', 'Meat clear on', 'Milk clear on',
                         'Meat clear', 'Milk clear', 'Meat clear from', 'Milk clear from', 'Eggs clear from']);
  const shown = (el) => el.getClientRects().length > 0;
  const problems = [];
  for (const label of ['Register', 'In withdrawal', 'Medicine book']) {
    await section(label);
    const grid = await until(() => document.querySelector('#view [role=grid]'), 'the list of ' + label);
    await until(() => grid.querySelector('.vrow'), 'the rows of ' + label);
    const heads = [...grid.querySelectorAll('.grid-head .cell')].filter(shown)
      .map((c) => text(c).replace(/[▲▼]/g, '').trim());
    const right = grid.getBoundingClientRect().right;
    if (right > document.documentElement.clientWidth + 1) {
      problems.push(`${label}: the list ends off the window (${right})`);
    }
    for (const row of grid.querySelectorAll('.vrow')) {
      [...row.querySelectorAll('.cell')].filter(shown).forEach((cell, i) => {
        if (whole.has(heads[i]) && cell.scrollWidth > cell.clientWidth + 1) {
          problems.push(`${label}: ${heads[i]} "${text(cell)}" is cut (${cell.clientWidth} of ${cell.scrollWidth})`);
        }
      });
    }
  }
  return problems;
}

// The Tab stops of the open dialog, or else of the page, in document order.
const tabStops = () => {
  const scope = [...document.querySelectorAll('dialog[open]')].pop() || document.body;
  const stops = [...scope.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')]
    .filter((el) => !el.disabled && el.tabIndex >= 0 && el.type !== 'hidden' && el.getClientRects().length > 0);
  return { scope, stops };
};

// Where the keyboard is, in words a failure can show, and the ends of the Tab order.
function whereTheFocusIs() {
  const { scope, stops } = tabStops();
  const name = (el) => (el
    ? (el.id ? '#' + el.id : '') + el.tagName + ' ' + (text(el) || el.getAttribute('aria-label') || '')
    : 'nothing');
  const active = document.activeElement;
  return { focused: name(active), inPage: document.hasFocus(), first: name(stops[0]),
           last: name(stops[stops.length - 1]),
           inDialog: scope !== document.body && scope.contains(active) && active !== scope };
}

function focusTheLastTabStop() {
  const { stops } = tabStops();
  stops[stops.length - 1].focus();
  return document.hasFocus();
}

async function openTheCardOfAnAnimalWithNoRecords() {
  await registerReady();
  registerRows().find((r) => text(r).includes('UK 123450 600007')).click();
  await until(() => text(document.querySelector('#view h1')).includes('600007'), 'the card');
  return true;
}

async function openTheEditForm() {
  window.__opener = buttonNamed(document.getElementById('view'), 'Edit…');
  window.__opener.focus();
  window.__opener.click();
  await until(openDialog, 'the form');
  return true;
}

async function isTheKeyboardBackOnTheOpener() {
  await until(() => !openDialog(), 'the form to close');
  return document.activeElement === window.__opener;
}

async function saveTheEditFormAndFindTheKeyboard() {
  window.__opener.click();
  const dialog = await until(openDialog, 'the form');
  type(byLabel(dialog, 'Name'), 'Primrose');
  dialog.querySelector('button[type=submit]').click();
  await until(() => !openDialog() && text(document.querySelector('#view h1')), 'the card drawn anew');
  await until(() => document.activeElement !== document.body, 'the keyboard back');
  const active = document.activeElement;
  return { redrawn: !window.__opener.isConnected, twin: text(active),
           inView: document.getElementById('view').contains(active) };
}
