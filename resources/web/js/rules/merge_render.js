// The farm that a merge state (rules/merge_state.js) stands for: the shared farm with every fact
// added since and every field's latest write, the values the app works out from the facts made
// again, and the conflicts listed in `conflicts`, each with every value kept, so that the farmer
// can choose. The farm drawn depends on the state alone, so every computer that has taken the same
// entries draws the same farm, conflicts and all. After a merge, renderChangedFarm draws again only
// the facts that the new entries touched, and what is worked out from them, onto the farm drawn
// before: the same farm as drawing it whole, at a cost that follows the entries, not the farm.
import { FACT_PARTS, SINGLE_PARTS } from './change_log.js';
import { GONE, copyOf, factKey, happenedBefore, idsByPart, winnerOf } from './merge_state.js';
import { readStamp, stampTime } from './hlc.js';
import { lifeOf, lifeStatus, recordsByAnimal } from './life.js';
import { recordsOutsideLife } from './life_dates.js';
import { withClearDates } from './records.js';
import { normaliseTag } from './tags.js';

// Fields the app keeps itself, or works out from others: the latest write applies and two of
// them are no question for the farmer.
const QUIET_FIELDS = new Set(['updatedAt', 'createdAt', 'deletedAt', 'enteredInErrorAt', 'status', 'statusDate',
  'statusReason', 'lastBackupAt', 'lastGivenBy', 'at', 'meatClearDate', 'milkClearDate', GONE]);

// The field that marks a fact entered in error, in each list that has one.
const IN_ERROR = { animals: 'enteredInError', records: 'deleted', purchases: 'deleted', batchRecords: 'deleted' };
const IN_ERROR_AT = { enteredInError: 'enteredInErrorAt', deleted: 'deletedAt' };

const UNIQUE_TAGS = ['officialTag', 'electronicTag'];

export function renderFarm(state) {
  const doc = renderFacts(state);
  const conflicts = [];
  const touched = touchedAnimals(state);
  settleInError(state, doc, conflicts);
  remakeClearDates(state, doc);
  const records = recordsByAnimal(doc.records);
  settleStatuses(doc, touched, records);
  settleTags(state, doc, conflicts);
  listOutsideLife(state, doc, touched, records, conflicts);
  listFieldConflicts(state, conflicts);
  doc.conflicts = conflicts.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  return doc;
}

// --- the facts ----------------------------------------------------------------------------------

// The shared farm's facts in their order, then those added since in the clock's order, each with
// its fields' latest writes; a fact known only from its marking in error comes last.
export function renderFacts(state) {
  const doc = copyOf(state.base);
  for (const part of SINGLE_PARTS) {
    doc[part] = applyWrites({ ...(doc[part] || {}) }, state.writes.get(factKey(part, null)));
  }
  const later = laterFacts(state);
  const written = writesByPart(state);
  for (const part of FACT_PARTS) {
    const list = (doc[part] || []).concat(later.get(part) || []);
    const writes = written.get(part) || new Map();
    const drawn = [];
    for (const item of list) {
      const fields = writes.get(item.id);
      if (fields && isGone(fields)) continue;
      drawn.push(fields ? applyWrites(item, fields) : item);
    }
    if (drawn.length || doc[part]) doc[part] = drawn;
  }
  return doc;
}


function writesByPart(state) {
  const byPart = new Map();
  for (const [key, fields] of state.writes) {
    const [part, id] = key.split('/');
    if (!byPart.has(part)) byPart.set(part, new Map());
    byPart.get(part).set(id, fields);
  }
  return byPart;
}

// What the shared farm holds, looked up once: it never changes under a state.
function baseIndex(state) {
  if (!state.baseIndex) {
    const keys = new Set();
    const items = new Map();
    const recordAnimal = new Map();
    for (const part of FACT_PARTS) {
      (state.base[part] || []).forEach((item, position) => {
        const key = factKey(part, item.id);
        keys.add(key);
        if (!items.has(key)) items.set(key, { item, position });
      });
    }
    for (const record of state.base.records || []) recordAnimal.set(record.id, record.animalId);
    state.baseIndex = { keys, items, recordAnimal };
  }
  return state.baseIndex;
}

