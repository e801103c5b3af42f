// Whether an animal was on the holding on a day follows from its facts, never from a stored flag:
// it arrives when born here, bought in or moved on, and leaves with a move off, a sale or a death.
// Animals entered before their records existed still count: the register's own birth, arrival
// and status dates stand in for the records that are missing.
import { isIsoDate } from './dates.js';

export const ARRIVALS = new Set(['birth', 'bought', 'on']);
export const DEPARTURES = new Set(['off', 'sale', 'death', 'cull', 'stillborn']);

export const MOVEMENT_LABELS = {
  birth: 'Born', bought: 'Bought in', on: 'Moved on', off: 'Moved off', sale: 'Sold',
  death: 'Died', cull: 'Culled', stillborn: 'Stillborn',
};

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

function recordEvent(record) {
  const kind = recordKind(record);
  if (!kind || record.deleted || !isIsoDate(record.date)) return null;
  return { date: record.date, kind, record };
}

function arrivalOf(animal) {
  if (animal.origin === 'bought') {
    const date = [animal.originDate, (animal.createdAt || '').slice(0, 10), animal.birthDate].find(isIsoDate);
    return { date: date || '', kind: 'bought' };
  }
  if (isIsoDate(animal.birthDate)) return { date: animal.birthDate, kind: 'birth' };
  // Registered without a birth or arrival date: on the holding from the day it was entered.
  const entered = (animal.createdAt || '').slice(0, 10);
  return { date: isIsoDate(entered) ? entered : '', kind: 'registered' };
}

// A departure that the register shows but no record explains (entered before records were kept).
// A status that came from a record now marked entered in error is not one.
function statusDeparture(animal, records) {
  const kind = STATUS_KINDS[animal.status];
  if (!kind || !isIsoDate(animal.statusDate)) return null;
  if (records.some((r) => STATUS_RECORDS.has(r.type))) return null;
  const stillborn = kind === 'death' && animal.statusReason === 'Stillborn' && animal.statusDate === animal.birthDate;
  return { date: animal.statusDate, kind: stillborn ? 'stillborn' : kind };
}

// On one day, arrivals come before departures: a calf born and dead the same day was never on
// the holding at the day's end, and a beast bought and sold at one mart is counted both ways.
const order = (e) => (ARRIVALS.has(e.kind) || e.kind === 'registered' ? 0 : 1);

// The animal's comings and goings, oldest first.
export function holdingTimeline(animal, records) {
  const events = [];
  for (const r of records) {
    const e = recordEvent(r);
    if (e) events.push(e);
  }
  const arrival = arrivalOf(animal);
  // A bought animal's move onto the farm is its arrival; it is not counted twice.
  const movedOn = events.some((e) => e.kind === 'on' && e.date === arrival.date);
  if (!(arrival.kind === 'bought' && movedOn)) events.push(arrival);
  const departure = statusDeparture(animal, records);
  if (departure) events.push(departure);
  return events.sort((a, b) => a.date.localeCompare(b.date) || order(a) - order(b));
}

// On the holding at the end of `dayIso`.
export function onHoldingOn(timeline, dayIso) {
  let on = false;
  for (const e of timeline) {
    if (e.date > dayIso) break;
    on = !DEPARTURES.has(e.kind);
  }
  return on;
}

// --- the other holding's number -----------------------------------------------------------------

// The formats that the farm's country gives its holdings; the check warns and never refuses,
// because a holding abroad or a market may use another form.
export const HOLDING_FORMATS = {
  GB: { name: 'United Kingdom (CPH number)', example: '12/345/6789', digits: [2, 3, 4], separator: '/' },
  IE: { name: 'Ireland (herd number)', example: 'A1234567', pattern: /^[A-Z]\d{7}$/ },
};

export function holdingCountry(farm) {
  if (farm.country && HOLDING_FORMATS[farm.country]) return farm.country;
  if (farm.country === 'none') return null;
  return Object.keys(HOLDING_FORMATS).find((c) => checkHoldingNumber(farm.holdingNumber || '', c).ok) || null;
}

function checkGrouped(text, format) {
  const groups = text.trim().split(/[\s/\-.]+/).filter(Boolean);
  const compact = groups.join('');
  const total = format.digits.reduce((a, b) => a + b, 0);
  if (!new RegExp(`^\\d{${total}}$`).test(compact)) return null;
  const same = groups.length === format.digits.length && groups.every((g, i) => g.length === format.digits[i]);
  if (groups.length > 1 && !same) return null;
  let at = 0;
  return format.digits.map((n) => compact.slice(at, (at += n))).join(format.separator);
}

// { ok, canonical, warning }: `canonical` is the number written the country's way when it fits.
export function checkHoldingNumber(text, country) {
  const value = String(text ?? '').trim();
  const format = country && HOLDING_FORMATS[country];
  if (!value) return { ok: false, canonical: '', warning: 'No holding number is given for the other holding.' };
  if (!format) return { ok: true, canonical: value, warning: null };
  const squeezed = value.toUpperCase().replace(/\s+/g, '');
  const canonical = format.digits ? checkGrouped(value, format) : (format.pattern.test(squeezed) ? squeezed : null);
  if (canonical) return { ok: true, canonical, warning: null };
  const warning = `"${value}" is not a holding number of the form ${format.example} (${format.name}).`;
  return { ok: false, canonical: value, warning };
}

// What a movement licence and a fallen-stock record name besides the holdings: the document (or
// the collector's reference for a carcass), who carried the animals (or collected it), the vehicle.
export function carriedBy(r) {
  return {
    documentRef: r.documentRef || r.collectionRef || '', haulier: r.haulier || r.collector || '',
    vehicle: r.vehicle || '', notes: r.notes || '',
  };
}
