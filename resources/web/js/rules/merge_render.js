// The farm that a merge state (rules/merge_state.js) stands for: the shared farm with every fact
// added since and every field's latest write, the values the app works out from the facts made
// again, and the conflicts listed in `conflicts`, each with every value kept, so that the farmer
// can choose. The farm drawn depends on the state alone, so every computer that has taken the same
// entries draws the same farm, conflicts and all.
import { FACT_PARTS, SINGLE_PARTS } from './change_log.js';
import { GONE, factKey, happenedBefore, winnerOf } from './merge_state.js';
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

function copyOf(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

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
  const doc = baseCopy(state);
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

// The shared farm as text is kept with the state: a copy is then one parse, not a round trip.
function baseCopy(state) {
  if (typeof state.baseText !== 'string') state.baseText = JSON.stringify(state.base);
  return JSON.parse(state.baseText);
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
    const recordAnimal = new Map();
    for (const part of FACT_PARTS) for (const item of state.base[part] || []) keys.add(factKey(part, item.id));
    for (const record of state.base.records || []) recordAnimal.set(record.id, record.animalId);
    state.baseIndex = { keys, recordAnimal };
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

function remakeClearDates(state, doc) {
  for (const part of ['records', 'batchRecords']) {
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
  for (const [key, fields] of state.writes) {
    const [part, id] = key.split('/');
    for (const [name, frontier] of fields) {
      if (frontier.length < 2 || QUIET_FIELDS.has(name) || name === IN_ERROR[part]) continue;
      if (new Set(frontier.map((w) => JSON.stringify(w.absent ? null : w.value))).size < 2) continue;
      conflicts.push({ id: conflictId('field', key, name), kind: 'field', part, itemId: id || null, field: name,
        values: [...frontier].sort(latestFirst).map((w) => valueOf(w)) });
    }
  }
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
    const [part, id] = key.split('/');
    const conflict = inErrorConflict(items.get(key), part, fields);
    if (!conflict) continue;
    conflicts.push({ id: conflictId('inError', part, id), kind: 'inError', part, itemId: id, ...conflict });
  }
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
function settleTags(state, doc, conflicts) {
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
    for (const [tag, animals] of holders) if (animals.length > 1) conflicts.push(tagConflict(field, tag, animals));
  }
}

function tagConflict(field, tag, animals) {
  animals.sort((a, b) => latestFirst(a.w, b.w) || compare(a.animal.id, b.animal.id));
  const values = animals.map(({ animal, w }) => ({ animalId: animal.id, ...valueOf(w), value: animal[field] }));
  for (const { animal } of animals.slice(1)) animal[field] = '';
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
    if (!touched.has(animal.id) || animal.enteredInError === true) continue;
    for (const { record } of recordsOutsideLife(animal, records.get(animal.id) || [])) {
      const made = state.added.get(factKey('records', record.id));
      const value = { computer: made ? stampNode(made.stamp) : null, at: made ? stampTime(made.stamp) : null,
        value: record.date };
      conflicts.push({ id: conflictId('outside', record.id), kind: 'outsideLife', part: 'records', itemId: record.id,
        field: 'date', values: [value] });
    }
  }
}

const stampNode = (stamp) => (readStamp(stamp) || {}).node || null;
