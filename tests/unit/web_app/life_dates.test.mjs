// Dates that fit the life: records, arrivals, births and cabinet doses refused at entry when they
// fall outside the animal's life, with both dates named.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc, { RUNS } from './fast_check.mjs';
import { SPAN, buildFarm, day, farmModel, modelEvents, modelPresence } from './random_farm.mjs';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { recordDateProblems, recordsOutsideLife } from '../../../resources/web/js/rules/life_dates.js';
import { lifeOf } from '../../../resources/web/js/rules/life.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';

const RECORDS = {
  treatment: { type: 'treatment', medicine: 'Oxytet', meatDays: 28, milkDays: 7 },
  weight: { type: 'weight', weightKg: 40 },
  note: { type: 'note', notes: 'Lame' },
  sale: { type: 'sale', buyer: 'Mart' },
  death: { type: 'death', kind: 'died' },
  off: { type: 'movement', direction: 'off', holding: '12/345/6789' },
  on: { type: 'movement', direction: 'on', holding: '12/345/6789' },
};

// Whether the model's animal could have a record of `kind` on day n: not before its birth, and on
// a day it was on the holding, came or went, or one the records cannot place. A move on is an
// arrival and fits any day after the birth.
function fits(m, n, kind) {
  const birth = m.start === 'born' ? m.days[0] : m.start === 'unknown' ? null : -200;
  if (birth !== null && n < birth) return false;
  if (kind === 'on' || modelPresence(m, n) !== false) return true;
  return modelEvents(m).some(([d]) => d === n);
}

test('property: no record outside a life is accepted, and every record inside one is', () => {
  const pick = fc.record({ which: fc.nat(), n: fc.integer({ min: -250, max: SPAN }),
    kind: fc.constantFrom(...Object.keys(RECORDS)) });
  fc.assert(fc.property(farmModel, pick, (models, { which, n, kind }) => {
    const { farm, ids } = buildFarm(models);
    const i = which % models.length;
    const before = farm.doc.records.length;
    const result = farm.addRecords({ ...RECORDS[kind], date: day(n) }, [ids[i]]);
    assert.equal(result.ok, fits(models[i], n, kind), result.ok ? 'accepted' : result.errors.join(' '));
    if (!result.ok) assert.equal(farm.doc.records.length, before, 'nothing is added');
  }), RUNS);
});

// Records taken as they come (from another computer, say), on any day, against each one's life
// as the others give it, worked out record by record.
test('property: the records outside a life are those that do not fit the life the others give', () => {
  const stray = fc.array(fc.record({ which: fc.nat(), n: fc.integer({ min: -250, max: SPAN }),
    kind: fc.constantFrom(...Object.keys(RECORDS)), deleted: fc.boolean() }), { maxLength: 8 });
  fc.assert(fc.property(farmModel, stray, (models, strays) => {
    const { farm, ids } = buildFarm(models);
    const stray = ({ which, n, kind, deleted }, k) => ({ ...RECORDS[kind], id: `r_stray${k}`,
      animalId: ids[which % ids.length], date: day(n), deleted, createdAt: `${day(n)}T09:00:00Z` });
    const records = [...farm.doc.records, ...strays.map(stray)];
    for (const animal of farm.doc.animals) {
      const own = records.filter((r) => r.animalId === animal.id);
      const oneByOne = own.filter((record) => !record.deleted && recordDateProblems(record, animal,
        lifeOf(animal, own.map((r) => (r === record ? { ...r, deleted: true } : r)))).length);
      assert.deepEqual(recordsOutsideLife(animal, own).map(({ record }) => record.id), oneByOne.map((r) => r.id));
    }
  }), RUNS);
});

function smallFarm() {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-10', nowIso: () => '2027-01-10T09:00:00Z' });
  const add = (fields) => farm.saveAnimal({ species: 'Goats', ...fields });
  const nanny = add({ managementTag: 'N1', birthDate: '2024-03-01' }).animal;
  const kid = add({ managementTag: 'K1', birthDate: '2026-04-01', origin: 'bought', originDate: '2026-05-01' }).animal;
  return { farm, add, nanny, kid };
}

