// The reports a farm is asked for, worked out from one small farm with a year end in its records.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fixtureFarm } from './fixture_farm.mjs';
import {
  ageBand, inventoryReport, medicineUseReport, movementReport, mortalityReport,
} from '../../../resources/web/js/rules/reports.js';
import { checkHoldingNumber, holdingCountry } from '../../../resources/web/js/rules/holdings.js';
import { buildReport } from '../../../resources/web/js/core/report_tables.js';
import { printTable } from '../../../resources/web/js/core/print_html.js';
import { toCsv } from '../../../resources/web/js/rules/csv.js';
import { Farm } from '../../../resources/web/js/core/farm.js';
import fc from './fast_check.mjs';
import { changes, farmWithCabinet } from './random_changes.mjs';

const tagsOf = (inventory) => inventory.animals.map((x) => x.animal.officialTag || x.animal.managementTag);

test('the herd and flock on a day: before and after a sale, a birth and a death', () => {
  const { doc, a } = fixtureFarm();
  const before = inventoryReport(doc, '2026-12-27');
  assert.ok(tagsOf(before).includes(a.eira.officialTag), 'a ewe is there the day before her sale');
  assert.deepEqual(before.bySpecies, [{ species: 'Cattle', count: 4 }, { species: 'Sheep', count: 3 }]);
  assert.deepEqual(before.lines.map((l) => [l.species, l.sex, l.band, l.count]), [
    ['Cattle', 'Female', '2 years and over', 2],
    ['Cattle', 'Male', 'Under 6 months', 1],
    ['Cattle', 'Male', '2 years and over', 1],
    ['Sheep', 'Female', '2 years and over', 3],
  ]);
  const after = inventoryReport(doc, '2026-12-28');
  assert.ok(!tagsOf(after).includes(a.eira.officialTag) && !tagsOf(after).includes(a.ffion.officialTag),
    'gone on the day of the sale');
  const cases = [
    ['2026-03-09', 6, 'the bought heifer is not yet there; the steer sold without a record is'],
    ['2026-06-01', 6, 'the steer sold without a record has gone, the heifer has come'],
    ['2026-08-20', 7, 'the calf counts from its birth day'],
    ['2027-01-03', 6, 'the live lamb counts, the stillborn one never does'],
    ['2027-01-05', 5, 'the bull has died'],
  ];
  for (const [day, total, why] of cases) assert.equal(inventoryReport(doc, day).total, total, why);
  assert.ok(!tagsOf(inventoryReport(doc, '2027-01-03')).includes('L2'));
});

test('age bands count whole months up to the day', () => {
  const cases = [
    ['2026-07-01', '2026-12-31', 'Under 6 months'], ['2026-07-01', '2027-01-01', '6 to 12 months'],
    ['2026-01-01', '2027-01-01', '1 to 2 years'], ['2025-01-02', '2027-01-01', '1 to 2 years'],
    ['2025-01-01', '2027-01-01', '2 years and over'], ['', '2027-01-01', 'Age not known'],
      ['2028-01-01', '2027-01-01', 'Age not known'],
  ];
  for (const [born, on, band] of cases) assert.equal(ageBand(born, on), band, `${born} on ${on}`);
});

test('a period across the year end lists movements in date order, a lot as one line with its head count', () => {
  const { doc, a } = fixtureFarm();
  const report = movementReport(doc, '2026-12-01', '2027-01-31');
  assert.deepEqual(report.rows.map((r) => [r.date, r.movement, r.headCount]), [
    ['2026-12-28', 'Sold', 40], ['2027-01-03', 'Born', 1], ['2027-01-03', 'Stillborn', 1], ['2027-01-05', 'Died', 1],
  ]);
  const sale = report.rows[0];
  assert.deepEqual([sale.holding, sale.documentRef, sale.party, sale.tags],
    ['98/765/4321', 'ARAMS 5501', 'Welshpool market', `${a.eira.officialTag}, ${a.ffion.officialTag}`]);
  assert.equal(report.rows[1].party, `Dam ${a.dilys.officialTag}`);
  assert.equal(report.rows[2].party, `Dam ${a.dilys.officialTag}`, 'a stillborn shows its dam too');
  const sheep = report.totals.find((t) => t.species === 'Sheep');
  assert.deepEqual([sheep.sale, sheep.birth, sheep.stillborn], [40, 1, 1]);

  const year = movementReport(doc, '2026-01-01', '2026-12-31');
  assert.deepEqual(year.rows.map((r) => [r.date, r.movement, r.party]), [
    ['2026-03-10', 'Bought in', 'Tan y Bryn'], ['2026-06-01', 'Sold', 'Sold at the mart'],
    ['2026-08-20', 'Born', `Dam ${a.bess.officialTag}`], ['2026-12-28', 'Sold', 'Welshpool market'],
  ]);
});

