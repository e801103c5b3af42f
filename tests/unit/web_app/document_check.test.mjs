// The farm document's schema and the checks after it: what the app writes passes, and a wrong
// field is refused by its path before anything uses it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { documentError, schemaError } from '../../../resources/web/js/rules/document_check.js';
import { schemaVerdict } from '../../../resources/web/js/rules/schema_verdict.js';
import { checkBackup, serialiseDocument } from '../../../resources/web/js/rules/backup.js';
import { readStoredDocument } from '../../../resources/web/js/rules/bootstrap.js';
import { STATUSES } from '../../../resources/web/js/rules/schema.js';
import { RECORD_TYPES } from '../../../resources/web/js/rules/records.js';
import { BATCH_RECORD_TYPES } from '../../../resources/web/js/rules/batches.js';
import { fixtureFarm } from './fixture_farm.mjs';

const schema = JSON.parse(readFileSync(new URL('../../../docs/farm-document.schema.json', import.meta.url)));
const copy = (doc) => JSON.parse(JSON.stringify(doc));

function farmWith(change) {
  const doc = copy(fixtureFarm().doc);
  change(doc);
  return doc;
}

test('the document the app writes passes, as does a version 1 document with its photos inline', () => {
  assert.equal(documentError(copy(fixtureFarm().doc)), null);
  const older = farmWith((d) => {
    d.schemaVersion = 1;
    d.photos.push({ id: 'p_1', name: 'bess.jpg', mime: 'image/jpeg', jpeg: 'AAAA', thumb: 'AAAA' });
    d.animals[0].photoIds = ['p_1'];
  });
  assert.equal(checkBackup(serialiseDocument(older)).ok, true);
});

test('fields the app does not know are kept: a later version\'s additions are no fault', () => {
  const doc = farmWith((d) => {
    d.animals[0].passportNumber = 'X1';
    d.records[0].transport = { name: 'Jones', vehicle: 'AB12 CDE' };
    d.later = [1, 2];
  });
  assert.equal(documentError(doc), null);
});

const WRONG_FIELDS = [
  [(d) => { d.animals[5].name = { toString: 'x' }; }, 'animals[5].name is not text'],
  [(d) => { d.animals[0].photoIds = 'p_1'; }, 'animals[0].photoIds is not a list'],
  [(d) => { d.animals[1].sex = 'cow'; }, 'animals[1].sex is not one of "female", "male", "unknown"'],
  [(d) => { d.animals[2].onFarm = 'yes'; }, 'animals[2].onFarm is not true or false'],
  [(d) => { d.records[0].type = 'party'; }, 'records[0].type is not one of "treatment"'],
  [(d) => { d.records[1].date = 20260820; }, 'records[1].date is not text'],
  [(d) => { d.records[2].price = [3]; }, 'records[2].price is not a number or text'],
  [(d) => { d.records[0].haulier = { name: 'Jones' }; }, 'records[0].haulier is not text'],
  [(d) => { d.settings.dateOrder = 'ymd'; }, 'settings.dateOrder is not one of "dmy", "mdy"'],
  [(d) => { d.farm.marks = { sheep: 7 }; }, 'farm.marks.sheep is not text'],
  [(d) => { delete d.animals[3].id; }, 'animals[3].id is missing'],
  [(d) => { d.groups[0].id = ''; }, 'groups[0].id is empty'],
  [(d) => { d.settings.species = 'Sheep'; }, 'settings.species is not a list'],
  [(d) => { d.animals[4].id = d.animals[0].id; }, 'animals[4].id "'],
  [(d) => { d.records[0].animalId = 'a_gone'; }, 'records[0].animalId names no animal of the farm ("a_gone")'],
  [(d) => { d.animals[6].damId = 'a_gone'; }, 'animals[6].damId names no animal'],
  [(d) => { d.records[0].medicineId = 'm_gone'; }, 'records[0].medicineId names no medicine'],
  [(d) => { d.records[0].periods = { milk: { amount: 84, unit: 'weeks' } }; },
    'records[0].periods.milk.unit is not one'],
  [(d) => { d.settings.milkingTimes = '06:00'; }, 'settings.milkingTimes is not a list'],
];

test('a wrong field is refused with its path, at start and as a back-up', () => {
  for (const [change, path] of WRONG_FIELDS) {
    const doc = farmWith(change);
    const text = serialiseDocument(doc);
    const restored = checkBackup(text);
    assert.equal(restored.ok, false, path);
    assert.ok(restored.error.includes(path), `${path}: ${restored.error}`);
    const stored = readStoredDocument(Buffer.from(text).toString('base64'));
    assert.equal(stored.state, 'unreadable', path);
    assert.ok(stored.error.includes(path), `${path}: ${stored.error}`);
  }
});

test('the schema names the values the app itself knows', () => {
  const defs = schema.$defs;
  assert.deepEqual(defs.record.properties.type.enum, RECORD_TYPES.map((t) => t.type));
  assert.deepEqual(defs.animal.properties.status.enum, STATUSES);
  assert.deepEqual(schema.properties.batchRecords.items.properties.type.enum, BATCH_RECORD_TYPES);
});

// The quick functions answer for the validator on every document that passes: they must agree
// with it on every document, passing or not.
test('the quick check and the validator agree', () => {
  const docs = [copy(fixtureFarm().doc), ...WRONG_FIELDS.map(([change]) => farmWith(change))];
  const passes = schemaVerdict(schema);
  for (const [i, doc] of docs.entries()) {
    assert.equal(passes(doc), schemaError(doc, { quick: false }) === null, `document ${i}`);
  }
  assert.throws(() => schemaVerdict({ type: 'object', patternProperties: {} }), /does not know .*patternProperties/);
});
