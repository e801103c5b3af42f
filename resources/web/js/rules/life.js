// One life per animal: its birth, its arrival on the holding and its leaving, worked out from the
// animal's register entry and its records each time, never stored beside them. Every question of
// presence (on the holding on a day, on the register now, in a report's counts) is answered here.
//
// What the records cannot tell stays unknown: a bought animal with no arrival date was not on the
// holding "from the day it was typed in". It is known to be there from the day it was entered
// (the farmer entered it while it was here) unless it had left by then; before that its presence
// is not known, and the reports list it for its dates instead of guessing them.
import { isIsoDate } from './dates.js';

export const ARRIVALS = new Set(['birth', 'bought', 'on', 'before-records']);
// 'batched': weaned into a batch (the animal's `batchId`, `batchedOn`), which counts it from then on.
export const DEPARTURES = new Set(['off', 'sale', 'death', 'cull', 'stillborn', 'batched']);

// The kinds a holding register lists as movements; an animal already on the holding when the
// records began made no movement.
export const MOVEMENT_LABELS = {
  birth: 'Born', bought: 'Bought in', on: 'Moved on', off: 'Moved off', sale: 'Sold',
  death: 'Died', cull: 'Culled', stillborn: 'Stillborn',
};

export const STATUS_LABELS = { active: 'Active', sold: 'Sold', dead: 'Dead', culled: 'Culled', off: 'Moved off' };

const STATUS_KINDS = { sold: 'sale', dead: 'death', culled: 'cull' };
const STATUS_RECORDS = new Set(['sale', 'death']);

function recordKind(record) {
  if (record.type === 'movement') {
    return record.direction === 'on' || record.direction === 'off' ? record.direction : null;
  }
  if (record.type === 'sale') return 'sale';
  if (record.type === 'death') return record.kind === 'culled' ? 'cull' : 'death';
  return null;
}

// Whether a record can be one of the life's comings and goings: without the others, a life is
// the same with or without it.
export function shapesLife(record) {
  return recordKind(record) !== null;
}

function recordEvent(record) {
  const kind = recordKind(record);
  if (!kind || record.deleted || !isIsoDate(record.date)) return null;
  return { date: record.date, kind, record };
}

// The arrival the register entry gives, or null when it is not known.
export function arrivalOf(animal) {
  if (animal.origin === 'bought') {
    if (!isIsoDate(animal.originDate)) return null;
    return { date: animal.originDate, kind: animal.originBeforeRecords ? 'before-records' : 'bought' };
  }
  return isIsoDate(animal.birthDate) ? { date: animal.birthDate, kind: 'birth' } : null;
}

// A departure that the register shows but no record explains (entered before records were kept).
// A status that came from a record now marked entered in error is not one.
function statusDeparture(animal, records) {
  const kind = STATUS_KINDS[animal.status];
  if (!kind || !isIsoDate(animal.statusDate)) return null;
  if (records.some((r) => STATUS_RECORDS.has(r.type))) return null;
  const stillborn = kind === 'death' && animal.statusReason === 'Stillborn' && animal.statusDate === animal.birthDate;
  return { date: animal.statusDate, kind: stillborn ? 'stillborn' : kind, record: null };
}

// On one day, arrivals come before departures: a calf born and dead the same day was never on
// the holding at the day's end, and a beast bought and sold at one mart is counted both ways.
const order = (e) => (ARRIVALS.has(e.kind) ? 0 : 1);
const madeAt = (e) => (e.record && e.record.createdAt) || '';
const byRecordMade = (a, b) => madeAt(a).localeCompare(madeAt(b));

// The animal's comings and goings, oldest first.
function lifeEvents(animal, records, arrival) {
  const events = records.map(recordEvent).filter(Boolean).sort((a, b) => a.date.localeCompare(b.date));
  // A bought animal's move onto the farm is its purchase, counted once and as a purchase: the one
  // on its arrival day, or its first when the register gives no arrival date.
  const purchase = animal.origin === 'bought' && !animal.originBeforeRecords
    ? events.find((e) => e.kind === 'on' && (!arrival || e.date === arrival.date)) : null;
  if (purchase) purchase.kind = 'bought';
  if (arrival && !purchase) events.push({ ...arrival, record: null });
  const departure = statusDeparture(animal, records);
  if (departure) events.push(departure);
  if (animal.batchId && isIsoDate(animal.batchedOn)) {
    events.push({ date: animal.batchedOn, kind: 'batched', record: null });
  }
  return events.sort((a, b) => a.date.localeCompare(b.date) || order(a) - order(b) || byRecordMade(a, b));
}