test('a corrected record corrects every report, a deleted one leaves them', () => {
  const { farm, doc, a } = fixtureFarm();
  const sale = farm.recordsOf(a.eira.id).find((r) => r.type === 'sale');
  farm.updateRecord(sale.id, { date: '2027-01-02' });
  assert.ok(tagsOf(inventoryReport(doc, '2026-12-31')).includes(a.eira.officialTag), 'still there at the year end');
  const lot = movementReport(doc, '2026-01-01', '2026-12-31').rows.find((r) => r.documentRef === 'ARAMS 5501');
  assert.equal(lot.tags, a.ffion.officialTag, 'the other ewe of the lot was sold as recorded');
  assert.equal(movementReport(doc, '2027-01-01', '2027-01-31').rows[0].tags, a.eira.officialTag);
  const death = farm.recordsOf(a.hal.id).find((r) => r.type === 'death');
  farm.deleteRecord(death.id);
  assert.equal(mortalityReport(doc, '2027-01-01', '2027-01-31').rows.find((r) => r.species === 'Cattle').died, 0);
});

test('mortality and births over a period, with rates by species', () => {
  const { doc } = fixtureFarm();
  const rows = mortalityReport(doc, '2026-12-01', '2027-01-31').rows;
  const pick = (r) =>
    [r.species, r.atStart, r.born, r.stillborn, r.died, r.wentOut, r.atEnd, r.mortalityRate, r.stillbirthRate,
      r.birthsPer100Females];
  assert.deepEqual(rows.map(pick), [
    ['Cattle', 4, 0, 0, 1, 0, 3, 25, null, 0],
    ['Sheep', 3, 1, 1, 0, 2, 2, 0, 50, 66.7],
  ]);
});

test('medicine use by medicine, group and batch, with doses, quantities and clear dates', () => {
  const { farm, doc, a } = fixtureFarm();
  const give = (fields, ids) =>
    farm.addRecords({ type: 'treatment', medicine: 'Alamycin LA', medicineId: 'm_ala', doseUnit: 'ml', meatDays: 28,
      milkDays: 7, ...fields }, ids);
  give({ date: '2026-12-30', batch: 'A1', dose: '10' }, [a.bess.id, a.blod.id]);
  give({ date: '2027-01-02', batch: 'A2', dose: '2.5', doseCount: 3, lastDoseDate: '2027-01-04' }, [a.dilys.id]);
  give({ date: '2027-01-20', batch: 'A2', dose: '99' }, [a.dilys.id]);
  give({ date: '2026-11-30', batch: 'A1', dose: '99' }, [a.bess.id]);
  farm.addRecords({ type: 'vaccination', date: '2027-01-06', medicine: 'Heptavac', dose: '2', doseUnit: 'ml',
    meatDays: 0, milkDays: 0, batch: 'H9' }, [a.dilys.id, a.lamb.id]);
  const deleted = give({ date: '2027-01-02', batch: 'A1', dose: '50' }, [a.bess.id]).records[0];
  farm.deleteRecord(deleted.id);
  const use = medicineUseReport(doc, '2026-12-01', '2027-01-15');
  assert.deepEqual(use.byMedicine.map((l) => [l.medicine, l.treatments, l.doses, l.animals, l.quantity, l.firstDate,
    l.lastDate, l.meatClear, l.milkClear]), [
    ['Alamycin LA', 3, 5, 3, '27.5 ml', '2026-12-30', '2027-01-04', '2027-02-01', '2027-01-11'],
    ['Heptavac', 2, 2, 2, '4 ml', '2027-01-06', '2027-01-06', '2027-01-06', '2027-01-06'],
  ]);
  assert.deepEqual(use.byGroup.map((l) => [l.group, l.medicine, l.animals, l.quantity]), [
    ['Cows', 'Alamycin LA', 2, '20 ml'], ['Ewes', 'Alamycin LA', 1, '7.5 ml'], ['Ewes', 'Heptavac', 2, '4 ml'],
  ]);
  assert.deepEqual(use.byBatch.map((l) => [l.medicine, l.batch, l.treatments, l.quantity]), [
    ['Alamycin LA', 'A1', 2, '20 ml'], ['Alamycin LA', 'A2', 1, '7.5 ml'], ['Heptavac', 'H9', 2, '4 ml'],
  ]);
});

