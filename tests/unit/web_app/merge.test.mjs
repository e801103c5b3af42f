// Two or three computers sharing one farm through their logs: whatever the order, the repeats and
// the files cut short in which the changes arrive, every computer ends with the same farm; nothing
// made on one side is lost; and every conflict is listed with the values of both sides.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc, { RUNS } from './fast_check.mjs';
import { TODAY, deliver, join, sharedFarm } from './shared_farm.mjs';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { isEntry, readSegment, segmentText } from '../../../resources/web/js/rules/change_log.js';
import { copyOf, happenedBefore, isStateJson, stateJson } from '../../../resources/web/js/rules/merge_state.js';
import { renderFarm } from '../../../resources/web/js/rules/merge_render.js';
import { factsTouched, writeDrawnFarm } from '../../../resources/web/js/core/farm_merge.js';
import { Farm } from '../../../resources/web/js/core/farm.js';
import {
  MAX_AHEAD_MS, observe, readStamp, stampText, stampTime, startClock, tick,
} from '../../../resources/web/js/rules/hlc.js';

const TAGS = ['UK0 712345 00201', 'UK0 712345 00202', 'UK0 712345 00203'];
const DATES = ['2026-02-01', '2026-06-10', '2026-11-20', '2027-03-05', '2027-05-30'];
const FIELDS = ['name', 'breed', 'notes'];
const RECORDS = [{ type: 'note', notes: 'seen' }, { type: 'sale', buyer: 'Mart' }, { type: 'death', kind: 'died' },
  { type: 'treatment', medicine: 'Alamycin LA', meatDays: 28, milkDays: 7, dose: '5', doseUnit: 'ml' }];

const pick = (list, i) => list[i % list.length];
const live = (farm, part) => farm.doc[part].filter((x) => !x.deleted && !x.enteredInError);

// One farmer's action on a computer, by index into what that computer's farm holds.
const OPS = {
  addAnimal: ([tag]) => (farm) => farm.saveAnimal({ officialTag: pick(TAGS, tag), species: 'Sheep', sex: 'female',
    birthDate: '2025-06-01' }),
  editAnimal: ([who, field, value]) => (farm) => {
    const animal = pick(farm.doc.animals, who);
    return farm.saveAnimal({ id: animal.id, [pick(FIELDS, field)]: `v${value}` });
  },
  addRecord: ([who, type, date]) => (farm) => farm.addRecords(
    { ...pick(RECORDS, type), date: pick(DATES, date) }, [pick(live(farm, 'animals'), who).id]),
  editRecord: ([who, value]) => (farm) => {
    const records = live(farm, 'records');
    return records.length ? farm.updateRecord(pick(records, who).id, { notes: `n${value}` }) : null;
  },
  deleteRecord: ([who]) => (farm) => {
    const records = live(farm, 'records');
    return records.length ? farm.deleteRecord(pick(records, who).id) : null;
  },
  markAnimal: ([who]) => (farm) => farm.markEnteredInError(pick(live(farm, 'animals'), who).id, true),
};

const args = fc.tuple(fc.nat(20), fc.nat(20), fc.nat(20));
const action = (computers) => fc.record({ on: fc.nat(computers - 1), op: fc.constantFrom(...Object.keys(OPS)), args });
const sync = (computers) => fc.record({ from: fc.nat(computers - 1), to: fc.nat(computers - 1),
  keep: fc.constantFrom(1, 1, 0.5, 0.9, 0.1), times: fc.integer({ min: 1, max: 2 }) });
const step = (computers) => fc.oneof({ weight: 3, arbitrary: action(computers) },
  { weight: 1, arbitrary: sync(computers) });
// Each computer's wall clock is set a little wrong, and time passes between actions.
const skews = (computers) => fc.array(fc.integer({ min: -3_600_000, max: 3_600_000 }),
  { minLength: computers, maxLength: computers });

function play(computers, steps, skew) {
  let now = 0;
  for (const s of steps) {
    now += 60_000;
    computers.forEach((c, i) => { c.wallMs = Date.parse('2027-05-01T08:00:00Z') + now + skew[i]; });
    if (s.op) {
      const farm = computers[s.on].farm;
      if (live(farm, 'animals').length) OPS[s.op](s.args)(farm);
    } else if (s.from !== s.to) {
      for (let t = 0; t < s.times; t++) deliver(computers[s.from], computers[s.to], s.keep);
      // Whatever has arrived so far is a farm the app can read.
      assert.equal(documentError(computers[s.to].farm.doc), null);
    }
  }
}

