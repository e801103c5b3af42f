// The farm's milkings: once, twice or three times a day at its own times. Milk withheld after a
// medicine is milk of whole milkings, so a withdrawal in hours or milkings ends at a milking.
// Times are counted as minutes from the start of day 0 (`dayNumber` * 1440 + minute of the day):
// the farm's local clock, as the farmer reads it.
import { dayNumber, isoFromDayNumber } from './dates.js';

export const MINUTES_PER_DAY = 1440;

// A dairy that has set nothing milks twice a day.
export const DEFAULT_MILKING_TIMES = ['06:00', '16:00'];

const NAMES = {
  1: [''],
  2: ['morning', 'evening'],
  3: ['morning', 'midday', 'evening'],
};

// Minutes into the day of "HH:MM", or null.
export function minuteOfDay(text) {
  const m = /^(\d{1,2}):(\d{2})$/.exec(String(text ?? '').trim());
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) return null;
  return Number(m[1]) * 60 + Number(m[2]);
}

export function timeText(minute) {
  const hh = String(Math.floor(minute / 60)).padStart(2, '0');
  return `${hh}:${String(minute % 60).padStart(2, '0')}`;
}

// The farm's milking times as minutes of the day, in order: one to three distinct times.
export function milkingMinutes(settings = {}) {
  const own = Array.isArray(settings.milkingTimes) ? settings.milkingTimes.map(minuteOfDay) : [];
  const valid = [...new Set(own.filter((m) => m !== null))].sort((a, b) => a - b);
  const chosen = valid.length >= 1 && valid.length <= 3 ? valid : DEFAULT_MILKING_TIMES.map(minuteOfDay);
  return chosen;
}

export function milkingName(index, count) {
  return (NAMES[count] || NAMES[2])[index] ?? '';
}

export function stampOf(iso, minute) {
  return dayNumber(iso) * MINUTES_PER_DAY + minute;
}

function milkingAt(day, index, minutes) {
  return { stamp: day * MINUTES_PER_DAY + minutes[index], day, index };
}

// The first milking at or after `stamp`.
export function firstMilkingAtOrAfter(stamp, minutes) {
  const day = Math.floor(stamp / MINUTES_PER_DAY);
  const minute = stamp - day * MINUTES_PER_DAY;
  const index = minutes.findIndex((m) => m >= minute);
  return index >= 0 ? milkingAt(day, index, minutes) : milkingAt(day + 1, 0, minutes);
}

// The milking that follows `n` whole milkings after `stamp` (a milking at `stamp` itself came
// before the dose given then, so it is not one of them): the first whose milk is kept.
export function milkingAfterCount(stamp, n, minutes) {
  let milking = firstMilkingAtOrAfter(stamp + 1, minutes);
  for (let i = 0; i < n; i++) milking = nextMilking(milking, minutes);
  return milking;
}

export function nextMilking(milking, minutes) {
  return milking.index + 1 < minutes.length
    ? milkingAt(milking.day, milking.index + 1, minutes) : milkingAt(milking.day + 1, 0, minutes);
}

// "the morning milking of 8 Jan 2027", given how dates are shown.
export function milkingText(milking, count, formatDate) {
  const name = milkingName(milking.index, count);
  return `the ${name ? `${name} ` : ''}milking of ${formatDate(isoFromDayNumber(milking.day))}`;
}