test('the other holding\'s number is checked against the country\'s form', () => {
  const cases = [
    ['12/345/6789', 'GB', true, '12/345/6789'],
    ['12 345 6789', 'GB', true, '12/345/6789'],
    ['123456789', 'GB', true, '12/345/6789'],
    ['12/3456/789', 'GB', false, '12/3456/789'],
    ['Welshpool market', 'GB', false, 'Welshpool market'],
    ['a 1234567', 'IE', true, 'A1234567'],
    ['12/345/6789', 'IE', false, '12/345/6789'],
    ['FR 12 345 678', null, true, 'FR 12 345 678'],
    ['  ', 'GB', false, ''],
  ];
  for (const [text, country, ok, canonical] of cases) {
    const check = checkHoldingNumber(text, country);
    assert.deepEqual([check.ok, check.canonical, !!check.warning], [ok, canonical, !ok], `${text} in ${country}`);
  }
  assert.equal(holdingCountry({ holdingNumber: '54/321/0042' }), 'GB', 'the farm\'s own number tells the country');
  assert.equal(holdingCountry({ holdingNumber: '54/321/0042', country: 'none' }), null);
  assert.equal(holdingCountry({ holdingNumber: '', country: 'IE' }), 'IE');
});

test('a bought animal\'s move onto the farm is one purchase, and a move off and back counts both ways', () => {
  const { farm, doc } = fixtureFarm();
  const tup = farm.saveAnimal({ officialTag: 'UK 0799999 00001', species: 'Sheep', sex: 'male', birthDate: '2022-04-01',
    origin: 'bought', originDate: '2026-10-02', originFrom: 'Tan y Bryn' }).animal;
  farm.addRecords({ type: 'movement', date: '2026-10-02', direction: 'on', holding: '12/345/6789',
    documentRef: 'ARAMS 77' }, [tup.id]);
  farm.addRecords({ type: 'movement', date: '2026-11-01', direction: 'off', holding: '12/345/6789' }, [tup.id]);
  farm.addRecords({ type: 'movement', date: '2026-11-20', direction: 'on', holding: '12/345/6789' }, [tup.id]);
  const rows = movementReport(doc, '2026-10-01', '2026-11-30').rows.filter((r) => r.tags === tup.officialTag);
  assert.deepEqual(rows.map((r) => [r.date, r.movement, r.documentRef]),
    [['2026-10-02', 'Bought in', 'ARAMS 77'], ['2026-11-01', 'Moved off', ''], ['2026-11-20', 'Moved on', '']]);
  const bull = farm.saveAnimal({ managementTag: 'BULL', species: 'Cattle', origin: 'bought' }).animal;
  farm.addRecords({ type: 'movement', date: '2026-10-05', direction: 'on', holding: '12/345/6789' }, [bull.id]);
  const totals = movementReport(doc, '2026-10-01', '2026-10-31').totals.find((t) => t.species === 'Cattle');
  assert.deepEqual([totals.bought, totals.on], [1, 0], 'with no arrival date, its move on is its purchase');
  const on = (day) => tagsOf(inventoryReport(doc, day)).includes(tup.officialTag);
  assert.deepEqual(['2026-10-01', '2026-10-02', '2026-11-01', '2026-11-19', '2026-11-20'].map(on),
    [false, true, false, false, true]);
});

test('the movements table exports a lot\'s tags in one cell and prints them a line each, escaped', () => {
  const { farm, a } = fixtureFarm();
  const sale = farm.recordsOf(a.eira.id).find((r) => r.type === 'sale');
  farm.updateRecord(sale.id, { buyer: '<b>Mart</b>', haulier: 'Munro', vehicle: 'SK21 ABC', notes: 'Early' });
  farm.updateFarmDetails({ holdingNumber: '54/321/0042' });
  const [movements] = buildReport(farm, 'movements', { from: '2026-12-01', to: '2026-12-31' }).tables;
  const csv = toCsv(movements.columns.filter((c) => !c.printOnly), movements.rows);
  assert.match(csv,
    new RegExp('\r\n2026-12-28,Sold,Sheep,40,54/321/0042,98/765/4321,ARAMS 5501,<b>Mart</b>,Munro,SK21 ABC,' +
      '"UK0 712345 00012, UK0 712345 00013",Early\r\n'));
  const html = printTable(movements.columns, movements.rows);
  assert.ok(html.includes('<td class="lines">UK0 712345 00012\nUK0 712345 00013</td>'), html);
  assert.ok(html.includes('&lt;b&gt;Mart&lt;/b&gt;') && !html.includes('<b>'), 'no markup from the data');
});

