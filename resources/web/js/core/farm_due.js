// Due items and weighings of the farm in memory, worked out again only when the farm has changed
// (its version) or the day has: a stored copy for speed, rebuilt from the facts.
import { dueItems } from '../rules/due.js';
import { weighings, weightSummary } from '../rules/gains.js';

const dueCache = new WeakMap();
const weightCache = new WeakMap();

// Of the farm's details only the holding number bears on what falls due: an edit of the keeper's
// name must not work a large farm's due items out again.
const dueVersions = new WeakMap();

function dueVersion(farm) {
  let changes = dueVersions.get(farm);
  if (!changes) {
    changes = { count: 0 };
    dueVersions.set(farm, changes);
    farm.onChange((what) => { if (!what || what.kind !== 'farm') changes.count++; });
  }
  return changes.count;
}

export function dueOf(farm) {
  const version = dueVersion(farm);
  const holding = (farm.doc.farm || {}).holdingNumber;
  const cached = dueCache.get(farm);
  const same = cached && cached.doc === farm.doc && cached.version === version && cached.today === farm.today;
  if (same && cached.holding === holding) return cached.items;
  const indexes = { recordsByAnimal: farm.recordsByAnimal, medicinesById: farm.medicinesById };
  const items = dueItems(farm.doc, farm.today, indexes);
  dueCache.set(farm, { doc: farm.doc, version, today: farm.today, holding, items });
  return items;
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
