// The page's part in a shared farm over a shell that keeps the shared folder in memory: sharing,
// joining, each change written to this computer's log, the others' merged as one undoable change,
// a conflict listed and chosen, and a start that carries on, a change its log never got included.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { COMPACT_EVERY, LOG_MARK, MANY_FACTS, SharedFarmLink } from '../../../resources/web/js/core/shared_farm.js';
import { stateName, stateNumber } from '../../../resources/web/js/rules/shared_files.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { computerLines } from '../../../resources/web/js/rules/sharing_words.js';

const TODAY = '2027-06-01';

// The shared folder, as every computer's shell sees it: computer id → file name → text.
function usbStick() {
  return new Map();
}

// One computer: its own data folder (a farm and shared-farm settings) and its shell's bridge.
function computer(folder, { wallMs = Date.parse('2027-05-01T08:00:00Z') } = {}) {
  const c = { folder, wallMs, sharing: null, snapshots: [], parts: new Map(), photoFiles: new Set() };
  c.farm = new Farm(createEmptyDocument('2027-01-01T08:00:00Z'),
    { today: TODAY, nowIso: () => new Date(c.wallMs).toISOString() });
  c.saver = { status: {}, flushNow: async () => true, changed() {} };
  const ownFiles = () => c.folder.get(c.sharing.computer) || new Map();
  const listing = (own) => [...c.folder].filter(([node]) => (node === c.sharing.computer) === own)
    .flatMap(([node, files]) => [...files.keys()].map((name) => ({ computer: node, name, size: 1, modified: 1 })));
  const actions = {
    sharedFarm: () => (c.sharing ? { ok: true, shared: true, ...c.sharing } : { ok: true, shared: false }),
    shareFarm: ({ computer: id }) => {
      if (c.folder.size) return { ok: false, error: 'holds a farm' };
      c.sharing = { computer: id, folder: '/media/usb' };
      return { ok: true, ...c.sharing };
    },
    joinFarm: ({ computer: id }) => {
      c.snapshots.push(JSON.stringify(c.farm.doc));
      c.sharing = { computer: id, folder: '/media/usb' };
      return { ok: true, ...c.sharing };
    },
    stopSharing: () => { c.sharing = null; return { ok: true }; },
    sharedWritePart: ({ saveId, index, text }) => {
      if (!c.parts.has(saveId)) c.parts.set(saveId, []);
      c.parts.get(saveId)[index] = text;
      return { ok: true };
    },
    sharedWrite: ({ name, content, saveId }) => {
      if (c.stickOut) return { ok: false, error: 'The shared folder is not there.' };
      if (!c.folder.has(c.sharing.computer)) c.folder.set(c.sharing.computer, new Map());
      ownFiles().set(name, saveId ? c.parts.get(saveId).join('') : content);
      return { ok: true };
    },
    sharedFiles: ({ own }) => ({ ok: true, files: listing(!!own) }),
    sharedRead: ({ own, computer: id, name }) => {
      const text = (c.folder.get(own ? c.sharing.computer : id) || new Map()).get(name);
      return text === undefined ? { ok: false, error: 'no such file' } : { ok: true, content: text };
    },
    snapshot: () => { c.snapshots.push(JSON.stringify(c.farm.doc)); return { ok: true }; },
    // Photos: the data folder's photo files are `c.photoFiles`; a photo in the folder is its .jpg.
    sharedPhotosOut: ({ ids }) => {
      for (const id of ids) actions.sharedWrite({ name: `${id}.jpg`, content: 'jpeg' });
      return { ok: true };
    },
    sharedPhotosIn: ({ ids }) => {
      const there = (id) => [...c.folder]
        .some(([node, files]) => node !== c.sharing.computer && files.has(`${id}.jpg`));
      for (const id of ids) if (there(id)) c.photoFiles.add(id);
      return { ok: true, missing: ids.filter((id) => !c.photoFiles.has(id)) };
    },
    sharedRemove: ({ name }) => { ownFiles().delete(name); return { ok: true }; },
  };
  c.bridge = { available: true, post: async (action, fields = {}) => actions[action](fields) };
  c.link = new SharedFarmLink({ farm: c.farm, bridge: c.bridge, saver: c.saver, nowMs: () => c.wallMs });
  return c;
}

