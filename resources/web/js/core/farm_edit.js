// One change of the farm while it is being made. Every write to the document goes through an
// edit, which makes the write and notes it, so that once the change is done it can be told as
// data: what undo reads, and later the merge of two computers' changes. The shape of a change is
// described in resources/web/README.md ("The stream of changes").

// A copy as the document is saved: plain JSON. A field that is absent stays undefined.
function copyOf(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

function assignFields(item, fields) {
  for (const [name, value] of Object.entries(fields)) {
    if (value === undefined) delete item[name];
    else item[name] = value;
  }
}

function same(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

// The objects of the document that are not lists of facts: written field by field, with no id.
const SINGLE_PARTS = new Set(['farm', 'settings']);

export class FarmEdit {
  constructor(doc) {
    this.doc = doc;
    this.steps = [];
    this.fieldSteps = new Map();
    this.added = new Set();
  }

  // A new fact at the end of one of the document's lists (made when the list is missing).
  add(part, item) {
    if (!Array.isArray(this.doc[part])) this.doc[part] = [];
    this.doc[part].push(item);
    this.added.add(item);
    this.steps.push({ part, item, added: true });
  }

  // Writes `fields` on an item of the document (a value of undefined removes the field), noting
  // each field's value before and after. Fields that keep their value are not noted, nor are the
  // fields of a fact added by this change: it is told whole as it stands at the end.
  set(part, item, fields) {
    if (this.added.has(item)) {
      assignFields(item, fields);
      return;
    }
    let step = this.fieldSteps.get(item);
    if (!step) {
      step = { part, item, before: {} };
      this.fieldSteps.set(item, step);
      this.steps.push(step);
    }
    for (const name of Object.keys(fields)) {
      if (!Object.hasOwn(step.before, name)) step.before[name] = copyOf(item[name]);
    }
    assignFields(item, fields);
  }

  // Marking a fact entered in error: its fields as set() notes them, and the whole fact as it
  // then stands, since a later reader (a merge) must see the fact it no longer counts.
  markInError(part, item, fields) {
    this.set(part, item, fields);
    const step = this.fieldSteps.get(item);
    if (step) step.whole = true;
  }

  // Takes an item out of a list; the whole item is kept in the change.
  remove(part, item) {
    const list = this.doc[part];
    const index = list.indexOf(item);
    if (index < 0) return;
    list.splice(index, 1);
    this.steps.push({ part, item, removed: true, index });
  }

  // The change as data, the facts as they stand once it is made.
  describe(kind, seq, at) {
    const edits = this.steps.map((step) => describeStep(step)).filter(Boolean);
    const ids = [...new Set(edits.map((e) => e.id).filter((id) => id !== null))];
    return { seq, at, kind, ids, edits };
  }
}

function describeStep(step) {
  const id = SINGLE_PARTS.has(step.part) || !step.item ? null : step.item.id;
  if (step.added) return { part: step.part, id, added: copyOf(step.item) };
  if (step.removed) return { part: step.part, id, removed: copyOf(step.item), index: step.index };
  const fields = {};
  for (const [name, before] of Object.entries(step.before)) {
    const after = copyOf(step.item[name]);
    if (!same(before, after)) fields[name] = { before, after };
  }
  if (!Object.keys(fields).length) return null;
  return step.whole ? { part: step.part, id, fields, fact: copyOf(step.item) } : { part: step.part, id, fields };
}

// The item an edit names, in `doc` as it stands.
function itemOf(doc, edit) {
  if (SINGLE_PARTS.has(edit.part)) return doc[edit.part];
  return (doc[edit.part] || []).find((x) => x && x.id === edit.id) || null;
}

// Takes a change back out of `doc`, last edit first: what was added goes, what was removed comes
// back where it was, each field gets its value from before. The farm takes back a change it had
// to give up on this way; undo can build on it.
export function revertChange(doc, change) {
  for (const edit of [...change.edits].reverse()) {
    if (edit.removed) {
      doc[edit.part].splice(edit.index, 0, copyOf(edit.removed));
      continue;
    }
    const item = itemOf(doc, edit);
    if (!item) continue;
    if (edit.added) {
      doc[edit.part].splice(doc[edit.part].indexOf(item), 1);
      continue;
    }
    for (const [name, { before }] of Object.entries(edit.fields)) {
      if (before === undefined) delete item[name];
      else item[name] = copyOf(before);
    }
  }
}
