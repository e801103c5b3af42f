// Writes to standard output the document of a small mixed farm, made by the page's own modules
// with dates around today, so that every screen has rows to show: animals in withdrawal, a sale,
// a death, weights, a medicine in the cabinet, places, groups and a batch of lambs.
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { addDays, todayIso } from '../../../resources/web/js/rules/dates.js';

const today = todayIso();
const ago = (days) => addDays(today, -days);
const farm = new Farm(createEmptyDocument(new Date().toISOString()), { today });
farm.updateFarmDetails({ name: 'Hillhead Farm', holdingNumber: '12/345/6789', keeper: 'Ann Hill' });
farm.updateSettings({ setupDone: true, keptSpecies: ['Cattle', 'Sheep'] });
const cows = farm.saveListItem('groups', { name: 'Cows' }, 'g').item.id;
const field = farm.saveListItem('locations', { name: 'Top field' }, 'l').item.id;
const medicine = farm.saveListItem('medicines',
  { name: 'Alamycin LA', meatDays: 28, milkDays: 7, doseUnit: 'ml', route: 'Intramuscular' }, 'm').item;
farm.savePurchase({ medicineId: medicine.id, medicine: medicine.name, supplier: 'Vet shop', batch: 'B1234',
  expiry: addDays(today, 200), quantity: 100, unit: 'ml', date: ago(30) });
const ids = [];
for (let i = 1; i <= 8; i++) {
  ids.push(farm.saveAnimal({
    officialTag: `UK 123450 60000${i}`, electronicTag: i <= 3 ? `82601234567890${i}` : '', managementTag: String(i),
    name: i === 1 ? 'Daisy' : '',
    species: i > 5 ? 'Sheep' : 'Cattle', breed: i > 5 ? 'Texel' : 'Hereford', sex: i % 2 ? 'female' : 'male',
    birthDate: '2022-03-01', groupId: cows, locationId: field,
  }).animal.id);
}
farm.addRecords({ type: 'treatment', date: ago(2), medicine: medicine.name, medicineId: medicine.id, meatDays: 28,
  milkDays: 7, dose: '10', doseUnit: 'ml', batch: 'B1234', route: 'Intramuscular', givenBy: 'Ann Hill',
  reason: 'Lameness' }, ids.slice(0, 2));
farm.addRecords({ type: 'weight', date: ago(40), weightKg: 400 }, ids.slice(0, 3));
farm.addRecords({ type: 'weight', date: ago(10), weightKg: 430 }, ids.slice(0, 3));
farm.addRecords({ type: 'sale', date: ago(5), buyer: 'Welshpool market', holding: '98/765/4321' }, [ids[4]]);
farm.addRecords({ type: 'death', date: ago(3), kind: 'died', cause: 'Bloat' }, [ids[3]]);
farm.saveBatch({ species: 'Sheep', mark: '123456', name: 'Store lambs' });
process.stdout.write(JSON.stringify(farm.doc));
