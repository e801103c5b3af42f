// The merge of two computers' changes measured on a farm of 5,000 animals and 50,000 records, in
// Node (the page's own modules, no engine): what sharing adds to reading the farm at start, and a
// merge of a week of changes made on each side. Prints `figure NAME VALUE` lines in milliseconds
// and the ratios against the goals. Run: node bench/web_app/merge_measure.mjs
/* global performance, console */
import { FarmSharing } from '../../resources/web/js/core/farm_sharing.js';
import { Farm } from '../../resources/web/js/core/farm.js';
import { stateFromJson, stateJson } from '../../resources/web/js/rules/merge_state.js';
import { readSegment, segmentOf, segmentText } from '../../resources/web/js/rules/change_log.js';
import { documentError } from '../../resources/web/js/rules/document_check.js';
import { createEmptyDocument } from '../../resources/web/js/rules/schema.js';

const ANIMALS = 5000;
const TODAY = '2027-06-01';
const TYPES = ['note', 'weight', 'treatment', 'movement', 'note', 'weight', 'note', 'treatment', 'note', 'weight'];

function farmDocument() {
  const doc = createEmptyDocument('2017-01-01T08:00:00Z');
  doc.medicines.push({ id: 'm_1', name: 'Alamycin', meatDays: 28, milkDays: 7, archived: false });
  for (let i = 0; i < ANIMALS; i++) {
    const id = `a_${String(i).padStart(12, '0')}`;
    doc.animals.push({ id, officialTag: `UK0 712345 ${String(i).padStart(5, '0')}`, managementTag: '',
      electronicTag: '', name: `Ewe ${i}`, species: 'Sheep', breed: 'Texel', sex: 'female', castrated: false,
      birthDate: '2017-03-01', damId: null, sireId: null, sireText: '', origin: 'born', originDate: '', originFrom: '',
      groupId: null, locationId: null, onFarm: true, status: 'active', statusDate: null, statusReason: '', notes: '',
      photoIds: [], createdAt: '2017-03-02T08:00:00Z', updatedAt: '2017-03-02T08:00:00Z' });
    TYPES.forEach((type, k) => {
      const date = `20${18 + (k % 9)}-0${1 + (i % 9)}-1${k % 9}`;
      const record = { id: `r_${String(i * 10 + k).padStart(12, '0')}`, type, animalId: id, date, notes: 'seen',
        photoIds: [], deleted: false, createdAt: `${date}T09:00:00Z`, updatedAt: `${date}T09:00:00Z` };
      if (type === 'weight') record.weightKg = 40 + k;
      if (type === 'treatment') Object.assign(record, { medicineId: 'm_1', dose: 5, meatClearDate: date });
      if (type === 'movement') Object.assign(record, { direction: 'internal', toLocationId: null });
      doc.records.push(record);
    });
  }
  return doc;
}

const time = (fn) => {
  const start = performance.now();
  const value = fn();
  return { ms: performance.now() - start, value };
};

// A week of a farmer's work on one side: notes and weights on a few hundred animals, a few edits.
function week(farm, side, startMs) {
  let now = startMs;
  farm.nowIso = () => new Date(now).toISOString();
  for (let i = 0; i < 300; i++) {
    now += 60_000;
    const animal = farm.doc.animals[(i * 17 + side * 7) % ANIMALS];
    if (i % 3 === 0) farm.saveAnimal({ id: animal.id, notes: `side ${side} note ${i}` });
    else farm.addRecords({ type: 'weight', date: '2027-05-2' + (i % 9), weightKg: 50 + (i % 9) }, [animal.id]);
  }
}

function computer(node, stateText) {
  const sharing = new FarmSharing({ node, state: stateFromJson(JSON.parse(stateText)) });
  const farm = new Farm(sharing.farm(), { today: TODAY });
  const log = [];
  farm.onChange(({ change }) => {
    const entry = change && change.kind !== 'replaceDocument' && sharing.record(change, Date.parse(farm.nowIso()));
    if (entry) log.push(entry);
  });
  return { sharing, farm, log };
}

function logText(log) {
  const files = new Map();
  for (const e of log) files.set(segmentOf(e.n), [...(files.get(segmentOf(e.n)) || []), e]);
  return [...files].map(([segment, entries]) => ({ segment, text: segmentText(entries) }));
}

const doc = farmDocument();
const docText = JSON.stringify(doc);
const unshared = time(() => { const d = JSON.parse(docText); documentError(d); return new Farm(d, { today: TODAY }); });
const stateText = JSON.stringify(stateJson(FarmSharing.share('c_office', doc).state));
const shared = time(() => {
  const d = JSON.parse(docText);
  documentError(d);
  const sharing = new FarmSharing({ node: 'c_office', state: stateFromJson(JSON.parse(stateText)) });
  return new Farm(d, { today: TODAY, sharing });
});
const office = computer('c_office', stateText);
const kitchen = computer('c_kitchen', stateText);
const made = time(() => { week(office.farm, 0, Date.parse('2027-05-20T08:00:00Z')); });
week(kitchen.farm, 1, Date.parse('2027-05-20T08:30:00Z'));
const files = logText(kitchen.log);
const merge = time(() => {
  const entries = files.flatMap(({ segment, text }) => readSegment(text, 'c_kitchen', segment));
  office.sharing.take(entries);
  const merged = office.sharing.farm();
  office.farm.replaceDocument(merged);
  return merged;
});
const render = time(() => office.sharing.farm());

const figure = (name, ms) => console.log(`figure ${name} ${ms.toFixed(1)}`);
figure('start_unshared_5000_ms', unshared.ms);
figure('start_shared_5000_ms', shared.ms);
figure('week_of_300_changes_logged_ms', made.ms);
figure('merge_week_each_side_5000_ms', merge.ms);
figure('draw_merged_farm_5000_ms', render.ms);
figure('state_file_mb', stateText.length / 1e6);
figure('week_log_kb', files.reduce((n, f) => n + f.text.length, 0) / 1e3);
figure('conflicts_after_merge', merge.value.conflicts.length);
console.log(`ratio startup_shared_vs_unshared_5000 ${(shared.ms / unshared.ms).toFixed(2)} goal 1.5`);
console.log(`ratio merge_two_weeks_vs_startup_5000 ${(merge.ms / unshared.ms).toFixed(2)} goal 0.5`);
