// Bringing a farmer's sheet in: reading any CSV, guessing the columns, checking every row, and
// the import as one change that a register exported as CSV survives unchanged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { registerColumns } from '../../../resources/web/js/core/lists.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { toCsv } from '../../../resources/web/js/rules/csv.js';
import { readSpreadsheet } from '../../../resources/web/js/rules/import_read.js';
import { findHeadingRow, guessColumns } from '../../../resources/web/js/rules/import_columns.js';
import { guessDateOrder, readCellDate } from '../../../resources/web/js/rules/import_dates.js';
import {
  ARRIVAL_NOT_GIVEN, ORIGIN_NOT_GIVEN, importChange, planAnimals, proposeAnimals,
} from '../../../resources/web/js/rules/import_animals.js';
import { movementReport } from '../../../resources/web/js/rules/reports.js';
import { proposeTreatments, treatmentChange } from '../../../resources/web/js/rules/import_treatments.js';

const TODAY = '2026-03-10';
const NOW = '2026-03-10T09:00:00Z';
const empty = () => ({ animals: [], groups: [], locations: [], species: [] });
const utf8 = (text) => new TextEncoder().encode(text);
// The farmer's answer for rows that say nothing of their origin, as the screen asks it.
const propose = (csv, register = empty(), options = {}) =>
  proposeAnimals(utf8(csv), 'herd.csv', register, { today: TODAY, defaultOrigin: 'born', ...options });
const newFarm = () => new Farm(createEmptyDocument(NOW), { today: TODAY, nowIso: () => NOW });
const registerOf = (farm) => ({ ...farm.doc, species: farm.doc.settings.species });

test('headings farmers write are read as the fields they mean; unknown ones by their values', () => {
  const headings = ['Ear tag', 'Tag no', 'DOB', "Dam's tag", 'Breed', 'M/F', 'EID', 'Mgmt no.', 'Date of birth',
    'Paddock', 'Scribbles', ''];
  const rows = [['UK 123450 600001', '', '14/03/2019', '', 'Lim', 'F', '826012345600001', '12', '', 'Top', 'x',
    'male']];
  assert.deepEqual(guessColumns(headings, rows),
    ['officialTag', '', 'birthDate', 'dam', 'breed', 'sex', 'electronicTag', 'managementTag', '', 'location', '', '']);
  // No headings that mean anything: the values tell a tag, an electronic number, a sex and a date.
  assert.deepEqual(guessColumns(['a', 'b', 'c', 'd'],
    [['uk123450600001', '826 012345600001', 'ewe', '2019-03-14'],
    ['UK0 123456 00001', '826012345600002', 'ram', '14/3/2019']]),
    ['officialTag', 'electronicTag', 'sex', 'birthDate']);
});

test('title rows and blank lines above the headings are skipped', () => {
  const rows = [['Smith Farm herd register'], ['Printed 2024', ''], ['', ''], ['Tag', 'Name', 'Sex'],
    ['UK 123450 600001', 'Bess', 'F']];
  assert.equal(findHeadingRow(rows), 3);
});

test('each date form, serial numbers and the day or month first', () => {
  const cases = [
    ['14/03/2019', 'dmy', '2019-03-14'], ['03/14/2019', 'mdy', '2019-03-14'], ['2019-03-14', 'mdy', '2019-03-14'],
    ['14 Mar 2019', 'dmy', '2019-03-14'], ['14.3.19', 'dmy', '2019-03-14'], [43538, 'dmy', '2019-03-14'],
    ['43538', 'mdy', '2019-03-14'], [43538.75, 'dmy', '2019-03-14'], ['', 'dmy', ''],
  ];
  for (const [value, order, iso] of cases) assert.deepEqual(readCellDate(value, { order, today: TODAY }),
    { ok: true, iso }, `${value} ${order}`);
  assert.equal(readCellDate(42076, { order: 'dmy', today: TODAY, dateBase: 1462 }).iso, '2019-03-14',
    'a workbook counting from 1904');
  for (const bad of ['31/02/2020', 'soon', 12]) assert.equal(readCellDate(bad, { order: 'dmy', today: TODAY }).ok,
    false, String(bad));
  assert.equal(guessDateOrder(['01/02/2019', '25/12/2019'], 'mdy'), 'dmy');
  assert.equal(guessDateOrder(['01/02/2019', '12/25/2019'], 'dmy'), 'mdy');
  assert.equal(guessDateOrder(['01/02/2019', 43538], 'mdy'), 'mdy', 'nothing shows the order: the farm setting');
});