test('records outside the life are refused naming both dates', () => {
  const { farm, kid } = smallFarm();
  farm.addRecords({ type: 'sale', date: '2026-11-01', buyer: 'Mart' }, [kid.id]);
  const cases = [
    [{ type: 'weight', weightKg: 30, date: '2025-04-01' }, 'The date 1 Apr 2025 is before K1 was born (1 Apr 2026).'],
    [{ type: 'treatment', medicine: 'Wormer', date: '2026-04-20' },
      'The date 20 Apr 2026 is before K1 arrived (1 May 2026).'],
    [{ type: 'note', notes: 'x', date: '2026-12-01' }, 'The date 1 Dec 2026 is after K1 was sold (1 Nov 2026).'],
  ];
  for (const [fields, message] of cases) assert.deepEqual(farm.addRecords(fields, [kid.id]).errors, [message]);
  assert.equal(farm.addRecords({ type: 'weight', weightKg: 30, date: '2026-11-01' }, [kid.id]).ok, true,
    'weighed on the day of its sale');
  const [weight] = farm.recordsOf(kid.id).filter((r) => r.type === 'weight');
  assert.deepEqual(farm.updateRecord(weight.id, { date: '2026-03-01' }).errors,
    ['The date 1 Mar 2026 is before K1 was born (1 Apr 2026).'], 'a correction is checked too');
});

test('an arrival before the birth, a birth before the dam\'s, a dose before its batch was bought', () => {
  const { farm, add, nanny, kid } = smallFarm();
  assert.deepEqual(add({ managementTag: 'K2', birthDate: '2026-06-01', origin: 'bought', originDate: '2026-05-01' })
    .errors, ['The arrival date 1 May 2026 is before the birth date 1 Jun 2026.'],
    'what "Save and add another" carries over is checked as if typed');
  assert.deepEqual(add({ managementTag: 'K3', birthDate: '2024-01-01', damId: nanny.id }).errors,
    ['The birth date 1 Jan 2024 is not after the birth of its dam N1 (1 Mar 2024).']);
  farm.addRecords({ type: 'weight', weightKg: 20, date: '2026-06-01' }, [kid.id]);
  assert.deepEqual(farm.saveAnimal({ id: kid.id, birthDate: '2026-07-01', originDate: '2026-07-01' }).errors,
    ['The birth date 1 Jul 2026 is after the animal\'s weight record of 1 Jun 2026.']);
  const purchase = farm.savePurchase({ medicine: 'Cydectin', batch: 'B12', date: '2026-09-01', quantity: 500 })
    .purchase;
  assert.deepEqual(farm.addRecords({ type: 'treatment', medicine: 'Cydectin', purchaseId: purchase.id,
    date: '2026-08-15' }, [nanny.id]).errors, ['The dose on 15 Aug 2026 is before batch B12 of Cydectin was bought ' +
    '(1 Sep 2026).']);
});

test('records from another computer are not refused: those outside the life are listed with why', () => {
  const { farm, kid } = smallFarm();
  farm.addRecords({ type: 'sale', date: '2026-11-01', buyer: 'Mart' }, [kid.id]);
  farm.addRecords({ type: 'weight', weightKg: 30, date: '2026-10-01' }, [kid.id]);
  // As a merge would bring it: written straight into the document, past the checks.
  farm.doc.records.push({ id: 'r_late', type: 'weight', weightKg: 31, animalId: kid.id, date: '2026-12-01' });
  const merged = new Farm(farm.doc, { today: '2027-01-10' });
  const conflicts = recordsOutsideLife(kid, merged.recordsByAnimal.get(kid.id));
  assert.deepEqual(conflicts.map((c) => [c.record.id, c.problem]),
    [['r_late', 'The date 1 Dec 2026 is after K1 was sold (1 Nov 2026).']]);
});
