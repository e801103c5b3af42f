// Eggs on a day: hens kept one by one and poultry batches are listed alike, kept back exactly until
// the eggs clear day the withdrawal rule gives; the batches' withdrawal table gains the eggs.
import { test } from 'node:test';
import fc from './fast_check.mjs';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { clearDates } from '../../../resources/web/js/rules/withdrawal.js';
import { addDays } from '../../../resources/web/js/rules/dates.js';
import { layersOn } from '../../../resources/web/js/ui/egg_view.js';

const TODAY = '2027-01-20';

// A hen, a cockerel, a batch of hens and a batch of lambs, all given one dose of `eggs` on `date`.
function poultryFarm(date, doseTime, eggs) {
  const farm = new Farm(createEmptyDocument(''), { today: TODAY, nowIso: () => `${TODAY}T09:00:00Z` });
  const hen = farm.saveAnimal({ managementTag: 'H1', species: 'Hens', sex: 'female' }).animal;
  const cock = farm.saveAnimal({ managementTag: 'C1', species: 'Hens', sex: 'male' }).animal;
  const treatment = { type: 'treatment', date, doseTime, medicine: 'Wormer',
    periods: { meat: null, milk: null, eggs } };
  farm.addRecords(treatment, [hen.id, cock.id]);
  for (const [species, mark] of [['Poultry', 'Flock A'], ['Sheep', 'UK0 712345']]) {
    const batch = farm.saveBatch({ species, mark }).batch;
    farm.addBatchRecord(batch.id, { type: 'birth', date: '2026-10-01', count: 40 });
    farm.addBatchRecord(batch.id, { ...treatment, count: 40 });
  }
  return { farm, treatment };
}

test('property: a layer\'s eggs are kept back exactly until the rule\'s eggs clear day, hen and batch alike', () => {
  const arb = fc.record({ doseDay: fc.integer({ min: 0, max: 15 }), minute: fc.integer({ min: 0, max: 1439 }),
    amount: fc.integer({ min: 0, max: 240 }), unit: fc.constantFrom('days', 'hours'),
    asked: fc.integer({ min: -2, max: 30 }) });
  fc.assert(fc.property(arb, ({ doseDay, minute, amount, unit, asked }) => {
    const date = addDays('2027-01-01', doseDay);
    const time = `${String(Math.floor(minute / 60)).padStart(2, '0')}:${String(minute % 60).padStart(2, '0')}`;
    const { farm, treatment } = poultryFarm(date, time, { amount, unit });
    const day = addDays(date, asked);
    const clear = clearDates(treatment).eggs;
    const list = layersOn(farm, day);
    const kept = list.out.map((x) => x.layer.label).sort();
    const expected = asked >= 0 && day < clear ? ['Flock A (40 Poultry)', 'H1'] : [];
    return JSON.stringify(kept) === JSON.stringify(expected) && list.out.every((x) => x.status.eggsClear === clear)
      && list.in.length + list.out.length === 2;
  }), { numRuns: 300 });
});
