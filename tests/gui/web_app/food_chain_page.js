async function tickCattleOnAFarmThatSellsNoMilk() {
  await registerReady();
  const app = window.__kvApp;
  app.show('withdrawal');
  const list = await until(() => document.querySelector('#view .withdrawal-table .vrow') &&
    document.querySelector('#view .withdrawal-table'), 'the withdrawal list');
  const before = { heads: [...list.querySelectorAll('[role=columnheader]')].map(text),
    rows: list.querySelectorAll('.vrow').length, body: text(list) };
  app.show('farm');
  const panel = await until(() => document.querySelector('#view form.milking-settings'), 'the milkings');
  byLabel(panel, 'Cattle').click();
  buttonNamed(panel, 'Save the milkings').click();
  await until(() => text(panel).includes('Milkings updated.'), 'the milkings saved');
  app.show('withdrawal');
  const after = text(await until(() => document.querySelector('#view .withdrawal-table .vrow') &&
    document.querySelector('#view .withdrawal-table'), 'the list again'));
  return { before, after, flushed: await window.kvFlushNow() };
}

async function sellAPonyForSlaughterThenGoBack() {
  await registerReady();
  window.__kvApp.show('animal', { animalId: 'a_pony' });
  const card = await until(() => document.querySelector('#view .notice.never-for-food'), "Bramble's card");
  const notice = text(card);
  const addRecord = document.querySelector('#view select[aria-label="Add a record"]');
  type(addRecord, 'sale');
  const sale = await until(() => openDialog() && openDialog().querySelector('[name=buyer]') && openDialog(),
    'the sale form');
  type(byLabel(sale, 'Buyer'), 'Abattoir');
  byLabel(sale, 'For slaughter (goes into the food chain)').click();
  buttonNamed(sale, 'Record').click();
  const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the food chain question');
  const question = { title: text(ask.querySelector('h2')), body: text(ask), focused: text(document.activeElement) };
  buttonNamed(ask, 'Go back, record nothing').click();
  await until(() => !ask.isConnected, 'the question to close');
  const stillOpen = sale.isConnected;
  byLabel(sale, 'For slaughter (goes into the food chain)').click();
  await submitDialog([], 'Record');
  return { notice, question, stillOpen, flushed: await window.kvFlushNow() };
}

async function sellACowInWithdrawalAnyway() {
  await registerReady();
  const app = window.__kvApp;
  app.show('animal', { animalId: 'a_cow' });
  const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Nell's card");
  type(addRecord, 'sale');
  const sale = await until(() => openDialog() && openDialog().querySelector('[name=buyer]') && openDialog(),
    'the sale form');
  type(byLabel(sale, 'Buyer'), 'Welshpool mart');
  buttonNamed(sale, 'Record').click();
  const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the withdrawal question');
  buttonNamed(ask, 'Record the sale anyway').click();
  await until(() => !sale.isConnected, 'the sale form to close');
  const card = await until(() => [...document.querySelectorAll('#view table.records tr')].map(text)
    .find((t) => t.includes('Welshpool mart')), 'the sale on the card');
  buttonNamed(document, 'Reports').click();
  const kind = await until(() => document.getElementById('report-kind'), 'the reports');
  choose(kind, 'Movements and changes over a period');
  choose(document.getElementById('report-period'), 'Chosen dates…');
  type(document.querySelector('input[aria-label="From"]'), app.farm.today);
  type(document.querySelector('input[aria-label="To"]'), app.farm.today);
  await until(() => text(document.querySelector('.report-output')).includes('Welshpool'), 'the movements');
  const printed = app.controller.printDocument().html;
  return { card, printed, flushed: await window.kvFlushNow() };
}

async function tubeADryCowThenRecordHerCalving() {
  await registerReady();
  window.__kvApp.show('animal', { animalId: 'a_cow' });
  const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Nell's card");
  type(addRecord, 'treatment');
  const form = await until(openDialog, 'the treatment form');
  choose(byLabel(form, 'Medicine'), 'Not on the list…');
  type(byLabel(form, 'Medicine name'), 'Dry-cow tubes');
  type(byLabel(form, 'Meat withdrawal'), '28');
  type(byLabel(form, 'Milk withdrawal'), '96');
  choose(form.querySelector('[name=milkPeriodUnit]'), 'hours');
  byLabel(form, 'Dry-cow therapy: milk counted from calving, and at least').click();
  type(form.querySelector('[name=dryCowDays]'), '58');
  const clear = text(form.querySelector('.clear-dates'));
  await submitDialog([], 'Record');
  const notice = text(await until(() => document.querySelector('#view .notice.warn'), 'the withdrawal notice'));
  return { clear, notice, flushed: await window.kvFlushNow() };
}

async function readTheTankerList() {
  await registerReady();
  buttonNamed(document.querySelector('nav.sidebar'), 'Milk at a milking').click();
  const list = await until(() => document.querySelector('#view .tanker-list h2') &&
    document.querySelector('#view .tanker-list'), 'the tanker list');
  return { out: [...list.querySelectorAll('.tanker-out tbody tr')].map(text),
    fit: [...list.querySelectorAll('.tanker-in li')].map(text),
    printed: window.__kvApp.controller.printDocument().html };
}

async function readTheEggList() {
  await registerReady();
  const nav = document.querySelector('nav.sidebar');
  window.__kvApp.show('withdrawal');
  const batches = await until(() => document.querySelector('#view table.batch-withdrawal'), 'the batches');
  // The list's heads whole, and each row's cells under them, with the eggs column among them.
  const grid = document.querySelector('#view .withdrawal-table');
  const heads = [...grid.querySelectorAll('[role=columnheader]')];
  const lefts = (cells) => cells.map((c) => Math.round(c.getBoundingClientRect().left));
  const listHeads = { cut: heads.filter((c) => c.scrollWidth > c.clientWidth).map(text), titles: heads.map(text),
    aligned: JSON.stringify(lefts(heads)) ===
      JSON.stringify(lefts([...grid.querySelector('.vrow').querySelectorAll('.cell')])) };
  const batchHeads = [...batches.querySelectorAll('th')].map(text);
  const batchRow = text(batches.querySelector('tbody tr'));
  buttonNamed(nav, 'Eggs on a day').click();
  const eggs = await until(() => document.querySelector('#view .egg-list h2') &&
    document.querySelector('#view .egg-list'), 'the egg list');
  return { listHeads, batchHeads, batchRow, out: [...eggs.querySelectorAll('.eggs-out tbody tr')].map(text),
    fit: [...eggs.querySelectorAll('.eggs-in li')].map(text),
    printed: window.__kvApp.controller.printDocument().html };
}
