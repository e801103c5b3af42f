// Milk held by a medicine not for animals producing milk for people clears only when the farmer
// records the vet's direction: a fact of its own, the latest made counting, one entered in error
// holding the milk again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { withdrawalStatus } from '../../../resources/web/js/rules/withdrawal.js';
import { milkFitAt } from '../../../resources/web/js/rules/tanker.js';
import { treatmentClearWords } from '../../../resources/web/js/rules/withdrawal_words.js';
import { recordSummary } from '../../../resources/web/js/rules/records.js';
import { firstMilkingAtOrAfter, nextMilking, stampOf, timeText } from '../../../resources/web/js/rules/milkings.js';
import { formatDate, isoFromDayNumber } from '../../../resources/web/js/rules/dates.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { dueItems } from '../../../resources/web/js/rules/due.js';
import { releaseProblems } from '../../../resources/web/js/rules/milk_release.js';
import { fixtureFarm } from './fixture_farm.mjs';

const MINUTES = [6 * 60, 16 * 60];
const pourOn = (fields = {}) => ({ id: 't1', type: 'treatment', animalId: 'a1', date: '2027-01-01', doseTime: '10:00',
  medicine: 'Pour-on', notForMilk: true, deleted: false,
  periods: { meat: { amount: 28, unit: 'days' }, milk: null, eggs: null }, ...fields });
const release = (id, clearDate, clearTime, fields = {}) => ({ id, type: 'milkRelease', animalId: 'a1',
  treatmentId: 't1', date: '2027-01-03', clearDate, clearTime,
  clearMilking: clearTime === '06:00' ? 'morning' : 'evening', vet: 'Ann Vet', deleted: false,
  // A longer id is made later: the order the directions were recorded in.
  createdAt: `2027-01-03T0${id.length}:00:00Z`, ...fields });

test('milk not for people is held until the vet\'s direction, then clears at its milking', () => {
  const on = (records, day) => {
    const s = withdrawalStatus(records, day, { minutes: MINUTES });
    return [s.inMilk, s.milkBarred, s.milkClear, s.milkClearMilking && s.milkClearMilking.index];
  };
  const cases = [
    [[pourOn()], '2027-03-01', [true, true, null, null], 'no direction: held, with no date, long after'],
    [[pourOn(), release('r1', '2027-01-08', '06:00')], '2027-01-05', [true, false, '2027-01-08', 0],
      'the direction gives the clear milking'],
    [[pourOn(), release('r1', '2027-01-08', '06:00')], '2027-01-08', [false, false, null, null],
      'clear on its day when it names the first milking'],
    [[pourOn(), release('r1', '2027-01-08', '16:00')], '2027-01-08', [true, false, '2027-01-08', 1],
      'named the evening milking: that day is not all clear'],
    [[pourOn(), release('r1', '2027-01-08', '06:00'), release('r22', '2027-01-12', '16:00')], '2027-01-09',
      [true, false, '2027-01-12', 1], 'a later direction replaces the first'],
    [[pourOn(), release('r22', '2027-01-12', '16:00'), release('r1', '2027-01-08', '06:00')], '2027-01-09',
      [true, false, '2027-01-12', 1], 'the direction made later counts, wherever it stands in the list'],
    [[pourOn(), release('r2', '2027-01-12', '16:00'), release('r1', '2027-01-08', '06:00', { createdAt: null })],
      '2027-01-09', [true, false, '2027-01-12', 1], 'one made at a known time counts over one of no time'],
    // Made in the same second (on two computers): the ids decide, so every computer counts the same one.
    [[pourOn(), release('ra', '2027-01-08', '06:00'), release('rb', '2027-01-12', '06:00')], '2027-01-09',
      [true, false, '2027-01-12', 0], 'made in the same second, listed in id order'],
    [[pourOn(), release('rb', '2027-01-12', '06:00'), release('ra', '2027-01-08', '06:00')], '2027-01-09',
      [true, false, '2027-01-12', 0], 'made in the same second, listed the other way'],
    [[pourOn(), release('r1', '2027-01-08', 'noon')], '2027-01-09', [true, true, null, null],
      'a direction with no milking of the day releases nothing'],
    [[pourOn(), release('r1', '2027-01-08', '06:00', { deleted: true })], '2027-01-09', [true, true, null, null],
      'a direction entered in error holds the milk again'],
    [[pourOn(), release('r1', '2027-01-08', '06:00', { treatmentId: 't9' })], '2027-01-09', [true, true, null, null],
      'a direction for another treatment releases nothing'],
    [[pourOn(), release('r1', '2027-01-08', '06:00'), pourOn({ id: 't2', date: '2027-01-04' })], '2027-01-09',
      [true, true, null, null], 'a second dose of it still waits for its own direction'],
    [[pourOn(), release('r1', '2026-12-20', '06:00')], '2027-01-01', [true, false, '2027-01-01', 1],
      'a direction dated before the dose clears no milk before the dose\'s next milking'],
    [[pourOn({ doseTime: '16:00' }), release('r1', '2026-12-20', '06:00')], '2027-01-01',
      [true, false, '2027-01-02', 0], 'a dose at the evening milking: that milking came before it, the next is after'],
  ];
  for (const [records, day, expected, why] of cases) assert.deepEqual(on(records, day), expected, why);
});

