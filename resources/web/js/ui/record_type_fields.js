// The fields of each kind of record in the record form. Each builder returns `{ el, read(problems) }`,
// with `attach(dateField)` when its fields follow the record's date and `animalsChanged()` when
// they follow the animals chosen. A treatment takes its withdrawal days from the medicines list and
// shows the clear dates as they will be recorded.
import { h, field, select, clear } from './dom.js';
import { DateField } from './date_field.js';
import { AnimalPicker } from './animal_picker.js';
import { SuggestedInput } from './suggested_input.js';
import { routeSelect } from './route_select.js';
import { WithdrawalFields } from './withdrawal_fields.js';
import { cabinetBatchField } from './cabinet_picker.js';
import { holdingFields } from './holding_fields.js';
import {
  birthDetailFields, litterCountFields, readYoung, youngKeptChoice, youngRow, youngPlacing,
} from './birth_form.js';
import { MOST_BORN, isCountedLitter } from '../rules/litters.js';
import { openGroupWeighing } from './group_weighing.js';
import { recordType } from '../rules/records.js';
import { addDays, isIsoDate } from '../rules/dates.js';
import { currencyOf, splitLotPrice } from '../rules/money.js';
import { litterOf } from '../rules/births.js';
import { gestationDays } from '../rules/due.js';
import { listOptions } from '../rules/list_choices.js';
import { DOSE_UNITS, courseProblems, givenByChoices } from '../rules/treatment_entry.js';

const OTHER_MEDICINE = '__other';

function numberInput(name, value, props = {}) {
  return h('input', {
    name, type: 'number', min: '0', step: 'any', inputmode: 'decimal', value: value ?? '', ...props,
  });
}

function buildTreatmentInputs(farm, r) {
  const meds = farm.doc.medicines.filter((m) => !m.archived || m.id === r.medicineId)
    .sort((a, b) => a.name.localeCompare(b.name));
  const known = r.medicineId && farm.medicinesById.has(r.medicineId);
  const chosen = known ? r.medicineId : (r.medicine ? OTHER_MEDICINE : '');
  const medicine = select([['', 'Choose a medicine…'], ...meds.map((m) => [m.id, m.name]),
    [OTHER_MEDICINE, 'Not on the list…']], chosen, { name: 'medicineId', required: true });
  const medicineName = h('input', { name: 'medicine', value: r.medicineId ? '' : r.medicine || '' });
  const givers = givenByChoices(farm.doc);
  const givenByBox = new SuggestedInput({ name: 'givenBy', value: r.givenBy ?? givers.start,
    suggestions: givers.names });
  const doseUnitBox = new SuggestedInput({
    name: 'doseUnit', value: r.doseUnit || '', placeholder: 'ml', suggestions: DOSE_UNITS,
  });
  const notForMilk = h('input', { type: 'checkbox', name: 'notForMilk', checked: !!r.notForMilk });
  return {
    medicine,
    medicineName,
    medicineNameField: field('Medicine name', medicineName),
    batch: h('input', { name: 'batch', value: r.batch || '' }),
    courseDoses: numberInput('courseDoses', r.courseDoses, { min: '1', step: '1', placeholder: '1' }),
    dose: h('input', { name: 'dose', value: r.dose || '', inputmode: 'decimal' }),
    doseUnitBox,
    doseUnit: doseUnitBox.input,
    route: routeSelect(r.route),
    reason: h('input', { name: 'reason', value: r.reason || '' }),
    givenByBox,
    givenBy: givenByBox.input,
    vet: h('input', { name: 'vet', value: r.vet || '', placeholder: 'Where a vet prescribed it' }),
    // Medicine given over several days (in feed or water) ends on its last day; a course of doses
    // is recorded dose by dose.
    lastDose: new DateField({ name: 'lastDoseDate', value: r.lastDoseDate || '', today: farm.today }),
    notForMilk,
    notForMilkField: h('div.field.check', h('label', notForMilk, ' Not for animals producing milk for people')),
    // The record's date field, once the form attaches it.
    dateInput: null,
  };
}

// A medicine chosen from the list brings its label's withdrawal, dose unit and route.
function refreshFromMedicine(farm, t) {
  t.medicineNameField.hidden = t.medicine.value !== OTHER_MEDICINE;
  t.fromCabinet.fill(t.medicine.value);
  const m = farm.medicinesById.get(t.medicine.value);
  if (!m) return;
  t.notForMilk.checked = !!m.notForMilk;
  showPlan(t, m);
  if (m.doseUnit) t.doseUnit.value = m.doseUnit;
  if (m.route) t.route.value = m.route;
  t.withdrawal.fillFromLabel();
}

