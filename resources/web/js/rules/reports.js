// The reports a farm is asked for: the herd or flock on a day, a period's movements as a holding
// register lists them, medicine use, and mortality and births. Each is worked out afresh from
// the document as it stands, so correcting a record corrects every report.
import { addDays, formatDate, isIsoDate } from './dates.js';
import { notClearOnLeavingWords } from './withdrawal_words.js';
import { isLiveTreatment } from './withdrawal.js';
import { NO_IDENTITY, animalIdentity, animalLabel } from './tags.js';
import { ARRIVALS, MOVEMENT_LABELS, livesOf, presentOn, unknownDuring } from './life.js';
import { carriedBy } from './holdings.js';
import { roundQuantity } from './cabinet.js';
import { isEnteredInError } from './schema.js';
import { addBatchMortality, batchLabel, batchMovements, batchesOnHolding } from './batches.js';
import { addLitterMortality, litterMovements, littersOnHolding } from './litters.js';

export const AGE_BANDS = [
  { label: 'Under 6 months', below: 6 },
  { label: '6 to 12 months', below: 12 },
  { label: '1 to 2 years', below: 24 },
  { label: '2 years and over', below: Infinity },
];
export const AGE_UNKNOWN = 'Age not known';

export function yearPeriod(year) {
  return { from: `${year}-01-01`, to: `${year}-12-31` };
}

export function sexLabel(animal) {
  if (animal.sex === 'female') return 'Female';
  if (animal.sex === 'male') return animal.castrated ? 'Castrated male' : 'Male';
  return 'Sex not known';
}

export function ageBand(birthIso, onIso) {
  if (!isIsoDate(birthIso) || birthIso > onIso) return AGE_UNKNOWN;
  const [by, bm, bd] = birthIso.split('-').map(Number);
  const [oy, om, od] = onIso.split('-').map(Number);
  const months = (oy - by) * 12 + (om - bm) - (od < bd ? 1 : 0);
  return AGE_BANDS.find((b) => months < b.below).label;
}

// An animal entered in error never was on the holding: it leaves every report, and so do the
// records made on it, as it leaves every other list and count. The reports of animals read their
// lives in the document so counted (livesOf); a caller that keeps those passes them as `lives`.
export function countedDocument(doc) {
  const wrong = new Set(doc.animals.filter(isEnteredInError).map((a) => a.id));
  if (!wrong.size) return doc;
  return {
    ...doc,
    animals: doc.animals.filter((a) => !wrong.has(a.id)),
    records: doc.records.filter((r) => !wrong.has(r.animalId)),
  };
}

// One collator for every sort: tags in number order ("UK 9" before "UK 10"), and fast enough
// for a register of thousands, which localeCompare with options is not.
const collate = new Intl.Collator(undefined, { numeric: true }).compare;
const byText = (a, b) => collate(a || '', b || '');
const byIso = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

const bySpeciesThenTag = (a, b) => byText(a.species, b.species) || byText(animalIdentity(a), animalIdentity(b));

const countUp = (map, key, n = 1) => map.set(key, (map.get(key) || 0) + n);

// --- the herd or flock on a day -----------------------------------------------------------------

export function inventoryReport(wholeDoc, dayIso, lives = livesOf(countedDocument(wholeDoc))) {
  const doc = countedDocument(wholeDoc);
  const animals = lives.filter(({ life }) => presentOn(life, dayIso) === true)
    .map(({ animal }) => animal).sort(bySpeciesThenTag);
  const unplaced = lives.filter(({ life }) => presentOn(life, dayIso) === null).map(({ animal }) => animal)
    .sort(bySpeciesThenTag);
  const lines = new Map();
  const species = new Map();
  for (const a of animals) {
    const band = ageBand(a.birthDate, dayIso);
    const key = `${a.species || ''}\u0000${sexLabel(a)}\u0000${band}`;
    if (!lines.has(key)) lines.set(key, { species: a.species || '', sex: sexLabel(a), band, count: 0 });
    lines.get(key).count += 1;
    countUp(species, a.species || '');
  }
  // Batches, and litters counted on their dams, count as their head, sex not known, aged from
  // their first birth.
  const batches = batchesOnHolding(doc, dayIso);
  const litters = littersOnHolding(doc, dayIso);
  for (const b of [...batches, ...litters]) {
    const band = ageBand(b.birthDate, dayIso);
    const key = `${b.batch.species || ''}\u0000Sex not known\u0000${band}`;
    if (!lines.has(key)) lines.set(key, { species: b.batch.species || '', sex: 'Sex not known', band, count: 0 });
    lines.get(key).count += b.count;
    countUp(species, b.batch.species || '', b.count);
  }
  const bandOrder = (band) => {
    const i = AGE_BANDS.findIndex((b) => b.label === band);
    return i < 0 ? AGE_BANDS.length : i;
  };
  return {
    date: dayIso,
    total: animals.length + [...batches, ...litters].reduce((n, b) => n + b.count, 0),
    batches,
    litters,
    unplaced,
    animals: animals.map((a) => ({ animal: a, sex: sexLabel(a), band: ageBand(a.birthDate, dayIso) })),
    bySpecies: [...species].map(([name, count]) => ({ species: name, count }))
      .sort((a, b) => byText(a.species, b.species)),
    lines: [...lines.values()].sort((a, b) => byText(a.species, b.species) || byText(a.sex, b.sex) ||
      bandOrder(a.band) - bandOrder(b.band)),
  };
}