// Everyone's files to everyone, in a shuffled order, some twice.
function deliverAll(computers, order) {
  const pairs = computers.flatMap((from) => computers.filter((to) => to !== from).map((to) => [from, to]));
  for (const i of order) deliver(...pairs[i % pairs.length]);
  for (const [from, to] of pairs) deliver(from, to);
  for (const [from, to] of pairs) deliver(from, to);
}

for (const count of [2, 3]) {
  test(`property: ${count} computers, changes delivered in any order, repeated or cut short, converge`, () => {
    const names = ['c_office', 'c_kitchen', 'c_yard'].slice(0, count);
    fc.assert(fc.property(fc.array(step(count), { maxLength: 40 }), skews(count), fc.array(fc.nat(10)),
      (steps, skew, order) => {
        const computers = sharedFarm(names);
        play(computers, steps, skew);
        deliverAll(computers, order);
        const [first, ...others] = computers.map((c) => c.farm.doc);
        for (const doc of others) assert.deepEqual(doc, first);
        assertNothingLost(computers, first);
      }), { numRuns: count === 2 ? 150 : 80 });
  });
}

// What writing a drawn farm onto a document would write, written down rather than done.
function writesOf(doc, drawn, touched) {
  const writes = [];
  const note = (how) => (part, item, fields) => writes.push([how, part, item && item.id, fields]);
  writeDrawnFarm({ set: note('set'), add: note('add'), remove: note('remove') }, doc, drawn, touched);
  return writes.sort((a, b) => (JSON.stringify(a) < JSON.stringify(b) ? -1 : 1));
}

// What a farm's indexes answer: every animal's records and withdrawal, every record by id.
function readsOf(farm) {
  const ids = (map) => [...map.keys()].sort();
  return { animals: ids(farm.animalsById), records: ids(farm.recordsById), photos: ids(farm.photosById),
    byAnimal: farm.doc.animals.map((a) => farm.recordsOf(a.id, { includeDeleted: true }).map((r) => r.id)),
    withdrawal: farm.doc.animals.map((a) => farm.withdrawalOf(a.id)) };
}

// The farm written as the app writes a merge (`Farm.mergeShared`, comparing only the facts the
// entries touched and indexing only what it wrote), against the same document read afresh.
function assertMergeWritten(doc, drawn, touched) {
  const farm = new Farm(structuredClone(doc), { today: TODAY });
  assert.ok(farm.mergeShared(structuredClone(drawn), touched).ok);
  assert.deepEqual(readsOf(farm), readsOf(new Farm(structuredClone(farm.doc), { today: TODAY })));
}

// Each merge draws only what its entries touched onto the farm drawn before: tags given twice,
// records outside a life, markings in error and edits of one field on two sides among them. Long
// runs on two animals, so that most runs have conflicts of every kind. Writing the farm so drawn
// onto the app's document, comparing only the facts the entries taken touched (factsTouched),
// writes what comparing all does, and leaves the farm's indexes as reading the document afresh
// makes them.
function assertDrawnAgainIsDrawnWhole(steps, skew) {
  const computers = sharedFarm(['c_office', 'c_kitchen', 'c_yard'], { animals: 2 });
  for (const { sharing, farm } of computers) {
    const [draw, take] = [sharing.farm.bind(sharing), sharing.take.bind(sharing)];
    let taken = [];
    sharing.take = (entries, nowMs) => {
      taken.push(...entries.filter((e) => e.n > (sharing.state.seen[e.node] || 0)));
      return take(entries, nowMs);
    };
    sharing.farm = () => {
      const previous = sharing.drawn;
      const before = JSON.stringify(previous);
      const drawn = draw();
      assert.deepEqual(drawn, renderFarm(sharing.state));
      assert.equal(JSON.stringify(previous), before, 'the farm drawn before is left as it was');
      const touched = factsTouched(taken, farm.doc, drawn);
      assert.deepEqual(writesOf(farm.doc, drawn, touched), writesOf(farm.doc, drawn));
      assertMergeWritten(farm.doc, drawn, touched);
      taken = [];
      return drawn;
    };
  }
  play(computers, steps, skew);
  deliverAll(computers, []);
}

