// Batches: animals kept as a count under one batch identity (lambs for slaughter under the flock
// mark, weaners by pen). Each batch shows its count today and opens on its card: every record in
// date order with the count after it, each one openable, put right or marked entered in error
// (rules/batches.js works out the count and refuses what would leave a day below nought).
import { appendChildren, clear, h, field, headCell, select } from './dom.js';
import { openDialog, askDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { formatDate } from '../rules/dates.js';
import {
  batchCount, batchLabel, batchLedger, batchPlaceOn, batchRecordKind, batchRecordSummary, daysBelowZero, BATCH_KINDS,
} from '../rules/batches.js';
import { recordNames } from '../core/lists.js';
import { typeFields } from './record_type_fields.js';
import { litterChoices } from '../rules/litters.js';
import { animalLabel } from '../rules/tags.js';
import { AnimalPicker } from './animal_picker.js';
import { isOnRegister } from '../rules/schema.js';
import { speciesKey } from '../rules/id_deadlines.js';
import { officialTagStart } from '../rules/farm_marks.js';

// The species a new batch is of: what the farm says it keeps, else what most of its animals are.
function defaultSpecies(farm) {
  const kept = farm.doc.settings.keptSpecies || [];
  if (kept.length) return kept[0];
  const many = new Map();
  for (const a of farm.doc.animals) if (a.species) many.set(a.species, (many.get(a.species) || 0) + 1);
  return [...many].sort((a, b) => b[1] - a[1]).map(([s]) => s)[0] || farm.speciesList()[0];
}

export function openBatchForm(app) {
  const farm = app.farm;
  const species = select(farm.speciesList().map((s) => [s, s]), defaultSpecies(farm), { name: 'species' });
  // A batch tag is the farm's flock or herd mark unless the farmer says otherwise.
  const markOf = () => officialTagStart(farm.doc.farm.marks, species.value).trim();
  const mark = h('input', { name: 'mark', value: markOf(), placeholder: 'The batch tag, as the flock or herd mark' });
  species.addEventListener('change', () => { mark.value = markOf(); });
  const name = h('input', { name: 'name', placeholder: 'Weaners pen 4, say' });
  return openDialog({
    title: 'Add a batch',
    body: [h('div.row', field('Species', species), field('Batch identity', mark)), field('Name (optional)', name)],
    draft: { key: () => ({ form: 'batch' }), label: () => 'a new batch' },
    onSubmit: () => {
      const result = farm.saveBatch({ species: species.value, mark: mark.value, name: name.value.trim() });
      return result.ok ? null : result.errors;
    },
  });
}

function kindFields(app, kind, record, batch) {
  const input = (key, props = {}) => h('input', { name: key, ...props });
  const holding = input('holding', { placeholder: 'Holding number' });
  const documentRef = input('documentRef', { placeholder: 'Movement document' });
  const haulier = input('haulier', { placeholder: 'Haulier or transporter' });
  const vehicle = input('vehicle', { placeholder: 'Registration' });
  const away = [h('div.row', field('Other holding', holding), field('Movement document', documentRef)),
    h('div.row', field('Haulier', haulier), field('Vehicle', vehicle))];
  const awayRead = () => ({ holding: holding.value.trim(), documentRef: documentRef.value.trim(),
    haulier: haulier.value.trim(), vehicle: vehicle.value.trim() });
  const place = placeField(app.farm);
  const move = (direction, el, more) => ({ el, read: () => ({ type: 'movement', direction, ...more() }) });
  if (kind === 'off') return move('off', away, awayRead);
  if (kind === 'on') return move('on', [...away, place.el], () => ({ ...awayRead(), ...place.read() }));
  if (kind === 'internal') return move('internal', [place.el], place.read);
  if (kind === 'birth') return { el: [place.el], read: () => ({ type: 'birth', ...place.read() }) };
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
    const collector = input('collector', { placeholder: 'Fallen stock collector' });
    const collectionRef = input('collectionRef');
    return {
      el: [field('Cause', cause),
        h('div.row', field('Carcass collected by', collector), field('Collection reference', collectionRef))],
      read: () => ({ type: 'death', cause: cause.value.trim(), collector: collector.value.trim(),
        collectionRef: collectionRef.value.trim() }),
    };
  }
  if (kind === 'treatment' || kind === 'vaccination') return treatmentFields(app, kind, record, batch);
  if (kind === 'weaning') return weaningFields(app, record, batch);
  return { el: [], read: () => ({ type: kind }) };
}