// --- a period's movements -----------------------------------------------------------------------

const KIND_ORDER = ['birth', 'bought', 'on', 'off', 'sale', 'death', 'cull', 'stillborn'];

function birthRecordsByYoung(doc) {
  const map = new Map();
  for (const r of doc.records) {
    if (r.type !== 'birth' || r.deleted) continue;
    for (const id of r.offspringIds || []) map.set(id, r);
  }
  return map;
}

// Records made together (one per animal, sharing an event id) are one movement; so are animals
// that the register shows bought from the same seller on the same day.
function movementKey(event, animal, birthOf) {
  if (event.record) return `${event.kind}|${event.record.eventId || event.record.id}`;
  if (event.kind === 'birth' && birthOf.get(animal.id)) return `birth|${birthOf.get(animal.id).id}`;
  if (event.kind === 'bought') return `bought|${event.date}|${animal.originFrom || ''}|${animal.species || ''}`;
  return `${event.kind}|${animal.id}`;
}

function otherParty(event, animal, animalsById) {
  const r = event.record;
  if (r && r.type === 'sale') return r.buyer || '';
  if (r && r.type === 'death') return r.cause || (r.forMeat ? 'Slaughtered' : '');
  if (event.kind === 'bought') return animal.originFrom || '';
  if (event.kind === 'birth' || event.kind === 'stillborn') {
    const dam = animalsById.get(animal.damId);
    return dam ? `Dam ${animalLabel(dam)}` : '';
  }
  if (!r) return animal.statusReason || '';
  return '';
}

export function movementReport(wholeDoc, from, to, lives = livesOf(countedDocument(wholeDoc))) {
  const doc = countedDocument(wholeDoc);
  const birthOf = birthRecordsByYoung(doc);
  const animalsById = new Map(doc.animals.map((a) => [a.id, a]));
  const rows = new Map();
  const unplaced = [];
  for (const { animal, life } of lives) {
    if (unknownDuring(life, from, to)) unplaced.push(animal);
    const timeline = life.events;
    const stillborn = timeline.some((e) => e.kind === 'stillborn');
    for (const event of timeline) {
      if (event.date < from || event.date > to || !MOVEMENT_LABELS[event.kind]) continue;
      if (event.kind === 'birth' && stillborn) continue;
      const key = movementKey(event, animal, birthOf);
      let row = rows.get(key);
      if (!row) {
        const r = event.record || {};
        row = {
          date: event.date, kind: event.kind, movement: MOVEMENT_LABELS[event.kind], animals: [], stated: 0,
          holding: r.holding || '', party: otherParty(event, animal, animalsById), ...carriedBy(r),
        };
        rows.set(key, row);
      }
      row.animals.push(animal);
      keepNotClear(row, event, animal);
      const stated = Number(event.record && event.record.headCount);
      if (Number.isInteger(stated)) row.stated = Math.max(row.stated, stated);
    }
  }
  const list = [...rows.values()].map(finishMovement)
    .concat([...batchMovements(doc, from, to), ...litterMovements(doc, from, to)].map(batchMovementRow))
    .sort((a, b) => byIso(a.date, b.date) || KIND_ORDER.indexOf(a.kind) - KIND_ORDER.indexOf(b.kind) ||
      byText(a.tags, b.tags));
  return { from, to, rows: list, totals: movementTotals(list), unplaced: unplaced.sort(bySpeciesThenTag) };
}

// An animal that left in withdrawal, as its sale or move kept it.
function keepNotClear(row, event, animal) {
  const kept = event.record ? notClearOnLeavingWords(event.record, formatDate) : '';
  if (kept) (row.notClear || (row.notClear = [])).push(`${animalIdentity(animal) || NO_IDENTITY}: ${kept}`);
}

