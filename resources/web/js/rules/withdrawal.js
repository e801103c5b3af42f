// Withdrawal periods: after a medicine, meat, milk and eggs may enter the food chain again only from
// the clear time on. The period runs from the last dose given, so a course ends later with each dose.
import { dayNumber, isIsoDate, isoFromDayNumber } from './dates.js';
import { isPeriod } from './withdrawal_periods.js';
import { NO_RELEASES, releasesByTreatment } from './milk_release.js';
import {
  DEFAULT_MILKING_TIMES, MINUTES_PER_DAY, firstMilkingAtOrAfter, milkingAfterCount, minuteOfDay, stampOf,
} from './milkings.js';

const DEFAULT_MINUTES = DEFAULT_MILKING_TIMES.map(minuteOfDay);

export const TREATMENT_TYPES = new Set(['treatment', 'vaccination']);

// A medicine "not for use in animals producing milk for human consumption" has no milk withdrawal
// to count down: milk from an animal given it is never shown clear by the treatment. Where a clear
// date of milk would stand, this stands instead.
export const NOT_FOR_MILK = 'not for milk';

// Dry-cow therapy counts its milk period from calving, with a minimum from the treatment: until
// her calving is recorded the cow's milk is held, and this stands where its clear time would.
export const HELD_UNTIL_CALVING = 'held until calving';

export function isFromCalving(period) {
  return !!(period && period.fromCalving);
}

export function isLiveTreatment(record) {
  return TREATMENT_TYPES.has(record.type) && !record.deleted && isIsoDate(record.date);
}

export function lastDoseDate(record) {
  if (isIsoDate(record.lastDoseDate) && record.lastDoseDate > record.date) return record.lastDoseDate;
  return record.date;
}

function wholeDays(value) {
  const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return Number.isFinite(n) && n >= 0 ? Math.ceil(n) : 0;
}

// The periods a treatment carries: its own (copied from the label, or stated by the vet under the
// cascade), or, for one recorded before periods, its whole days of meat and milk.
export function treatmentPeriods(record) {
  if (record.periods && typeof record.periods === 'object') {
    const own = (p) => (isPeriod(p) ? p : null);
    const { meat, milk, eggs } = record.periods;
    return { meat: own(meat), milk: own(milk), eggs: own(eggs), timed: true };
  }
  return {
    meat: { amount: wholeDays(record.meatDays), unit: 'days' },
    milk: { amount: wholeDays(record.milkDays), unit: 'days' },
    eggs: null,
    timed: false,
  };
}

// When the last dose was given, in minutes (milkings.js): a dose with no time counts from the end of
// its day, the latest it can have been.
function doseStamp(record) {
  const minute = minuteOfDay(record.doseTime);
  return stampOf(lastDoseDate(record), minute === null ? MINUTES_PER_DAY - 1 : minute);
}

// Meat and eggs clear on a day: the first day that starts once the period has run. A period in
// days counts calendar days from the dose's day, as such labels are read.
function clearDay(period, record) {
  if (!period) return null;
  const lastDay = dayNumber(lastDoseDate(record));
  if (period.unit === 'days') return lastDay + wholeDays(period.amount);
  return Math.ceil((doseStamp(record) + period.amount * 60) / MINUTES_PER_DAY);
}

// Milk clears at a milking: the first at or after the last dose plus the period, or the one after
// that many milkings. A treatment from before periods clears at the first milking of its day.
function clearMilking(period, record, minutes, calvings) {
  if (!period) return null;
  if (isFromCalving(period)) return dryCowClearMilking(period, record, minutes, calvings);
  const day = dayNumber(lastDoseDate(record));
  if (!treatmentPeriods(record).timed) {
    return firstMilkingAtOrAfter((day + wholeDays(period.amount)) * MINUTES_PER_DAY, minutes);
  }
  const stamp = doseStamp(record);
  if (period.unit === 'milkings') return milkingAfterCount(stamp, wholeDays(period.amount), minutes);
  const hours = period.unit === 'days' ? period.amount * 24 : period.amount;
  return firstMilkingAtOrAfter(stamp + Math.ceil(hours * 60), minutes);
}

