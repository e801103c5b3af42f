async function readTodaysCases() {
  const counts = await until(() => document.querySelector('.today-counts h2'), 'the counts');
  const overdue = text(await until(() => document.querySelector('.today-due'), 'what falls due'));
  return [text(counts), text(document.querySelector('.today-untagged')),
          overdue.includes('C1') ? 'the calf is overdue' : overdue].join(' | ');
}

async function addSeveralWithOneLife() {
  buttonNamed(document.querySelector('nav.sidebar'), 'Register').click();
  buttonNamed(await until(() => document.querySelector('.toolbar .actions'), 'the register'), 'Add several…').click();
  const dialog = await until(openDialog, 'the form');
  type(byLabel(dialog, 'Tags'), 'N1\nN2');
  choose(byLabel(dialog, 'The tags are'), 'Management tags');
  choose(byLabel(dialog, 'Species'), 'Pigs');
  choose(byLabel(dialog, 'Origin'), 'Bought in');
  buttonNamed(dialog, 'Add them').click();
  const refused = await until(() => text(dialog.querySelector('.form-errors')), 'the refusal');
  byLabel(dialog, 'On the holding before records began').click();
  type(byLabel(dialog, 'Records began on'), '01/04/2026');
  buttonNamed(dialog, 'Add them').click();
  const errors = () => text(dialog.querySelector('.form-errors'));
  await until(() => !dialog.isConnected || (errors() && errors() !== refused), 'the form');
  return dialog.isConnected ? 'refused again: ' + text(dialog.querySelector('.form-errors')) : refused;
}

async function searchForALife() {
  await registerReady();
  choose(document.querySelector('select[aria-label="Species"]'), 'Sheep');
  type(document.getElementById('global-search'), 'P1');
  const count = () => text(document.querySelector('#view .count'));
  const limited = await until(() => count().includes('search all') && count(), 'the limited search');
  buttonNamed(document.querySelector('#view .count'), ': search all').click();
  const all = await until(() => !count().includes('search all') && count(), 'the search of all');
  type(document.getElementById('global-search'), '');
  return limited + ' | ' + all;
}

async function readTheGroupedRegister() {
  await registerReady();
  choose(document.querySelector('select[aria-label="Species"]'), 'Pigs');
  await until(() => text(document.querySelector('#view .count')).startsWith('10 of'), 'the pigs');
  document.querySelector('input[aria-label="Select every animal in the list"]').click();
  buttonNamed(document.querySelector('#view .toolbar'), 'Put in a group…').click();
  await submitDialog([['Group', 'Finishers']], 'Put them in it');
  choose(document.querySelector('select[aria-label="Species"]'), 'All species');
  choose(document.querySelector('select[aria-label="Group"]'), 'Finishers');
  const count = await until(() => text(document.querySelector('#view .count')).includes('Finishers') &&
                            text(document.querySelector('#view .count')), 'the group');
  choose(document.querySelector('select[aria-label="Group"]'), 'All groups');
  return count;
}

async function readTheReport() {
  buttonNamed(document.querySelector('nav.sidebar'), 'Reports').click();
  choose(await until(() => document.getElementById('report-kind'), 'the reports'), 'Animals on the holding on a day');
  type(document.getElementById('report-date'), '1 Jun 2026');
  const subtitle = await until(() => text(document.querySelector('.report-output .subtitle')).includes('Jun 2026') &&
                                     text(document.querySelector('.report-output .subtitle')), 'the day');
  const headings = [...document.querySelectorAll('.report-output h3')].map(text);
  return [subtitle, headings[headings.length - 1]].join(' | ');
}

async function weighAndReadTheWeight() {
  const search = document.getElementById('global-search');
  type(search, 'CALF');
  search.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  const editButton = () => buttonNamed(document.querySelector('#view .toolbar'), 'Edit…');
  await until(() => document.querySelector('#view .card-page'), 'the calf\'s card');
  editButton().click();
  let dialog = await until(openDialog, 'the form');
  const typed = byLabel(dialog, 'Birth weight (kg)').value;
  type(byLabel(dialog, 'Birth weight (kg)'), '42');
  await pick(byLabel(dialog, 'Fostered on'), 'Nurse');
  buttonNamed(dialog, 'Save changes').click();
  await until(() => !dialog.isConnected || text(dialog.querySelector('.form-errors')), 'the form to close');
  if (dialog.isConnected) return 'refused: ' + text(dialog.querySelector('.form-errors'));
  editButton().click();
  dialog = await until(openDialog, 'the form again');
  const kept = byLabel(dialog, 'Birth weight (kg)').value;
  buttonNamed(dialog, 'Cancel').click();
  type(search, 'Nurse');
  search.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  const card = await until(() => text(document.querySelector('#view .card-page')).includes('Fostered on') &&
                           text(document.querySelector('#view .details')), 'the foster dam\'s card');
  type(search, '');
  return typed + ' -> ' + kept + (card.includes('Fostered onCALF') ? ' | fostered on Nurse' : ' | ' + card);
}

async function printTheMedicineBook() {
  buttonNamed(document.querySelector('nav.sidebar'), 'Medicine book').click();
  await until(() => document.querySelector('#view .toolbar h1'), 'the book');
  window.printPage('Medicine book');
  return 'printed';
}
