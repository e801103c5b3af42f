// Runs of changes as a farmer makes them through `Farm`, on the fixture farm with a medicine
// cabinet, for the property tests of what is kept worked out from the farm (due items, Today's
// figures): what a kept copy brings up to date from a run must equal the whole farm read afresh.
import fc from './fast_check.mjs';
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
export const changes = [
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
  // The record just made, entered in error: the farmer's usual correction.
  fc.constant((farm) => {
    const record = liveRecords(farm).at(-1);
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
  fc.record({ species: fc.constantFrom('Sheep', 'sheep', 'Pigs', ' Cattle'), sex: fc.constantFrom('female', 'male'),
    birthDate: dayAround, n: pick }).map((c) => (farm) => {
    farm.saveAnimal({ managementTag: `N${c.n % 1000}`, species: c.species, sex: c.sex, birthDate: c.birthDate });
  }),
  fc.record({ date: dayAround, bornAlive: fc.integer({ min: 1, max: 14 }) }).map((c) => (farm) => {
    const sow = liveAnimals(farm).find((a) => a.species === 'Pigs' && a.sex === 'female') ||
      farm.saveAnimal({ managementTag: 'Sow 1', species: 'Pigs', sex: 'female', birthDate: '2024-01-01' }).animal;
    farm.addRecords({ type: 'birth', date: c.date, bornAlive: c.bornAlive }, [sow.id], []);
  }),
  fc.record({ n: pick, date: dayAround }).map((c) => (farm) => {
    const animal = chosen(liveAnimals(farm), c.n);
    if (animal) farm.addRecords({ type: 'sale', date: c.date, buyer: 'Mart' }, [animal.id]);
  }),
  fc.record({ n: pick, inError: fc.boolean() }).map((c) => (farm) => {
    const animal = chosen(farm.doc.animals, c.n);
    if (animal) farm.markEnteredInError(animal.id, c.inError);
  }),
  fc.constant((farm) => {
    const last = farm.stream.at(-1);
    if (last) farm.undoChange(last.seq);
  }),
  fc.integer({ min: 0, max: 30 }).map((days) => (farm) => farm.updateSettings({ dueAheadDays: days })),
  fc.constantFrom('Ffion Lloyd', 'Gwyn Evans').map((keeper) => (farm) => farm.updateFarmDetails({ keeper })),
  fc.integer({ min: 0, max: 3 }).map((n) => (farm) => farm.setToday(addDays(TODAY, n))),
];

export function farmWithCabinet() {
  const { farm } = fixtureFarm();
  const saved = (fields) => farm.saveListItem('medicines', fields, 'm').item.id;
  const course = saved({ name: 'Clostridial', courseDoses: 2, courseIntervalDays: 28, boosterAfterDays: 60 });
  const plain = saved({ name: 'Drench', meatDays: 14 });
  const purchase = farm.savePurchase({ medicineId: course, medicine: 'Clostridial', batch: 'B7', expiry: '2027-01-20',
    quantity: 10, unit: 'ml', date: '2026-10-01' }).purchase.id;
  return { farm, world: { course, plain, purchase } };
}