// The pen or place the batch is in from this record on.
function placeField(farm) {
  const places = farm.doc.locations.filter((l) => !l.archived).sort((a, b) => a.name.localeCompare(b.name));
  const to = select([['', 'Not said'], ...places.map((l) => [l.id, l.name])], '', { name: 'toLocationId' });
  return { el: field('Place (pen or field)', to), read: () => ({ toLocationId: to.value || null }) };
}

// A batch's treatment takes an animal's treatment fields (the medicine from the list or the
// cabinet, its batch number, dose and unit, doses given, route, reason, given by, withdrawal and
// the last day of a course), and says whether the dose was per head or for the whole batch (in
// feed or water), which tells how much it took from the cabinet.
function treatmentFields(app, type, record, batch) {
  // The label is read for the batch's species, as for an animal of it.
  const given = typeFields(app, type, record || {}, () => (batch ? [{ species: batch.species }] : []), !!record);
  const per = select([['head', 'Per head'], ['batch', 'For the whole batch (in feed or water)']],
    (record && record.dosePer) || 'head', { name: 'dosePer' });
  return {
    el: [...given.el, field('The dose is', per)],
    attach: given.attach,
    read: (problems) => ({ type, ...given.read(problems), dosePer: per.value }),
  };
}

// The litters counted on their dams that this weaning moves into the batch, once each: those
// born by the day and weaned by no other record, each with its head on the day.
function weaningFields(app, record, batch) {
  const farm = app.farm;
  // Young registered one by one may go in too (not when the weaning is put right: who went stays).
  const young = new AnimalPicker({ farm, multiple: true, placeholder: 'Young registered one by one, if any',
    accept: (a) => isOnRegister(a) && speciesKey(a.species) === speciesKey(batch.species) });
  const youngField = record ? null : field('Registered young weaned', young.el);
  const list = h('div.litter-choices', { role: 'group', 'aria-label': 'Litters weaned' });
  const chosen = new Set((record && record.litterIds) || []);
  const draw = (day) => {
    const choices = litterChoices(farm.doc, day || farm.today, { keep: record ? record.id : null });
    list.replaceChildren(...(choices.length ? choices.map(({ record: litter, dam, head }) => h('label.check',
      h('input', { type: 'checkbox', name: 'litterIds', value: litter.id, checked: chosen.has(litter.id),
        onchange: (e) => (e.target.checked ? chosen.add(litter.id) : chosen.delete(litter.id)) }),
      ` ${animalLabel(dam)}: ${head} born ${formatDate(litter.date)}`))
      : [h('p.muted', 'No litter counted on its dam is waiting to be weaned on that day.')]));
  };
  return {
    el: [field('Litters weaned', list), youngField],
    attach(date) {
      date.input.addEventListener('input', () => draw(date.iso));
      draw(date.iso);
    },
    read: () => ({ type: 'weaning', litterIds: [...chosen], ...(record ? {} : { animalIds: young.value }) }),
  };
}

// What was typed of a record shown again to put it right: every field of the kind by its name.
function fillFrom(slot, record) {
  for (const el of slot.querySelectorAll('[name]')) {
    const value = record[el.name];
    if (value !== undefined && value !== null) el.value = String(value);
  }
}

