// The pig unit's batch card and its ledger, and a form's refusal as text.
const openCard = async () => {
  await until(() => document.querySelector('#view > *'), 'the first screen');
  buttonNamed(document.querySelector('nav.sidebar'), 'Batches').click();
  const table = await until(() => document.querySelector('#view .batches-table'), 'the batches');
  buttonNamed(table, 'UK 123456').click();
  return until(() => openDialog() && openDialog().querySelector('.batch-ledger') && openDialog(), 'the card');
};
const ledger = () => [...openDialog().querySelectorAll('.batch-ledger tbody tr')]
  .map((tr) => [...tr.cells].slice(0, 4).map(text));
const refusal = async (fields, submit) => {
  try { await submitDialog(fields, submit); } catch (e) { return e.message; }
  return 'accepted';
};

async function refuseABackDatedDeathThenMarkARecordInError() {
  const card = await openCard();
  const before = ledger();
  buttonNamed(card, 'Add a record…').click();
  const form = await until(() => openDialog() !== card && openDialog(), 'the record form');
  const startsEmpty = byLabel(form, 'How many').value;
  const died = await refusal([['What happened', 'Died'], ['Date', '10/12/2026'], ['How many', '25']], 'Record');
  buttonNamed(form, 'Cancel').click();
  await until(() => openDialog() === card, 'back on the card');

  // The birth cannot go: every day after it would be below nought.
  const mark = async (row) => {
    buttonNamed(card.querySelectorAll('.batch-ledger tbody tr')[row], 'Entered in error').click();
    const ask = await until(() => openDialog() !== card && openDialog(), 'the question');
    buttonNamed(ask, 'Mark it entered in error').click();
    await until(() => openDialog() === card, 'back on the card');
  };
  await mark(0);
  const birthRefused = await until(() => text(card.querySelector('.form-errors')), 'the refusal');
  await mark(1);
  await until(() => ledger().length === 2, 'the death gone from the card');
  const after = ledger();
  const strayNull = /null|undefined/.test(text(card));
  const flushed = await window.kvFlushNow();
  buttonNamed(card, 'Close').click();
  return { before, startsEmpty, died, birthRefused, after, flushed, strayNull,
           today: text(document.querySelector('#view .batches-table tbody td:nth-child(3)')) };
}

async function recordACourseInFeedAndReadTheBook() {
  catchPosts();
  const card = await openCard();
  buttonNamed(card, 'Add a record…').click();
  await until(() => openDialog() !== card && openDialog(), 'the record form');
  const treated = await refusal([['What happened', 'Treated'], ['Date', '21/12/2026'], ['How many', '5250'],
                                 ['Medicine', 'Pen & Strep']], 'Record');
  const form = openDialog();
  // Seven days in the feed, from 21 to 27 Dec: the withdrawal runs from the last day.
  await submitDialog([['How many', '20'], ['Dose', '4'], ['Unit', 'kg'], ['Route', 'In feed'],
                      ['Date of the last dose given', '27/12/2026'], ['Reason', 'Strep'], ['Given by', 'Huw'],
                      ['The dose is', 'For the whole batch (in feed or water)']], 'Record');
  buttonNamed(card, 'Close').click();

  buttonNamed(document.querySelector('nav.sidebar'), 'Medicine book').click();
  const row = await until(() => document.querySelector('#view .book-table .vrow'), 'the book');
  const shown = text(row);
  buttonNamed(document.getElementById('view'), 'Export CSV').click();
  const save = await until(() => window.__posted.find((m) => m.action === 'save'), 'the CSV');

  buttonNamed(document.querySelector('nav.sidebar'), 'Records').click();
  const whose = await until(() => document.querySelector('#view select[aria-label="Whose records"]'), 'records');
  choose(whose, 'Batch UK 123456');
  await until(() => /4 records/.test(text(document.querySelector('#view .count'))), 'the batch\'s records');
  return { treated, formWasOpen: !!form, shown, csv: save.content,
           records: text(document.querySelector('#view .count')), flushed: await window.kvFlushNow() };
}

async function weanALitterIntoABatch() {
  await registerReady();
  buttonNamed(document, 'Add a record…').click();
  const birth = await until(openDialog, 'the record form');
  choose(byLabel(birth, 'Record'), 'Birth');
  await pick(byLabel(birth, 'Animals'), 'Mabel');
  const kept = byLabel(birth, 'The young are');
  const keptAs = kept.options[kept.selectedIndex].textContent;
  const numberBorn = byLabel(birth, 'Number born').options.length;
  await submitDialog([['Born alive', '14'], ['Born dead', '1']], 'Record');

  const todayTotal = async () => {
    buttonNamed(document.querySelector('nav.sidebar'), 'Today').click();
    return text(await until(() => document.querySelector('#view .today-counts h2'), 'Today\'s counts'));
  };
  const before = await todayTotal();
  const card = await openCard();
  buttonNamed(card, 'Add a record…').click();
  const form = await until(() => openDialog() !== card && openDialog(), 'the record form');
  choose(byLabel(form, 'What happened'), 'Weaned into the batch');
  const litter = await until(() => form.querySelector('input[name=litterIds]'), 'the litter');
  const offered = text(litter.parentElement);
  litter.click();
  await submitDialog([['How many', '14']], 'Record');
  const ledgerAfter = ledger().at(-1);
  buttonNamed(card, 'Close').click();
  return { keptAs, numberBorn, before, after: await todayTotal(), offered, ledgerAfter,
           flushed: await window.kvFlushNow() };
}

async function typeHalfABatchRecord() {
  const card = await openCard();
  buttonNamed(card, 'Add a record…').click();
  const form = await until(() => openDialog() !== card && openDialog(), 'the record form');
  choose(byLabel(form, 'What happened'), 'Died');
  type(byLabel(form, 'How many'), '3');
  type(byLabel(form, 'Cause'), 'Tail biting');
  return true;
}

async function readTheOfferedBatchRecord() {
  const question = await carryOnWithTheDraft();
  const form = await until(() => { const d = openDialog(); return d && d.querySelector('[name=cause]') && d; },
                           'the form again');
  const values = ['What happened', 'How many', 'Cause'].map((l) => byLabel(form, l).value);
  await submitDialog([], 'Record');
  return { question, values, flushed: await window.kvFlushNow() };
}
