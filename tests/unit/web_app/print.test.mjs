// Printed documents and exported lists: what an inspector gets on paper and in a spreadsheet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { forPrint, medicineBook, medicineBookColumns,
  medicineBookPrint } from '../../../resources/web/js/core/lists.js';
import { printDocument, printTable } from '../../../resources/web/js/core/print_html.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { toCsv } from '../../../resources/web/js/rules/csv.js';

function farmWithTreatment() {
  const farm = new Farm(createEmptyDocument(''), { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const cow = farm.saveAnimal({ officialTag: 'UK 0713393 00045', managementTag: '45', name: '<b>Bess</b>',
    species: 'Cattle' }).animal;
  farm.addRecords({ type: 'treatment', date: '2026-03-01', lastDoseDate: '2026-03-03', medicine: 'Oxytet "LA"',
    batch: 'B-77', dose: '10', doseUnit: 'ml', route: 'Intramuscular', reason: 'Foul', givenBy: 'A. Vet',
    meatDays: 28, milkDays: 7 }, [cow.id]);
  farm.addRecords({ type: 'weight', date: '2026-03-02', weightKg: 400 }, [cow.id]);
  farm.addRecords({ type: 'vaccination', date: '2026-02-01', medicine: 'Bovipast', meatDays: 0, milkDays: 0,
    deleted: false }, [cow.id]);
  return farm;
}

test('the printed medicine book holds what an inspector asks for, escaped, with the print style sheet', () => {
  const farm = farmWithTreatment();
  farm.updateFarmDetails({ name: 'Heath & Sons', holdingNumber: '12/345/6789' });
  // A course recorded in one record before each dose was a record of its own.
  farm.addRecords({ type: 'treatment', date: '2026-01-10', lastDoseDate: '2026-01-11', medicine: 'Tubes', dose: '1',
    doseUnit: 'tube', doseCount: 3, meatDays: 4, milkDays: 3.5 }, [farm.doc.animals[0].id]);
  const rows = medicineBook(farm);
  assert.deepEqual(rows.map((r) => r.type), ['treatment', 'vaccination', 'treatment'], 'newest first, no weights');
  const html = printDocument({ title: 'Medicine book', farm: farm.doc.farm, printedOn: '2026-03-10',
    body: printTable(forPrint(medicineBookColumns(farm)), rows) });
  assert.match(html, /<link rel="stylesheet" href="css\/print.css">/);
  assert.match(html, /Heath &amp; Sons · Holding 12\/345\/6789/);
  // Dates as the screens write them, never cut short of their year.
  for (const text of ['1–3\u00a0Mar\u00a02026', 'UK\u00a0071339\u00a0300045', 'Oxytet &quot;LA&quot;', 'B-77',
    '10 ml each\n1 dose', 'Intramuscular', 'A. Vet', '28 days / 7 days', '1 tube each\n3 doses', '31 Mar 2026',
    '10 Mar 2026', 'Cattle', 'UK\u00a0071339\u00a0300045 / 45']) {
    assert.ok(html.includes(text), text);
  }
  assert.ok(!/\d{4}-\d{2}-\d{2}/.test(html.replace(/<head>[\s\S]*<\/head>/, '')), 'no ISO dates on paper');
  assert.ok(!html.includes('<b>'), 'no markup from the data');
});

test('the exported medicine book keeps every field in a column of its own', () => {
  const farm = farmWithTreatment();
  const columns = medicineBookColumns(farm).filter((c) => !c.printOnly);
  const [head, first] = toCsv(columns, medicineBook(farm)).slice(1).split('\r\n');
  const cells = Object.fromEntries(head.split(',').map((title, i) => [title, first.split(',')[i]]));
  assert.deepEqual(
    [cells.Date, cells['Last dose'], cells['Official tag'], cells.Batch, cells.Dose, cells.Unit,
      cells['Meat withdrawal'], cells['Meat clear from'], cells['Milk clear from']],
    ['2026-03-01', '2026-03-03', 'UK 071339 300045', 'B-77', '10', 'ml', '28 days', '2026-03-31', '2026-03-10']);
});

test('a treatment given to a mob prints as one entry with its count and group, a differing dose apart', () => {
  const farm = new Farm(createEmptyDocument(''), { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const mob = farm.saveListItem('groups', { name: 'Ewe mob B' }, 'g').item;
  const ewes = [1, 2, 3]
    .map((n) => farm.saveAnimal({ officialTag: `UK0 123456 0000${n}`, species: 'Sheep', groupId: mob.id }).animal);
  const drench = { type: 'treatment', date: '2026-03-01', medicine: 'Zolvix', dose: '5', doseUnit: 'ml', meatDays: 7,
    milkDays: 0 };
  farm.addRecords(drench, ewes.map((e) => e.id));
  farm.addRecords(drench, [ewes[0].id]);
  const { columns, rows } = medicineBookPrint(farm, medicineBook(farm));
  assert.deepEqual(rows.map((e) => e.records.length).sort(), [1, 3]);
  const html = printTable(forPrint(columns), rows);
  assert.equal((html.match(/<tr>/g) || []).length, 3, 'a head and two entries');
  const tags = [1, 2, 3].map((n) => `UK0\u00a0123456\u00a00000${n}`).join(', ');
  assert.ok(html.includes(`3 animals (Ewe mob B): ${tags}`), html);
  assert.equal((html.match(/Zolvix/g) || []).length, 2, 'the medicine once per entry');
  assert.ok(html.includes('<td class="lines">5 ml each\n1 dose\n15 ml in all</td>'), 'the quantity, each and in all');
});

test('on paper a milk withdrawal ends at its milking, in the one wording; the file keeps the date', () => {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-08', nowIso: () => '2027-01-08T09:00:00Z' });
  farm.updateSettings({ milkingTimes: ['06:00', '16:00'] });
  const cow = farm.saveAnimal({ officialTag: 'UK 0713393 00045', species: 'Cattle', sex: 'female' }).animal;
  farm.addRecords({ type: 'treatment', date: '2027-01-04', doseTime: '18:00', medicine: 'Tubes', cascade: true,
    periods: { meat: { amount: 4, unit: 'days' }, milk: { amount: 84, unit: 'hours' }, eggs: null } }, [cow.id]);
  const rows = medicineBook(farm);
  const html = printTable(forPrint(medicineBookColumns(farm)), rows);
  for (const text of ['the morning milking of 8\u00a0Jan\u00a02027', '4 days / 84 hours (cascade)', '8 Jan 2027']) {
    assert.ok(html.includes(text) || html.includes(text.replace(/\u00a0/g, ' ')), text);
  }
  const columns = medicineBookColumns(farm).filter((c) => !c.printOnly);
  const [head, first] = toCsv(columns, rows).slice(1).split('\r\n');
  const cells = Object.fromEntries(head.split(',').map((title, i) => [title, first.split(',')[i]]));
  assert.deepEqual([cells['Milk clear from'], cells['Milk clear at milking'], cells.Cascade],
    ['2027-01-08', 'morning 06:00', 'yes']);
});
