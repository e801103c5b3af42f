// A medicine book brought in from a spreadsheet: each row a treatment given (date, animal,
// medicine, batch, dose, route, withdrawal, given by), matched to an animal of the register by
// any of its tags and to a medicine by name; a medicine the farm does not have yet is created
// with the withdrawal days the sheet gives it.
import { labelPeriod, periodHours } from './withdrawal_periods.js';
import { normaliseTag } from './tags.js';
import { findHeadingRow, guessColumns, rowValues } from './import_columns.js';
import { readCellDate, guessDateOrder } from './import_dates.js';
import { makeRecords } from './records.js';
import { newId } from './ids.js';
import { lifeOf, recordsByAnimal } from './life.js';
import { recordDateProblems } from './life_dates.js';

export const TREATMENT_FIELDS = [
  {
    key: 'date', label: 'Date given', date: true, fromValues: ['birthDate'],
    headings: [
      'date', 'date given', 'treatment date', 'date treated', 'date of treatment', 'administered',
      'date administered',
    ],
  },
  {
    key: 'animalTag', label: "Animal's tag", fromValues: ['officialTag', 'electronicTag'],
    headings: [
      'animal', 'tag', 'ear tag', 'animal tag', 'animal id', 'tag no', 'tag number', 'id', 'identity',
      'animal identity', 'eid',
    ],
  },
  {
    key: 'medicine', label: 'Medicine',
    headings: [
      'medicine', 'product', 'drug', 'medicine name', 'product name', 'treatment', 'vaccine', 'name of medicine',
    ],
  },
  { key: 'batch', label: 'Batch', headings: ['batch', 'batch no', 'batch number', 'lot', 'lot no'] },
  { key: 'dose', label: 'Dose', headings: ['dose', 'amount', 'quantity', 'dosage', 'quantity given', 'amount given'] },
  { key: 'route', label: 'Route', headings: ['route', 'method', 'how given', 'administration'] },
  {
    key: 'meatDays', label: 'Meat withdrawal (days)',
    headings: [
      'withdrawal', 'meat withdrawal', 'withdrawal days', 'withdrawal period', 'meat', 'meat days', 'withdrawal meat',
    ],
  },
  {
    key: 'milkDays', label: 'Milk withdrawal (days)',
    headings: ['milk withdrawal', 'milk', 'milk days', 'withdrawal milk'],
  },
  {
    key: 'givenBy', label: 'Given by',
    headings: ['given by', 'administered by', 'by', 'treated by', 'name of person', 'person', 'vet', 'initials'],
  },
  { key: 'reason', label: 'Reason', headings: ['reason', 'condition', 'treated for', 'diagnosis', 'why'] },
  { key: 'notes', label: 'Notes', headings: ['notes', 'note', 'comments', 'comment', 'remarks'] },
];

const text = (v) => (v === undefined || v === null ? '' : String(v).trim());
const tagText = (v) => (typeof v === 'number' ? String(Math.round(v)) : text(v));

// "28", "28 days", "28d": whole days; '' when not given.
function readDays(value) {
  const t = text(value);
  if (!t) return { ok: true, days: null };
  const m = /^(\d{1,4})(\s*(d|days?))?$/i.exec(t);
  return m ? { ok: true, days: Number(m[1]) } : { ok: false };
}

// "5 ml" keeps the number as the dose and the rest as its unit.
function readDose(value) {
  const t = typeof value === 'number' ? String(value) : text(value);
  const m = /^(\d+(?:[.,]\d+)?)\s*(.*)$/.exec(t);
  return m ? { dose: m[1].replace(',', '.'), doseUnit: m[2].trim() } : { dose: t, doseUnit: '' };
}

function animalIndex(animals) {
  const index = new Map();
  for (const a of animals) {
    if (a.enteredInError === true) continue;
    for (const field of ['officialTag', 'managementTag', 'electronicTag']) {
      const key = normaliseTag(a[field]);
      if (!key) continue;
      // A management tag is reused once an animal has gone: the one on the farm counts first.
      const held = index.get(key);
      const overManagementTag = field !== 'managementTag' && held?.field === 'managementTag';
      const overGone = held?.animal.status !== 'active' && a.status === 'active' && field === held?.field;
      if (!held || overManagementTag || overGone) {
        index.set(key, { animal: a, field });
      }
    }
  }
  return index;
}

