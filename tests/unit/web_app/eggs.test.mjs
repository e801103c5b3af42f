import { test } from 'node:test';
import assert from 'node:assert/strict';
import { isInWithdrawal, withdrawalStatus, withdrawalWarning } from '../../../resources/web/js/rules/withdrawal.js';
import { statusWords } from '../../../resources/web/js/rules/withdrawal_words.js';
import { formatDate } from '../../../resources/web/js/rules/dates.js';

const dose = (id, date, eggs, meat = null) => ({ id, type: 'treatment', animalId: 'h1', date, doseTime: '08:00',
  deleted: false, periods: { meat, milk: null, eggs } });

test('eggs have their own clear day, counted like meat from the last dose', () => {
  const treatments = [dose('t1', '2027-01-02', { amount: 7, unit: 'days' }),
    dose('t2', '2027-01-05', { amount: 2, unit: 'days' }, { amount: 1, unit: 'days' })];
  const cases = [
    ['2027-01-03', true, '2027-01-09', 't1', 'during the first period'],
    ['2027-01-06', true, '2027-01-09', 't1', 'a shorter later period does not shorten it'],
    ['2027-01-09', false, null, null, 'clear on the clear day itself'],
  ];
  for (const [day, inEggs, clear, cause, why] of cases) {
    const status = withdrawalStatus(treatments, day);
    assert.deepEqual([status.inEggs, status.eggsClear, status.eggsCause && status.eggsCause.id],
      [inEggs, clear, cause], why);
    assert.equal(isInWithdrawal(status), inEggs, `${why}: counted`);
  }
  const status = withdrawalStatus(treatments, '2027-01-05');
  assert.deepEqual(statusWords(status, 2, formatDate), ['meat clear from 6 Jan 2027', 'eggs clear from 9 Jan 2027']);
  assert.equal(withdrawalWarning({ type: 'sale' }, status).eggs, '2027-01-09', 'a sale of hens laying in withdrawal');
  assert.equal(withdrawalWarning({ type: 'death', forMeat: true }, withdrawalStatus(treatments, '2027-01-07')), null,
    'a carcass is meat only');
});

test('a hen laying in withdrawal is counted and listed with her eggs clear day', async () => {
  const { Farm } = await import('../../../resources/web/js/core/farm.js');
  const { createEmptyDocument } = await import('../../../resources/web/js/rules/schema.js');
  const { withdrawalColumns } = await import('../../../resources/web/js/core/lists.js');
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-06', nowIso: () => '2027-01-06T09:00:00Z' });
  const hen = farm.saveAnimal({ managementTag: 'H1', species: 'Hens', sex: 'female' }).animal;
  const eggsColumn = () => withdrawalColumns(farm).find((c) => c.title === 'Eggs clear from');
  assert.equal(eggsColumn(), undefined, 'no eggs column while no hen is withheld');
  farm.addRecords({ type: 'treatment', date: '2027-01-05', doseTime: '08:00', medicine: 'Wormer',
    periods: { meat: { amount: 1, unit: 'days' }, milk: null, eggs: { amount: 7, unit: 'days' } } }, [hen.id]);
  assert.equal(farm.countInWithdrawalNow(), 1);
  assert.equal(eggsColumn().value(hen), '2027-01-12');
});