// An empty plan is the medicine's: its number of doses shows greyed.
function showPlan(t, medicine) {
  t.courseDoses.placeholder = String(Math.max(1, Number(medicine && medicine.courseDoses) || 1));
}

function bindTreatmentFields(farm, t) {
  showPlan(t, farm.medicinesById.get(t.medicine.value));
  t.medicine.addEventListener('change', () => refreshFromMedicine(farm, t));
  t.medicineNameField.hidden = t.medicine.value !== OTHER_MEDICINE;
  t.fromCabinet.fill(t.medicine.value);
  t.notForMilk.addEventListener('change', () => t.withdrawal.refresh());
  if (t.lastDose) t.lastDose.input.addEventListener('input', () => t.withdrawal.refresh());
}

function treatmentLayout(t) {
  return [
    h('div.row', field('Medicine', t.medicine), t.medicineNameField),
    h('div.row.four', field('Dose', t.dose), t.doseUnitBox.labelled('Unit'),
      field('Doses in the course', t.courseDoses, 'The plan: each dose given is recorded on its day'),
      field('Route', t.route)),
    h('div.row', field('Batch number', t.batch), t.fromCabinet.el),
    h('div.row.three', field('Reason', t.reason), t.givenByBox.labelled('Given by'),
      field('Prescribing vet', t.vet)),
    t.lastDose.labelled('Date of the last dose given', 'For medicine given over several days, as in feed or water; ' +
      'empty for one dose'),
    t.notForMilkField,
    ...t.withdrawal.el,
  ].filter(Boolean);
}

function readTreatment(farm, t, problems) {
  const m = farm.medicinesById.get(t.medicine.value);
  const name = m ? m.name : t.medicineName.value.trim();
  if (!name) problems.push('Choose the medicine, or type its name.');
  const last = t.lastDose ? t.lastDose.read(problems, 'last dose') : '';
  const date = t.dateInput && t.dateInput.iso;
  problems.push(...courseProblems({ doseCount: t.courseDoses.value, lastDoseDate: last, date }));
  return {
    medicineId: m ? m.id : null, medicine: name, batch: t.batch.value.trim(), dose: t.dose.value.trim(),
    doseUnit: t.doseUnit.value.trim(), route: t.route.value.trim(), reason: t.reason.value.trim(),
    givenBy: t.givenBy.value.trim(), vet: t.vet.value.trim(), notForMilk: t.notForMilk.checked, lastDoseDate: last,
    ...t.withdrawal.read(problems),
    courseDoses: t.courseDoses.value ? Number(t.courseDoses.value) : '', ...t.fromCabinet.read(),
  };
}

function treatmentFields(app, r, chosen) {
  const farm = app.farm;
  const t = buildTreatmentInputs(farm, r);
  t.fromCabinet = cabinetBatchField(app, r, t.batch);
  t.withdrawal = new WithdrawalFields(farm, r, {
    chosen, medicineOf: () => farm.medicinesById.get(t.medicine.value) || null, notForMilk: t.notForMilk,
    dateOf: () => t.dateInput && t.dateInput.iso, lastDoseOf: () => (t.lastDose ? t.lastDose.iso : ''),
  });
  bindTreatmentFields(farm, t);
  const fresh = !r.periods && r.meatDays === undefined;
  return {
    attach(date) {
      t.dateInput = date;
      date.input.addEventListener('input', () => t.withdrawal.refresh());
      if (fresh) t.withdrawal.fillFromLabel();
      else t.withdrawal.refresh();
    },
    animalsChanged: () => (t.withdrawal.cascade.checked ? t.withdrawal.refresh() : t.withdrawal.fillFromLabel()),
    el: treatmentLayout(t),
    read: (problems) => readTreatment(farm, t, problems),
  };
}

function sirePicker(app, r) {
  const picker = new AnimalPicker({ farm: app.farm, value: r.sireId ? [r.sireId] : [], status: 'all',
    accept: (x) => x.sex !== 'female' });
  const text = h('input', {
    name: 'sireText', value: r.sireText || '', placeholder: 'AI straw or a sire not in the register',
  });
  return {
    el: h('div.row', field('Sire', picker.el), field('Or sire not in the register', text)),
    read: () => ({ sireId: picker.value[0] || null, sireText: picker.value[0] ? '' : text.value.trim() }),
    onChange: (listener) => { picker.onChange = listener; },
  };
}

