// Calendar dates are kept as "YYYY-MM-DD" texts: they sort as text, survive JSON unchanged and
// carry no time zone. Arithmetic is on whole day numbers, so a change of summer time never moves a day.

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

const isLeap = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
// Year, month and day (numbers or digits) as a date's ISO text: 2019, 3, 14 is "2019-03-14".
const isoText = (y, m, d) =>
  `${String(y).padStart(4, '0')}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;

// The number that the digits of `text` from `start` to `end` spell, or -1 if one is not a digit.
// Read by character code: the start-up and Today ask this of every date on a large farm.
function digitsAt(text, start, end) {
  let n = 0;
  for (let i = start; i < end; i++) {
    const digit = text.charCodeAt(i) - 48;
    if (digit < 0 || digit > 9) return -1;
    n = n * 10 + digit;
  }
  return n;
}

// The same, but what is not all digits as Number reads it (NaN for most).
function numberAt(text, start, end) {
  const n = digitsAt(text, start, end);
  return n >= 0 ? n : Number(text.slice(start, end));
}

const DASH = 45;

export function isIsoDate(text) {
  if (typeof text !== 'string' || text.length !== 10) return false;
  if (text.charCodeAt(4) !== DASH || text.charCodeAt(7) !== DASH) return false;
  const y = digitsAt(text, 0, 4);
  const mo = digitsAt(text, 5, 7);
  const d = digitsAt(text, 8, 10);
  if (y < 0 || mo < 1 || mo > 12 || d < 1) return false;
  return d <= (mo === 2 && isLeap(y) ? 29 : MONTH_DAYS[mo - 1]);
}

// Days since 1970-01-01 for a valid "YYYY-MM-DD", by whole-number arithmetic (no Date objects:
// the withdrawal lists do this for every treatment on the farm at start-up).
export function dayNumber(iso) {
  let y = numberAt(iso, 0, 4);
  const m = numberAt(iso, 5, 7);
  const d = numberAt(iso, 8, 10);
  y -= m <= 2 ? 1 : 0;
  const era = Math.floor(y / 400);
  const yoe = y - era * 400;
  const doy = Math.floor((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

export function isoFromDayNumber(n) {
  const z = n + 719468;
  const era = Math.floor(z / 146097);
  const doe = z - era * 146097;
  const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365);
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const d = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const m = mp + (mp < 10 ? 3 : -9);
  const y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return isoText(y, m, d);
}

export function addDays(iso, days) {
  return isoFromDayNumber(dayNumber(iso) + days);
}

export function daysBetween(fromIso, toIso) {
  return dayNumber(toIso) - dayNumber(fromIso);
}

// The farmer's calendar day, in local time.
export function todayIso(now = new Date()) {
  const y = now.getFullYear();
  const m = String(now.getMonth() + 1).padStart(2, '0');
  const d = String(now.getDate()).padStart(2, '0');
  return `${y}-${m}-${d}`;
}

export function laterDate(a, b) {
  if (!a) return b || null;
  if (!b) return a;
  return a > b ? a : b;
}

// "2 y 3 m", "5 m", "12 d": short enough for a register column.
export function ageText(birthIso, onIso) {
  if (!isIsoDate(birthIso) || !isIsoDate(onIso) || onIso < birthIso) return '';
  const [by, bm, bd] = birthIso.split('-').map(Number);
  const [oy, om, od] = onIso.split('-').map(Number);
  let months = (oy - by) * 12 + (om - bm);
  if (od < bd) months -= 1;
  if (months < 1) return `${daysBetween(birthIso, onIso)} d`;
  const years = Math.floor(months / 12);
  const rest = months % 12;
  if (years === 0) return `${rest} m`;
  return rest ? `${years} y ${rest} m` : `${years} y`;
}

// How the farm writes dates: day first ("14/03/2019", "14 Mar 2019"), as in most of the world, or
// month first ("03/14/2019", "Mar 14, 2019"). A farm setting; it decides both how typed dates are
// read and how dates are shown.
export const DATE_ORDERS = ['dmy', 'mdy'];
export const MONTH_NAMES = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

let shownOrder = 'dmy';

// The screens show dates the farm's way without every caller passing the setting around.
export function useDateOrder(order) {
  shownOrder = DATE_ORDERS.includes(order) ? order : 'dmy';
}

export function dateOrder() {
  return shownOrder;
}

// "14 Mar 2019" (or "Mar 14, 2019"): always with the year, short enough for a list.
export function formatDate(iso, order = shownOrder) {
  if (!isIsoDate(iso)) return '';
  const [y, m, d] = iso.split('-');
  const month = MONTH_NAMES[Number(m) - 1];
  return order === 'mdy' ? `${month} ${Number(d)}, ${y}` : `${Number(d)} ${month} ${y}`;
}

// A course of days as short as it reads whole: "15–17 Dec 2026", "28 Nov – 2 Dec 2026", or both
// dates in full across a year end.
export function formatDateSpan(fromIso, toIso, order = shownOrder) {
  if (!isIsoDate(toIso) || toIso === fromIso) return formatDate(fromIso, order);
  const [fy, fm, fd] = fromIso.split('-').map(Number);
  const [ty, tm, td] = toIso.split('-').map(Number);
  if (fy !== ty) return `${formatDate(fromIso, order)} – ${formatDate(toIso, order)}`;
  const mon = (m) => MONTH_NAMES[m - 1];
  if (order === 'mdy') {
    return fm === tm ? `${mon(fm)} ${fd}–${td}, ${ty}` : `${mon(fm)} ${fd} – ${mon(tm)} ${td}, ${ty}`;
  }
  return fm === tm ? `${fd}–${td} ${mon(tm)} ${ty}` : `${fd} ${mon(fm)} – ${td} ${mon(tm)} ${ty}`;
}

// What an empty date field shows as the form to type.
export function datePattern(order = shownOrder) {
  return order === 'mdy' ? 'mm/dd/yyyy' : 'dd/mm/yyyy';
}

function isoOf(y, m, d) {
  const iso = isoText(y, m, d);
  return isIsoDate(iso) ? iso : null;
}

// A two-digit year is this century unless that puts it more than a year ahead of today: "19" is
// 2019, and in 2026 "85" is 1985 (a birth date, a purchase long ago).
function fullYear(text, todayIso) {
  const n = Number(text);
  if (text.length !== 2) return n;
  const thisYear = Number(todayIso.slice(0, 4));
  const century = Math.floor(thisYear / 100) * 100;
  return century + n > thisYear + 1 ? century - 100 + n : century + n;
}

const monthFromName = (word) => {
  const i = MONTH_NAMES.findIndex((m) => word.toLowerCase().startsWith(m.toLowerCase()));
  return i >= 0 && word.length >= 3 ? i + 1 : 0;
};

function fromDigits(digits, order, todayIso) {
  if (digits.length !== 6 && digits.length !== 8) return null;
  const yearFirst = digits.length === 8 ? isoOf(digits.slice(0, 4), digits.slice(4, 6), digits.slice(6, 8)) : null;
  const a = digits.slice(0, 2);
  const b = digits.slice(2, 4);
  const year = fullYear(digits.slice(4), todayIso);
  const asTyped = order === 'mdy' ? isoOf(year, a, b) : isoOf(year, b, a);
  return asTyped || yearFirst;
}

const allDigits = (parts) => parts.every((p) => /^\d+$/.test(p));

// A day typed without its year is the latest such day not after today (records are of things
// done: "1 Dec" typed in January is last December), or with `ahead` the first one not before
// today (an expiry, a day a birth is due). 29 February goes to the nearest leap year.
function yearlessDay(month, dayOfMonth, todayIso, ahead) {
  const step = ahead ? 1 : -1;
  for (let y = Number(todayIso.slice(0, 4)), tries = 0; tries < 9; y += step, tries++) {
    const iso = isoOf(y, month, dayOfMonth);
    if (iso && (ahead ? iso >= todayIso : iso <= todayIso)) return iso;
  }
  return null;
}

// "14 Mar 2019", "Mar 14", "2019 March 14": the named month and a day, with or without a year.
function fromNamedMonth(parts, named, todayIso, ahead) {
  const month = monthFromName(parts[named]);
  const rest = parts.filter((_, i) => i !== named);
  if (!month || rest.length < 1 || rest.length > 2 || !allDigits(rest)) return null;
  const [day, year] = rest[0].length === 4 ? [rest[1], rest[0]] : rest;
  if (!day || day.length > 2 || (year && year.length !== 2 && year.length !== 4)) return null;
  return year ? isoOf(fullYear(year, todayIso), month, day) : yearlessDay(month, day, todayIso, ahead);
}

function fromNumbers(parts, order, todayIso, ahead) {
  if (!allDigits(parts)) return null;
  if (parts.length === 3 && parts[0].length === 4) return isoOf(parts[0], parts[1], parts[2]);
  if (parts.length !== 2 && parts.length !== 3) return null;
  if (parts.some((p, i) => (i === 2 ? p.length !== 2 && p.length !== 4 : p.length > 2))) return null;
  const [month, dayOfMonth] = order === 'mdy' ? [parts[0], parts[1]] : [parts[1], parts[0]];
  if (!parts[2]) return yearlessDay(month, dayOfMonth, todayIso, ahead);
  return isoOf(fullYear(parts[2], todayIso), month, dayOfMonth);
}

function fromParts(parts, order, todayIso, ahead) {
  const named = parts.findIndex((p) => /^[a-z]+$/i.test(p));
  return named >= 0 ? fromNamedMonth(parts, named, todayIso, ahead) : fromNumbers(parts, order, todayIso, ahead);
}

// Reads a date as a farmer types it: "14/03/2019", "14.3.19", "14-3-2019", "14032019",
// "2019-03-14", "14 Mar 2019", or "14/3" without its year (see yearlessDay). `order` says
// whether the day or the month comes first. Returns { ok: true, iso }, { ok: true, iso: '' } for nothing typed, or
// { ok: false, error } for text that is not a date.
export function readDate(text, { order = shownOrder, today = todayIso(), ahead = false } = {}) {
  const typed = String(text ?? '').trim();
  if (typed === '') return { ok: true, iso: '' };
  const parts = typed.split(/[\s/.\-,]+/).filter(Boolean);
  const oneNumber = parts.length === 1 && /^\d+$/.test(parts[0]);
  const iso = oneNumber ? fromDigits(parts[0], order, today) : fromParts(parts, order, today, ahead);
  if (iso) return { ok: true, iso };
  return { ok: false, error: `"${typed}" is not a date: type it as ${datePattern(order)}.` };
}

// The same day `months` calendar months later; a day the month lacks becomes its last day
// (31 August plus 6 months is 28 or 29 February).
export function addMonths(iso, months) {
  const [y, m, d] = iso.split('-').map(Number);
  const index = y * 12 + (m - 1) + months;
  const year = Math.floor(index / 12);
  const month = index - year * 12 + 1;
  const last = month === 2 && isLeap(year) ? 29 : MONTH_DAYS[month - 1];
  return isoText(year, month, Math.min(d, last));
}
