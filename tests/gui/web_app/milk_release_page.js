async function recordTheVetsMilkDirection(clearDay, dayBefore) {
  await registerReady();
  const app = window.__kvApp;
  const notice = () => text(document.querySelector('#view .notice.warn'));
  app.show('animal', { animalId: 'a_nell' });
  await until(() => document.querySelector('#view table.records'), "Nell's card");
  const held = notice();
  buttonNamed(document.querySelector('#view table.records'), 'Milk clear…').click();
  const form = await until(() => openDialog() && openDialog().querySelector('[name=vet]') && openDialog(),
    'the milk clear form');
  buttonNamed(form, 'Record').click();
  const refused = text(await until(() => text(form.querySelector('.form-errors')) && form, 'the refusal'));
  await submitDialog([['Milk clear from', clearDay], ['Milking', 'morning'], ['Vet', 'Ann Vet']], 'Record');
  const released = await until(() => notice().includes('milk clear from') && notice(), 'the card again');
  const printedCard = app.controller.printDocument().html;

  buttonNamed(document.querySelector('nav.sidebar'), 'Milk at a milking').click();
  const tanker = await until(() => document.querySelector('#view .tanker-list h2') &&
    document.querySelector('#view .tanker-list'), 'the tanker list');
  const at = async (day) => {
    type(document.querySelector('#view [name=tankerDay]'), day);
    choose(document.querySelector('#view [name=tankerMilking]'), 'morning');
    await until(() => text(tanker.querySelector('h2')).includes('morning milking'), 'the list for ' + day);
    return { out: [...tanker.querySelectorAll('.tanker-out tbody tr')].map(text),
      fit: [...tanker.querySelectorAll('.tanker-in li')].map(text) };
  };
  const before = await at(dayBefore);
  const printedTanker = app.controller.printDocument().html;
  const onTheDay = await at(clearDay);

  app.show('animal', { animalId: 'a_nell' });
  const direction = await until(() => [...document.querySelectorAll('#view table.records tbody tr')]
    .find((tr) => text(tr).includes('as Ann Vet directed') && !text(tr).startsWith('Treatment')), 'the direction');
  buttonNamed(direction, 'Entered in error').click();
  const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the question');
  buttonNamed(ask, 'Mark it entered in error').click();
  const heldAgain = await until(() => notice().includes('milk held until the vet says') && notice(),
    'the milk held again');
  return { held, refused, released, printedCard, before, printedTanker, onTheDay, heldAgain,
    flushed: await window.kvFlushNow() };
}

async function enterADryCowLabel() {
  await registerReady();
  const nav = document.querySelector('nav.sidebar');
  buttonNamed(nav, 'Medicines').click();
  buttonNamed(await until(() => document.querySelector('#view .toolbar'), 'the medicines'), 'Add a medicine…').click();
  const form = await until(() => openDialog() && openDialog().querySelector('.medicine-periods') && openDialog(),
    'the medicine form');
  const input = (label) => form.querySelector(`[aria-label="${label}"]`);
  type(byLabel(form, 'Name'), 'Dry-cow tubes');
  type(input('Cattle: meat withdrawal'), '28');
  type(input('Cattle: milk withdrawal'), '96');
  choose(input('Cattle: milk withdrawal unit'), 'hours');
  const daysBefore = input('Cattle: milk at least days after the treatment').disabled;
  input('Cattle: milk counted from calving').click();
  type(input('Cattle: milk at least days after the treatment'), '58');
  await submitDialog([], 'Save');
  const listed = text(await until(() => [...document.querySelectorAll('#view tr')]
    .find((tr) => text(tr).includes('Dry-cow tubes')), 'the medicine listed'));

  window.__kvApp.show('animal', { animalId: 'a_nell' });
  const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Nell's card");
  type(addRecord, 'treatment');
  const given = await until(openDialog, 'the treatment form');
  choose(byLabel(given, 'Medicine'), 'Dry-cow tubes');
  const dryCow = byLabel(given, 'Dry-cow therapy: milk counted from calving, and at least');
  const started = { ticked: dryCow.checked, days: given.querySelector('[name=dryCowDays]').value,
    hours: byLabel(given, 'Milk withdrawal').value };
  const clear = text(given.querySelector('.clear-dates'));
  await submitDialog([], 'Record');
  return { daysBefore, listed, started, clear, flushed: await window.kvFlushNow() };
}
