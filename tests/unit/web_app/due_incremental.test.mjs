// The due items a change works out again for the animals it touched are the items the whole farm
// gives when worked out afresh, whatever the run of changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { dueOf } from '../../../resources/web/js/core/farm_due.js';
import { dueItems } from '../../../resources/web/js/rules/due.js';
import { addDays } from '../../../resources/web/js/rules/dates.js';
import { fixtureFarm } from './fixture_farm.mjs';

const TODAY = '2027-01-15';
const dayAround = fc.integer({ min: -120, max: 30 }).map((n) => addDays(TODAY, n));
const pick = fc.nat();
const chosen = (list, n) => (list.length ? list[n % list.length] : null);

const liveAnimals = (farm) => farm.doc.animals.filter((a) => a.onFarm !== false);
const liveRecords = (farm) => farm.doc.records.filter((r) => !r.deleted);

// Each change as a farmer makes it through `Farm`; one that the farm refuses changes nothing.
const changes = [
  fc.record({ n: pick, date: dayAround, type: fc.constantFrom('treatment', 'vaccination', 'breeding', 'weight'),
    course: fc.boolean(), meatDays: fc.integer({ min: 0, max: 40 }), kg: fc.integer({ min: 0, max: 600 }) })
    .map((c) => (farm, world) => {
      const animal = chosen(liveAnimals(farm), c.n);
      if (!animal) return;
      const medicine = c.course ? world.course : world.plain;
      farm.addRecords({ type: c.type, date: c.date, medicineId: medicine, medicine: 'Drench', meatDays: c.meatDays,
        milkDays: c.meatDays ? c.meatDays + 2 : 0, weightKg: c.kg, purchaseId: c.course ? world.purchase : '',
        quantity: 1 }, [animal.id]);
    }),
  fc.record({ n: pick, date: dayAround, meatDays: fc.integer({ min: 0, max: 40 }) }).map((c) => (farm) => {
    const record = chosen(liveRecords(farm), c.n);
    if (record) farm.updateRecord(record.id, { date: c.date, meatDays: c.meatDays });
  }),
  pick.map((n) => (farm) => {
    const record = chosen(liveRecords(farm), n);
    if (record) farm.deleteRecord(record.id);
  }),
  fc.record({ n: pick, birthDate: dayAround, untag: fc.boolean() }).map((c) => (farm) => {
    const animal = chosen(liveAnimals(farm), c.n);
    if (animal) farm.saveAnimal({ ...animal, birthDate: c.birthDate, ...(c.untag ? { officialTag: '' } : {}) });
  }),
  fc.record({ date: dayAround, sex: fc.constantFrom('female', 'male') }).map((c) => (farm) => {
    const dam = liveAnimals(farm).find((a) => a.sex === 'female');
    if (dam) farm.addRecords({ type: 'birth', date: c.date }, [dam.id], [{ managementTag: `Y${c.date}`, sex: c.sex }]);
  }),
  fc.record({ n: pick, state: fc.constantFrom('done', 'dismissed', 'open') }).map((c) => (farm) => {
    const item = chosen(dueItems(farm.doc, farm.today), c.n);
    if (item) farm.markDue([item], c.state);
  }),
  fc.record({ expiry: dayAround }).map((c) => (farm, world) => {
    farm.savePurchase({ id: world.purchase, expiry: c.expiry });
  }),
  fc.integer({ min: 0, max: 30 }).map((days) => (farm) => farm.updateSettings({ dueAheadDays: days })),
  fc.constantFrom('Ffion Lloyd', 'Gwyn Evans').map((keeper) => (farm) => farm.updateFarmDetails({ keeper })),
  fc.integer({ min: 0, max: 3 }).map((n) => (farm) => farm.setToday(addDays(TODAY, n))),
];

function farmWithCabinet() {
  const { farm } = fixtureFarm();
  const saved = (fields) => farm.saveListItem('medicines', fields, 'm').item.id;
  const course = saved({ name: 'Clostridial', courseDoses: 2, courseIntervalDays: 28, boosterAfterDays: 60 });
  const plain = saved({ name: 'Drench', meatDays: 14 });
  const purchase = farm.savePurchase({ medicineId: course, medicine: 'Clostridial', batch: 'B7', expiry: '2027-01-20',
    quantity: 10, unit: 'ml', date: '2026-10-01' }).purchase.id;
  return { farm, world: { course, plain, purchase } };
}

test('due items worked out for what each change touched equal the whole farm worked out afresh', () => {
  fc.assert(fc.property(fc.array(fc.oneof(...changes), { minLength: 1, maxLength: 12 }), (run) => {
    const { farm, world } = farmWithCabinet();
    dueOf(farm);
    for (const change of run) {
      change(farm, world);
      assert.deepEqual(dueOf(farm), dueItems(farm.doc, farm.today));
    }
  }), { numRuns: 150 });
});