test('CSV in any delimiter, with or without a byte-order mark, in UTF-8, UTF-16 or Windows-1252', async () => {
  const latin = Uint8Array.from([...'Tag\tName\r\nUK 123450 600001\tH'].map((c) => c.charCodeAt(0))
    .concat([0xe9, 0x6c, 0xe8, 0x6e, 0x65]));
  const utf16 = (text) =>
    Uint8Array.from([0xff, 0xfe, ...[...text].flatMap((c) => [c.charCodeAt(0) & 0xff, c.charCodeAt(0) >> 8])]);
  const inputs = [utf8('Tag,Name\nUK 123450 600001,Hélène\n'), utf16('Tag\tName\r\nUK 123450 600001\tHélène\r\n'),
    utf8('\uFEFFTag;Name\r\nUK 123450 600001;Hélène\r\n'), latin,
    utf8('Tag|Name\n"UK 123450 600001"|"Hélène"\n')];
  for (const bytes of inputs) {
    const read = await readSpreadsheet(bytes, 'herd.csv');
    assert.deepEqual(read.sheets[0].rows, [['Tag', 'Name'], ['UK 123450 600001', 'Hélène']]);
  }
  for (const nothing of [new Uint8Array(0), utf8(',,\n,,\n')]) {
    assert.equal((await readSpreadsheet(nothing, 'empty.csv')).ok, false);
  }
  const broken = await readSpreadsheet(Uint8Array.from([0x50, 0x4b, 0x03, 0x04, 1, 2, 3]), 'herd.xlsx');
  assert.equal(broken.ok, false);
  assert.match(broken.error, /could not be read/);
});

test('tags come in their written form; duplicates in the file or the register are problems of their rows', async () => {
  const farm = newFarm();
  farm.saveAnimal({ officialTag: 'UK 123450 500003', managementTag: '9', species: 'Cattle', status: 'active' });
  const csv = 'Ear tag,Herd no,Species\nuk123450600001,1,Cattle\nUK-123450-600001,2,Cattle\n' +
    'UK 123450500003,3,Cattle\n826012345600001,9,\n' +
    '"UK 123450 600002 UK 123450 600003",4,Cattle\n';
  const result = await propose(csv, registerOf(farm), {});
  const [first, again, inRegister, managementClash, twoInOne] = result.plan.rows;
  assert.match(twoInOne.problems.join(), /holds more than one tag/);
  assert.equal(first.animal.officialTag, 'UK 123450 600001');
  assert.deepEqual(first.problems, []);
  assert.match(again.problems.join(), /also on row 2/);
  assert.match(inRegister.problems.join(), /already the official tag/);
  assert.match(managementClash.problems.join(), /management tag "9" is already/);
  assert.equal(result.plan.toAdd.length, 1);
});

test('rows without a species take the one the farm keeps, and their tags are read as its tags', async () => {
  const csv = 'Tag,Name\nUK0 123456 00027,Ewe 27\n';
  const guessed = await propose(csv, { ...empty(), keptSpecies: ['Sheep'] });
  assert.deepEqual([guessed.plan.rows[0].animal.species, guessed.plan.rows[0].animal.officialTag],
    ['Sheep', 'UK0 123456 00027']);
  const unknown = await propose(csv);
  assert.equal(unknown.plan.rows[0].animal.species, '');
  const chosen = planAnimals(unknown.sheet, empty(), { ...unknown.options, defaultSpecies: 'Sheep' });
  assert.equal(chosen.rows[0].animal.officialTag, 'UK0 123456 00027');
});

