// What every computer sharing a farm knows of it, as one value that the logs' entries are folded
// into: the farm as it was shared (`base`), the facts added since with the stamp of their adding,
// and for every field written since the writes that no later write has seen (a multi-value
// register: one write after another leaves the last; writes made apart, neither computer having
// seen the other's, are all kept, and the clock's latest applies). Folding an entry in is the same
// whatever the order of the entries and however often one comes, so every computer that has been
// given the same entries knows the same farm (rules/merge_render.js draws it).
import { SINGLE_PARTS, isEntry } from './change_log.js';
import { readStamp } from './hlc.js';

// The field a removal writes: a fact that is gone is left out of the farm drawn.
export const GONE = '@gone';

export function factKey(part, id) {
  return SINGLE_PARTS.includes(part) ? `${part}/` : `${part}/${id}`;
}

// Fact keys as each part's ids (the id of `farm` and `settings` is '').
export function idsByPart(keys) {
  const byPart = new Map();
  for (const key of keys) {
    const [part, id] = key.split('/');
    if (!byPart.has(part)) byPart.set(part, new Set());
    byPart.get(part).add(id);
  }
  return byPart;
}

export function newMergeState(baseDoc) {
  return stateOver(copyOf(baseDoc));
}

// A state over `base` itself, which it then owns.
function stateOver(base) {
  return { base, seen: {}, added: new Map(), fallbacks: new Map(), writes: new Map(), latest: '' };
}

// A copy of plain data as a JSON round trip makes it (a field undefined left out, an undefined in
// a list and a number JSON cannot hold made null, -0 made 0, a field named "__proto__" a field),
// without writing it out as text: quicker for a whole farm.
export function copyOf(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value + 0 : null;
  if (typeof value !== 'object' || value === null) return value;
  if (Array.isArray(value)) {
    const out = new Array(value.length);
    for (let i = 0; i < value.length; i++) out[i] = isLeftOut(value[i]) ? null : copyOf(value[i]);
    return out;
  }
  const out = {};
  for (const name of Object.keys(value)) {
    if (isLeftOut(value[name])) continue;
    if (name === '__proto__') Object.defineProperty(out, name, { value: copyOf(value[name]), enumerable: true,
      writable: true, configurable: true });
    else out[name] = copyOf(value[name]);
  }
  return out;
}

const isLeftOut = (value) => value === undefined || typeof value === 'function' || typeof value === 'symbol';

// Whether the write `a` was known to the computer when it made `b`.
export function happenedBefore(a, b) {
  if (a.node === b.node) return a.n < b.n;
  return (b.seen[a.node] || 0) >= a.n;
}

// Folds the entries in, in an order that gives each one after everything its computer had seen
// when it made it (its own earlier entries and the others' it had taken): an entry whose past is
// not all here yet waits for it. So whatever a computer has taken is closed under "seen before",
// which keeps the registers the same whatever the order of arrival. Answers how many entries
// were taken and how many wait.
export function foldEntries(state, entries) {
  const pending = new Map();
  // The clock's order gives every entry after its past: one pass takes them all as a rule.
  for (const entry of [...entries].sort((a, b) => (a.stamp < b.stamp ? -1 : a.stamp > b.stamp ? 1 : 0))) {
    const id = `${entry.n}@${entry.node}`;
    if (entry.n > (state.seen[entry.node] || 0) && !pending.has(id)) pending.set(id, entry);
  }
  let taken = 0;
  for (let progress = true; progress;) {
    progress = false;
    for (const [id, entry] of pending) {
      if (!isReady(state, entry)) continue;
      foldEntry(state, entry);
      pending.delete(id);
      taken++;
      progress = true;
    }
  }
  return { taken, waiting: pending.size };
}

function isReady(state, entry) {
  if ((state.seen[entry.node] || 0) !== entry.n - 1) return false;
  return Object.entries(entry.seen).every(([node, n]) => node === entry.node || (state.seen[node] || 0) >= n);
}

