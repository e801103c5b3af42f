async function addAnAnimalAndATreatment() {
  await registerReady();
  buttonNamed(document, 'Medicines').click();
  buttonNamed(await until(() => document.querySelector('#view .toolbar'), 'the medicines'), 'Add a medicine…').click();
  // The label's row for sheep: meat 28 days, milk 7 days.
  const medicineForm = await until(openDialog, 'the medicine form');
  choose(medicineForm.querySelector('[aria-label="Species on the label"]'), 'Sheep');
  type(medicineForm.querySelector('[name=meatAmount]'), '28');
  type(medicineForm.querySelector('[name=milkAmount]'), '7');
  choose(medicineForm.querySelector('[name=milkUnit]'), 'days');
  await submitDialog([['Name', 'Ivomec']], 'Save');

  buttonNamed(document, 'Register').click();
  await registerReady();
  buttonNamed(document, 'Add an animal…').click();
  await submitDialog([['Official tag', 'UK 0713393 00045'], ['Name', 'Bramble'], ['Species', 'Sheep'],
    ['Sex', 'Female']],
                     'Add to register');

  // The new animal's card opens; a treatment is recorded from it.
  const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'),
    "the animal's card");
  type(addRecord, 'treatment');
  const dialog = await until(openDialog, 'the record form');
  const meatDays = byLabel(dialog, 'Meat withdrawal');
  choose(byLabel(dialog, 'Medicine'), 'Ivomec');
  const copied = meatDays.value;
  await submitDialog([['Date', '2026-03-02'], ['Batch number', 'B-4471'], ['Dose', '5'], ['Given by', 'Ffion Lloyd']],
    'Record');
  const flushed = await window.kvFlushNow();
  return { copied, flushed, status: text(document.getElementById('save-status')),
           card: text(document.querySelector('#view table.records')) };
}

async function findTheAnimalAndItsTreatment() {
  await registerReady();
  type(document.getElementById('global-search'), 'uk071339300045');
  await until(() => registerRows().length === 1, 'one row for the tag');
  const row = text(registerRows()[0]);
  registerRows()[0].querySelector('.cell:not(.sel)').click();
  const card = await until(() => document.querySelector('#view table.records'), "Bramble's records");
  // The tag is still taken, however it is spaced.
  buttonNamed(document, 'Register').click();
  await registerReady();
  buttonNamed(document, 'Add an animal…').click();
  const refused = await submitDialog([['Official tag', 'UK071339300045'], ['Species', 'Sheep']], 'Add to register')
    .then(() => 'accepted', (e) => e.message);
  return { row, card: text(card), refused };
}

// Adds an animal through the screens and waits until its save is answered.
async function addAnAnimal(tag) {
  await registerReady();
  buttonNamed(document, 'Add an animal…').click();
  await submitDialog([['Official tag', tag], ['Species', 'Sheep']], 'Add to register');
  return await window.kvFlushNow();
}

async function countTheRegisterRows() {
  await registerReady();
  return registerRows().length;
}

// Restores from a file of `content` chosen as `name`, every question answered yes.
async function restoreFromAFile(content, name) {
  await registerReady();
  const asked = [];
  window.confirm = (question) => {
    asked.push(question);
    return true;
  };
  const alerts = [];
  window.alert = (message) => alerts.push(message);
  await window.__kvApp.restoreFrom(new File([content], name));
  return { alerts, asked, rows: registerRows().length };
}

async function restoreTheChosenSnapshotOverABrokenScreen() {
  await registerReady();
  const app = window.__kvApp;
  const nav = document.querySelector('nav.sidebar');
  app.farm.saveAnimal({ officialTag: 'UK 0713393 00013', name: 'Daisy', species: 'Sheep', sex: 'female' });
  await window.kvFlushNow();
  buttonNamed(nav, 'Medicines').click();
  Object.defineProperty(app.farm.doc.animals[1], 'name', { get() { throw new Error('forced failure'); } });
  buttonNamed(nav, 'Register').click();
  const failure = await until(() => document.querySelector('#view .screen-failure'), 'the failure screen');
  const shown = text(failure);
  buttonNamed(nav, 'Medicines').click();
  const otherScreen = text(document.querySelector('#view h1, #view h2'));
  buttonNamed(nav, 'Register').click();
  await until(() => document.querySelector('#view .screen-failure'), 'the failure screen again');
  window.confirm = () => true;
  buttonNamed(document.querySelector('#view'), 'Restore a safety snapshot…').click();
  const listButtons = () => [...document.querySelectorAll('#view .snapshot-list button')];
  const listed = await until(() => listButtons().length && listButtons(), 'the list of snapshots');
  const names = listed.map(text);
  listed[0].click();
  await until(() => registerRows().length === 1 && !document.querySelector('#view .screen-failure'),
    'the restored register');
  return { shown, otherScreen, names, rows: registerRows().map(text) };
}