test('property: milk is fit for the tank exactly from the directed milking, and never without one', () => {
  const arb = fc.record({ doseMinute: fc.integer({ min: 0, max: 1439 }), released: fc.boolean(), inError: fc.boolean(),
    clearDay: fc.integer({ min: -2, max: 8 }), clearIndex: fc.integer({ min: 0, max: 1 }),
    later: fc.integer({ min: 0, max: 20 }) });
  const doseDay = 20820;
  fc.assert(fc.property(arb, ({ doseMinute, released, inError, clearDay, clearIndex, later }) => {
    const treatment = pourOn({ date: isoFromDayNumber(doseDay), doseTime: timeText(doseMinute) });
    const direction = release('r1', isoFromDayNumber(doseDay + clearDay), timeText(MINUTES[clearIndex]),
      { deleted: inError });
    const records = released ? [treatment, direction] : [treatment];
    let milking = firstMilkingAtOrAfter(stampOf(treatment.date, 0), MINUTES);
    for (let i = 0; i < later; i++) milking = nextMilking(milking, MINUTES);
    const { fit } = milkFitAt(records, milking, { minutes: MINUTES });
    const afterDose = firstMilkingAtOrAfter(stampOf(treatment.date, doseMinute) + 1, MINUTES).stamp;
    const from = Math.max(stampOf(direction.clearDate, MINUTES[clearIndex]), afterDose);
    return fit === (released && !inError && milking.stamp >= from);
  }), { numRuns: 2000 });
});

test('the treatment and the direction say when the milk clears, and who said so', () => {
  const direction = release('r1', '2027-01-08', '06:00');
  assert.equal(treatmentClearWords(pourOn({ meatClearDate: '2027-01-29' }), formatDate, { release: direction }),
    'meat clear from 29 Jan 2027 · milk clear from the morning milking of 8 Jan 2027, as Ann Vet directed');
  assert.equal(treatmentClearWords(pourOn(), formatDate), 'milk held until the vet says it is clear');
  assert.equal(recordSummary(direction, { treatment: 'Pour-on of 1 Jan 2027' }),
    'for Pour-on of 1 Jan 2027 · milk clear from the morning milking of 8 Jan 2027, as Ann Vet directed');
});

test('the farm records a direction as a fact on the animal, checked, and kept in the document', () => {
  const { farm, a } = fixtureFarm();
  const given = (fields) => farm.addRecords({ type: 'treatment', date: '2027-01-10', doseTime: '10:00',
    medicine: 'Pour-on', periods: { meat: { amount: 28, unit: 'days' }, milk: null, eggs: null }, ...fields },
  [a.bess.id]).records[0];
  const held = given({ notForMilk: true });
  const ok = { clearDate: '2027-01-20', clearTime: '06:00', clearMilking: 'morning', vet: ' Ann Vet ' };
  const refusals = [
    [given({ notForMilk: false }).id, ok, /Only milk held by a medicine not for/],
    [held.id, { ...ok, vet: '  ' }, /Give the vet/],
    [held.id, { ...ok, clearDate: '' }, /Give the day the vet says/],
    [held.id, { ...ok, clearDate: '2027-01-09' }, /cannot be clear before the day of the dose/],
    [held.id, { ...ok, clearTime: '' }, /Choose the milking/],
    ['r_gone', ok, /no longer in the farm/],
  ];
  for (const [id, fields, why] of refusals) {
    const result = farm.recordMilkRelease(id, fields);
    assert.equal(result.ok, false, String(why));
    assert.match(result.errors.join(' '), why);
  }
  assert.equal(farm.withdrawalOf(a.bess.id).milkBarred, true);
  assert.deepEqual(releaseProblems({ ...ok, clearDate: '2027-01-10' }, held, { lastDose: '2027-01-10' }), [],
    'clear from a milking of the dose\'s own day');
  const { record } = farm.recordMilkRelease(held.id, ok);
  assert.deepEqual([record.type, record.animalId, record.treatmentId, record.date, record.vet],
    ['milkRelease', a.bess.id, held.id, '2027-01-15', 'Ann Vet']);
  assert.equal(farm.milkReleaseOf(held), record);
  assert.equal(farm.withdrawalOf(a.bess.id).milkClear, '2027-01-20', 'the badge and lists count from it');
  assert.equal(documentError(JSON.parse(JSON.stringify(farm.doc))), null, 'the schema knows the record');

  const milkDue = () => dueItems(farm.doc, farm.today).filter((i) => i.kind === 'milk-clear')
    .map((i) => [i.animalId, i.date, i.milking]);
  assert.deepEqual(milkDue(), [[a.bess.id, '2027-01-20', 'morning']], 'Today says when her milk clears');

  farm.deleteRecord(record.id);
  assert.equal(farm.withdrawalOf(a.bess.id).milkBarred, true, 'entered in error: held again');
  assert.deepEqual(milkDue(), [], 'and no day for it');
  const broken = JSON.parse(JSON.stringify(farm.doc));
  broken.records.find((r) => r.id === record.id).treatmentId = 'r_nothing';
  assert.match(documentError(broken), /treatmentId names no treatment of the farm/);
});