function laterFacts(state) {
  const inBase = baseIndex(state).keys;
  const taken = new Set();
  const byPart = new Map();
  const take = (map, order) => {
    const found = [...map].filter(([key]) => !inBase.has(key) && !taken.has(key)).sort(order);
    for (const [key, { part, fact }] of found) {
      taken.add(key);
      if (!byPart.has(part)) byPart.set(part, []);
      byPart.get(part).push(copyOf(fact));
    }
  };
  const byStamp = ([ka, a], [kb, b]) => compare(a.stamp, b.stamp) || a.index - b.index || compare(ka, kb);
  take(state.added, byStamp);
  take(state.fallbacks, byStamp);
  return byPart;
}

const compare = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

function isGone(fields) {
  const gone = fields.get(GONE);
  return !!gone && winnerOf(gone).value === true;
}

function applyWrites(item, fields) {
  if (!fields) return item;
  for (const [name, frontier] of fields) {
    if (name === GONE) continue;
    const w = winnerOf(frontier);
    if (w.absent) delete item[name];
    else item[name] = copyOf(w.value);
  }
  return item;
}

// --- what the app works out from the facts ------------------------------------------------------

// Animals whose entry or records the logs touched: their status is made again from their life.
// A record's animal is never changed, so the shared farm or the record's adding names it.
function touchedAnimals(state) {
  const ids = new Set();
  const { recordAnimal } = baseIndex(state);
  const note = (key) => {
    const [part, id] = key.split('/');
    if (part === 'animals') ids.add(id);
    if (part !== 'records') return;
    const added = state.added.get(key) || state.fallbacks.get(key);
    const animalId = recordAnimal.has(id) ? recordAnimal.get(id) : added && added.fact.animalId;
    if (animalId) ids.add(animalId);
  };
  for (const key of state.writes.keys()) note(key);
  for (const key of state.added.keys()) note(key);
  return ids;
}

const CLEAR_DATE_PARTS = ['records', 'batchRecords'];

function remakeClearDates(state, doc) {
  for (const part of CLEAR_DATE_PARTS) {
    (doc[part] || []).forEach((record, i) => {
      if (state.writes.has(factKey(part, record.id))) doc[part][i] = withClearDates(record);
    });
  }
}

function settleStatuses(doc, touched, records) {
  for (const animal of doc.animals) {
    if (!touched.has(animal.id)) continue;
    Object.assign(animal, lifeStatus(lifeOf(animal, records.get(animal.id) || []), animal));
  }
}

// --- conflicts ----------------------------------------------------------------------------------

function conflictId(...parts) {
  const text = parts.join('\u0000');
  let a = 0x811c9dc5;
  let b = 0x01000193;
  for (let i = 0; i < text.length; i++) {
    a = Math.imul(a ^ text.charCodeAt(i), 0x01000193) >>> 0;
    b = Math.imul(b ^ text.charCodeAt(i), 0x5bd1e995) >>> 0;
  }
  return `k_${a.toString(36)}${b.toString(36)}`;
}

// One value of a conflict: what it was, which computer gave it and when.
function valueOf(w, field) {
  const value = { computer: w.node, at: stampTime(w.stamp), value: w.absent ? null : copyOf(w.value) };
  return field ? { field, ...value } : value;
}

const latestFirst = (a, b) => compare(b.stamp, a.stamp);
const concurrent = (a, b) => !happenedBefore(a, b) && !happenedBefore(b, a);

// Two edits of one field made apart, with different values: the latest applies, all are listed.
function listFieldConflicts(state, conflicts) {
  for (const [key, fields] of state.writes) conflicts.push(...fieldConflictsOf(key, fields));
}

function fieldConflictsOf(key, fields) {
  const [part, id] = key.split('/');
  const found = [];
  for (const [name, frontier] of fields) {
    if (frontier.length < 2 || QUIET_FIELDS.has(name) || name === IN_ERROR[part]) continue;
    if (new Set(frontier.map((w) => JSON.stringify(w.absent ? null : w.value))).size < 2) continue;
    found.push({ id: conflictId('field', key, name), kind: 'field', part, itemId: id || null, field: name,
      values: [...frontier].sort(latestFirst).map((w) => valueOf(w)) });
  }
  return found;
}