const recordKey = (animalId, date, medicine) => `${animalId}|${date}|${medicine.toLowerCase()}`;

function readTreatmentDate(values, ctx, problems) {
  const date = readCellDate(values.date, ctx);
  if (!date.ok) problems.push(date.error);
  else if (!date.iso) problems.push('The date given is missing.');
  else if (date.iso > ctx.today) problems.push(`The date ${date.iso} is after today.`);
  return date;
}

function readTreatedAnimal(values, ctx, problems) {
  const tag = tagText(values.animalTag);
  const held = tag && ctx.animals.get(normaliseTag(tag));
  if (!tag) problems.push("The animal's tag is missing.");
  else if (!held) problems.push(`No animal in the register has the tag "${tag}".`);
  return held;
}

// The farm's medicine's period for the animal's species in whole days (a sheet's rows are days);
// null when its label does not name that food for the species.
function labelDays(known, species, product) {
  const period = labelPeriod(known, species, product);
  return period ? Math.ceil(periodHours(period) / 24) : null;
}

// The withdrawal days: as the sheet gives them, else the farm's medicine's for the animal's
// species. A medicine new to the farm with no milk figure takes the meat figure.
function readWithdrawal(values, known, species, problems) {
  const meat = readDays(values.meatDays);
  const milk = readDays(values.milkDays);
  if (!meat.ok) problems.push(`"${text(values.meatDays)}" is not a number of days.`);
  if (!milk.ok) problems.push(`"${text(values.milkDays)}" is not a number of days.`);
  const fromLabel = (product) => labelDays(known, species, product);
  if (known && meat.days === null && fromLabel('meat') === null) {
    problems.push(`The label of ${known.name} gives no meat withdrawal for ${species || 'this species'}: ` +
      'give the days the vet stated.');
  }
  const meatDays = meat.days ?? (known ? fromLabel('meat') ?? 0 : null);
  const milkDays = milk.days ?? (known ? (known.notForMilk ? 0 : fromLabel('milk') ?? 0) : meat.days);
  return { meat, milk, meatDays, milkDays };
}

// A new medicine's milk withdrawal, when the sheet gives only one figure, is that figure: the
// farmer is told, since some medicines hold milk back longer than meat.
function newMedicineWarnings(medicine, known, { meat, milk }) {
  if (!medicine || known || meat.days === null || milk.days !== null) return [];
  return [`No milk withdrawal is given for ${medicine}: it is taken as ${meat.days} days, like the meat. ` +
    'Check it under Medicines.'];
}

function treatmentRecord(values, date, medicine, known, withdrawal) {
  return {
    type: 'treatment', date: date.iso || '', medicine: known ? known.name : medicine, batch: text(values.batch),
    ...readDose(values.dose), route: text(values.route) || (known && known.route) || '', reason: text(values.reason),
    givenBy: text(values.givenBy), notes: text(values.notes),
    meatDays: withdrawal.meatDays ?? 0, milkDays: withdrawal.milkDays ?? 0,
    notForMilk: !!(known && known.notForMilk && withdrawal.milk.days === null), lastDoseDate: '',
  };
}

function readTreatment(values, ctx, line) {
  const problems = [];
  const date = readTreatmentDate(values, ctx, problems);
  const held = readTreatedAnimal(values, ctx, problems);
  const medicine = text(values.medicine);
  if (!medicine) problems.push('The medicine is missing.');
  const known = medicine && ctx.medicines.get(medicine.toLowerCase());
  const withdrawal = readWithdrawal(values, known, held ? held.animal.species : '', problems);
  if (medicine && !known && withdrawal.meatDays === null) {
    problems.push(`"${medicine}" is not on the farm's medicines: give its withdrawal days so that it can be added.`);
  }
  if (medicine && !known) ctx.note(medicine, line, withdrawal.meatDays, withdrawal.milkDays);
  const warnings = newMedicineWarnings(medicine, known, withdrawal);
  const record = treatmentRecord(values, date, medicine, known, withdrawal);
  if (held && date.iso) problems.push(...heldProblems(record, held.animal, ctx));
  return { record, animal: held ? held.animal : null, medicineId: known ? known.id : null, problems, warnings };
}

