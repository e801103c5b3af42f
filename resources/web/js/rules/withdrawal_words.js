// Withdrawal in the one wording every screen, print and warning uses: "meat clear from 16 Jan
// 2027", "milk clear from the morning milking of 8 Jan 2027". Dates are shown by `formatDate`.
import { HELD_UNTIL_CALVING, NOT_FOR_MILK, isFromCalving } from './withdrawal.js';
import { milkingName } from './milkings.js';

// "meat clear from 16 Jan 2027".
export function meatClearWords(iso, formatDate) {
  return `meat clear from ${formatDate(iso)}`;
}

// "eggs clear from 16 Jan 2027".
export function eggsClearWords(iso, formatDate) {
  return `eggs clear from ${formatDate(iso)}`;
}

// "milk clear from the morning milking of 8 Jan 2027"; `clear` is { date, milking } with the
// milking's name ('' on a farm that milks once a day), no milking for a treatment recorded before
// milkings (its whole day is clear).
export function milkClearWords(clear, formatDate) {
  if (clear === HELD_UNTIL_CALVING) return 'milk held until her calving is recorded';
  // A medicine not for milk: the milk waits for the vet's direction (rules/milk_release.js).
  if (clear === NOT_FOR_MILK) return 'milk held until the vet says it is clear';
  return `milk clear from ${milkClearWhen(clear, formatDate)}`;
}

// "the morning milking of 8 Jan 2027" (a column headed "Milk clear from"), or NOT_FOR_MILK.
export function milkClearWhen(clear, formatDate) {
  if (clear === NOT_FOR_MILK || clear === HELD_UNTIL_CALVING) return clear;
  if (typeof clear.milking !== 'string') return formatDate(clear.date);
  return `the ${clear.milking ? `${clear.milking} ` : ''}milking of ${formatDate(clear.date)}`;
}

// The milk clear time a treatment record carries, for milkClearWords; `release` the vet's
// direction for milk not for people (rules/milk_release.js), when one was recorded for it.
export function recordMilkClear(record, release = null) {
  if (!record.notForMilk && !record.milkClearDate && record.periods && isFromCalving(record.periods.milk)) {
    return HELD_UNTIL_CALVING;
  }
  if (record.notForMilk) return release ? releaseMilkClear(release) : NOT_FOR_MILK;
  return { date: record.milkClearDate, milking: record.milkClearMilking };
}

export function releaseMilkClear(release) {
  return { date: release.clearDate, milking: release.clearMilking || '' };
}

// "milk clear from the morning milking of 8 Jan 2027, as Ann Vet directed".
export function releaseWords(release, formatDate) {
  return `${milkClearWords(releaseMilkClear(release), formatDate)}, as ${release.vet} directed`;
}

// The milk clear time of an animal's status, for milkClearWords, given how many milkings a day.
export function statusMilkClear(status, milkingsPerDay) {
  if (status.milkBarred) return status.milkHeld ? HELD_UNTIL_CALVING : NOT_FOR_MILK;
  const m = status.milkClearMilking;
  return { date: status.milkClear, milking: m ? milkingName(m.index, milkingsPerDay) : undefined };
}

// An animal's withdrawal in the one wording every screen, print and warning uses:
// ["meat clear from 16 Jan 2027", "milk clear from the morning milking of 8 Jan 2027"].
export function statusWords(status, milkingsPerDay, formatDate) {
  const words = [];
  if (status.meatClear) words.push(meatClearWords(status.meatClear, formatDate));
  if (status.inMilk) words.push(milkClearWords(statusMilkClear(status, milkingsPerDay), formatDate));
  if (status.eggsClear) words.push(eggsClearWords(status.eggsClear, formatDate));
  return words;
}

// A treatment's own clear times in the same wording, with "(cascade)" where the vet stated them;
// `milk` false leaves out the milk of an animal whose milk the farm does not sell; `release` the
// vet's direction for milk not for people.
export function treatmentClearWords(record, formatDate, { milk = true, release = null } = {}) {
  const words = [];
  if (record.meatClearDate) words.push(meatClearWords(record.meatClearDate, formatDate));
  if (milk && release && record.notForMilk) words.push(releaseWords(release, formatDate));
  else if (milk && (record.notForMilk || record.milkClearDate || recordMilkClear(record) === HELD_UNTIL_CALVING)) {
    words.push(milkClearWords(recordMilkClear(record), formatDate));
  }
  if (record.eggsClearDate) words.push(eggsClearWords(record.eggsClearDate, formatDate));
  return words.join(' · ') + (record.cascade ? ' (cascade)' : '');
}

// "not clear when it left: meat clear from 16 Jan 2027, milk held until the vet says it is clear",
// for a sale or a move recorded in withdrawal; '' for one that left clear.
export function notClearOnLeavingWords(record, formatDate) {
  const kept = record.notClearOnLeaving;
  if (!kept || !(kept.meat || kept.milk || kept.eggs)) return '';
  const words = [];
  if (kept.meat) words.push(meatClearWords(kept.meat, formatDate));
  if (kept.milk) words.push(milkClearWords(typeof kept.milk === 'string' && kept.milk.includes('-')
    ? { date: kept.milk } : kept.milk, formatDate));
  if (kept.eggs) words.push(eggsClearWords(kept.eggs, formatDate));
  return `not clear when it left: ${words.join(', ')}`;
}
