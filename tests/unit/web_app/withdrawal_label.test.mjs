// Withdrawal as labels state it: per species and food, in days, hours or milkings, ending at the
// farm's milkings; the cascade's legal floors; and documents from before keeping their periods.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { clearTimes, clearDates, withdrawalStatus } from '../../../resources/web/js/rules/withdrawal.js';
import { milkClearWords, recordMilkClear,
  statusMilkClear } from '../../../resources/web/js/rules/withdrawal_words.js';
import { MINUTES_PER_DAY, firstMilkingAtOrAfter, milkingMinutes, nextMilking,
  stampOf } from '../../../resources/web/js/rules/milkings.js';
import { periodHours } from '../../../resources/web/js/rules/withdrawal_periods.js';
import { cascadeFloor } from '../../../resources/web/js/rules/cascade_floors.js';
import { nextDoseFields, withdrawalProblems } from '../../../resources/web/js/rules/treatment_entry.js';
import { treatmentFromMedicine, withClearDates } from '../../../resources/web/js/rules/records.js';
import { migrateDocument } from '../../../resources/web/js/rules/migrations.js';
import { formatDate, isoFromDayNumber } from '../../../resources/web/js/rules/dates.js';
import { Farm } from '../../../resources/web/js/core/farm.js';

const hours = (amount) => ({ amount, unit: 'hours' });
const days = (amount) => ({ amount, unit: 'days' });
const TWICE = milkingMinutes({ milkingTimes: ['06:00', '18:00'] });
const THRICE = milkingMinutes({ milkingTimes: ['05:00', '13:00', '21:00'] });

const treated = (fields) => ({ type: 'treatment', animalId: 'a1', deleted: false, ...fields });

test('real labels: milk clears at the first milking at or after the last dose plus the period', () => {
  const cases = [
    // [why, milkings, dose date, time, milk period, the words]
    ['84 h after the last tube, given at the evening milking', TWICE, '2027-01-04', '18:00', hours(84),
      'milk clear from the morning milking of 8 Jan 2027'],
    ['60 h after a dose after the morning milking', TWICE, '2027-01-04', '07:30', hours(60),
      'milk clear from the morning milking of 7 Jan 2027'],
    ['108 h at three milkings a day', THRICE, '2027-01-04', '05:00', hours(108),
      'milk clear from the evening milking of 8 Jan 2027'],
    ['zero hours: the next milking', TWICE, '2027-01-04', '06:30', hours(0),
      'milk clear from the evening milking of 4 Jan 2027'],
    ['7 milkings: the eighth after the dose', TWICE, '2027-01-04', '18:00', { amount: 7, unit: 'milkings' },
      'milk clear from the evening milking of 8 Jan 2027'],
    ['a label in days counts whole days from the dose time', TWICE, '2027-01-04', '07:00', days(3.5),
      'milk clear from the morning milking of 8 Jan 2027'],
    ['once a day', milkingMinutes({ milkingTimes: ['07:00'] }), '2027-01-04', '07:00', hours(24),
      'milk clear from the milking of 5 Jan 2027'],
  ];
  for (const [why, minutes, date, doseTime, milk, words] of cases) {
    const record = withClearDates(treated({ date, doseTime, periods: { meat: days(0), milk, eggs: null } }), minutes);
    assert.equal(milkClearWords(recordMilkClear(record), formatDate), words, why);
    const status = withdrawalStatus([record], date, { minutes });
    assert.equal(milkClearWords(statusMilkClear(status, minutes.length), formatDate), words, `${why}: status`);
  }
});

test('the issue\'s course: the morning milking of 7 Jan is still in withdrawal, the 8th is clear', () => {
  // Three tubes, at the evening and morning milkings; each dose given is its own treatment.
  const periods = { meat: days(4), milk: hours(84), eggs: null };
  const tubes = [['2027-01-03', '18:00'], ['2027-01-04', '06:00'], ['2027-01-04', '18:00']]
    .map(([date, doseTime], i) => withClearDates(treated({ id: `t${i}`, date, doseTime, periods }), TWICE));
  const status = (on) => withdrawalStatus(tubes, on, { minutes: TWICE });
  assert.equal(status('2027-01-07').inMilk, true, 'the 7th is not clear');
  assert.equal(status('2027-01-07').milkCause.id, 't2', 'from the last tube given');
  assert.equal(status('2027-01-08').inMilk, false, 'every milking of the 8th is clear');
  assert.equal(status('2027-01-07').meatClear, '2027-01-08');
  assert.equal(status('2027-01-04').milkClear, '2027-01-08');
});

