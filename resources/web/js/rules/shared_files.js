// The files each computer keeps in the shared folder besides its log (rules/change_log.js): its
// name and what it had taken of the others, and the compacted merge state. What is read from
// another computer is outside input, checked whole before it is used.
import { isStateJson, stateFromJson } from './merge_state.js';
import { migrateDocument } from './migrations.js';

export const COMPUTER_FILE = 'computer.json';
const NAME_LENGTH = 60;

export function stateName(n) {
  return `state-${String(n).padStart(8, '0')}.json`;
}

export function stateNumber(name) {
  const match = /^state-(\d{8})\.json$/.exec(name);
  return match ? Number(match[1]) : null;
}

export function computerText(name, taken = {}) {
  return JSON.stringify({ v: 1, name, taken });
}

// A computer's file read from the folder (outside input): its name and what it had taken, or
// null when the text is not of that form.
export function readComputer(text) {
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    return null;
  }
  if (!json || typeof json !== 'object' || json.v !== 1 || typeof json.name !== 'string') return null;
  const taken = json.taken && typeof json.taken === 'object' && !Array.isArray(json.taken) ? json.taken : {};
  const counts = Object.entries(taken).filter(([node, n]) => /^c_[0-9a-z]{12}$/.test(node) && Number.isInteger(n));
  return { name: json.name.trim().slice(0, NAME_LENGTH), taken: Object.fromEntries(counts) };
}

// A state read from the folder, checked whole and its farm checked like a back-up; or null.
export function readState(text) {
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    return null;
  }
  // The farm is checked on a second reading of the text, quicker than a copy of a large farm.
  if (!isStateJson(json) || !migrateDocument(JSON.parse(text).base).ok) return null;
  return stateFromJson(json);
}

// Why the farm drawn from the folder is not one a back-up could hold, or null: it is checked
// against the schema before it is written into this farm. With `touched`, the records (the bulk
// of a farm) are those the merge may have changed, the others having passed before; a farm that
// fails so is checked whole, which decides.
export function farmProblem(drawn, touched = null) {
  const check = (doc) => {
    const checked = migrateDocument(JSON.parse(JSON.stringify(doc)));
    return checked.ok ? null : checked.error;
  };
  const records = touched && touched.get('records');
  if (records && !check({ ...drawn, records: (drawn.records || []).filter((r) => records.has(r.id)) })) return null;
  return check(drawn);
}