// A fact marked entered in error on one computer and edited on another that had not seen the
// marking: the later of the two applies (a later edit brings the fact back), both are listed.
function settleInError(state, doc, conflicts) {
  const marked = [...state.writes].filter(([key, fields]) => fields.has(IN_ERROR[key.split('/')[0]]));
  const wanted = new Set(marked.map(([key]) => key));
  const items = new Map();
  for (const part of Object.keys(IN_ERROR)) {
    for (const item of doc[part] || []) if (wanted.has(factKey(part, item.id))) items.set(factKey(part, item.id), item);
  }
  for (const [key, fields] of marked) {
    const conflict = inErrorOf(key, items.get(key), fields);
    if (conflict) conflicts.push(conflict);
  }
}

function inErrorOf(key, item, fields) {
  const [part, id] = key.split('/');
  if (!fields || !fields.has(IN_ERROR[part])) return null;
  const conflict = inErrorConflict(item, part, fields);
  return conflict && { id: conflictId('inError', part, id), kind: 'inError', part, itemId: id, ...conflict };
}

function inErrorConflict(item, part, fields) {
  const flag = IN_ERROR[part];
  const marking = winnerOf(fields.get(flag));
  if (!item || marking.value !== true) return null;
  const edits = editsApartFrom(fields, flag, marking);
  if (!edits.length) return null;
  const edit = edits.reduce((best, e) => (e.w.stamp > best.w.stamp ? e : best));
  if (edit.w.stamp > marking.stamp) {
    item[flag] = false;
    item[IN_ERROR_AT[flag]] = null;
  }
  const values = [{ w: marking, name: flag }, ...edits].sort((x, y) => latestFirst(x.w, y.w))
    .map(({ w, name }) => valueOf(w, name));
  return { field: flag, values };
}

function editsApartFrom(fields, flag, marking) {
  const edits = [];
  for (const [name, frontier] of fields) {
    if (name === flag || QUIET_FIELDS.has(name)) continue;
    for (const w of frontier) if (concurrent(w, marking)) edits.push({ w, name });
  }
  return edits;
}

// Two animals given one official or electronic tag: the animal that was given it later keeps it,
// the other's is kept in the conflict until the farmer chooses.
// A loser's tag is blanked on its own object, or, for an animal kept from the farm drawn before
// (not in `fresh`), on a copy put in its place, so that the farm drawn before stays as it was.
function settleTags(state, doc, conflicts, fresh = null) {
  for (const field of UNIQUE_TAGS) {
    const fromLogs = new Set();
    for (const animal of doc.animals) if (tagWrite(state, animal, field).stamp) fromLogs.add(tagOf(animal[field]));
    fromLogs.delete('');
    if (!fromLogs.size) continue;
    const holders = new Map();
    for (const animal of doc.animals) {
      const tag = tagOf(animal[field]);
      if (!fromLogs.has(tag) || animal.enteredInError === true) continue;
      if (!holders.has(tag)) holders.set(tag, []);
      holders.get(tag).push({ animal, w: tagWrite(state, animal, field) });
    }
    for (const [tag, animals] of holders) {
      if (animals.length > 1) conflicts.push(tagConflict(field, tag, animals, (animal) => ownCopy(doc, animal, fresh)));
    }
  }
}

function ownCopy(doc, animal, fresh) {
  if (!fresh || fresh.has(animal)) return animal;
  const copy = { ...animal };
  doc.animals[doc.animals.indexOf(animal)] = copy;
  fresh.add(copy);
  return copy;
}

function tagConflict(field, tag, animals, own) {
  animals.sort((a, b) => latestFirst(a.w, b.w) || compare(a.animal.id, b.animal.id));
  const values = animals.map(({ animal, w }) => ({ animalId: animal.id, ...valueOf(w), value: animal[field] }));
  for (const { animal } of animals.slice(1)) own(animal)[field] = '';
  return { id: conflictId('tag', field, tag), kind: 'tag', part: 'animals', itemId: animals[0].animal.id, field,
    values };
}

// Tags compared as the register compares them, remembered: most are the same from one merge to
// the next.
const tagForms = new Map();
function tagOf(text) {
  if (typeof text !== 'string' || !text) return '';
  let form = tagForms.get(text);
  if (form === undefined) {
    if (tagForms.size > 100_000) tagForms.clear();
    tagForms.set(text, (form = normaliseTag(text)));
  }
  return form;
}