function foldEntry(state, entry) {
  const base = { node: entry.node, n: entry.n, stamp: entry.stamp, seen: entry.seen };
  entry.edits.forEach((edit, index) => {
    const key = factKey(edit.part, edit.id);
    if (edit.add) keepEarliest(state.added, key, { part: edit.part, fact: edit.add, stamp: entry.stamp, index });
    else if (edit.gone) write(state, key, GONE, { ...base, value: true });
    else foldFields(state, key, edit, base, index);
  });
  state.seen[entry.node] = entry.n;
  if (entry.stamp > state.latest) state.latest = entry.stamp;
}

function foldFields(state, key, edit, base, index) {
  for (const [name, value] of Object.entries(edit.set)) write(state, key, name, { ...base, value });
  for (const name of edit.unset || []) write(state, key, name, { ...base, absent: true });
  // A fact marked entered in error comes whole, for a computer that never had it.
  if (edit.fact) keepEarliest(state.fallbacks, key, { part: edit.part, fact: edit.fact, stamp: base.stamp, index });
}

function keepEarliest(map, key, candidate) {
  const kept = map.get(key);
  if (!kept || candidate.stamp < kept.stamp) map.set(key, candidate);
}

// The field's writes that nothing later has seen, with `w` among them unless a later one saw it.
function write(state, key, name, w) {
  let fields = state.writes.get(key);
  if (!fields) state.writes.set(key, (fields = new Map()));
  const frontier = fields.get(name) || [];
  if (frontier.some((f) => (f.node === w.node && f.n === w.n) || happenedBefore(w, f))) return;
  fields.set(name, [...frontier.filter((f) => !happenedBefore(f, w)), w]);
}

// The write that applies: the clock's latest.
export function winnerOf(frontier) {
  return frontier.reduce((best, w) => (w.stamp > best.stamp ? w : best));
}

// --- kept in the shared folder: the state as plain JSON, and back ----------------------------------

export function stateJson(state) {
  const writes = [];
  for (const [key, fields] of state.writes) {
    for (const [name, frontier] of fields) writes.push([key, name, frontier]);
  }
  return { base: state.base, seen: state.seen, latest: state.latest,
    added: [...state.added], fallbacks: [...state.fallbacks], writes };
}

// A state read from the shared folder is outside input: its shape is checked whole first. The
// farm it starts from is checked against the schema by the caller, like a back-up.
export function isStateJson(json) {
  const isObject = (v) => typeof v === 'object' && v !== null && !Array.isArray(v);
  if (!isObject(json) || !isObject(json.base) || !isObject(json.seen)) return false;
  if (!Object.values(json.seen).every((n) => Number.isInteger(n) && n >= 0)) return false;
  if (json.latest !== '' && !readStamp(json.latest)) return false;
  const facts = [json.added, json.fallbacks].every((list) => Array.isArray(list) && list.every(([key, kept]) =>
    typeof key === 'string' && isObject(kept) && isObject(kept.fact) && readStamp(kept.stamp)
    && Number.isInteger(kept.index)));
  return facts && Array.isArray(json.writes) && json.writes.every(isWrites);
}

// One field's writes, each as an entry's edit would have made it.
function isWrites(item) {
  if (!Array.isArray(item) || item.length !== 3 || typeof item[0] !== 'string' || !Array.isArray(item[2])) return false;
  const [key, name, frontier] = item;
  const [part, id] = key.split('/');
  return frontier.length > 0 && frontier.every((w) => typeof w === 'object' && w !== null && isEntry({
    v: 1, node: w.node, n: w.n, stamp: w.stamp, kind: 'write', seen: w.seen,
    edits: [{ part, id: id || null, set: w.absent ? {} : { [name]: w.value } }] }));
}

export function stateFromJson(json) {
  const state = stateOver(json.base);
  Object.assign(state.seen, json.seen);
  state.latest = json.latest;
  state.added = new Map(json.added);
  state.fallbacks = new Map(json.fallbacks);
  for (const [key, name, frontier] of json.writes) {
    if (!state.writes.has(key)) state.writes.set(key, new Map());
    state.writes.get(key).set(name, frontier);
  }
  return state;
}
