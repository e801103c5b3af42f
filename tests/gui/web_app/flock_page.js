async function recordABirthForADamChosenInTheForm() {
  await registerReady();
  buttonNamed(document, 'Add a record…').click();
  const dialog = await until(openDialog, 'the record form');
  choose(byLabel(dialog, 'Record'), 'Birth');
  await pick(byLabel(dialog, 'Animals'), 'Heather');
  await pick(byLabel(dialog, 'Sire'), 'Taffy');
  const group = byLabel(dialog, 'Group of the young');
  const defaultGroup = group.options[group.selectedIndex].textContent;
  buttonNamed(dialog, 'Record').click();
  const refused = await until(() => text(dialog.querySelector('.form-errors')), 'the breed to be asked');
  await submitDialog([['Breed of the young', 'Texel cross']], 'Record');
  return { defaultGroup, refused, flushed: await window.kvFlushNow() };
}

async function tryToWorkWhileSavingIsOff() {
  await registerReady();
  window.__kvApp.saver.disable('Saving is off: the records could not be brought up to date safely.');
  const notice = await until(() => document.querySelector('#banner .saving-off'), 'the reason on screen');
  const disabled = (name) => buttonNamed(document.getElementById('view'), name).disabled;
  const register = { addAnimal: disabled('Add an animal…'), addRecord: disabled('Add a record…'),
                     filter: document.querySelector('#view select[aria-label="Species"]').disabled };
  buttonNamed(document.querySelector('nav.sidebar'), 'Places and groups').click();
  await until(() => document.querySelector('#view button'), 'the places');
  const placeButtons = [...document.querySelectorAll('#view button')].filter((b) => !b.disabled).map(text);
  // A form reached another way (a menu, a shortcut) says why instead of taking anything.
  window.__kvApp.farm.saveAnimal({ officialTag: 'UK0 713393 00099', species: 'Sheep' });
  await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
  return { notice: text(notice), actions: [...notice.querySelectorAll('button')].map(text), register, placeButtons,
           animals: window.__kvApp.farm.doc.animals.length, status: text(document.getElementById('save-status')) };
}

async function focusTheField(label) {
  await registerReady();
  if (!openDialog()) buttonNamed(document, 'Add an animal…').click();
  const dialog = await until(openDialog, 'the animal form');
  const labelled = byLabel(dialog, label);
  const box = labelled.matches('input, select') ? labelled : labelled.querySelector('input');
  box.value = '';
  box.focus();
  window.__box = box;
  return document.activeElement === box;
}

async function waitForTheTypingToEnd(expected) {
  let last = null;
  let same = 0;
  // The typing has ended when the box has held the same text for a while: a short while
  // once every key could be there, a long one before (a slow machine delivers late).
  await until(() => {
    same = window.__box.value === last ? same + 1 : 0;
    last = window.__box.value;
    return same > (last.length >= expected ? 30 : 500);
  }, 'the typing to end');
  return { value: window.__box.value, focused: document.activeElement === window.__box };
}

async function typeHalfAnAnimal() {
  await registerReady();
  registerRows().find((r) => text(r).includes('Heather')).querySelector('.cell:not(.sel)').click();
  const card = await until(() => document.querySelector('#view .card, #view h1') && document.getElementById('view'),
    'the card');
  buttonNamed(card, 'Edit…').click();
  const dialog = await until(openDialog, 'the edit form');
  type(byLabel(dialog, 'Notes'), 'Lame near hind, check Friday');
  return true;
}

async function readTheOfferedFormThenCancelIt() {
  const question = await carryOnWithTheDraft();
  const dialog = await until(() => openDialog() && openDialog().querySelector('textarea') && openDialog(),
    'the form again');
  const notes = byLabel(dialog, 'Notes').value;
  buttonNamed(dialog, 'Cancel').click();
  await until(() => !dialog.isConnected, 'the form to close');
  await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
  return { question, notes };
}

async function addEwesOneAfterAnother() {
  await registerReady();
  buttonNamed(document, 'Add an animal…').click();
  let dialog = await until(openDialog, 'the animal form');
  choose(byLabel(dialog, 'Species'), 'Sheep');
  const started = byLabel(dialog, 'Official tag').value;
  type(byLabel(dialog, 'Official tag'), started + '00021');
  type(byLabel(dialog, 'Breed'), 'Welsh Mule');
  choose(byLabel(dialog, 'Group'), 'Ewe mob B');
  buttonNamed(dialog, 'Save and add another').click();
  await until(() => !dialog.isConnected, 'the first ewe to be added');
  dialog = await until(openDialog, 'the form again');
  const next = { tag: byLabel(dialog, 'Official tag').value, breed: byLabel(dialog, 'Breed').value,
                 group: byLabel(dialog, 'Group').value,
                 focused: document.activeElement === byLabel(dialog, 'Official tag') };
  type(byLabel(dialog, 'Official tag'), next.tag + '00022');
  await submitDialog([], 'Add to register');
  return { started, next, flushed: await window.kvFlushNow() };
}

async function pasteAColumnOfTags() {
  await registerReady();
  buttonNamed(document, 'Add several…').click();
  const dialog = await until(openDialog, 'the form');
  choose(byLabel(dialog, 'Species'), 'Sheep');
  choose(byLabel(dialog, 'Group'), 'Ewe mob B');
  // Lines as a reader exports them, with a blank one at the end.
  const lines = (list, end) => list.join(end) + end;
  const tags = ['826012345600013', '826012345600014', '826 012345600014', '826012345600015'];
  type(byLabel(dialog, 'Tags'), lines(tags, String.fromCharCode(10)));
  buttonNamed(dialog, 'Add them').click();
  const refused = await until(() => text(dialog.querySelector('.form-errors')), 'the problems');
  const animalsThen = window.__kvApp.farm.doc.animals.length;
  const free = lines(['826012345600016', '826012345600014', '826012345600015'], String.fromCharCode(13, 10));
  await submitDialog([['Tags', free]], 'Add them');
  return { refused, animalsThen, flushed: await window.kvFlushNow() };
}

async function bearAndSellABatchOfLambs() {
  await registerReady();
  buttonNamed(document.querySelector('nav.sidebar'), 'Batches').click();
  const batches = await until(() => document.querySelector('#view .toolbar') && document.getElementById('view'),
    'the batches');
  buttonNamed(batches, 'Add a batch…').click();
  const made = await until(openDialog, 'the batch form');
  const mark = byLabel(made, 'Batch identity').value;
  await submitDialog([], 'Save');
  const record = async (fields) => {
    const view = await until(() => document.querySelector('#view .batches-table') && document.getElementById('view'),
      'the batch');
    buttonNamed(view, 'Add a record…').click();
    await submitDialog(fields, 'Record');
  };
  await record([['What happened', 'Born'], ['How many', '120']]);
  await record([['What happened', 'Sold'], ['How many', '120'], ['Buyer or market', 'Welshpool market'],
                ['Other holding', '54/321/0001'], ['Movement document', 'ARAMS 778']]);
  return { mark, flushed: await window.kvFlushNow(),
           today: text(document.querySelector('#view .batches-table tbody td:nth-child(3)')) };
}