test('property: the farm drawn again after each merge is the farm drawn whole', () => {
  fc.assert(fc.property(fc.array(step(3), { minLength: 20, maxLength: 60 }), skews(3),
    assertDrawnAgainIsDrawnWhole), { numRuns: 150 });
});

// Runs the property once found wrong, kept as cases of their own.
const add = (on) => ({ on, op: 'addAnimal', args: [0, 0, 0] });
const DRAWN_AGAIN_CASES = [
  { name: 'a sale kept alive by a conflict, deleted again by a later edit: its animal is no longer sold',
    steps: [{ on: 1, op: 'addRecord', args: [0, 5, 0] }, { on: 1, op: 'deleteRecord', args: [0, 0, 0] },
      add(0), add(0), add(0), add(0), add(0), { from: 1, to: 0, keep: 1, times: 1 }, add(0), add(0), add(0),
      { from: 1, to: 2, keep: 0.5, times: 1 }, add(0), { on: 2, op: 'editRecord', args: [0, 0, 0] },
      { from: 2, to: 0, keep: 1, times: 1 }, add(0), { on: 0, op: 'editRecord', args: [0, 1, 0] }, add(0), add(0)],
    skew: [0, 0, 0] },
];

test('the farm drawn again after each merge is the farm drawn whole, in the cases once found wrong', () => {
  for (const { name, steps, skew } of DRAWN_AGAIN_CASES) {
    assert.doesNotThrow(() => assertDrawnAgainIsDrawnWhole(steps, skew), name);
  }
});

test('property: a computer that joins from another\'s compacted state ends with the same farm', () => {
  fc.assert(fc.property(fc.array(step(2), { maxLength: 30 }), fc.array(step(3), { maxLength: 20 }),
    fc.array(fc.nat(10)), (before, after, order) => {
      const two = sharedFarm(['c_office', 'c_kitchen']);
      play(two, before, [0, 5_000]);
      const computers = [...two, join(two[1], 'c_yard')];
      play(computers, after, [0, 5_000, -5_000]);
      deliverAll(computers, order);
      for (const c of computers.slice(1)) assert.deepEqual(c.farm.doc, computers[0].farm.doc);
    }), { numRuns: 80 });
});

test('property: a copy of plain data is what a JSON round trip makes of it', () => {
  const roundTrip = (value) => {
    const text = JSON.stringify(value);
    return text === undefined ? value : JSON.parse(text);
  };
  const edges = [-0, NaN, -Infinity, [undefined, () => 1, -0], { a: undefined, b: () => 1, c: { d: NaN } },
    JSON.parse('{"__proto__": {"polluted": true}, "x": [1, "two", null]}')];
  for (const value of edges) assert.deepEqual(copyOf(value), roundTrip(value), String(JSON.stringify(value)));
  fc.assert(fc.property(fc.anything(), (value) => assert.deepEqual(copyOf(value), roundTrip(value))),
    { numRuns: 500 });
});

test('a compacted state that is not of the shape a merge keeps is refused', () => {
  const [office] = sharedFarm(['c_office']);
  const good = JSON.parse(JSON.stringify(stateJson(office.sharing.state)));
  assert.ok(isStateJson(good));
  const bad = [
    { ...good, seen: { c_x: -1 } },
    { ...good, latest: 'yesterday' },
    { ...good, added: [['animals/a_1', { fact: { id: 'a_1' }, stamp: 'x', index: 0 }]] },
    { ...good, writes: [['animals/a_1', '__proto__', [{ node: 'c_x', n: 1, stamp: stampText(1, 0, 'c_x'),
      seen: {}, value: {} }]]] },
    { ...good, base: [] },
  ];
  for (const json of bad) assert.equal(isStateJson(json), false, JSON.stringify(json).slice(0, 80));
});

