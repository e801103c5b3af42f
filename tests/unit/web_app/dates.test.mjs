// Dates as farmers type them, read the farm's way, and shown with their year.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { addDays, ageText, datePattern, formatDate, formatDateSpan, isIsoDate, laterDate,
  readDate } from '../../../resources/web/js/rules/dates.js';
import fc, { RUNS } from './fast_check.mjs';

const today = '2026-12-18';
const read = (text, order = 'dmy') => {
  const r = readDate(text, { order, today });
  return r.ok ? r.iso : 'refused';
};

test('the forms a farmer types are read day first, or month first when the farm says so', () => {
  const cases = [
    // typed, day first, month first
    ['14/03/2019', '2019-03-14', 'refused'],
    ['14.3.19', '2019-03-14', 'refused'],
    ['14032019', '2019-03-14', 'refused'],
    ['140319', '2019-03-14', 'refused'],
    ['2019-03-14', '2019-03-14', '2019-03-14'],
    ['20190314', '2019-03-14', '2019-03-14'],
    ['01/06/2020', '2020-06-01', '2020-01-06'],
    ['03/14/2019', 'refused', '2019-03-14'],
    ['1-6-2020', '2020-06-01', '2020-01-06'],
    ['14 Mar 2019', '2019-03-14', '2019-03-14'],
    ['March 14, 2019', '2019-03-14', '2019-03-14'],
    ['14/3', '2026-03-14', 'refused'],
    ['01/06/85', '1985-06-01', '1985-01-06'],
    ['01/06/27', '2027-06-01', '2027-01-06'],
    ['29/02/2024', '2024-02-29', 'refused'],
    ['  ', '', ''],
  ];
  for (const [typed, dayFirst, monthFirst] of cases) {
    assert.equal(read(typed, 'dmy'), dayFirst, `${typed} day first`);
    assert.equal(read(typed, 'mdy'), monthFirst, `${typed} month first`);
  }
});

test('a day typed without its year is the latest such day not after today, or the next one ahead', () => {
  const cases = [
    // typed, today, read, read ahead
    ['1 Dec', '2027-01-04', '2026-12-01', '2027-12-01'],
    ['1/12', '2027-01-04', '2026-12-01', '2027-12-01'],
    ['4/1', '2027-01-04', '2027-01-04', '2027-01-04'],
    ['5/1', '2027-01-04', '2026-01-05', '2027-01-05'],
    ['29/2', '2027-01-04', '2024-02-29', '2028-02-29'],
  ];
  for (const [typed, on, past, ahead] of cases) {
    assert.deepEqual([readDate(typed, { order: 'dmy', today: on }).iso,
      readDate(typed, { order: 'dmy', today: on, ahead: true }).iso], [past, ahead], `${typed} on ${on}`);
  }
});

test('property: a day typed without its year is never in the future and less than a year back', () => {
  const day = fc.integer({ min: 0, max: 20000 }).map((n) => addDays('1990-01-01', n));
  fc.assert(fc.property(day, day, fc.constantFrom('dmy', 'mdy'), fc.boolean(), (on, date, order, named) => {
    const [, m, d] = date.split('-');
    const typed = named ? `${Number(d)} ${formatDate(date, 'dmy').split(' ')[1]}` :
      order === 'dmy' ? `${d}/${m}` : `${m}/${d}`;
    const iso = readDate(typed, { order, today: on }).iso;
    assert.ok(iso <= on, `${typed} on ${on} read ${iso}`);
    assert.equal(iso.slice(5), date.slice(5));
    if (date.slice(5) !== '02-29') assert.ok(iso > addDays(on, -366), `${typed} on ${on} read ${iso}`);
  }), RUNS);
});