// A treatment recorded twice, or outside the animal's life: refused as a typed one would be.
function heldProblems(record, animal, ctx) {
  if (record.medicine && ctx.recorded.has(recordKey(animal.id, record.date, record.medicine))) {
    return [`${record.medicine} on ${record.date} is already recorded for this animal.`];
  }
  return recordDateProblems(record, animal, ctx.lifeOf(animal));
}

const recordedTreatments = (records) => new Set((records || [])
  .filter((r) => !r.deleted && r.type === 'treatment')
  .map((r) => recordKey(r.animalId, r.date, r.medicine || '')));

export function planTreatments(sheet, register, options) {
  const wanted = new Map();
  const ctx = {
    order: options.order || 'dmy', today: options.today, dateBase: sheet.dateBase || 0,
    animals: animalIndex(register.animals),
    medicines: new Map((register.medicines || []).map((m) => [m.name.trim().toLowerCase(), m])),
    recorded: recordedTreatments(register.records),
    lifeOf(animal) {
      this.byAnimal = this.byAnimal || recordsByAnimal(register.records || []);
      return lifeOf(animal, this.byAnimal.get(animal.id) || []);
    },
    note(name, line, meatDays, milkDays) {
      const key = name.toLowerCase();
      if (!wanted.has(key)) wanted.set(key, { name, rows: [], meatDays, milkDays });
      wanted.get(key).rows.push(line);
    },
  };
  const leftOut = options.leftOut || new Set();
  const fixes = options.fixes || new Map();
  const rows = [];
  const seen = new Map();
  for (let index = options.headingRow + 1; index < sheet.rows.length; index++) {
    const row = sheet.rows[index];
    if (!row.some((c) => c !== '')) continue;
    const values = rowValues(row, options.columns, fixes.get(index));
    const r = { index, line: index + 1, values, ...readTreatment(values, ctx, index + 1) };
    const key = r.animal && r.record.date ? recordKey(r.animal.id, r.record.date, r.record.medicine) : null;
    if (key && seen.has(key)) r.problems.push(`The same treatment is on row ${seen.get(key)}.`);
    else if (key) seen.set(key, r.line);
    r.leftOut = leftOut.has(index);
    r.adds = r.problems.length === 0 && !r.leftOut;
    rows.push(r);
  }
  return {
    rows, toAdd: rows.filter((r) => r.adds), withProblems: rows.filter((r) => r.problems.length),
    create: { medicine: [...wanted.values()] },
  };
}

// The treatments with ids made now, and the medicines they bring, each with its withdrawal days.
export function treatmentChange(plan, register, nowIso) {
  const made = new Map();
  const medicineId = (r) => {
    if (r.medicineId) return r.medicineId;
    const key = r.record.medicine.toLowerCase();
    if (!made.has(key)) {
      const { medicine, meatDays, milkDays, doseUnit, route } = r.record;
      made.set(key, {
        id: newId('m'), name: medicine, meatDays, milkDays, notForMilk: false,
        doseUnit, route, notes: '', archived: false, createdAt: nowIso,
      });
    }
    return made.get(key).id;
  };
  const records = plan.toAdd.flatMap((r) => {
    const fields = { ...r.record, medicineId: medicineId(r), photoIds: [] };
    return makeRecords(fields, [r.animal.id], nowIso);
  });
  return { records, medicines: [...made.values()] };
}

export function proposeTreatments(sheet, register, { today, order }) {
  const headingRow = findHeadingRow(sheet.rows, TREATMENT_FIELDS);
  const headings = (sheet.rows[headingRow] || []).map(text);
  const columns = guessColumns(headings, sheet.rows.slice(headingRow + 1, headingRow + 51), TREATMENT_FIELDS);
  const dateColumn = columns.indexOf('date');
  const dates = dateColumn < 0 ? [] : sheet.rows.slice(headingRow + 1).map((r) => r[dateColumn]);
  const dateOrder = guessDateOrder(dates, order || 'dmy');
  const options = { headingRow, columns, order: dateOrder, today };
  return { sheet, headings, options, plan: planTreatments(sheet, register, options) };
}