// The write that gave an animal its tag: its latest, or the animal's adding; none for the farm
// as it was shared.
function tagWrite(state, animal, field) {
  const key = factKey('animals', animal.id);
  const frontier = state.writes.get(key) && state.writes.get(key).get(field);
  if (frontier) return winnerOf(frontier);
  const added = state.added.get(key);
  return added ? { stamp: added.stamp, node: stampNode(added.stamp) } : { stamp: '', node: null };
}

// Records that fall outside their animal's life once both sides are together (a treatment on one
// computer after a sale on the other): kept, and listed with the computer that made each.
function listOutsideLife(state, doc, touched, records, conflicts) {
  for (const animal of doc.animals) {
    if (touched.has(animal.id)) conflicts.push(...outsideLifeOf(state, animal, records.get(animal.id) || []));
  }
}

function outsideLifeOf(state, animal, records) {
  if (animal.enteredInError === true) return [];
  return recordsOutsideLife(animal, records).map(({ record }) => {
    const made = state.added.get(factKey('records', record.id));
    const value = { computer: made ? stampNode(made.stamp) : null, at: made ? stampTime(made.stamp) : null,
      value: record.date };
    return { id: conflictId('outside', record.id), kind: 'outsideLife', part: 'records', itemId: record.id,
      field: 'date', values: [value] };
  });
}

const stampNode = (stamp) => (readStamp(stamp) || {}).node || null;

// --- drawn again after a merge, from the farm drawn before --------------------------------------

// The farm `state` stands for, made from `previous`, the farm drawn from it before some entries
// were folded in, and `changed`, the keys of the facts those entries wrote (factKey; more keys
// than that only cost time). Equal to renderFarm(state): the facts named are drawn again, with
// every animal whose records they are and every animal that lost a tag before (its tag may be
// its own again); the values worked out and the conflicts are found again for those, the tags'
// over the whole register as before. Every other fact, and every conflict of facts not drawn
// again, is `previous`'s own object, which is left as it was.
export function renderChangedFarm(state, previous, changed) {
  const again = factsToDrawAgain(state, previous, changed);
  const doc = { ...previous };
  for (const part of SINGLE_PARTS) {
    const key = factKey(part, null);
    if (again.has(key)) doc[part] = applyWrites({ ...(copyOf(state.base[part]) || {}) }, state.writes.get(key));
  }
  const fresh = new Map();
  const conflicts = [];
  for (const [part, ids] of idsByPart(again)) {
    if (!FACT_PARTS.includes(part)) continue;
    const list = drawPartAgain(state, previous[part], part, ids, { fresh, conflicts });
    if (list && !list.length && !state.base[part]) delete doc[part];
    else if (list) doc[part] = list;
  }
  doc.conflicts = conflictsAgain(state, doc, previous.conflicts || [], again, { fresh, conflicts });
  return doc;
}

function factsToDrawAgain(state, previous, changed) {
  const again = new Set(changed);
  for (const key of changed) {
    const [part, id] = key.split('/');
    const animalId = part === 'records' && animalOfRecord(state, id);
    if (animalId) again.add(factKey('animals', animalId));
  }
  for (const conflict of previous.conflicts || []) {
    if (conflict.kind !== 'tag') continue;
    for (const value of conflict.values.slice(1)) again.add(factKey('animals', value.animalId));
  }
  return again;
}

function animalOfRecord(state, id) {
  const { recordAnimal } = baseIndex(state);
  if (recordAnimal.has(id)) return recordAnimal.get(id);
  const key = factKey('records', id);
  const made = state.added.get(key) || state.fallbacks.get(key);
  return made ? made.fact.animalId : null;
}

// A fact drawn alone as renderFacts draws it, or null when the farm leaves it out.
function drawFact(state, part, id) {
  const key = factKey(part, id);
  const fields = state.writes.get(key);
  if (fields && isGone(fields)) return null;
  const inBase = baseIndex(state).items.get(key);
  const made = inBase ? null : state.added.get(key) || state.fallbacks.get(key);
  if (!inBase && !made) return null;
  return applyWrites(copyOf(inBase ? inBase.item : made.fact), fields);
}