// Every fact made on any computer is in the farm, and every value written is either the one the
// farm holds or one a conflict keeps, unless the computer that wrote it wrote again after seeing
// it overwritten.
function assertNothingLost(computers, doc) {
  const byId = new Map();
  for (const part of ['animals', 'records']) for (const item of doc[part]) byId.set(item.id, item);
  const writes = new Map();
  for (const c of computers) {
    for (const entry of c.log) {
      for (const edit of entry.edits) {
        if (edit.add) assert.ok(byId.has(edit.id), `${edit.part} ${edit.id} made on ${c.node} is kept`);
        for (const field of FIELDS.filter((f) => edit.set && f in edit.set)) {
          const key = `${edit.id}/${field}`;
          writes.set(key, [...(writes.get(key) || []), { ...entry, value: edit.set[field] }]);
        }
      }
    }
  }
  // A value no later write of its field had seen is the farm's, or one its conflict keeps.
  for (const [key, all] of writes) {
    const [id, field] = key.split('/');
    for (const w of all.filter((x) => !all.some((y) => y !== x && happenedBefore(x, y)))) {
      const kept = doc.conflicts.some((k) => k.itemId === id && k.values.some((v) => v.value === w.value));
      assert.ok(byId.get(id)[field] === w.value || kept, `${key} = ${w.value} from ${w.node} is kept`);
    }
  }
}

// What each side wrote last to each field, from its own log: `part/id/field` to { value, stamp }.
function lastWrites(c) {
  const last = new Map();
  for (const entry of c.log) {
    for (const edit of entry.edits) {
      for (const [name, value] of Object.entries(edit.set || {})) {
        last.set(`${edit.part}/${edit.id}/${name}`, { value, stamp: entry.stamp });
      }
    }
  }
  return last;
}

const addedOn = (c) => c.log.flatMap((e) => e.edits.filter((x) => x.add).map((x) => x.add));
const conflictOf = (doc, kind, itemId, field) =>
  doc.conflicts.find((k) => k.kind === kind && k.itemId === itemId && (!field || k.field === field));

function assertFieldConflicts(a, b, doc) {
  const [left, right] = [lastWrites(a), lastWrites(b)];
  for (const [key, mine] of left) {
    const [part, id, field] = key.split('/');
    const theirs = right.get(key);
    const farmer = ['name', 'breed', 'notes'].includes(field);
    if (!farmer || !theirs || JSON.stringify(theirs.value) === JSON.stringify(mine.value)) continue;
    const conflict = conflictOf(doc, 'field', id, field);
    assert.ok(conflict, `${key} written on both sides is listed`);
    assert.deepEqual(conflict.values.map((v) => v.value).sort(), [mine.value, theirs.value].sort());
    const later = mine.stamp > theirs.stamp ? mine : theirs;
    assert.equal(doc[part].find((x) => x.id === id)[field], later.value, `${key}: the later applies`);
  }
}

function assertInErrorConflicts(a, b, doc) {
  for (const [marker, editor] of [[a, b], [b, a]]) {
    const edited = lastWrites(editor);
    for (const [key, { value }] of lastWrites(marker)) {
      const [part, id, field] = key.split('/');
      if (!['deleted', 'enteredInError'].includes(field) || value !== true) continue;
      // An edit made knowing the fact was in error (marked so on that side too) is no conflict.
      if (edited.has(key) && edited.get(key).value === true) continue;
      const other = [...edited.keys()].some((k) => k.startsWith(`${part}/${id}/`) &&
        ['name', 'breed', 'notes'].includes(k.split('/')[2]));
      if (other) assert.ok(conflictOf(doc, 'inError', id), `${key} against an edit on the other side is listed`);
    }
  }
}

function assertTagConflicts(a, b, doc) {
  const liveIds = new Set(doc.animals.filter((x) => !x.enteredInError).map((x) => x.id));
  const mine = addedOn(a).filter((x) => x.officialTag && liveIds.has(x.id));
  for (const theirs of addedOn(b).filter((x) => x.officialTag && liveIds.has(x.id))) {
    const same = mine.find((x) => x.officialTag === theirs.officialTag);
    if (!same) continue;
    const conflict = doc.conflicts.find((k) => k.kind === 'tag' && k.values.some((v) => v.animalId === same.id));
    assert.ok(conflict, `the tag ${same.officialTag} given on both sides is listed`);
    assert.deepEqual(conflict.values.map((v) => v.animalId).sort(), [same.id, theirs.id].sort());
    assert.equal(doc.animals.filter((x) => liveIds.has(x.id) && x.officialTag === same.officialTag).length, 1,
      'one animal keeps it');
  }
}

