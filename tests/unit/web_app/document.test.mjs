// Reading the stored document, checking back-ups and bringing old documents forward.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createEmptyDocument, CURRENT_SCHEMA_VERSION } from '../../../resources/web/js/rules/schema.js';
import { migrateDocument } from '../../../resources/web/js/rules/migrations.js';
import { animalsText, checkBackup, backupFileName, serialiseDocument } from '../../../resources/web/js/rules/backup.js';
import { readStoredDocument, base64ToBytes } from '../../../resources/web/js/rules/bootstrap.js';

function sampleDocument() {
  const doc = createEmptyDocument('2026-12-18T10:00:00.000Z');
  doc.farm.name = 'Hêath Farm';
  doc.animals.push({ id: 'a1', officialTag: 'UK 0713393 00045', name: 'Bess', species: 'Cattle', status: 'active',
    photoIds: [] });
  doc.records.push({ id: 'r1', type: 'weight', animalId: 'a1', date: '2026-12-01', weightKg: 412 });
  doc.records.push({ id: 'r2', type: 'note', animalId: 'a1', date: '2026-12-02', deleted: true });
  return doc;
}

const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');

test('the stored document is read through base64, strict UTF-8 and JSON', () => {
  const doc = sampleDocument();
  const result = readStoredDocument(b64(serialiseDocument(doc)));
  assert.equal(result.state, 'ok');
  assert.equal(result.doc.farm.name, 'Hêath Farm');
  assert.deepEqual(result.doc.records.map((r) => r.id), ['r1', 'r2']);
  for (const nothing of [undefined, null, '']) assert.deepEqual(readStoredDocument(nothing), { state: 'empty' });
});

test('a stored document that cannot be used is reported, with its text where there is one', () => {
  const newer = { ...sampleDocument(), schemaVersion: CURRENT_SCHEMA_VERSION + 1 };
  const cases = [
    ['not base64 at all!', /not valid base64/, false],
    [Buffer.from([0x7b, 0xff, 0xfe, 0x7d]).toString('base64'), /not valid UTF-8/, false],
    [b64('{"schemaVersion": 1, "farm": '), /not valid JSON/, true],
    [b64(JSON.stringify(newer)),
      new RegExp(`newer version of Orvane Ploverly \\(schema ${CURRENT_SCHEMA_VERSION + 1}; ` +
        `this version reads up to ${CURRENT_SCHEMA_VERSION}\\)`), true],
    [b64('[]'), /not a farm document/, true],
    [42, /not text/, false],
  ];
  for (const [stored, error, hasText] of cases) {
    const result = readStoredDocument(stored);
    assert.equal(result.state, 'unreadable', String(stored));
    assert.match(result.error, error);
    assert.equal(typeof result.text === 'string', hasText, String(stored));
  }
});

test('base64 decoding uses the engine\'s own decoder when there is one', (t) => {
  const had = Object.getOwnPropertyDescriptor(Uint8Array, 'fromBase64');
  const seen = [];
  Uint8Array.fromBase64 = (s) => { seen.push(s); return new Uint8Array([104, 105]); };
  t.after(() => (had ? Object.defineProperty(Uint8Array, 'fromBase64', had) : delete Uint8Array.fromBase64));
  assert.deepEqual([...base64ToBytes('aGk=')], [104, 105]);
  assert.deepEqual(seen, ['aGk=']);
  delete Uint8Array.fromBase64;
  assert.deepEqual([...base64ToBytes('/+7dzA==')], [0xff, 0xee, 0xdd, 0xcc], 'the atob loop keeps every byte');
});

test('older documents are brought forward one step at a time; newer ones are refused', () => {
  const steps = {
    1: (doc) => { doc.trail = ['1→2']; return doc; },
    2: (doc) => { doc.trail.push('2→3'); },
  };
  const first = () => ({ ...sampleDocument(), schemaVersion: 1 });
  const result = migrateDocument(first(), { current: 3, steps, check: () => null });
  assert.equal(result.ok, true);
  assert.equal(result.migratedFrom, 1);
  assert.equal(result.doc.schemaVersion, 3);
  assert.deepEqual(result.doc.trail, ['1→2', '2→3']);

  assert.match(migrateDocument(first(), { current: 3, steps: { 1: steps[1] } }).error,
    /no way to bring schema 2 forward/);
  assert.match(migrateDocument(first(), { current: 2, steps: { 1: () => { throw new Error('boom'); } } }).error,
    /schema 1 forward failed: boom/);
  assert.match(migrateDocument({ ...sampleDocument(), schemaVersion: 7 }).error, /newer version/);
  for (const version of [undefined, 0, '1', 1.5]) {
    assert.match(migrateDocument({ ...sampleDocument(), schemaVersion: version }).error, /no schema version/);
  }
  const current = migrateDocument(sampleDocument());
  assert.equal(current.ok, true);
  assert.equal(current.migratedFrom, null);
});

test('a back-up of the right shape is accepted and summarised', () => {
  const result = checkBackup('\uFEFF' + serialiseDocument(sampleDocument()));
  assert.equal(result.ok, true);
  assert.deepEqual(result.summary,
    { farmName: 'Hêath Farm', animals: 1, animalsText: '1 on the register', records: 1, batches: 0,
      lastBackupAt: null });
  const animals = [{ status: 'active' }, { status: 'active' }, { status: 'sold' }, { status: 'off' },
    { status: 'active', enteredInError: true }];
  assert.equal(animalsText(animals), '2 on the register, 2 sold, dead or moved off, 1 entered in error',
    'the restore question counts as the register does, and says so');
  assert.equal(backupFileName('2026-12-18'), 'Ploverly backup 2026-12-18.json');
});

test('a file of the wrong shape is refused as a back-up', () => {
  const broken = (change) => { const doc = sampleDocument(); change(doc); return serialiseDocument(doc); };
  const cases = [
    ['', /empty/],
    ['hello', /not a Ploverly back-up: it holds no farm records/],
    ['%PDF-1.4 binary', /^(?!.*(JSON|Parse|token)).*Choose a file named like/],
    ['[1, 2]', /not a farm document/],
    ['{}', /no schema version/],
    ['{"animals": []}', /no schema version/],
    [broken((d) => { delete d.animals; }), /: animals is missing\.$/],
    [broken((d) => { d.records = {}; }), /: records is not a list\.$/],
    [broken((d) => { d.farm = 'Heath'; }), /: farm is not a set of fields\.$/],
    [broken((d) => { d.animals.push({ name: 'no id' }); }), /: animals\[1\]\.id is missing\.$/],
    [broken((d) => { d.animals.push({ id: 'a1' }); }), /animals\[1\]\.id "a1" is the id of an earlier entry/],
    [broken((d) => { delete d.records[0].animalId; }), /: records\[0\]\.animalId is missing\.$/],
    [broken((d) => { d.schemaVersion = 99; }), /newer version/],
  ];
  for (const [text, error] of cases) {
    const result = checkBackup(text);
    assert.equal(result.ok, false, text.slice(0, 40));
    assert.match(result.error, error);
  }
});