// The later of the first milking the hours after calving allow and the first the minimum days
// after the last dose allow. A calving has no time of day: it counts from the end of its day.
function dryCowClearMilking(period, record, minutes, calvings) {
  const calving = calvings.find((day) => day >= lastDoseDate(record));
  if (!calving) return HELD_UNTIL_CALVING;
  const hours = period.unit === 'days' ? period.amount * 24 : period.amount;
  const afterCalving = firstMilkingAtOrAfter(stampOf(calving, MINUTES_PER_DAY - 1) + Math.ceil(hours * 60), minutes);
  const minimum = firstMilkingAtOrAfter(doseStamp(record) + wholeDays(period.atLeastDays) * MINUTES_PER_DAY, minutes);
  return afterCalving.stamp >= minimum.stamp ? afterCalving : minimum;
}

// When meat, milk and eggs from the animal are clear again: `meat` and `eggs` are day numbers (null
// when the treatment gives none), `milk` a milking (milkings.js), NOT_FOR_MILK or HELD_UNTIL_CALVING.
// `calvings` are the animal's calving days in order, for a milk period counted from calving;
// `releases` the vet's directions for milk not for people (rules/milk_release.js), by treatment.
export function clearTimes(record, minutes = DEFAULT_MINUTES, calvings = [], releases = NO_RELEASES) {
  const periods = treatmentPeriods(record);
  return {
    lastDose: lastDoseDate(record),
    meat: clearDay(periods.meat, record),
    eggs: clearDay(periods.eggs, record),
    milk: record.notForMilk ? releasedMilking(releases.get(record.id), record, minutes)
      : clearMilking(periods.milk, record, minutes, calvings),
  };
}

// The milking the vet's direction names, at the farm's milkings as they are now: the first at or
// after its day and time, so a milking moved earlier since never lets milk in before it was meant
// to; and never before the first milking after the dose. No direction, no clear time.
function releasedMilking(release, record, minutes) {
  if (!release) return NOT_FOR_MILK;
  const named = firstMilkingAtOrAfter(stampOf(release.clearDate, minuteOfDay(release.clearTime)), minutes);
  const dose = firstMilkingAtOrAfter(doseStamp(record) + 1, minutes);
  return named.stamp >= dose.stamp ? named : dose;
}

// The days an animal calved (gave birth), in order, from its own records.
function calvingDays(records, onIso) {
  return records.filter((r) => r.type === 'birth' && !r.deleted && isIsoDate(r.date) && r.date <= onIso)
    .map((r) => r.date).sort();
}

// The first day on which meat (and milk) from the animal is clear again; `milk` is NOT_FOR_MILK
// for a medicine not for milking animals.
export function clearDates(record, minutes = DEFAULT_MINUTES, calvings = []) {
  const c = clearTimes(record, minutes, calvings);
  const iso = (n) => (n === null ? null : isoFromDayNumber(n));
  const barred = c.milk === NOT_FOR_MILK || c.milk === HELD_UNTIL_CALVING;
  return {
    lastDose: c.lastDose,
    meat: iso(c.meat),
    eggs: iso(c.eggs),
    milk: barred ? c.milk : iso(c.milk ? c.milk.day : null),
    milkMilking: barred ? null : c.milk,
  };
}