function addEwe(c, tag, name) {
  const result = c.farm.saveAnimal({ officialTag: tag, species: 'Sheep', sex: 'female', birthDate: '2025-03-01',
    name });
  assert.equal(result.ok, true, JSON.stringify(result));
  return result.animal || c.farm.doc.animals.at(-1);
}

// The farm's facts as every computer must end with them: lists in id order, conflicts included.
function facts(c) {
  const doc = JSON.parse(JSON.stringify(c.farm.doc));
  for (const [key, value] of Object.entries(doc)) {
    if (Array.isArray(value)) doc[key] = value.sort((a, b) => (a.id < b.id ? -1 : 1));
  }
  delete doc.settings.lastBackupAt;
  // Each computer's document marks its own log.
  delete doc[LOG_MARK];
  // A list of conflicts emptied is no different from none.
  if (doc.conflicts && !doc.conflicts.length) delete doc.conflicts;
  return doc;
}

async function sharedPair() {
  const stick = usbStick();
  const office = computer(stick);
  addEwe(office, 'UK0 712345 00101', 'Daisy');
  assert.deepEqual(await office.link.share('Office'), { ok: true, folder: '/media/usb' });
  const kitchen = computer(stick);
  addEwe(kitchen, 'UK0 799999 00001', 'Kept apart');
  assert.equal((await kitchen.link.join('Kitchen laptop')).ok, true);
  return { stick, office, kitchen };
}

test('sharing writes the state and the name; joining replaces the farm, the one here kept in a snapshot', async () => {
  const { stick, office, kitchen } = await sharedPair();
  const officeFiles = stick.get(office.link.node);
  assert.equal(JSON.parse(officeFiles.get('computer.json')).name, 'Office');
  assert.deepEqual([...officeFiles.keys()].filter((n) => stateNumber(n) !== null), ['state-00000000.json']);
  assert.equal(kitchen.snapshots.length, 1);
  assert.match(kitchen.snapshots[0], /Kept apart/);
  assert.deepEqual(kitchen.farm.doc.animals.map((a) => a.name), ['Daisy'], 'the farm here is not mixed in');
  assert.equal(kitchen.farm.stream.at(-1).kind, 'replaceDocument');
});

test('a share asks for a name, and a folder that cannot be read joins nothing', async () => {
  const c = computer(usbStick());
  assert.equal((await c.link.share('  ')).ok, false);
  assert.equal(c.sharing, null);
  const result = await c.link.join('Kitchen');
  assert.equal(result.ok, false);
  assert.match(result.error, /nothing was joined/);
  assert.equal(c.sharing, null, 'the farm here is not left half shared');
  assert.equal(c.link.shared, false);
});

test('changes made apart meet on both computers as one undoable change, the same farm with the same conflicts',
  async () => {
    const { office, kitchen } = await sharedPair();
    const daisy = office.farm.doc.animals[0];
    office.wallMs += 60_000;
    office.farm.saveAnimal({ ...daisy, name: 'Daisy May', notes: 'lame, front left' });
    kitchen.wallMs += 120_000;
    kitchen.farm.saveAnimal({ ...kitchen.farm.animal(daisy.id), name: 'Dolly' });
    addEwe(kitchen, 'UK0 712345 00202', 'Bramble');
    assert.ok(await office.link.written() && await kitchen.link.written());

    const before = facts(office);
    const merged = await office.link.folderChanged();
    assert.equal(merged.taken, 2);
    assert.equal(office.snapshots.length, 0, 'a merge of a few changes is taken back by undo');
    const snapshotsAtJoin = kitchen.snapshots.length;
    await kitchen.link.folderChanged();
    assert.equal(kitchen.snapshots.length, snapshotsAtJoin + 1, 'a snapshot before the first merge after a join');
    assert.deepEqual(facts(office), facts(kitchen));
    const [conflict] = office.farm.doc.conflicts;
    assert.equal(office.farm.doc.conflicts.length, 1);
    assert.deepEqual(conflict.values.map((v) => v.value), ['Dolly', 'Daisy May'], 'the later applies, both are kept');
    assert.equal(office.farm.animal(daisy.id).notes, 'lame, front left', 'other fields both apply');

    const merge = office.farm.stream.at(-1);
    assert.equal(merge.kind, 'mergeShared');
    assert.equal(office.farm.undoChange(merge.seq).ok, true);
    assert.deepEqual(facts(office), before, 'the merge is taken back whole');
  });