function finishMovement(row) {
  const animals = row.animals.slice().sort(bySpeciesThenTag);
  // A batch moved as a count says so on the record; the animals named are then only part of it.
  const { stated, ...rest } = row;
  const extra = Math.max(0, stated - animals.length);
  const tagList = animals.map((a) => animalIdentity(a) || NO_IDENTITY);
  return {
    ...rest, animals, headCount: animals.length + extra, extraHead: extra,
    species: [...new Set(animals.map((a) => a.species || ''))].join(', '),
    tagList, tags: tagList.join(', '),
  };
}

// A batch's movement is its count under the batch's identity: no animal is named.
function batchMovementRow(m) {
  return {
    date: m.date, kind: m.kind, movement: MOVEMENT_LABELS[m.kind], animals: [], holding: m.holding,
    documentRef: m.documentRef, haulier: m.haulier, vehicle: m.vehicle, notes: m.notes, party: m.party,
    headCount: m.count, extraHead: 0, batchCount: m.count,
    species: m.species, tagList: [m.mark], tags: m.mark,
  };
}

function movementTotals(rows) {
  const table = new Map();
  const add = (species, kind, n) => {
    if (!table.has(species)) table.set(species, Object.fromEntries(KIND_ORDER.map((k) => [k, 0])));
    table.get(species)[kind] += n;
  };
  for (const row of rows) {
    if (row.batchCount) add(row.species, row.kind, row.batchCount);
    row.animals.forEach((a, i) => add(a.species || '', row.kind, 1 + (i === 0 ? row.extraHead : 0)));
  }
  return [...table].map(([species, counts]) => ({ species, ...counts })).sort((a, b) => byText(a.species, b.species));
}

// --- medicine use -------------------------------------------------------------------------------

function doseCount(r) {
  const n = Number(r.doseCount);
  return Number.isFinite(n) && n > 0 ? n : 1;
}

// A batch dosed per head was given a dose for each head treated.
const headDosed = (r) => (r.batchId && r.dosePer !== 'batch' ? Number(r.count) || 0 : 1);

function addQuantity(quantities, r) {
  const dose = Number(String(r.dose ?? '').trim().replace(',', '.'));
  if (String(r.dose ?? '').trim() === '' || !Number.isFinite(dose)) return;
  countUp(quantities, (r.doseUnit || '').trim(), dose * doseCount(r) * headDosed(r));
}

export function quantityText(quantities) {
  return [...quantities].map(([unit, n]) => `${roundQuantity(n)}${unit ? ' ' + unit : ''}`).join(', ');
}

// One line of the medicine use tables: what was given of one medicine (to one group, or from
// one batch) over the period.
class UseLine {
  constructor(fields) {
    this.fields = fields;
    this.treatments = 0;
    this.doses = 0;
    this.animalIds = new Set();
    this.batchHead = 0;
    this.quantities = new Map();
    this.batches = new Set();
    this.firstDate = '';
    this.lastDate = '';
    this.meatClear = '';
    this.milkClear = '';
  }

  add(r) {
    this.treatments += 1;
    this.doses += doseCount(r);
    if (r.batchId) this.batchHead += Number(r.count) || 0;
    else this.animalIds.add(r.animalId);
    addQuantity(this.quantities, r);
    if (!this.firstDate || r.date < this.firstDate) this.firstDate = r.date;
    const last = r.lastDoseDate && r.lastDoseDate > r.date ? r.lastDoseDate : r.date;
    if (last > this.lastDate) this.lastDate = last;
    if ((r.meatClearDate || '') > this.meatClear) this.meatClear = r.meatClearDate;
    if ((r.milkClearDate || '') > this.milkClear) this.milkClear = r.milkClearDate;
    if (r.batch) this.batches.add(r.batch);
  }

  finish() {
    return {
      ...this.fields, treatments: this.treatments, doses: this.doses, animals: this.animalIds.size + this.batchHead,
      quantity: quantityText(this.quantities), firstDate: this.firstDate, lastDate: this.lastDate,
      meatClear: this.meatClear, milkClear: this.milkClear, batches: [...this.batches].join(', '),
    };
  }
}

