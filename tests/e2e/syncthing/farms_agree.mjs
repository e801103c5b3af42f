// Whether the two computers' saved farms are one farm after the sync: the same document, its
// lists taken by id (each computer's list has its own facts before those merged in; the order is
// not the farm's), the conflicts included; every edit of both sides in it; and the rename made on
// both listed as a conflict with both values and both computers. Prints what differs and exits 1
// when they do not.
//   node farms_agree.mjs OFFICE_DOCUMENT KITCHEN_DOCUMENT
import { readFileSync } from 'node:fs';
import { isDeepStrictEqual } from 'node:util';

const [office, kitchen] = process.argv.slice(2).map((path) => JSON.parse(readFileSync(path, 'utf8')));
const problems = [];
const expect = (holds, what) => { if (!holds) problems.push(what); };

const byId = (doc) => Object.fromEntries(Object.entries(doc).map(([part, value]) =>
  [part, Array.isArray(value) ? [...value].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)) : value]));
// Each computer's document marks its own log (logMark): the one part that is each side's own.
const ownParts = new Set(['logMark']);
for (const part of new Set([...Object.keys(office), ...Object.keys(kitchen)])) {
  if (ownParts.has(part)) continue;
  expect(isDeepStrictEqual(byId(office)[part], byId(kitchen)[part]), `the two documents' ${part} differ`);
}
const animals = office.animals.filter((a) => a.status === 'active' && !a.enteredInError);
const [first, second, third, fourth] = animals;
const weights = (animal) => office.records.filter((r) => r.type === 'weight' && r.animalId === animal.id)
  .map((r) => r.weightKg);
expect(weights(second).includes(412), "the office's weight is missing");
expect(weights(fourth).includes(388), "the kitchen's weight is missing");
expect(third.notes === 'Seen lame by the office' && third.breed === 'Angus',
  'edits of different fields of one animal did not both apply');
const renames = (office.conflicts || [])
  .filter((c) => c.kind === 'field' && c.itemId === first.id && c.field === 'name');
expect(renames.length === 1, 'the rename made on both computers is not listed as one conflict');
if (renames.length === 1) {
  const values = renames[0].values.map((v) => `${v.computer}=${v.value}`).sort();
  expect(isDeepStrictEqual(values, ['c_kitchen00001=Daisy of the kitchen', 'c_office000001=Daisy of the office']),
    `the conflict's values are ${values.join(', ')}`);
  expect(first.name === renames[0].values[0].value, 'the farm does not apply the later rename');
}
if (problems.length) {
  console.log(`FAILED: ${problems.join('; ')}`);
  process.exit(1);
}
console.log(`the farms agree: ${office.animals.length} animals, ${office.records.length} records,` +
  ` ${office.conflicts.length} conflict(s)`);