test('the farmer\'s choice ends the conflict on every computer', async () => {
  const { office, kitchen } = await sharedPair();
  const id = office.farm.doc.animals[0].id;
  office.wallMs += 1000;
  office.farm.saveAnimal({ ...office.farm.animal(id), name: 'Daisy May' });
  kitchen.wallMs += 2000;
  kitchen.farm.saveAnimal({ ...kitchen.farm.animal(id), name: 'Dolly' });
  await office.link.folderChanged();
  await kitchen.link.folderChanged();
  const conflict = kitchen.farm.doc.conflicts[0];
  assert.equal(kitchen.farm.chooseConflictValue(conflict.id, 1).ok, true);
  assert.equal(kitchen.farm.animal(id).name, 'Daisy May');
  assert.deepEqual(kitchen.farm.doc.conflicts, []);
  await office.link.folderChanged();
  assert.deepEqual(office.farm.doc.conflicts, []);
  assert.deepEqual(facts(office), facts(kitchen));
});

test('a merge of many changes is preceded by a safety snapshot', async () => {
  const { office, kitchen } = await sharedPair();
  await office.link.folderChanged();
  const fields = Array.from({ length: MANY_FACTS + 1 }, (_, i) => ({
    officialTag: `UK0 712345 ${String(300 + i).padStart(5, '0')}`, species: 'Sheep', sex: 'female',
    birthDate: '2025-03-01' }));
  assert.equal(kitchen.farm.saveAnimals(fields).ok, true);
  await kitchen.link.written();
  const snapshots = office.snapshots.length;
  await office.link.folderChanged();
  assert.equal(office.snapshots.length, snapshots + 1);
  assert.equal(office.farm.doc.animals.length, MANY_FACTS + 2);
});

test('a change past what one message carries reaches the other computer in parts', async () => {
  const { office, kitchen } = await sharedPair();
  const long = 'x'.repeat((1 << 20) + 10);
  kitchen.farm.saveAnimal({ ...kitchen.farm.doc.animals[0], notes: long });
  assert.equal(await kitchen.link.written(), true);
  assert.ok([...kitchen.parts.keys()].some((id) => id.includes('changes-')), 'the log written in parts');
  await office.link.folderChanged();
  assert.equal(office.farm.doc.animals[0].notes, long);
});

test('entries that would make no farm are not merged, and the farm here stays as it was', async () => {
  const { stick, office, kitchen } = await sharedPair();
  await office.link.folderChanged();
  const node = kitchen.link.node;
  const stamp = `${String(Date.parse('2027-05-02T08:00:00Z')).padStart(15, '0')}-000000-${node}`;
  const entry = { v: 1, node, n: 1, stamp,
    kind: 'saveAnimal', seen: {}, edits: [{ part: 'animals', id: 'a_bad', add: { id: 'a_bad', officialTag: 7 } }] };
  stick.get(node).set('changes-00000001.jsonl', `${JSON.stringify(entry)}\n`);
  const before = facts(office);
  const result = await office.link.folderChanged();
  assert.match(result.error, /does not make a farm/);
  assert.deepEqual(facts(office), before);
});

test('a back-up restored on one computer reaches the others as one change', async () => {
  const { office, kitchen } = await sharedPair();
  const backup = JSON.parse(JSON.stringify(office.farm.doc));
  backup.animals[0].name = 'Daisy from the back-up';
  office.farm.replaceDocument(backup);
  await office.link.written();
  await kitchen.link.folderChanged();
  assert.equal(kitchen.farm.doc.animals[0].name, 'Daisy from the back-up');
  assert.deepEqual(facts(office), facts(kitchen));
});