async function restoreAListedSnapshotOverARefusedDocument() {
  const screen = await until(() => document.querySelector('#view .recovery'), 'the recovery screen');
  const reason = text(screen.querySelector('.notice'));
  window.confirm = () => true;
  buttonNamed(screen, 'Restore a safety snapshot…').click();
  const listButtons = () => [...document.querySelectorAll('#view .snapshot-list button')];
  const listed = await until(() => listButtons().length && listButtons(), 'the list of snapshots');
  listed[0].click();
  await until(() => registerRows().length === 2, 'the restored register');
  return { reason, names: registerRows().map(text).join(' ') };
}

async function chooseSoldAsTheStatus() {
  await registerReady();
  window.__kvApp.show('animal', { animalId: 'a_one' });
  buttonNamed(await until(() => document.querySelector('#view .toolbar'), "Heather's card"), 'Edit…').click();
  await submitDialog([['Status', 'Sold…']], 'Save changes');
  const sale = await until(() => openDialog() && openDialog().querySelector('[name=buyer]') && openDialog(),
    'the sale form');
  const chosen = text(sale.querySelector('.chip'));
  type(byLabel(sale, 'Date'), '');
  buttonNamed(sale, 'Record').click();
  const refused = await until(() => text(sale.querySelector('.form-errors')), 'the date to be asked for');
  type(byLabel(sale, 'Date'), '01.02.2099');
  const understood = text(sale.querySelector('.date-echo'));
  // Today, typed the farmer's way round.
  type(byLabel(sale, 'Date'), window.__kvApp.farm.today.split('-').reverse().join('/'));
  type(byLabel(sale, 'Buyer'), 'Welshpool mart');
  buttonNamed(sale, 'Record').click();
  const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the withdrawal question');
  const question = { title: text(ask.querySelector('h2')), focused: text(document.activeElement) };
  buttonNamed(ask, 'Go back, record nothing').click();
  await until(() => !ask.isConnected, 'the question to close');
  const stillOpen = sale.isConnected;
  buttonNamed(sale, 'Record').click();
  const again = await until(() => document.querySelector('dialog.ask[open]'), 'the question again');
  buttonNamed(again, 'Record the sale anyway').click();
  await until(() => !sale.isConnected, 'the sale form to close');
  return { chosen, refused, understood, question, stillOpen, flushed: await window.kvFlushNow() };
}

async function sellASelectedAnimal() {
  await registerReady();
  const heather = () => registerRows().find((r) => text(r).includes('Heather'));
  heather().querySelector('input[type=checkbox]').click();
  const selected = text(buttonNamed(document, 'Record for 1 selected…'));
  buttonNamed(document, 'Record for 1 selected…').click();
  const form = await until(openDialog, 'the record form');
  choose(byLabel(form, 'Record'), 'Sale');
  buttonNamed(form, 'Record').click();
  const withdrawal = await until(() => document.querySelector('dialog.ask[open]'), 'the withdrawal question');
  buttonNamed(withdrawal, 'Record the sale anyway').click();
  await until(() => !form.isConnected, 'the sale to be recorded');
  await until(() => !heather(), 'Heather to leave the list');
  const after = [...document.querySelectorAll('#view .toolbar .actions button')].filter((b) => !b.hidden).map(text);

  window.__kvApp.show('animal', { animalId: 'a_one' });
  const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'),
    "Heather's card");
  type(addRecord, 'weight');
  const weight = await until(openDialog, 'the weight form');
  type(byLabel(weight, 'Weight (kg)'), '61');
  buttonNamed(weight, 'Record').click();
  const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the question');
  const question = text(ask);
  buttonNamed(ask, 'Go back, record nothing').click();
  await until(() => !ask.isConnected, 'the question to close');
  buttonNamed(weight, 'Cancel').click();
  await window.kvFlushNow();
  return { selected, after, question };
}