// Status of one animal on a given day, from its treatments given on or before that day.
// Worked in day numbers and minutes: this runs over every treatment of the farm when the page
// starts. `milking` is false for an animal that gives no milk (a male): a medicine not for milking
// animals then bars nothing. `milkSold` is false where its milk does not go for people: its milk is
// then not counted at all. Milk is in withdrawal on a day unless every milking of it is clear.
export function withdrawalStatus(treatments, onIso,
  { milking = true, milkSold = true, minutes = DEFAULT_MINUTES } = {}) {
  const status = {
    inMeat: false, inMilk: false, meatClear: null, milkClear: null, milkClearMilking: null,
    meatCause: null, milkCause: null, milkBarred: false, milkHeld: false,
    inEggs: false, eggsClear: null, eggsCause: null,
  };
  const calvings = calvingDays(treatments, onIso);
  const releases = releasesByTreatment(treatments);
  const today = dayNumber(onIso);
  const latest = { meat: today, eggs: today, milk: firstMilkingAtOrAfter(today * MINUTES_PER_DAY, minutes) };
  for (const record of treatments) {
    if (!isLiveTreatment(record) || record.date > onIso) continue;
    countTreatment(status, latest, record, { milking, milkSold, minutes, calvings, releases });
  }
  if (status.meatCause) status.meatClear = isoFromDayNumber(latest.meat);
  if (status.eggsCause) status.eggsClear = isoFromDayNumber(latest.eggs);
  if (status.milkCause && !status.milkBarred) {
    status.milkClear = isoFromDayNumber(latest.milk.day);
    status.milkClearMilking = latest.milk;
  }
  status.inMeat = status.meatClear !== null;
  status.inEggs = status.eggsClear !== null;
  status.inMilk = status.milkClear !== null || status.milkBarred;
  return status;
}

// Moves the latest clear day and milking, and their causes, on for one treatment. A medicine
// not for milking animals bars the milk with no clear time; the latest such treatment is the cause.
function countTreatment(status, latest, record, { milking, milkSold, minutes, calvings, releases }) {
  const clear = clearTimes(record, minutes, calvings, releases);
  if (clear.meat !== null && clear.meat > latest.meat) {
    latest.meat = clear.meat;
    status.meatCause = record;
  }
  if (clear.eggs !== null && clear.eggs > latest.eggs) {
    latest.eggs = clear.eggs;
    status.eggsCause = record;
  }
  if (milkSold) countMilk(status, latest, record, clear.milk, milking);
}

function countMilk(status, latest, record, milk, milking) {
  if (milk === HELD_UNTIL_CALVING || milk === NOT_FOR_MILK) {
    if (milking) barMilk(status, record, milk === HELD_UNTIL_CALVING);
    return;
  }
  if (milk && milk.stamp > latest.milk.stamp && !status.milkBarred) {
    latest.milk = milk;
    status.milkCause = record;
  }
}

// Held until calving bars the milk as a medicine not for milk does, for as long as she has not
// calved; a medicine not for milk, which no calving lifts, is the cause shown before it.
function barMilk(status, record, held) {
  if (held) {
    if (!status.milkBarred) Object.assign(status, { milkHeld: true, milkCause: record });
  } else {
    if (!status.milkBarred || status.milkHeld || record.date > status.milkCause.date) status.milkCause = record;
    status.milkHeld = false;
  }
  status.milkBarred = true;
}

export function isInWithdrawal(status) {
  return status.inMeat || status.inMilk || !!status.inEggs;
}

// What an outgoing record would break: a sale or a move off the farm hands the animal to someone
// who may milk or slaughter it, and a death for meat puts its carcass in the food chain.
export function withdrawalWarning(record, status) {
  if (!status || !handsOver(record)) return null;
  const meatOnly = record.type === 'death';
  const meat = status.inMeat ? status.meatClear : null;
  const barred = status.milkHeld ? HELD_UNTIL_CALVING : NOT_FOR_MILK;
  const milk = status.inMilk && !meatOnly ? (status.milkBarred ? barred : status.milkClear) : null;
  const eggs = status.inEggs && !meatOnly ? status.eggsClear : null;
  if (!(meat || milk || eggs)) return null;
  return eggs ? { meat, milk, eggs } : { meat, milk };
}

function handsOver(record) {
  if (record.type === 'death') return !!record.forMeat;
  if (record.type === 'movement') return record.direction === 'off';
  return record.type === 'sale';
}

// What a sale or move recorded anyway keeps of its warning: what was not clear, and from when it
// would have been (a day, or NOT_FOR_MILK / HELD_UNTIL_CALVING for milk with no clear time).
export function notClearOnLeaving(warning) {
  const kept = { meat: warning.meat || null, milk: warning.milk || null };
  return warning.eggs ? { ...kept, eggs: warning.eggs } : kept;
}