test('a compacted state now and then, the one before kept and older ones removed', async () => {
  const { stick, office } = await sharedPair();
  const fields = (i) => ({ officialTag: `UK0 712345 ${String(1000 + i).padStart(5, '0')}`, species: 'Sheep',
    sex: 'female', birthDate: '2025-03-01' });
  for (let i = 0; i < 2 * COMPACT_EVERY; i++) {
    office.farm.saveAnimal(fields(i));
    if ((i + 1) % COMPACT_EVERY === 0) assert.equal(await office.link.written(), true);
  }
  const states = [...stick.get(office.link.node).keys()].filter((n) => stateNumber(n) !== null).sort();
  assert.deepEqual(states, [stateName(COMPACT_EVERY), stateName(2 * COMPACT_EVERY)]);
  const joiner = computer(stick);
  assert.equal((await joiner.link.join('Barn')).ok, true);
  assert.equal(joiner.farm.doc.animals.length, 2 * COMPACT_EVERY + 1, 'a computer joining later starts from it');
});

test('a photo of one computer reaches the other, also when its file comes after the entry', async () => {
  const { stick, office, kitchen } = await sharedPair();
  const photo = (id) => ({ id, name: 'Daisy.jpg', mime: 'image/jpeg', width: 1600, height: 1200, size: 81234 });
  office.photoFiles.add('p_first');
  assert.equal(office.farm.addPhotos([photo('p_first')], office.farm.doc.animals[0]).ok, true);
  await office.link.written();
  assert.ok(stick.get(office.link.node).has('p_first.jpg'), 'put out before its entry');
  await kitchen.link.folderChanged();
  assert.ok(kitchen.photoFiles.has('p_first'));

  // The sync tool brings the entry first: the photo is asked for again at the next look.
  office.photoFiles.add('p_second');
  office.farm.addPhotos([photo('p_second')], office.farm.doc.animals[0]);
  await office.link.written();
  const file = stick.get(office.link.node).get('p_second.jpg');
  stick.get(office.link.node).delete('p_second.jpg');
  await kitchen.link.folderChanged();
  assert.ok(!kitchen.photoFiles.has('p_second'));
  stick.get(office.link.node).set('p_second.jpg', file);
  await kitchen.link.folderChanged();
  assert.ok(kitchen.photoFiles.has('p_second'));
});

// The kitchen's app starts again on the farm it saved last. Its latest change either reached the
// log, so the document's mark is the log's and the start writes nothing, or did not (the folder
// was away, or the app died between saving it and writing its entry): the saved document then
// bears a mark that no entry in the log bears.
for (const { missed, lastChange } of [
  { missed: false, lastChange: () => {} },
  { missed: true, lastChange: (kitchen) => { kitchen.stickOut = true; } },
]) {
  test(`a start carries on from the folder, ${missed ? 'with' : 'after'} a change that its log ${
    missed ? 'never got' : 'got'}`, async () => {
    const { stick, office, kitchen } = await sharedPair();
    office.wallMs += 30_000;
    office.farm.saveAnimal({ ...office.farm.doc.animals[0], notes: 'in lamb' });
    await office.link.written();
    await kitchen.link.folderChanged();
    const clover = addEwe(kitchen, 'UK0 712345 00303', 'Clover');
    await kitchen.link.written();
    lastChange(kitchen);
    kitchen.wallMs += 1000;
    kitchen.farm.saveAnimal({ ...clover, notes: 'typed at the end' });
    await kitchen.link.written();
    const logBefore = JSON.stringify([...stick.get(kitchen.link.node)]);
    const again = computer(stick, { wallMs: kitchen.wallMs + 5000 });
    again.sharing = { computer: kitchen.link.node, folder: '/media/usb' };
    again.farm.replaceDocument(JSON.parse(JSON.stringify(kitchen.farm.doc)));
    assert.equal(await again.link.start(), true);
    await again.link.written();
    const logAfter = JSON.stringify([...stick.get(kitchen.link.node)]);
    assert.equal(logAfter !== logBefore, missed, 'only a change the log lacks is written at start');
    await office.link.folderChanged();
    assert.equal(office.farm.doc.animals.find((a) => a.name === 'Clover').notes, 'typed at the end');
    assert.deepEqual(facts(office), facts(again));
    // The first merge after the start draws onto the farm the start found: the same farm again.
    office.wallMs += 60_000;
    office.farm.saveAnimal({ ...office.farm.doc.animals.find((a) => a.name === 'Clover'), notes: 'scanned' });
    addEwe(office, 'UK0 712345 00404', 'Bryony');
    await office.link.written();
    await again.link.folderChanged();
    assert.deepEqual(facts(again), facts(office));
    assert.deepEqual(again.link.otherComputers().map((o) => o.name), ['Office']);
    assert.equal(again.link.otherComputers()[0].lastChangeAt, office.wallMs, 'heard from at its last change');
  });
}