async function typeDatesTheFarmersWay() {
  await registerReady();
  const add = async (fields) => {
    buttonNamed(document, 'Register').click();
    await registerReady();
    buttonNamed(document, 'Add an animal…').click();
    return submitDialog(fields, 'Add to register').then(() => 'added', (e) => e.message);
  };
  const results = [
    await add([['Official tag', 'UK0 123456 00001'], ['Species', 'Sheep'], ['Sex', 'Female'],
      ['Birth date', '14032019']]),
    await add([['Official tag', 'UK0 123456 00002'], ['Species', 'Sheep'], ['Sex', 'Male'],
      ['Birth date', '01/06/2020']]),
    await add([['Official tag', 'UK0 123456 00003'], ['Species', 'Sheep'], ['Birth date', '14.3.19']]),
    await add([['Official tag', 'UK0 123456 00004'], ['Species', 'Sheep'], ['Birth date', '31/02/2019']]),
  ];
  const dialog = openDialog();
  const fieldsInTabOrder = [...dialog.querySelectorAll('input, select, textarea')]
    .filter((el) => el.offsetParent && el.tabIndex >= 0).map((el) => el.name);
  buttonNamed(dialog, 'Cancel').click();
  await window.kvFlushNow();
  return { results, dateBoxes: fieldsInTabOrder.filter((n) => n === 'birthDate').length };
}

async function weighAGroupOnATypedDate() {
  await registerReady();
  buttonNamed(document.querySelector('nav.sidebar'), 'Weights').click();
  await until(() => text(document.querySelector('#view h1')) === 'Weights', 'the weights screen');
  const weigh = async (day) => {
    buttonNamed(document, 'Weigh a group…').click();
    return submitDialog([['Date', day], ['The scale\'s list', '72 68,5']], 'Record weights')
      .then(() => 'recorded', (e) => e.message);
  };
  const refused = await weigh('31/02/2026');
  const dialog = openDialog();
  const dateBoxes = [...dialog.querySelectorAll('input')].filter((el) => el.name === 'date').map((el) => el.type);
  buttonNamed(dialog, 'Cancel').click();
  await until(() => !openDialog(), 'the dialog to close');
  const recorded = await weigh('01062026');
  await window.kvFlushNow();
  return { refused, dateBoxes, recorded };
}

async function readTheNewFarmsQuestion() {
  const dialog = await until(openDialog, 'the first-start questions');
  await until(() => document.querySelector('#view h1'), 'the first screen');
  const under = text(document.querySelector('#view h1'));
  await new Promise((resolve) => setTimeout(resolve, 300));
  const focused = dialog.contains(document.activeElement) ? document.activeElement.name : '';
  await submitDialog([['Farm name', 'Cae Mawr']], 'Start the register');
  await window.kvFlushNow();
  return { under, focused, after: text(document.querySelector('#view h1')), open: !!openDialog() };
}

async function typeTheFarmDetailsAndMoveOn() {
  await registerReady();
  buttonNamed(document, 'Farm and back-ups').click();
  const panel = await until(() => document.querySelector('#view .panel'), 'the farm screen');
  type(byLabel(panel, 'Farm name'), 'Cae Mawr Uchaf');
  type(byLabel(panel, 'Holding number'), '51/234/0007');
  buttonNamed(document, 'Register').click();
  await registerReady();
  buttonNamed(document, 'Farm and back-ups').click();
  const again = await until(() => document.querySelector('#view .panel'), 'the farm screen again');
  const flushed = await window.kvFlushNow();
  // The old document is brought forward at start (a snapshot first); edits made meanwhile
  // are written once that is done, which on a busy machine can come after the flush.
  const status = await until(() => text(document.getElementById('save-status')) === 'All changes saved' &&
                                    'All changes saved', 'every change saved');
  return { name: byLabel(again, 'Farm name').value, flushed, status };
}

async function selectPartOfASearchAndCatchPosts() {
  await registerReady();
  const search = document.getElementById('global-search');
  search.value = 'Heath';
  search.setSelectionRange(5, 5);
  document.getElementById('view').focus();
  catchPosts();
}

async function readTheSearchFocus() {
  const s = document.getElementById('global-search');
  return { active: document.activeElement && document.activeElement.id, start: s.selectionStart, end: s.selectionEnd };
}

