// The lists an inspector asks for: animals in withdrawal, the medicine book, and every record.
import { appendChildren, h, select } from './dom.js';
import { VirtualList } from './virtual_list.js';
import { DateField } from './date_field.js';
import { formatDate } from '../rules/dates.js';
import { milkClearWhen, statusMilkClear } from '../rules/withdrawal_words.js';
import { ADDED_RECORD_TYPES, RECORD_TYPES, RECORD_LABELS } from '../rules/records.js';
import { foldText } from '../rules/search.js';
import { recordsMatching } from '../rules/record_search.js';
import {
  animalsInWithdrawal, bookFileEntries, bookPurchases, byDateDesc, forPrint, medicineBook, medicineBookColumns,
  medicineBookPrint, purchaseColumns, recordColumns, screenColumns, withdrawalColumns,
} from '../core/lists.js';
import { isWideTable, printTable } from '../core/print_html.js';
import { openRecordForm } from './record_form.js';
import { openBatchCard } from './batches_view.js';
import { batchBookEntries, batchLabel } from '../rules/batches.js';
import { anyMilkSold, milkIsSold } from '../rules/milk_sold.js';
import { laysEggs } from '../rules/treatment_entry.js';

const cellClass = (c) => (c.cls ? '.' + c.cls : '');

// A list drawn row by row, its cells the screen's columns of the list (core/lists.js).
function gridList({ label, columns, onOpen, className }) {
  const cell = (c, text) => h(`span.cell${cellClass(c)}`,
    { role: 'gridcell', title: text.length > 14 ? text : undefined }, text);
  return new VirtualList({
    label,
    onOpen,
    className,
    head: gridHead(columns),
    renderRow: (item) => h('div.grid-row', columns.map((c) => cell(c, c.value(item)))),
  });
}

function gridHead(columns) {
  return h('div.grid-row.grid-head', { role: 'row' },
    columns.map((c) => h(`span.cell${cellClass(c)}`, { role: 'columnheader' }, c.title)));
}

// An empty end of the range looks empty ("any date"), and only a date that reads filters: half a
// date typed leaves the list as it was until it becomes one.
function dateRange(state, onChange) {
  const end = (key, label) => {
    const box = new DateField({
      value: state[key] || '', label, placeholder: 'any date',
      onChange: () => {
        const r = box.reading();
        if (!r.ok || state[key] === r.iso) return;
        state[key] = r.iso;
        onChange();
      },
    });
    return box.el;
  };
  return h('span.range', h('span.muted', 'From '), end('from', 'From'), h('span.muted', ' to '), end('to', 'To'));
}

function textFilter(state, onChange, placeholder) {
  const input = h('input', { type: 'search', value: state.text || '', placeholder, 'aria-label': placeholder });
  input.addEventListener('input', () => { state.text = input.value; onChange(); });
  return input;
}

// The batches' columns: meat; eggs where a batch of layers is listed (a batch of lambs has none);
// milk only on a farm that sells some.
function batchWithdrawalColumns(farm, batches) {
  const cause = (c) => (c || {}).medicine || '';
  const when = (iso) => (iso ? formatDate(iso) : 'clear');
  const columns = [
    { title: 'Batch', value: (b) => batchLabel(b.batch, b.count) },
    { title: 'Species', value: (b) => b.batch.species || '' },
    { title: 'Meat clear from', value: (b) => when(b.withdrawal.meatClear) },
    { title: 'Because of', value: (b) => cause(b.withdrawal.meatCause) },
  ];
  if (batches.some((b) => laysEggs(b.batch.species))) {
    const lays = (b, value) => (laysEggs(b.batch.species) ? value : '');
    columns.push({ title: 'Eggs clear from', value: (b) => lays(b, when(b.withdrawal.eggsClear)) },
      { title: 'Because of', value: (b) => lays(b, cause(b.withdrawal.eggsCause)) });
  }
  if (anyMilkSold(farm.doc.settings)) {
    const perDay = farm.milkingMinutes().length;
    // A batch whose milk is not sold (layers, or lambs on a dairy) leaves its milk cells empty.
    const sold = (b, value) => (milkIsSold(farm.doc.settings, b.batch.species) ? value : '');
    columns.push({ title: 'Milk clear from', value: (b) => sold(b, b.withdrawal.inMilk
      ? milkClearWhen(statusMilkClear(b.withdrawal, perDay), formatDate) : 'clear') },
    { title: 'Because of', value: (b) => sold(b, cause(b.withdrawal.milkCause)) });
  }
  return columns;
}

