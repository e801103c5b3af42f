// Litters kept as counts on the dam: a sow's 14 piglets, or a hen's clutch, are not registered one
// by one. The birth record on the dam says how many were born alive and dead, and how many were
// fostered on or off and when; until a weaning record moves the litter into a batch, its head are
// on the holding as the dam's species, and after it they are the batch's, never both.
import { isIsoDate, formatDate } from './dates.js';
import { speciesKey } from './id_deadlines.js';
import { isEnteredInError } from './schema.js';
import { animalLabel } from './tags.js';

// Species whose young are kept as counts and in batches rather than one by one.
const COUNTED_YOUNG = new Set(['pigs', 'poultry', 'hens', 'chickens', 'ducks', 'geese', 'turkeys']);

export function keepsYoungAsCounts(species) {
  return COUNTED_YOUNG.has(speciesKey(species));
}

// The most young a birth form offers one by one, and the most born in one litter.
export const MOST_BORN = 20;
export const MOST_IN_LITTER = 40;

const whole = (value) => {
  const n = Number(value);
  return Number.isInteger(n) && n >= 0 ? n : null;
};

export const isCountedLitter = (record) => record.type === 'birth' && whole(record.bornAlive) !== null &&
  !(record.offspringIds || []).length;

// What is wrong with a litter's counts as typed: whole numbers, fostering with its date, no more
// fostered off than the litter held, and dates not before the birth.
export function litterProblems(fields) {
  const problems = [];
  const alive = whole(fields.bornAlive);
  const dead = whole(fields.bornDead || 0);
  if (alive === null || dead === null) return ['Give how many were born alive and dead, as whole numbers.'];
  if (alive + dead < 1 || alive + dead > MOST_IN_LITTER) problems.push(`A litter is 1 to ${MOST_IN_LITTER} young.`);
  for (const [label, count, date] of [['on', fields.fosteredOn, fields.fosteredOnDate],
    ['off', fields.fosteredOff, fields.fosteredOffDate]]) {
    if (!count) continue;
    if (whole(count) === null) problems.push(`Give how many were fostered ${label} as a whole number.`);
    else if (!isIsoDate(date)) problems.push(`Give the day they were fostered ${label}.`);
    else if (fields.date && date < fields.date) problems.push(`They cannot be fostered ${label} before the birth.`);
  }
  if (whole(fields.fosteredOff) > alive + (whole(fields.fosteredOn) || 0)) {
    problems.push('More cannot be fostered off than the litter holds.');
  }
  return problems;
}

// The head of a counted litter at the end of `day`, before any weaning.
export function litterHead(record, day) {
  if (record.date > day) return 0;
  let head = whole(record.bornAlive) || 0;
  if (record.fosteredOn && record.fosteredOnDate <= day) head += whole(record.fosteredOn) || 0;
  if (record.fosteredOff && record.fosteredOffDate <= day) head -= whole(record.fosteredOff) || 0;
  return Math.max(0, head);
}

// The live weaning records of live batches, by the litter they weaned.
export function weaningsByLitter(doc) {
  const batches = new Set((doc.batches || []).filter((b) => !isEnteredInError(b)).map((b) => b.id));
  const map = new Map();
  for (const r of doc.batchRecords || []) {
    if (r.type !== 'weaning' || r.deleted || !batches.has(r.batchId)) continue;
    for (const id of r.litterIds || []) map.set(id, r);
  }
  return map;
}

// The live birth records of counted litters, in the order of `records`.
export function countedLitterRecords(records) {
  return records.filter((r) => !r.deleted && isCountedLitter(r));
}

// The dams are looked up only when there are litters: most farms keep none, and Today asks.
function countedLitters(doc, litters = countedLitterRecords(doc.records)) {
  if (!litters.length) return [];
  const dams = new Map(doc.animals.filter((a) => !isEnteredInError(a)).map((a) => [a.id, a]));
  return litters.filter((r) => dams.has(r.animalId)).map((record) => ({ record, dam: dams.get(record.animalId) }));
}

// The litters on the holding on a day and not yet weaned, shaped as the counts take batches:
// { batch: { species, mark }, count, birthDate, inWithdrawal, litter, dam }. `litters` are the
// farm's countedLitterRecords, when they are at hand.
export function littersOnHolding(doc, day, litters = undefined) {
  const weaned = weaningsByLitter(doc);
  const weanedBy = (record) => weaned.has(record.id) && weaned.get(record.id).date <= day;
  return countedLitters(doc, litters).filter(({ record }) => !weanedBy(record))
    .map(({ record, dam }) => ({
      batch: { species: dam.species, mark: `Litter of ${dam.officialTag || dam.managementTag || dam.name}` },
      count: litterHead(record, day), birthDate: record.date, inWithdrawal: false, litter: record, dam,
    }))
    .filter((l) => l.count > 0);
}

