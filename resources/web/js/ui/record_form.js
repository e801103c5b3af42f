// Recording something that happened to one animal or to many at once. Each type has its own
// fields; a treatment takes its withdrawal days from the medicines list and shows the clear dates
// as they will be recorded. Sales, deaths for meat and moves off the farm ask before recording an
// animal that is still in withdrawal.
import { h, field, select, clear } from './dom.js';
import { askDialog, openDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { AnimalPicker } from './animal_picker.js';
import { SuggestedInput } from './suggested_input.js';
import { routeSelect } from './route_select.js';
import { listOptions } from '../rules/list_choices.js';
import { notForMilkChoice } from './settings_views.js';
import { preparePhotos, pickFiles } from './photos.js';
import { storePhotos } from '../core/photo_files.js';
import { RECORD_TYPES, RECORD_LABELS, ROUTES, alreadyGiven, futureDateProblems, treatmentFromMedicine } from '../rules/records.js';
import { NOT_FOR_MILK, clearDates, withdrawalWarning } from '../rules/withdrawal.js';
import { addDays, formatDate, isIsoDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { cabinetBatchField, confirmBatch } from './cabinet_picker.js';
import { holdingFields } from './holding_fields.js';
import { isOnRegister } from '../rules/schema.js';
import { currencyOf, splitLotPrice } from '../rules/money.js';
import { litterOf } from '../rules/births.js';
import { gestationDays } from '../rules/due.js';
import { birthDetailFields, readYoung, youngRow, youngPlacing } from './birth_form.js';
import { openGroupWeighing } from './weights_view.js';
import { correctWeight } from '../core/corrections.js';
import { DOSE_UNITS, courseProblems } from '../rules/treatment_entry.js';


function numberInput(name, value, props = {}) {
  return h('input', { name, type: 'number', min: '0', step: 'any', inputmode: 'decimal', value: value ?? '', ...props });
}

function treatmentFields(app, r) {
  const farm = app.farm;
  const meds = farm.doc.medicines.filter((m) => !m.archived || m.id === r.medicineId)
    .sort((a, b) => a.name.localeCompare(b.name));
  const OTHER = '__other';
  const medicine = select([['', 'Choose a medicine…'], ...meds.map((m) => [m.id, m.name]), [OTHER, 'Not on the list…']],
    r.medicineId && farm.medicinesById.has(r.medicineId) ? r.medicineId : (r.medicine ? OTHER : ''), { name: 'medicineId', required: true });
  const medicineName = h('input', { name: 'medicine', value: r.medicineId ? '' : r.medicine || '' });
  const medicineNameField = field('Medicine name', medicineName);
  const batch = h('input', { name: 'batch', value: r.batch || '' });
  const fromCabinet = cabinetBatchField(app, r, batch);
  const doseCount = numberInput('doseCount', r.doseCount, { min: '1', step: '1', placeholder: '1' });
  const dose = h('input', { name: 'dose', value: r.dose || '', inputmode: 'decimal' });
  const doseUnitBox = new SuggestedInput({ name: 'doseUnit', value: r.doseUnit || '', placeholder: 'ml', suggestions: DOSE_UNITS });
  const doseUnit = doseUnitBox.input;
  const route = routeSelect(r.route);
  const reason = h('input', { name: 'reason', value: r.reason || '' });
  const givenBy = h('input', { name: 'givenBy', value: r.givenBy ?? (farm.doc.settings.lastGivenBy || '') });
  const meatDays = numberInput('meatDays', r.meatDays, { required: true });
  const milkDays = numberInput('milkDays', r.milkDays, { required: true });
  const lastDose = new DateField({ name: 'lastDoseDate', value: r.lastDoseDate || '', today: farm.today });
  const clearLine = h('p.clear-dates', { 'aria-live': 'polite' });
  const milkChoice = notForMilkChoice(milkDays, !!r.notForMilk);

  const fromMedicine = () => {
    medicineNameField.hidden = medicine.value !== OTHER;
    fromCabinet.fill(medicine.value);
    const m = farm.medicinesById.get(medicine.value);
    if (m) {
      const t = treatmentFromMedicine(m);
      meatDays.value = t.meatDays;
      milkDays.value = t.milkDays;
      milkChoice.box.checked = t.notForMilk;
      milkChoice.sync();
      if (t.doseUnit) doseUnit.value = t.doseUnit;
      if (t.route) route.value = t.route;
    }
  };
  medicine.addEventListener('change', () => { fromMedicine(); showClear(); });
  medicineNameField.hidden = medicine.value !== OTHER;
  fromCabinet.fill(medicine.value);

  let dateInput = null;
  const showClear = () => {
    const date = dateInput && dateInput.iso;
    const notForMilk = milkChoice.box.checked;
    if (!isIsoDate(date) || meatDays.value === '' || (milkDays.value === '' && !notForMilk)) { clearLine.textContent = ''; return; }
    const c = clearDates({ date, lastDoseDate: lastDose.iso, meatDays: meatDays.value, milkDays: milkDays.value, notForMilk });
    const milk = notForMilk ? 'milk not for people' : `milk clear on ${formatDate(c.milk)}`;
    clearLine.textContent = `Meat clear on ${formatDate(c.meat)} · ${milk} (counted from the last dose, ${formatDate(c.lastDose)})`;
  };
  [meatDays, milkDays, lastDose.input].forEach((el) => el.addEventListener('input', showClear));
  milkChoice.box.addEventListener('change', showClear);

  return {
    attach(date) { dateInput = date; date.input.addEventListener('input', showClear); showClear(); },
    el: [
      h('div.row', field('Medicine', medicine), medicineNameField),
      h('div.row.four', field('Dose', dose), doseUnitBox.labelled('Unit'), field('Number of doses', doseCount), field('Route', route)),
      h('div.row', field('Batch number', batch), fromCabinet.el),
      h('div.row', field('Reason', reason), field('Given by', givenBy)),
      h('div.row.three', field('Meat withdrawal (days)', meatDays), field('Milk withdrawal (days)', milkDays),
        lastDose.labelled('Date of the last dose given', 'For a course already given; empty for a single dose')),
      milkChoice.field,
      clearLine,
    ],
    read(problems) {
      const m = farm.medicinesById.get(medicine.value);
      const name = m ? m.name : medicineName.value.trim();
      if (!name) problems.push('Choose the medicine, or type its name.');
      for (const [label, el] of [['meat', meatDays], ['milk', milkDays]]) {
        if (el.disabled) continue;
        if (el.value === '' || !(Number(el.value) >= 0)) problems.push(`Give the ${label} withdrawal in days (0 when there is none).`);
      }
      const last = lastDose.read(problems, 'last dose');
      problems.push(...courseProblems({ doseCount: doseCount.value, lastDoseDate: last, date: dateInput && dateInput.iso }));
      return {
        medicineId: m ? m.id : null, medicine: name, batch: batch.value.trim(), dose: dose.value.trim(),
        doseUnit: doseUnit.value.trim(), route: route.value.trim(), reason: reason.value.trim(), givenBy: givenBy.value.trim(),
        meatDays: Number(meatDays.value), milkDays: milkChoice.box.checked ? 0 : Number(milkDays.value),
        notForMilk: milkChoice.box.checked, lastDoseDate: last,
        doseCount: doseCount.value ? Number(doseCount.value) : '', ...fromCabinet.read(),
      };
    },
  };
}

function sirePicker(app, r) {
  const picker = new AnimalPicker({ farm: app.farm, value: r.sireId ? [r.sireId] : [], status: 'all', accept: (x) => x.sex !== 'female' });
  const text = h('input', { name: 'sireText', value: r.sireText || '', placeholder: 'AI straw or a sire not in the register' });
  return {
    el: h('div.row', field('Sire', picker.el), field('Or sire not in the register', text)),
    read: () => ({ sireId: picker.value[0] || null, sireText: picker.value[0] ? '' : text.value.trim() }),
    onChange: (listener) => { picker.onChange = listener; },
  };
}

// `chosen()` gives the animals chosen in the form now: the farmer may choose them after the type.
function typeFields(app, type, r, chosen, editing) {
  const farm = app.farm;
  const animals = chosen();
  switch (type) {
    case 'treatment':
    case 'vaccination':
      return treatmentFields(app, r);
    case 'weight': {
      const kg = numberInput('weightKg', r.weightKg, { required: true });
      // Animals weighed together each have their own weight: the list with a field for each.
      const oneByOne = !editing && animals.length > 1 ? h('button', { type: 'button', onclick: (e) => {
        e.target.closest('dialog').close();
        openGroupWeighing(app, { animalIds: animals.map((a) => a.id) });
      } }, `Weigh the ${animals.length} animals one by one…`) : null;
      return { el: [field('Weight (kg)', kg), oneByOne], read: (p) => { if (!(Number(kg.value) > 0)) p.push('Give the weight in kg.'); return { weightKg: Number(kg.value) }; } };
    }
    case 'breeding': {
      const method = select([['natural', 'Natural service'], ['ai', 'Artificial insemination']], r.method || 'natural', { name: 'method' });
      const sire = sirePicker(app, r);
      const due = new DateField({ name: 'expectedDate', value: r.expectedDate || '', today: farm.today });
      let touched = false;
      return {
        el: [field('Method', method), sire.el, due.labelled('Expected due date', 'Left empty, it is worked out from the species\' usual gestation')],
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
    case 'birth': {
      const sire = sirePicker(app, r);
      const details = birthDetailFields(r);
      if (editing) return { el: [sire.el, details.el], read: () => ({ ...sire.read(), ...details.read() }) };
      const count = select([1, 2, 3, 4, 5, 6].map((n) => [String(n), String(n)]), '1', { name: 'count' });
      const rows = h('div.offspring');
      const placing = youngPlacing(app, () => chosen()[0], () => sire.read());
      const drawRows = () => {
        const keep = [...rows.querySelectorAll('.young')].map(readYoung);
        clear(rows);
        for (let i = 0; i < Number(count.value); i++) rows.append(youngRow(app, chosen()[0], i, keep[i] || {}));
      };
      count.addEventListener('change', drawRows);
      sire.onChange(() => placing.offer());
      drawRows();
      return {
        el: [sire.el, details.el, field('Number born', count), ...placing.el, rows],
        animalsChanged: () => { drawRows(); placing.offer(); },
        read: (p) => {
          const dams = chosen();
          if (dams.length !== 1) p.push('Record a birth for one dam at a time.');
          const { young, litter, problems } = litterOf([...rows.querySelectorAll('.young')].map(readYoung), dams[0] && dams[0].id);
          p.push(...problems);
          const shared = placing.read(p);
          return { ...sire.read(), ...details.read(), litter, young: young.map((y) => ({ ...y, ...shared })) };
        },
      };
    }
    case 'movement': {
      const first = animals[0] || {};
      const direction = select([['internal', 'Between places on the farm'], ['on', 'Onto the farm'], ['off', 'Off the farm']],
        r.direction || 'internal', { name: 'direction' });
      // Left at "Where each one is", every animal's move starts from its own place on the day.
      const from = select(listOptions(farm.doc.locations, 'Where each one is'), r.fromLocationId ?? (animals.length === 1 ? first.locationId || '' : ''), { name: 'fromLocationId' });
      const to = select(listOptions(farm.doc.locations, 'Not set'), r.toLocationId || '', { name: 'toLocationId' });
      const other = holdingFields(app, r);
      const fromField = field('From', from);
      const toField = field('To', to);
      const holdingField = other.el;
      const sync = () => {
        fromField.hidden = direction.value === 'on';
        toField.hidden = direction.value === 'off';
        holdingField.hidden = direction.value === 'internal';
      };
      direction.addEventListener('change', sync);
      sync();
      return {
        el: [field('Movement', direction), h('div.row', fromField, toField), holdingField],
        read: (p) => {
          if (direction.value === 'internal' && !to.value) p.push('Choose where the animals went.');
          return {
            direction: direction.value,
            fromLocationId: direction.value === 'on' ? null : from.value || null,
            toLocationId: direction.value === 'off' ? null : to.value || null,
            ...(direction.value === 'internal' ? { holding: '' } : other.read(p)),
          };
        },
      };
    }
    case 'sale': {
      const buyer = h('input', { name: 'buyer', value: r.buyer || '' });
      const price = h('input', { name: 'price', value: r.price || '', inputmode: 'decimal' });
      const currency = currencyOf(r.currency || farm.doc.settings.currency);
      // One price for many animals is either each one's or the whole lot's; a lot's price is
      // shared out so that the sale's total stays what was paid.
      const basis = select([['head', 'Per head'], ['lot', 'For the lot']], 'head', { name: 'priceBasis', 'aria-label': 'The price is' });
      const basisField = field('The price is', basis);
      basisField.hidden = editing;
      const other = holdingFields(app, r);
      return {
        el: [h('div.row', field('Buyer', buyer), field(`Price (${currency.symbol}, ${currency.code})`, price)), basisField, other.el],
        read: (p) => {
          const fields = { buyer: buyer.value.trim(), price: price.value.trim(), currency: currency.code, ...other.read(p) };
          const ids = chosen();
          if (editing || basis.value !== 'lot' || !fields.price || ids.length < 2) return fields;
          const shares = splitLotPrice(fields.price, ids.length);
          if (!shares) { p.push('Give the price of the lot as an amount, for example 1250.00.'); return fields; }
          return { ...fields, lotPrice: fields.price, perAnimal: (id, i) => ({ price: shares[i] }) };
        },
      };
    }
    case 'death': {
      const kind = select([['died', 'Died'], ['culled', 'Culled']], r.kind || 'died', { name: 'kind' });
      const forMeat = h('input', { type: 'checkbox', name: 'forMeat', checked: !!r.forMeat });
      const cause = h('input', { name: 'cause', value: r.cause || '' });
      return {
        el: [h('div.row', field('How', kind), field('Cause', cause)), h('div.field.check', h('label', forMeat, ' Slaughtered for meat (goes into the food chain)'))],
        read: () => ({ kind: kind.value, forMeat: forMeat.checked, cause: cause.value.trim() }),
      };
    }
    default:
      return { el: [], read: () => ({}) };
  }
}

const listed = (lines) => h('ul', lines.slice(0, 12).map((t) => h('li', t)), lines.length > 12 ? h('li', `…and ${lines.length - 12} more`) : null);

// Sales, deaths for meat and moves off the farm of animals still in withdrawal need the farmer's
// explicit say; Enter or Escape goes back to the form.
async function confirmWithdrawal(app, type, fields, animalIds) {
  const lines = [];
  for (const id of animalIds) {
    const warning = withdrawalWarning({ type, ...fields }, app.farm.withdrawalOn(id, fields.date));
    if (!warning) continue;
    const parts = [];
    if (warning.meat) parts.push(`meat clear only on ${formatDate(warning.meat)}`);
    if (warning.milk) parts.push(warning.milk === NOT_FOR_MILK ? 'milk not for people' : `milk clear only on ${formatDate(warning.milk)}`);
    lines.push(`${animalLabel(app.farm.animal(id))}: ${parts.join(', ')}`);
  }
  if (!lines.length) return true;
  const what = { sale: 'Record the sale anyway', death: 'Record the death for meat anyway', movement: 'Record the move off anyway' }[type];
  return askDialog({
    title: `${lines.length === 1 ? 'This animal is' : `${lines.length} animals are`} still in withdrawal on ${formatDate(fields.date)}`,
    message: listed(lines),
    safeLabel: 'Go back, record nothing',
    goLabel: what,
  });
}

// The same medicine on the same day for the same animals is asked about first: entered twice, it
// doubles the book; given twice, it is a matter for the vet.
async function confirmRepeat(app, fields, animalIds) {
  const twice = alreadyGiven(fields, (id) => app.farm.recordsByAnimal.get(id), animalIds);
  if (!twice.length) return true;
  const day = fields.date === app.farm.today ? 'today' : `on ${formatDate(fields.date)}`;
  return askDialog({
    title: `${twice.length === 1 ? `${animalLabel(app.farm.animal(twice[0]))} was` : `These ${twice.length} animals were`} given ${fields.medicine} ${day} already`,
    message: listed(twice.map((id) => animalLabel(app.farm.animal(id)))),
    safeLabel: 'Go back, record nothing',
    goLabel: 'Record it again',
  });
}

// Animals that have left the register (sold, dead, culled) get records only when the farmer says
// so: a treatment recorded on a sold animal by a stale selection is a wrong entry in the book.
async function confirmDeparted(app, type, animalIds) {
  const gone = animalIds.map((id) => app.farm.animal(id)).filter((a) => a && !isOnRegister(a));
  if (!gone.length) return true;
  const lines = gone.map((a) => `${animalLabel(a)}: ${a.enteredInError ? 'entered in error' : a.status}${a.statusDate ? ` on ${formatDate(a.statusDate)}` : ''}`);
  return askDialog({
    title: `${gone.length === 1 ? 'This animal is' : `${gone.length} animals are`} no longer on the register`,
    message: listed(lines),
    safeLabel: 'Go back, record nothing',
    goLabel: `Record the ${RECORD_LABELS[type].toLowerCase()} for ${gone.length === 1 ? 'it' : 'them'} anyway`,
  });
}

// options: { type, animalIds, record } — `record` to edit an existing one.
// `preset` gives the fields of a new record (a cull: { kind: 'culled' }).
export function openRecordForm(app, { type = 'treatment', animalIds = [], record = null, preset = {} } = {}) {
  const farm = app.farm;
  const editing = !!record;
  const r = record || preset;
  let currentType = editing ? record.type : type;
  const typeSelect = select(RECORD_TYPES.map((t) => [t.type, t.label]), currentType, { name: 'type', disabled: editing });
  const date = new DateField({ name: 'date', value: r.date || farm.today, today: farm.today });
  // Opened for chosen animals, the form starts at the date: a few Tabs reach every field.
  if (!editing && animalIds.length) date.input.autofocus = true;
  const picker = new AnimalPicker({ farm, multiple: !editing, value: editing ? [record.animalId] : animalIds });
  const groupAdd = select(listOptions(farm.doc.groups, 'Add a whole group…'), '', { 'aria-label': 'Add every active animal of a group' });
  groupAdd.addEventListener('change', () => {
    const ids = farm.doc.animals.filter((a) => isOnRegister(a) && a.groupId === groupAdd.value).map((a) => a.id);
    picker.set([...new Set([...picker.value, ...ids])]);
    groupAdd.value = '';
  });
  const count = h('span.muted', { 'aria-live': 'polite' });
  const showCount = (ids) => { count.textContent = ids.length > 1 ? `${ids.length} animals` : ''; };
  picker.onChange = (ids) => { showCount(ids); if (current && current.animalsChanged) current.animalsChanged(); };
  showCount(picker.value);
  const notes = h('textarea', { name: 'notes', rows: 2 }, r.notes || '');
  const specific = h('div.type-fields');
  const pendingPhotos = [];
  const photoNote = h('span.muted');
  const addPhotos = h('button', { type: 'button', onclick: async () => {
    const { photos: prepared, failed } = await preparePhotos(await pickFiles());
    // Written at once: the record that names them is saved only after its photos are on disk.
    const { photos, failed: unsaved } = await storePhotos(app.bridge, prepared);
    pendingPhotos.push(...photos);
    photoNote.textContent = `${pendingPhotos.length} photo${pendingPhotos.length === 1 ? '' : 's'} to add` + (failed.length ? ` (not images: ${failed.join(', ')})` : '') +
      unsaved.map((u) => ` (${u.name} not saved: ${u.error})`).join('');
  } }, 'Add photos…');

  let current;
  const drawType = () => {
    currentType = typeSelect.value;
    const chosen = () => picker.value.map((id) => farm.animal(id)).filter(Boolean);
    current = typeFields(app, currentType, r, chosen, editing);
    clear(specific).append(...[current.el].flat());
    if (current.attach) current.attach(date);
  };
  typeSelect.addEventListener('change', drawType);
  drawType();

  const body = [
    h('div.row', field('Record', typeSelect), date.labelled('Date')),
    editing ? field('Animal', h('p.static', animalLabel(farm.animal(record.animalId) || {})))
      : h('div.field', h('label', { for: picker.input.id || (picker.input.id = 'record-animals') }, 'Animals ', count), picker.el,
        farm.doc.groups.some((g) => !g.archived) ? groupAdd : null),
    specific,
    field('Notes', notes),
    editing ? null : h('div.buttons', addPhotos, photoNote),
  ];

  const draftLabel = () => {
    const ids = editing ? [record.animalId] : picker.value;
    const who = ids.length === 1 ? animalLabel(farm.animal(ids[0]) || {}) : ids.length ? `${ids.length} animals` : 'animals not chosen yet';
    return `a ${RECORD_LABELS[typeSelect.value].toLowerCase()} record for ${who}`;
  };
  return openDialog({
    draft: { key: () => ({ form: 'record', type: typeSelect.value, animalIds: picker.value, recordId: editing ? record.id : null }), label: draftLabel },
    title: editing ? `Edit ${RECORD_LABELS[record.type].toLowerCase()} record` : 'Add a record',
    body,
    wide: true,
    submitLabel: editing ? 'Save changes' : 'Record',
    onSubmit: async () => {
      const problems = [];
      const ids = editing ? [record.animalId] : picker.value;
      if (!ids.length) problems.push('Choose at least one animal.');
      const day = date.read(problems, 'date', { required: true });
      const specificFields = current.read(problems);
      if (currentType === 'note' && !notes.value.trim()) problems.push('Write the note.');
      problems.push(...futureDateProblems({ date: day, lastDoseDate: specificFields.lastDoseDate }, farm.today));
      if (problems.length) return problems;
      const { young, perAnimal, ...rest } = specificFields;
      const fields = { type: currentType, date: day, notes: notes.value.trim(), ...rest };
      if (!editing && !(await confirmDeparted(app, currentType, ids))) return false;
      if (!editing && !(await confirmRepeat(app, fields, ids))) return false;
      const outgoing = ['sale', 'death', 'movement'].includes(currentType);
      if (outgoing && !(await confirmWithdrawal(app, currentType, fields, ids))) return false;
      if (fields.purchaseId && !confirmBatch(app, fields, ids.length, editing ? record.id : null)) return false;
      farm.rememberGivenBy(rest.givenBy);
      if (editing) {
        const result = record.type === 'weight' ? correctWeight(farm, record, fields) : farm.updateRecord(record.id, fields);
        return result.ok ? null : result.errors;
      }
      const result = farm.addRecords(fields, ids, young || [], perAnimal);
      if (!result.ok) return result.errors;
      if (pendingPhotos.length) farm.addSharedPhotos(pendingPhotos, result.records);
      app.notify(`${RECORD_LABELS[currentType]} recorded for ${ids.length === 1 ? animalLabel(farm.animal(ids[0])) : `${ids.length} animals`}.`);
      return null;
    },
  });
}
