// Withdrawal periods: after a medicine, meat and milk may enter the food chain again only from the
// clear date on. The period runs from the last dose, so a course over several days ends later.
import { addDays, dayNumber, isIsoDate, isoFromDayNumber } from './dates.js';

export const TREATMENT_TYPES = new Set(['treatment', 'vaccination']);

// A medicine "not for use in animals producing milk for human consumption" has no milk withdrawal
// to count down: milk from an animal given it is never shown clear by the treatment. Where a clear
// date of milk would stand, this stands instead.
export const NOT_FOR_MILK = 'not for milk';

// What a list shows for the milk of a treatment or of an animal's status, given how dates are shown.
export function milkClearText(clearIso, barred, formatDate) {
  return barred ? NOT_FOR_MILK : formatDate(clearIso);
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

// The first day on which meat (and milk) from the animal is clear again; `milk` is NOT_FOR_MILK
// for a medicine not for milking animals.
export function clearDates(record) {
  const last = lastDoseDate(record);
  return {
    lastDose: last,
    meat: addDays(last, wholeDays(record.meatDays)),
    milk: record.notForMilk ? NOT_FOR_MILK : addDays(last, wholeDays(record.milkDays)),
  };
}

// Status of one animal on a given day, from its treatments given on or before that day.
// Worked in day numbers: this runs over every treatment of the farm when the page starts.
// `milking` is false for an animal that gives no milk (a male): a medicine not for milking
// animals then bars nothing.
export function withdrawalStatus(treatments, onIso, { milking = true } = {}) {
  const status = {
    inMeat: false, inMilk: false, meatClear: null, milkClear: null, meatCause: null, milkCause: null, milkBarred: false,
  };
  const today = dayNumber(onIso);
  const latest = { meat: today, milk: today };
  for (const record of treatments) {
    if (!isLiveTreatment(record) || record.date > onIso) continue;
    countTreatment(status, latest, record, milking);
  }
  if (status.meatCause) status.meatClear = isoFromDayNumber(latest.meat);
  if (status.milkCause && !status.milkBarred) status.milkClear = isoFromDayNumber(latest.milk);
  status.inMeat = status.meatClear !== null;
  status.inMilk = status.milkClear !== null || status.milkBarred;
  return status;
}

// Moves the latest clear days (day numbers) and their causes on for one treatment. A medicine
// not for milking animals bars the milk with no clear day; the latest such treatment is the cause.
function countTreatment(status, latest, record, milking) {
  const last = dayNumber(lastDoseDate(record));
  const meat = last + wholeDays(record.meatDays);
  if (meat > latest.meat) {
    latest.meat = meat;
    status.meatCause = record;
  }
  if (!record.notForMilk) {
    const milk = last + wholeDays(record.milkDays);
    if (milk > latest.milk && !status.milkBarred) {
      latest.milk = milk;
      status.milkCause = record;
    }
  } else if (milking) {
    if (!status.milkBarred || record.date > status.milkCause.date) status.milkCause = record;
    status.milkBarred = true;
  }
}

export function isInWithdrawal(status) {
  return status.inMeat || status.inMilk;
}

// What an outgoing record would break: a sale or a move off the farm hands the animal to someone
// who may milk or slaughter it, and a death for meat puts its carcass in the food chain.
export function withdrawalWarning(record, status) {
  if (!status) return null;
  const meatOnly = record.type === 'death';
  if (record.type === 'death' && !record.forMeat) return null;
  if (record.type === 'movement' && record.direction !== 'off') return null;
  if (!['sale', 'death', 'movement'].includes(record.type)) return null;
  const meat = status.inMeat ? status.meatClear : null;
  const milk = status.inMilk && !meatOnly ? (status.milkBarred ? NOT_FOR_MILK : status.milkClear) : null;
  return meat || milk ? { meat, milk } : null;
}