test('what is not a date is refused with a message, never read as nothing', () => {
  for (const typed of ['31/02/2019', '32/01/2020', '14/13/2019', '1/2/3', '14 Foo 2019', '2019-3', 'abc', '1403201',
    '14/03/20199']) {
    const r = readDate(typed, { today });
    assert.equal(r.ok, false, typed);
    assert.match(r.error, /is not a date: type it as dd\/mm\/yyyy/, typed);
  }
});

test('dates are shown with their year, the farm\'s way round', () => {
  assert.equal(formatDate('2026-12-18', 'dmy'), '18 Dec 2026');
  assert.equal(formatDate('2026-12-18', 'mdy'), 'Dec 18, 2026');
  assert.equal(formatDate('not a date'), '');
  const spans = [['2026-12-15', '2026-12-17'], ['2026-11-28', '2026-12-02'], ['2026-12-28', '2027-01-02'],
    ['2026-12-15', '']];
  assert.deepEqual(spans.map(([from, to]) => formatDateSpan(from, to, 'dmy')),
    ['15–17 Dec 2026', '28 Nov – 2 Dec 2026', '28 Dec 2026 – 2 Jan 2027', '15 Dec 2026']);
  for (const order of ['dmy', 'mdy']) assert.equal(read(formatDate('2027-01-09', order), order), '2027-01-09',
    'what is shown reads back');
});

test('property: a date text is a date exactly when the calendar has that day', () => {
  const pad = (n, width) => String(n).padStart(width, '0');
  fc.assert(fc.property(fc.integer({ min: 1, max: 2999 }), fc.integer({ min: 0, max: 13 }),
    fc.integer({ min: 0, max: 32 }), (y, m, d) => {
      const calendar = new Date(Date.UTC(2000, m - 1, d));
      calendar.setUTCFullYear(y);
      const real = m >= 1 && m <= 12 && d >= 1 && calendar.getUTCMonth() === m - 1 && calendar.getUTCDate() === d;
      assert.equal(isIsoDate(`${pad(y, 4)}-${pad(m, 2)}-${pad(d, 2)}`), real, `${y}-${m}-${d}`);
    }), RUNS);
  for (const leap of ['2000-02-29', '2024-02-29']) assert.equal(isIsoDate(leap), true, leap);
  for (const none of ['1900-02-29', '2100-02-29', '2023-02-29', '2026-1-01', 20260101, ' 2026-01-01']) {
    assert.equal(isIsoDate(none), false, String(none));
  }
});

test('an age is told in days under a month, months under a year, then years and months', () => {
  const cases = [
    ['2026-01-31', '2026-01-31', '0 d'], ['2026-01-31', '2026-02-28', '28 d'], ['2026-01-15', '2026-02-15', '1 m'],
    ['2026-01-15', '2026-02-14', '30 d'], ['2025-03-10', '2026-03-09', '11 m'], ['2025-03-10', '2026-03-10', '1 y'],
    ['2023-03-10', '2026-05-10', '3 y 2 m'], ['2026-03-10', '2026-03-09', ''], ['', '2026-03-09', ''],
  ];
  for (const [born, on, told] of cases) assert.equal(ageText(born, on), told, `${born} to ${on}`);
});

test('month first, a span and an empty field read the American way; the later of two dates is kept', () => {
  assert.deepEqual([['2026-12-15', '2026-12-17'], ['2026-11-28', '2026-12-02'], ['2026-12-15', '2026-12-15']]
    .map(([from, to]) => formatDateSpan(from, to, 'mdy')), ['Dec 15–17, 2026', 'Nov 28 – Dec 2, 2026', 'Dec 15, 2026']);
  assert.deepEqual([datePattern('mdy'), datePattern('dmy')], ['mm/dd/yyyy', 'dd/mm/yyyy']);
  assert.deepEqual([laterDate('2026-01-02', '2026-01-01'), laterDate('2026-01-01', '2026-01-02'),
    laterDate(null, '2026-01-01'), laterDate('2026-01-01', ''), laterDate('', '')],
  ['2026-01-02', '2026-01-02', '2026-01-01', '2026-01-01', null]);
});