test('born here only from the sheet or the farmer; a bought animal\'s arrival is asked, never the import day',
  async () => {
    const csv = 'Tag,Origin,Date on farm\nUK 123450 600001,,\nUK 123450 700002,bought,\nUK 123450 500003,bought,' +
      '02/01/2026\n';
    const asked = await propose(csv, empty(), { defaultOrigin: '' });
    assert.deepEqual(asked.plan.rows.map((r) => r.problems), [[ORIGIN_NOT_GIVEN], [ARRIVAL_NOT_GIVEN], []]);
    const answered = planAnimals(asked.sheet, empty(),
      { ...asked.options, defaultOrigin: 'bought', recordsBegan: '2025-10-01' });
    assert.deepEqual(answered.rows.map((r) => [r.problems.length, r.animal.origin, r.animal.originDate,
      !!r.animal.originBeforeRecords]), [[0, 'bought', '2025-10-01', true], [0, 'bought', '2025-10-01', true],
      [0, 'bought', '2026-01-02', false]]);
    const farm = newFarm();
    farm.addImported(importChange(answered, empty(), NOW));
    const moves = movementReport(farm.doc, '2025-01-01', TODAY);
    assert.deepEqual(moves.rows.map((r) => [r.date, r.movement]), [['2026-01-02', 'Bought in']],
      'no purchase is made up for the animals there before records began');
  });

test('a dam is found by tag, also further down the sheet; one left out is kept as written', async () => {
  const csv = 'Tag,Dam,DOB\nUK 123450 700002,uk123450200004,02/11/2020\nUK 123450 200004,,30/04/2015\n' +
    'UK 123450 500003,UK 999999 100001,01/05/2021\n';
  const result = await propose(csv);
  const change = importChange(result.plan, empty(), NOW);
  const [calf, dam, other] = change.animals;
  assert.equal(calf.damId, dam.id);
  assert.deepEqual([other.damId, other.damText], [null, 'UK 999999 100001']);
  const leftOut = planAnimals(result.sheet, empty(), { ...result.options, leftOut: new Set([2]) });
  const calfAlone = importChange(leftOut, empty(), NOW).animals[0];
  assert.deepEqual([calfAlone.damId, calfAlone.damText], [null, 'uk123450200004']);
});

test('a row with problems is fixed in place; new groups, places and species are made only when wanted', async () => {
  const csv = 'Tag,Sex,Born,Group,Field,Species\nUK 123450 600001,cow,31/13/2019,Sucklers,Top,Alpaca\n';
  const result = await propose(csv);
  const row = result.plan.rows[0];
  assert.match(row.problems.join(), /not a date/);
  assert.deepEqual(result.plan.create.group.map((g) => g.name), ['Sucklers']);
  const fixed = planAnimals(result.sheet, empty(),
    { ...result.options, fixes: new Map([[row.index, { birthDate: '13/12/2019' }]]) });
  assert.deepEqual(fixed.rows[0].problems, []);
  const change = importChange(fixed, empty(), NOW);
  assert.deepEqual([change.groups[0].name, change.locations[0].name, change.species], ['Sucklers', 'Top', ['Alpaca']]);
  assert.equal(change.animals[0].groupId, change.groups[0].id);
  const declined = planAnimals(result.sheet, empty(),
    { ...result.options, fixes: fixed.fixes, declined: { group: new Set(['sucklers']) } });
  assert.match(declined.rows[0].problems.join(), /group "Sucklers" is not created/);
});

