// The names proposed for printed documents and exported files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { documentName, tableTitle } from '../../../resources/web/js/rules/document_names.js';

test('a document is named by what it is, the farm and its day or period', () => {
  const day = '2027-01-04';
  const cases = [
    [{ title: 'Medicine book', farmName: 'Hillhead Farm', period: { from: '2026-01-05', to: '2027-01-04' }, day },
      'Medicine book - Hillhead Farm - 2026-01-05 to 2027-01-04'],
    [{ title: 'Medicine book', farmName: 'Hillhead Farm', period: { from: '2026-01-05', to: '' }, day },
      'Medicine book - Hillhead Farm - 2026-01-05 to 2027-01-04'],
    [{ title: 'Records', farmName: 'Hillhead Farm', period: { from: '', to: '2026-06-30' }, day },
      'Records - Hillhead Farm - start to 2026-06-30'],
    [{ title: 'Animals on the holding', farmName: 'Hillhead', period: { from: '2026-12-31', to: '2026-12-31' }, day },
      'Animals on the holding - Hillhead - 2026-12-31'],
    [{ title: 'Herd register', farmName: '', day }, 'Herd register - 2027-01-04'],
    [{ title: 'Herd register', farmName: 'Bryn/Isaf\nUchaf', day }, 'Herd register - Bryn-Isaf-Uchaf - 2027-01-04'],
    [{ title: 'Animal record: Bess (UK 123450 500012)', farmName: 'Hillhead', day },
      'Animal record - Bess (UK 123450 500012) - Hillhead - 2027-01-04'],
  ];
  for (const [input, name] of cases) assert.equal(documentName(input), name);
});

test("a report's table is named without the words its report already says", () => {
  assert.equal(tableTitle('Movements and changes', 'movements'), 'Movements and changes');
  assert.equal(tableTitle('Movements and changes', 'movement totals'), 'Movements and changes totals');
  assert.equal(tableTitle('Medicine use', 'medicine use by group'), 'Medicine use by group');
  assert.equal(tableTitle('Animals on the holding', 'by species'), 'Animals on the holding by species');
});