function weightFields(app, r, chosen, editing) {
  const animals = chosen();
  const kg = numberInput('weightKg', r.weightKg, { required: true });
  // Animals weighed together each have their own weight: the list with a field for each.
  const oneByOne = !editing && animals.length > 1 ? h('button', { type: 'button', onclick: (e) => {
    e.target.closest('dialog').close();
    openGroupWeighing(app, { animalIds: animals.map((a) => a.id) });
  } }, `Weigh the ${animals.length} animals one by one…`) : null;
  return {
    el: [field('Weight (kg)', kg), oneByOne],
    read: (p) => {
      if (!(Number(kg.value) > 0)) p.push('Give the weight in kg.');
      return { weightKg: Number(kg.value) };
    },
  };
}

function breedingFields(app, r, chosen) {
  const farm = app.farm;
  const animals = chosen();
  const method = select([['natural', 'Natural service'], ['ai', 'Artificial insemination']], r.method || 'natural',
    { name: 'method' });
  const sire = sirePicker(app, r);
  const due = new DateField({ name: 'expectedDate', value: r.expectedDate || '', today: farm.today,
    ahead: true });
  let touched = false;
  return {
    el: [field('Method', method), sire.el,
      due.labelled('Expected due date', 'Left empty, it is worked out from the species\' usual gestation')],
    attach(date) {
      const fill = () => {
        const days = animals[0] ? gestationDays(animals[0].species, farm.doc.settings) : 0;
        if (days && isIsoDate(date.iso) && !touched) due.set(addDays(date.iso, days));
      };
      due.input.addEventListener('input', () => { touched = true; });
      if (!r.expectedDate) { date.input.addEventListener('input', fill); fill(); }
    },
    read: (p) => ({ method: method.value, ...sire.read(), expectedDate: due.read(p, 'expected due date') }),
  };
}

function birthFields(app, r, chosen, editing) {
  const sire = sirePicker(app, r);
  const details = birthDetailFields(r);
  const counts = litterCountFields(app.farm, r);
  const readCounts = (p, date) => counts.read(p, date);
  if (editing) {
    const counted = isCountedLitter(r);
    return { el: [sire.el, details.el, counted ? counts.el : null],
      read: (p, date) => ({ ...sire.read(), ...details.read(), ...(counted ? readCounts(p, date) : {}) }) };
  }
  const kept = youngKeptChoice(chosen()[0]);
  const count = select(Array.from({ length: MOST_BORN }, (_, i) => [String(i + 1), String(i + 1)]), '1',
    { name: 'count' });
  const oneByOne = h('div', field('Number born', count));
  const rows = h('div.offspring');
  const placing = youngPlacing(app, () => chosen()[0], () => sire.read());
  const drawRows = () => {
    const keep = [...rows.querySelectorAll('.young')].map(readYoung);
    clear(rows);
    if (kept.counted()) return;
    for (let i = 0; i < Number(count.value); i++) rows.append(youngRow(app, chosen()[0], i, keep[i] || {}));
  };
  const fit = () => {
    kept.fitTo(chosen()[0]);
    counts.el.hidden = !kept.counted();
    oneByOne.hidden = kept.counted();
    for (const el of placing.el) el.hidden = kept.counted();
    drawRows();
  };
  count.addEventListener('change', drawRows);
  kept.choice.addEventListener('change', () => { kept.answered(); fit(); });
  sire.onChange(() => placing.offer());
  fit();
  return {
    el: [sire.el, details.el, kept.el, counts.el, oneByOne, ...placing.el, rows],
    animalsChanged: () => { fit(); placing.offer(); },
    read: (p, date) => {
      const dams = chosen();
      if (dams.length !== 1) p.push('Record a birth for one dam at a time.');
      if (kept.counted()) return { ...sire.read(), ...details.read(), ...readCounts(p, date), young: [] };
      const typed = [...rows.querySelectorAll('.young')].map(readYoung);
      const { young, litter, problems } = litterOf(typed, dams[0] && dams[0].id);
      p.push(...problems);
      const shared = placing.read(p);
      return { ...sire.read(), ...details.read(), litter, young: young.map((y) => ({ ...y, ...shared })) };
    },
  };
}

// A sale or a move off for slaughter sends the animal into the food chain.
function forSlaughterField(r) {
  const box = h('input', { type: 'checkbox', name: 'forSlaughter', checked: !!r.forSlaughter });
  return { box, el: h('div.field.check', h('label', box, ' For slaughter (goes into the food chain)')) };
}

