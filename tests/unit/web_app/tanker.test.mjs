import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { clearTimes } from '../../../resources/web/js/rules/withdrawal.js';
import { milkFitAt, tankerList } from '../../../resources/web/js/rules/tanker.js';
import { firstMilkingAtOrAfter, nextMilking, stampOf } from '../../../resources/web/js/rules/milkings.js';
import { isoFromDayNumber } from '../../../resources/web/js/rules/dates.js';

const MINUTES = [6 * 60, 16 * 60];
const dose = (id, date, doseTime, milk, fields = {}) => ({ id, type: 'treatment', animalId: id, date, doseTime,
  deleted: false, periods: { meat: null, milk, eggs: null }, ...fields });
const milkingOf = (iso, index) => firstMilkingAtOrAfter(stampOf(iso, MINUTES[index]), MINUTES);

test('the tanker list at a milking keeps out the milk not yet clear', () => {
  const records = {
    daisy: [dose('daisy', '2027-01-08', '16:00', { amount: 84, unit: 'hours' })],
    bella: [dose('bella', '2027-01-01', '06:00', { amount: 2, unit: 'milkings' })],
    rosa: [dose('rosa', '2027-01-10', '06:00', null, { notForMilk: true })],
    mair: [],
  };
  const cows = Object.keys(records).map((id) => ({ id }));
  const at = (iso, index) => tankerList(cows, (id) => records[id], milkingOf(iso, index), MINUTES);
  // 16:00 on 8 Jan plus 84 hours is 04:00 on 12 Jan: the morning milking of 12 Jan is clear.
  const evening11 = at('2027-01-11', 1);
  assert.deepEqual(evening11.out.map((x) => x.animal.id), ['daisy', 'rosa']);
  assert.deepEqual(evening11.in.map((a) => a.id), ['bella', 'mair']);
  assert.equal(evening11.out[0].status.milkClear, '2027-01-12');
  assert.deepEqual(at('2027-01-12', 0).in.map((a) => a.id), ['daisy', 'bella', 'mair'], 'Daisy clear at her milking');
  assert.deepEqual(at('2027-01-09', 0).out.map((x) => x.animal.id), ['daisy'], 'a dose to come does not count yet');
});

test('property: milk shown fit for the tank at a milking is clear by the withdrawal rule at that milking', () => {
  const arb = fc.record({ day: fc.integer({ min: 0, max: 30 }), minute: fc.integer({ min: 0, max: 1439 }),
    amount: fc.integer({ min: 0, max: 200 }), unit: fc.constantFrom('hours', 'days', 'milkings'),
    later: fc.integer({ min: 0, max: 80 }) });
  fc.assert(fc.property(arb, ({ day, minute, amount, unit, later }) => {
    const date = isoFromDayNumber(20450 + day);
    const time = `${String(Math.floor(minute / 60)).padStart(2, '0')}:${String(minute % 60).padStart(2, '0')}`;
    const record = dose('cow', date, time, { amount, unit });
    const clear = clearTimes(record, MINUTES).milk;
    let milking = firstMilkingAtOrAfter(stampOf(date, 0), MINUTES);
    for (let i = 0; i < later; i++) milking = nextMilking(milking, MINUTES);
    const { fit } = milkFitAt([record], milking, { minutes: MINUTES });
    // Before the dose's day it is not yet given; from then on milk is fit exactly from its clear milking.
    return fit === (milking.day < 20450 + day || milking.stamp >= clear.stamp);
  }), { numRuns: 2000 });
});
