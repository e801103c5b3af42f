// A merge of the computers sharing a farm, made on this farm as one change: the farm drawn from
// the merge state (rules/merge_render.js) is compared with the document fact by fact and field by
// field, and only what differs is written, through the change's edit. So the merge is told as
// data like every other change (the stream, undo), and the lookups are built once for it. And the
// farmer's choice among a conflict's values, which is an ordinary change of its own.
import { FACT_PARTS, SINGLE_PARTS } from '../rules/change_log.js';

// The document's lists that a merge may write: the facts, and the conflicts it lists.
const MERGED_LISTS = [...FACT_PARTS, 'conflicts'];

// Values alike as JSON: most fields are plain values, compared as they are; only lists and
// objects are written out to be compared.
const isObject = (v) => typeof v === 'object' && v !== null;
const same = (a, b) => a === b || (isObject(a) && isObject(b) && JSON.stringify(a) === JSON.stringify(b));
const copyOf = (value) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value)));

// The fields of `now` that `drawn` gives other values (undefined: the field goes).
function changedFields(now, drawn) {
  const fields = {};
  for (const name in now) if (!same(now[name], drawn[name])) fields[name] = copyOf(drawn[name]);
  for (const name in drawn) if (!(name in now) && drawn[name] !== undefined) fields[name] = copyOf(drawn[name]);
  return fields;
}

// Writes the difference between `doc` and `drawn` through `edit`; answers how many facts it
// added, changed or took out (the conflicts not counted). With `touched` (part → ids, from
// factsTouched) only those facts are compared: the rest of a large farm is as it was.
export function writeDrawnFarm(edit, doc, drawn, touched = null) {
  let facts = 0;
  for (const part of SINGLE_PARTS) {
    const fields = changedFields(doc[part] || {}, drawn[part] || {});
    if (Object.keys(fields).length) edit.set(part, doc[part], fields);
  }
  for (const part of MERGED_LISTS) {
    const only = touched && part !== 'conflicts' ? touched.get(part) || new Set() : null;
    const written = writeList(edit, part, doc[part] || [], drawn[part] || [], only);
    if (part !== 'conflicts') facts += written;
  }
  return facts;
}

// The facts that entries from the other computers may have changed in the farm drawn: those
// they edit, every fact a conflict names before or after (a tag taken from an animal no entry
// touched, a record a conflict kept alive), and the animals of all those records, whose status
// is worked out from them. The records a conflict names come first: a conflict that goes may
// take its record's life with it, and so its animal's status.
export function factsTouched(entries, doc, drawn) {
  const touched = new Map(FACT_PARTS.map((part) => [part, new Set()]));
  const note = (part, id) => { if (touched.has(part) && id) touched.get(part).add(id); };
  for (const entry of entries) for (const edit of entry.edits) note(edit.part, edit.id);
  for (const conflict of [...(doc.conflicts || []), ...(drawn.conflicts || [])]) {
    note(conflict.part, conflict.itemId);
    for (const value of conflict.values || []) note('animals', value.animalId);
  }
  const records = touched.get('records');
  for (const list of [doc.records || [], drawn.records || []]) {
    for (const record of list) if (records.has(record.id)) note('animals', record.animalId);
  }
  return touched;
}

export const touchedCount = (touched) => [...touched.values()].reduce((n, ids) => n + ids.size, 0);

function writeList(edit, part, list, drawnList, only) {
  let written = 0;
  const drawnById = new Map();
  for (const item of drawnList) if (!only || only.has(item.id)) drawnById.set(item.id, item);
  const here = new Set();
  for (const item of [...list]) {
    if (only && !only.has(item.id)) continue;
    here.add(item.id);
    const drawn = drawnById.get(item.id);
    if (!drawn) {
      edit.remove(part, item);
      written++;
      continue;
    }
    const fields = changedFields(item, drawn);
    if (Object.keys(fields).length) {
      edit.set(part, item, fields);
      written++;
    }
  }
  for (const item of drawnById.values()) {
    if (here.has(item.id)) continue;
    edit.add(part, copyOf(item));
    written++;
  }
  return written;
}

// The fields the farmer's choice of `values[index]` writes on the conflict's item(s), as
// [part, id, fields] triples; null when the choice is not one the conflict offers.
export function choiceWrites(conflict, index) {
  const value = conflict && conflict.values[index];
  if (!value) return null;
  if (conflict.kind === 'field') {
    return [[conflict.part, conflict.itemId, { [conflict.field]: value.value ?? undefined }]];
  }
  if (conflict.kind === 'tag') {
    return conflict.values.map((v, i) => ['animals', v.animalId, { [conflict.field]: i === index ? v.value : '' }]);
  }
  if (conflict.kind === 'inError') {
    const flag = conflict.field;
    if (value.field === flag) return [[conflict.part, conflict.itemId, { [flag]: true }]];
    return [[conflict.part, conflict.itemId, { [flag]: false, [value.field]: value.value ?? undefined }]];
  }
  // A record outside its animal's life has one value: the choice is to mark it entered in error.
  if (conflict.kind === 'outsideLife') return [['records', conflict.itemId, { deleted: true }]];
  return null;
}

// Whether the change is the farm's own writing of a merge, which no computer's log tells again.
export function isMergeChange(change) {
  return change.kind === 'mergeShared';
}

// A change as this computer's log tells it: the conflicts are worked out on every computer alike,
// never sent.
export function withoutConflicts(change) {
  return { ...change, edits: change.edits.filter((e) => e.part !== 'conflicts') };
}
