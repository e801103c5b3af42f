import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { HELD_UNTIL_CALVING, clearDates, clearTimes, withdrawalStatus,
  withdrawalWarning } from '../../../resources/web/js/rules/withdrawal.js';
import { milkClearWords, recordMilkClear, statusMilkClear } from '../../../resources/web/js/rules/withdrawal_words.js';
import { treatmentFromMedicine, withClearDates } from '../../../resources/web/js/rules/records.js';
import { periodText } from '../../../resources/web/js/rules/withdrawal_periods.js';
import { withdrawalProblems } from '../../../resources/web/js/rules/treatment_entry.js';
import { MINUTES_PER_DAY, firstMilkingAtOrAfter, stampOf } from '../../../resources/web/js/rules/milkings.js';
import { addDays, formatDate, isoFromDayNumber } from '../../../resources/web/js/rules/dates.js';

const MINUTES = [6 * 60, 18 * 60];
// "Milk: 96 hours after calving, or 58 days after treatment when the cow calves sooner."
const DRY_COW = { amount: 96, unit: 'hours', fromCalving: true, atLeastDays: 58 };
const dryOff = (fields = {}) => ({ id: 't1', type: 'treatment', animalId: 'a1', date: '2026-10-01', doseTime: '18:00',
  deleted: false, periods: { meat: { amount: 28, unit: 'days' }, milk: DRY_COW, eggs: null }, ...fields });
const calving = (date, fields = {}) => ({ id: `b_${date}`, type: 'birth', animalId: 'a1', date, deleted: false,
  ...fields });

test('dry-cow milk clears at the later of calving plus the hours and treatment plus the days', () => {
  // The minimum: 18:00 on 1 Oct plus 58 days is the evening milking of 28 Nov.
  const cases = [
    ['2026-11-01', '2026-11-28', 1, 'calved well before the minimum: the minimum holds'],
    ['2026-11-23', '2026-11-28', 1, 'calving plus 96 hours (the morning of 28 Nov) falls before the minimum'],
    ['2026-11-24', '2026-11-29', 0, 'calving plus 96 hours runs just past the minimum'],
    ['2026-11-30', '2026-12-05', 0, 'calved after the minimum: counted from calving (end of its day)'],
  ];
  for (const [calved, day, index, why] of cases) {
    const clear = clearDates(dryOff(), MINUTES, [calved]);
    assert.deepEqual([clear.milk, clear.milkMilking && clear.milkMilking.index], [day, index], why);
    const status = withdrawalStatus([dryOff(), calving(calved)], calved, { minutes: MINUTES });
    assert.deepEqual([status.milkClear, status.milkHeld], [day, false], `${why}: the cow's status`);
  }
});

test('dry-cow milk is held until her calving is recorded', () => {
  const cases = [
    [[], '2027-03-01', 'not calved yet, long after the minimum'],
    [[calving('2026-09-01')], '2026-12-01', 'a calving before the treatment is not the one that counts'],
    [[calving('2026-11-30', { deleted: true })], '2026-12-10', 'a calving entered in error counts for nothing'],
    [[calving('2026-11-30')], '2026-11-29', 'the day before she calves'],
  ];
  for (const [births, onIso, why] of cases) {
    const status = withdrawalStatus([dryOff(), ...births], onIso, { minutes: MINUTES });
    assert.deepEqual([status.inMilk, status.milkBarred, status.milkHeld, status.milkCause.id],
      [true, true, true, 't1'], why);
    assert.equal(milkClearWords(statusMilkClear(status, 2), formatDate), 'milk held until her calving is recorded',
      why);
    assert.equal(withdrawalWarning({ type: 'sale' }, status).milk, HELD_UNTIL_CALVING, why);
  }
  const male = withdrawalStatus([dryOff()], '2026-12-01', { minutes: MINUTES, milking: false });
  assert.equal(male.inMilk, false, 'an animal giving no milk has none held');
  const recorded = withClearDates(dryOff(), MINUTES);
  assert.deepEqual([recorded.milkClearDate, recordMilkClear(recorded)], [null, HELD_UNTIL_CALVING],
    'the treatment is recorded with no milk date, held');
  const alsoNotForMilk = dryOff({ id: 't2', date: '2026-10-02', periods: undefined, meatDays: 1, notForMilk: true });
  const both = withdrawalStatus([dryOff(), alsoNotForMilk, calving('2026-11-30')], '2026-12-01', { minutes: MINUTES });
  assert.deepEqual([both.milkHeld, both.milkCause.id], [false, 't2'],
    'a medicine not for milk is not lifted by calving');
});

test('property: dry-cow milk shown clear is past both the calving hours and the minimum days, at a milking', () => {
  const arb = fc.record({ doseDay: fc.integer({ min: 0, max: 400 }), minute: fc.integer({ min: 0, max: 1439 }),
    calvedAfter: fc.integer({ min: 0, max: 120 }), hours: fc.integer({ min: 0, max: 200 }),
    days: fc.integer({ min: 0, max: 90 }) });
  fc.assert(fc.property(arb, ({ doseDay, minute, calvedAfter, hours, days }) => {
    const date = isoFromDayNumber(20000 + doseDay);
    const calved = addDays(date, calvedAfter);
    const time = `${String(Math.floor(minute / 60)).padStart(2, '0')}:${String(minute % 60).padStart(2, '0')}`;
    const record = dryOff({ date, doseTime: time,
      periods: { meat: null, eggs: null, milk: { amount: hours, unit: 'hours', fromCalving: true, atLeastDays: days } },
    });
    const clear = clearTimes(record, MINUTES, [calved]).milk;
    const fromCalving = stampOf(calved, MINUTES_PER_DAY - 1) + hours * 60;
    const fromDose = stampOf(date, minute) + days * MINUTES_PER_DAY;
    const earliest = firstMilkingAtOrAfter(Math.max(fromCalving, fromDose), MINUTES);
    return clear.stamp === earliest.stamp && MINUTES.includes(clear.stamp % MINUTES_PER_DAY);
  }), { numRuns: 2000 });
});

test('a dry-cow label gives the treatment its period, and a treatment counted from the dose is refused', () => {
  const tubes = { id: 'm_dry', name: 'Dry-cow tubes', periods: { cattle: { meat: { amount: 28, unit: 'days' },
    milk: DRY_COW, eggs: null } } };
  assert.deepEqual(treatmentFromMedicine(tubes, 'Cattle').periods.milk, DRY_COW, 'the default when it is given');
  assert.equal(periodText(DRY_COW), '96 hours after calving, at least 58 days after the treatment');
  const problems = (milk) => withdrawalProblems({ medicine: tubes, species: 'Cattle', region: 'great-britain',
    periods: { meat: { amount: 28, unit: 'days' }, milk, eggs: null }, cascade: false });
  const cases = [
    [DRY_COW, [], 'as the label gives it'],
    [{ ...DRY_COW, amount: 120, atLeastDays: 60 }, [], 'longer on both counts'],
    [{ amount: 96, unit: 'hours' }, [/counts the milk of Cattle from calving/], 'the same hours from the dose'],
    [{ ...DRY_COW, atLeastDays: 40 }, [/held at least 58 days after the treatment.*not 40/], 'a shorter minimum'],
    [{ ...DRY_COW, amount: 72 }, [/shorter than the label's 96 hours after calving/], 'fewer hours after calving'],
  ];
  for (const [milk, expected, why] of cases) {
    const found = problems(milk);
    assert.equal(found.length, expected.length, `${why}: ${found}`);
    expected.forEach((pattern, i) => assert.match(found[i], pattern, why));
  }
});
