// Animals kept as a count: lambs for slaughter carrying one batch tag (the flock mark) are never
// registered one by one. A batch is its species and identity; how many it holds is worked out
// from its records, each a fact with a count (born, moved on or off, treated, sold, died), so
// that a correction is a record marked entered in error and the count follows.
import { withdrawalStatus, isInWithdrawal } from './withdrawal.js';
import { milkingMinutes } from './milkings.js';
import { milkIsSold } from './milk_sold.js';
import { formatDate, isIsoDate } from './dates.js';
import { recordSummary } from './records.js';
import { carriedBy } from './holdings.js';

export const BATCH_RECORD_TYPES = ['birth', 'weaning', 'movement', 'treatment', 'vaccination', 'sale', 'death'];

// What the forms offer as "what happened", a movement by its direction.
export const BATCH_KINDS = [
  ['birth', 'Born'], ['weaning', 'Weaned into the batch'], ['on', 'Moved on'], ['off', 'Moved off'],
  ['internal', 'Moved within the farm'],
  ['treatment', 'Treated'], ['vaccination', 'Vaccinated'], ['sale', 'Sold'], ['death', 'Died'],
];
const KIND_LABELS = Object.fromEntries(BATCH_KINDS);

export function batchRecordKind(record) {
  return record.type === 'movement' ? record.direction : record.type;
}

// "30 moved off · Off the farm to 12/345/6789": a batch record in one line, its count first
// unless the list shows it in a column of its own.
// `names` gives the place moved to and the farm's currency, as for an animal's record.
export function batchRecordSummary(record, { withCount = true, names = {} } = {}) {
  const label = KIND_LABELS[batchRecordKind(record)] || record.type;
  const head = withCount ? `${record.count} ${label.toLowerCase()}` : '';
  return [head, ...ownBits(record, names)].filter(Boolean).join(' · ');
}

// "2 litters · 3 registered young": what a weaning took in.
function weaningBits(record) {
  const litters = (record.litterIds || []).length;
  const young = (record.animalIds || []).length;
  return [litters ? `${litters} litter${litters === 1 ? '' : 's'}` : '', young ? `${young} registered young` : ''];
}

// A batch's record says its kind already: what an animal's summary adds is kept, not the kind again.
function ownBits(record, names) {
  const notes = recordSummary({ notes: record.notes });
  if (record.type === 'birth') return [names.to ? `in ${names.to}` : '', notes];
  if (record.type === 'death') return [record.cause, notes];
  if (record.type === 'weaning') return [...weaningBits(record), notes];
  if (record.type === 'movement' && record.direction === 'internal') return [names.to ? `to ${names.to}` : '', notes];
  return [recordSummary(record, names)];
}

const TREATMENTS = new Set(['treatment', 'vaccination']);

// What a record does to the batch's count: + on the holding, - off it, 0 for what happens there.
export function countChange(record) {
  const n = Number(record.count) || 0;
  if (record.type === 'birth' || record.type === 'weaning') return n;
  if (record.type === 'movement') return record.direction === 'on' ? n : record.direction === 'off' ? -n : 0;
  if (record.type === 'sale' || record.type === 'death') return -n;
  return 0;
}

// The refusal of a batch record's own fields, or null: a day not after `today` (a record is of a
// thing done), a whole count above nought, and never more treated than the batch holds that day.
// What a record takes off the holding is checked on every day after it too (`batchChangeProblem`).
export function batchRecordProblem(record, heldOnDay, today) {
  if (!BATCH_RECORD_TYPES.includes(record.type)) return `A batch cannot have a record of kind "${record.type}".`;
  if (!isIsoDate(record.date)) return 'Give the date.';
  if (record.date > today) return 'The date is after today: a record is of a thing done.';
  const n = Number(record.count);
  if (!Number.isInteger(n) || n < 1) return 'Give how many animals, a whole number of 1 or more.';
  if (TREATMENTS.has(record.type) && n > heldOnDay) {
    return `The batch holds ${heldOnDay} on ${formatDate(record.date)}, fewer than ${n}.`;
  }
  return null;
}

const live = (r) => !r.deleted;
const inOrder = (a, b) => (a.date || '').localeCompare(b.date || '') ||
  (a.createdAt || '').localeCompare(b.createdAt || '');

export function recordsOfBatch(records, batchId) {
  return (records || []).filter((r) => r.batchId === batchId && live(r));
}

// How many the batch holds at the end of `onIso` (every day when none is given).
export function batchCount(records, batchId, onIso = '9999-12-31') {
  return recordsOfBatch(records, batchId).filter((r) => r.date <= onIso).reduce((n, r) => n + countChange(r), 0);
}

// The batch's live records in date order (as made, within a day), each with the count after it.
export function batchLedger(records, batchId) {
  let count = 0;
  return recordsOfBatch(records, batchId).sort(inOrder).map((record) => {
    count += countChange(record);
    return { record, after: count };
  });
}

// The count at the end of each day on which a record of the batch falls, in date order: the count
// is a step that changes only on those days, so these are all the days there are to check.
export function countsByDay(records, batchId) {
  const days = new Map();
  for (const { record, after } of batchLedger(records, batchId)) days.set(record.date, after);
  return [...days].map(([date, count]) => ({ date, count }));
}

// The days on which the records leave the batch below nought: records merged from another
// computer are taken as they come, and such a day is shown as a conflict to mend.
export function daysBelowZero(records, batchId) {
  return countsByDay(records, batchId).filter((d) => d.count < 0);
}