test('a sheet of 5,000 animals comes through whole, each calf with its dam', async () => {
  const lines = ['Official tag,Dam,Birth date,Sex'];
  const tag = (i) => `UK0 123456 ${String(i).padStart(5, '0')}`;
  for (let i = 1; i <= 5000; i++) lines.push(`${tag(i)},${i > 2500 ? tag(i - 2500) : ''},${(i % 28) + 1}/03/2020,F`);
  const result = await propose(lines.join('\n'), empty(), {});
  assert.equal(result.plan.toAdd.length, 5000);
  const change = importChange(result.plan, empty(), NOW);
  assert.equal(new Set(change.animals.map((a) => a.id)).size, 5000);
  assert.equal(change.animals[4999].damId, change.animals[2499].id);
});

test('a register exported as CSV and imported into an empty farm gives the same animals, in one save', async () => {
  const farm = newFarm();
  const group = farm.saveListItem('groups', { name: 'Sucklers' }, 'g').item;
  const shed = farm.saveListItem('locations', { name: 'Shed' }, 'l').item;
  const dam = farm.saveAnimal({ officialTag: 'UK 123450 200004', name: 'Hélène, "Nell"', species: 'Cattle',
    breed: 'Dexter', sex: 'female', birthDate: '2015-04-30', groupId: group.id, locationId: shed.id,
    notes: '=ok' }).animal;
  farm.saveAnimal({ officialTag: 'UK 123450 700002', managementTag: '0012', electronicTag: '826012345600001',
    species: 'Cattle', sex: 'male', castrated: true, birthDate: '2020-11-02', damId: dam.id,
    sireText: 'AI straw LIM 44' });
  const sold = farm.saveAnimal({ officialTag: 'UK0 123456 00001', species: 'Sheep', sex: 'female', origin: 'bought',
    originDate: '2021-05-01', originFrom: 'Hill Farm' }).animal;
  farm.addRecords({ type: 'sale', date: '2023-10-01', buyer: 'Mart' }, [sold.id]);
  const csv = toCsv(registerColumns(farm), farm.doc.animals);

  const target = newFarm();
  let changes = 0;
  target.onChange(() => { changes += 1; });
  const result = await propose(csv, registerOf(target), {});
  assert.deepEqual(result.plan.withProblems.map((r) => r.problems), []);
  target.addImported(importChange(result.plan, registerOf(target), NOW));
  assert.equal(changes, 1);
  const fields = ['officialTag', 'managementTag', 'electronicTag', 'name', 'species', 'breed', 'sex', 'castrated',
    'birthDate', 'sireText', 'origin', 'originDate', 'originFrom', 'notes', 'status', 'statusDate', 'statusReason'];
  const shape = (f) => f.doc.animals.map((a) => ({
    ...Object.fromEntries(fields.map((k) => [k, a[k]])),
    dam: a.damId ? f.animal(a.damId).officialTag : '',
    group: f.groupName(a.groupId),
    place: f.locationName(a.locationId),
  }));
  assert.deepEqual(shape(target), shape(farm));
});