// A new record for the batch, or (`record`) one put right: its kind stays, a different kind of
// fact is a record of its own. "How many" starts empty: the day's count is checked, never offered.
export function openBatchRecordForm(app, batch, record = null) {
  const farm = app.farm;
  const kind = select(BATCH_KINDS, record ? batchRecordKind(record) : 'treatment',
    { name: 'kind', 'aria-label': 'What happened', disabled: !!record });
  const date = new DateField({ name: 'date', value: record ? record.date : farm.today, today: farm.today });
  const count = h('input', { name: 'count', type: 'number', min: '1', step: '1', value: record ? record.count : '',
    'aria-describedby': 'batch-count-now' });
  const notes = h('input', { name: 'notes', value: record ? record.notes || '' : '' });
  const slot = h('div');
  let current = null;
  const showKind = () => {
    current = kindFields(app, kind.value, record, batch);
    clear(slot);
    appendChildren(slot, current.el);
    if (current.attach) current.attach(date);
  };
  kind.addEventListener('change', showKind);
  showKind();
  if (record && !current.attach) fillFrom(slot, record);
  const now = batchCount(farm.doc.batchRecords, batch.id, farm.today);
  return openDialog({
    title: record ? `Edit a record of ${batchLabel(batch)}` : `A record for ${batchLabel(batch)}`,
    body: [h('div.row.three', field('What happened', kind), date.labelled('Date'), field('How many', count)),
      h('p.muted', { id: 'batch-count-now' }, `The batch holds ${now} today.`), slot, field('Notes', notes)],
    submitLabel: record ? 'Save changes' : 'Record',
    draft: { key: () => ({ form: 'batchRecord', batchId: batch.id, recordId: record ? record.id : null }),
      label: () => `a record for the batch ${batchLabel(batch)}` },
    onSubmit: () => {
      const problems = [];
      const day = date.read(problems, 'date');
      const fields = current.read(problems);
      if (!count.value.trim()) problems.push('Say how many animals.');
      if (problems.length) return problems;
      const typed = { ...fields, date: day, count: count.value, notes: notes.value.trim() };
      if (fields.givenBy) farm.rememberGivenBy(fields.givenBy);
      const result = record ? farm.updateBatchRecord(record.id, typed) : farm.addBatchRecord(batch.id, typed);
      return result.ok ? null : result.errors;
    },
  });
}

// `tell(errors)` says a refusal where the farmer is looking: on the batch's card.
async function confirmBatchRecordInError(app, record, tell) {
  const sure = await askDialog({
    title: `Mark this record of ${formatDate(record.date)} (${batchRecordSummary(record)}) as entered in error?`,
    message: h('p', 'It stops counting in the batch and the reports; it stays in the data and the back-ups, ' +
      'marked.'),
    safeLabel: 'Keep the record', goLabel: 'Mark it entered in error',
  });
  if (!sure) return;
  const result = app.farm.markBatchRecordInError(record.id);
  if (!result.ok) tell(result.errors);
}

function conflictNote(farm, batch) {
  const below = daysBelowZero(farm.doc.batchRecords, batch.id);
  if (!below.length) return null;
  const days = below.map((d) => `${formatDate(d.date)}: ${d.count}`).join(', ');
  return h('p.conflict', { role: 'status' }, `Conflict: the records leave the batch below nought (${days}). ` +
    'Mark the record that is wrong entered in error, or put its count right.');
}

function ledgerTable(app, batch, tell) {
  const ledger = batchLedger(app.farm.doc.batchRecords, batch.id);
  if (!ledger.length) return h('p.muted', 'No records yet.');
  return h('table.records.batch-ledger',
    h('thead', h('tr', ['Date', 'What happened', 'How many', 'Count after', 'Details'].map((t) => h('th', t)),
      h('th', h('span.visually-hidden', 'Actions')))),
    h('tbody', ledger.map(({ record, after }) => h(`tr${after < 0 ? '.below-zero' : ''}`,
      h('td', formatDate(record.date)),
      h('td', BATCH_KIND_LABELS[batchRecordKind(record)]),
      h('td.num', String(record.count)),
      h('td.num', String(after)),
      h('td', batchRecordSummary(record, { withCount: false, names: recordNames(app.farm, record) })),
      h('td.row-actions',
        h('button.link', { type: 'button', onclick: () => openBatchRecordForm(app, batch, record) }, 'Edit'),
        h('button.link.danger', { type: 'button', onclick: () => confirmBatchRecordInError(app, record, tell) },
          'Entered in error'))))));
}

