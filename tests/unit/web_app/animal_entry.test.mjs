// What an animal needs before it joins the register, as the animal form reads its fields.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { animalEntryProblems, CARRIED_FIELDS } from '../../../resources/web/js/rules/animal_entry.js';

const TODAY = '2026-05-10';
const ewe = { officialTag: 'UK0 123456 00001', species: 'Sheep', birthDate: '2025-03-01' };

test('an animal with a tag or a name, a species and a birth date not after today has no problem', () => {
  const fine = [
    ewe, { ...ewe, birthDate: TODAY }, { ...ewe, birthDate: '' },
    { managementTag: 'Y12', species: 'Sheep' }, { electronicTag: '826012345600013', species: 'Goats' },
    { name: 'Bess', species: 'Cattle' },
  ];
  for (const fields of fine) assert.deepEqual(animalEntryProblems(fields, TODAY), [], JSON.stringify(fields));
});

test('each missing or wrong field is told, in the order the form shows them', () => {
  const cases = [
    [{ species: 'Sheep' }, [/at least one tag or a name/]],
    [{ ...ewe, species: '' }, [/which species/]],
    [{ ...ewe, birthDate: '2026-05-11' }, [/birth date is in the future/]],
    [{ birthDate: '2027-01-01' }, [/at least one tag or a name/, /which species/, /birth date is in the future/]],
    [{ ...ewe, officialTag: 'UK0 123456 00001, UK0 123456 00002' }, [/official tag holds more than one tag/]],
    [{ electronicTag: '826012345600013 826012345600014', managementTag: 'Y1', species: 'Sheep' },
      [/electronic tag holds more than one tag/]],
    [{ managementTag: 'Y1, Y2', species: 'Sheep' }, [/management tag holds more than one tag/]],
  ];
  for (const [fields, expected] of cases) {
    const problems = animalEntryProblems(fields, TODAY);
    assert.equal(problems.length, expected.length, JSON.stringify(problems));
    expected.forEach((pattern, index) => assert.match(problems[index], pattern));
  }
});

test('"Save and add another" carries what a batch shares, never what is the animal\'s own', () => {
  const shared = ['species', 'breed', 'sex', 'birthDate', 'origin', 'originDate', 'originFrom', 'groupId',
    'locationId'];
  for (const field of shared) assert.ok(CARRIED_FIELDS.includes(field), field);
  for (const field of ['officialTag', 'electronicTag', 'managementTag', 'name']) {
    assert.ok(!CARRIED_FIELDS.includes(field), `${field} is the animal's own`);
  }
});