// { birthDate, arrival, events, leaving, enteredOn }: `leaving` is the departure that ends the
// animal's time on the holding now (null while it is there), `arrival` null when not known.
export function lifeOf(animal, records = []) {
  const arrival = arrivalOf(animal);
  const events = lifeEvents(animal, records, arrival);
  const last = events[events.length - 1];
  const entered = (animal.createdAt || '').slice(0, 10);
  return {
    birthDate: isIsoDate(animal.birthDate) ? animal.birthDate : null,
    arrival: arrival || events.find((e) => e.kind === 'on') || null,
    events,
    leaving: last && DEPARTURES.has(last.kind) ? last : undatedDeparture(animal, records),
    enteredOn: isIsoDate(entered) ? entered : null,
  };
}

// A register entry that shows the animal gone with no date and no record: it has left, on a day
// nobody wrote down.
function undatedDeparture(animal, records) {
  const kind = STATUS_KINDS[animal.status];
  if (!kind || isIsoDate(animal.statusDate) || records.some((r) => STATUS_RECORDS.has(r.type))) return null;
  return { date: null, kind, record: null };
}

// On the holding at the end of `dayIso`: true, false, or null when the records cannot say.
export function presentOn(life, dayIso) {
  if (life.birthDate && dayIso < life.birthDate) return false;
  // Before a known birth or purchase the animal was elsewhere; before anything else, not known.
  const first = life.events[0];
  let state = first && ARRIVALS.has(first.kind) && first.kind !== 'before-records' ? false : null;
  for (const e of life.events) {
    if (e.date > dayIso) break;
    state = !DEPARTURES.has(e.kind);
  }
  if (state === null && life.enteredOn && dayIso >= life.enteredOn) state = true;
  // Gone on a day not known: whether it was still here cannot be said.
  if (state && life.leaving && life.leaving.date === null) return null;
  return state;
}

// Whether the presence of the animal is unknown on some day from `from` to `to`: the unknown
// days of a life are all before its first known fact, so the first day of the period that the
// animal could have lived decides.
export function unknownDuring(life, from, to) {
  const day = life.birthDate && life.birthDate > from ? life.birthDate : from;
  return day <= to && presentOn(life, day) === null;
}

const leavingReasons = {
  sale: (r) => (r.buyer ? `Sold to ${r.buyer}` : 'Sold'),
  death: (r) => r.cause || (r.forMeat ? 'Slaughtered' : ''),
  cull: (r) => r.cause || (r.forMeat ? 'Slaughtered' : ''),
  off: (r) => (r.holding ? `Moved off to ${r.holding}` : 'Moved off the holding'),
};
const LEAVING_STATUS = { sale: 'sold', death: 'dead', cull: 'culled', stillborn: 'dead', off: 'off' };

// The register's status as the life gives it: active while on the holding, else how it left, on
// which day and why. A departure no record explains keeps the reason the register gave it.
export function lifeStatus(life, animal) {
  const left = life.leaving;
  // A young weaned into a batch keeps its status: the batch has it now (see isOnRegister).
  if (!left || left.kind === 'batched') return { status: 'active', statusDate: null, statusReason: '' };
  if (left.date === null) return { status: animal.status, statusDate: null, statusReason: animal.statusReason || '' };
  const reason = left.record ? leavingReasons[left.kind](left.record) : (animal.statusReason || '');
  return { status: LEAVING_STATUS[left.kind], statusDate: left.date, statusReason: reason };
}

// Every animal's records, by animal id, for working many lives out at once.
export function recordsByAnimal(records) {
  const map = new Map();
  for (const r of records) {
    let list = map.get(r.animalId);
    if (!list) map.set(r.animalId, (list = []));
    list.push(r);
  }
  return map;
}

export function livesOf(doc) {
  const records = recordsByAnimal(doc.records);
  return doc.animals.map((animal) => ({ animal, life: lifeOf(animal, records.get(animal.id) || []) }));
}

// The line a report puts under its totals for the animals it could not place.
export function unplacedNote(count) {
  if (!count) return '';
  const animals = count === 1 ? '1 animal has' : `${count} animals have`;
  return `${animals} no arrival date and ${count === 1 ? 'is' : 'are'} not counted: give their dates.`;
}