const BATCH_KIND_LABELS = Object.fromEntries(BATCH_KINDS);

// The batch's card, drawn again while it is open whenever its records change.
export function openBatchCard(app, batch) {
  const farm = app.farm;
  const body = h('div.batch-card');
  let card = null;
  const tell = (errors) => card.showErrors(errors);
  const draw = () => {
    const count = batchCount(farm.doc.batchRecords, batch.id, farm.today);
    clear(body);
    appendChildren(body,
      h('p', `${batch.species} · ${count} today`, batch.name ? ` · ${batch.name}` : ''),
      conflictNote(farm, batch),
      ledgerTable(app, batch, tell));
  };
  draw();
  const stop = farm.onChange(() => draw());
  card = openDialog({
    title: `Batch ${batchLabel(batch)}`,
    body,
    wide: true,
    extraButtons: [h('button', { type: 'button', onclick: () => openBatchRecordForm(app, batch) }, 'Add a record…')],
    onClosed: stop,
  });
  return card;
}

// What the screen's table and the printed list show of each batch.
function batchColumns(farm) {
  const records = farm.doc.batchRecords;
  const lastText = (b) => {
    const last = batchLedger(records, b.id).at(-1);
    return last ? `${formatDate(last.record.date)}: ${batchRecordSummary(last.record)}` : '';
  };
  const c = (title, value) => ({ title, value, print: true });
  return [
    c('Batch', (b) => batchLabel(b)), c('Name', (b) => b.name || ''), c('Species', (b) => b.species || ''),
    c('Head today', (b) => String(batchCount(records, b.id, farm.today))),
    c('Place', (b) => farm.locationName(batchPlaceOn(records, b.id, farm.today))), c('Last record', lastText),
  ];
}

export function batchesView(app, el) {
  const farm = app.farm;
  const batches = (farm.doc.batches || []).filter((b) => !b.enteredInError);
  el.append(
    h('div.toolbar',
      h('h1', 'Batches'),
      h('div.actions', h('button.primary', { type: 'button', onclick: () => openBatchForm(app) }, 'Add a batch…'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    batches.length ? h('table.plain.batches-table',
      h('thead', h('tr', ['Batch', 'Species', 'Today', 'Place', 'Last record', ''].map((t) => headCell(t)))),
      h('tbody', batches.map((b) => batchRow(app, b))))
      : h('p.empty', 'No batches. Animals kept as a count under one batch tag (lambs for slaughter, weaners by ' +
        'pen) are a batch: add one, then record how many were born, moved, treated or sold.'));
  return { printDocument: () => app.printTable('Batches', batchColumns(farm), batches) };
}

function batchRow(app, b) {
  const farm = app.farm;
  const last = batchLedger(farm.doc.batchRecords, b.id).at(-1);
  const conflict = daysBelowZero(farm.doc.batchRecords, b.id).length ? h('span.badge.conflict', 'Conflict') : null;
  return h('tr',
    h('td', h('button.link', { type: 'button', onclick: () => openBatchCard(app, b) }, batchLabel(b)),
      b.name ? h('small.muted', ` ${b.name}`) : null, ' ', conflict),
    h('td', b.species),
    h('td', String(batchCount(farm.doc.batchRecords, b.id, farm.today))),
    h('td', farm.locationName(batchPlaceOn(farm.doc.batchRecords, b.id, farm.today))),
    h('td', last ? `${formatDate(last.record.date)}: ${batchRecordSummary(last.record)}` : ''),
    h('td', h('button.link', { type: 'button', onclick: () => openBatchRecordForm(app, b) }, 'Add a record…')));
}
