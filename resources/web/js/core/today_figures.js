// What Today shows beside the due items: the register's counts (with the batches and litters
// counted as their head) and the newest records. Reading them from the whole farm costs a few
// milliseconds on every drawing of a large farm, so each part is a stored copy, brought up to
// date from the farm's stream of changes: only the animals and records that a change touched are
// read again. A new day, a document put in place, or a change that bears on every animal (a
// setting, a medicine, a batch) works the part out afresh.
import { followChanges } from './change_follower.js';
import { dueReach } from './farm_due.js';
import { animalHead, ageBander, countHeads } from '../rules/farm_counts.js';
import { countedLitterRecords, isCountedLitter, littersOnHolding } from '../rules/litters.js';

const RECENT = 10;

// The newest records by when they were made, without sorting the whole farm's records; of two
// made at the same moment, the one earlier in the list comes first.
export function recentRecords(records, count = RECENT) {
  const top = [];
  for (const r of records) {
    if (r.deleted) continue;
    const at = r.createdAt || '';
    if (top.length === count && at <= (top[count - 1].createdAt || '')) continue;
    let i = top.length;
    while (i > 0 && (top[i - 1].createdAt || '') < at) i--;
    top.splice(i, 0, r);
    if (top.length > count) top.pop();
  }
  return top;
}

const kept = new WeakMap();

function keptOf(farm) {
  let figures = kept.get(farm);
  if (!figures) {
    figures = { follower: followChanges(farm), doc: null, heads: null, litters: null, recent: null, shown: null };
    kept.set(farm, figures);
  }
  return figures;
}

// Fields of a record that decide whether it is a counted litter, or one of the newest.
const LITTER_FIELDS = ['type', 'bornAlive', 'offspringIds', 'deleted'];
const RECENT_FIELDS = ['createdAt', 'deleted'];

function bringUpToDate(farm, figures) {
  const { changes, whole } = figures.follower.take();
  if (whole || figures.doc !== farm.doc) {
    Object.assign(figures, { doc: farm.doc, heads: null, litters: null, recent: null, shown: null });
    return;
  }
  if (!changes.length) return;
  figures.shown = null;
  if (figures.heads) figures.heads = headsUpdated(farm, figures.heads, changes);
  const edits = changes.flatMap((change) => change.edits).filter((edit) => edit.part === 'records');
  if (figures.litters) figures.litters = recordsUpdated(farm, figures.litters, edits, LITTER_FIELDS, isLitter);
  if (figures.recent) {
    const candidates = recordsUpdated(farm, figures.recent, edits, RECENT_FIELDS, (r) => !r.deleted);
    figures.recent = candidates && recentRecords(candidates);
  }
}

// Each animal's head in the counts, by id in the register's order (null for one not on it).
function headsOf(farm) {
  const ageBand = ageBander(farm.today);
  const inWithdrawal = (id) => farm.isInWithdrawalNow(id);
  return new Map(farm.doc.animals.map((a) => [a.id, animalHead(a, ageBand, inWithdrawal)]));
}

// The heads with those of the animals the changes touched read again (a record's change may
// end a withdrawal or a life on the register); null when every head must be read again.
function headsUpdated(farm, heads, changes) {
  const reach = dueReach(farm, changes);
  if (!reach) return null;
  const ageBand = ageBander(farm.today);
  const inWithdrawal = (id) => farm.isInWithdrawalNow(id);
  for (const id of reach.animals) {
    const animal = farm.animal(id);
    // A new animal goes to the end of the register, as to the end of the Map.
    if (animal) heads.set(id, animalHead(animal, ageBand, inWithdrawal));
    else heads.delete(id);
  }
  return heads;
}

const isLitter = (r) => !r.deleted && isCountedLitter(r);

// A list of records kept in the document's order, with the records that the edits added and that
// `keeps` keeps put at its end, as they are in the document; null when an edit may have moved a
// record in or out of it otherwise (one of the `deciding` fields changed, one was taken out).
function recordsUpdated(farm, list, edits, deciding, keeps) {
  const next = list.slice();
  const held = new Set(list.map((r) => r.id));
  for (const edit of edits) {
    if (edit.removed) {
      if (held.has(edit.id)) return null;
    } else if (edit.added) {
      const record = farm.recordsById.get(edit.id);
      if (record && keeps(record)) next.push(record);
    } else if (edit.fields && deciding.some((name) => name in edit.fields)) {
      return null;
    }
  }
  return next;
}

function littersOf(farm, figures) {
  if (!figures.litters) figures.litters = countedLitterRecords(farm.doc.records);
  return littersOnHolding(farm.doc, farm.today, figures.litters);
}

// { counts, counted, recent }: the counts as registerCounts gives them, how many head of them are
// in batches and litters, and the newest records; the same answer again while nothing changed.
export function todayFigures(farm) {
  const figures = keptOf(farm);
  bringUpToDate(farm, figures);
  if (!figures.shown) figures.shown = workedOut(farm, figures);
  return figures.shown;
}

function workedOut(farm, figures) {
  if (!figures.heads) figures.heads = headsOf(farm);
  if (!figures.recent) figures.recent = recentRecords(farm.doc.records);
  // Batches and litters counted on their dams count as their head.
  const inCounts = [...farm.batchesNow(), ...littersOf(farm, figures)];
  const heads = [...figures.heads.values()].filter(Boolean);
  return {
    counts: countHeads(heads, ageBander(farm.today), inCounts),
    counted: inCounts.reduce((n, b) => n + b.count, 0),
    recent: figures.recent,
  };
}
