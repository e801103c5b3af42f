// A merge of the computers sharing a farm, made on this farm as one change: the farm drawn from
// the merge state (rules/merge_render.js) is compared with the document fact by fact and field by
// field, and only what differs is written, through the change's edit. So the merge is told as
// data like every other change (the stream, undo), and the lookups are built once for it. And the
// farmer's choice among a conflict's values, which is an ordinary change of its own.
import { FACT_PARTS, SINGLE_PARTS } from '../rules/change_log.js';
import { idsByPart } from '../rules/merge_state.js';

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
// added, changed or took out (the conflicts not counted). With `only`, the keys of the facts that
// FarmSharing drew again (its `redrawn`), the others are known to be alike and are not compared:
// a merge then costs what its entries touched. The conflicts are always compared.
export function writeDrawnFarm(edit, doc, drawn, only = null) {
  const named = only && idsByPart(only);
  const compares = (part) => !named || named.has(part);
  let facts = 0;
  for (const part of SINGLE_PARTS.filter(compares)) {
    const fields = changedFields(doc[part] || {}, drawn[part] || {});
    if (Object.keys(fields).length) edit.set(part, doc[part], fields);
  }
  for (const part of FACT_PARTS.filter(compares)) {
    facts += writeList(edit, part, doc[part] || [], drawn[part] || [], named && named.get(part));
  }
  writeList(edit, 'conflicts', doc.conflicts || [], drawn.conflicts || []);
  return facts;
}

function writeList(edit, part, list, drawnList, ids = null) {
  let written = 0;
  const compared = ids ? (item) => ids.has(item.id) : () => true;
  const drawnById = new Map(drawnList.filter(compared).map((item) => [item.id, item]));
  const here = new Set();
  for (const item of list.filter(compared)) {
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
  for (const item of drawnList) {
    if (here.has(item.id) || !compared(item)) continue;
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
