// Dates as spreadsheets hold them: typed text in the farm's order ("14/03/2019", "2019-03-14",
// "14 Mar 2019"), or a date cell, which a spreadsheet keeps as a serial number of days.
import { isoFromDayNumber, readDate } from './dates.js';

// Day 25569 of a spreadsheet's 1900 calendar is 1 January 1970. Serials before 1 March 1900
// count a 29 February 1900 that never was; nobody's stock was born then.
const UNIX_EPOCH_SERIAL = 25569;
const FIRST_SERIAL = 61;
const LAST_SERIAL = 2958465;

export function serialToIso(serial, dateBase = 0) {
  const whole = Math.floor(serial + dateBase);
  if (whole < FIRST_SERIAL || whole > LAST_SERIAL) return null;
  return isoFromDayNumber(whole - UNIX_EPOCH_SERIAL);
}

// { ok, iso } or { ok: false, error }, like readDate; a number (or five bare digits, as a CSV
// saved from a date cell with a number format gives them) is a serial.
export function readCellDate(value, { order, today, dateBase = 0 }) {
  if (typeof value === 'number' || /^\d{5}(\.\d+)?$/.test(String(value ?? '').trim())) {
    const iso = serialToIso(Number(value), dateBase);
    return iso ? { ok: true, iso } : { ok: false, error: `${value} is not a date.` };
  }
  return readDate(String(value ?? ''), { order, today });
}

// The order the sheet itself shows: a first part above 12 can only be a day, a second part above
// 12 only a day in month-first order. Without either, the farm's own setting.
export function guessDateOrder(values, fallback) {
  let dayFirst = 0;
  let monthFirst = 0;
  for (const v of values) {
    const m = /^(\d{1,2})[/.-](\d{1,2})[/.-]\d{2,4}$/.exec(typeof v === 'string' ? v.trim() : '');
    if (!m) continue;
    if (Number(m[1]) > 12) dayFirst++;
    if (Number(m[2]) > 12) monthFirst++;
  }
  if (dayFirst > monthFirst) return 'dmy';
  if (monthFirst > dayFirst) return 'mdy';
  return fallback;
}
