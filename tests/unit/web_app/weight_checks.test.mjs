// Numbers a scale could give: impossible weights refused, unlikely ones asked about.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { recordWeightChecks, weightCheck } from '../../../resources/web/js/rules/weight_checks.js';

test('a weight is refused when impossible, asked about when unlikely for the age, taken otherwise', () => {
  const calf = { species: 'Cattle', birthDate: '2026-04-01', label: 'calf 12' };
  const cases = [
    // kg, day weighed, refused?, asked?
    [0, '2026-04-01', true, false],
    [-3, '2026-04-10', true, false],
    ['abc', '2026-04-10', true, false],
    [2100, '2026-09-01', true, false],
    [420, '2026-04-01', false, true],
    [42, '2026-04-01', false, false],
    [420, '2026-12-01', false, false],
  ];
  for (const [kg, on, refused, asked] of cases) {
    const check = weightCheck(kg, { ...calf, onIso: on });
    assert.deepEqual([!!check.refusal, !!check.question], [refused, asked], `${kg} kg on ${on}`);
  }
  assert.equal(weightCheck(420, { ...calf, onIso: '2026-04-01' }).question,
    '420 kg for calf 12, newborn, is unlikely: newborn cattle weigh 75 kg or less.');
  assert.deepEqual(weightCheck(5000, { species: 'Alpacas', onIso: '2026-04-01' }), { refusal: null, question: null },
    'a species with no known limits is taken as typed');
});

test('a birth\'s young are checked by their birth weights, as the dam\'s species weighs', () => {
  const ewe = { species: 'Sheep', label: 'ewe 4' };
  const birth = { type: 'birth', date: '2026-03-01',
    litter: [{ birthWeightKg: 4.5 }, { birthWeightKg: 45 }, { birthWeightKg: null }] };
  assert.deepEqual(recordWeightChecks(birth, [ewe]).map((c) => !!c.question), [false, true]);
});