async function readTheBackUpPosted() {
  const backup = await until(() => window.__posted.find((m) => m.action === 'backup'), 'a back-up');
  const before = window.__posted.slice(0, window.__posted.indexOf(backup));
  const last = before.filter((m) => m.action === 'persist').at(-1);
  const parts = last ? before.filter((m) => m.action === 'persistPart' && m.saveId === last.saveId) : [];
  return { backup, saved: last ? parts.map((p) => p.text).join('') : null };
}

async function readTheRefusal() {
  const screen = await until(() => document.querySelector('#view .recovery'), 'the recovery screen');
  catchPosts();
  return { reason: text(screen.querySelector('.notice')),
           searchOff: document.getElementById('global-search').disabled };
}

function moveTheDayTo(day) {
  window.__kvApp.farm.setToday(day);
}

async function saveACopyOfTheRefusedDocument() {
  await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
  buttonNamed(document, 'Save a copy of the stored file…').click();
  const save = await until(() => window.__posted.find((m) => m.action === 'save'), 'a save');
  return { save, persists: window.__posted.filter((m) => m.action.startsWith('persist')).length };
}

async function readTheDueLines() {
  await until(() => document.querySelector('#view .today-due'), 'the Today screen');
  return [...document.querySelectorAll('#view .due-line')].map((l) => l.dataset.group + ' ' + l.className);
}

async function markTheTagLineDone() {
  const lines = await readTheDueLines();
  const tagLine = document.querySelector('#view .due-line[data-group^="tag:"]');
  buttonNamed(tagLine, 'Done').click();
  await until(() => !document.querySelector('#view .due-line[data-group^="tag:"]'), 'the tag line to go');
  return { lines, flushed: await window.kvFlushNow() };
}

async function visitEveryScreenForNull() {
  await until(() => document.querySelector('#view .today-due'), 'the Today screen');
  const strays = {};
  for (const view of ['today', 'register', 'batches', 'withdrawal', 'tanker', 'medicine-book', 'records',
                      'weights', 'medicines', 'cabinet', 'reports', 'places', 'farm']) {
    window.__kvApp.show(view);
    await new Promise((done) => setTimeout(done, 50));
    // Nothing of a farm's own is called null: the word is glued to its neighbours when it strays.
    if (/null|undefined/.test(document.getElementById('view').textContent)) strays[view] = true;
  }
  return strays;
}

async function changeTheHoldingThenTheName() {
  const panel = () => document.querySelector('#view .today-due');
  await until(panel, 'the Today screen');
  const first = panel();
  window.__kvApp.farm.updateFarmDetails({ name: 'Hendre Fawr' });
  await new Promise((done) => setTimeout(done, 50));
  const named = { sameToday: panel() === first, header: document.querySelector('.farm-name').textContent,
                  title: document.title };
  window.__kvApp.farm.updateFarmDetails({ holdingNumber: '66/123/4567' });
  await until(() => panel() && panel() !== first, 'Today drawn again');
  return { named, flushed: await window.kvFlushNow() };
}

async function readTheMovedPhotos() {
  const load = async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    return [img.naturalWidth, img.naturalHeight];
  };
  const status = async (path) => (await fetch(path)).status;
  return { full: await load('farm-photos/p_calf.jpg'), thumb: await load('farm-photos/p_calf.thumb.jpg'),
           unknown: await status('farm-photos/p_none.jpg'), path: await status('farm-photos/..%2Ffarm-data.json') };
}

async function readThePhotosLeftInTheDocument() {
  const status = await until(() => /Saving is off/.test(text(document.getElementById('save-status')))
    && document.getElementById('save-status'), 'saving off');
  window.__kvApp.farm.setToday('2099-01-01');
  await window.kvFlushNow();
  await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
  return { status: text(status), title: status.title || '' };
}

// Starts a restore through the file chooser, its question answered `confirmed`; the test chooses
// the file in the real chooser, then waits for theRestoresEnd.
// Run after registerShown: the chooser opens only while the call's gesture holds.
function startARestoreFromTheChooser(confirmed) {
  window.confirm = () => confirmed;
  window.__restoring = window.__kvApp.chooseRestoreFile().then(() => 'done');
  return true;
}

function theRestoresEnd() {
  return window.__restoring;
}
