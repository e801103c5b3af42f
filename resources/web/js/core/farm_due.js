// Due items and weighings of the farm in memory, worked out again only when the farm has changed
// or the day has: a stored copy for speed, rebuilt from the facts. A change of records or animals
// works out again only the animals it touched, read from the farm's stream of changes; a change
// that bears on every item (a setting, a medicine, the holding number) works them all out.
import {
  animalDueItems, compareDueItems, dueContext, dueStateMap, farmDueItems, groupDueItems, openDueItems, sortDueItems,
} from '../rules/due.js';
import { weighings, weightSummary } from '../rules/gains.js';
import { followChanges } from './change_follower.js';

const dueCache = new WeakMap();
const weightCache = new WeakMap();

// Parts of the document no due item reads.
const UNRELATED_PARTS = new Set(['groups', 'locations', 'photos']);

const followers = new WeakMap();

function followerOf(farm) {
  let follower = followers.get(farm);
  if (!follower) followers.set(farm, (follower = followChanges(farm)));
  return follower;
}

// What a run of changes touched: the animals whose items to work out again, whether the
// cabinet's or the farmer's marks changed, or null when every item must be worked out again.
export function dueReach(farm, changes) {
  const reach = { animals: new Set(), cabinet: false, marks: false };
  for (const change of changes) {
    for (const edit of change.edits) {
      if (!noteEdit(farm, edit, reach)) return null;
    }
  }
  return reach;
}

function noteEdit(farm, edit, reach) {
  if (UNRELATED_PARTS.has(edit.part)) return true;
  if (edit.part === 'farm') return !(edit.fields && 'holdingNumber' in edit.fields);
  if (edit.part === 'animals') {
    reach.animals.add(edit.id);
    return true;
  }
  if (edit.part === 'dueStates') {
    reach.marks = true;
    return true;
  }
  if (edit.part === 'purchases') {
    reach.cabinet = true;
    return true;
  }
  if (edit.part !== 'records') return false;
  for (const record of recordVersions(farm, edit)) {
    reach.animals.add(record.animalId);
    if (record.purchaseId) reach.cabinet = true;
  }
  return true;
}

// The record as the edit tells it, and as it stands now: a record moved to another animal or
// another batch touches both.
function recordVersions(farm, edit) {
  const versions = [];
  const now = farm.recordsById.get(edit.id);
  if (now) versions.push(now);
  if (edit.added) versions.push(edit.added);
  if (edit.removed) versions.push(edit.removed);
  if (edit.fields) {
    const before = {};
    for (const [name, { before: value }] of Object.entries(edit.fields)) before[name] = value;
    versions.push({ animalId: now ? now.animalId : undefined, ...before });
  }
  return versions;
}

function indexesOf(farm) {
  return { recordsByAnimal: farm.recordsByAnimal, medicinesById: farm.medicinesById };
}

function workOutWhole(farm) {
  const context = dueContext(farm.doc, farm.today, indexesOf(farm));
  const byAnimal = new Map();
  const all = [];
  for (const animal of farm.doc.animals) {
    const items = animalDueItems(animal, context);
    if (items.length) byAnimal.set(animal.id, items);
    all.push(...items);
  }
  all.push(...farmDueItems(farm.doc, context));
  sortDueItems(all);
  return { doc: farm.doc, today: farm.today, context, byAnimal, all, items: openDueItems(all, context.states) };
}

// The cached items with those of the reached animals (and the cabinet) worked out again: the
// others kept in their order, the new ones sorted and merged in.
function workOutReached(farm, cached, reach) {
  const context = { ...cached.context, byAnimal: farm.recordsByAnimal };
  if (reach.marks) context.states = dueStateMap(farm.doc.dueStates);
  const fresh = [];
  for (const id of reach.animals) {
    const items = animalDueItems(farm.animal(id), context);
    if (items.length) cached.byAnimal.set(id, items);
    else cached.byAnimal.delete(id);
    fresh.push(...items);
  }
  if (reach.cabinet) fresh.push(...farmDueItems(farm.doc, context));
  const gone = (item) => (item.animalId === null ? reach.cabinet : reach.animals.has(item.animalId));
  const kept = reach.animals.size || reach.cabinet ? cached.all.filter((item) => !gone(item)) : cached.all;
  const all = mergeSorted(kept, sortDueItems(fresh));
  return { ...cached, context, all, items: openDueItems(all, context.states) };
}

function mergeSorted(a, b) {
  if (!b.length) return a;
  const merged = [];
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) merged.push(compareDueItems(a[i], b[j]) <= 0 ? a[i++] : b[j++]);
  while (i < a.length) merged.push(a[i++]);
  while (j < b.length) merged.push(b[j++]);
  return merged;
}

export function dueOf(farm) {
  const waiting = followerOf(farm).take();
  const cached = dueCache.get(farm);
  const usable = cached && !waiting.whole && cached.doc === farm.doc && cached.today === farm.today;
  if (usable && !waiting.changes.length) return cached.items;
  const reach = usable ? dueReach(farm, waiting.changes) : null;
  let next;
  if (!reach) next = workOutWhole(farm);
  else if (reach.animals.size || reach.cabinet || reach.marks) next = workOutReached(farm, cached, reach);
  else next = cached;
  dueCache.set(farm, next);
  return next.items;
}

const linesCache = new WeakMap();

// The open due items as Today's lines, grouped once for each working out: Today and the side
// bar's count of what presses read the same lines.
export function dueLinesOf(farm) {
  const items = dueOf(farm);
  let lines = linesCache.get(items);
  if (!lines) linesCache.set(items, (lines = groupDueItems(items)));
  return lines;
}

// What the dam's birth record says of one of her young: { record, young } or null.
export function birthOf(farm, animal) {
  if (!animal || !animal.damId) return null;
  for (const r of farm.recordsByAnimal.get(animal.damId) || []) {
    if (r.type !== 'birth' || r.deleted || !Array.isArray(r.litter)) continue;
    const young = r.litter.find((y) => y.animalId === animal.id);
    if (young) return { record: r, young };
  }
  return null;
}

// The birth weight of a young, from its dam's birth record.
export function birthWeighing(farm, animal) {
  const birth = birthOf(farm, animal);
  return birth ? { date: birth.record.date, kg: birth.young.birthWeightKg, id: birth.record.id } : null;
}

export function weighingsOf(farm, animalId) {
  let cache = weightCache.get(farm);
  if (!cache || cache.version !== farm.version) {
    cache = { version: farm.version, lists: new Map() };
    weightCache.set(farm, cache);
  }
  let list = cache.lists.get(animalId);
  if (!list) {
    list = weighings(farm.recordsByAnimal.get(animalId) || [], birthWeighing(farm, farm.animal(animalId)));
    cache.lists.set(animalId, list);
  }
  return list;
}

export function weightSummaryOf(farm, animalId) {
  return weightSummary(weighingsOf(farm, animalId));
}

// Works out what falls due again shortly after each burst of changes, while the farmer is on
// another screen, so that opening Today finds it ready.
export function keepDueWorkedOut(farm, {
  delayMs = 300, setTimer = (fn, ms) => setTimeout(fn, ms), clearTimer = (t) => clearTimeout(t),
} = {}) {
  let timer = null;
  return farm.onChange(() => {
    if (timer !== null) clearTimer(timer);
    timer = setTimer(() => { timer = null; dueOf(farm); }, delayMs);
  });
}