// The litters a weaning on `day` may take: counted, born by then, and not weaned by another record.
export function litterChoices(doc, day, { keep = null } = {}) {
  const weaned = weaningsByLitter(doc);
  return countedLitters(doc).filter(({ record }) => record.date <= day &&
    (!weaned.has(record.id) || weaned.get(record.id).id === keep))
    .map(({ record, dam }) => ({ record, dam, head: litterHead(record, day) }));
}

// A weaning moves the litters it names into the batch once: each one counted, born by its day,
// weaned by no other record, and no more weaned than they hold.
export function weaningProblem(doc, record) {
  const ids = record.litterIds || [];
  const young = record.animalIds || [];
  if (!ids.length && !young.length) return 'Choose the litters or the young weaned into the batch.';
  const open = new Map(litterChoices(doc, record.date, { keep: record.id }).map((c) => [c.record.id, c]));
  const missing = ids.filter((id) => !open.has(id));
  if (missing.length) return 'A litter chosen is weaned already, or was not born by that day.';
  const batch = (doc.batches || []).find((b) => b.id === record.batchId) || {};
  const wrong = young.map((id) => doc.animals.find((a) => a.id === id))
    .find((a) => !a || !canBeWeanedInto(doc, a, batch, record));
  if (wrong !== undefined) return `${wrong ? animalLabel(wrong) : 'A young chosen'} cannot be weaned into this batch.`;
  const head = ids.reduce((n, id) => n + open.get(id).head, 0) + young.length;
  if (Number(record.count) > head) {
    return `The litters and young chosen are ${head} on ${formatDate(record.date)}, fewer than ${record.count}.`;
  }
  return null;
}

// A registered young goes into a batch of its species, born by the day, from the register (or
// already in it by this very record, when the record is put right).
export function canBeWeanedInto(doc, animal, batch, record) {
  const holder = (doc.batchRecords || []).find((r) => r.type === 'weaning' && !r.deleted &&
    (r.animalIds || []).includes(animal.id));
  const here = !!holder && holder.id === record.id;
  const onRegister = here || (animal.status === 'active' && !isEnteredInError(animal) && !animal.batchId);
  return onRegister && speciesKey(animal.species) === speciesKey(batch.species) &&
    (!isIsoDate(animal.birthDate) || animal.birthDate <= record.date);
}

// The young of litters that were weaned short of their head: what died before weaning.
export function weaningShortfall(doc, record) {
  const litters = new Map(countedLitters(doc).map((l) => [l.record.id, l.record]));
  const head = (record.litterIds || []).reduce((n, id) => n + (litters.has(id) ? litterHead(litters.get(id),
    record.date) : 0), 0);
  return Math.max(0, head - (Number(record.count) || 0));
}

// A period's births of counted litters as the movement report lists them: the litter's count
// under its dam's identity, and its young born dead.
export function litterMovements(doc, from, to) {
  const rows = [];
  for (const { record, dam } of countedLitters(doc)) {
    if (record.date < from || record.date > to) continue;
    const mark = `Litter of ${dam.officialTag || dam.managementTag || dam.name}`;
    const row = (kind, count) => ({ date: record.date, kind, count, species: dam.species || '', mark,
      holding: '', documentRef: '', party: '' });
    if (whole(record.bornAlive)) rows.push(row('birth', whole(record.bornAlive)));
    if (whole(record.bornDead)) rows.push(row('stillborn', whole(record.bornDead)));
  }
  return rows;
}

// The litters' part of the mortality report, per species: their head at the start and the end
// of the period (until weaned, when the batch counts them), what was born alive and dead, and
// what died before weaning. `line(species)` gives the report's line to add to.
export function addLitterMortality(doc, from, to, dayBefore, line) {
  const weaned = weaningsByLitter(doc);
  const unweanedOn = (record, day) => !(weaned.has(record.id) && weaned.get(record.id).date <= day);
  for (const { record, dam } of countedLitters(doc)) {
    const l = line(dam.species || '');
    if (unweanedOn(record, dayBefore)) l.atStart += litterHead(record, dayBefore);
    if (unweanedOn(record, to)) l.atEnd += litterHead(record, to);
    if (record.date >= from && record.date <= to) {
      l.born += whole(record.bornAlive) || 0;
      l.stillborn += whole(record.bornDead) || 0;
    }
  }
  for (const weaning of new Set(weaned.values())) {
    if (weaning.date < from || weaning.date > to) continue;
    line(weaningSpecies(doc, weaning)).died += weaningShortfall(doc, weaning);
  }
}

function weaningSpecies(doc, weaning) {
  return ((doc.batches || []).find((b) => b.id === weaning.batchId) || {}).species || '';
}
