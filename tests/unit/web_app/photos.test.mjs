// Photos as files: what the page hands the shell, and moving the photos of an old document out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { migrateDocument } from '../../../resources/web/js/rules/migrations.js';
import { storePhotos, writeOutInlinePhotos, hasInlinePhotos, photoUrl,
  base64ByteLength } from '../../../resources/web/js/core/photo_files.js';

function oldDocumentWithPhotos() {
  const doc = createEmptyDocument('2026-12-18T10:00:00.000Z');
  doc.schemaVersion = 1;
  doc.animals.push({ id: 'a1', name: 'Bess', status: 'active', photoIds: ['p_one', 'p_two'] });
  doc.photos.push({ id: 'p_one', name: 'bess.jpg', mime: 'image/jpeg', width: 4, height: 3, jpeg: 'AAECAwQ=',
    thumb: 'AAE=' });
  doc.photos.push({ id: 'p_two', name: 'calf.jpg', mime: 'image/jpeg', width: 4, height: 3, jpeg: '/////w==',
    thumb: '' });
  return doc;
}

test('an old document keeps its photos inline until they are written out, then only their description', async () => {
  const migrated = migrateDocument(oldDocumentWithPhotos());
  assert.equal(migrated.ok, true);
  assert.equal(migrated.migratedFrom, 1);
  assert.equal(hasInlinePhotos(migrated.doc), true);

  const written = [];
  const result = await writeOutInlinePhotos(migrated.doc,
    async (id, jpeg, thumb) => { written.push([id, jpeg, thumb]); return null; });
  assert.deepEqual(result, { ok: true, count: 2 });
  // A photo without its own thumbnail gets its picture as the thumbnail.
  assert.deepEqual(written, [['p_one', 'AAECAwQ=', 'AAE='], ['p_two', '/////w==', '/////w==']]);
  assert.deepEqual(migrated.doc.photos.map((p) => [p.id, p.size, 'jpeg' in p, 'thumb' in p]),
    [['p_one', 5, false, false], ['p_two', 4, false, false]]);
  assert.equal(hasInlinePhotos(migrated.doc), false);
});

test('a photo that cannot be written stops the move and leaves the document as it was', async () => {
  const doc = oldDocumentWithPhotos();
  const before = structuredClone(doc);
  const result = await writeOutInlinePhotos(doc, async (id) => (id === 'p_two' ? 'Read-only file system' : null));
  assert.equal(result.ok, false);
  assert.match(result.error, /calf\.jpg could not be written: Read-only file system/);
  assert.deepEqual(doc, before);
});

test('new photos go to the shell one per message, and the document keeps only their description', async () => {
  const posted = [];
  const bridge = {
    available: true,
    post: async (action, fields) => {
      posted.push({ action, ...fields });
      return fields.id === 'p_2' ? { ok: false, error: 'No space left on device' } : { ok: true };
    },
  };
  let n = 0;
  const prepared = [
    { name: 'a.jpg', width: 1600, height: 1200, jpeg: 'AAECAw==', thumb: 'AA==' },
    { name: 'b.jpg', width: 800, height: 600, jpeg: 'AAAA', thumb: 'AA==' },
  ];
  const { photos, failed } = await storePhotos(bridge, prepared, () => `p_${++n}`);
  assert.deepEqual(posted, [
    { action: 'photo', id: 'p_1', jpeg: 'AAECAw==', thumb: 'AA==' },
    { action: 'photo', id: 'p_2', jpeg: 'AAAA', thumb: 'AA==' },
  ]);
  assert.deepEqual(photos, [{ id: 'p_1', name: 'a.jpg', mime: 'image/jpeg', width: 1600, height: 1200, size: 4 }]);
  assert.deepEqual(failed, [{ name: 'b.jpg', error: 'No space left on device' }]);

  // Outside the shell nothing can be stored: the pictures stay with their entries, in memory.
  const offline = await storePhotos({ available: false }, prepared.slice(0, 1), () => 'p_x');
  assert.equal(offline.photos[0].jpeg, 'AAECAw==');
});

test('photo addresses are relative to the page and escape the id', () => {
  assert.equal(photoUrl('p_abc'), 'farm-photos/p_abc.thumb.jpg');
  assert.equal(photoUrl('p_abc', { thumb: false }), 'farm-photos/p_abc.jpg');
  assert.equal(photoUrl('../x'), 'farm-photos/..%2Fx.thumb.jpg');
  for (const [b64, bytes] of [['', 0], ['AA==', 1], ['AAA=', 2], ['AAAA', 3]]) assert.equal(base64ByteLength(b64),
    bytes);
});
