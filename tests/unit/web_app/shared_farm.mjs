// Computers sharing one farm, for the tests of the merge: each a `Farm` as the screens use it, with
// its part in the sharing and its log, the changes made through the farm's own mutators. Delivery
// goes through the log's segment files as text, which a test may cut short or repeat.
import { Farm } from '../../../resources/web/js/core/farm.js';
import { FarmSharing } from '../../../resources/web/js/core/farm_sharing.js';
import { readSegment, segmentOf, segmentText } from '../../../resources/web/js/rules/change_log.js';
import { isStateJson, stateFromJson, stateJson } from '../../../resources/web/js/rules/merge_state.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';

export const TODAY = '2027-06-01';
const copy = (v) => JSON.parse(JSON.stringify(v));

// A farm with a few animals, as shared by the first computer and joined by the others.
export function sharedFarm(names, { animals = 3 } = {}) {
  const start = new Farm(createEmptyDocument('2027-01-01T08:00:00Z'),
    { today: TODAY, nowIso: () => '2027-01-01T08:00:00Z' });
  for (let i = 0; i < animals; i++) {
    start.saveAnimal({ officialTag: `UK0 712345 0010${i}`, species: 'Sheep', sex: 'female', birthDate: '2025-03-01',
      name: `Ewe ${i}` });
  }
  const first = FarmSharing.share(names[0], start.doc);
  const shared = JSON.stringify(stateJson(first.state));
  return names.map((node, i) => computer(node, i === 0 ? first : new FarmSharing({ node,
    state: stateFromJson(JSON.parse(shared)) })));
}

// A computer joining later, from the compacted state that `from` left in the folder.
export function join(from, node) {
  const json = JSON.parse(JSON.stringify(stateJson(from.sharing.state)));
  if (!isStateJson(json)) throw new Error('the state is not one the folder may hold');
  return computer(node, new FarmSharing({ node, state: stateFromJson(json) }));
}

function computer(node, sharing) {
  const c = { node, sharing, log: [], wallMs: Date.parse('2027-05-01T08:00:00Z') };
  c.farm = new Farm(copy(sharing.farm()), { today: TODAY, nowIso: () => new Date(c.wallMs).toISOString() });
  c.farm.onChange(({ change }) => {
    if (!change || change.kind === 'replaceDocument') return;
    const entry = c.sharing.record(change, c.wallMs);
    if (entry) c.log.push(entry);
  });
  return c;
}

// The files of a computer's log as the shared folder holds them: segment number and text.
export function logFiles(c) {
  const files = new Map();
  for (const entry of c.log) {
    const s = segmentOf(entry.n);
    if (!files.has(s)) files.set(s, []);
    files.get(s).push(entry);
  }
  return [...files].map(([segment, entries]) => ({ segment, text: segmentText(entries) }));
}

// Delivers `from`'s log to `to`, each file cut after `keep` of its text (1 for all of it).
export function deliver(from, to, keep = 1) {
  const entries = logFiles(from).flatMap(({ segment, text }) =>
    readSegment(text.slice(0, Math.floor(text.length * keep)), from.node, segment));
  const result = to.sharing.take(entries, to.wallMs);
  to.farm.replaceDocument(copy(to.sharing.farm()));
  return result;
}
