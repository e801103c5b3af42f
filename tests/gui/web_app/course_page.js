async function markADueDoseDone() {
  const line = await until(() => [...document.querySelectorAll('#view li.due-line')]
    .find((l) => text(l).includes('dose 2 of 3')), 'the second tube on Today');
  buttonNamed(line, 'Done').click();
  const form = await until(openDialog, "the dose's record");
  const prefilled = { medicine: byLabel(form, 'Medicine').selectedOptions[0].textContent,
    dose: byLabel(form, 'Dose').value, time: byLabel(form, 'Time of the dose').value,
    milk: byLabel(form, 'Milk withdrawal').value, batch: byLabel(form, 'Batch number').value,
    cabinet: byLabel(form, 'From the cabinet').value, clear: text(form.querySelector('.clear-dates')) };
  type(byLabel(form, 'Time of the dose'), '06:00');
  await submitDialog([], 'Record');
  const stillDue = [...document.querySelectorAll('#view li.due-line')].map(text)
    .filter((t) => t.includes('dose 2 of 3'));
  buttonNamed(document, 'Medicine book').click();
  // Each dose given is a line of the book: both tubes name their batch.
  const book = await until(() => {
    const shown = text(document.getElementById('view'));
    return (shown.match(/T-118/g) || []).length === 2 && shown;
  }, 'both doses in the book');
  buttonNamed(document, 'Medicine cabinet').click();
  const cabinet = text(await until(() => document.querySelector('#view table'), 'the cabinet'));
  return { prefilled, stillDue, book, cabinet, flushed: await window.kvFlushNow() };
}

async function stateAPeriodBelowTheFloor() {
  await registerReady();
  const row = await until(() => registerRows().find((r) => text(r).includes('Nanny')), "Nanny's row");
  row.querySelector('.cell:not(.sel)').click();
  const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "the card");
  type(addRecord, 'treatment');
  const form = await until(openDialog, 'the record form');
  choose(byLabel(form, 'Medicine'), 'Mastitis tubes');
  const offLabel = await submitDialog([], 'Record').then(() => 'accepted', (e) => e.message);
  form.querySelector('.form-errors').textContent = '';
  byLabel(form, 'Cascade: the vet states the withdrawal').click();
  const floors = text(form.querySelector('.withdrawal-source'));
  type(byLabel(form, 'Meat withdrawal'), '5');
  type(byLabel(form, 'Milk withdrawal'), '126');
  choose(form.querySelector('[name=milkPeriodUnit]'), 'hours');
  // Each refusal is read afresh: the last one's words are cleared first.
  const refused = () => submitDialog([], 'Record').then(() => 'accepted', (e) => e.message);
  form.querySelector('.form-errors').textContent = '';
  const belowFloor = await refused();
  form.querySelector('.form-errors').textContent = '';
  type(byLabel(form, 'Meat withdrawal'), '6');
  await submitDialog([], 'Record');
  return { offLabel, floors, belowFloor, flushed: await window.kvFlushNow() };
}