// Whether changing the batch's records from `before` to `after` may stand: refused when some day
// from the change on would be below nought and lower than it was. A change that only raises
// counts is always allowed, so that a batch already below nought can be mended step by step.
export function batchChangeProblem(before, after, batchId) {
  const was = countsByDay(before, batchId);
  const now = countsByDay(after, batchId);
  const dates = [...new Set([...was, ...now].map((d) => d.date))].sort();
  for (const day of dates) {
    const count = countOnDay(now, day);
    if (count < 0 && count < countOnDay(was, day)) {
      return `On ${formatDate(day)} the batch would hold ${count}: no more can leave than it holds that day.`;
    }
  }
  return null;
}

// The count at the end of `day` from a batch's `countsByDay`.
function countOnDay(days, day) {
  let count = 0;
  for (const d of days) {
    if (d.date > day) break;
    count = d.count;
  }
  return count;
}

// The batches on the holding on a day, with their count, the first birth day (for the age band)
// and their withdrawal on that day; entered-in-error batches and empty ones left out.
export function batchesOnHolding(doc, onIso) {
  const records = doc.batchRecords || [];
  return (doc.batches || []).filter((b) => !b.enteredInError).map((batch) => {
    const own = recordsOfBatch(records, batch.id);
    const count = own.filter((r) => r.date <= onIso).reduce((n, r) => n + countChange(r), 0);
    const births = own.filter((r) => r.type === 'birth').map((r) => r.date).sort();
    const withdrawal = withdrawalStatus(own.filter((r) => TREATMENTS.has(r.type)), onIso,
      { minutes: milkingMinutes(doc.settings), milkSold: milkIsSold(doc.settings, batch.species) });
    return { batch, count, birthDate: births[0] || null, withdrawal, inWithdrawal: isInWithdrawal(withdrawal),
      locationId: placeOn(own, onIso) };
  }).filter((b) => b.count > 0);
}

// Where a batch is at the end of a day: the place its latest birth or move there named.
function placeOn(own, onIso) {
  const there = own.filter((r) => r.toLocationId && r.date <= onIso && countChange(r) >= 0).sort(inOrder);
  return there.length ? there.at(-1).toLocationId : null;
}

export function batchPlaceOn(records, batchId, onIso) {
  return placeOn(recordsOfBatch(records, batchId), onIso);
}

// "UK 0123456 (120 Sheep)": a batch as the lists name it.
export function batchLabel(batch, count) {
  const name = batch.mark || batch.name || 'Batch';
  return count === undefined ? name : `${name} (${count} ${batch.species || 'animals'})`;
}

// The medicine book's entries for batches: one per treatment, with the count treated.
export function batchBookEntries(doc, { from = '', to = '' } = {}) {
  const byId = new Map((doc.batches || []).map((b) => [b.id, b]));
  return (doc.batchRecords || []).filter((r) => TREATMENTS.has(r.type) && live(r) && byId.has(r.batchId) &&
    (!from || r.date >= from) && (!to || r.date <= to))
    .map((r) => {
      const batch = byId.get(r.batchId);
      const animalsText = `${r.count} ${batch.species || 'animals'}, batch ${batchLabel(batch)}`;
      // `batch` stays the medicine's batch number, as on every treatment; the counted animals are `herd`.
      return { ...r, records: [], herd: batch, animalsText };
    });
}

const KIND_OF = {
  birth: () => 'birth',
  sale: () => 'sale',
  death: () => 'death',
  movement: (r) => (r.direction === 'on' || r.direction === 'off' ? r.direction : null),
};

// A period's batch movements as the movement report lists them: the count, the batch's identity,
// the other holding and the movement document.
const partyOf = (r) => {
  if (r.type === 'sale') return r.buyer || '';
  return r.type === 'death' ? r.cause || '' : '';
};

function movementRow(r, kind, batch) {
  return {
    date: r.date, kind, count: Number(r.count) || 0, batch, species: batch.species || '', mark: batchLabel(batch),
    holding: r.holding || '', party: partyOf(r), ...carriedBy(r),
  };
}

export function batchMovements(doc, from, to) {
  const byId = new Map((doc.batches || []).filter((b) => !b.enteredInError).map((b) => [b.id, b]));
  const rows = [];
  for (const r of doc.batchRecords || []) {
    const batch = byId.get(r.batchId);
    const kind = KIND_OF[r.type] && KIND_OF[r.type](r);
    if (!batch || !live(r) || !kind || r.date < from || r.date > to) continue;
    rows.push(movementRow(r, kind, batch));
  }
  return rows;
}

// What a batch record adds to a line of the mortality report, by its kind.
const MORTALITY_FIELD = { birth: 'born', on: 'cameIn', off: 'wentOut', sale: 'wentOut', death: 'died' };

// The batches' part of the mortality report, per species: their head at the start (the day
// before `from`) and at the end, and what was born, came in, died or went out in the period.
// `line(species)` gives the report's line to add to.
export function addBatchMortality(doc, from, to, dayBefore, line) {
  const records = doc.batchRecords || [];
  for (const batch of (doc.batches || []).filter((b) => !b.enteredInError)) {
    const own = recordsOfBatch(records, batch.id);
    if (!own.length) continue;
    const l = line(batch.species || '');
    l.atStart += Math.max(0, batchCount(own, batch.id, dayBefore));
    l.atEnd += Math.max(0, batchCount(own, batch.id, to));
    for (const r of own) {
      const field = MORTALITY_FIELD[batchRecordKind(r)];
      if (field && r.date >= from && r.date <= to) l[field] += Number(r.count) || 0;
    }
  }
}