test('a share or a join that the app did not live to finish is finished at the next start', async () => {
  const stick = usbStick();
  const office = computer(stick);
  addEwe(office, 'UK0 712345 00101', 'Daisy');
  office.sharing = { computer: 'c_office000001', folder: '/media/usb' };
  assert.equal(await office.link.start(), true);
  assert.ok(stick.get('c_office000001').has('state-00000000.json'), 'the farm here is shared');

  const kitchen = computer(stick);
  addEwe(kitchen, 'UK0 799999 00001', 'Kept apart');
  kitchen.sharing = { computer: 'c_kitchen00001', folder: '/media/usb' };
  assert.equal(await kitchen.link.start(), true);
  assert.deepEqual(kitchen.farm.doc.animals.map((a) => a.name), ['Daisy'], 'the shared farm is joined');
  assert.ok(stick.get('c_kitchen00001').has('state-00000000.json'));
  addEwe(kitchen, 'UK0 712345 00202', 'Bramble');
  await kitchen.link.written();
  await office.link.folderChanged();
  assert.deepEqual(facts(office), facts(kitchen));
});

test('the state names each other computer, and one silent for a week', () => {
  const now = Date.parse('2027-06-01T12:00:00Z');
  const lines = computerLines([{ name: 'Kitchen laptop', lastChangeAt: now - 10 * 60_000 },
    { name: 'Barn PC', lastChangeAt: now - 9 * 86_400_000 }, { name: 'Phone', lastChangeAt: null }], now);
  assert.deepEqual(lines.map((l) => l.text), ['Barn PC has not been heard from for 9 days',
    'In step with Kitchen laptop: its last change 10 minutes ago', 'In step with Phone: no change from it yet']);
  assert.deepEqual(lines.map((l) => l.quiet), [true, false, false]);
});

test('a choice is written for each kind of conflict', () => {
  const c = computer(usbStick());
  const ewe = addEwe(c, 'UK0 712345 00101', 'Daisy');
  const other = addEwe(c, 'UK0 712345 00102', 'Dolly');
  const note = c.farm.addRecords({ type: 'note', date: '2027-05-01', notes: 'lame' }, [ewe.id]).records[0];
  const at = '2027-05-01T08:00:00.000Z';
  const cases = [
    [{ kind: 'field', part: 'farm', itemId: null, field: 'name', values: [{ value: 'Cae Mawr' }, { value: 'Y Cae' }] },
      1, () => c.farm.doc.farm.name, 'Y Cae'],
    [{ kind: 'tag', part: 'animals', itemId: ewe.id, field: 'officialTag',
      values: [{ animalId: ewe.id, value: 'UK0 712345 00999' }, { animalId: other.id, value: 'UK0 712345 00999' }] },
    1, () => [c.farm.animal(ewe.id).officialTag, c.farm.animal(other.id).officialTag], ['', 'UK0 712345 00999']],
    [{ kind: 'inError', part: 'records', itemId: note.id, field: 'deleted',
      values: [{ field: 'deleted', value: true }, { field: 'notes', value: 'very lame' }] },
    1, () => [c.farm.recordsById.get(note.id).deleted, c.farm.recordsById.get(note.id).notes], [false, 'very lame']],
    [{ kind: 'outsideLife', part: 'records', itemId: note.id, field: 'date', values: [{ value: '2027-05-01' }] },
      0, () => c.farm.recordsById.get(note.id).deleted, true],
  ];
  cases.forEach(([conflict, index, read, expected], i) => {
    const values = conflict.values.map((v) => ({ computer: 'c_kitchen00001', at, ...v }));
    const listed = { id: `k_${i}`, ...conflict, values };
    c.farm.doc.conflicts = [listed];
    assert.equal(c.farm.chooseConflictValue(listed.id, index).ok, true, conflict.kind);
    assert.deepEqual(read(), expected, conflict.kind);
    assert.deepEqual(c.farm.doc.conflicts, [], conflict.kind);
  });
  assert.equal(c.farm.chooseConflictValue('k_gone', 0).ok, false, 'a conflict no longer listed');
});