test('an animal entered in error leaves every report, with the records made on it', () => {
  const { farm, doc, a } = fixtureFarm();
  farm.addRecords({ type: 'treatment', date: '2026-09-01', medicine: 'Wormer', doseUnit: 'ml', dose: '10',
    meatDays: 14, milkDays: 0 }, [a.blod.id]);
  farm.addRecords({ type: 'movement', date: '2026-10-01', direction: 'off', holding: '12/345/6789' }, [a.blod.id]);
  const year = ['2026-01-01', '2026-12-31'];
  const seen = () => ({
    inventory: tagsOf(inventoryReport(doc, '2026-06-01')).includes(a.blod.officialTag),
    movements: movementReport(doc, ...year).rows.some((r) => r.tags === a.blod.officialTag),
    medicine: medicineUseReport(doc, ...year).treatments,
    cattleCameIn: mortalityReport(doc, ...year).rows.find((r) => r.species === 'Cattle').cameIn,
  });
  assert.deepEqual(seen(), { inventory: true, movements: true, medicine: 1, cattleCameIn: 1 },
    'counted while on the register');
  assert.ok(farm.markEnteredInError(a.blod.id, true).ok);
  assert.deepEqual(seen(), { inventory: false, movements: false, medicine: 0, cattleCameIn: 0 },
    'left out once entered in error');
  assert.equal(doc.records.filter((r) => r.animalId === a.blod.id).length, 2, 'the document keeps its records');
});

test('the reports drawn between a farmer\'s changes are the reports of the farm as it stands', () => {
  const period = { from: '2026-09-01', to: '2027-02-28' };
  const drawn = (farm) => [['inventory', { date: '2027-01-10' }], ['movements', period], ['mortality', period]]
    .map(([kind, params]) => buildReport(farm, kind, params).tables.map((t) => t.rows));
  // The same farm read afresh, with nothing kept from before.
  const afresh = (farm) => drawn(new Farm(structuredClone(farm.doc), { today: farm.today }));
  fc.assert(fc.property(fc.array(fc.oneof(...changes), { minLength: 1, maxLength: 10 }), (run) => {
    const { farm, world } = farmWithCabinet();
    drawn(farm);
    for (const change of run) {
      change(farm, world);
      assert.deepEqual(drawn(farm), afresh(farm));
    }
  }), { numRuns: 100 });
});

test('the holding register names the holding each movement left and reached', () => {
  const { farm, a } = fixtureFarm();
  farm.updateFarmDetails({ holdingNumber: '54/321/0042' });
  farm.addRecords({ type: 'movement', direction: 'off', date: '2027-01-10', holding: '11/222/3333' }, [a.blod.id]);
  const report = buildReport(farm, 'movements', { from: '2026-01-01', to: '2027-01-15' });
  assert.equal(report.subtitle, '1 Jan 2026 to 15 Jan 2027: 8 movements, in date order');
  assert.equal(buildReport(farm, 'movements', { from: '2026-12-01', to: '2026-12-31' }).subtitle,
    '1 Dec 2026 to 31 Dec 2026: 1 movement, in date order');
  const [movements, totals] = report.tables;
  const cell = (title) => movements.columns.find((c) => c.title === title).value;
  assert.deepEqual(movements.rows.map((r) => [cell('Movement')(r), cell('From holding')(r), cell('To holding')(r)]), [
    ['Bought in', '', '54/321/0042'], ['Sold', '54/321/0042', ''], ['Born', '', '54/321/0042'],
    ['Sold', '54/321/0042', '98/765/4321'], ['Born', '', '54/321/0042'], ['Stillborn', '54/321/0042', ''],
    ['Died', '54/321/0042', ''], ['Moved off', '54/321/0042', '11/222/3333']]);
  assert.deepEqual(totals.rows.map((r) => totals.columns.map((c) => c.value(r))),
    [['Cattle', 1, 1, 0, 1, 1, 1, 0, 0], ['Sheep', 1, 0, 0, 0, 40, 0, 0, 1]]);
});

test('the mortality report gives its rates as shares of the animals kept', () => {
  const { farm } = fixtureFarm();
  const report = buildReport(farm, 'mortality', { from: '2026-01-01', to: '2027-01-15' });
  const [table] = report.tables;
  assert.deepEqual(table.rows.map((r) => table.columns.map((c) => c.value(r))), [
    ['Cattle', 3, 1, 0, 1, 1, 0, 1, 3, '20%', '0%', '0%', 100],
    ['Sheep', 3, 1, 1, 0, 0, 0, 2, 2, '0%', '0%', '50%', 66.7]]);
});
