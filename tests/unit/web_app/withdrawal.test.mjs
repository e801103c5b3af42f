import { test } from 'node:test';
import assert from 'node:assert/strict';
import { NOT_FOR_MILK, clearDates, withdrawalStatus,
  withdrawalWarning } from '../../../resources/web/js/rules/withdrawal.js';
import { addDays, ageText, dayNumber, isIsoDate, isoFromDayNumber } from '../../../resources/web/js/rules/dates.js';

const dose = (fields) => ({ type: 'treatment', animalId: 'a1', deleted: false, ...fields });

test('clear dates count from the last dose', () => {
  const cases = [
    [{ date: '2026-03-01', meatDays: 28, milkDays: 7 }, '2026-03-29', '2026-03-08', 'single dose'],
    [{ date: '2026-03-01', lastDoseDate: '2026-03-05', meatDays: 28, milkDays: 7 }, '2026-04-02', '2026-03-12',
      'course over five days'],
    [{ date: '2026-03-05', lastDoseDate: '2026-03-01', meatDays: 10, milkDays: 0 }, '2026-03-15', '2026-03-05',
      'a last dose before the first is ignored'],
    [{ date: '2026-12-20', meatDays: 14, milkDays: '3' }, '2027-01-03', '2026-12-23',
      'across the year end, days typed as text'],
    [{ date: '2028-02-27', meatDays: 2, milkDays: 1.5 }, '2028-02-29', '2028-02-29', 'leap day; part days round up'],
    [{ date: '2026-03-28', meatDays: 1 }, '2026-03-29', '2026-03-28', 'no milk days given means clear at once'],
  ];
  for (const [record, meat, milk, why] of cases) {
    const clear = clearDates(dose(record));
    assert.deepEqual([clear.meat, clear.milk], [meat, milk], why);
  }
});

test('an animal is in withdrawal until the latest clear date of its treatments', () => {
  const treatments = [
    dose({ id: 't1', date: '2026-03-01', meatDays: 28, milkDays: 3 }),
    dose({ id: 't2', date: '2026-03-10', lastDoseDate: '2026-03-12', meatDays: 7, milkDays: 5 }),
    dose({ id: 't3', date: '2026-03-11', meatDays: 90, milkDays: 90, deleted: true }),
    { type: 'weight', date: '2026-03-11', meatDays: 90 },
  ];
  const on = (day) => withdrawalStatus(treatments, day);
  assert.deepEqual([on('2026-03-13').meatClear, on('2026-03-13').milkClear], ['2026-03-29', '2026-03-17']);
  assert.equal(on('2026-03-13').meatCause.id, 't1');
  assert.equal(on('2026-03-13').milkCause.id, 't2');
  assert.deepEqual([on('2026-03-17').inMeat, on('2026-03-17').inMilk], [true, false], 'clear on the clear date itself');
  assert.deepEqual([on('2026-03-29').inMeat, on('2026-03-29').inMilk], [false, false]);
  assert.equal(on('2026-03-03').milkClear, '2026-03-04', 'later treatments do not count for an earlier day');
  assert.equal(on('2026-02-28').inMeat, false);
});

test('milk after a medicine not for milking animals is never shown clear', () => {
  const treatments = [
    dose({ id: 't1', date: '2026-03-01', meatDays: 28, milkDays: 0, notForMilk: true }),
    dose({ id: 't2', date: '2026-03-05', meatDays: 2, milkDays: 4 }),
  ];
  assert.equal(clearDates(treatments[0]).milk, NOT_FOR_MILK);
  for (const day of ['2026-03-01', '2026-03-06', '2026-03-29', '2027-06-01']) {
    const status = withdrawalStatus(treatments, day);
    assert.deepEqual([status.inMilk, status.milkBarred, status.milkClear, status.milkCause.id],
      [true, true, null, 't1'], day);
    assert.equal(withdrawalWarning({ type: 'sale' }, status).milk, NOT_FOR_MILK, day);
  }
  assert.equal(withdrawalStatus(treatments, '2026-03-29').inMeat, false, 'meat still clears on its day');
  const dry = withdrawalStatus(treatments, '2026-03-06', { milking: false });
  assert.deepEqual([dry].map((s) => [s.inMilk, s.milkBarred, s.milkClear]),
    [[true, false, '2026-03-09']], 'an animal giving no milk keeps only the dated milk withdrawal');
  assert.equal(withdrawalStatus(treatments, '2026-03-29', { milking: false }).inMilk, false);
  assert.equal(withdrawalStatus(treatments, '2026-02-28').inMilk, false, 'not before the treatment');
});

test('outgoing records warn when the animal is not clear', () => {
  const both = { inMeat: true, inMilk: true, meatClear: '2026-04-01', milkClear: '2026-03-20' };
  const milkOnly = { inMeat: false, inMilk: true, meatClear: null, milkClear: '2026-03-20' };
  const cases = [
    [{ type: 'sale' }, both, { meat: '2026-04-01', milk: '2026-03-20' }],
    [{ type: 'movement', direction: 'off' }, milkOnly, { meat: null, milk: '2026-03-20' }],
    [{ type: 'movement', direction: 'internal' }, both, null],
    [{ type: 'death', forMeat: true }, both, { meat: '2026-04-01', milk: null }],
    [{ type: 'death', forMeat: true }, milkOnly, null],
    [{ type: 'death', forMeat: false }, both, null],
    [{ type: 'weight' }, both, null],
    [{ type: 'sale' }, { inMeat: false, inMilk: false }, null],
  ];
  for (const [record, status, expected] of cases) {
    assert.deepEqual(withdrawalWarning(record, status), expected, JSON.stringify(record));
  }
});

test('calendar helpers', () => {
  assert.equal(addDays('2026-01-31', 1), '2026-02-01');
  assert.equal(addDays('2026-03-01', -1), '2026-02-28');
  assert.deepEqual(['2026-02-29', '2028-02-29', '2026-13-01', '26-01-01', 5].map(isIsoDate),
    [false, true, false, false, false]);
  assert.equal(ageText('2024-05-10', '2026-08-09'), '2 y 2 m');
  assert.equal(ageText('2026-07-01', '2026-07-15'), '14 d');
  assert.equal(ageText('2026-07-01', '2026-06-15'), '');
});

test('day numbers agree with the calendar for every day from 1899 to 2101', () => {
  const start = Date.UTC(1899, 0, 1);
  for (let day = 0; day < 202 * 366; day++) {
    const ms = start + day * 86400000;
    const iso = new Date(ms).toISOString().slice(0, 10);
    const n = ms / 86400000;
    if (dayNumber(iso) !== n || isoFromDayNumber(n) !== iso || !isIsoDate(iso)) {
      assert.fail(`${iso}: ${dayNumber(iso)} / ${isoFromDayNumber(n)} / ${isIsoDate(iso)}`);
    }
  }
});
