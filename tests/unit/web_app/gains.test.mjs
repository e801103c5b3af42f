import { test } from 'node:test';
import assert from 'node:assert/strict';
import { gainBetweenWeighingDays, gainOver, gainsBetweenWeighings, groupGain, groupWeighingDays, parseScaleReadings,
  weighings, weightBands, weightSummary }
  from '../../../resources/web/js/rules/gains.js';
import { ageBander, registerCounts } from '../../../resources/web/js/rules/farm_counts.js';

const w = (id, date, kg, fields = {}) =>
  ({ id, type: 'weight', animalId: 'a1', date, weightKg: kg, deleted: false, createdAt: `${date}T09:00:00Z`,
    ...fields });
const round = (x) => (x === null ? null : Math.round(x * 1000) / 1000);

test('gains between irregular weighings and over a period', () => {
  const list = weighings([w('w3', '2026-04-30', 130), w('w1', '2026-01-01', 40), w('w2', '2026-01-31', 70),
    { type: 'note', date: '2026-02-01', weightKg: 999 }, w('w4', '2026-05-10', 0)]);
  assert.deepEqual(list.map((x) => x.kg), [40, 70, 130], 'oldest first; notes and empty weights are no weighings');
  assert.deepEqual(gainsBetweenWeighings(list).map((g) => [g.days, round(g.kgPerDay)]), [[30, 1], [89, 0.674]]);
  assert.deepEqual(round(gainOver(list).kgPerDay), round(90 / 119));
  assert.equal(round(gainOver(list, { from: '2026-01-15' }).kgPerDay), 0.674,
    'from the first weighing inside the period');
  assert.equal(gainOver(list, { from: '2026-02-01', to: '2026-03-01' }), null, 'no weighing in the period');
  assert.equal(gainOver(list, { to: '2026-01-15' }), null, 'one weighing in the period');
  assert.deepEqual(weightSummary(list), { last: 130, lastDate: '2026-04-30', gain: 60 / 89 });
});

test('one weighing gives a weight and no gain; a birth weight counts as the first', () => {
  const one = weighings([w('w1', '2026-03-01', 52)]);
  assert.deepEqual(weightSummary(one), { last: 52, lastDate: '2026-03-01', gain: null });
  assert.deepEqual(gainsBetweenWeighings(one), []);
  assert.deepEqual(weightSummary(weighings([])), { last: null, lastDate: null, gain: null });
  const withBirth = weighings([w('w1', '2026-03-01', 52)], { date: '2026-01-30', kg: 4, id: 'r_birth' });
  assert.equal(round(weightSummary(withBirth).gain), 1.6);
  assert.equal(withBirth[0].atBirth, true);
});

test('a corrected or deleted weight no longer counts; of two on one day the later-made does', () => {
  const records = [
    w('w1', '2026-01-01', 40),
    w('w2', '2026-01-31', 700, { supersededBy: 'w3' }),
    w('w3', '2026-01-31', 70),
    w('w4', '2026-02-10', 90, { deleted: true }),
    w('w5', '2026-03-02', 75, { createdAt: '2026-03-02T10:00:00Z' }),
    w('w6', '2026-03-02', 76, { createdAt: '2026-03-02T11:00:00Z' }),
  ];
  assert.deepEqual(weighings(records).map((x) => [x.id, x.kg]), [['w1', 40], ['w3', 70], ['w6', 76]]);
});

test('a group\'s gain is the mean of the gains of the animals weighed twice in the period', () => {
  const lists = [
    weighings([w('a', '2026-01-01', 40), w('b', '2026-01-11', 50)]),
    weighings([w('c', '2026-01-01', 40), w('d', '2026-01-11', 45)]),
    weighings([w('e', '2026-01-05', 40)]),
  ];
  assert.deepEqual(groupGain(lists, {}), { animals: 2, kgPerDay: 0.75, min: 0.5, max: 1 });
  assert.deepEqual(groupGain([], {}), { animals: 0, kgPerDay: null, min: null, max: null });
});

test('a group\'s weights in bands, each weight in exactly one', () => {
  const bands = weightBands([402, 415, 398, 450, 0, NaN], 25);
  assert.deepEqual(bands.map((b) => [b.from, b.count]), [[375, 1], [400, 2], [425, 0], [450, 1]]);
  assert.equal(weightBands([]).length, 0);
  const auto = weightBands([10, 20, 30, 95]);
  assert.equal(auto.reduce((s, b) => s + b.count, 0), 4);
});

test('scale readings typed or pasted in order', () => {
  const cases = [
    ['412 398,5 405', [412, 398.5, 405]],
    ['412\n415\r\n398', [412, 415, 398]],
    ['412,415,398', [412, 415, 398]],
    ['412;  415kg ; x', [412, 415, null]],
    ['', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(parseScaleReadings(text), expected, JSON.stringify(text));
});

test('counts by species, sex and age band on the register now', () => {
  const band = ageBander('2026-08-31');
  assert.deepEqual(['2026-03-01', '2026-02-28', '2025-09-01', '2025-08-31', '2024-08-30', '', '2027-01-01'].map(band),
    ['under6m', 'under1y', 'under1y', 'under2y', 'older', 'unknown', 'unknown']);
  const animals = [
    { id: 'a', species: 'Sheep', sex: 'female', status: 'active', birthDate: '2026-05-01' },
    { id: 'b', species: 'sheep ', sex: 'male', status: 'active', birthDate: '2020-05-01' },
    { id: 'c', species: 'Cattle', sex: 'unknown', status: 'active', birthDate: '' },
    { id: 'd', species: 'Cattle', sex: 'female', status: 'sold', birthDate: '' },
  ];
  const counts = registerCounts(animals, '2026-08-31', (id) => id === 'b');
  assert.deepEqual(counts.rows.map((r) => [r.species, r.total, r.sex.female, r.sex.male, r.withdrawal]),
    [['Sheep', 2, 1, 1, 1], ['Cattle', 1, 0, 0, 0]]);
  assert.deepEqual(counts.total.age, { under6m: 1, under1y: 0, under2y: 0, older: 1, unknown: 1 });
});

test('a group\'s weighing days give its mean weight and the gain of the animals weighed on both days', () => {
  const lists = [
    [{ date: '2026-03-01', kg: 4, atBirth: true }, { date: '2026-05-01', kg: 20 }, { date: '2026-05-31', kg: 29 }],
    [{ date: '2026-05-01', kg: 24 }, { date: '2026-05-31', kg: 30 }, { date: '2026-06-30', kg: 36 }],
    [{ date: '2026-05-31', kg: 40 }],
  ];
  const rounded = (g) => g && Math.round(g.kgPerDay * 1000) / 1000;
  assert.deepEqual(groupWeighingDays(lists).map((d) => [d.date, d.animals, d.kg, rounded(d.gain)]), [
    ['2026-05-01', 2, 22, null], ['2026-05-31', 3, 33, 0.25], ['2026-06-30', 1, 36, 0.2]]);
  assert.deepEqual(gainBetweenWeighingDays(lists, '2026-05-01', '2026-06-30'), { animals: 1, kgPerDay: 0.2 });
  assert.deepEqual(gainBetweenWeighingDays(lists, '2026-06-30', '2026-05-01'), { animals: 0, kgPerDay: null },
    'the later day first gives no gain');
});