// Where a fact stands in its list as renderFacts orders it: the shared farm's in their order,
// then those added since by the clock, then those known only from their marking in error.
function placeOf(state, part, id) {
  const key = factKey(part, id);
  const inBase = baseIndex(state).items.get(key);
  if (inBase) return [0, inBase.position, '', 0, key];
  const added = state.added.get(key);
  const made = added || state.fallbacks.get(key);
  return [added ? 1 : 2, 0, made.stamp, made.index, key];
}

function comparePlaces(a, b) {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The part's list with the facts `ids` drawn again in their places, the others kept; a fact
// drawn again is settled as renderFarm settles it (brought back from an error, its clear dates).
function drawPartAgain(state, list, part, ids, { fresh, conflicts }) {
  const kept = (list || []).filter((item) => !ids.has(item.id));
  const drawn = [];
  for (const id of ids) {
    const key = factKey(part, id);
    let item = drawFact(state, part, id);
    if (!item) continue;
    const inError = inErrorOf(key, item, state.writes.get(key));
    if (inError) conflicts.push(inError);
    if (CLEAR_DATE_PARTS.includes(part) && state.writes.has(key)) item = withClearDates(item);
    drawn.push({ item, place: placeOf(state, part, id) });
  }
  if (!drawn.length && !list) return null;
  drawn.sort((a, b) => comparePlaces(a.place, b.place));
  const out = [];
  let from = 0;
  for (const { item, place } of drawn) {
    const at = firstAfter(kept, from, (other) => comparePlaces(placeOf(state, part, other.id), place) > 0);
    for (let i = from; i < at; i++) out.push(kept[i]);
    from = at;
    out.push(item);
    fresh.set(factKey(part, item.id), item);
  }
  for (let i = from; i < kept.length; i++) out.push(kept[i]);
  return out;
}

// The first index from `from` on whose item is after, the list being in order.
function firstAfter(list, from, isAfter) {
  let low = from;
  let high = list.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (isAfter(list[middle])) high = middle;
    else low = middle + 1;
  }
  return low;
}

// The statuses and conflicts for the facts drawn again; the tags' over the whole register.
function conflictsAgain(state, doc, before, again, { fresh, conflicts }) {
  settleAnimalsAgain(state, doc, fresh, conflicts);
  for (const key of again) {
    const fields = state.writes.get(key);
    if (fields) conflicts.push(...fieldConflictsOf(key, fields));
  }
  settleTags(state, doc, conflicts, new Set(fresh.values()));
  for (const conflict of before) if (isStillSo(state, conflict, again)) conflicts.push(conflict);
  return conflicts.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

// The statuses and the records outside a life of the animals drawn again that the logs touched.
function settleAnimalsAgain(state, doc, fresh, conflicts) {
  const animals = [...fresh].filter(([key]) => key.startsWith('animals/')).map(([, animal]) => animal);
  if (!animals.length) return;
  const wanted = new Set(animals.map((animal) => animal.id));
  const records = recordsByAnimal((doc.records || []).filter((r) => wanted.has(r.animalId)));
  for (const animal of animals) {
    const own = records.get(animal.id) || [];
    if (!isTouchedAnimal(state, animal.id, own)) continue;
    Object.assign(animal, lifeStatus(lifeOf(animal, own), animal));
    conflicts.push(...outsideLifeOf(state, animal, own));
  }
}

// touchedAnimals's question for one animal: did the logs write or add it or one of its records?
function isTouchedAnimal(state, id, records) {
  const key = factKey('animals', id);
  if (state.writes.has(key) || state.added.has(key)) return true;
  return records.some((r) => state.writes.has(factKey('records', r.id)) || state.added.has(factKey('records', r.id)));
}

// A conflict of the farm drawn before that still holds: one of facts not drawn again (the tags'
// are all found again).
function isStillSo(state, conflict, again) {
  if (conflict.kind === 'tag') return false;
  if (conflict.kind === 'outsideLife') {
    const animalId = animalOfRecord(state, conflict.itemId);
    return !again.has(factKey('records', conflict.itemId)) && !again.has(factKey('animals', animalId));
  }
  return !again.has(factKey(conflict.part, conflict.itemId));
}