function assertOutsideLife(a, b, doc) {
  const liveRecords = new Map(doc.records.filter((r) => !r.deleted).map((r) => [r.id, r]));
  const liveAnimals = new Set(doc.animals.filter((x) => !x.enteredInError).map((x) => x.id));
  for (const [leaver, other] of [[a, b], [b, a]]) {
    const departures = addedOn(leaver).filter((r) => ['sale', 'death'].includes(r.type) && liveRecords.has(r.id));
    for (const record of addedOn(other).filter((r) => r.animalId && liveRecords.has(r.id))) {
      // One departure, on the other side: the record is after it.
      const left = departures.filter((d) => d.animalId === record.animalId);
      const ownLeaving = addedOn(other).some((r) => ['sale', 'death'].includes(r.type)
        && r.animalId === record.animalId);
      if (left.length === 1 && !ownLeaving && left[0].date < record.date && liveAnimals.has(record.animalId)) {
        assert.ok(conflictOf(doc, 'outsideLife', record.id), `a ${record.type} after the animal left is listed`);
      }
    }
  }
}

test('property: two computers that changed apart list every conflict, with both values', () => {
  fc.assert(fc.property(fc.array(action(2), { maxLength: 30 }), (steps) => {
    const [a, b] = sharedFarm(['c_office', 'c_kitchen']);
    play([a, b], steps, [0, 30_000]);
    deliver(a, b);
    deliver(b, a);
    const doc = a.farm.doc;
    assert.deepEqual(b.farm.doc, doc);
    assertFieldConflicts(a, b, doc);
    assertInErrorConflicts(a, b, doc);
    assertTagConflicts(a, b, doc);
    assertOutsideLife(a, b, doc);
  }), RUNS);
});

test('a log line from the folder is taken only whole and of its computer, its segment and a known shape', () => {
  const good = { v: 1, node: 'c_a', n: 3, stamp: stampText(5, 0, 'c_a'), kind: 'saveAnimal', seen: { c_b: 2 },
    edits: [{ part: 'animals', id: 'a_1', set: { name: 'Bess' } }] };
  const cases = [
    ['the entry itself', good, true],
    ['another computer in the stamp', { ...good, stamp: stampText(5, 0, 'c_b') }, false],
    ['a number that is no count', { ...good, n: 0 }, false],
    ['a part the log does not know', { ...good, edits: [{ part: 'conflicts', id: 'k_1', set: {} }] }, false],
    ['a field reaching the prototype', { ...good, edits: [{ part: 'animals', id: 'a_1',
      set: JSON.parse('{"__proto__": {"x": 1}}') }] }, false],
    ['an added fact of another id', { ...good, edits: [{ part: 'animals', id: 'a_1', add: { id: 'a_2' } }] }, false],
    ['the farm with an id', { ...good, edits: [{ part: 'farm', id: 'f', set: { name: 'x' } }] }, false],
    ['no edits', { ...good, edits: [] }, false],
  ];
  for (const [what, entry, taken] of cases) {
    assert.equal(isEntry(entry), taken, what);
    const text = `${JSON.stringify(entry)}\n`;
    assert.equal(readSegment(text, 'c_a', 1).length, taken ? 1 : 0, `${what}, read from a segment`);
  }
  const text = segmentText([good, { ...good, n: 4 }, { ...good, n: 201 }]);
  assert.deepEqual(readSegment(text + text.slice(0, 40), 'c_a', 1).map((e) => e.n), [3, 4],
    'a repeat and a line cut short are left out, and so is an entry of another segment');
  assert.deepEqual(readSegment('not json\n', 'c_a', 1), []);
});

test('a stamp is later than every stamp its computer has seen, whatever its wall clock says', () => {
  const behind = observe(startClock(), stampText(10_000, 7, 'c_b'));
  const { clock, stamp } = tick(behind, 2_000, 'c_a');
  assert.ok(stamp > stampText(10_000, 7, 'c_b'));
  assert.ok(tick(clock, 2_000, 'c_a').stamp > stamp, 'and later than its own last');
  assert.equal(stampTime(stamp), new Date(10_000).toISOString());
  assert.equal(readStamp('garbled'), null);
  const farAhead = stampText(2_000 + MAX_AHEAD_MS + 1, 0, 'c_b');
  assert.deepEqual(observe(clock, farAhead, 2_000), clock, 'a clock years ahead is not followed');
  const full = tick({ wall: 9_000, count: 999_999 }, 1_000, 'c_a');
  assert.deepEqual(readStamp(full.stamp), { wall: 9_001, count: 0, node: 'c_a' }, 'a full count moves the wall on');
});
