// A small mixed farm with a year end inside its records: bought and born animals, a sale of two
// ewes that was a lot of 40 head, a lambing with a stillborn lamb, a death, a departure that the
// register shows without a record, and a medicine cabinet with one bottle past its expiry.
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';

export function fixtureFarm() {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-15', nowIso: () => '2027-01-15T09:00:00Z' });
  const group = (name) => farm.saveListItem('groups', { name }, 'g').item.id;
  const cows = group('Cows');
  const ewes = group('Ewes');
  const add = (fields) => farm.saveAnimal(fields).animal;
  const ewe = (officialTag, birthDate) =>
    add({ officialTag, species: 'Sheep', sex: 'female', birthDate, groupId: ewes });
  const a = {
    bess: add({ officialTag: 'UK 100001 00001', species: 'Cattle', sex: 'female', birthDate: '2020-04-01',
      groupId: cows }),
    blod: add({ officialTag: 'UK 100001 00002', species: 'Cattle', sex: 'female', birthDate: '2024-05-01',
      origin: 'bought', originDate: '2026-03-10', originFrom: 'Tan y Bryn', groupId: cows }),
    hal: add({ officialTag: 'UK 100001 00003', species: 'Cattle', sex: 'male', birthDate: '2019-02-01',
      groupId: cows }),
    old: add({ officialTag: 'UK 100001 00004', species: 'Cattle', sex: 'male', castrated: true, birthDate: '2023-01-10',
      status: 'sold', statusDate: '2026-06-01', statusReason: 'Sold at the mart', onFarm: false }),
    dilys: ewe('UK 0712345 00011', '2022-02-01'),
    eira: ewe('UK 0712345 00012', '2023-02-01'),
    ffion: ewe('UK 0712345 00013', '2023-03-01'),
  };
  const calving = farm.addRecords({ type: 'birth', date: '2026-08-20' }, [a.bess.id],
    [{ officialTag: 'UK 100001 00005', sex: 'male' }]);
  a.calf = calving.offspring[0];
  farm.addRecords({ type: 'sale', date: '2026-12-28', buyer: 'Welshpool market', holding: '98/765/4321',
    documentRef: 'ARAMS 5501', headCount: 40 }, [a.eira.id, a.ffion.id]);
  const lambing = farm.addRecords({ type: 'birth', date: '2027-01-03' }, [a.dilys.id],
    [{ managementTag: 'L1', sex: 'female', groupId: ewes }, { managementTag: 'L2', sex: 'male', stillborn: true }]);
  [a.lamb, a.deadLamb] = lambing.offspring;
  farm.addRecords({ type: 'death', date: '2027-01-05', kind: 'died', cause: 'Bloat' }, [a.hal.id]);
  return { farm, doc: farm.doc, a, groups: { cows, ewes } };
}