test('meat and eggs clear on a day; a period in hours ends at the next midnight', () => {
  const cases = [
    [{ date: '2027-01-04', doseTime: '18:00', periods: { meat: days(28), milk: null, eggs: null } },
      '2027-02-01', null],
    [{ date: '2027-01-04', doseTime: '18:00', periods: { meat: hours(36), milk: null, eggs: days(7) } },
      '2027-01-07', '2027-01-11'],
    [{ date: '2027-01-04', doseTime: '00:00', periods: { meat: hours(48), milk: null, eggs: hours(0) } },
      '2027-01-06', '2027-01-04'],
  ];
  for (const [fields, meat, eggs] of cases) {
    const c = clearDates(treated(fields), TWICE);
    assert.deepEqual([c.meat, c.eggs], [meat, eggs], JSON.stringify(fields.periods));
  }
});

test('a species the label lacks gets no periods; the cascade\'s floors (Great Britain, Northern Ireland)', () => {
  const wormer = { id: 'm1', name: 'Wormer', periods: {
    cattle: { meat: days(14), milk: hours(60), eggs: null }, sheep: { meat: days(20), milk: hours(0), eggs: null } } };
  assert.deepEqual(treatmentFromMedicine(wormer, 'Goats').periods, { meat: null, milk: null, eggs: null });
  assert.deepEqual(treatmentFromMedicine(wormer, 'Cattle').periods, { meat: days(14), milk: hours(60), eggs: null });
  const floor = (product, region = 'great-britain', med = wormer) => cascadeFloor(med, product, region).hours;
  assert.equal(floor('meat'), 30 * 24, '1.5 times the longest meat period in any species');
  assert.equal(floor('milk'), 90, '1.5 times the longest milk period');
  assert.equal(floor('eggs'), 14 * 24, 'not authorised for laying birds: 14 days');
  assert.equal(floor('eggs', 'northern-ireland'), 10 * 24);
  assert.equal(floor('milk', 'great-britain', { periods: { sheep: { meat: days(3), milk: hours(0) } } }), 24,
    'a zero-hour milk label gives at least 1 day');
  assert.equal(floor('meat', 'great-britain', null), 28 * 24, 'a medicine typed in: not authorised, 28 days');

  const ask = (periods, cascade, species = 'Goats') => withdrawalProblems({ medicine: wormer, species, periods, cascade,
    region: 'great-britain' });
  assert.match(ask({ meat: days(30), milk: hours(90) }, false)[0], /gives no withdrawal for meat and offal in Goats/);
  assert.deepEqual(ask({ meat: days(30), milk: hours(90) }, true), []);
  assert.match(ask({ meat: days(29), milk: hours(90) }, true)[0], /at least 30 days: 1\.5 times/);
  assert.match(ask({ meat: days(14), milk: hours(48) }, false, 'Cattle')[0], /shorter than the label's 60 hours/);
  assert.deepEqual(ask({ meat: days(14) }, false, 'Pigs').length, 1, 'pigs give no milk, but the label lacks pigs');
});

test('a document from before keeps its medicines\' periods for every species, and its treatments\' clear dates', () => {
  const doc = {
    schemaVersion: 2, farm: {}, settings: {}, locations: [], groups: [], animals: [
      { id: 'a1', species: 'Pigs', sex: 'female', status: 'active' },
      { id: 'a2', species: 'Cattle', sex: 'female', status: 'active' }],
    medicines: [{ id: 'm1', name: 'Oxytet', meatDays: 28, milkDays: 7 },
      { id: 'm2', name: 'Pig wormer', meatDays: 5, notForMilk: true }],
    records: [{ id: 'r1', type: 'treatment', animalId: 'a2', date: '2026-03-01', medicineId: 'm1', meatDays: 28,
      milkDays: 7, meatClearDate: '2026-03-29', milkClearDate: '2026-03-08', deleted: false }],
    photos: [],
  };
  const { ok, doc: read } = migrateDocument(structuredClone(doc));
  assert.equal(ok, true);
  const [oxytet, wormer] = read.medicines;
  assert.deepEqual([oxytet.meatDays, oxytet.milkDays], [28, 7], 'written fields stay as they were');
  for (const species of ['Cattle', 'Sheep', 'Pigs', 'Llamas']) {
    assert.deepEqual(treatmentFromMedicine(oxytet, species).periods, { meat: days(28), milk: days(7), eggs: null });
  }
  assert.deepEqual(treatmentFromMedicine(wormer, 'Pigs').periods, { meat: days(5), milk: null, eggs: null });
  assert.deepEqual(withdrawalProblems({ medicine: wormer, species: 'Pigs', periods: { meat: days(5) } }), [],
    'a pig wormer needs no milk period');
  const farm = new Farm(read, { today: '2026-03-05', nowIso: () => '2026-03-05T09:00:00Z' });
  const status = farm.withdrawalOf('a2');
  assert.deepEqual([status.meatClear, status.milkClear], ['2026-03-29', '2026-03-08'],
    'the old treatment counts as before');
  assert.equal(milkClearWords(statusMilkClear(status, 2), formatDate),
    'milk clear from the morning milking of 8 Mar 2026');
});

// Properties over random farms: milkings once to three times a day at any times, doses at any
// minute, labels in any unit.
const milkingTimesArb = fc.uniqueArray(fc.integer({ min: 0, max: MINUTES_PER_DAY - 1 }), { minLength: 1, maxLength: 3 })
  .map((m) => m.sort((a, b) => a - b));
const doseArb = fc.record({ day: fc.integer({ min: 20000, max: 22000 }), minute: fc.integer({ min: 0, max: 1439 }) });
const timedPeriodArb = fc.oneof(
  fc.integer({ min: 0, max: 400 }).map(hours),
  fc.integer({ min: 0, max: 60 }).map((n) => days(n / 2)));
const timeOf = (m) => `${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`;
const doseRecord = (dose, milk, extra = {}) => treated({
  date: isoFromDayNumber(dose.day), doseTime: timeOf(dose.minute),
  periods: { meat: days(0), milk, eggs: null }, ...extra,
});

test('property: the clear milking is not before the last dose plus the period, nor a milking interval after', () => {
  fc.assert(fc.property(milkingTimesArb, doseArb, timedPeriodArb, (minutes, dose, milk) => {
    const clear = clearTimes(doseRecord(dose, milk), minutes).milk;
    const due = stampOf(isoFromDayNumber(dose.day), dose.minute) + Math.ceil(periodHours(milk) * 60);
    const before = firstMilkingAtOrAfter(clear.stamp - MINUTES_PER_DAY, minutes);
    let previous = before;
    while (nextMilking(previous, minutes).stamp < clear.stamp) previous = nextMilking(previous, minutes);
    return clear.stamp >= due && previous.stamp < due && minutes.includes(clear.stamp % MINUTES_PER_DAY);
  }), { numRuns: 2000 });
});

test('property: a period in milkings withholds exactly that many milkings after the dose', () => {
  fc.assert(fc.property(milkingTimesArb, doseArb, fc.integer({ min: 0, max: 30 }), (minutes, dose, n) => {
    const stamp = stampOf(isoFromDayNumber(dose.day), dose.minute);
    const clear = clearTimes(doseRecord(dose, { amount: n, unit: 'milkings' }), minutes).milk;
    let withheld = 0;
    for (let m = firstMilkingAtOrAfter(stamp + 1, minutes); m.stamp < clear.stamp; m = nextMilking(m, minutes)) {
      withheld++;
    }
    return withheld === n && clear.stamp > stamp;
  }), { numRuns: 1000 });
});

test('property: a course\'s milk clears from its last dose given', () => {
  const courseDose = fc.record({ day: fc.integer({ min: 0, max: 10 }), minute: fc.integer({ min: 0, max: 1439 }) });
  const courseArb = fc.array(courseDose,
    { minLength: 1, maxLength: 6 });
  fc.assert(fc.property(milkingTimesArb, courseArb, timedPeriodArb, (minutes, doses, milk) => {
    const start = 21000;
    const records = doses.map((d) => doseRecord({ day: start + d.day, minute: d.minute }, milk));
    const last = records.reduce((a, b) => (clearTimes(b, minutes).lastDose > clearTimes(a, minutes).lastDose
      || (b.date === a.date && b.doseTime > a.doseTime) ? b : a));
    const status = withdrawalStatus(records, isoFromDayNumber(start + 10), { minutes });
    const clear = clearTimes(last, minutes).milk;
    const firstToday = firstMilkingAtOrAfter((start + 10) * MINUTES_PER_DAY, minutes);
    if (clear.stamp <= firstToday.stamp) return !status.inMilk;
    return status.milkClearMilking.stamp === clear.stamp;
  }), { numRuns: 1000 });
});

test('property: no stated cascade period below the floor is accepted, and none at or above it refused', () => {
  const labelArb = fc.dictionary(fc.constantFrom('cattle', 'sheep', 'goats', 'pigs', 'poultry'), fc.record({
    meat: fc.option(fc.oneof(fc.integer({ min: 0, max: 60 }).map(days), fc.integer({ min: 0, max: 900 }).map(hours))),
    milk: fc.option(fc.oneof(fc.integer({ min: 0, max: 10 }).map(days), fc.integer({ min: 0, max: 200 }).map(hours),
      fc.integer({ min: 0, max: 14 }).map((n) => ({ amount: n, unit: 'milkings' })))),
    eggs: fc.option(fc.integer({ min: 0, max: 20 }).map(days)),
  }), { minKeys: 1 });
  const stated = fc.oneof(fc.integer({ min: 0, max: 120 }).map(days), fc.integer({ min: 0, max: 2000 }).map(hours));
  fc.assert(fc.property(labelArb, fc.constantFrom('Cattle', 'Goats', 'Poultry', 'Pigs'),
    fc.constantFrom('great-britain', 'northern-ireland'), stated, stated, stated,
    (periods, species, region, meat, milk, eggs) => {
      const medicine = { id: 'm', name: 'M', periods };
      const problems = withdrawalProblems({ medicine, species, periods: { meat, milk, eggs }, cascade: true, region });
      const given = { meat, milk, eggs };
      const below = Object.keys(given).filter((p) => (p === 'milk' ? ['Cattle', 'Goats'] : p === 'eggs' ? ['Poultry']
        : ['Cattle', 'Goats', 'Poultry', 'Pigs']).includes(species))
        .some((p) => periodHours(given[p]) < cascadeFloor(medicine, p, region).hours);
      return below === (problems.length > 0);
    }), { numRuns: 1000 });
});

test('property: meat clears on the first whole day after the period, never within it', () => {
  fc.assert(fc.property(doseArb, fc.integer({ min: 0, max: 2000 }), (dose, h) => {
    const record = treated({ date: isoFromDayNumber(dose.day), doseTime: timeOf(dose.minute),
      periods: { meat: hours(h), milk: null, eggs: null } });
    const start = clearTimes(record, TWICE).meat * MINUTES_PER_DAY;
    const ends = stampOf(isoFromDayNumber(dose.day), dose.minute) + h * 60;
    return start >= ends && start - ends < MINUTES_PER_DAY;
  }), { numRuns: 1000 });
});

test('the next dose of a course opens as the last, on its due day or today, its giver chosen afresh', () => {
  const last = treated({ id: 't1', date: '2027-01-03', doseTime: '18:00', medicineId: 'm1', medicine: 'Tubes',
    dose: '1', doseUnit: 'tube', batch: 'T-118', purchaseId: 'mp1', givenBy: 'A. Vet', cascade: true,
    periods: { meat: days(4), milk: hours(84), eggs: null }, meatClearDate: '2027-01-07', notes: 'left quarter' });
  const next = nextDoseFields(last, '2027-01-04', '2027-01-05');
  assert.deepEqual(next, { medicineId: 'm1', medicine: 'Tubes', dose: '1', doseUnit: 'tube', batch: 'T-118',
    purchaseId: 'mp1', cascade: true, periods: last.periods, doseTime: '18:00', date: '2027-01-04' });
  assert.equal(nextDoseFields(last, '2027-01-09', '2027-01-05').date, '2027-01-05', 'never a day ahead');
});