function movementFields(app, r, chosen) {
  const farm = app.farm;
  const animals = chosen();
  const first = animals[0] || {};
  const direction = select(
    [['internal', 'Between places on the farm'], ['on', 'Onto the farm'], ['off', 'Off the farm']],
    r.direction || 'internal', { name: 'direction' });
  // Left at "Where each one is", every animal's move starts from its own place on the day.
  const fromValue = r.fromLocationId ?? (animals.length === 1 ? first.locationId || '' : '');
  const from = select(listOptions(farm.doc.locations, 'Where each one is'), fromValue, { name: 'fromLocationId' });
  const to = select(listOptions(farm.doc.locations, 'Not set'), r.toLocationId || '', { name: 'toLocationId' });
  const other = holdingFields(app, r);
  const fromField = field('From', from);
  const toField = field('To', to);
  const holdingField = other.el;
  const slaughter = forSlaughterField(r);
  const sync = () => {
    fromField.hidden = direction.value === 'on';
    toField.hidden = direction.value === 'off';
    holdingField.hidden = direction.value === 'internal';
    slaughter.el.hidden = direction.value !== 'off';
  };
  direction.addEventListener('change', sync);
  sync();
  return {
    el: [field('Movement', direction), h('div.row', fromField, toField), holdingField, slaughter.el],
    read: (p) => {
      if (direction.value === 'internal' && !to.value) p.push('Choose where the animals went.');
      return {
        direction: direction.value,
        forSlaughter: direction.value === 'off' && slaughter.box.checked,
        fromLocationId: direction.value === 'on' ? null : from.value || null,
        toLocationId: direction.value === 'off' ? null : to.value || null,
        ...(direction.value === 'internal' ? { holding: '' } : other.read(p)),
      };
    },
  };
}

function saleFields(app, r, chosen, editing) {
  const buyer = h('input', { name: 'buyer', value: r.buyer || '' });
  const price = h('input', { name: 'price', value: r.price || '', inputmode: 'decimal' });
  const currency = currencyOf(r.currency || app.farm.doc.settings.currency);
  // One price for many animals is either each one's or the whole lot's; a lot's price is
  // shared out so that the sale's total stays what was paid.
  const basis = select([['head', 'Per head'], ['lot', 'For the lot']], 'head',
    { name: 'priceBasis', 'aria-label': 'The price is' });
  const basisField = field('The price is', basis);
  basisField.hidden = editing;
  const other = holdingFields(app, r);
  const slaughter = forSlaughterField(r);
  return {
    el: [h('div.row', field('Buyer', buyer), field(`Price (${currency.symbol}, ${currency.code})`, price)),
      basisField, other.el, slaughter.el],
    read: (p) => {
      const fields = {
        forSlaughter: slaughter.box.checked, buyer: buyer.value.trim(), price: price.value.trim(),
        currency: currency.code, ...other.read(p),
      };
      const ids = chosen();
      if (editing || basis.value !== 'lot' || !fields.price || ids.length < 2) return fields;
      const shares = splitLotPrice(fields.price, ids.length);
      if (!shares) { p.push('Give the price of the lot as an amount, for example 1250.00.'); return fields; }
      return { ...fields, lotPrice: fields.price, perAnimal: (id, i) => ({ price: shares[i] }) };
    },
  };
}

function deathFields(app, r) {
  const kind = select([['died', 'Died'], ['culled', 'Culled']], r.kind || 'died', { name: 'kind' });
  const forMeat = h('input', { type: 'checkbox', name: 'forMeat', checked: !!r.forMeat });
  const cause = h('input', { name: 'cause', value: r.cause || '' });
  // A fallen-stock record names who took the carcass away and their reference for it.
  const collector = h('input', { name: 'collector', value: r.collector || '', placeholder: 'Fallen stock collector' });
  const collectionRef = h('input', { name: 'collectionRef', value: r.collectionRef || '' });
  return {
    el: [h('div.row', field('How', kind), field('Cause', cause)),
      h('div.field.check', h('label', forMeat, ' Slaughtered for meat (goes into the food chain)')),
      h('div.row', field('Carcass collected by', collector), field('Collection reference', collectionRef))],
    read: () => ({ kind: kind.value, forMeat: forMeat.checked, cause: cause.value.trim(),
      collector: collector.value.trim(), collectionRef: collectionRef.value.trim() }),
  };
}

// The fields of each record type that is not notes-only in the table of types (rules/records.js).
export const TYPE_FIELDS = {
  treatment: treatmentFields,
  vaccination: treatmentFields,
  weight: weightFields,
  breeding: breedingFields,
  birth: birthFields,
  movement: movementFields,
  sale: saleFields,
  death: deathFields,
};

// `chosen()` gives the animals chosen in the form now: the farmer may choose them after the type.
export function typeFields(app, type, r, chosen, editing) {
  const kind = recordType(type);
  if (!kind || kind.notesOnly) return { el: [], read: () => ({}) };
  return TYPE_FIELDS[type](app, r, chosen, editing);
}