function batchWithdrawalTable(batches, farm) {
  if (!batches.length) return null;
  const columns = batchWithdrawalColumns(farm, batches);
  return h('table.plain.batch-withdrawal', { 'aria-label': 'Batches in withdrawal' },
    h('thead', h('tr', columns.map((c) => h('th', c.title)))),
    h('tbody', batches.map((b) => h('tr', columns.map((c) => h('td', c.value(b)))))));
}

// "3 animals and 28 head in 1 batch": the side bar's figure, said in full.
function notClearText(animalCount, batches) {
  const animals = `${animalCount} animal${animalCount === 1 ? '' : 's'}`;
  if (!batches.length) return animals;
  const head = batches.reduce((n, b) => n + b.count, 0);
  return `${animals} and ${head} head in ${batches.length} batch${batches.length === 1 ? '' : 'es'}`;
}

export function withdrawalView(app, el) {
  const farm = app.farm;
  const animals = animalsInWithdrawal(farm);
  const columns = screenColumns(withdrawalColumns(farm));
  const onOpen = (a) => app.show('animal', { animalId: a.id });
  const list = gridList({ label: 'Animals in withdrawal', columns, onOpen, className: 'withdrawal-table' });
  const batches = farm.batchesNow().filter((b) => b.inWithdrawal);
  const batchTable = batchWithdrawalTable(batches, farm);
  appendChildren(el,
    h('div.toolbar',
      h('h1', 'In withdrawal'),
      h('span.count', `${notClearText(animals.length, batches)} not clear on ${formatDate(farm.today)}`),
      h('div.actions',
        h('button', { type: 'button', onclick: () => app.exportList('withdrawal', animals) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    animals.length ? list.table
      : h('p.empty', 'No animal is in withdrawal today: meat and milk from every animal are clear.'),
    batchTable ? h('h2', 'Batches in withdrawal') : null, batchTable);
  list.setItems(animals);
  return {
    printDocument: () => printWithdrawal(app, animals, batches),
    destroy: () => list.destroy(),
  };
}

// The animals and the batches not clear today, as the screen lists them.
function printWithdrawal(app, animals, batches) {
  const farm = app.farm;
  const columns = withdrawalColumns(farm);
  const batchColumns = batchWithdrawalColumns(farm, batches).map((c) => ({ ...c, print: true }));
  const body = printTable(forPrint(columns), animals) +
    (batches.length ? `\n<h2>Batches in withdrawal</h2>\n${printTable(batchColumns, batches)}` : '');
  return app.printHtml('Animals in withdrawal', body, `Not clear on ${formatDate(farm.today)}`, null,
    { wide: isWideTable(columns) });
}

export function medicineBookView(app, el) {
  const farm = app.farm;
  const state = app.state.book;
  let rows = [];
  const columns = screenColumns(medicineBookColumns(farm));
  const list = gridList({ label: 'Medicine book', columns, className: 'book-table',
    onOpen: (r) => openRecord(app, r) });
  const count = h('span.count', { 'aria-live': 'polite' });
  const refresh = () => {
    rows = recordsMatching(() => farm.getSearchIndex(), medicineBook(farm, state), state.text);
    list.setItems(rows);
    count.textContent = `${rows.length} treatment${rows.length === 1 ? '' : 's'}`;
  };
  el.append(
    h('div.toolbar',
      h('h1', 'Medicine book'),
      h('div.filters', dateRange(state, refresh), textFilter(state, refresh, 'Animal, medicine or batch')),
      count,
      h('div.actions',
        h('button.primary', { type: 'button', onclick: () => openRecordForm(app,
          { type: 'treatment', animalIds: [...app.state.selected] }) }, 'Record a treatment…'),
        h('button', { type: 'button', onclick: () => app.exportList('medicine-book',
          bookFileEntries(rows, bookBatches(farm, state)), periodOf(state)) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    list.table);
  refresh();
  return {
    refresh,
    printDocument: () => printBook(app, rows, state),
    destroy: () => list.destroy(),
  };
}

// The book an inspector reads: every administration of the period and filter, then what the
// medicine cabinet received over the same period, both under the filters said in the heading.
const matching = (state) => (...texts) => !state.text || foldText(texts.join(' ')).includes(foldText(state.text));

// The treatments of batches (counted, not named animals) under the book's filters.
function bookBatches(farm, state) {
  return batchBookEntries(farm.doc, state).filter((e) => matching(state)(e.medicine, e.batch));
}

function printBook(app, rows, state) {
  const farm = app.farm;
  const matches = matching(state);
  const book = medicineBookPrint(farm, rows.filter((r) => !r.batchId), bookBatches(farm, state));
  const bought = bookPurchases(farm.doc, { ...state, matches: (p) => matches(p.medicine, p.batch, p.supplier) });
  const body = printTable(forPrint(book.columns), book.rows) + '\n<h2>Purchases</h2>\n' +
    (bought.length ? printTable(forPrint(purchaseColumns()), bought) : '<p>None in the period.</p>');
  const heading = [periodText(state, farm.today) || 'All treatments and vaccinations',
    state.text ? `matching "${state.text}"` : ''].filter(Boolean).join(' · ');
  return app.printHtml('Medicine book', body, heading, periodOf(state), { wide: isWideTable(book.columns) });
}

// The dates a list was filtered to, or null when it was not.
function periodOf(state) {
  return state.from || state.to ? { from: state.from, to: state.to } : null;
}

// The dates a list was filtered to, in words; empty when it was not.
function periodText(state, today) {
  if (!state.from && !state.to) return '';
  const from = state.from ? formatDate(state.from) : 'first record';
  return `${from} to ${formatDate(state.to || today)}`;
}

// A batch's record opens on the batch's card, where its count shows what it does.
function openRecord(app, r) {
  if (!r.batchId) return openRecordForm(app, { record: r });
  const batch = app.farm.batch(r.batchId);
  return batch ? openBatchCard(app, batch) : null;
}

// "Animals and batches", "Animals", or one batch: whose records the list shows.
function whoseRecords(farm, state, onChange) {
  const batches = (farm.doc.batches || []).filter((b) => !b.enteredInError);
  const choice = select([['', 'Animals and batches'], ['animals', 'Animals only'],
    ...batches.map((b) => [b.id, `Batch ${batchLabel(b)}`])], state.whose || '', { 'aria-label': 'Whose records' });
  choice.addEventListener('change', () => { state.whose = choice.value; onChange(); });
  return choice;
}

function recordsOfWhom(farm, whose) {
  const batches = new Set((farm.doc.batches || []).filter((b) => !b.enteredInError).map((b) => b.id));
  const ofBatches = (farm.doc.batchRecords || []).filter((r) => batches.has(r.batchId));
  if (whose === 'animals') return farm.doc.records;
  if (whose) return ofBatches.filter((r) => r.batchId === whose);
  return [...farm.doc.records, ...ofBatches];
}

// The kind the records list is filtered to, when it is one a farmer adds; else a treatment.
function addedType(type) {
  return ADDED_RECORD_TYPES.some((t) => t.type === type) ? type : 'treatment';
}

export function recordsView(app, el) {
  const farm = app.farm;
  const state = app.state.records;
  let rows = [];
  const type = select([['', 'All records'], ...RECORD_TYPES.map((t) => [t.type, t.label])], state.type || '',
    { 'aria-label': 'Kind of record' });
  const columns = screenColumns(recordColumns(farm));
  const list = gridList({ label: 'Records', columns, className: 'records-table',
    onOpen: (r) => (r.batchId ? openRecord(app, r) : app.show('animal', { animalId: r.animalId })) });
  const count = h('span.count', { 'aria-live': 'polite' });
  const refresh = () => {
    const live = recordsOfWhom(farm, state.whose).filter((r) => !r.deleted && (!state.type || r.type === state.type) &&
      (!state.from || r.date >= state.from) && (!state.to || r.date <= state.to));
    rows = recordsMatching(() => farm.getSearchIndex(), live, state.text).sort(byDateDesc);
    list.setItems(rows);
    count.textContent = `${rows.length} record${rows.length === 1 ? '' : 's'}`;
  };
  type.addEventListener('change', () => { state.type = type.value; refresh(); });
  el.append(
    h('div.toolbar',
      h('h1', 'Records'),
      h('div.filters', type, whoseRecords(farm, state, refresh), dateRange(state, refresh),
        textFilter(state, refresh, 'Animal or text')),
      count,
      h('div.actions',
        h('button.primary', { type: 'button', onclick: () => openRecordForm(app,
          { type: addedType(state.type), animalIds: [...app.state.selected] }) }, 'Add a record…'),
        h('button', { type: 'button', onclick: () => app.exportList('records', rows, periodOf(state)) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    list.table);
  refresh();
  return {
    refresh,
    printDocument: () => app.printTable(state.type ? `${RECORD_LABELS[state.type]} records` : 'Records',
      recordColumns(farm), rows, periodText(state, farm.today), periodOf(state)),
    destroy: () => list.destroy(),
  };
}