export function medicineUseReport(wholeDoc, from, to) {
  const doc = countedDocument(wholeDoc);
  const groups = new Map(doc.groups.map((g) => [g.id, g.name]));
  const animals = new Map(doc.animals.map((a) => [a.id, a]));
  const purchases = new Map((doc.purchases || []).map((p) => [p.id, p]));
  const byMedicine = new Map();
  const byGroup = new Map();
  const byBatch = new Map();
  // The period's bounds first: comparing two texts is cheaper than checking a date's form.
  const batches = new Map((doc.batches || []).filter((b) => !b.enteredInError).map((b) => [b.id, b]));
  const treatments = [...doc.records, ...(doc.batchRecords || []).filter((r) => batches.has(r.batchId))]
    .filter((r) => r.date >= from && r.date <= to && isLiveTreatment(r));
  const add = (map, key, r, fields) => {
    let line = map.get(key);
    if (!line) map.set(key, (line = new UseLine(fields())));
    line.add(r);
  };
  for (const r of treatments) {
    const medicine = r.medicine || 'Medicine not named';
    const medKey = r.medicineId || medicine.toLowerCase();
    const animal = animals.get(r.animalId) || {};
    // A batch is a group of its own: one line a batch, with its head.
    const group = r.batchId ? `Batch ${batchLabel(batches.get(r.batchId))}` : groups.get(animal.groupId) || 'No group';
    const purchase = purchases.get(r.purchaseId);
    add(byMedicine, medKey, r, () => ({ medicine }));
    add(byGroup, `${group}\u0000${medKey}`, r, () => ({ group, medicine }));
    add(byBatch, purchase ? purchase.id : `${medKey}|${(r.batch || '').trim().toUpperCase()}`, r, () => (purchase
      ? { medicine, batch: purchase.batch, expiry: purchase.expiry, supplier: purchase.supplier }
      : { medicine, batch: r.batch || '', expiry: '', supplier: '' }));
  }
  const byName = (a, b) => byText(a.medicine, b.medicine);
  return {
    from, to, treatments: treatments.length,
    byMedicine: [...byMedicine.values()].map((l) => l.finish()).sort(byName),
    byGroup: [...byGroup.values()].map((l) => l.finish()).sort((a, b) => byText(a.group, b.group) || byName(a, b)),
    byBatch: [...byBatch.values()].map((l) => l.finish()).sort((a, b) => byName(a, b) || byText(a.batch, b.batch)),
  };
}

// --- mortality and births -----------------------------------------------------------------------

const percent = (part, whole) => (whole > 0 ? Math.round((part / whole) * 1000) / 10 : null);

const emptyMortalityLine = (species) => ({
  species, atStart: 0, femalesAtStart: 0, born: 0, stillborn: 0, cameIn: 0, died: 0, culled: 0, wentOut: 0, atEnd: 0,
});

// What one animal's events in the period add to its species' line. A birth whose young was
// stillborn counts as a stillbirth only.
function countPeriodEvents(l, timeline, from, to) {
  const stillborn = timeline.some((e) => e.kind === 'stillborn');
  for (const e of timeline) {
    if (e.date < from || e.date > to) continue;
    if (e.kind === 'birth') l.born += stillborn ? 0 : 1;
    else if (e.kind === 'stillborn') l.stillborn += 1;
    else if (e.kind === 'death') l.died += 1;
    else if (e.kind === 'cull') l.culled += 1;
    else if (ARRIVALS.has(e.kind)) l.cameIn += 1;
    else if (e.kind === 'off' || e.kind === 'sale') l.wentOut += 1;
  }
}

const anyMovement = (l) => l.atStart || l.atEnd || l.born || l.stillborn || l.cameIn || l.died || l.culled || l.wentOut;

function withRates(l) {
  // Every animal that was on the holding at some time in the period was at risk of dying.
  const atRisk = l.atStart + l.born + l.cameIn;
  return {
    ...l, atRisk,
    mortalityRate: percent(l.died, atRisk),
    cullRate: percent(l.culled, atRisk),
    stillbirthRate: percent(l.stillborn, l.born + l.stillborn),
    birthsPer100Females: percent(l.born + l.stillborn, l.femalesAtStart),
  };
}

export function mortalityReport(wholeDoc, from, to, lives = livesOf(countedDocument(wholeDoc))) {
  const doc = countedDocument(wholeDoc);
  const dayBefore = addDays(from, -1);
  const table = new Map();
  const line = (species) => {
    if (!table.has(species)) table.set(species, emptyMortalityLine(species));
    return table.get(species);
  };
  const unplaced = [];
  for (const { animal, life } of lives) {
    // An animal the records cannot place would make the period's sums disagree: it is listed.
    if (unknownDuring(life, dayBefore, to)) {
      unplaced.push(animal);
      continue;
    }
    const l = line(animal.species || '');
    if (presentOn(life, dayBefore)) {
      l.atStart += 1;
      if (animal.sex === 'female') l.femalesAtStart += 1;
    }
    if (presentOn(life, to)) l.atEnd += 1;
    countPeriodEvents(l, life.events, from, to);
  }
  addBatchMortality(doc, from, to, dayBefore, line);
  addLitterMortality(doc, from, to, dayBefore, line);
  const rows = [...table.values()].filter(anyMovement).map(withRates).sort((a, b) => byText(a.species, b.species));
  return { from, to, rows, unplaced: unplaced.sort(bySpeciesThenTag) };
}