test('treatments match animals by any tag, medicines by name; a new medicine comes with its withdrawal', async () => {
  const farm = newFarm();
  const ewe = farm.saveAnimal({ officialTag: 'UK0 123456 00001', managementTag: '7', species: 'Sheep',
    sex: 'female' }).animal;
  const ram = farm.saveAnimal({ officialTag: 'UK0 123456 00002', electronicTag: '826 012345600002', species: 'Sheep',
    sex: 'male' }).animal;
  const known = farm.saveListItem('medicines', { name: 'Alamycin LA', meatDays: 28, milkDays: 7 }, 'm').item;
  farm.addRecords({ type: 'treatment', date: '2026-01-05', medicine: 'Alamycin LA', medicineId: known.id, meatDays: 28,
    milkDays: 7 }, [ewe.id]);
  const csv = ['Medicine book', 'Date,Animal ID,Product,Batch no,Dose,Withdrawal,Milk withdrawal,Given by',
    '05/03/2026,7,alamycin la,B12,5 ml,,,JS',
    '06/03/2026,826012345600002,Zolvix,Z9,10ml,14 days,0,JS',
    '06/03/2026,UK0 123456 00009,Zolvix,Z9,10ml,14,,JS',
    '07/03/2026,uk012345600001,Mystery drench,,,,,JS',
    '05/01/2026,UK0 123456 00001,Alamycin LA,B11,5,,,JS'].join('\n');
  const read = await readSpreadsheet(utf8(csv), 'book.csv');
  const { options, plan } = proposeTreatments(read.sheets[0], registerOf(farm), { today: TODAY, order: 'dmy' });
  assert.deepEqual(options.columns,
    ['date', 'animalTag', 'medicine', 'batch', 'dose', 'meatDays', 'milkDays', 'givenBy']);
  const problems = plan.rows.map((r) => r.problems.join(' '));
  assert.deepEqual(problems.slice(0, 2), ['', '']);
  assert.match(problems[2], /No animal in the register has the tag "UK0 123456 00009"/);
  assert.match(problems[3], /give its withdrawal days/);
  assert.match(problems[4], /already recorded/);
  assert.match(plan.rows[2].warnings.join(), /No milk withdrawal is given for Zolvix: it is taken as 14 days/);
  farm.addImported(treatmentChange(plan, registerOf(farm), NOW));
  const zolvix = farm.doc.medicines.find((m) => m.name === 'Zolvix');
  assert.deepEqual([zolvix.meatDays, zolvix.milkDays], [14, 0]);
  const given = farm.doc.records.filter((r) => r.type === 'treatment' && r.date >= '2026-03-01');
  assert.deepEqual(given.map((r) => [r.animalId, r.medicineId, r.batch, r.dose, r.doseUnit, r.meatClearDate]), [
    [ewe.id, known.id, 'B12', '5', 'ml', '2026-04-02'],
    [ram.id, zolvix.id, 'Z9', '10', 'ml', '2026-03-20'],
  ]);
  assert.equal(farm.withdrawalOf(ewe.id).meatClear, '2026-04-02');
  const lamb = farm.saveAnimal({ managementTag: 'L9', species: 'Sheep', birthDate: '2026-02-20' }).animal;
  const early = await readSpreadsheet(utf8('Date,Animal ID,Product\n10/02/2026,L9,Alamycin LA\n'), 'lamb.csv');
  const lambPlan = proposeTreatments(early.sheets[0], registerOf(farm), { today: TODAY, order: 'dmy' }).plan;
  assert.deepEqual(lambPlan.rows[0].problems, [`The date 10 Feb 2026 is before ${lamb.managementTag} was born ` +
    '(20 Feb 2026).'], 'a treatment from a sheet fits the life as a typed one does');
});

test('a known medicine gives an imported treatment its label\'s days for the species, or asks for them', async () => {
  const farm = newFarm();
  farm.saveAnimal({ managementTag: '7', species: 'Sheep', sex: 'female' });
  farm.saveAnimal({ managementTag: '8', species: 'Goats', sex: 'female' });
  farm.saveListItem('medicines', { name: 'Tubes', periods: {
    sheep: { meat: { amount: 20, unit: 'days' }, milk: { amount: 84, unit: 'hours' }, eggs: null } } }, 'm');
  const csv = 'Date,Animal ID,Product\n05/03/2026,7,Tubes\n05/03/2026,8,Tubes\n';
  const read = await readSpreadsheet(utf8(csv), 'book.csv');
  const { plan } = proposeTreatments(read.sheets[0], registerOf(farm), { today: TODAY, order: 'dmy' });
  assert.deepEqual([plan.rows[0].record.meatDays, plan.rows[0].record.milkDays], [20, 4], '84 hours: 4 whole days');
  assert.match(plan.rows[1].problems.join(' '), /gives no meat withdrawal for Goats/);
});
