// Batches: animals kept as a count under one batch identity (lambs for slaughter under the flock
// mark). Each batch shows its count today; a record says how many were born, moved, treated,
// sold or died (rules/batches.js works out the count from them).
import { h, field, headCell, select } from './dom.js';
import { openDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { formatDate } from '../rules/dates.js';
import { batchCount, batchLabel, recordsOfBatch } from '../rules/batches.js';
import { treatmentFromMedicine } from '../rules/records.js';
import { officialTagStart } from '../rules/farm_marks.js';

const KINDS = [
  ['birth', 'Born'], ['on', 'Moved on'], ['off', 'Moved off'], ['internal', 'Moved within the farm'],
  ['treatment', 'Treated'], ['sale', 'Sold'], ['death', 'Died'],
];
const KIND_LABELS = Object.fromEntries(KINDS);
const lastKind = (r) => KIND_LABELS[r.type === 'movement' ? r.direction : r.type] || r.type;

function openBatchForm(app) {
  const farm = app.farm;
  const species = select(farm.speciesList().map((s) => [s, s]), 'Sheep', { name: 'species' });
  // A batch tag is the farm's flock or herd mark unless the farmer says otherwise.
  const markOf = () => officialTagStart(farm.doc.farm.marks, species.value).trim();
  const mark = h('input', { name: 'mark', value: markOf(), placeholder: 'The batch tag, as the flock mark' });
  species.addEventListener('change', () => { mark.value = markOf(); });
  const name = h('input', { name: 'name', placeholder: 'Lambs 2026, say' });
  openDialog({
    title: 'Add a batch',
    body: [h('div.row', field('Species', species), field('Batch identity', mark)), field('Name (optional)', name)],
    onSubmit: () => {
      const result = farm.saveBatch({ species: species.value, mark: mark.value, name: name.value.trim() });
      return result.ok ? null : result.errors;
    },
  });
}

function kindFields(app, kind) {
  const input = (key, props = {}) => h('input', { name: key, ...props });
  const holding = input('holding', { placeholder: 'Holding number' });
  const documentRef = input('documentRef', { placeholder: 'Movement document' });
  const away = [h('div.row', field('Other holding', holding), field('Movement document', documentRef))];
  const awayRead = () => ({ holding: holding.value.trim(), documentRef: documentRef.value.trim() });
  if (kind === 'on' || kind === 'off') {
    return { el: away, read: () => ({ type: 'movement', direction: kind, ...awayRead() }) };
  }
  if (kind === 'internal') return { el: [], read: () => ({ type: 'movement', direction: 'internal' }) };
  if (kind === 'sale') {
    const buyer = input('buyer');
    const price = input('price', { inputmode: 'decimal' });
    return {
      el: [h('div.row', field('Buyer or market', buyer), field('Price for the lot', price)), ...away],
      read: () => ({ type: 'sale', buyer: buyer.value.trim(), price: price.value.trim(),
        currency: app.farm.doc.settings.currency, ...awayRead() }),
    };
  }
  if (kind === 'death') {
    const cause = input('cause');
    return { el: [field('Cause', cause)], read: () => ({ type: 'death', cause: cause.value.trim() }) };
  }
  if (kind === 'treatment') return treatmentFields(app);
  return { el: [], read: () => ({ type: kind }) };
}

function treatmentFields(app) {
  const farm = app.farm;
  const meds = farm.doc.medicines.filter((m) => !m.archived).sort((a, b) => a.name.localeCompare(b.name));
  const medicine = select([['', 'Choose a medicine…'], ...meds.map((m) => [m.id, m.name])], '',
    { name: 'medicineId' });
  const dose = h('input', { name: 'dose', inputmode: 'decimal' });
  const unit = h('input', { name: 'doseUnit', placeholder: 'ml' });
  const batchNo = h('input', { name: 'batch' });
  return {
    el: [h('div.row', field('Medicine', medicine), field('Batch number', batchNo)),
      h('div.row', field('Dose', dose), field('Unit', unit))],
    read: (problems) => {
      const m = farm.medicinesById.get(medicine.value);
      if (!m) { problems.push('Choose the medicine (from the medicines list).'); return {}; }
      return { type: 'treatment', ...treatmentFromMedicine(m), medicineId: m.id, medicine: m.name,
        dose: dose.value.trim(), doseUnit: unit.value.trim() || m.doseUnit || '', batch: batchNo.value.trim() };
    },
  };
}

function openBatchRecordForm(app, batch) {
  const farm = app.farm;
  const kind = select(KINDS, 'treatment', { name: 'kind', 'aria-label': 'What happened' });
  const date = new DateField({ name: 'date', value: farm.today, today: farm.today });
  const count = h('input', { name: 'count', type: 'number', min: '1', step: '1',
    value: String(batchCount(farm.doc.batchRecords, batch.id, farm.today) || '') });
  const slot = h('div');
  let current = null;
  const showKind = () => { current = kindFields(app, kind.value); slot.replaceChildren(...current.el); };
  kind.addEventListener('change', showKind);
  showKind();
  openDialog({
    title: `A record for ${batchLabel(batch)}`,
    body: [h('div.row.three', field('What happened', kind), date.labelled('Date'), field('How many', count)), slot],
    submitLabel: 'Record',
    onSubmit: () => {
      const problems = [];
      const day = date.read(problems, 'date');
      const fields = current.read(problems);
      if (problems.length) return problems;
      const result = farm.addBatchRecord(batch.id, { ...fields, date: day, count: count.value });
      return result.ok ? null : result.errors;
    },
  });
}

export function batchesView(app, el) {
  const farm = app.farm;
  const batches = (farm.doc.batches || []).filter((b) => !b.enteredInError);
  el.append(
    h('div.toolbar',
      h('h1', 'Batches'),
      h('div.actions', h('button.primary', { type: 'button', onclick: () => openBatchForm(app) }, 'Add a batch…'))),
    batches.length ? h('table.plain.batches-table',
      h('thead', h('tr', ['Batch', 'Species', 'Today', 'Last record', ''].map((t) => headCell(t)))),
      h('tbody', batches.map((b) => {
        const last = recordsOfBatch(farm.doc.batchRecords, b.id).sort((x, y) => (x.date < y.date ? 1 : -1))[0];
        return h('tr',
          h('td', batchLabel(b), b.name ? h('small.muted', ` ${b.name}`) : null), h('td', b.species),
          h('td', String(batchCount(farm.doc.batchRecords, b.id, farm.today))),
          h('td', last ? `${formatDate(last.date)}: ${lastKind(last)} ${last.count}` : ''),
          h('td', h('button.link', { type: 'button', onclick: () => openBatchRecordForm(app, b) }, 'Add a record…')));
      })))
      : h('p.empty', 'No batches. Animals kept as a count under one batch tag (lambs for slaughter, say) are a ' +
        'batch: add one, then record how many were born, moved, treated or sold.'));
  return {};
}
