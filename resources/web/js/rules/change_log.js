// Each computer sharing a farm keeps the changes made on it as a numbered, append-only log in the
// shared folder: entry 1, 2, 3… of that computer, each one change of the farm's stream (see
// resources/web/README.md, "The stream of changes") told as the values it left, with the clock's
// stamp and what the computer had seen of the others when it made it. The log is written in
// segments of SEGMENT_SIZE entries, one file each, so that a change rewrites one small file and a
// file cut short, repeated or arriving out of order is recognised by its numbers.
import { readStamp } from './hlc.js';

export const LOG_VERSION = 1;
export const SEGMENT_SIZE = 200;

// The parts of the document a change may touch: the two objects without ids, then the lists.
export const SINGLE_PARTS = ['farm', 'settings'];
export const FACT_PARTS = ['locations', 'groups', 'medicines', 'animals', 'records', 'photos', 'purchases',
  'dueStates', 'batches', 'batchRecords'];
const PARTS = new Set([...SINGLE_PARTS, ...FACT_PARTS]);

// Names that would reach an object's prototype if written as fields.
const UNSAFE_NAMES = new Set(['__proto__', 'constructor', 'prototype']);

// The log entry of one change of the stream, or null for a change that is not told edit by edit
// (a restore).
export function entryOfChange(change, { node, n, stamp, seen }) {
  if (!change.edits.length) return null;
  return { v: LOG_VERSION, node, n, stamp, kind: change.kind, seen: { ...seen }, edits: change.edits.map(logEdit) };
}

function logEdit(edit) {
  const { part, id } = edit;
  if (edit.added) return { part, id, add: edit.added };
  if (edit.removed) return { part, id, gone: true };
  const set = {};
  const unset = [];
  for (const [name, { after }] of Object.entries(edit.fields)) {
    if (after === undefined) unset.push(name);
    else set[name] = after;
  }
  const logged = { part, id, set };
  if (unset.length) logged.unset = unset;
  if (edit.fact) logged.fact = edit.fact;
  return logged;
}

export function segmentOf(n) {
  return Math.ceil(n / SEGMENT_SIZE);
}

export function segmentName(segment) {
  return `changes-${String(segment).padStart(8, '0')}.jsonl`;
}

// The segment number a file name gives, or null for a file that is not a segment.
export function segmentNumber(name) {
  const match = /^changes-(\d{8})\.jsonl$/.exec(name);
  return match ? Number(match[1]) : null;
}

// The text of a segment: its entries one to a line.
export function segmentText(entries) {
  return entries.map((e) => `${JSON.stringify(e)}\n`).join('');
}

// The entries of `node` that a segment file holds, whole and in its range, by number. A line cut
// short, garbled or of another computer is left out: what comes of another copy of the file, or
// of the next sync, fills the gap.
export function readSegment(text, node, segment) {
  const entries = new Map();
  const first = (segment - 1) * SEGMENT_SIZE + 1;
  for (const line of String(text).split('\n')) {
    const entry = parseEntry(line);
    if (!entry || entry.node !== node || entry.n < first || entry.n >= first + SEGMENT_SIZE) continue;
    if (!entries.has(entry.n)) entries.set(entry.n, entry);
  }
  return [...entries.values()].sort((a, b) => a.n - b.n);
}

function parseEntry(line) {
  if (!line.trim()) return null;
  try {
    const entry = JSON.parse(line);
    return isEntry(entry) ? entry : null;
  } catch {
    return null;
  }
}

const isObject = (v) => typeof v === 'object' && v !== null && !Array.isArray(v);
const isCount = (v) => Number.isInteger(v) && v >= 0;
const safeNames = (object) => Object.keys(object).every((name) => !UNSAFE_NAMES.has(name));

// An entry read from another computer is outside input: every part of its shape is checked before
// any of it is used.
export function isEntry(entry) {
  if (!isObject(entry) || entry.v !== LOG_VERSION || typeof entry.node !== 'string' || !entry.node) return false;
  const stamp = readStamp(entry.stamp);
  if (!stamp || stamp.node !== entry.node || !isCount(entry.n) || entry.n < 1) return false;
  if (typeof entry.kind !== 'string' || !isObject(entry.seen) || !safeNames(entry.seen)) return false;
  if (!Object.values(entry.seen).every(isCount)) return false;
  return Array.isArray(entry.edits) && entry.edits.length > 0 && entry.edits.every(isLogEdit);
}

function isLogEdit(edit) {
  if (!isObject(edit) || !PARTS.has(edit.part)) return false;
  const single = SINGLE_PARTS.includes(edit.part);
  if (single ? edit.id !== null : typeof edit.id !== 'string' || !edit.id) return false;
  if (edit.add !== undefined) return !single && isFact(edit.add, edit.id);
  if (edit.gone !== undefined) return !single && edit.gone === true;
  return isFieldEdit(edit, single);
}

function isFieldEdit(edit, single) {
  if (!isObject(edit.set) || !safeNames(edit.set)) return false;
  if (edit.unset !== undefined && !(Array.isArray(edit.unset) && edit.unset.every(isSafeName))) return false;
  return edit.fact === undefined || (!single && isFact(edit.fact, edit.id));
}

const isSafeName = (name) => typeof name === 'string' && !UNSAFE_NAMES.has(name);
const isFact = (fact, id) => isObject(fact) && fact.id === id && safeNames(fact);
